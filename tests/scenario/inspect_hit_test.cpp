// The hit search that turns a touch on the room picture into an inspect spot's message, and the
// return from a close-up.
#include "tests/scenario/investigation_fixture.h"
#include "tables/generated/engine_investigation_data.h"

namespace kxtest {
namespace {

using kx::engine::finger_pos_check;
using kx::engine::INSPECT_DATA;

INSPECT_DATA Spot(std::uint16_t mess, std::uint8_t root, std::uint8_t flag, std::uint16_t x0, std::uint16_t y0,
                  std::uint16_t x1, std::uint16_t y1) {
  return {mess, root, flag, x0, y0, x1, y0, x1, y1, x0, y1};
}

class FingerPosCheck : public InvestigationTest {
 protected:
  std::uint16_t At(std::uint16_t x, std::uint16_t y, std::int16_t scroll = 0) {
    k->Bgwk[0].Bg256_pos_x = scroll;
    k->Tantei.finger_pos_x = x, k->Tantei.finger_pos_y = y;
    return finger_pos_check(*k, k->Tantei);
  }
};

TEST_F(FingerPosCheck, AnEmptyListAnswersNothingHit) {
  Spots({});
  EXPECT_EQ(At(100, 100), 31);
  k->Gwk.Status_flag[0] |= Korvex::STSF_BREVAN;
  EXPECT_EQ(At(100, 100), 30);
}

TEST_F(FingerPosCheck, TheFirstActiveSpotInListOrderAnswers) {
  Spots({Spot(140, 0, 20, 80, 80, 120, 120), Spot(141, 0, 255, 60, 60, 140, 140), Spot(142, 3, 255, 0, 0, 40, 40)});
  EXPECT_EQ(At(100, 100), 140);
  k->Flag_set(0, 20, 1);  // the first spot is switched off: the one under it answers
  EXPECT_EQ(At(100, 100), 141);
  // Flag 255 keeps a spot on whatever its set holds.
  k->Flag_set(3, 255, 1);
  EXPECT_EQ(At(20, 20), 142);
  EXPECT_EQ(At(200, 20), 31);
}

TEST_F(FingerPosCheck, AnEndRowHidesTheSpotsBehindIt) {
  Spots({Spot(140, 0, 255, 0, 0, 40, 40), Spot(0xFFFF, 255, 255, 0, 0, 0, 0), Spot(141, 0, 255, 80, 80, 120, 120)});
  EXPECT_EQ(At(100, 100), 31);
}

TEST_F(FingerPosCheck, TheBoxIsCutAtThePictureEdge) {
  // A thin spot at x 14..20: the box reaches it at X 0 (x 0, width 16), not at X 3 (width 13).
  Spots({Spot(150, 0, 255, 14, 90, 20, 110)});
  EXPECT_EQ(At(0, 100), 150);
  EXPECT_EQ(At(3, 100), 31);
  EXPECT_EQ(At(10, 100), 150);  // past the edge the box is 16 wide around the finger
}

TEST_F(FingerPosCheck, AScrolledPictureReachesSpotsPastTheScreen) {
  Spots({Spot(151, 0, 255, 350, 90, 370, 110)});
  EXPECT_EQ(At(104, 100, 256), 151);
  EXPECT_EQ(At(104, 100, 0), 31);
}

TEST_F(FingerPosCheck, ASpotSmallerThanTheBoxIsHit) {
  Spots({Spot(152, 0, 255, 98, 98, 102, 102)});
  EXPECT_EQ(At(96, 96), 152);  // the box's top-left corner lies outside the spot
}

// The close-up return by room: the spots reloaded and the picture to show.
struct CloseUpCase {
  const char* name;
  std::uint8_t scenario, room;
  int flagSet, flag;  // a flag to set first, -1 none
  std::span<const INSPECT_DATA> table;
  std::uint16_t picture;
  bool endsCloseUp;
};

TEST_F(FingerPosCheck, CloseUpReturnReloadsTheRoomsSpots) {
  using namespace kx::tables;
  const CloseUpCase cases[] = {
      {"room 6", 2, 6, -1, 0, Sce1_0_room006a_ck_mess_tbl, 223, true},
      {"room 6, flag 94", 2, 6, 0, 94, Sce1_0_room006a_ck_mess_tbl, 247, true},
      {"room 8", 5, 8, -1, 0, Sce1_2_room008_ck_mess_tbl, 222, false},
      {"room 10 of scenario 12", 12, 10, -1, 0, Sce3_0_room00aa_ck_mess_tbl, 268, false},
      {"room 10 elsewhere", 17, 10, -1, 0, Sce3_3_room00aa_ck_mess_tbl, 268, false},
      {"room 16", 17, 16, -1, 0, Sce3_3_room010a_ck_mess_tbl, 269, false},
      {"room 22", 7, 22, -1, 0, Sce2_0_room016a_ck_mess_tbl, 254, false},
      {"room 22, flag 50", 7, 22, 1, 50, Sce2_0_room016c_ck_mess_tbl, 254, true},
  };
  for (const auto& c : cases) {
    SetUp();
    k->Gwk.Scenario = c.scenario, k->Gwk.Room = c.room, k->Gwk.ins_bg_upcut = 1;
    if (c.flagSet >= 0) k->Flag_set(c.flagSet, c.flag, 1);
    Spots({Spot(128, 0, 255, 0, 0, 10, 10)});
    EXPECT_EQ(kx::engine::Get_inspect_bg(*k), c.picture) << c.name;
    for (std::size_t i = 0; i < 32; ++i) {
      const std::uint16_t want = i < c.table.size() ? c.table[i].message : 0xFFFF;
      ASSERT_EQ(k->Inspect_wk[i]->message, want) << c.name << " entry " << i;
    }
    EXPECT_EQ(k->Gwk.ins_bg_upcut, c.endsCloseUp ? 0 : 1) << c.name;
  }
}

TEST_F(FingerPosCheck, CloseUpReturnElsewhereKeepsSpotsAndPicture) {
  k->Gwk.Room = 3;
  k->Bgwk[0].Bg256_no = 226;
  Spots({Spot(128, 0, 255, 0, 0, 10, 10)});
  EXPECT_EQ(kx::engine::Get_inspect_bg(*k), 226);
  EXPECT_EQ(k->Inspect_wk[0]->message, 128);
  EXPECT_EQ(k->Inspect_wk[1]->message, 0xFFFF);
}

}  // namespace
}  // namespace kxtest
