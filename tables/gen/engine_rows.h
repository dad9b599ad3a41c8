#pragma once
// Field readers the engine table families share: checked integers, index columns and the
// grouping of a multi-table file by its table column.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tables/gen/gen_context.h"

namespace kx::tablegen {

// The integer in column `col` of `row`, checked to lie in [lo, hi]; none (reported) else.
std::optional<std::int64_t> IntAt(GenContext& ctx, const Tsv& t, std::size_t row, const std::string& col,
                                  std::int64_t lo, std::int64_t hi);

// Reads the columns `cols` of every row as integers in [lo, hi] into out[row][col];
// answers whether all of them were.
bool IntColumns(GenContext& ctx, const Tsv& t, const std::vector<std::string>& cols, std::int64_t lo, std::int64_t hi,
                std::vector<std::vector<std::int64_t>>& out);

// Column `col` must count 0, 1, 2, ... within each run of rows given; reports the first miss.
bool IndexRuns(GenContext& ctx, const Tsv& t, const std::vector<std::size_t>& rows, const std::string& col);

// Rows grouped by the value of column `col`, groups in order of first appearance; a name
// that comes back after another group is reported (a table's rows stay together).
std::optional<std::vector<std::pair<std::string, std::vector<std::size_t>>>> Groups(GenContext& ctx, const Tsv& t,
                                                                                   const std::string& col);

// The rows of one group, or none (reported) when the file lacks it or it has the wrong size.
const std::vector<std::size_t>* Group(GenContext& ctx, const Tsv& t,
                                      const std::vector<std::pair<std::string, std::vector<std::size_t>>>& groups,
                                      const std::string& name, std::size_t expected);

std::string Num(std::int64_t v);

// A plain value list of a table,index,value file: its name, element type and count.
struct ValueListShape {
  const char* name;
  const char* ctype;  // "std::uint16_t", ...
  std::size_t count;
  std::int64_t lo, hi;
  const char* comment;
};

// Checks every list of `file` against shapes (no list missing, none unknown) and writes
// each as an inline constexpr std::array.
bool ValueLists(GenContext& ctx, const std::string& file, const std::vector<ValueListShape>& shapes, HeaderWriter& h);

}  // namespace kx::tablegen
