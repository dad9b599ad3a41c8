// Rooms entered on the booted game from the pack's message file, the flags set by the test as a
// loaded save would hold them and each room entered as the move window enters it: scenario 2's
// first room with the flags of its last rule (its person, music and second spot table), scenario
// 5's third room with the picture its rule changes, and scenario 17's eleventh room swapping the
// court record's profiles. Each step is compared with its golden picture.
#include <gtest/gtest.h>

#include <vector>

#include "tests/scenario/investigation_run_fixture.h"

namespace kxtest {
namespace {

using W = InvestigationWindows;

class RoomsRun : public InvestigationRunTest {
 protected:
  // The episode's investigation started as the title starts it, with flags of `set` on.
  void StartWith(std::uint8_t scenario, std::uint32_t set, const std::vector<std::uint32_t>& flags) {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = scenario;
    for (auto f : flags) k.Flag_set(set, f, 1u);
    W::Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::ScenarioFirstRoutine(scenario), 0, 0, 0);
    ASSERT_EQ(gwk().Rno_0, Korvex::RNO0_TANTEI);
  }
  // A destination picked in the move window: the room is entered under a fade.
  void MoveTo(std::uint8_t room) {
    Korvex& k = engine();
    k.Gwk.Room = room;
    k.Fade.Fade_set(2, 0, 2, 31);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 0, 0);
    // As the move window leaves it once the room is set up: the menu alone on the stack.
    ASSERT_TRUE(Until([&] { return gwk().Rno_1 != Korvex::RNO1_TANTEI_ROOM_INIT || gwk().Rno_2 == 1; }, 120)) << State();
    W::RestartMenu(k);
  }
  std::vector<std::uint8_t> Profiles() {
    const auto& st = engine().St;
    return {st.name_file.begin(), st.name_file.begin() + st.name_page_max};
  }
};

TEST_F(RoomsRun, TheFirstRoomOfScenarioTwoOnItsLastRuleShowsItsPersonAndSecondTable) {
  StartWith(2, 0, {32, 36, 47, 49, 66, 85});
  // The opening plays into the hall; from there the move window leads back to the first room.
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == 3; })) << State();
  MoveTo(0);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == 0; })) << State();
  Korvex& k = engine();
  ASSERT_NE(k.Obj.pPlayerWk, nullptr);
  EXPECT_EQ(k.Obj.pPlayerWk->player_id, 5);
  EXPECT_EQ(gwk().Def_talk_foa, 67);
  EXPECT_EQ(gwk().bgm_now, 16);
  EXPECT_TRUE(k.Flag_check(0, 101));
  EXPECT_TRUE(Shows("rooms_sce2_first_room_person"));

  // A spot that only the second table has answers, examined by touches.
  ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
  W::OpenInspect(fh_);
  ASSERT_TRUE(Until([&] { return W::InspectAtRest(k); }, 200)) << State();
  ASSERT_TRUE(W::ExamineByTouches(fh_, k, 64, 32)) << State();
  ASSERT_TRUE(Until([&] { return PageWaits(); })) << State();
  EXPECT_EQ(k.Mess.now_no, 132);
  EXPECT_TRUE(Shows("rooms_sce2_first_room_spot"));
}

TEST_F(RoomsRun, TheThirdRoomOfScenarioFiveChangesThePictureBeforeItsMessage) {
  StartWith(5, 0, {});
  ASSERT_TRUE(Until([&] { return Idle(); })) << State();
  for (std::uint32_t f : {147, 148, 149, 150, 190, 191, 143, 144, 145, 146, 151, 141}) engine().Flag_set(0u, f, 1u);
  MoveTo(3);
  ASSERT_TRUE(Until([&] { return gwk().Rno_1 == Korvex::RNO1_TANTEI_MAIN && gwk().Room == 3; })) << State();
  EXPECT_EQ(engine().Bgwk[0].Bg256_no, 227);
  EXPECT_EQ(engine().Mess.now_no, 147);
  ASSERT_TRUE(Until([&] { return PageWaits(); })) << State();
  EXPECT_EQ(engine().Bgwk[0].Bg256_no, 227);
  EXPECT_EQ(gwk().Map_data[3].room_bg, 228);  // the room keeps its own picture
  EXPECT_TRUE(Shows("rooms_sce5_picture_changed"));
}

TEST_F(RoomsRun, TheEleventhRoomOfScenarioSeventeenSwapsTheProfiles) {
  StartWith(17, 3, {});
  ASSERT_TRUE(Until([&] { return Idle(); })) << State();
  EXPECT_EQ(Profiles(), (std::vector<std::uint8_t>{181, 188, 176, 159, 172, 169, 183}));
  MoveTo(11);
  ASSERT_TRUE(Until([&] { return PageWaits() && gwk().Room == 11; })) << State();
  EXPECT_EQ(Profiles(), (std::vector<std::uint8_t>{180, 187, 177, 158, 171, 167, 183}));
  EXPECT_NE(gwk().Status_flag[0] & Korvex::STSF_VERIR_HOOK, 0u);
  EXPECT_NE(gwk().Status_flag[0] & Korvex::STSF_BLACK_SLOCK, 0u);
  EXPECT_TRUE(Shows("rooms_sce17_present_room"));
}

}  // namespace
}  // namespace kxtest
