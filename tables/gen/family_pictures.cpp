// Background, character-layer and screen keys (BGD, CHR, SCN), with the background-number
// table and the up-cut table built from the BGD keys.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Checks the three picture key tables and writes a header for each, then a fourth header with the
// background-number and up-cut tables. The rules of a key table sit in its KeyFamily row, which
// steers both CheckKeys and WriteKeys. The BGD keys also become a map from key to field, used
// first to check the references in the other two tables and then to write them as constant names.
struct KeyFamily {
  const char* file;
  const char* tag;  // BGD, CHR, SCN
  std::size_t keys;
  // Number of rows whose in_list is 1; it can be lower than keys, as with CHR's 110 of 114.
  std::size_t listed;
  bool sub_folders;  // CHR keys are a path below the folder and a name
  // The only keys with capital letters and the only tags with small letters.
  std::set<std::string> upper_keys;
  std::set<std::string> lower_tags;
};

// BGD has to stay first, because GeneratePictureKeys takes keys[0] as the background keys.
const std::vector<KeyFamily> kFamilies = {
    {"bgd_keys.tsv", "BGD", 401, 401, false, {"bg002A", "bg002B", "bg002C", "bg002D", "bg002E", "bg002F"}, {}},
    {"chr_keys.tsv", "CHR", 114, 110, true, {}, {}},
    {"scn_keys.tsv", "SCN", 86, 81, false, {"u_00_TexIdxEx"},
     {"END_NAME0a", "END_NAME0b", "END_NAME0c", "END_NAME0d", "END_NAME0e", "END_NAME0f"}},
};
constexpr std::size_t kBgTblCount = 295;
constexpr std::size_t kUpcutCount = 4;

bool HasUpper(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}
bool HasLower(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Goes on after a bad row, so that one run reports the errors of the whole table.
bool CheckKeys(GenContext& ctx, const Tsv& t, const KeyFamily& f) {
  bool ok = ctx.ExpectCount(t, std::string(f.tag) + " keys", t.rows.size(), f.keys);
  const std::string prefix = std::string("CKEY2D_") + f.tag + "_";
  std::set<std::string> fields, keys;
  std::size_t listed = 0, lower_found = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::string& field = t.At(i, "field");
    const std::string& key = t.At(i, "key");
    // A field without the prefix, or with nothing after it, gives an empty tag, and the next check
    // rejects both.
    const std::string tag = field.rfind(prefix, 0) == 0 ? field.substr(prefix.size()) : std::string();
    if (tag.empty() || !IsIdentifier(field)) ctx.RowError(t, i, "field must be " + prefix + "<tag>: " + field), ok = false;
    bool small_letters_expected = f.lower_tags.count(tag) > 0;
    lower_found += small_letters_expected;
    if (HasLower(tag) != small_letters_expected) {
      ctx.RowError(t, i, "tags are upper case but for the ending names 0a to 0f: " + tag), ok = false;
    }
    if (!fields.insert(field).second) ctx.RowError(t, i, "field repeats: " + field), ok = false;
    if (!keys.insert(key).second) ctx.RowError(t, i, "key repeats: " + key), ok = false;
    std::size_t slash = key.rfind('/');
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    bool chars_ok = true;
    // Splits the key at its slashes. Two slashes in a row, as in "a//b", leave a part with end
    // equal to start, which fails the test.
    for (std::size_t start = 0, end; start <= key.size(); start = end + 1) {
      end = std::min(key.find('/', start), key.size());
      chars_ok &= end > start && IsIdentifier("k" + key.substr(start, end - start));
    }
    // A slash must be present exactly when sub_folders is set: "a/b" passes for CHR and fails for
    // BGD, and "ab" the other way round.
    if (!chars_ok || (slash != std::string::npos) != f.sub_folders) {
      ctx.RowError(t, i, std::string(f.sub_folders ? "a path below the folder and a name" : "a name without '/'") +
                             " of letters, digits and _ expected: " + key),
          ok = false;
    }
    // CHR keys keep the capitals of their folders; the names themselves are lower case.
    if (HasUpper(name) != (f.upper_keys.count(key) > 0)) {
      ctx.RowError(t, i, "key names are lower case but for the listed exceptions: " + key), ok = false;
    }
    const std::string& in_list = t.At(i, "in_list");
    if (in_list == "1") ++listed;
    else if (in_list != "0") ctx.RowError(t, i, "in_list must be 0 or 1"), ok = false;
  }
  // The row checks cannot notice a listed small-letter tag that is absent, so the number found is
  // compared with the size of the set, six for SCN.
  if (lower_found != f.lower_tags.size()) {
    ctx.Error(t.file, 0, "tags are upper case but for the ending names 0a to 0f, which keep small letters"), ok = false;
  }
  // ExpectCount stands before && ok so that the count is checked and reported even after a row has
  // failed.
  return ctx.ExpectCount(t, std::string("keys in CKEY2D_") + f.tag + "_LIST", listed, f.listed) && ok;
}

// Relies on CheckKeys having passed: the list array is sized by f.listed, not by the rows written,
// and that check is what makes the two agree.
void WriteKeys(GenContext& ctx, const Tsv& t, const KeyFamily& f) {
  const std::string lower = Lower(f.tag);
  const std::string n = std::to_string(t.rows.size());
  HeaderWriter h({f.file}, {"<array>", "<string_view>"});
  h.Line(std::string("// ") + f.tag + " picture keys, in declaration order.");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    h.Line("inline constexpr std::string_view " + t.At(i, "field") + " = " + Quote(t.At(i, "key")) + ";");
  }
  h.Line().Line("// The background viewer's ordered list: the listed keys in declaration order.");
  h.Line("inline constexpr std::array<std::string_view, " + std::to_string(f.listed) + "> CKEY2D_" + f.tag + "_LIST = {");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    if (t.At(i, "in_list") == "1") h.Line("    " + t.At(i, "field") + ",");
  }
  h.Line("};").Line().Line("namespace detail {");
  // "BGD" becomes "Bgd", giving the array names kBgdKeys and kBgdKeyFields.
  std::string cap = std::string(1, f.tag[0]) + Lower(std::string(f.tag + 1));
  h.Line("inline constexpr std::array<std::string_view, " + n + "> k" + cap + "Keys = {");
  for (std::size_t i = 0; i < t.rows.size(); ++i) h.Line("    " + t.At(i, "field") + ",");
  h.Line("};");
  h.Line("inline constexpr std::array<std::string_view, " + n + "> k" + cap + "KeyFields = {");
  for (std::size_t i = 0; i < t.rows.size(); ++i) h.Line("    " + Quote(t.At(i, "field")) + ",");
  h.Line("};").Line("}  // namespace detail");
  ctx.Output(lower + "_keys_data.h", h.Finish());
}

// key -> field of the BGD keys.
std::map<std::string, std::string> FieldsByKey(const Tsv& bgd) {
  // CheckKeys has refused repeated keys, so no field overwrites another.
  std::map<std::string, std::string> out;
  for (std::size_t i = 0; i < bgd.rows.size(); ++i) out[bgd.At(i, "key")] = bgd.At(i, "field");
  return out;
}

bool CheckBgTable(GenContext& ctx, const Tsv& bg, const std::map<std::string, std::string>& bgd) {
  bool ok = ctx.ExpectCount(bg, "bg_tbl entries", bg.rows.size(), kBgTblCount);
  for (std::size_t i = 0; i < bg.rows.size(); ++i) {
    if (bg.At(i, "bg_no") != std::to_string(i)) ctx.RowError(bg, i, "bg_no must be the row index"), ok = false;
    const std::string& key = bg.At(i, "key");
    // An empty key is valid here and is written as an empty string_view; CheckUpcut makes no such
    // exception.
    if (!key.empty() && !bgd.count(key)) ctx.RowError(bg, i, "not a BGD key: '" + key + "'"), ok = false;
  }
  return ok;
}

bool CheckUpcut(GenContext& ctx, const Tsv& up, const std::map<std::string, std::string>& bgd) {
  bool ok = ctx.ExpectCount(up, "UpcutDataTbl rows", up.rows.size(), kUpcutCount);
  for (std::size_t i = 0; i < up.rows.size(); ++i) {
    if (up.At(i, "face") != std::to_string(i)) ctx.RowError(up, i, "face must be the row index"), ok = false;
    if (!bgd.count(up.At(i, "key"))) ctx.RowError(up, i, "not a BGD key: '" + up.At(i, "key") + "'"), ok = false;
    auto speed = ParseInt(up.At(i, "scroll_speed"));
    if (!speed || *speed < -128 || *speed > 127) ctx.RowError(up, i, "scroll_speed must be signed 8-bit"), ok = false;
  }
  return ok;
}

}  // namespace

// Reads and checks everything before the first ctx.Output, so a failed check stores no output of
// this family. The tables go to ctx.Keep at the very end because that moves them out of the locals
// used for writing.
void GeneratePictureKeys(GenContext& ctx) {
  std::vector<Tsv> keys;
  for (const KeyFamily& f : kFamilies) {
    auto t = ReadTsv(ctx, f.file, {"field", "key", "in_list"});
    if (!t) return;
    if (!CheckKeys(ctx, *t, f)) return;
    keys.push_back(std::move(*t));
  }
  auto bg = ReadTsv(ctx, "bg_numbers.tsv", {"bg_no", "key"});
  auto up = ReadTsv(ctx, "upcut.tsv", {"face", "key", "scroll_speed"});
  if (!bg || !up) return;
  const auto bgd = FieldsByKey(keys[0]);
  if (!CheckBgTable(ctx, *bg, bgd) || !CheckUpcut(ctx, *up, bgd)) return;

  for (std::size_t i = 0; i < kFamilies.size(); ++i) WriteKeys(ctx, keys[i], kFamilies[i]);

  HeaderWriter h({"bg_numbers.tsv", "upcut.tsv"},
                 {"<array>", "<string_view>", "\"tables/display/bg_records.h\"", "\"tables/generated/bgd_keys_data.h\""});
  h.Line("// Background number -> BGD key; an empty entry shows no background.");
  h.Line("inline constexpr std::array<std::string_view, " + std::to_string(kBgTblCount) + "> bg_tbl = {");
  for (std::size_t i = 0; i < bg->rows.size(); ++i) {
    const std::string& key = bg->At(i, "key");
    char hex[24];
    // Pads to at least two digits: row 10 is written as 0x0a and row 256 as 0x100.
    std::snprintf(hex, sizeof hex, "0x%02zx", i);
    // CheckBgTable has found each non-empty key in the map, so at cannot throw. It yields the
    // constant's name, which is why the header includes bgd_keys_data.h.
    h.Line("    " + (key.empty() ? std::string("std::string_view{}") : bgd.at(key)) + ",  // " + hex);
  }
  h.Line("};").Line().Line("// Up-cut face number -> {bgid, scroll_speed}.");
  // The double brace opens the std::array and the plain array inside it, which lets each row be a
  // braced UP_CUT_DATA.
  h.Line("inline constexpr std::array<UP_CUT_DATA, " + std::to_string(kUpcutCount) + "> UpcutDataTbl = {{");
  for (std::size_t i = 0; i < up->rows.size(); ++i) {
    h.Line("    {" + bgd.at(up->At(i, "key")) + ", " + up->At(i, "scroll_speed") + "},");
  }
  h.Line("}};");
  ctx.Output("bg_numbers_data.h", h.Finish());

  for (auto& t : keys) ctx.Keep(std::move(t));
  ctx.Keep(std::move(*bg));
  ctx.Keep(std::move(*up));
}

}  // namespace kx::tablegen
