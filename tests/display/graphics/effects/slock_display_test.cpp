/*
 * Runs KorvexSlock one SlockMain call at a time against a fake SlockLinks and plain variables,
 * then checks what each step left behind. The display writes straight into the fixture's registers
 * and SLOCK_CTRL through the pointers it was built with, while its calls to fades, sounds and
 * objects land in the fake's log and object list. A test picks a status with slock_stat_set,
 * advances frames until the status or the step in rno0 changes, and compares frame counts as well
 * as values. Nothing in the fake runs chain or lock programs or ends a fade, so the tests report
 * those events themselves.
 */
#include "display/graphics/slock_display.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace kx::nitro {
namespace {

class FakeSlockLinks : public SlockLinks {
 public:
  // A list, because KX_ObjSet and FindObj hand out pointers that must stay valid while other
  // objects are added or removed.
  std::list<OBJ_WORK> objs;
  std::vector<std::string> log;
  std::uint16_t* fade_status = nullptr;
  std::uint32_t attr = 0;
  std::uint8_t key_num = 3, level = 3;  // the current lock

  void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) override {
    log.push_back("fade " + std::to_string(kind) + "," + std::to_string(time) + "," + std::to_string(speed) + "," +
                  std::to_string(object));
    // Marks a fade as running, whatever its kind. The fake does not count it down, so a step that
    // waits for the fade stays put until the test clears the status.
    if (fade_status) *fade_status = 1;
  }
  Lock CurrentLock() override { return {key_num, level}; }
  void Bgcnt_set(int preset) override { log.push_back("preset " + std::to_string(preset)); }
  void Bg256_set3(std::uint16_t bg_no, int) override { log.push_back("set3 " + std::to_string(bg_no)); }
  std::uint32_t BgAttr(std::uint16_t) override { return attr; }
  void ResetBGBlend() override { log.push_back("reset blend"); }
  // Adds an object even if the id is already in use, and FindObj then returns the oldest one.
  // BE_TRANS starts out set so that a test can tell when the display clears it.
  OBJ_WORK* KX_ObjSet(std::uint32_t id) override {
    OBJ_WORK& o = objs.emplace_back();
    o.id = static_cast<std::uint8_t>(id);
    o.obj_id = static_cast<std::uint16_t>(id);
    o.be_flag = OBJ_WORK::BE_TRANS;
    return &o;
  }
  OBJ_WORK* FindObj(std::uint16_t obj_id) override {
    for (auto& o : objs)
      if (o.obj_id == obj_id) return &o;
    return nullptr;
  }
  void KillObjs(std::uint16_t obj_id) override {
    objs.remove_if([&](const OBJ_WORK& o) { return o.obj_id == obj_id; });
  }
  void Se_play(std::uint32_t no) override { log.push_back("se " + std::to_string(no)); }
  void Se_stop(std::uint32_t no, int fade) override {
    log.push_back("se stop " + std::to_string(no) + "," + std::to_string(fade));
  }
  // The pointers come in creation order, which lets the layout test match them to its positions by
  // index.
  std::vector<OBJ_WORK*> Locks() {
    std::vector<OBJ_WORK*> v;
    for (auto& o : objs)
      if (o.obj_id == KorvexSlock::OBJID_LOCK) v.push_back(&o);
    return v;
  }
  int framesLeft = 0, moves = 0, registered = 0;
  bool CellAnimPlaying(const KX_CellAnimCtrl&) override { return framesLeft > 0; }
  // Counts the step first, then tells whether frames remain: from framesLeft 2 the first call
  // returns true and the second false.
  bool KX_CellAnimSeqMove(KX_CellAnimCtrl&) override {
    ++moves;
    return --framesLeft > 0;
  }
  void VnsCellRegistOT(KX_CellAnimCtrl&) override { ++registered; }
  // Matches a whole log line, numbers included, but says nothing about how often or in what order
  // it was logged.
  bool Logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

class SlockTest : public ::testing::Test {
 protected:
  REG_WK reg;
  SLOCK_CTRL ctrl;
  std::uint16_t bg_no = 12, quake_timer = 0, fade_status = 0;
  std::uint8_t quake_power = 0;
  std::uint32_t debug_flag = 0, status0 = 0;
  FakeSlockLinks links;
  // Aliases into the fake, so a test that sets key_num or level changes what CurrentLock returns,
  // and a level lowered through that Lock shows up here.
  std::uint8_t& key_num = links.key_num;
  std::uint8_t& level = links.level;
  // Declared last because members are built in declaration order, and the display takes references
  // and pointers to those above.
  KorvexSlock slock{reg, links, {&ctrl, &bg_no, &debug_flag, &status0, &quake_timer, &quake_power, &fade_status}};

  void SetUp() override { links.fade_status = &fade_status; }
  // Runs frames, ending each fade at once, until status is 0 or the step is left.
  int RunWhile(std::uint8_t status, std::uint8_t rno0_stop = 255, int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      // Cleared before the frame, so a fade requested in one frame counts as finished in the next
      // and costs no extra waiting.
      fade_status = 0;
      slock.SlockMain();
      // Checked after the frame, so the result includes the frame that made the change. With the
      // default stop value, the status is normally what ends the run.
      if (ctrl.status != status || ctrl.rno0 == rno0_stop) return n;
    }
    // Reaching the limit gives -1, which is why callers that do not compare an exact count require
    // a result above 0.
    return -1;
  }
  // Word 3 is where a chain reports that its animation is over. Setting it here plays the part of
  // the chain program.
  void FinishChains() {
    for (auto& o : links.objs)
      if (o.obj_id == KorvexSlock::OBJID_CHAIN || o.obj_id == KorvexSlock::OBJID_CHAIN2) o.free32().Set(3, 1);
  }
};

// The positions are in creation order, and their number is also the number of locks expected.
struct LayoutCase {
  const char* name;
  std::uint8_t key_num;
  std::vector<std::pair<int, int>> pos;
};

class SlockLayout : public SlockTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SlockLayout, LocksStandAtTheirRowWithStaggeredStarts) {
  key_num = GetParam().key_num;
  slock.set_lock();
  auto locks = links.Locks();
  ASSERT_EQ(locks.size(), GetParam().pos.size());
  for (std::size_t i = 0; i < locks.size(); ++i) {
    EXPECT_EQ(locks[i]->pos_x, GetParam().pos[i].first) << i;
    EXPECT_EQ(locks[i]->pos_y, GetParam().pos[i].second) << i;
    // Start timers lie eight frames apart: 1, 9 and 17 for the first three locks.
    EXPECT_EQ(locks[i]->timer, i * 8 + 1);
    // The lock's number counts from 1, so the last lock's cnt0 equals the lock count.
    EXPECT_EQ(locks[i]->cnt0, i + 1);
    // The fake created the object with this bit set, so set_lock must have cleared it to keep the
    // lock hidden until its timer runs out.
    EXPECT_EQ(locks[i]->be_flag & OBJ_WORK::BE_TRANS, 0u);
  }
}

// Three and five locks extend the same order of places, centre first. Counts 6 and 200 check both
// limits at once: no more than five objects are made, and their positions are left at zero.
INSTANTIATE_TEST_SUITE_P(
    KeyNum, SlockLayout,
    ::testing::Values(LayoutCase{"One", 1, {{128, 128}}},
                      LayoutCase{"Three", 3, {{128, 128}, {32, 64}, {224, 64}}},
                      LayoutCase{"Five", 5, {{128, 128}, {32, 64}, {224, 64}, {32, 120}, {224, 120}}},
                      LayoutCase{"SixHasNoRowAndStopsAtFive", 6, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                      LayoutCase{"DamagedCountSetsNoneOfThePositionsPastTheTable", 200,
                                 {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlockTest, SetLockReplacesEarlierLocks) {
  slock.set_lock();
  slock.set_lock();
  EXPECT_EQ(links.Locks().size(), 3u);
}

TEST_F(SlockTest, StartFlashesGoesNegativeAndFadesTheStoryPictureOutside) {
  // Sets several layer bits beforehand, so the cleared 0x200 further down is the work of the step.
  reg.DISPCNT = 0x1F00;
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_START);
  slock.SlockMain();
  EXPECT_EQ(ctrl.bg_no, 12);
  EXPECT_EQ(debug_flag & 4, 4u);
  EXPECT_EQ(reg.DISPCNT & 0x200, 0u);
  EXPECT_TRUE(links.Logged("fade 9,1,4,31"));
  // The wait on the flash, then 45 frames of the negative picture.
  int frames = RunWhile(KorvexSlock::SLOCK_STAT_START, 3);
  EXPECT_EQ(frames, 1 + 45);
  EXPECT_TRUE(links.Logged("se 50"));
  EXPECT_TRUE(links.Logged("fade 2,1,1,8"));
  // Runs the rest of the start sequence. The next status must begin at step 0, or its first steps
  // would be skipped.
  ASSERT_GT(RunWhile(KorvexSlock::SLOCK_STAT_START), 0);
  EXPECT_EQ(ctrl.status, KorvexSlock::SLOCK_STAT_CHAIN_APPEAR);
  EXPECT_EQ(ctrl.rno0, 0);
}

// Picture 37 takes a different branch from the 12 used above: step 4 blends the overlay away
// instead of leaving the fade to Fade_set.
TEST_F(SlockTest, StartInTheDetentionRoomFadesItsOverlayOutOverSixteenFrames) {
  bg_no = 37;
  reg.DISPCNT = 0x1F00;
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_START);
  ASSERT_GT(RunWhile(KorvexSlock::SLOCK_STAT_START, 4), 0);
  EXPECT_EQ(reg.BLDCNT, 0x3041);
  EXPECT_EQ(reg.DISPCNT & 0x800, 0u);
  // The count starts once step 4 has been reached, so the frames leading up to it are not among
  // the 16.
  EXPECT_EQ(RunWhile(KorvexSlock::SLOCK_STAT_START, KorvexSlock::RNO_WAIT_END), 16);
  EXPECT_EQ(reg.BLDCNT, 0);
  // The low weight has reached 0 and the high one 16, so the overlay no longer contributes when
  // its layer is switched off.
  EXPECT_EQ(reg.BLDALPHA, 16u << 8);
  EXPECT_EQ(reg.DISPCNT & 0x100, 0u);
  EXPECT_TRUE(links.Logged("reset blend"));
}

TEST_F(SlockTest, ChainsAppearWithQuakeThenLocksAndAWhiteFlash) {
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_CHAIN_APPEAR);
  slock.SlockMain();
  EXPECT_EQ(reg.DISPCNT & 0x900, 0x900u);
  slock.SlockMain();
  OBJ_WORK* a = links.FindObj(KorvexSlock::OBJID_CHAIN);
  OBJ_WORK* b = links.FindObj(KorvexSlock::OBJID_CHAIN2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->free32().Get(0), 1030u);
  EXPECT_EQ(b->free32().Get(0), 1024u);
  EXPECT_EQ(b->free32().Get(1), 9u);
  EXPECT_EQ(b->free32().Get(2), 11u);
  EXPECT_TRUE(links.Logged("se 85"));
  // Five more frames bring the display to step 2, where it waits for both chains while the quake
  // runs.
  for (int i = 0; i < 5; ++i) slock.SlockMain();
  EXPECT_EQ(ctrl.rno0, 2);
  EXPECT_EQ(status0 & 1, 1u);
  EXPECT_EQ(quake_timer, 2);
  // Without this the display would stay in step 2 until its wait limit.
  FinishChains();
  slock.SlockMain();
  EXPECT_EQ(ctrl.rno0, 3);
  EXPECT_EQ(links.Locks().size(), 3u);
  EXPECT_TRUE(links.Logged("se stop 85,30"));
  ctrl.rno0 = 4;  // the last lock's program
  // The brightness climbs to 16 in 21 frames, then falls back to 0 in 10 before the status is
  // cleared.
  EXPECT_EQ(RunWhile(KorvexSlock::SLOCK_STAT_CHAIN_APPEAR, 6), 21);
  EXPECT_EQ(reg.BRIGHT, 16);
  EXPECT_EQ(RunWhile(KorvexSlock::SLOCK_STAT_CHAIN_APPEAR), 10);
  EXPECT_EQ(reg.BRIGHT, 0);
  EXPECT_EQ(ctrl.be, KorvexSlock::SLOCK_BE_NORMAL);
  EXPECT_EQ(ctrl.status, 0);
}

TEST_F(SlockTest, ChainsThatNeverReportTheirEndStopWaitingAtTheLimit) {
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_CHAIN_APPEAR);
  const int frames = RunWhile(KorvexSlock::SLOCK_STAT_CHAIN_APPEAR, 3);
  // Needed beside the upper bound, because a run that never ended returns -1 and would satisfy
  // that bound. The 3 extra frames allow for the steps before the wait.
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, KorvexSlock::CHAIN_WAIT_LIMIT + 3);
}

TEST_F(SlockTest, BreakingALockLowersTheLevelAndTheLastOneEndsAtOnce) {
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_LOCK_DESTROY);
  slock.SlockMain();
  EXPECT_EQ(level, 2);
  EXPECT_EQ(ctrl.rno0, 1);
  slock.SlockMain();
  EXPECT_EQ(ctrl.status, KorvexSlock::SLOCK_STAT_LOCK_DESTROY);  // the breaking lock moves on
  // Nothing here animates the breaking lock, so the test makes its move to step 2. With levels
  // left, step 1 does not end by itself.
  ctrl.rno0 = 2;
  slock.SlockMain();
  EXPECT_EQ(ctrl.status, 0);

  // At level 0 the unsigned value must not wrap to 255, and step 1 ends the status without waiting
  // for a lock.
  level = 0;
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_LOCK_DESTROY);
  slock.SlockMain();
  slock.SlockMain();
  EXPECT_EQ(level, 0);
  EXPECT_EQ(ctrl.status, 0);
}

TEST_F(SlockTest, EraseMosaicsTheChainsSevenFramesThenFlashesWhite) {
  links.KX_ObjSet(KorvexSlock::OBJID_CHAIN);
  // Lookups go by obj_id, so changing that field is enough to make this the second chain.
  links.KX_ObjSet(KorvexSlock::OBJID_CHAIN)->obj_id = KorvexSlock::OBJID_CHAIN2;
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_CHAIN_ERASE);
  EXPECT_EQ(RunWhile(KorvexSlock::SLOCK_STAT_CHAIN_ERASE, 2), 1 + 24);
  std::vector<std::uint16_t> mosaic;
  // MOSAIC is read after the frame, so the list includes the frame that leaves step 2 and writes
  // 0.
  while (ctrl.rno0 == 2) {
    slock.SlockMain();
    mosaic.push_back(reg.MOSAIC);
  }
  EXPECT_EQ(mosaic, (std::vector<std::uint16_t>{0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0}));
  // The erase sequences lie twelve above those of the appearance: 1030 + 12 = 1042 and 1024 + 12 =
  // 1036.
  EXPECT_EQ(links.FindObj(KorvexSlock::OBJID_CHAIN)->free32().Get(0), 1042u);
  EXPECT_EQ(links.FindObj(KorvexSlock::OBJID_CHAIN2)->free32().Get(0), 1036u);
  FinishChains();
  slock.SlockMain();
  EXPECT_TRUE(links.Logged("se stop 85,60"));
  EXPECT_EQ(RunWhile(KorvexSlock::SLOCK_STAT_CHAIN_ERASE, 5), 80);
  EXPECT_TRUE(links.Logged("fade 10,1,8,31"));
  EXPECT_EQ(RunWhile(KorvexSlock::SLOCK_STAT_CHAIN_ERASE), 10);
}

TEST_F(SlockTest, PauseHidesTheChainsAndRestoreBringsThemBack) {
  slock.SlockStartPause();
  EXPECT_EQ(ctrl.be, 0);  // nothing shown, nothing paused
  ctrl.be = KorvexSlock::SLOCK_BE_NORMAL;
  reg.DISPCNT = 0x1F00;
  slock.SlockStartPause();
  EXPECT_EQ(ctrl.be, KorvexSlock::SLOCK_BE_PAUSE);
  EXPECT_EQ(reg.DISPCNT & 0x100, 0u);
  EXPECT_TRUE(links.Logged("preset 4"));
  // Spoils the registers so that SlockRestore has to write both layer bits and the scroll offset
  // itself.
  reg.DISPCNT = 0;
  reg.BG3HOFS = 5;
  slock.SlockRestore();
  EXPECT_EQ(ctrl.be, KorvexSlock::SLOCK_BE_NORMAL);
  EXPECT_EQ(reg.DISPCNT & 0x900, 0x900u);
  EXPECT_EQ(reg.BG3HOFS, 0);
  EXPECT_TRUE(links.Logged("preset 23"));
}

TEST_F(SlockTest, WhilePausedTheChainsStillAnimateButAreNotDrawn) {
  KX_CellAnimCtrl cell;
  // Two frames cover three calls: one stepped while paused, one stepped and drawn, and one only
  // drawn. That makes two moves and two registrations.
  links.framesLeft = 2;
  ctrl.be = KorvexSlock::SLOCK_BE_PAUSE;
  EXPECT_EQ(slock.SlockUpdateScreen(cell), 1);
  EXPECT_EQ(links.moves, 1);
  EXPECT_EQ(links.registered, 0);
  ctrl.be = KorvexSlock::SLOCK_BE_NORMAL;
  EXPECT_EQ(slock.SlockUpdateScreen(cell), 0);  // the last frame
  EXPECT_EQ(slock.SlockUpdateScreen(cell), 0);  // ended: drawn, not stepped
  EXPECT_EQ(links.moves, 2);
  EXPECT_EQ(links.registered, 2);
}

// Attribute bit 0x10 adds 0x8000 to the number given to Bg256_set3: 40 is 0x28, so it becomes
// 0x8028.
struct ExitCase {
  const char* name;
  std::uint32_t attr;
  std::uint16_t set_no;
};
class SlockExit : public SlockTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SlockExit, RestoresTheStoryPictureAndKeepsTheMusic) {
  links.attr = GetParam().attr;
  ctrl.bg_no = 40;
  ctrl.bgm_no = 7;
  ctrl.be = 1;
  debug_flag = 4;
  // Bit 16 must go and bit 0 must stay, which shows that the exit masks the word instead of
  // zeroing it.
  status0 = 0x10001;
  slock.set_lock();
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_EXIT);
  // A single frame does the whole exit, from removing the objects to clearing the control fields;
  // bgm_no alone is expected to keep its value.
  EXPECT_EQ(slock.SlockMain(), 0);
  EXPECT_TRUE(links.objs.empty());
  EXPECT_TRUE(links.Logged("set3 " + std::to_string(GetParam().set_no)));
  EXPECT_EQ(reg.BG3HOFS, 8);
  EXPECT_EQ(reg.BG3VOFS, 8);
  EXPECT_EQ(debug_flag, 0u);
  EXPECT_EQ(status0, 1u);
  EXPECT_EQ(ctrl.bgm_no, 7);
  EXPECT_EQ(ctrl.be, 0);
  EXPECT_EQ(ctrl.bg_no, 0);
}

INSTANTIATE_TEST_SUITE_P(Attr, SlockExit,
                         ::testing::Values(ExitCase{"Plain", 0, 40}, ExitCase{"ScrollsRightToLeft", 0x10, 0x8028}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlockTest, ADamagedStepNumberStopsTheDisplay) {
  // None of the statuses used above has this number; SlockMain must return 0 instead of acting on
  // it.
  ctrl.status = 42;
  EXPECT_EQ(slock.SlockMain(), 0);
}

}  // namespace
}  // namespace kx::nitro
