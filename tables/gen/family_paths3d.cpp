// Texture and model path lists of the 3D displays: key -> resource path, with one key
// constant per row. Keys reach the save files, so every row keeps its position; the rows
// stay in their listed order even where it is not the sorted one.
#include <algorithm>
#include <set>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Checks the texture and model path tables and turns each into a header with one numbered constant
// per row plus arrays of paths and constant names. A row of kLists holds the rules for one table:
// its file, expected row count, directory depth, letter case and how a file name becomes a
// constant. GeneratePaths3d reads and checks both tables before it writes, with CheckPath judging
// the shape of a path. The row index serves as the key, so the constants and the arrays must
// follow the same row order.
struct PathList {
  const char* file;
  const char* list;  // the array's name
  std::size_t rows;
  // Counts directories alone; the file name comes on top, so CheckPath accepts up to max_dirs + 1
  // parts.
  std::size_t max_dirs;  // directory levels below "3D/"
  bool placeholder_row;  // row 0 is "dummy", outside the asset tree
  bool lower_names;
  // key constant of a file name
  std::string (*constant)(const std::string& name);
};

const std::vector<PathList> kLists = {
    {"texture3d_paths.tsv", "CKEY3D_TEX_TO_PATH_LIST", 1331, 2, true, false,
     [](const std::string& name) { return "CKEY3D_TEX_" + Upper(name); }},
    {"model3d_paths.tsv", "CKEY3D_MODEL_TO_PATH_LIST", 67, 3, false, true,
     [](const std::string& name) { return "CKEY3D_" + Upper(name) + "_NSBMD"; }},
};
// Row 0 of the texture list takes this fixed name instead of one made by PathList::constant.
constexpr const char* kDummyConstant = "CKEY3D_TEX______";

bool CheckPath(const std::string& path, std::size_t max_dirs, bool lower_names) {
  if (path.rfind("3D/", 0) != 0) return false;
  std::vector<std::string> parts;
  // The bound is <= so that a trailing slash yields an empty last part: "3D/a/" splits into "a"
  // and "", which is then rejected.
  for (std::size_t start = 3, end; start <= path.size(); start = end + 1) {
    end = std::min(path.find('/', start), path.size());
    parts.push_back(path.substr(start, end - start));
  }
  if (parts.size() < 2 || parts.size() > max_dirs + 1) return false;
  for (const auto& p : parts) {
    // The leading k lets a part begin with a digit, which an identifier may not.
    if (p.empty() || !IsIdentifier("k" + p)) return false;
  }
  return !lower_names || Lower(parts.back()) == parts.back();
}

bool Check(GenContext& ctx, const Tsv& t, const PathList& l) {
  bool ok = ctx.ExpectCount(t, std::string(l.list) + " rows", t.rows.size(), l.rows);
  std::set<std::string> constants, paths;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::string& path = t.At(i, "path");
    const std::string& constant = t.At(i, "constant");
    if (t.At(i, "key") != std::to_string(i)) ctx.RowError(t, i, "key must be the row index"), ok = false;
    std::string want;
    if (l.placeholder_row && i == 0) {
      if (path != "dummy") ctx.RowError(t, i, "row 0 holds \"dummy\""), ok = false;
      want = kDummyConstant;
    } else {
      if (!CheckPath(path, l.max_dirs, l.lower_names)) {
        ctx.RowError(t, i, "path must be 3D/, up to " + std::to_string(l.max_dirs) +
                               " directories and a file name of letters, digits and _: " + path),
            ok = false;
      }
      // In the texture list "3D/a/b" gives the name "b" and so CKEY3D_TEX_B.
      want = l.constant(path.substr(path.rfind('/') + 1));
    }
    if (constant != want) ctx.RowError(t, i, "constant " + constant + " should be " + want), ok = false;
    // Constants are made from upper-cased file names, so names differing only in case collide.
    if (!constants.insert(constant).second) ctx.RowError(t, i, "constant repeats: " + constant), ok = false;
    if (!paths.insert(Lower(path)).second) ctx.RowError(t, i, "path repeats (ignoring case): " + path), ok = false;
  }
  return ok;
}

}  // namespace

void GeneratePaths3d(GenContext& ctx) {
  std::vector<Tsv> tables;
  for (const PathList& l : kLists) {
    auto t = ReadTsv(ctx, l.file, {"key", "constant", "path"});
    // A failure in either table leaves before any output is stored.
    if (!t || !Check(ctx, *t, l)) return;
    tables.push_back(std::move(*t));
  }
  // The tables were pushed in kLists order, so the index pairs each table with its rules.
  for (std::size_t n = 0; n < kLists.size(); ++n) {
    const PathList& l = kLists[n];
    const Tsv& t = tables[n];
    const std::string count = std::to_string(t.rows.size());
    HeaderWriter h({l.file}, {"<array>", "<cstdint>", "<string_view>"});
    h.Line("// Keys, in row order.");
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      h.Line("inline constexpr std::uint16_t " + t.At(i, "constant") + " = " + std::to_string(i) + ";");
    }
    h.Line().Line("// Indexed by key.");
    h.Line("inline constexpr std::array<std::string_view, " + count + "> " + l.list + " = {");
    for (std::size_t i = 0; i < t.rows.size(); ++i) h.Line("    " + Quote(t.At(i, "path")) + ",  // " + std::to_string(i));
    h.Line("};").Line().Line("namespace detail {");
    h.Line("inline constexpr std::array<std::string_view, " + count + "> k" + std::string(l.list) + "_NAMES = {");
    for (std::size_t i = 0; i < t.rows.size(); ++i) h.Line("    " + Quote(t.At(i, "constant")) + ",");
    h.Line("};").Line("}  // namespace detail");
    std::string out = l.file;
    // Swaps the four characters of ".tsv" for the new ending: texture3d_paths.tsv becomes
    // texture3d_paths_data.h.
    ctx.Output(out.substr(0, out.size() - 4) + "_data.h", h.Finish());
  }
  // Moves the tables away, so it has to come after the last read of them.
  for (auto& t : tables) ctx.Keep(std::move(t));
}

}  // namespace kx::tablegen
