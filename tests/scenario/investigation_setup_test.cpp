// The scenario side of the investigation: the live copies of the tables, the court record's
// start lists, the script's inspect switches and the room handlers' shared steps.
#include "scenario/investigation_setup.h"
#include "tests/scenario/investigation_fixture.h"
#include "tables/generated/engine_investigation_data.h"

namespace kxtest {
namespace {

using kx::engine::INSPECT_DATA;
using kx::engine::MOVE_DATA;
using kx::engine::TALK_DATA;
using namespace kx::tables;

// These tests cover the data the scenarios hand to the engine. Table rows are copied into live
// records that play may change, so a copy must leave the constant table alone, stay within its
// destination and, when it is the clearing kind, blank the entries behind the new rows. The later
// tests check the values built on top of that: the court record's start lists, the part each
// scenario begins with, the switches that reload the inspect spots, and the helpers by which a
// room sets its person or starts an event.
TEST_F(InvestigationTest, ACopyWithoutTheResetKeepsTheRowsBehind) {
  kx::engine::LoadInspectCleared(*k, Sce1_0_room000a_ck_mess_tbl);  // 13 spots
  kx::engine::InspectDataExtension::Copy(Sce1_0_room001a_ck_mess_tbl, k->Inspect_wk);
  for (std::size_t i = 2; i < 13; ++i) EXPECT_EQ(k->Inspect_wk[i]->x0, Sce1_0_room000a_ck_mess_tbl[i].x0) << i;
  kx::engine::LoadInspectCleared(*k, Sce1_0_room001a_ck_mess_tbl);
  EXPECT_EQ(k->Inspect_wk[1]->message, Sce1_0_room001a_ck_mess_tbl[1].message);
  EXPECT_EQ(k->Inspect_wk[2]->message, 0xFFFF);
  EXPECT_EQ(k->Inspect_wk[2]->flag_root, 255);
  EXPECT_EQ(k->Inspect_wk[31]->flag, 255);
}

TEST_F(InvestigationTest, LiveCopiesShareNothingWithTheTables) {
  kx::engine::MoveDataExtension::Copy(Sce1_0_map_init_data, k->Gwk.Map_data);
  // Writes to the live copy, then checks the constant table: a copy that shared storage would show
  // the 9 there.
  k->Gwk.Map_data[3].move[0] = 9;
  EXPECT_EQ(Sce1_0_map_init_data[3].move[0], 0);
  k->Gwk.Map_data[20].room_bg = 99;
  kx::engine::MoveDataExtension::Copy(Sce1_0_map_init_data, k->Gwk.Map_data);
  EXPECT_EQ(k->Gwk.Map_data[3].move[0], 0);   // a new start restores the destinations
  EXPECT_EQ(k->Gwk.Map_data[20].room_bg, 99);  // past the table's 7 rows nothing changes
  kx::engine::TalkDataExtension::Copy(Sce1_0_talk_data, k->Talk_data);
  TALK_DATA* before = k->Talk_data[0].get();
  // Switches the topic row off in the live copy. The second Copy must bring back the table's 1,
  // which it could not do if this write had reached the table.
  before->sw = 0;
  kx::engine::TalkDataExtension::Copy(Sce1_0_talk_data, k->Talk_data);
  EXPECT_EQ(k->Talk_data[0]->sw, 1);
}

TEST_F(InvestigationTest, ACopyLongerThanItsDestinationStopsAtItsEnd) {
  // Shorter than the 7-row table on purpose. The last entry must be filled, and the three rows
  // left over must be dropped, not written past the end.
  std::array<MOVE_DATA, 4> small{};
  kx::engine::MoveDataExtension::Copy(Sce1_0_map_init_data, small);  // 7 rows into 4: logged
  EXPECT_EQ(small[3].room_bg, Sce1_0_map_init_data[3].room_bg);
}

TEST_F(InvestigationTest, WorkRecordsCopyEveryField) {
  kx::engine::TANTEI_WK t;
  t.sel_place_be = {1, 0, 1, 1};
  // Unlike values in the fields, so a field copied into the wrong place shows; the negative drag
  // further down also shows that the sign survives.
  t.finger_pos_y = 77, t.yubi_col_timer = 3;
  kx::engine::TANTEI_WK d;
  t.CopyTo(d);
  EXPECT_EQ(d.sel_place_be, t.sel_place_be);
  EXPECT_EQ(d.finger_pos_y, 77);
  EXPECT_EQ(d.yubi_col_timer, 3);
  kx::engine::INSPECT_BG b;
  b.ins_off_y = 512, b.ins_drag_y = -4, b.ins_off_x = 9;
  kx::engine::INSPECT_BG e;
  b.CopyTo(e);
  EXPECT_EQ(e.ins_off_y, 512);
  EXPECT_EQ(e.ins_drag_y, -4);
  EXPECT_EQ(e.ins_off_x, 9);
}

// The court record's start list of each scenario: its profiles, then its evidence.
TEST_F(InvestigationTest, EveryScenarioHasItsCourtRecordStartList) {
  // The two halves are kept apart here for reading; the loop below joins them into the stored
  // form.
  struct Start {
    std::vector<int> profiles, evidence;
  };
  const std::array<Start, 20> want = {{
      {{0, 1}, {7, 8, 9}},
      {{0, 2, 6, 3, 5}, {7, 8, 9, 11, 15, 12, 13, 14, 17}},
      {{30}, {7}},
      {{30, 31, 51, 39, 47, 36, 33, 45, 49, 38, 52}, {7, 53, 58, 59, 60, 55, 64, 65, 70, 72, 67}},
      {{30, 31, 51, 39, 47, 36, 34, 45, 49, 38, 52, 42}, {7, 53, 58, 59, 60, 55, 64, 65, 70, 72, 67, 80, 71}},
      {{30, 31, 51, 39, 47, 36, 34, 45, 49, 38, 52, 43}, {7, 53, 55, 58, 59, 61, 64, 65, 70, 72, 68, 80, 71}},
      {{30, 31, 51, 39, 48, 36, 34, 45, 50, 38, 52, 43},
       {7, 53, 55, 58, 59, 61, 64, 65, 70, 72, 68, 80, 71, 57, 75, 77, 78, 79}},
      {{100, 101, 102}, {7}},
      {{100, 101, 102, 105, 107, 110, 103, 113}, {7, 116, 125, 147, 123, 122, 126, 120}},
      {{100, 101, 102, 106, 108, 111, 103, 113}, {7, 116, 125, 147, 124, 122, 126, 120, 145, 146, 148}},
      {{100, 101, 102, 106, 108, 111, 103, 113, 115},
       {7, 116, 125, 147, 124, 122, 126, 120, 145, 146, 148, 127, 118, 130, 134, 138, 142, 133, 149}},
      {{100, 101, 102, 106, 108, 112, 103, 113, 115},
       {7, 116, 125, 147, 124, 122, 126, 120, 145, 146, 148, 127, 118, 130, 136, 138, 142, 133, 149, 143}},
      {{}, {7}},
      {{157, 158, 163, 178, 170, 162, 167}, {7, 193, 194, 195, 206, 203, 201, 197, 204, 198, 199, 200}},
      {{157, 158, 163, 178, 170, 162, 167}, {7, 193, 194, 195, 206, 203, 201, 197, 204, 198, 199, 200, 230}},
      {{173, 182}, {207}},
      {{173, 182, 159, 161, 184}, {207, 208, 209, 211, 210, 213, 214, 217}},
      {{181, 188, 176, 159, 172, 169, 183}, {208, 209, 212, 218, 210, 213, 215, 216, 217, 219}},
      {{187, 157, 158, 163, 178, 170, 162, 167},
       {7, 223, 193, 194, 195, 206, 203, 201, 197, 204, 198, 199, 200, 225, 212, 228, 230}},
      {{187, 157, 158, 163, 178, 170, 162, 167},
       {7, 223, 193, 194, 195, 206, 203, 201, 197, 204, 198, 199, 200, 225, 212, 229, 230}},
  }};
  for (std::size_t s = 0; s < want.size(); ++s) {
    std::vector<int> list(want[s].profiles);
    // 254 closes the profiles and 255 the evidence. Scenario 0 becomes 0, 1, 254, 7, 8, 9, 255;
    // scenario 12 has no profiles and begins with 254 at once, so the separator is needed even for
    // an empty half.
    list.push_back(254);
    list.insert(list.end(), want[s].evidence.begin(), want[s].evidence.end());
    list.push_back(255);
    // The stored list is compared whole, so an extra or missing entry fails as well as a wrong
    // one.
    const auto got = k->Note_init_data[s];
    EXPECT_EQ(std::vector<int>(got.begin(), got.end()), list) << "scenario " << s;
  }
}

TEST_F(InvestigationTest, ScenarioPartsStartTheInvestigationInSixScenarios) {
  for (std::uint8_t s = 0; s < 20; ++s) {
    // The same six scenarios that have map, talk and inspect tables; the others start with the
    // trial.
    const bool inv = s == 2 || s == 5 || s == 7 || s == 9 || s == 12 || s == 17;
    EXPECT_EQ(Korvex::ScenarioFirstRoutine(s), inv ? Korvex::RNO0_TANTEI : Korvex::RNO0_SAIBAN) << int(s);
  }
  // The list covers scenarios 0 to 19, so 20 is the first number past it and falls back to the
  // trial.
  EXPECT_EQ(Korvex::ScenarioFirstRoutine(20), Korvex::RNO0_SAIBAN);  // logged
}

TEST_F(InvestigationTest, InspectSwitchesLoadTheirTablesCleared) {
  struct SwitchCase {
    std::size_t slot;
    std::span<const INSPECT_DATA> table;
    // Whether the switch also sets ins_bg_upcut back to 0; the other switches must leave it as it
    // was.
    bool endsCloseUp;
  };
  const SwitchCase cases[] = {
      {0, Sce1_0_room004b_ck_mess_tbl, false},  {1, Sce1_0_room006a_ck_mess_tbl, true},
      {3, Sce1_2_room008a_ck_mess_tbl, false},  {12, Sce2_0_room016c_ck_mess_tbl, true},
      {16, Sce2_2_room012b_ck_mess_tbl, false},
  };
  for (const auto& c : cases) {
    // Fills 18 entries first, so a switch that copied a shorter table without clearing would leave
    // old messages behind its last row.
    kx::engine::LoadInspectCleared(*k, Sce2_0_room016a_ck_mess_tbl);  // 18 rows before
    // Starts at 1 so that both outcomes can be told apart afterwards: 0 when the switch resets it,
    // 1 when it leaves it alone.
    k->Gwk.ins_bg_upcut = 1;
    ASSERT_TRUE(k->Ins_change_tbl[c.slot]) << c.slot;
    k->Ins_change_tbl[c.slot]();
    // Goes over the 32 live entries and not just the table's rows: behind the table an entry must
    // read 0xFFFF, the empty message.
    for (std::size_t i = 0; i < 32; ++i) {
      const std::uint16_t want = i < c.table.size() ? c.table[i].message : 0xFFFF;
      ASSERT_EQ(k->Inspect_wk[i]->message, want) << "switch " << c.slot << " entry " << i;
    }
    EXPECT_EQ(k->Gwk.ins_bg_upcut, c.endsCloseUp ? 0 : 1) << c.slot;
  }
  // The cases above try five switches; this makes sure that no slot in the table is empty, since
  // the script picks them by number.
  for (std::size_t s = 0; s < k->Ins_change_tbl.size(); ++s) EXPECT_TRUE(k->Ins_change_tbl[s]) << s;
}

TEST_F(InvestigationTest, RoomStepsSetThePersonAndEvents) {
  // The last two arguments become the talking and the waiting animation, in that order, and the
  // call also marks a person as present.
  kx::scenario::Set_char(*k, 0x2005, 3, 4);
  EXPECT_EQ(k->Gwk.Def_talk_foa, 3);
  EXPECT_EQ(k->Gwk.Def_wait_foa, 4);
  EXPECT_EQ(k->Tantei.person_flag, 1);
  // Sets flag 40 of set 0 and starts message 131 in one call, so a later check of that flag can
  // tell that the event has played.
  kx::scenario::Set_event(*k, 131, 40);
  EXPECT_TRUE(k->Flag_check(0, 40));
  EXPECT_EQ(k->Mess.now_no, 131);
  // Starts inside the inspect step: the loop form must also bring the routine back to idle,
  // besides setting its flag.
  Korvex::SET_RNO_0123(k->Gwk, 4, 6, 2, 0);
  kx::scenario::Set_event_loop(*k, 132, 41);
  EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{4, 1, 0, 0}));
  EXPECT_TRUE(k->Flag_check(0, 41));
  EXPECT_EQ(k->Tantei.menu_add, 64);
}

}  // namespace
}  // namespace kxtest
