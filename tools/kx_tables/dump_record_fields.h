/*
 * Turns engine records of many types into JSON rows and wraps whole tables, single records and
 * lists of constants as DumpTable entries. Fields picks the columns at compile time from the
 * record's type, WithIndex puts the row number in front of them, and TableDump and RecordDump join
 * the two inside lambdas that run when a row is requested. The tables are template arguments, so
 * those lambdas capture nothing and the tables need static storage duration. A record type that
 * Fields does not know stops the build instead of giving an empty row.
 */
#pragma once
// The fields of the demo, evidence and mini-game records as JSON, by record type, and the
// dumps of a whole table or of one record built from them.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "tables/engine/demo_records.h"
#include "tables/engine/evidence_records.h"
#include "tables/engine/forensic_records.h"
#include "tables/engine/minigame_records.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

using J = nlohmann::ordered_json;

// Packs a vector into one column as [x, y, z], for records that hold several of them. A table
// whose rows are plain Vec3f gets three columns from Fields instead.
inline J Vec(const tables::Vec3f& v) { return J::array({v.x, v.y, v.z}); }

// The order of the branches matters: the exact container types must be tested before the general
// size() and data() test, which would reduce them to a row count. A branch that is not taken is
// not instantiated, so it may use members that only its own type has.
template <class T>
J Fields(const T& v) {
  using namespace kx::tables;
  // string_view is caught here because it also has size() and data() and would otherwise be
  // printed as a number of rows.
  if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string_view>) {
    return J{{"value", v}};
  } else if constexpr (std::is_same_v<T, std::optional<std::string_view>>) {
    // An empty optional keeps its column and prints null, so the rows of a table have the same
    // keys. Both arms are wrapped in J because a string view and nullptr have no common type.
    return J{{"value", v ? J(*v) : J(nullptr)}};
  } else if constexpr (std::is_pointer_v<T>) {
    // Prints the record pointed to, not the address, and the type of that record chooses the
    // branch. The pointer is followed without a test, so tables of pointers must not hold null.
    return Fields(*v);
  } else if constexpr (std::is_same_v<T, ModelLoadList>) {
    return J{{"model_id", v[0]}, {"end", v[1]}};
  } else if constexpr (std::is_same_v<T, std::array<std::string_view, 8>>) {
    return J{{"keys", v}};
  } else if constexpr (std::is_same_v<T, std::array<std::uint16_t, 4>> ||
                       std::is_same_v<T, std::array<std::uint16_t, 5>>) {
    // Prints the elements themselves under one column. An array of another length or element type
    // falls through to the general test below and shows only its size, so a new short array that
    // should be readable needs to be added here.
    return J{{"values", v}};
  } else if constexpr (std::is_same_v<T, std::span<const std::uint32_t>>) {
    // The span's elements are copied into a vector, so the JSON value owns its numbers and does
    // not refer back to the table.
    return J{{"values", std::vector<std::uint32_t>(v.begin(), v.end())}};
  } else if constexpr (requires {
                         v.size();
                         v.data();
                       }) {
    return J{{"rows", v.size()}};  // a shared list: its rows are dumped under its own name
  } else if constexpr (std::is_same_v<T, Vec3f>) {
    return J{{"x", v.x}, {"y", v.y}, {"z", v.z}};
  } else if constexpr (std::is_same_v<T, FloatRect>) {
    return J{{"x", v.x}, {"y", v.y}, {"width", v.width}, {"height", v.height}};
  } else if constexpr (std::is_same_v<T, ENDING_BG_DATA_TBL> || std::is_same_v<T, OPDEMO03_BG_DATA>) {
    return J{{"ScnID", v.ScnID}};
  } else if constexpr (std::is_same_v<T, OP4_BGID_TBL>) {
    // A missing ScnID becomes null, which keeps it apart from an id of zero.
    return J{{"ScnID", v.ScnID ? J(*v.ScnID) : J(nullptr)}};
  } else if constexpr (std::is_same_v<T, ENDING_BG_SET_TBL>) {
    return J{{"EndBgdID", v.EndBgdID}, {"StartNo", v.StartNo}, {"EndNo", v.EndNo}, {"Wait", v.Wait},
             {"Wait2", v.Wait2},       {"MoveFlg", v.MoveFlg}, {"BgdID", v.BgdID}, {"CharSeq", v.CharSeq}};
  } else if constexpr (std::is_same_v<T, EVIDENCE_DEMO_PRM>) {
    return J{{"Pos", Vec(v.Pos)}, {"Angle", Vec(v.Angle)}, {"Scale", Vec(v.Scale)}, {"CPos", Vec(v.CPos)}};
  } else if constexpr (std::is_same_v<T, OPDEMO_SNDFADETBL>) {
    return J{{"Type", v.Type}, {"Cnt", v.Cnt}, {"Time", v.Time}, {"SndNo", v.SndNo}};
  } else if constexpr (std::is_same_v<T, OPDEMO03_OBJ_DATA>) {
    return J{{"ObjID", v.ObjID},   {"PosX", v.PosX},     {"PosY", v.PosY},
             {"SpeedX", v.SpeedX}, {"SpeedY", v.SpeedY}, {"Pio", v.Pio}};
  } else if constexpr (std::is_same_v<T, POINT>) {
    return J{{"x", v.x}, {"y", v.y}};
  } else if constexpr (std::is_same_v<T, OP4_NOISE_BG_DATA>) {
    return J{{"StartTime", v.StartTime}, {"EndTime", v.EndTime}, {"BgType", v.BgType}};
  } else if constexpr (std::is_same_v<T, MtxFx43>) {
    return J{{"_00", v._00}, {"_01", v._01}, {"_02", v._02}, {"_10", v._10}, {"_11", v._11}, {"_12", v._12},
             {"_20", v._20}, {"_21", v._21}, {"_22", v._22}, {"_30", v._30}, {"_31", v._31}, {"_32", v._32}};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return J{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
  } else if constexpr (std::is_same_v<T, BGEXT_INFO>) {
    return J{{"bg_no", v.bg_no}, {"pageNum", v.pageNum}, {"type", v.type}, {"pParam", v.pParam}};
  } else if constexpr (std::is_same_v<T, FOOTINFO_TBL>) {
    return J{{"bgid", v.bgid},       {"sekkouid", v.sekkouid},   {"maskid", v.maskid},
             {"maskid2", v.maskid2}, {"stampbgid", v.stampbgid}, {"syougouid", v.syougouid},
             {"modelid", v.modelid}, {"modelid2", v.modelid2},   {"sceflag", v.sceflag}};
  } else if constexpr (std::is_same_v<T, OBJ_POS>) {
    return J{{"posx", v.posx}, {"posy", v.posy}};
  } else if constexpr (std::is_same_v<T, RGBA32>) {
    return J{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}};
  } else if constexpr (std::is_same_v<T, FINGER_TBL>) {
    // The rectangle is printed as one array, so its numbers are told apart by position: x, y,
    // width, height.
    const RECT& r = v.discover_rect;
    return J{{"discover_rect", J::array({r.x, r.y, r.w, r.h})},
             {"mes_no", v.mes_no},
             {"sce_flag", v.sce_flag},
             {"tposx", v.tposx},
             {"tposy", v.tposy}};
  } else if constexpr (std::is_same_v<T, LUMI_INFO>) {
    // The list is copied by its real length and not by tbl_num, so a row shows both the stored
    // count and the elements that are there.
    return J{{"tbl_num", v.tbl_num}, {"ptbl", std::vector<std::uint16_t>(v.ptbl.begin(), v.ptbl.end())}};
  } else if constexpr (std::is_same_v<T, MG_CHECK_TBL>) {
    return J{{"x", v.x}, {"y", v.y}, {"w", v.w}, {"h", v.h}, {"message_id", v.message_id}};
  } else if constexpr (std::is_same_v<T, MG_LUMI_CHECK_INFO>) {
    // Only the length of the list is printed under ptbl, next to the stored chk_num.
    return J{{"chk_num", v.chk_num}, {"ptbl", v.ptbl.size()}};
  } else if constexpr (std::is_same_v<T, BG_STMP_TBL>) {
    return J{{"bgid", J::array({v.bgid[0], v.bgid[1], v.bgid[2]})}, {"x", v.x}, {"y", v.y}, {"w", v.w}, {"h", v.h}};
  } else if constexpr (std::is_same_v<T, SW_EFF_INFO>) {
    return J{{"frame", v.frame}, {"scale", v.scale}, {"alpha", v.alpha}, {"x", v.x}, {"y", v.y}, {"ang", v.ang}};
  } else if constexpr (std::is_same_v<T, VERIR_WIN_PARAM>) {
    return J{{"baseX", v.baseX}, {"baseY", v.baseY}, {"baseZ", v.baseZ}, {"w", v.w}, {"h", v.h}, {"tp_no", v.tp_no}};
  } else if constexpr (std::is_same_v<T, MINUKU_CELL_TBL>) {
    return J{{"posx", v.posx}, {"posy", v.posy}, {"seqno", v.seqno}};
  } else if constexpr (std::is_same_v<T, MINUKU_CHAR_TBL>) {
    // pcelltbl is likewise reduced to its length; cellnum is the count stored in the record.
    return J{
        {"pcelltbl", v.pcelltbl.size()}, {"plbgno", v.plbgno}, {"posX", v.posX}, {"posY", v.posY}, {"kuse", v.kuse},
        {"cellnum", v.cellnum}};
  } else if constexpr (std::is_same_v<T, M_PLSEQ_TBL>) {
    return J{{"plid", v.plid}, {"plseq", v.plseq}, {"plseq2", v.plseq2}, {"dammy", v.dammy}};
  } else if constexpr (std::is_same_v<T, MARKER_TBL>) {
    return J{{"posx", v.posx}, {"posy", v.posy}, {"posx2", v.posx2}, {"posy2", v.posy2}};
  } else if constexpr (std::is_same_v<T, MINUKU_INFO>) {
    return J{{"mess_no", v.mess_no},   {"charId", v.charId},         {"ansid", v.ansid},
             {"scenario", v.scenario}, {"houteipage", v.houteipage}, {"nameId", v.nameId}};
  } else if constexpr (std::is_same_v<T, KUSE_HIT_TBL>) {
    return J{{"type", v.type}, {"bgposx", v.bgposx}, {"bgposy", v.bgposy}, {"tbl", v.tbl}};
  } else if constexpr (std::is_same_v<T, AUTO_TBL>) {
    return J{{"joy", v.joy}, {"time", v.time}};
  } else if constexpr (std::is_same_v<T, MINUKU_MES_TBL>) {
    return J{{"mess_no", v.mess_no}, {"ok", v.ok}, {"ng0", v.ng0}, {"ng1", v.ng1}};
  } else if constexpr (std::is_same_v<T, SAIGEN_MODEL>) {
    return J{{"id", v.id}, {"pos", Vec(v.pos)}, {"dir", Vec(v.dir)}, {"scale", Vec(v.scale)}};
  } else if constexpr (std::is_same_v<T, SAIGEN_INFO>) {
    // The two parameter groups are flattened into arrays without names, so the order in the
    // initialisers below is the only key to reading them. Add a new member at the end to keep the
    // existing positions valid.
    const auto& c = v.circle;
    const auto& s = v.slide;
    return J{{"mtbl", v.mtbl.size()},
             {"tptype", v.tptype},
             {"modelnum", v.modelnum},
             {"cameraid", v.cameraid},
             {"circle", J::array({c.ox, c.oy, c.r0, c.r1, c.cmovel})},
             {"slide", J::array({s.sx, s.sy, s.sw, s.sh, s.smovex, s.smovey})}};
  } else if constexpr (std::is_same_v<T, SAIGEN_BG_INFO>) {
    return J{{"enkei", v.enkei}, {"kinkei", v.kinkei}};
  } else if constexpr (std::is_same_v<T, SAIGEN_MES_TBL>) {
    return J{{"ok_no", v.ok_no}, {"help0", v.help0}, {"help1", v.help1},
             {"help2", v.help2}, {"help3", v.help3}, {"help4", v.help4}};
  } else if constexpr (std::is_same_v<T, SCAN_INFO>) {
    return J{{"maskID", v.maskID}, {"bgdID", v.bgdID}, {"scancellID", v.scancellID}};
  } else if constexpr (std::is_same_v<T, X1000_INFO>) {
    return J{{"top", v.top},     {"scan0", v.scan0}, {"scan1", v.scan1},
             {"scan2", v.scan2}, {"scan3", v.scan3}, {"scan4", v.scan4}};
  } else {
    // The condition depends on T, so it is evaluated only when a type reaches this branch. A plain
    // false could be rejected by some compilers even when no such type is used.
    static_assert(sizeof(T) == 0, "no dump fields for this record");
  }
}

// Expects an object, as each branch of Fields returns. Index 3 with {"value": 7} becomes {"row":
// 3, "value": 7}; a field that is itself called row would replace the index.
inline Row WithIndex(std::size_t i, const J& fields) {
  Row r{{"row", i}};
  for (auto& [k, v] : fields.items()) r[k] = v;
  return r;
}

// Every row of an array table.
template <const auto& Table>
DumpTable TableDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return Table.size(); }, [](std::size_t i) { return WithIndex(i, Fields(Table[i])); }};
}

// One record or one constant as a table of one row.
template <const auto& Value>
DumpTable RecordDump(std::string_view name, std::string_view what) {
  // The index is printed but does not select anything, since there is one record; with a count of
  // one it is 0.
  return {name, what, [] { return std::size_t{1}; }, [](std::size_t i) { return WithIndex(i, Fields(Value)); }};
}

// Named constants as rows {name, value}.
struct NamedConstant {
  std::string_view name;
  // Constants of different numeric types share this one member, so integers are converted to
  // double and printed with a fraction, 3 as 3.0.
  double value;
};

// The elements need a name and a value member, as NamedConstant has; the list is read when a row
// is requested.
template <const auto& List>
DumpTable ConstantsDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return List.size(); },
          [](std::size_t i) {
            return Row{{"row", i}, {"name", List[i].name}, {"value", List[i].value}};
          }};
}

// For lists whose elements refer to a row of some other table by table name and row number.
template <const auto& List>
DumpTable StandInDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return List.size(); },
          [](std::size_t i) {
            // The element's own row member is printed as index, because the row column already
            // holds the position within this list.
            return Row{{"row", i}, {"table", List[i].table}, {"index", List[i].row}};
          }};
}

}  // namespace kx::tools
