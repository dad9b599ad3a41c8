#pragma once
// Tab-separated data files: a header line naming the columns, then one entry per line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kx::tablegen {

class GenContext;

struct Tsv {
  std::string file;  // name inside the data folder, for messages
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  // Index of a column; the header was checked on load, so a missing name is a bug here.
  std::size_t Col(const std::string& name) const;
  const std::string& At(std::size_t row, const std::string& column) const { return rows[row][Col(column)]; }
};

// Reads file from ctx's data folder and checks that its header is exactly `columns`
// and that every line has as many fields. Reports through ctx and answers none on failure.
std::optional<Tsv> ReadTsv(GenContext& ctx, const std::string& file, const std::vector<std::string>& columns);

// Strict number parsing (decimal, or hexadecimal with 0x); none for anything else.
std::optional<std::int64_t> ParseInt(const std::string& text);

}  // namespace kx::tablegen
