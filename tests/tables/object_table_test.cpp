/*
 * Pins the object table, in which an object's identifier is its row number. A selection of rows is
 * compared in full, and the other tests take the columns one or a few at a time over the whole
 * table, mostly by grouping row numbers under the value they hold. RowsWhere and Range let those
 * expectations be written as sets of rows. Since they name rows by number, inserting or moving a
 * row shifts what follows and fails several tests together. Further tests tie the table to the
 * cell chain and the proxy identifiers, and check lookups past its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tables/display/cell_chain.h"
#include "tables/display/cell_proxy.h"
#include "tables/display/object_table.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// Marks a row whose proxy column is a plain 0. Comparison by value can't tell it from
// VRKCELL_PROXY_GX_0, so the proxy counts below allow for it separately.
constexpr std::uint16_t kLiteralZeroProxy = 0;

struct ListedRow {
  std::uint16_t obj;
  // Columns in order: kind, id, seqId, palOfs, proxyId, objPrio, bgPrio, posX, posY, be_flag. The
  // meaning of id depends on the kind.
  KX_CellAnimInfo want;
};

// The rows given with all their columns.
const ListedRow kListed[] = {
    {OBJID_PLAYER, {OBJKIND_PLAYER, 0, 0, 12, VRKCELL_PROXY_GXS_PL, 4, 3, 128, 96, 0}},
    {OBJID_MSGCUR, {OBJKIND_NONE, 0, 866, 0, VRKCELL_PROXY_GXS_MC, 0, 1, 128, 96, 0x8}},
    {OBJID_MSGCUR_SUB, {OBJKIND_NONE, 0, 866, 0, VRKCELL_PROXY_GX_MC, 0, 1, 128, 96, 0x8}},
    {OBJID_KIDUTI_00, {OBJKIND_SCROBJ, 0, 1020, 13, VRKCELL_PROXY_GXS_PL, 0, 2, 128, 96, 0x800008}},
    {OBJID_TABLE, {OBJKIND_SET, 1, 0, 4, VRKCELL_PROXY_GXS_TBL, 3, 3, 128, 96, 0x800002}},
    {OBJID_IGIARI, {OBJKIND_SET, 2, 880, 1, VRKCELL_PROXY_GX_0, 0, 255, 128, 96, 0x800008}},
    {OBJID_SOKODA, {OBJKIND_SET, 2, 881, 1, VRKCELL_PROXY_GX_0, 0, 255, 128, 96, 0x800008}},
    {OBJID_GAUGE, {OBJKIND_EFFECT, 0, 844, 10, VRKCELL_PROXY_GXS_LG, 3, 0, 156, 6, 0x10A}},
    {OBJID_EXPLODE, {OBJKIND_EFFECT, 0, 843, 2, VRKCELL_PROXY_GXS_LGEFT, 0, 0, 298, 6, 0x2}},
    {OBJID_ETC_0000L, {OBJKIND_EFFECT, 0, 871, 0, VRKCELL_PROXY_GXS_JCUR, 0, 1, 128, 96, 0x20000009}},
    {OBJID_SLOCKCHAIN, {OBJKIND_SET, 45, 0, 0, VRKCELL_PROXY_GXS_4, 0, 0, 0, 0, 0x80000000}},
    {OBJID_SLOCK, {OBJKIND_SET, 44, 1046, 8, VRKCELL_PROXY_GXS_5, 3, 2, 128, 128, 0x80040000}},
    {OBJID_EXPL_UNDER, {OBJKIND_SET, 4, 0, 15, VRKCELL_PROXY_GX_7, 4, 1, 128, 96, 0}},
    {OBJID_EXPL0500_D, {OBJKIND_SET, 28, 0, 14, VRKCELL_PROXY_GX_5, 4, 3, 128, 96, 0}},
    {OBJID_EXPL0600_D, {OBJKIND_SET, 28, 0, 14, VRKCELL_PROXY_GX_6, 4, 3, 128, 96, 0}},
    {OBJID_PLEFFECT, {OBJKIND_SET, 5, 0, 12, VRKCELL_PROXY_GXS_PL, 3, 3, 128, 96, 0x20000}},
    {OBJID_OP101_00, {OBJKIND_EFFECT, 0, 1156, 0, VRKCELL_PROXY_GXS_0, 3, 0, -30, 96, 0}},
    {OBJID_OP123_04, {OBJKIND_EFFECT, 0, 1161, 0, VRKCELL_PROXY_GXS_0, 3, 3, 128, -31, 0}},
    {OBJID_OP216_023, {OBJKIND_SET, 39, 1167, 13, VRKCELL_PROXY_GXS_3, 3, 3, 128, 121, 0}},
    {OBJID_OP407_011, {OBJKIND_EFFECT, 0, 1198, 12, VRKCELL_PROXY_GXS_0, 3, 3, 170, 80, 0x800000}},
    {OBJID_OP407_012, {OBJKIND_EFFECT, 0, 1199, 12, VRKCELL_PROXY_GXS_0, 3, 3, 190, 50, 0x800000}},
    {OBJID_3D_MODEL, {OBJKIND_SET, 37, 0, 1, VRKCELL_PROXY_GX_0, 0, 0, 0, 0, 0x20000000}},
    {OBJID_MINAMI_W, {OBJKIND_SCROBJ, 1, 347, 12, VRKCELL_PROXY_GXS_OPT, 2, 3, 128, 96, 0x40000}},
    {OBJID_TOKIHIKO_B, {OBJKIND_SET, 19, 225, 12, VRKCELL_PROXY_GXS_OPT, 5, 3, 128, 300, 0}},
    {OBJID_PUPPET, {OBJKIND_SET, 54, 0, 0, VRKCELL_PROXY_GXS_7, 0, 0, 128, 96, 0xA0000000}},
    {OBJID_MES_ITA, {OBJKIND_SET, 31, 869, 28, VRKCELL_PROXY_GXS_2, 0, 2, 128, 96, 0x100}},
    {OBJID_VERIR_BG, {OBJKIND_SET, 52, 933, 15, VRKCELL_PROXY_GXS_0, 15, 3, 128, 96, 0}},
    {OBJID_VERIR_ROOMIN, {OBJKIND_SET, 53, 0, 0, VRKCELL_PROXY_GXS_7, 0, 0, 0, 0, 0xA0000000}},
    {OBJID_TOUCHSTART, {OBJKIND_DUMMY, 0, 0, 12, kLiteralZeroProxy, 3, 3, 128, 96, 0}},
    {OBJID_TUTO_BTN, {OBJKIND_EFFECT, 0, 1223, 12, VRKCELL_PROXY_GXS_1, 0, 0, 128, 96, 0}},
};

// Compares all ten columns the tests know. A column added to KX_CellAnimInfo has to be added here
// too, or rows that differ only in it would count as equal.
bool operator==(const KX_CellAnimInfo& a, const KX_CellAnimInfo& b) {
  return a.kind == b.kind && a.id == b.id && a.seqId == b.seqId && a.palOfs == b.palOfs && a.proxyId == b.proxyId &&
         a.objPrio == b.objPrio && a.bgPrio == b.bgPrio && a.posX == b.posX && a.posY == b.posY && a.be_flag == b.be_flag;
}

// The condition is a plain function pointer, so the lambdas passed in can't capture anything. The
// answer holds row numbers, which are also object identifiers.
std::set<int> RowsWhere(bool (*pred)(const KX_CellAnimInfo&)) {
  std::set<int> out;
  for (std::size_t i = 0; i < CellAnimInfoRows().size(); ++i) {
    if (pred(CellAnimInfoRows()[i])) out.insert(static_cast<int>(i));
  }
  return out;
}

// Both ends are included: Range(12, 15) is 12, 13, 14 and 15. It is empty when b is below a.
std::set<int> Range(int a, int b) {
  std::set<int> out;
  for (int i = a; i <= b; ++i) out.insert(i);
  return out;
}

// The identifiers run from 0 to 318, with OBJID_TUTO_BTN last, so the number of identifiers equals
// the number of rows.
TEST(CellAnimInfoTbl, ListedRowsHoldAllTheirColumns) {
  ASSERT_EQ(CellAnimInfoRows().size(), 319u);
  EXPECT_EQ(OBJID_REGIST_NUM, 319);
  EXPECT_EQ(OBJID_TUTO_BTN, 318);
  // A row added to kListed has to raise this count.
  EXPECT_EQ(std::size(kListed), 30u);
  // The lookup is dereferenced at once, so a listed identifier must lie inside the table. The
  // comparison is written out within EXPECT_TRUE because EXPECT_EQ would compare inside gtest's
  // templates, where an operator from this unnamed namespace isn't found.
  for (const ListedRow& r : kListed) EXPECT_TRUE(*FindCellAnimInfo(r.obj) == r.want) << ObjIdNames()[r.obj];
}

// The id column is a program number for OBJKIND_SET rows. In the other kinds it is 0, except for
// the 1 of OBJID_MINAMI_W.
TEST(CellAnimInfoTbl, KindsAndSubIds) {
  std::map<int, int> kinds;
  std::set<int> set_programs;
  for (std::size_t i = 0; i < CellAnimInfoRows().size(); ++i) {
    const auto& r = CellAnimInfoRows()[i];
    kinds[r.kind]++;
    if (r.kind == OBJKIND_SET) {
      set_programs.insert(r.id);
    } else if (r.kind == OBJKIND_SCROBJ) {
      EXPECT_EQ(r.id, i == OBJID_MINAMI_W ? 1 : 0) << i;
    } else {
      EXPECT_EQ(r.id, 0) << i;
    }
  }
  // The counts add up to the whole table: 1 + 1 + 118 + 36 + 161 + 2 = 319. A row that changes
  // kind therefore alters two of them.
  const std::map<int, int> want_kinds = {{OBJKIND_DUMMY, 1}, {OBJKIND_PLAYER, 1}, {OBJKIND_SET, 118},
                                         {OBJKIND_SCROBJ, 36}, {OBJKIND_EFFECT, 161}, {OBJKIND_NONE, 2}};
  EXPECT_EQ(kinds, want_kinds);
  // 56 numbers less the 3 unused ones leave 53 programs, shared among 118 rows.
  std::set<int> want_programs = Range(1, 56);
  for (int unused : {18, 29, 50}) want_programs.erase(unused);
  EXPECT_EQ(set_programs, want_programs);
  EXPECT_EQ(RowsWhere([](const KX_CellAnimInfo& r) { return r.kind == OBJKIND_NONE; }), (std::set<int>{1, 2}));
  EXPECT_EQ(RowsWhere([](const KX_CellAnimInfo& r) { return r.kind == OBJKIND_DUMMY; }), (std::set<int>{316}));
}

// Checks which rows have no sequence and which rows share one. 39 of the 319 rows hold 0, leaving
// 280; these use 268 sequences, 257 of them once and 11 of them in 23 rows together (257 + 23 =
// 280).
TEST(CellAnimInfoTbl, SequenceColumn) {
  const std::set<int> zero = {0,   5,   25,  27,  29,  100, 138, 139, 143, 149, 150, 151, 161,
                              162, 164, 207, 208, 209, 210, 212, 216, 218, 220, 221, 224, 225,
                              226, 227, 228, 232, 233, 234, 235, 245, 247, 263, 268, 314, 316};
  EXPECT_EQ(RowsWhere([](const KX_CellAnimInfo& r) { return r.seqId == 0; }), zero);
  std::map<int, std::set<int>> rows_of;
  for (std::size_t i = 0; i < CellAnimInfoRows().size(); ++i) {
    int seq = CellAnimInfoRows()[i].seqId;
    // Zero was settled by the set above and would fail the lower bound of 225.
    if (seq == 0) continue;
    EXPECT_GE(seq, 225) << i;
    EXPECT_LT(seq, OBJSEQ_REGIST_NUM) << i;
    rows_of[seq].insert(static_cast<int>(i));
  }
  EXPECT_EQ(rows_of.size(), 268u);
  std::map<int, std::set<int>> shared;
  for (const auto& [seq, rows] : rows_of) {
    if (rows.size() > 1) shared[seq] = rows;
  }
  // Ten sequences are used by two rows and 931 by three. A new row that reuses a sequence has to
  // be entered here, while one with a sequence of its own changes the count of 268.
  const std::map<int, std::set<int>> want = {
      {844, {19, 20}},   {864, {144, 145}}, {865, {24, 26}},   {866, {1, 2}},     {871, {22, 23}},        {881, {14, 15}},
      {926, {302, 305}}, {929, {194, 202}}, {930, {195, 203}}, {931, {204, 205, 315}}, {933, {307, 313}}};
  EXPECT_EQ(shared, want);
}

// Groups rows by the whole flag word, not by single bits, so 0x20000008 and 0x20000009 are
// separate entries and a new combination of known bits fails the comparison.
TEST(CellAnimInfoTbl, EveryFlagWordAndItsRows) {
  std::map<std::uint32_t, std::set<int>> by_flag;
  for (std::size_t i = 0; i < CellAnimInfoRows().size(); ++i) by_flag[CellAnimInfoRows()[i].be_flag].insert(static_cast<int>(i));
  // Merges runs and single rows into one set. A row named twice within a join collapses into one.
  auto join = [](std::initializer_list<std::set<int>> parts) {
    std::set<int> out;
    for (const auto& p : parts) out.insert(p.begin(), p.end());
    return out;
  };
  const std::map<std::uint32_t, std::set<int>> want = {
      {0x8, join({{1, 2}, Range(6, 11), {13, 16, 17, 24}, Range(30, 51)})},
      {0x800000, join({Range(52, 84), {144, 145}, Range(198, 200)})},
      {0x800008, {3, 4, 12, 14, 15}},
      {0x800002, {5}},
      {0x2, {21}},
      {0x10A, {19, 20}},
      {0x100, {201, 310}},
      {0x20000, {149, 150}},
      {0x40000, join({{151}, Range(213, 215), Range(223, 226), {232, 233, 235}})},
      {0x20000000, join({{25, 29, 159, 161, 162, 164}, Range(207, 210), {212, 227, 228}, Range(302, 306)})},
      {0x20000008, {18, 23}},
      {0x20000009, {22}},
      {0x80000000, {27}},
      {0x80040000, {28}},
      {0xA0000000, {234, 314}},
  };
  // Rows without flags are checked by number alone and then dropped, so that the map can be
  // compared whole with the words listed: 198 here and 121 there make 319.
  EXPECT_EQ(by_flag.at(0).size(), 198u);
  by_flag.erase(0);
  EXPECT_EQ(by_flag, want);
}

TEST(CellAnimInfoTbl, ProxiesPerIdentifierAndScreen) {
  std::map<std::uint16_t, int> uses;
  for (const auto& r : CellAnimInfoRows()) uses[r.proxyId]++;
  // Row 316 holds the literal 0, which has the value of VRKCELL_PROXY_GX_0 (41 rows).
  const std::map<std::uint16_t, int> want = {
      {VRKCELL_PROXY_GX_0, 41 + 1}, {VRKCELL_PROXY_GX_1, 18},  {VRKCELL_PROXY_GX_2, 23},    {VRKCELL_PROXY_GX_3, 5},
      {VRKCELL_PROXY_GX_4, 10},     {VRKCELL_PROXY_GX_5, 3},   {VRKCELL_PROXY_GX_6, 5},     {VRKCELL_PROXY_GX_7, 1},
      {VRKCELL_PROXY_GX_MC, 1},     {VRKCELL_PROXY_GXS_0, 26}, {VRKCELL_PROXY_GXS_1, 32},   {VRKCELL_PROXY_GXS_2, 21},
      {VRKCELL_PROXY_GXS_3, 6},     {VRKCELL_PROXY_GXS_4, 5},  {VRKCELL_PROXY_GXS_5, 5},    {VRKCELL_PROXY_GXS_6, 44},
      {VRKCELL_PROXY_GXS_7, 37},    {VRKCELL_PROXY_GXS_PL, 11}, {VRKCELL_PROXY_GXS_OPT, 17}, {VRKCELL_PROXY_GXS_TBL, 1},
      {VRKCELL_PROXY_GXS_MC, 1},    {VRKCELL_PROXY_GXS_LG, 2}, {VRKCELL_PROXY_GXS_LGEFT, 1}, {VRKCELL_PROXY_GXS_JCUR, 2},
  };
  EXPECT_EQ(uses, want);  // GX_PL and GXS_OPT2 appear in no row
  // Engine 0 has the nine GX entries of the map: 42 + 18 + 23 + 5 + 10 + 3 + 5 + 1 + 1 = 108. The
  // other 211 rows are on engine 1.
  EXPECT_EQ(RowsWhere([](const KX_CellAnimInfo& r) { return VRKCELLPROXY_GET_ENGINEID(r.proxyId) == 0; }).size(), 108u);
}

// Objects set by touch-screen scenes must be made there: the noise cut's specks belong to that
// screen's object window and its closing effect covers that screen's noise; the chronicle
// mode's monitor and logo open it on the touch screen.
TEST(CellAnimInfoTbl, ObjectsOfTouchScreenScenesAreOnTheMainEngine) {
  // Giving one of these objects a GXS proxy would set its engine bit and turn the answer into 1.
  for (int obj : {OBJID_OP408_02, OBJID_VERIR03_3, OBJID_VERIR_EFT_D, OBJID_VERIR_PRG_D})
    EXPECT_EQ(VRKCELLPROXY_GET_ENGINEID(FindCellAnimInfo(obj)->proxyId), 0) << ObjIdNames()[obj];
}

TEST(CellAnimInfoTbl, ValueSetsOfTheOtherColumns) {
  const std::set<int> obj_prio = {0, 1, 2, 3, 4, 5, 6, 8, 15};
  const std::set<int> pos_x = {-30, 0, 120, 128, 135, 136, 156, 158, 160, 165, 170, 184, 190, 210, 256, 298};
  const std::set<int> pos_y = {-31, 0, 6, 8, 16, 36, 40, 48, 50, 64, 76, 80, 84, 89, 90,
                               92,  96, 97, 114, 121, 128, 130, 140, 170, 300};
  // The check goes one way: each row's value must be in its set, but a value left in a set after
  // its last row has gone doesn't fail.
  for (std::size_t i = 0; i < CellAnimInfoRows().size(); ++i) {
    const auto& r = CellAnimInfoRows()[i];
    // Of the whole table, OBJID_MES_ITA alone may go above 15, with 28.
    EXPECT_TRUE(r.palOfs <= 15 || (r.palOfs == 28 && i == OBJID_MES_ITA)) << i;
    EXPECT_TRUE(obj_prio.count(r.objPrio)) << i;
    EXPECT_TRUE(r.bgPrio <= 3 || (r.bgPrio == 255 && i >= OBJID_IGIARI && i <= OBJID_SOKODA)) << i;
    EXPECT_TRUE(pos_x.count(r.posX)) << i;
    EXPECT_TRUE(pos_y.count(r.posY)) << i;
  }
  // The loop permits 255 in the rows from OBJID_IGIARI to OBJID_SOKODA without demanding it; this
  // demands it of exactly rows 12 to 15.
  EXPECT_EQ(RowsWhere([](const KX_CellAnimInfo& r) { return r.bgPrio == 255; }), Range(12, 15));
}

// A sequence can lie within the range checked by SequenceColumn and still lead to no asset, so
// each one is followed through ResolveCellAnimSeq. Rows with NODISP_SEQ are passed over.
TEST(CellAnimInfoTbl, EveryDefaultSequenceResolvesToAnAsset) {
  for (std::size_t i = 0; i < CellAnimInfoRows().size(); ++i) {
    std::uint16_t seq = CellAnimInfoRows()[i].seqId;
    if (seq != NODISP_SEQ) {
      EXPECT_TRUE(ResolveCellAnimSeq(seq)) << ObjIdNames()[i];
    }
  }
}

// 318 is the last row and 319 the first number outside. The largest 32-bit value is tried as well,
// since a bounds check that added 1 to it would wrap to 0 and let it through. Each refused lookup
// logs once.
TEST(CellAnimInfoTbl, IdPastTheTableIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  ASSERT_NE(FindCellAnimInfo(318), nullptr);
  EXPECT_TRUE(log.errors.empty());
  for (std::uint32_t id : {319u, 0xFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(FindCellAnimInfo(id), nullptr) << id;
  EXPECT_EQ(log.errors.size(), 3u);
}

}  // namespace
}  // namespace kx::tables
