// The charms: the amulet's slide over the talk window, its choice by X or a touch, its icon
// frames, its throw with and without a model and its slide out; the armband the selection
// window makes, its descent and its end. Models come from the built pack.
#include <cstdlib>
#include <filesystem>

#include "platform/host.h"
#include "scenario/talisman.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/scenario/slock_fixture.h"
#include "tests/support/slock_windows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
namespace tb = kx::tables;
using kx::nitro::OBJ_WORK;

// Steps the amulet and the armband one frame at a time by calling their routines directly, then
// checks the step numbers, positions, registers and sounds left behind. Run advances the system
// timer and looks the amulet up again on each pass, so it may go on past the frame that removes
// it. The plain tests load no model, so they see only the steps and waits. CharmModels starts a
// headless host on the built pack before the engine and follows the models' height, size and
// removal as well.
class Charms : public SlockTest {
 protected:
  OBJ_WORK* Amulet() { return k->KX_FindObjWork(tb::OBJID_TALISMAN); }
  void Run(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++k->Gwk.System_timer;
      if (OBJ_WORK* w = Amulet()) sc::Set2e(*k, *w);
    }
  }
  void X() { k->Joy.on = k->Joy.trg = Korvex::PAD_BUTTON_X; }
  void NoKeys() { k->Joy.on = k->Joy.trg = 0; }
};

// The slide adds 4 a frame up to 20, giving 4, 8, 12, 16, 20, so X, held from the start, is first
// accepted after the fifth frame. The choice marks rno1 and leaves rno0 at 1; the next frame acts
// on the mark and moves rno0 to 2.
TEST_F(Charms, TheAmuletSlidesInAndRefusesXUntilItIsIn) {
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_TALISMAN), nullptr);
  k->Reg.BLDCNT2 = 0xEC;
  X();
  EXPECT_EQ(sc::TalismanClickCheck(*k), 0) << "not set up yet";
  for (int f = 1; f <= 5; ++f) {
    Run();
    EXPECT_EQ(Amulet()->free32().udewa_y(), std::min(4u * f, 20u));
    if (f < 5) { EXPECT_EQ(sc::TalismanClickCheck(*k), 0) << "still sliding on frame " << f; }
  }
  EXPECT_NE(Amulet()->be_flag & OBJ_WORK::BE_NOSAVE, 0u);
  EXPECT_EQ(Amulet()->be_flag & OBJ_WORK::BE_TRANS, 0u) << "only its polygons are drawn";
  EXPECT_EQ(k->Reg.WININ2, 0x3F3F);
  EXPECT_EQ(k->Reg.WINOUT2, 0x13F);
  EXPECT_NE(k->Reg.DISPCNT2 & 0x8000u, 0u);
  EXPECT_EQ(sc::TalismanClickCheck(*k), 1);
  EXPECT_EQ(Amulet()->rno1, 1);
  EXPECT_EQ(Amulet()->rno0, 1);
  Run();
  EXPECT_EQ(Amulet()->rno0, 2);
  EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{79}));
}

TEST_F(Charms, TheIconShowsItsSixFramesOnceEvery36Frames) {
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_TALISMAN), nullptr);
  k->Gwk.System_timer = 0;
  Run();  // frame counter 1
  const std::uint8_t first = Amulet()->cnt0;
  int changes = 0;
  std::uint8_t last = first;
  for (int f = 0; f < 36; ++f) {
    Run();
    // The comma keeps both updates under the if, so a change is counted once against the last
    // frame seen. Six changes in 36 runs make 6 runs for each icon frame on average.
    if (Amulet()->cnt0 != last) ++changes, last = Amulet()->cnt0;
    EXPECT_LT(Amulet()->cnt0, 6);
  }
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(Amulet()->cnt0, first) << "round once";
}

// A touch that begins this frame strictly inside the base (x 101, y 0, 54 x 20).
struct TouchCase {
  const char* name;
  std::uint8_t state;
  std::uint16_t x, y;
  // Expected both as the check's return value and as the amulet's rno1, so a refused touch must
  // also leave no mark behind.
  int chosen;
};
class AmuletTouch : public Charms, public testing::WithParamInterface<TouchCase> {};

TEST_P(AmuletTouch, Choice) {
  const auto& c = GetParam();
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_TALISMAN), nullptr);
  // Five frames bring the amulet to y 20; before that the check would refuse even a touch in the
  // middle.
  Run(5);
  NoKeys();
  k->TpWk.state = c.state, k->TpWk.x = c.x, k->TpWk.y = c.y;
  EXPECT_EQ(sc::TalismanClickCheck(*k), c.chosen);
  EXPECT_EQ(Amulet()->rno1, c.chosen);
}

using TP = kx::engine::TP_WK;
// Both edges are outside: x must lie between 101 and 101 + 54 = 155, so 154 is taken and 155 is
// not, and y 19 is taken while 0 and 20 are not.
INSTANTIATE_TEST_SUITE_P(Cases, AmuletTouch,
                         testing::Values(TouchCase{"Middle", TP::TP_TOUCH, 128, 10, 1},
                                         TouchCase{"LeftEdge", TP::TP_TOUCH, 101, 10, 0},
                                         TouchCase{"InsideRight", TP::TP_TOUCH, 155 - 1, 19, 1},
                                         TouchCase{"RightEdge", TP::TP_TOUCH, 155, 10, 0},
                                         TouchCase{"TopEdge", TP::TP_TOUCH, 128, 0, 0},
                                         TouchCase{"Below", TP::TP_TOUCH, 128, 20, 0},
                                         TouchCase{"HeldFromBefore", TP::TP_HOLD, 128, 10, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Charms, WithoutAModelTheThrowStillCountsItsStepsAndHandsOn) {
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_TALISMAN), nullptr);
  k->SwWk.Top().Rno_2 = 8;
  Run(5);
  // Sets the mark that the click check would leave, so the throw starts without a key or a touch.
  Amulet()->rno1 = 1;
  Run();  // the throw begins
  Run();  // no model loads without a pack
  EXPECT_EQ(Amulet()->rno0, 3);
  EXPECT_TRUE(k->Model.Obj3DWork.empty());
  Run();
  EXPECT_EQ(Amulet()->rno0, 4);
  // The run that entered step 4 counts as the first of the 60 frames, so 58 more still hold and
  // the next one, the 60th, moves on to step 5.
  Run(58);
  EXPECT_EQ(Amulet()->rno0, 4) << "it holds for its 60 frames";
  Run();
  EXPECT_EQ(Amulet()->rno0, 5);
  EXPECT_EQ(Amulet()->free32().udewa_y(), 0u) << "the icon went out meanwhile";
  Run();
  EXPECT_EQ(Amulet(), nullptr);
  EXPECT_EQ(k->SwWk.Top().Rno_2, 9) << "the talk window goes on";
  EXPECT_EQ(k->Gwk.Fade_status2, 2);
}

TEST_F(Charms, LeavingTheTopicSlidesTheAmuletOut) {
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_TALISMAN), nullptr);
  Run(5);
  // Step 255 takes the icon back by 4 a frame: 20 falls to 4 in four runs, and the fifth removes
  // the work, so its y can't be read after that.
  Amulet()->rno0 = 255;
  Run(4);
  EXPECT_EQ(Amulet()->free32().udewa_y(), 4u);
  Run();
  EXPECT_EQ(Amulet(), nullptr);
}

TEST_F(Charms, WithoutAModelTheArmbandRestsAndEndsWithItsWindow) {
  SlockWindows::Install(*k);
  SlockWindows::OpenSelection(*k);
  auto& window = k->sub_window_proc_tbl[SlockWindows::SW_MINUKU_SELECT];
  k->Obj.KX_ObjSet(tb::OBJID_MINUWAKU);
  // The window makes the armband on its 60th call, the same call that removes the other object, so
  // 59 calls must leave no armband.
  for (int f = 0; f < 59; ++f) window(k->SwWk);
  EXPECT_EQ(k->KX_FindObjWork(tb::OBJID_UDEWACTRL), nullptr) << "the window's opening wait";
  window(k->SwWk);
  OBJ_WORK* band = k->KX_FindObjWork(tb::OBJID_UDEWACTRL);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(k->KX_FindObjWork(tb::OBJID_MINUWAKU), nullptr);
  sc::Set31(*k, *band);
  EXPECT_EQ(k->SwWk.Top().Rno_2, SlockWindows::SELECT_OPEN);
  sc::Set31(*k, *band);
  EXPECT_EQ(band->rno0, 2);
  // The armband rests at step 2 until its window closes, and its next run then removes it. From
  // there it is looked up by id, not through the old pointer.
  SlockWindows::CloseSelection(*k);
  sc::Set31(*k, *band);
  EXPECT_EQ(k->KX_FindObjWork(tb::OBJID_UDEWACTRL), nullptr);
}

// The charms' models from the built pack.
class CharmModels : public Charms {
 protected:
  void SetUp() override {
    const char* env = std::getenv("KX_BINARY_DIR");
    const auto pack = std::filesystem::path(env ? env : KX_TEST_BINARY_DIR) / "pack";
    // A failed assertion here leaves SetUp before the host and engine are made, and the test body
    // is then not run.
    ASSERT_TRUE(std::filesystem::exists(pack / "manifest.json")) << "build the pack first";
    plat::HostConfig c;
    c.headless = true;
    c.gl = false;
    c.dataDir = data_.path();
    c.assetsDir = pack;
    host_ = std::make_unique<plat::Host>(c);
    Charms::SetUp();
  }
  // The engine keeps the host's event hub: it goes before the host does.
  void TearDown() override { k.reset(); }
  TempDir data_;
  // Declared after data_, so it is destroyed before the directory it was given. The engine pointer
  // belongs to a base fixture and would outlive both, hence the reset in TearDown.
  std::unique_ptr<plat::Host> host_;
};

TEST_F(CharmModels, TheArmbandDescendsFor51FramesGrowingAndTurnsFlat) {
  OBJ_WORK* band = k->Obj.KX_ObjSet(tb::OBJID_UDEWACTRL);
  ASSERT_NE(band, nullptr);
  sc::Set31(*k, *band);
  auto* m = sc::CharmModel(*k, *band);
  ASSERT_NE(m, nullptr) << "model 66";
  EXPECT_FLOAT_EQ(m->pos.y, tb::UDEWA_INIT_Y / 4096.0f);
  EXPECT_FLOAT_EQ(m->scale.x, 1.7f);
  int frames = 0;
  while (band->rno0 == 1 && frames < 100) sc::Set31(*k, *band), ++frames;
  EXPECT_EQ(frames, 51);
  EXPECT_EQ(m->pos.y, 0.0f);
  EXPECT_EQ(m->q, (plat::Quat{1, 0, 0, 0}));
  // The growth is a fixed-point step, 4096 to the unit, added on each of the 51 frames; the sum is
  // compared with a tolerance, while height and rotation must end exactly at rest.
  EXPECT_NEAR(m->scale.x, 1.7f + 51 * tb::UDEWA_SCALE_SPEED / 4096.0f, 1e-4f);
  EXPECT_TRUE(k->Model.m_bModelDispFlag);
  // No window is opened in this test, so the step is raised by hand. The next run removes the
  // model and the work together, and m must not be read after it.
  ++band->rno0;
  sc::Set31(*k, *band);
  EXPECT_TRUE(k->Model.Obj3DWork.empty());
  EXPECT_EQ(k->KX_FindObjWork(tb::OBJID_UDEWACTRL), nullptr);
}

TEST_F(CharmModels, TheThrownAmuletFallsToRestGrowsAndRisesOutOfSight) {
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_TALISMAN), nullptr);
  Run(5);
  Amulet()->rno1 = 1;
  // The first run begins the throw and the second loads the model, so it can't be fetched earlier.
  Run(2);
  auto* m = sc::CharmModel(*k, *Amulet());
  ASSERT_NE(m, nullptr) << "model 65";
  EXPECT_FLOAT_EQ(m->pos.y, 8.8f);
  EXPECT_FLOAT_EQ(m->scale.x, 0.27f);
  int frames = 0;
  while (Amulet()->rno0 == 3 && frames < 100) Run(), ++frames;
  EXPECT_EQ(m->pos.y, 1.5f);
  Run(59);
  EXPECT_FLOAT_EQ(m->scale.x, 1.0f);
  EXPECT_EQ(Amulet()->rno0, 5);
  frames = 0;
  while (Amulet() && frames < 100) Run(), ++frames;
  EXPECT_EQ(frames, 11) << "from 1.5 to above 12";
  EXPECT_TRUE(k->Model.Obj3DWork.empty());
}

}  // namespace
}  // namespace kxtest
