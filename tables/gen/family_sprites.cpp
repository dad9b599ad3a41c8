// Sprite keys, and the key column of the engine's sprite table (sprite id -> key).
#include <map>
#include <set>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Checks the sprite keys and the sprite id table, then writes one header with the key constants
// and the arrays built on them. CheckKeys comes first because the key-to-field map is filled from
// its table, and repeated keys would overwrite one another there. CheckSpriteIds uses that map to
// make sure each id names a known key, and the writing step uses it again to turn the key into its
// constant.
constexpr std::size_t kKeyCount = 94;
constexpr std::size_t kSpriteIdCount = 93;
constexpr const char* kFieldPrefix = "CKEY2D_SPR_";

bool CheckKeys(GenContext& ctx, const Tsv& keys) {
  bool ok = ctx.ExpectCount(keys, "sprite keys", keys.rows.size(), kKeyCount);
  std::set<std::string> fields, seen;
  for (std::size_t i = 0; i < keys.rows.size(); ++i) {
    const std::string& field = keys.At(i, "field");
    const std::string& key = keys.At(i, "key");
    // The length test refuses the bare prefix, and the comparison with Upper refuses small
    // letters, so CKEY2D_SPR_a fails.
    if (field.rfind(kFieldPrefix, 0) != 0 || field.size() == std::string(kFieldPrefix).size() || !IsIdentifier(field) ||
        Upper(field) != field) {
      ctx.RowError(keys, i, std::string("field must be ") + kFieldPrefix + "<upper-case tag>: " + field), ok = false;
    }
    if (!fields.insert(field).second) ctx.RowError(keys, i, "field repeats: " + field), ok = false;
    // The k is put in front for the test alone, so a key such as "0a" may start with a digit.
    if (!IsIdentifier("k" + key) || Lower(key) != key) ctx.RowError(keys, i, "key must be lower case: " + key), ok = false;
    if (!seen.insert(key).second) ctx.RowError(keys, i, "key repeats: " + key), ok = false;
  }
  return ok;
}

bool CheckSpriteIds(GenContext& ctx, const Tsv& ids, const std::map<std::string, std::string>& fields) {
  bool ok = ctx.ExpectCount(ids, "sprite ids", ids.rows.size(), kSpriteIdCount);
  for (std::size_t i = 0; i < ids.rows.size(); ++i) {
    if (ids.At(i, "sprite_id") != std::to_string(i)) ctx.RowError(ids, i, "sprite_id must be the row index"), ok = false;
    // Repeats are not refused: two sprite ids may share one key.
    if (!fields.count(ids.At(i, "key"))) ctx.RowError(ids, i, "not a sprite key: '" + ids.At(i, "key") + "'"), ok = false;
  }
  return ok;
}

}  // namespace

void GenerateSpriteKeys(GenContext& ctx) {
  auto keys = ReadTsv(ctx, "sprite_keys.tsv", {"field", "key"});
  auto ids = ReadTsv(ctx, "sprite_ids.tsv", {"sprite_id", "key"});
  if (!keys || !ids || !CheckKeys(ctx, *keys)) return;
  std::map<std::string, std::string> fields;
  for (std::size_t i = 0; i < keys->rows.size(); ++i) fields[keys->At(i, "key")] = keys->At(i, "field");
  if (!CheckSpriteIds(ctx, *ids, fields)) return;

  const std::string n = std::to_string(kKeyCount);
  HeaderWriter h({"sprite_keys.tsv", "sprite_ids.tsv"}, {"<array>", "<string_view>"});
  h.Line("// Sprite keys, in declaration order.");
  // These constants must come before the arrays below, which refer to them by name.
  for (std::size_t i = 0; i < keys->rows.size(); ++i) {
    h.Line("inline constexpr std::string_view " + keys->At(i, "field") + " = " + Quote(keys->At(i, "key")) + ";");
  }
  h.Line().Line("namespace detail {");
  h.Line("inline constexpr std::array<std::string_view, " + n + "> kSpriteKeys = {");
  for (std::size_t i = 0; i < keys->rows.size(); ++i) h.Line("    " + keys->At(i, "field") + ",");
  h.Line("};");
  h.Line("inline constexpr std::array<std::string_view, " + n + "> kSpriteKeyFields = {");
  for (std::size_t i = 0; i < keys->rows.size(); ++i) h.Line("    " + Quote(keys->At(i, "field")) + ",");
  h.Line("};");
  h.Line("// Indexed by sprite id: the obj_addr column of the sprite table.");
  // Sized by the number of ids, not by n: there are 93 ids for 94 different keys, so at least one
  // key has no id.
  h.Line("inline constexpr std::array<std::string_view, " + std::to_string(kSpriteIdCount) + "> kSpTblObjAddr = {");
  for (std::size_t i = 0; i < ids->rows.size(); ++i) {
    // CheckSpriteIds has looked up each of these keys, so at cannot throw.
    h.Line("    " + fields.at(ids->At(i, "key")) + ",  // " + std::to_string(i));
  }
  h.Line("};").Line("}  // namespace detail");
  ctx.Output("sprite_keys_data.h", h.Finish());
  ctx.Keep(std::move(*keys));
  ctx.Keep(std::move(*ids));
}

}  // namespace kx::tablegen
