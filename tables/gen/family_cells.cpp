// Cell-animation asset keys and the parts table that maps parts ids onto them.
#include <map>
#include <set>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

constexpr std::size_t kKeyCount = 610;
// The listed keys are the first 604 of the 610; the last six are declared but stay out of
// CKEY2D_CEL_LIST.
constexpr std::size_t kListCount = 604;
// One more than the keys: parts id 0 holds none, and ids 1 to 610 hold one each.
constexpr std::size_t kPartsCount = 611;
constexpr const char* kFieldPrefix = "CKEY2D_CEL_";
// Key fields not spelled from their key.
const std::map<std::string, std::string> kFieldExceptions = {{"pldstry_b", "CKEY2D_CEL_PLDSTRY_BLACK"}};

// Checks go on after a failure so that one run reports every bad row; the comma after each
// RowError keeps the report and ok = false under the same if.
bool CheckKeys(GenContext& ctx, const Tsv& keys) {
  bool ok = ctx.ExpectCount(keys, "cell keys", keys.rows.size(), kKeyCount);
  std::set<std::string> seen_fields, seen_lower;
  std::size_t listed = 0;
  bool list_ended = false;
  for (std::size_t i = 0; i < keys.rows.size(); ++i) {
    const std::string& field = keys.At(i, "field");
    const std::string& key = keys.At(i, "key");
    auto exception = kFieldExceptions.find(key);
    // A key abc needs the field CKEY2D_CEL_ABC; pldstry_b takes its spelling from the exceptions
    // instead.
    std::string want = exception != kFieldExceptions.end() ? exception->second : kFieldPrefix + Upper(key);
    if (field != want) ctx.RowError(keys, i, "field " + field + " should be " + want), ok = false;
    if (!seen_fields.insert(field).second) ctx.RowError(keys, i, "field repeats: " + field), ok = false;
    // The k in front lets a key start with a digit, which an identifier by itself could not.
    if (key.size() < 3 || key.size() > 13 || !IsIdentifier("k" + key)) {
      ctx.RowError(keys, i, "key must be 3 to 13 letters, digits or _: " + key), ok = false;
    }
    if (!seen_lower.insert(Lower(key)).second) {
      ctx.RowError(keys, i, "key repeats (ignoring case): " + key), ok = false;
    }
    const std::string& in_list = keys.At(i, "in_list");
    if (in_list == "1") {
      // Flags 1, 1, 0, 1 are reported at the fourth row. GenerateCellKeys takes the list as the
      // first kListCount rows, so a gap would put the wrong keys in it.
      if (list_ended) ctx.RowError(keys, i, "the ordered list must be the first keys, without a gap"), ok = false;
      ++listed;
    } else if (in_list == "0") {
      list_ended = true;
    } else {
      ctx.RowError(keys, i, "in_list must be 0 or 1"), ok = false;
    }
  }
  // ExpectCount stands first so that a wrong list length is reported even when ok is already
  // false.
  return ctx.ExpectCount(keys, "keys in CKEY2D_CEL_LIST", listed, kListCount) && ok;
}

// Proves that parts ids and keys pair off one to one, id 0 aside; needs keys that passed
// CheckKeys.
bool CheckParts(GenContext& ctx, const Tsv& parts, const Tsv& keys) {
  bool ok = ctx.ExpectCount(parts, "parts table rows", parts.rows.size(), kPartsCount);
  std::map<std::string, int> uses;
  // Starting each key at 0 makes an unknown key a failed find and an unused key a leftover 0 in
  // the last loop.
  for (std::size_t i = 0; i < keys.rows.size(); ++i) uses[keys.At(i, "key")] = 0;
  std::set<std::string> constants;
  for (std::size_t i = 0; i < parts.rows.size(); ++i) {
    if (parts.At(i, "parts_id") != std::to_string(i)) ctx.RowError(parts, i, "parts_id must be the row index"), ok = false;
    const std::string& constant = parts.At(i, "constant");
    if (!IsIdentifier(constant) || !constants.insert(constant).second) {
      ctx.RowError(parts, i, "constant missing, invalid or repeated: " + constant), ok = false;
    }
    const std::string& key = parts.At(i, "key");
    if (i == 0) {
      if (!key.empty()) ctx.RowError(parts, i, "parts id 0 holds no key"), ok = false;
      continue;
    }
    auto it = uses.find(key);
    if (it == uses.end()) {
      ctx.RowError(parts, i, "not a cell key: '" + key + "'"), ok = false;
    } else if (++it->second > 1) {
      ctx.RowError(parts, i, "key used by a second parts id: " + key), ok = false;
    }
  }
  for (const auto& [key, n] : uses) {
    if (n == 0) ctx.Error(parts.file, 0, "no parts id holds key " + key), ok = false;
  }
  return ok;
}

// Linear search; the empty answer for an unknown key cannot occur for parts rows from 1 on, since
// CheckParts has matched them.
std::string FieldOf(const Tsv& keys, const std::string& key) {
  for (std::size_t i = 0; i < keys.rows.size(); ++i) {
    if (keys.At(i, "key") == key) return keys.At(i, "field");
  }
  return {};
}

}  // namespace

void GenerateCellKeys(GenContext& ctx) {
  auto keys = ReadTsv(ctx, "cell_keys.tsv", {"field", "key", "in_list"});
  auto parts = ReadTsv(ctx, "cell_parts.tsv", {"parts_id", "constant", "key"});
  if (!keys || !parts) return;
  // Keys are checked first, and parts only if they pass. Nothing is written until both hold, as
  // the array sizes below are the fixed counts and not the row counts.
  if (!CheckKeys(ctx, *keys) || !CheckParts(ctx, *parts, *keys)) return;

  HeaderWriter k({"cell_keys.tsv"}, {"<array>", "<string_view>"});
  k.Line("// Cell-animation asset keys, in declaration order.");
  for (std::size_t i = 0; i < keys->rows.size(); ++i) {
    k.Line("inline constexpr std::string_view " + keys->At(i, "field") + " = " + Quote(keys->At(i, "key")) + ";");
  }
  k.Line().Line("inline constexpr std::array<std::string_view, " + std::to_string(kListCount) + "> CKEY2D_CEL_LIST = {");
  for (std::size_t i = 0; i < kListCount; ++i) k.Line("    " + keys->At(i, "field") + ",");
  k.Line("};").Line().Line("namespace detail {");
  k.Line("inline constexpr std::array<std::string_view, " + std::to_string(kKeyCount) + "> kCellKeys = {");
  for (std::size_t i = 0; i < keys->rows.size(); ++i) k.Line("    " + keys->At(i, "field") + ",");
  k.Line("};");
  k.Line("inline constexpr std::array<std::string_view, " + std::to_string(kKeyCount) + "> kCellKeyFields = {");
  for (std::size_t i = 0; i < keys->rows.size(); ++i) k.Line("    " + Quote(keys->At(i, "field")) + ",");
  k.Line("};").Line("}  // namespace detail");
  ctx.Output("cell_keys_data.h", k.Finish());

  HeaderWriter p({"cell_parts.tsv"}, {"<array>", "<string_view>", "\"tables/generated/cell_keys_data.h\""});
  p.Line("// Parts ids.");
  for (std::size_t i = 0; i < parts->rows.size(); ++i) {
    p.Line("inline constexpr int " + parts->At(i, "constant") + " = " + std::to_string(i) + ";");
  }
  p.Line().Line("namespace detail {");
  p.Line("// Indexed by parts id; entry 0 holds no key.");
  p.Line("inline constexpr std::array<std::string_view, " + std::to_string(kPartsCount) + "> CellAnimPartsTbl = {");
  // Row 0 has no key to look up; this empty view keeps each later entry at the index of its parts
  // id.
  p.Line("    std::string_view{},");
  for (std::size_t i = 1; i < parts->rows.size(); ++i) {
    p.Line("    " + FieldOf(*keys, parts->At(i, "key")) + ",  // " + std::to_string(i));
  }
  p.Line("};");
  p.Line("inline constexpr std::array<std::string_view, " + std::to_string(kPartsCount) + "> kCellAnimPartsNames = {");
  for (std::size_t i = 0; i < parts->rows.size(); ++i) p.Line("    " + Quote(parts->At(i, "constant")) + ",");
  p.Line("};").Line("}  // namespace detail");
  ctx.Output("cell_parts_data.h", p.Finish());

  // Handed over last, since the moved tables can no longer be read here; later families may check
  // references against them.
  ctx.Keep(std::move(*keys));
  ctx.Keep(std::move(*parts));
}

}  // namespace kx::tablegen
