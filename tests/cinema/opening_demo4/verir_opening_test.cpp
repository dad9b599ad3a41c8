// The chronicle opening demo on an engine with both screens' drawers: the zoom, turn and fade
// timings, the message, both slides, the wait for film 6 and for the model's motion, the bad
// demo number, a foreign record in the slot, no model, and the end state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cinema/cinema_links.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "engine/korvex.h"
#include "tables/display/cell_anim_records.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"
#include "engine/verir_holder_links.h"

namespace {

using kx::cinema::VerirOpening;
using kx::engine::MOP_WORK;
using kx::graphics::OBJ3D_WORK;
using Layer = kx::nitro::KorvexSystemLayer;

// Stands in for the engine and keeps each requested sound effect number in order, so a test can
// compare the whole list.
class VerirSounds : public Korvex {
 public:
  VerirSounds(kx::nitro::NitroGraphic2D* a, kx::nitro::NitroGraphic2D* b) : Korvex(a, b, nullptr, nullptr) {}
  void Se_play(std::uint32_t se) override { played.push_back(se); }
  std::vector<std::uint32_t> played;
};

class VerirOpeningTest : public testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    k->MessageConstruction();
    k->Obj.Obj_init();
    // The model's clip: each counter is played out in `clipFrames` frames.
    k->VerirHolder().verir_MotionMove = [this](OBJ3D_WORK* m) {
      // A null model or a counter of 0 means there is no clip to play, so nothing is recorded.
      // This keeps `counters` empty in the test without a model.
      if (!m || m->cnt == 0) return;
      // A counter is noted just when it differs from the last one noted, and the clip's run
      // restarts then. The frames spent on one motion therefore give a single entry.
      if (counters.empty() || counters.back() != m->cnt) counters.push_back(m->cnt), clipRun = 0;
      // Counters 2 and 4 are poses and end on their first call. Other counters end on call number
      // `clipFrames`, 10 unless a test raises it.
      const bool pose = m->cnt == 2 || m->cnt == 4;
      if (pose || ++clipRun >= clipFrames) m->cnt = 0;
    };
  }
  VerirOpening& verir() { return dynamic_cast<kx::cinema::CinemaLinks&>(k->Films()).verir; }
  MOP_WORK* Mop() { return kx::engine::pMop(k->SubwAlloc); }
  std::uint32_t Frame() {
    const std::uint32_t r = verir().VerirOpDemo();
    ++k->Gwk.System_timer;
    return r;
  }
  void Frames(int n) { kxtest::RunFrames([&] { Frame(); }, n); }
  // Frames until the phase and step change from (phase, step); -1 after limit.
  int FramesIn(std::uint8_t phase, std::uint8_t step, int limit = 400) {
    // The frame that makes the change is counted, so a step lasting 63 frames gives 63. A work
    // record that has gone also counts as a change.
    for (int f = 1; f <= limit; ++f) {
      Frame();
      const MOP_WORK* m = Mop();
      if (!m || m->rtn.Rno_0 != phase || m->rtn.Rno_1 != step) return f;
    }
    return -1;
  }
  // Runs demo id to its slide, with a model standing in when `model`.
  void ToSlide(std::uint32_t id, bool model = true) {
    verir().VerirOpInit(id);
    ASSERT_NE(Mop(), nullptr);
    Frame();  // the set-up
    if (model) Mop()->pModel = &fakeModel, fakeModel.cnt = Mop()->id & 1 ? 4 : 2;
    // The fade steps on every fourth value of this timer, so a restart from 0 gives each demo the
    // same fade timing.
    k->Gwk.System_timer = 0;
    while (Mop()->rtn.Rno_0 == 2) Frame();
    // Phase 3 occurs just for a demo with a first message. Setting the loop bit marks that message
    // as finished, and one frame then leads to phase 4, the slide.
    if (Mop()->rtn.Rno_0 == 3) {
      k->Get_Active_Mess().status |= Korvex::MES_ST_LOOP;
      Frame();
    }
    ASSERT_EQ(Mop()->rtn.Rno_0, 4);
  }
  float SlideX(int code = Layer::VTD_GX_LOADBG3SCR) { return k->GetBGDrawer(code)->GetPos(true).x; }
  static kxtest::FrameHost::Options BareHost() {
    kxtest::FrameHost::Options o;
    o.installGame = false;
    return o;
  }

  kxtest::FrameHost fh{BareHost()};  // the message windows read the host's assets
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D a{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D b{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  // Declared after the renderer and both drawers because it is given their addresses: members are
  // destroyed in reverse order, so the engine goes first.
  std::unique_ptr<VerirSounds> k = std::make_unique<VerirSounds>(&a, &b);
  OBJ3D_WORK fakeModel;
  std::vector<std::uint16_t> counters;
  int clipFrames = 10, clipRun = 0;
};

TEST_F(VerirOpeningTest, TheTurnAndTheZoomTakeAboutTheSameThirtyFrames) {
  EXPECT_EQ(VerirOpening::MOP_ANGLE_SPEED, 182);
  verir().VerirOpInit(0);
  Frame();
  const MOP_WORK& m = *Mop();
  EXPECT_EQ(m.rtn.rtn3d[0].scale, VerirOpening::MOP_SCALE_1ST);
  EXPECT_EQ(m.rtn.rtn3d[0].x, -2);
  EXPECT_EQ(m.rtn.rtn3d[0].y, -10);
  while (Mop()->rtn.Rno_1 == 0) Frame();
  EXPECT_EQ(FramesIn(2, 1), 31);
  EXPECT_EQ(Mop()->rtn.rtn3d[0].scale, VerirOpening::MOP_SCALE_GOAL);
  // From -10 to 4 is 14 drops. At three drops in four frames that takes about 19 frames, so y has
  // settled before the 31 frames of the zoom are over.
  EXPECT_EQ(Mop()->rtn.rtn3d[0].y, 4) << "it drops three frames in four while y <= 3";
  EXPECT_EQ(FramesIn(2, 2), 31);
  // Thirty steps of 182 give 5460, one short of 5461, which is why the turn needs a 31st frame.
  EXPECT_EQ(Mop()->rtn.rtn3d[0].rotate[1], 5461);
}

TEST_F(VerirOpeningTest, TheFadeTakesSixteenStepsOneEveryFourthFrame) {
  verir().VerirOpInit(0);
  k->Gwk.System_timer = 1;  // the set-up frame; its first step then comes 3 frames later
  Frame();
  EXPECT_EQ(k->Reg.BLDCNT2, 0x558);
  EXPECT_EQ(k->Reg.BLDALPHA2, 16);
  EXPECT_TRUE(k->Gwk.Status_flag[0] & Korvex::STSF_VERIR_DEMO);
  // Steps at timers 4, 8 .. 64: the 16th in the step's 63rd frame.
  EXPECT_EQ(FramesIn(2, 0), 63);
  EXPECT_EQ(k->Reg.BLDALPHA2, 0x1004);
  EXPECT_EQ(k->Reg.BLDCNT2, 0x1944);
  EXPECT_EQ(k->SwWk.Scan.flag, 1);
  // The mask covers both layer bits, so the comparison needs 0x400 set and 0x800 clear; testing
  // one bit would miss a BG3 left on.
  EXPECT_EQ(k->Reg.DISPCNT2 & 0xC00u, 0x400u) << "BG2 on, BG3 off";
}

struct SlideCase {
  std::uint32_t id;
  // Both starting places, -384 and 128, lie 256 from the goal of -128, so the slide lasts equally
  // long in either direction.
  float start;
  int panelStep;  // the panel's direction
  std::uint16_t motion;  // the model's counter for the change
};

class Slides : public VerirOpeningTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(Slides, ThePictureSlidesToMinus128InTwentyTwoFramesOfTwelve) {
  const SlideCase c = GetParam();
  ToSlide(c.id);
  // Drops the sounds of the earlier phases, so the list below holds just those of the slide's
  // first frame.
  k->played.clear();
  EXPECT_EQ(SlideX(), c.start);
  EXPECT_EQ(SlideX(Layer::VTD_GX_LOADBG1SCR), c.start);
  Frame();
  EXPECT_EQ(k->played, (std::vector<std::uint32_t>{140, 196}));
  EXPECT_EQ(fakeModel.cnt, c.motion);
  // The panel leaves: 12 a frame until it is past 256 either way.
  int panelFrames = 0;
  // The two directions use separate step numbers, 1 and 10, and the loop accepts either. In 22
  // frames the panel moves 264, while 21 would move it 252, still short of 256.
  while (Mop()->rtn.Rno_1 == 1 || Mop()->rtn.Rno_1 == 10) {
    const int x = Mop()->rtn.rtn3d[0].x;
    Frame();
    EXPECT_EQ(Mop()->rtn.rtn3d[0].x, x + 12 * c.panelStep);
    ++panelFrames;
  }
  EXPECT_EQ(panelFrames, 22);
  EXPECT_TRUE(k->Reg.DISPCNT2 & 0x800u) << "BG3 shows the picture";
  Frames(60);
  k->Cinema.status = 0;  // film 6 ready, for demo 1
  Frame();               // the model has long finished; the slide begins
  int frames = 0;
  while (verir().VerirOpDemo() != 0) ++frames;
  // The last call returns 0 and is not counted by the loop, hence the added one. After 21 moves of
  // 12 the picture has gone 252 of its 256; the 22nd would pass the goal, yet the picture must
  // stop at exactly -128.
  EXPECT_EQ(frames + 1, 22);
  EXPECT_EQ(SlideX(), -128);
  EXPECT_EQ(SlideX(Layer::VTD_GX_LOADBG1SCR), -128) << "BG1 follows";
}

INSTANTIATE_TEST_SUITE_P(BothWays, Slides,
                         testing::Values(SlideCase{0, -384, 1, 3}, SlideCase{1, 128, -1, 1}, SlideCase{2, -384, 1, 3},
                                         SlideCase{3, 128, -1, 1}));

TEST_F(VerirOpeningTest, TheSlideWaitsForTheModelsMotion) {
  // The clip has to outlast everything before the check: 1 starting frame, 22 for the panel, a
  // wait of 60 and the 50 below, 133 at most.
  clipFrames = 200;
  ToSlide(0);
  while (Mop()->rtn.Rno_1 != 12) Frame();
  Frames(50);
  EXPECT_EQ(Mop()->rtn.Rno_1, 12) << "the model still changes";
  while (fakeModel.cnt != 0) Frame();
  Frame();
  EXPECT_EQ(Mop()->rtn.Rno_1, 13);
  EXPECT_EQ(counters, (std::vector<std::uint16_t>{2, 3})) << "even demos stand in the present, then play back";
}

TEST_F(VerirOpeningTest, DemoOneWaitsForFilmSixBeforeItShowsIt) {
  ToSlide(1);
  while (Mop()->rtn.Rno_1 != 3) Frame();
  k->Cinema.status = kx::cinema::CinemaFilm::CINEMA_ST_WAIT;
  Frames(30);
  EXPECT_EQ(Mop()->rtn.Rno_1, 3);
  k->Cinema.status = kx::cinema::CinemaFilm::CINEMA_ST_STOP;
  // One frame after the film leaves its waiting status, the step must advance. The picture has not
  // begun to move by then.
  Frame();
  EXPECT_EQ(Mop()->rtn.Rno_1, 4);
  EXPECT_EQ(SlideX(), 128) << "the film's picture keeps the drawer's place";
}

TEST_F(VerirOpeningTest, WithoutFirstMessageTheSlideFollowsTheTurnWithMessageItWaits) {
  // Demo 0 goes from phase 2 straight to 4, while demo 3 must stop in phase 3 until its message is
  // done.
  verir().VerirOpInit(0);  // no messages
  Frame();
  while (Mop()->rtn.Rno_0 == 2) Frame();
  EXPECT_EQ(Mop()->rtn.Rno_0, 4);

  verir().VerirOpFinish();
  verir().VerirOpInit(3);  // messages 133 and 134
  Frame();
  while (Mop()->rtn.Rno_0 == 2) Frame();
  ASSERT_EQ(Mop()->rtn.Rno_0, 3);
  EXPECT_EQ(k->Gwk.Mess_active_win, 1);
  EXPECT_EQ(k->Mess2.now_no, 133);
  // Without the loop bit phase 3 has to hold, however many frames pass.
  k->Mess2.status &= ~Korvex::MES_ST_LOOP;  // the message still types
  Frames(10);
  EXPECT_EQ(Mop()->rtn.Rno_0, 3);
  EXPECT_TRUE(k->Reg.DISPCNT2 & 0x1000u);
  k->Mess2.status |= Korvex::MES_ST_LOOP;
  Frame();
  EXPECT_EQ(Mop()->rtn.Rno_0, 4);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
}

TEST_F(VerirOpeningTest, TheEndStartsTheNextMessageOnlyWhenThereIsOne) {
  for (std::uint32_t id : {0u, 3u}) {
    SCOPED_TRACE(id);
    // The 7 and the root position are markers: demo 0 must leave the message number alone, demo 3
    // must replace it with its second message, 134. Both passes share one engine, so state left by
    // the first would show in the second.
    k->Mess.now_no = 7;
    k->Model.RootPosition = {1, 2, 3};
    ToSlide(id, false);
    int frames = 0;
    while (Frame() != 0) ASSERT_LT(++frames, 400);
    EXPECT_EQ(k->Mess.now_no, id == 3 ? 134 : 7);
    EXPECT_EQ(k->Gwk.Mess_active_win, 0);
    EXPECT_FALSE(k->Gwk.Status_flag[0] & Korvex::STSF_VERIR_DEMO);
    EXPECT_EQ(k->Reg.DISPCNT2 & 0x500u, 0u);
    EXPECT_EQ(k->Reg.BLDCNT2, 0);
    EXPECT_EQ(k->SwWk.Scan.flag, 0);
    EXPECT_EQ(k->Model.RootPosition.z, 3) << "the model root is put back";
    verir().VerirOpFinish();
    EXPECT_TRUE(k->SubwAlloc.Empty());
    EXPECT_EQ(verir().VerirOpDemo(), 0u);
  }
}

TEST_F(VerirOpeningTest, WithoutAModelTheWaitsOnItsMotionPass) {
  ToSlide(2, false);  // no pack: no model loads
  EXPECT_EQ(Mop()->pModel, nullptr);
  int frames = 0;
  while (Frame() != 0) ASSERT_LT(++frames, 400);
  // The parts are the starting frame, the panel's 22, the wait of 60, one frame to pass the motion
  // check, and 21 of the slide's 22. The final frame returns 0 and ends the loop uncounted.
  EXPECT_EQ(frames, 1 + 22 + 60 + 1 + 21);
  EXPECT_TRUE(counters.empty());
}

TEST_F(VerirOpeningTest, ADemoPastTheFourRowsIsLoggedAndMakesNoWork) {
  kxtest::ErrorLogCapture log;
  // Demo numbers run from 0 to 3, so 4 is the first one refused. The slot stays empty, and a later
  // frame call reports no demo running.
  verir().VerirOpInit(4);
  EXPECT_TRUE(k->SubwAlloc.Empty());
  EXPECT_EQ(verir().VerirOpDemo(), 0u);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("4"), std::string::npos);
}

TEST_F(VerirOpeningTest, ARecordOfAnotherKindInTheSlotIsReplaced) {
  // Shares only the base type with the demo's record, so the slot is filled but the demo must not
  // take it for its own.
  struct Other : kx::engine::SubwWork {};
  k->SubwAlloc.Put(std::make_unique<Other>());
  EXPECT_EQ(verir().VerirOpDemo(), 0u) << "another game's work is no demo";
  verir().VerirOpInit(1);
  ASSERT_NE(Mop(), nullptr);
  EXPECT_EQ(Mop()->id, 1);
  EXPECT_EQ(verir().VerirOpDemo(), 1u);
}

TEST_F(VerirOpeningTest, TheSetupMakesTheSceneObjectOfProgramFifty) {
  verir().VerirOpSetup(2);
  kx::nitro::OBJ_WORK* found = nullptr;
  for (auto* l : k->GetRangeObjWorkList(0, 7))
    for (auto* w : *l)
      if (w->kind == kx::tables::OBJKIND_SET && w->id == 50) found = w;
  ASSERT_NE(found, nullptr);
  // The object carries the demo number given to the set-up, here 2, in `rno1`.
  EXPECT_EQ(found->rno1, 2);
  EXPECT_EQ(found->be_flag, kx::nitro::OBJ_WORK::BE_ALIVE);
}

}  // namespace
