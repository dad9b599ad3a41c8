// Scenario 2's stand-in secret lock played headless on the booted game from the pack's message
// file, through touches: in room 5 the clerk's lock is set up and its talk topic locked; the
// amulet is chosen, three locks land over their chains, a wrong present takes life, the right
// ones break the highest lock first and the last opens them with the banner; and two runs that
// end the lock otherwise, by giving up and by running out of life. Each comes back to the talk
// step with the music playing again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/booted_pack.h"
#include "tests/support/investigation_windows.h"
#include "tests/support/slock_windows.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

using W = InvestigationWindows;
using L = SlockWindows;
namespace tb = kx::tables;
constexpr std::uint8_t kRoom = 5;
constexpr std::uint16_t kLockedTopic = 130;
constexpr std::uint8_t kWrongEntry = 9, kFirstAnswer = 7, kSecondAnswer = 8;
constexpr std::uint32_t kTune = 3;
constexpr std::uint32_t kBgmPausing = 32, kBgmPaused = 64, kBgmPauseEnd = 128;

// The number of a named message of the room's block, counted in its source: the block's k-th
// message is 128 + k, whatever the messages before it.
std::uint16_t Named(const std::string& name) {
  std::ifstream in(std::filesystem::path(KX_TEST_SOURCE_DIR) / "assets/src/messages/investigation_rooms.mes");
  bool inBlock = false;
  int index = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("block ", 0) == 0) inBlock = line == "block investigation 5 2", index = -1;
    if (!inBlock || line.rfind("message", 0) != 0) continue;
    ++index;
    if (line == "message " + name) return static_cast<std::uint16_t>(128 + index);
  }
  ADD_FAILURE() << "no message " << name << " in room 5's block";
  return 0;
}

class SlockRun : public BootedPackTest {
 protected:
  Korvex::GLOBAL_WK& gwk() { return engine().Gwk; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 900) { return fh_.StepUntil(pred, frames); }
  bool Waits(std::uint16_t mess) { return PageWaits() && engine().Mess.now_no == mess; }
  bool Idle() {
    return gwk().Rno_0 == Korvex::RNO0_TANTEI && gwk().Rno_1 == Korvex::RNO1_TANTEI_MAIN && gwk().Fade_status == 0 &&
           gwk().Fade_status2 == 0 && engine().Mess.mess_win_rno == 1;
  }
  bool BackAtTalk() {
    return gwk().Rno_0 == Korvex::RNO0_TANTEI && gwk().Rno_1 == 8 && gwk().Fade_status == 0 &&
           gwk().Fade_status2 == 0;
  }
  bool ListOpen() { return engine().SwWk.Top().Rno_0 == kx::engine::SW_STATUS && gwk().Rno_0 == Korvex::RNO0_STATUS; }
  std::string State() {
    const auto& g = gwk();
    return "routine " + std::to_string(g.Rno_0) + "," + std::to_string(g.Rno_1) + "," + std::to_string(g.Rno_2) + "," +
           std::to_string(g.Rno_3) + " window " + std::to_string(engine().SwWk.Top().Rno_0) + " message window " +
           std::to_string(engine().Mess.mess_win_rno) + " lock display " +
           std::to_string(g.slockCtrl->status) + " fades " + std::to_string(g.Fade_status) + "," +
           std::to_string(g.Fade_status2) + " message " + std::to_string(engine().Mess.now_no) + " status " +
           std::to_string(engine().Mess.status) + " life " + std::to_string(g.gauge_hp);
  }
  void Tap(const WindowStandIns::Area& a) { fh_.TapAt(fh_.frame() + 1, W::X(a), W::Y(a)); }
  ::testing::AssertionResult Shows(const std::string& golden, int settle = 0) {
    fh_.Step(static_cast<unsigned long long>(settle));
    return MatchesGolden(golden, fh_.Screenshot());
  }
  std::vector<kx::nitro::OBJ_WORK*> Padlocks() {
    std::vector<kx::nitro::OBJ_WORK*> v;
    for (auto& w : engine().ObjWork)
      if (w && (w->be_flag & kx::nitro::OBJ_WORK::BE_ALIVE) && w->obj_id == tb::OBJID_SLOCK) v.push_back(w.get());
    return v;
  }
  int Landed() {
    int n = 0;
    for (auto* w : Padlocks()) n += w->rno0 >= 3;
    return n;
  }
  bool MusicPaused() {
    const auto st = engine().BgmStatus();
    return st == kBgmPausing || st == kBgmPaused || st == kBgmPauseEnd;
  }

  // The episode's start, the hall, then room 5, where the clerk's lock is set up; the talk
  // window opened on the locked topic, the amulet chosen by a touch and the lock shown up to
  // its first message. `landings` takes the goldens of the padlocks' landings.
  void ToTheLock(bool landings) {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;  // as the title hands over
    k.Gwk.Scenario = 2;
    static constexpr std::array<std::uint8_t, 6> kList{30, 254, kFirstAnswer, kSecondAnswer, kWrongEntry, 255};
    k.Note_init_data[2] = kList;  // the scenario set-up that fills it is not built
    W::Install(k);
    L::Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::ScenarioFirstRoutine(2), 0, 0, 0);
    ASSERT_TRUE(Until([&] { return PageWaits(); })) << State();
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == 3; })) << State();

    // Into room 5, as the room opcode goes, with the flags of the room's plain last rule on
    // (no entry message, no person), as a loaded save would hold them.
    for (std::uint32_t f : {55u, 82u}) k.Flag_set(0u, f, 1u);
    k.Gwk.Room = kRoom;
    k.Fade.Fade_set(2, 0, 2, 31);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 0, 0);
    ASSERT_TRUE(Until([&] { return gwk().Rno_1 != Korvex::RNO1_TANTEI_ROOM_INIT || gwk().Rno_2 == 1; }, 120)) << State();
    W::RestartMenu(k);  // as the move window leaves it once the room is set up
    ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == kRoom && W::MenuAtRest(k); })) << State();
    k.Mess_window_set(Korvex::ST_MES_WIN_IN);
    k.Message_set(Named("clerk_lock_setup"));
    W::RestartMenu(k);  // as the talk-topic window leaves it when it starts a topic
    ASSERT_TRUE(Until([&] { return PageWaits(); })) << State();
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return Idle(); })) << State();
    ASSERT_EQ(gwk().slock[0].key_num, 3);
    ASSERT_TRUE(L::Locked(k, kLockedTopic));
    ASSERT_EQ(L::LockOfPerson(k), 0);
    ASSERT_EQ(gwk().bgm_now, kTune);

    // The locked topic offers the amulet; a touch on it throws it and the lock begins.
    ASSERT_TRUE(L::OpenTalk(k, kLockedTopic));
    ASSERT_TRUE(Until([&] {
      auto* a = k.KX_FindObjWork(tb::OBJID_TALISMAN);
      return a && a->free32().udewa_y() == 20;
    })) << State();
    Tap(L::kAmulet);
    if (landings) {
      // Thrown, the amulet's model comes down over the talk window.
      ASSERT_TRUE(Until([&] {
        auto* a = k.KX_FindObjWork(tb::OBJID_TALISMAN);
        return a && a->rno0 == 3;
      })) << State();
      EXPECT_TRUE(Shows("slock_amulet_thrown", 20));
    }
    ASSERT_TRUE(Until([&] { return gwk().Rno_1 == Korvex::RNO1_TANTEI_SLOCK; }, 400)) << State();
    EXPECT_EQ(k.KX_FindObjWork(tb::OBJID_TALISMAN), nullptr) << "the amulet's throw is over";
    ASSERT_TRUE(Until([&] { return Landed() >= 1; })) << State();
    if (landings) { EXPECT_TRUE(Shows("slock_first_lock_landed")); }
    ASSERT_TRUE(Until([&] { return Landed() == 3; })) << State();
    if (landings) { EXPECT_TRUE(Shows("slock_three_locks_landed")); }
    ASSERT_TRUE(Until([&] { return Waits(gwk().slock[0].start_mes); })) << State();
    EXPECT_EQ(gwk().Rno_2, 2) << "the lock waits for a present";
    EXPECT_TRUE(MusicPaused());
    Tap(L::kNext);
    ASSERT_TRUE(Until([&] { return ListOpen(); })) << State();
    EXPECT_NE(gwk().Status_flag[0] & Korvex::STSF_SITEKI_SLOCK, 0u) << "presenting to the lock";
  }
  void Present(std::uint8_t entry) {
    ASSERT_TRUE(L::Select(engine(), entry));
    Tap(L::kPresent);
  }
  void ExpectBackAtTalkWithTheMusic() {
    ASSERT_TRUE(Until([&] { return BackAtTalk(); })) << State();
    EXPECT_EQ(gwk().slockCtrl->status, 0);
    EXPECT_TRUE(Padlocks().empty());
    EXPECT_EQ(gwk().Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
    EXPECT_EQ(gwk().bgm_now, kTune);
    EXPECT_TRUE(Until([&] { return !MusicPaused(); }, 60)) << "the music resumes";
  }
};

TEST_F(SlockRun, ThreeLocksAWrongPresentAndTwoRightOnesOpenTheLockWithTheBanner) {
  ToTheLock(true);
  const auto& lock = gwk().slock[0];

  // A wrong present costs three life points and asks again.
  Present(kWrongEntry);
  ASSERT_TRUE(Until([&] { return Waits(lock.wrong_mes); })) << State();
  Tap(L::kNext);
  ASSERT_TRUE(Until([&] { return ListOpen(); })) << State();
  EXPECT_EQ(gwk().gauge_hp, 7);
  EXPECT_EQ(Padlocks().size(), 3u);

  // The first answer breaks the highest lock.
  Present(kFirstAnswer);
  ASSERT_TRUE(Until([&] { return Waits(Named("clerk_lock_answer_one")); })) << State();
  Tap(L::kNext);
  ASSERT_TRUE(Until([&] { return Padlocks().size() == 2 && PageWaits(); })) << State();
  for (auto* w : Padlocks()) EXPECT_LT(w->cnt0, 3) << "padlock " << int(w->cnt0) << " stays";
  EXPECT_EQ(lock.level, 2);
  Tap(L::kNext);
  ASSERT_TRUE(Until([&] { return ListOpen(); })) << State();

  // The second breaks the other two; the last opens the lock.
  Present(kSecondAnswer);
  ASSERT_TRUE(Until([&] { return Waits(Named("clerk_lock_answer_two")); })) << State();
  Tap(L::kNext);
  ASSERT_TRUE(Until([&] { return Padlocks().size() == 1 && PageWaits(); })) << State();
  EXPECT_EQ(Padlocks()[0]->cnt0, 1);
  Tap(L::kNext);
  ASSERT_TRUE(Until([&] { return engine().KX_FindObjWork(tb::OBJID_KAIZYO_0) != nullptr; })) << State();
  ASSERT_TRUE(Until([&] {
    const auto* banner = engine().KX_FindObjWork(tb::OBJID_SLOCK_END);
    return banner && banner->rno0 == 5;
  })) << State();
  EXPECT_TRUE(Shows("slock_unlock_banner", 4)) << "the halves part over the room";
  ASSERT_TRUE(Until([&] { return engine().KX_FindObjWork(tb::OBJID_SLOCK_END) == nullptr; })) << State();
  ASSERT_TRUE(Until([&] { return BackAtTalk() && PageWaits(); })) << State();
  EXPECT_EQ(lock.status, 0u) << "open for good";
  EXPECT_TRUE(Shows("slock_unlocked"));
  Tap(L::kNext);
  ExpectBackAtTalkWithTheMusic();
  EXPECT_TRUE(Until([&] { return gwk().Rno_2 == 0; })) << "the talk step takes over: " << State();
}

TEST_F(SlockRun, GivingUpPlaysTheCancelAndComesBackToTheTalk) {
  ToTheLock(false);
  Tap(L::kBack);
  ASSERT_TRUE(Until([&] { return gwk().Rno_1 == Korvex::RNO1_TANTEI_SLOCK && gwk().Rno_2 == 7; }, 60)) << State();
  ASSERT_TRUE(Until([&] { return Waits(gwk().slock[0].cancel_mes); })) << State();
  EXPECT_NE(gwk().Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
  Tap(L::kNext);
  ExpectBackAtTalkWithTheMusic();
  EXPECT_EQ(gwk().slock[0].status & 1u, 1u) << "still locked";
}

TEST_F(SlockRun, WhenTheLifeRunsOutTheDieMessagePlaysAndTheTalkResumes) {
  ToTheLock(false);
  gwk().gauge_hp = gwk().gauge_hp_disp = 3;
  Present(kWrongEntry);
  ASSERT_TRUE(Until([&] { return Waits(gwk().slock[0].wrong_mes); })) << State();
  Tap(L::kNext);
  ASSERT_TRUE(Until([&] { return Waits(gwk().slock[0].die_mes); })) << State();
  EXPECT_EQ(gwk().Rno_2, 9);
  EXPECT_EQ(gwk().gauge_hp, 0);
  Tap(L::kNext);
  ExpectBackAtTalkWithTheMusic();
  EXPECT_EQ(gwk().death_flg, 0);
}

}  // namespace
}  // namespace kxtest
