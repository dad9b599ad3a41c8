// Movie name tables: movie number -> file name, one table per kind of movie.
#include <cctype>
#include <map>
#include <set>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

struct MovieTable {
  const char* name;
  std::size_t rows;
};
const std::vector<MovieTable> kTables = {{"movie_tbl_cinema", 46}, {"movie_tbl_vx", 20}, {"movie_tbl_vx_other", 5}};
constexpr const char* kExtension = ".mp4";

// The movie player takes the part of "Movies/NAME" after the '/' and drops the extension,
// so a name is one path component with a single extension.
bool NameOk(const std::string& name) {
  const std::string ext = kExtension;
  if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
  for (char c : name.substr(0, name.size() - ext.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

void GenerateMovies(GenContext& ctx) {
  auto t = ReadTsv(ctx, "movies.tsv", {"table", "number", "name"});
  if (!t) return;
  bool ok = true;
  std::map<std::string, std::vector<std::string>> names;
  for (const auto& m : kTables) names[m.name];
  for (std::size_t i = 0; i < t->rows.size(); ++i) {
    auto it = names.find(t->At(i, "table"));
    if (it == names.end()) {
      ctx.RowError(*t, i, "unknown movie table " + t->At(i, "table")), ok = false;
      continue;
    }
    if (t->At(i, "number") != std::to_string(it->second.size())) {
      ctx.RowError(*t, i, "number must count up from 0 within its table"), ok = false;
    }
    if (!NameOk(t->At(i, "name"))) {
      ctx.RowError(*t, i, "name must be letters, digits, _ or - and end in .mp4: " + t->At(i, "name")), ok = false;
    }
    it->second.push_back(t->At(i, "name"));
  }
  for (const auto& m : kTables) ok = ctx.ExpectCount(*t, std::string(m.name) + " rows", names[m.name].size(), m.rows) && ok;
  // The other-vx table only repeats names of the vx table.
  std::set<std::string> vx(names["movie_tbl_vx"].begin(), names["movie_tbl_vx"].end());
  for (const auto& n : names["movie_tbl_vx_other"]) {
    if (!vx.count(n)) ctx.Error(t->file, 0, "movie_tbl_vx_other names a movie not in movie_tbl_vx: " + n), ok = false;
  }
  if (!ok) return;

  HeaderWriter h({"movies.tsv"}, {"<array>", "<string_view>"});
  for (const auto& m : kTables) {
    h.Line("// Indexed by movie number.");
    h.Line("inline constexpr std::array<std::string_view, " + std::to_string(m.rows) + "> " + m.name + " = {");
    const auto& list = names[m.name];
    for (std::size_t i = 0; i < list.size(); ++i) h.Line("    " + Quote(list[i]) + ",  // " + std::to_string(i));
    h.Line("};").Line();
  }
  ctx.Output("movies_data.h", h.Finish());
  ctx.Keep(std::move(*t));
}

}  // namespace kx::tablegen
