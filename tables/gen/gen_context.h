#pragma once
// What every table family shares while generating: the data folder, the tables already
// read (so that a later family can check its references into an earlier one), the error
// list and the generated files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tables/gen/tsv.h"

namespace kx::tablegen {

class GenContext {
 public:
  explicit GenContext(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

  const std::filesystem::path& data_dir() const { return data_dir_; }

  void Error(const std::string& file, std::size_t line, const std::string& message);
  // Error at a data row (0-based row index after the header).
  void RowError(const Tsv& tsv, std::size_t row, const std::string& message) { Error(tsv.file, row + 2, message); }
  // Checks a count and reports a mismatch; answers whether it matched.
  bool ExpectCount(const Tsv& tsv, const std::string& what, std::size_t actual, std::size_t expected);
  const std::vector<std::string>& errors() const { return errors_; }

  // Tables read by earlier families, by file name.
  void Keep(Tsv tsv) { std::string name = tsv.file; tables_[name] = std::move(tsv); }
  const Tsv* Table(const std::string& file) const;

  // A generated file (name inside the output folder) and its text.
  void Output(const std::string& name, std::string text) { outputs_[name] = std::move(text); }
  const std::map<std::string, std::string>& outputs() const { return outputs_; }

 private:
  std::filesystem::path data_dir_;
  std::vector<std::string> errors_;
  std::map<std::string, Tsv> tables_;
  std::map<std::string, std::string> outputs_;
};

// Builds the text of a generated header.
class HeaderWriter {
 public:
  // sources: the data files the header is made from, named in its first comment.
  HeaderWriter(const std::vector<std::string>& sources, const std::vector<std::string>& includes);
  HeaderWriter& Line(const std::string& text = {});
  std::string Finish();

 private:
  std::string text_;
};

// C++ string literal for plain ASCII text.
std::string Quote(const std::string& text);
std::string Hex32(std::uint32_t value);

}  // namespace kx::tablegen
