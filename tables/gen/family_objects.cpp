// Object-definition table: object id -> kind, sub-id, default sequence, proxy, priorities,
// start position and initial flags (in table form).
#include <map>
#include <set>

#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Validates the object-definition rows and writes them as id constants, a record table and a name
// list, all indexed by row. The work is done in two passes: the first checks every row and reports
// all problems, and the second prints without further tests because any error has ended the run by
// then. Sequence and proxy references are resolved against two tables taken from the context,
// which must already be loaded. At the end the object table is itself handed to the context.
constexpr std::size_t kObjCount = 319;
constexpr std::uint32_t kBeAlive = 0x10000000;  // set on every object when it is made, never in a row
// A kind is printed with OBJKIND_ in front, so each entry needs a constant of that name in the
// included records header.
const std::vector<std::string> kKinds = {"DUMMY", "PLAYER", "SET", "ITEM", "ETC", "SCROBJ", "EFFECT", "NONE"};

// Both bounds are inclusive. They are 64-bit because be_flag may go up to 0xFFFFFFFF, which does
// not fit a signed 32-bit number.
struct Column {
  const char* name;
  std::int64_t min, max;
};
const std::vector<Column> kNumberColumns = {
    {"id", 0, 0xFF},        {"seq_id", 0, 0xFFFF},  {"pal_ofs", 0, 0xFFFF},  {"obj_prio", 0, 0xFF},
    {"bg_prio", 0, 0xFF},   {"pos_x", -32768, 32767}, {"pos_y", -32768, 32767}, {"be_flag", 0, 0xFFFFFFFF},
};

}  // namespace

void GenerateCellObjects(GenContext& ctx) {
  auto objs = ReadTsv(ctx, "cell_objects.tsv",
                      {"obj_id", "name", "kind", "id", "seq_id", "pal_ofs", "proxy", "obj_prio", "bg_prio", "pos_x",
                       "pos_y", "be_flag", "source"});
  const Tsv* seqs = ctx.Table("cell_sequences.tsv");
  const Tsv* proxies = ctx.Table("cell_proxies.tsv");
  // Both lookup tables are required, as the checks and the printed names depend on them; without
  // either one nothing is generated.
  if (!objs || !seqs || !proxies) return;
  bool ok = ctx.ExpectCount(*objs, "object rows", objs->rows.size(), kObjCount);
  std::set<std::string> proxy_names;
  for (std::size_t i = 0; i < proxies->rows.size(); ++i) proxy_names.insert(proxies->At(i, "name"));

  std::set<std::string> names;
  for (std::size_t i = 0; i < objs->rows.size(); ++i) {
    const std::string& name = objs->At(i, "name");
    if (objs->At(i, "obj_id") != std::to_string(i)) ctx.RowError(*objs, i, "obj_id must be the row index"), ok = false;
    // rfind with position 0 is a test for the prefix. The insert comes last, so only well-formed
    // names enter the set, and its second value is false for a duplicate.
    if (!IsIdentifier(name) || name.rfind("OBJID_", 0) != 0 || !names.insert(name).second) {
      ctx.RowError(*objs, i, "name must be a new identifier starting OBJID_: " + name), ok = false;
    }
    bool kind_ok = false;
    for (const auto& k : kKinds) kind_ok |= objs->At(i, "kind") == k;
    if (!kind_ok) ctx.RowError(*objs, i, "unknown kind " + objs->At(i, "kind")), ok = false;
    for (const Column& c : kNumberColumns) {
      auto v = ParseInt(objs->At(i, c.name));
      if (!v || *v < c.min || *v > c.max) ctx.RowError(*objs, i, std::string(c.name) + " out of range"), ok = false;
    }
    auto seq = ParseInt(objs->At(i, "seq_id"));
    // The cast turns a negative number into a huge one, so it fails this test too. Text that is
    // not a number has already been reported in the column loop.
    if (seq && static_cast<std::size_t>(*seq) >= seqs->rows.size()) {
      ctx.RowError(*objs, i, "seq_id is not a row of the sequence table"), ok = false;
    }
    auto be = ParseInt(objs->At(i, "be_flag"));
    if (be && (*be & kBeAlive)) ctx.RowError(*objs, i, "a row never holds BE_ALIVE"), ok = false;
    const std::string& proxy = objs->At(i, "proxy");
    // The file holds the proxy name without its prefix, which is added for the lookup here and
    // again when printing. A plain 0 is the one value that bypasses the lookup.
    if (proxy != "0" && !proxy_names.count("VRKCELL_PROXY_" + proxy)) {
      ctx.RowError(*objs, i, "proxy must name a cell proxy identifier or be the literal 0: " + proxy), ok = false;
    }
    const std::string& source = objs->At(i, "source");
    if (source != "listed" && source.rfind("rule:", 0) != 0) {
      ctx.RowError(*objs, i, "source must be 'listed' or 'rule:<names>'"), ok = false;
    }
  }
  // Everything below dereferences parsed numbers and indexes the sequence table directly, which is
  // valid only because bad rows have led to this return.
  if (!ok) return;

  HeaderWriter h({"cell_objects.tsv"},
                 {"<array>", "<cstdint>", "<string_view>", "\"tables/display/cell_anim_records.h\"",
                  "\"tables/generated/cell_proxies_data.h\"", "\"tables/generated/cell_sequences_data.h\""});
  h.Line("// Object ids, in row order.");
  for (std::size_t i = 0; i < objs->rows.size(); ++i) {
    h.Line("inline constexpr std::uint16_t " + objs->At(i, "name") + " = " + std::to_string(i) + ";");
  }
  // One past the last id: rows 0..318 give a count of 319.
  h.Line("inline constexpr std::uint16_t OBJID_REGIST_NUM = " + std::to_string(kObjCount) + ";");
  h.Line().Line("namespace detail {");
  h.Line("// Indexed by object id: {kind, id, seqId, palOfs, proxyId, objPrio, bgPrio, posX, posY, be_flag}.");
  h.Line("inline constexpr std::array<KX_CellAnimInfo, " + std::to_string(kObjCount) + "> CellAnimInfoTbl = {{");
  for (std::size_t i = 0; i < objs->rows.size(); ++i) {
    // The number is used only to find the sequence's name. A seq_id of 5 prints the name in row 5
    // of the sequence table, so the generated record refers to a constant instead of a bare
    // number.
    auto seq = static_cast<std::size_t>(*ParseInt(objs->At(i, "seq_id")));
    const std::string& proxy = objs->At(i, "proxy");
    h.Line("    {OBJKIND_" + objs->At(i, "kind") + ", " + objs->At(i, "id") + ", " + seqs->At(seq, "name") + ", " +
           objs->At(i, "pal_ofs") + ", " + (proxy == "0" ? std::string("0") : "VRKCELL_PROXY_" + proxy) + ", " +
           objs->At(i, "obj_prio") + ", " + objs->At(i, "bg_prio") + ", " + objs->At(i, "pos_x") + ", " +
           objs->At(i, "pos_y") + ", " + Hex32(static_cast<std::uint32_t>(*ParseInt(objs->At(i, "be_flag")))) +
           "},  // " + std::to_string(i) + " " + objs->At(i, "name") + " (" +
           (objs->At(i, "source") == "listed" ? "listed" : "reconstructed") + ")");
  }
  h.Line("}};");
  h.Line("inline constexpr std::array<std::string_view, " + std::to_string(kObjCount) + "> kObjIdNames = {");
  // Written in the same row order as the records, so one object id indexes both arrays.
  for (std::size_t i = 0; i < objs->rows.size(); ++i) h.Line("    " + Quote(objs->At(i, "name")) + ",");
  h.Line("};").Line("}  // namespace detail");
  ctx.Output("cell_objects_data.h", h.Finish());
  // Moves the table into the context, so it has to follow the last use of objs.
  ctx.Keep(std::move(*objs));
}

}  // namespace kx::tablegen
