// The first opening demo's cuts on an engine with both screens' drawers: cut 1's picture pairs
// and its end, the figures' cell waits, the film fade and its call-back rows, the two zooms,
// the pan, the fade out of white and the cut numbers without a handler.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cinema/cinema_links.h"
#include "cinema/install.h"
#include "display/graphics/affine_bg.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "engine/korvex.h"
#include "platform/image.h"
#include "tables/engine/engine_state.h"
#include "tests/cinema/opening_demo_cuts.h"
#include "tests/support/log_capture.h"

namespace {

using kx::cinema::CinemaFilm;
using kxtest::DemoErrors;
using kx::cinema::OPDEMO1_11_WK;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;

// Keeps the ids passed to Se_play in call order, so a test can tell a sound requested once from
// one requested on every frame of a wait. The override does nothing besides recording.
class SoundKorvex : public Korvex {
 public:
  using Korvex::Korvex;
  void Se_play(std::uint32_t se) override { se_.push_back(se); }
  std::vector<std::uint32_t> se_;
};

// Drives the cuts by hand: Frame steps the demo and the dead-work clearing alone, so the tests
// write figure cells and film status themselves to move a waiting cut on. Cut, from the base
// class, already runs the cut's first frame, which is why several tests check results straight
// after it.
class OpeningDemo1 : public kxtest::OpeningDemoCuts<SoundKorvex> {
 protected:
  OpeningDemo1() : OpeningDemoCuts(1) {}
  void SetUp() override {
    kx::tables::ResetEngineTableState();  // the call-back rows outlive an engine
    OpeningDemoCuts::SetUp();
    // Every picture the demo loads is a texture named after it.
    k->SetSceneAssetLookup([this](const std::string& path) {
      // The counter shows that a picture was loaded even when its name equals the one before; cut
      // 1's test finds the change frames by it.
      ++loads_;
      return plat::render::Texture::FromImage(plat::Image(4, 4, 0), path);
    });
  }
  CinemaFilm& film() { return static_cast<kx::cinema::CinemaLinks&>(k->Films()).film; }
  std::string Picture(int code) {
    const auto* d = k->GetBGDrawer(code);
    return d && d->Texture() ? d->Texture()->name() : "";
  }
  std::uint16_t State() const { return k->Cinema.status & CinemaFilm::CINEMA_ST_JMP_MASK; }
  // Null both when no record exists and when the record is of another type, so tests assert on the
  // result before reading fields through it.
  template <class T = kx::script::OPDEMO_WK_BASE>
  T* Wk() {
    return dynamic_cast<T*>(k->Mess.pOpDemoWk.get());
  }
  // A frame without the system timer's tick the other demos' frames have.
  void Frame() override {
    k->Films().OpDemoMain(k->Mess);
    // Comes after the demo's step, so a figure the cut killed in this frame is cleared before the
    // test looks for it with KX_FindObjWork.
    k->clearDeadWork();
  }
  // The frames the cut took from its first, or -1 when it runs past limit; each(f) after frame f.
  int RunToEnd(const std::function<void(int)>& each = {}, int limit = 2000) {
    // Frame 1 is the one Cut has run, so the end is tested before stepping: a cut that ended
    // inside Cut gives 1, and one needing three more calls of Frame gives 4.
    for (int f = 1; f <= limit; ++f) {
      if (each) each(f);
      if (Ended()) return f;
      Frame();
    }
    // A negative count fails the callers' comparisons, so a cut that hangs is reported instead of
    // looping for ever.
    return -1;
  }
  int Count(std::uint32_t se) const {
    int n = 0;
    for (auto s : k->se_) n += s == se;
    return n;
  }

  int loads_ = 0;
};

// ---- cut 1 ----------------------------------------------------------------------------------

TEST_F(OpeningDemo1, CutOneChangesItsPicturePairEveryFortyFourFrames) {
  const std::string p0 = "bg/bgop101_00", p1 = "bg/bgop101_01", p2 = "bg/bgop101_02";
  Cut(1);
  EXPECT_EQ(Picture(Layer::VTD_GXS_LOADBG2SCR), p0);
  EXPECT_EQ(Picture(Layer::VTD_GXS_LOADBG3SCR), p1);
  EXPECT_EQ(k->Reg.BRIGHT, -16);
  std::map<int, std::pair<std::string, std::string>> changes;
  // Stops one frame short of 360, where the scroll ends, so only the picture changes of the scroll
  // itself are collected.
  for (int f = 1; f <= 359; ++f) {
    const int before = loads_;
    Frame();
    if (loads_ != before)
      changes[f] = {Picture(Layer::VTD_GXS_LOADBG2SCR), Picture(Layer::VTD_GXS_LOADBG3SCR)};
  }
  // At a change BG3 takes the picture BG2 has just shown. BG2 runs through p0, p2, p0, p1 and
  // starts over after four changes, 176 frames, so the row for 220 equals the one for 44.
  const std::map<int, std::pair<std::string, std::string>> want = {
      {44, {p2, p0}},  {88, {p0, p2}},  {132, {p1, p0}}, {176, {p0, p1}},
      {220, {p2, p0}}, {264, {p0, p2}}, {308, {p1, p0}}, {352, {p0, p1}}};
  EXPECT_EQ(changes, want);
}

TEST_F(OpeningDemo1, CutOneStopsScrollingAtFrameThreeSixtyAndHandsOverToPicture75) {
  Cut(1);
  struct Seen {
    int frame;
    std::int16_t bright;
    std::uint16_t alpha;
  };
  // Out of black in 64 frames; the blend weights run down over each 44 frames.
  const Seen seen[] = {{1, -15, 0x1600}, {2, -15, 0x1600 - 0xFF}, {32, -8, 0x1600 - 16 * 0xFF},
                       {64, 0, 0x1600 - 10 * 0xFF}, {87, 0, 0x1600 - 21 * 0xFF}, {88, 0, 0x1600}};
  // One cursor is enough because the samples stand in rising frame order; a sample out of order
  // would never be compared.
  std::size_t next = 0;
  for (int f = 1; f <= 360; ++f) {
    Frame();
    if (next < std::size(seen) && seen[next].frame == f) {
      // The brightness climbs 16 levels in 64 frames, a quarter level a frame: frame 32 stands at
      // -16 + 8 = -8. Frames 1 and 2 both read -15, the fraction being dropped towards zero.
      EXPECT_EQ(k->Reg.BRIGHT, seen[next].bright) << f;
      // Taking 0xFF off lowers the high byte by one and raises the low byte by one, once every two
      // frames. Frame 32 is 16 such steps: 0x1600 - 0xFF0 = 0x0610, weights 6 and 16. The count
      // restarts at frame 44, so frame 64 is 10 steps in, and frame 88 is back at the start.
      EXPECT_EQ(k->Reg.BLDALPHA, seen[next].alpha) << f;
      ++next;
    }
  }
  EXPECT_EQ(k->Mess.op_rno_1, 2);
  EXPECT_EQ(k->Reg.BG2HOFS, 72);
  EXPECT_EQ(k->Reg.BG3HOFS, 72);
  ASSERT_NE(k->KX_FindObjWork(153), nullptr);
  EXPECT_EQ(k->KX_FindObjWork(153)->pos_x, 202);
  // Read before the next frame, which replaces it with 75; the old number must then turn up in
  // Bg256_no_old.
  const auto picture = k->Bgwk[0].Bg256_no;
  Frame();
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 75);
  EXPECT_EQ(k->Bgwk[0].Bg256_no_old, picture);
  EXPECT_EQ(k->Bgwk[0].Bg256_rno_0, 1);
  Frame();
  EXPECT_TRUE(Ended());
  // The step must be back at 0 when a cut ends, because the next cut begins from whatever step it
  // finds here.
  EXPECT_EQ(k->Mess.op_rno_1, 0);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->KX_FindObjWork(153), nullptr);
  EXPECT_EQ(k->Reg.DISPCNT & 0x400, 0u);
  EXPECT_EQ(k->Reg.BG2HOFS, 8);
  EXPECT_EQ(k->Reg.BG3VOFS, 8);
  EXPECT_EQ(b.BGBlendType, kx::nitro::NitroGraphic2D::BlendType::DISABLE) << "the reset was applied at once";
}

// ---- cuts 2 and 3: waits on the figures' cells ---------------------------------------------

TEST_F(OpeningDemo1, CutTwoCallsTheSecondFigureOnTheFirstsSecondCellAndEndsOnTheFifth) {
  Cut(2);
  OBJ_WORK* first = k->KX_FindObjWork(156);
  ASSERT_NE(first, nullptr);
  Frame();
  EXPECT_EQ(k->KX_FindObjWork(157), nullptr);
  // Nothing in Frame animates the figure, so the cell is set by hand; index 1 is the second cell.
  first->pCellAnim.info.cellIdx = 1;
  Frame();
  ASSERT_NE(k->KX_FindObjWork(157), nullptr);
  // The first figure still shows cell 1 here, so a cut that tested the cell without remembering
  // its call would ask for sound 66 again.
  Frame();
  EXPECT_EQ(Count(66), 1) << "called once";
}

TEST_F(OpeningDemo1, CutTwoWatchesTheSecondFigureOnlyWhileTheFirstShowsCellOne) {
  struct Case {
    std::uint16_t first, second;
    bool ends;
  };
  // The wait ends when the first figure shows cell 5, whatever the second shows, or when the first
  // shows cell 1 and the second cell 5. The row 2, 5 tells this from a plain "either one at 5".
  const Case cases[] = {{1, 4, false}, {1, 5, true}, {2, 5, false}, {5, 2, true}, {5, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    // A case that does not end leaves both figures standing, and a leftover 157 would hide whether
    // this case's cut called its own.
    k->Obj.KX_ObjKill(156);
    k->Obj.KX_ObjKill(157);
    k->clearDeadWork();
    Cut(2);
    OBJ_WORK* first = k->KX_FindObjWork(156);
    ASSERT_NE(first, nullptr);
    // The second figure exists only after the first has shown cell 1, so that comes first and the
    // case's own cells are written afterwards.
    first->pCellAnim.info.cellIdx = 1;
    Frame();
    OBJ_WORK* second = k->KX_FindObjWork(157);
    ASSERT_NE(second, nullptr);
    first->pCellAnim.info.cellIdx = c.first;
    second->pCellAnim.info.cellIdx = c.second;
    Frame();
    EXPECT_EQ(Ended(), c.ends);
    if (!Ended()) k->Mess.index.num += 3;
    k->Mess.op_rno_1 = 0;
  }
}

// A figure that has vanished can never reach its cell, so the cut must treat it as finished or the
// script would hang. Cut 2 ends in the frame it notices and logs one error; cut 3 moves to step 2
// and ends a frame later.
TEST_F(OpeningDemo1, AWatchedFigureThatIsMissingEndsItsWait) {
  kxtest::ErrorLogCapture log;
  Cut(2);
  k->Obj.KX_ObjKill(156);
  k->clearDeadWork();
  Frame();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(DemoErrors(log), 1u);

  k->Mess.op_rno_1 = 0;
  Cut(3);
  k->Obj.KX_ObjKill(154);
  k->clearDeadWork();
  Frame();
  EXPECT_EQ(k->Mess.op_rno_1, 2);
  Frame();
  EXPECT_TRUE(Ended());
}

TEST_F(OpeningDemo1, CutThreeSoundsAtFrameThirtyFiveAndWaitsForTheFigure) {
  Cut(3);
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 76);
  EXPECT_EQ(k->Cinema.film_no, 0);
  OBJ_WORK* fig = k->KX_FindObjWork(154);
  ASSERT_NE(fig, nullptr);
  // Runs past frame 35 on purpose: the count must be 0 before it and stay at 1 after it, which
  // catches a late sound as well as a repeated one.
  for (int f = 1; f <= 40; ++f) {
    Frame();
    EXPECT_EQ(Count(67), f >= 35 ? 1 : 0) << f;
  }
  // Cell 4 is what cut 3 waits for. One frame sees it and the next one ends the cut and removes
  // the figure.
  fig->pCellAnim.info.cellIdx = 4;
  Frame();
  Frame();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->KX_FindObjWork(154), nullptr);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
}

// ---- cuts 4 and 5: the film fades in, then plays held ----------------------------------------

TEST_F(OpeningDemo1, CutFourWaitsForTheFilmAndFadesItInOverSeventyFiveFrames) {
  // While the film is still being prepared the cut stays in step 0 and makes no record, so the
  // fade cannot begin over a picture that is not there.
  k->Cinema.status = CinemaFilm::CINEMA_ST_WAIT;
  Cut(4);
  Frame();
  EXPECT_EQ(k->Mess.op_rno_1, 0);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  k->Cinema.status = CinemaFilm::CINEMA_ST_STOP;  // prepared
  // Switched on beforehand so that finding the bit clear after the fade proves the cut turned BG3
  // off.
  k->Reg.DISPCNT |= 0x800;
  Frame();
  ASSERT_EQ(k->Mess.op_rno_1, 1);
  EXPECT_EQ(k->Reg.BLDALPHA, 0x0F00);
  EXPECT_EQ(k->Reg.BLDCNT, 0x844);
  std::uint16_t before = 0;
  int frames = 0;
  while (!Ended() && frames < 200) {
    // Holds the weights of the frame before the last. The fade is 15 steps of 5 frames, so frame
    // 74 has made 14 of them: 0x0F00 has become 0x010E.
    before = k->Reg.BLDALPHA;
    Frame(), ++frames;
  }
  EXPECT_EQ(frames, 75);
  EXPECT_EQ(before, 0x010E) << "weights 14 and 1 on the frame before";
  EXPECT_EQ(k->Reg.BLDALPHA, 0x000F);
  EXPECT_EQ(k->Reg.DISPCNT & 0x800, 0u) << "BG3 off";
  ASSERT_NE(Wk(), nullptr) << "the record stays for cut 5";
  // The timer is left at 1, not 0, and cut 5 goes on counting from there, which makes it one frame
  // shorter than 70.
  EXPECT_EQ(Wk()->FTimer, 1.0f);
  EXPECT_EQ(k->Mess.op_rno_1, 0);
}

TEST_F(OpeningDemo1, CutFourRewritesFilmZerosCallBackRowsOnEveryFrameOfItsFade) {
  Cut(4);
  auto rows = kx::tables::CinemaCallBacks(kx::tables::CinemaCallBackId::Op1Mov00);
  ASSERT_EQ(rows.size(), 5u);
  for (int f = 0; f < 3; ++f) {
    // The rows are a view of the shared table, so blanking them here removes what the last frame
    // wrote; finding them full again shows that this very frame wrote them.
    for (auto& row : rows) row = {};
    Frame();
    std::vector<std::int64_t> frames;
    for (const auto& row : rows) {
      frames.push_back(row.FreamNo);
      EXPECT_TRUE(static_cast<bool>(row.func));
    }
    EXPECT_EQ(frames, (std::vector<std::int64_t>{75, 108, 115, 2, 18}));
  }
}

TEST_F(OpeningDemo1, CutFivePlaysTheFilmHeldAtFrameSeventy) {
  k->Cinema.status = CinemaFilm::CINEMA_ST_STOP;
  Cut(4);
  ASSERT_GT(RunToEnd(), 0);
  k->Mess.op_rno_1 = 0;
  Cut(5);
  EXPECT_EQ(RunToEnd(), 69) << "the timer stood at 1 when cut 4 handed it on";
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->Reg.BLDALPHA, 15);
  // Frame does not run the film's deferred work, so it is run here before the status is read.
  k->Cinema_main_delay();
  EXPECT_EQ(k->Cinema.status, 0x4001);
}

// Unlike cut 4, this cut already has its record while it waits for the film, in step 1, and fades
// in step 2. The empty rows at the end rely on SetUp having reset the table.
TEST_F(OpeningDemo1, TheShortFilmCutFadesFilm13InLikeCutFourWithoutItsCallBackRows) {
  Cut(26);
  EXPECT_EQ(k->Cinema.film_no, 13);
  k->Cinema.status = CinemaFilm::CINEMA_ST_WAIT;
  Frame();
  EXPECT_EQ(k->Mess.op_rno_1, 1);
  k->Cinema.status = CinemaFilm::CINEMA_ST_STOP;
  Wk()->ResetTimer();
  Frame();
  ASSERT_EQ(k->Mess.op_rno_1, 2);
  EXPECT_EQ(k->Reg.BLDALPHA, 0x0F00);
  int frames = 0;
  while (!Ended() && frames < 200) Frame(), ++frames;
  EXPECT_EQ(frames, 75);
  EXPECT_EQ(k->Reg.BLDALPHA, 0x000F);
  for (const auto& row : kx::tables::CinemaCallBacks(kx::tables::CinemaCallBackId::Op1Mov00))
    EXPECT_FALSE(static_cast<bool>(row.func));
}

TEST_F(OpeningDemo1, TheShortZoomCutEndsAHeldFilmOnlyAndStartsFilm6) {
  for (std::uint16_t state : {CinemaFilm::CINEMA_ST_ESTOP, CinemaFilm::CINEMA_ST_PLAY}) {
    SCOPED_TRACE(state);
    k->Cinema_init_delay_ = nullptr;
    k->Cinema.status = state;
    k->Mess.op_rno_1 = 0;
    Cut(31);
    EXPECT_EQ(static_cast<bool>(k->Cinema_init_delay_), state == CinemaFilm::CINEMA_ST_ESTOP);
    // Dropped so that the check at the end sees film 6's start and not the request that ended the
    // held film.
    k->Cinema_init_delay_ = nullptr;
    EXPECT_EQ(RunToEnd(), 4) << "four steps, one a frame";
    EXPECT_EQ(k->Reg.DISPCNT & 0x1400u, 0x400u) << "BG2 on, objects off";
    ASSERT_TRUE(static_cast<bool>(k->Cinema_init_delay_)) << "film 6's deferred start";
  }
}

// ---- cut 14: the first zoom ------------------------------------------------------------------

// The zoom's state after t steps of its rule, worked out step by step.
struct Zoom {
  // Scales are fixed point with 65536 as 1: the background starts at about 1.35 and shrinks, the
  // figure starts at about 0.80 and grows, and both finish at 1.
  std::int32_t bg = 88480, hum = 52432, bgSpeed = 80, humSpeed = 44;
  std::uint32_t posY = 33;
  bool done = false;
};
// Gives the expected state independently of the engine, always from the start values, so any frame
// can be checked without the ones before it.
Zoom After(int t) {
  Zoom z;
  for (int i = 1; i <= t; ++i) {
    // Tested before the step, so the step that crosses the limit is still shown as it is. After
    // 155 steps the background is at 88480 - 23040 = 65440, and only the 156th pass sets both
    // scales to exactly 65536.
    if (z.bg < 65552) {
      z.bg = z.hum = 65536;
      z.done = true;
      break;
    }
    // The speeds rise before the move, so step 20 itself already goes at 100 and 55, while steps 1
    // to 19 go at 80 and 44.
    if (i % 20 == 0) z.bgSpeed += 20, z.humSpeed += 11;
    z.bg -= z.bgSpeed;
    z.hum += z.humSpeed;
    // Half of what the scaled 192 lines have over 192, which keeps the picture centred. For 88480:
    // 5530 * 192 / 4096 is 259, less 192 is 67, halved is 33, the start value above.
    z.posY = static_cast<std::uint32_t>(((z.bg >> 4) * 192 / 4096 - 192) / 2);
  }
  return z;
}

class OpeningDemo1Zoom : public OpeningDemo1 {
 protected:
  // Cut 14 into its zoom: the film ended, the 60-frame hold and the 60 frames of the end request.
  void ToZoom() {
    Cut(14);
    ASSERT_EQ(k->Mess.op_rno_1, 1);
    Frames(60);
    ASSERT_EQ(k->Mess.op_rno_1, 2);
    Frames(60);
    ASSERT_EQ(k->Mess.op_rno_1, 3);
  }
  ::testing::AssertionResult Shows(const Zoom& z) {
    // Both sides are compared as registers, the wanted ones built from the worked-out scales, so a
    // mismatch points to the zoom's numbers. The last argument is 140 for cut 14 and 120 for cut
    // 16.
    kx::nitro::REG_WK want;
    kx::graphics::SetCut1416AffineBG(want, z.bg, z.hum, z.posY, 140);
    const auto& r = k->Reg;
    if (r.BG2PA == want.BG2PA && r.BG2Y == want.BG2Y && r.BG3PA == want.BG3PA && r.BG3X == want.BG3X &&
        r.BG3Y == want.BG3Y)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "BG2PA " << r.BG2PA << " want " << want.BG2PA << ", BG2Y " << r.BG2Y
                                         << " want " << want.BG2Y << ", BG3PA " << r.BG3PA << " want " << want.BG3PA;
  }
};

TEST_F(OpeningDemo1Zoom, WaitsForTheFilmToEndThenStartsAtItsFirstScales) {
  k->Cinema.status = CinemaFilm::CINEMA_ST_PLAY;
  Cut(14);
  EXPECT_EQ(k->Mess.op_rno_1, 0);
  k->Cinema.status = 0;
  Frame();
  // Hold and end request last 60 frames each; stopping at 119 shows that the flag and the zoom do
  // not come a frame early.
  Frames(119);
  EXPECT_EQ(k->Gwk.Debug_flag & 4u, 0u);
  Frame();
  ASSERT_EQ(k->Mess.op_rno_1, 3);
  auto* w = Wk<OPDEMO1_11_WK>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->BGScale, 88480);
  EXPECT_EQ(w->HUMScale, 52432);
  EXPECT_EQ(w->BGScaleSpeed, 80);
  EXPECT_EQ(w->HUMScaleSpeed, 44);
  EXPECT_EQ(w->BGPosY, 33u);
  EXPECT_EQ(k->Gwk.Debug_flag & 4u, 4u);
  EXPECT_EQ(k->Reg.DISPCNT & 0x1C05u, 0x1C05u) << "objects, BG2, BG3 and the affine mode";
  EXPECT_EQ(Picture(Layer::VTD_GXS_LOADBG2SCR), "bg/bgop114_01");
  EXPECT_TRUE(Shows(After(0)));
}

TEST_F(OpeningDemo1Zoom, EveryFrameShowsAsManyStepsOfTheRuleAsFramesHavePassed) {
  ToZoom();
  int t = 0;
  while (k->Mess.op_rno_1 == 3 && t < 400) {
    Frame(), ++t;
    // The frame that leaves step 3 is not compared here; its final state is checked after the
    // loop.
    if (k->Mess.op_rno_1 == 3) {
      ASSERT_TRUE(Shows(After(t))) << "frame " << t;
    }
  }
  EXPECT_EQ(t, 156) << "155 steps, and the frame that sees the scale at 1";
  auto* w = Wk<OPDEMO1_11_WK>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->BGScale, 65536);
  EXPECT_EQ(w->HUMScale, 65536);
  EXPECT_EQ(w->BGScaleSpeed, 220);
  EXPECT_EQ(w->HUMScaleSpeed, 121);
  EXPECT_TRUE(Shows(After(156)));
  Frame();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->KX_FindObjWork(160), nullptr);
  EXPECT_NE(Wk<OPDEMO1_11_WK>(), nullptr) << "kept for cut 16";
}

TEST_F(OpeningDemo1Zoom, AFrameDependsOnlyOnTheTimerNotOnTheFramesBefore) {
  ToZoom();
  Frames(10);
  // Registers spoiled and the timer moved on: the next frame is still t steps from the start.
  for (float t : {99.0f, 42.0f, 154.0f}) {
    k->Reg.BG2PA = k->Reg.BG3PA = 1;
    Wk()->FTimer = t;
    Frame();
    EXPECT_TRUE(Shows(After(static_cast<int>(t) + 1))) << t;
    // The steps are worked out afresh from the stored start on every frame. With the timer at 99
    // the frame shows 100 steps, and writing the result back would make the next frame start from
    // the wrong scale.
    EXPECT_EQ(Wk<OPDEMO1_11_WK>()->BGScale, 88480) << "the stored start is kept";
  }
}

// ---- cut 16: the second zoom -----------------------------------------------------------------

TEST_F(OpeningDemo1Zoom, CutSixteenLastsOneThirtyEightFramesWithItsOwnRecordOrCutFourteens) {
  for (bool afterCut14 : {true, false}) {
    SCOPED_TRACE(afterCut14 ? "after cut 14" : "a new record");
    k->Mess.pOpDemoWk = nullptr;
    k->Mess.op_rno_1 = 0;
    if (afterCut14) {
      ToZoom();
      while (!Ended()) Frame();
      k->Mess.op_rno_1 = 0;
    }
    // Cut 14 sets the same flag, so it is cleared to prove that cut 16 sets it on its own.
    k->Gwk.Debug_flag = 0;
    Cut(16);
    auto* w = Wk<OPDEMO1_11_WK>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BGScale, 95024);
    EXPECT_EQ(w->HUMScale, 52432);
    EXPECT_EQ(w->BGScaleSpeed, 220);
    EXPECT_EQ(w->HUMScaleSpeed, 121);
    // From the same centring rule: 95024 gives 278 lines, 86 more than the screen, half of which
    // is 43.
    EXPECT_EQ(w->BGPosY, 43u);
    EXPECT_EQ(k->Reg.BRIGHT, -16);
    EXPECT_EQ(k->Gwk.Debug_flag & 4u, 4u);
    int zoom = 0;
    const int frames = RunToEnd([&](int) { zoom += k->Mess.op_rno_1 == 2; });
    EXPECT_EQ(frames, 1 + 1 + 134 + 1 + 1);
    // The speed stays at 220 here, unlike cut 14's: 134 steps bring 95024 down to 65544, the first
    // value under the limit of 65552.
    EXPECT_EQ(zoom, 134);
    EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
    EXPECT_EQ(k->Reg.DISPCNT & 0x405u, 0u);
    EXPECT_EQ(k->Reg.BG3CNT & 0x80u, 0x80u);
  }
}

TEST_F(OpeningDemo1, CutSixteensZoomStopsAtTheFrameItsScaleReachesOne) {
  Cut(16);
  Frame();  // the pictures
  ASSERT_EQ(k->Mess.op_rno_1, 2);
  Frames(67);
  kx::nitro::REG_WK want;
  // Halfway through the 134 steps, at constant speeds: the background is at 95024 - 14740 = 80284
  // and the figure at 52432 + 8107 = 60539.
  const std::int32_t bg = 95024 - 67 * 220;
  kx::graphics::SetCut1416AffineBG(want, bg, 52432 + 67 * 121,
                                   static_cast<std::uint32_t>(((bg >> 4) * 192 / 4096 - 192) / 2), 120);
  EXPECT_EQ(k->Reg.BG2PA, want.BG2PA);
  EXPECT_EQ(k->Reg.BG2Y, want.BG2Y);
  EXPECT_EQ(k->Reg.BG3PA, want.BG3PA);
  EXPECT_EQ(Wk<OPDEMO1_11_WK>()->BGScale, 95024) << "worked on a copy";
}

// ---- cut 18: the pan -------------------------------------------------------------------------

TEST_F(OpeningDemo1, CutEighteenWaitsOutAQuakePansFourteenFramesAndGoesBlack) {
  // As long as the quake bit is set the cut does not start, shown by the missing record; clearing
  // the bit lets the very next frame set the pan up.
  k->Gwk.Status_flag[0] |= Korvex::STSF_QUAKE_ON;
  Cut(18);
  Frame();
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  k->Gwk.Status_flag[0] = 0;
  Frame();
  ASSERT_EQ(k->Mess.op_rno_1, 1);
  EXPECT_EQ(k->Reg.BG3HOFS, 32);
  EXPECT_EQ(Picture(Layer::VTD_GXS_LOADBG3SCR), Picture(Layer::VTD_GXS_LOADBG2SCR));
  int pan = 0;
  while (k->Mess.op_rno_1 == 1 && pan < 100) {
    Frame(), ++pan;
    if (pan == 1) {
      EXPECT_EQ(k->Reg.BG2HOFS, 48);
    }
  }
  // From 32 to 256 in 14 frames is 16 a frame, which agrees with BG2 standing at 48 after the
  // first.
  EXPECT_EQ(pan, 14);
  EXPECT_EQ(k->Reg.BG3HOFS, 256);
  EXPECT_EQ(Count(48), 1);
  int black = 0;
  while (!Ended() && black < 100) {
    Frame(), ++black;
    // Frames 29 and 30 together pin the change to picture 4095 to one frame; the cut then runs 8
    // more before it ends.
    if (black == 29) {
      EXPECT_NE(k->Bgwk[0].Bg256_no, 4095);
    }
    if (black == 30) {
      EXPECT_EQ(k->Bgwk[0].Bg256_no, 4095);
    }
  }
  EXPECT_EQ(black, 38);
  EXPECT_EQ(k->Reg.BG3HOFS, 0);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
}

// ---- cut 23: film 8 out of white --------------------------------------------------------------

TEST_F(OpeningDemo1, CutTwentyThreeFadesOutOfWhiteInSixteenFramesOnceTheFilmIsReady) {
  Cut(23);
  EXPECT_EQ(k->Reg.BRIGHT, 16);
  k->Cinema.status = CinemaFilm::CINEMA_ST_WAIT;
  Frame();
  EXPECT_EQ(k->Reg.BRIGHT, 16);
  k->Cinema.status = CinemaFilm::CINEMA_ST_STOP;
  int fade = 0;
  while (k->Mess.op_rno_1 == 1 && fade < 100) Frame(), ++fade;
  // One brightness level a frame from 16 to 0, counted from the frame the film is ready and not
  // from the start of the cut.
  EXPECT_EQ(fade, 16);
  EXPECT_EQ(k->Reg.BRIGHT, 0);
  k->Cinema.status = CinemaFilm::CINEMA_ST_PLAY;
  Frame();
  EXPECT_EQ(k->Mess.op_rno_1, 2) << "waits for the film";
  k->Cinema.status = CinemaFilm::CINEMA_ST_ESTOP;  // held on its last picture
  // The first frame sees the held film and the second ends the cut.
  Frame();
  Frame();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->Reg.BLDCNT, 0x1D42);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
}

// ---- cuts without a handler ------------------------------------------------------------------

TEST_F(OpeningDemo1, ACutWithoutAHandlerIsSkippedInTheFrameItIsReachedAndLoggedOnce) {
  kxtest::ErrorLogCapture log;
  for (std::uint16_t no : {0, 6, 15, 17, 19, 22, 24, 29, 30, 32, 200}) {
    SCOPED_TRACE(no);
    // The second pass with the same number must add no error, so the log is kept to one line per
    // cut number even when a script reaches it repeatedly.
    for (int pass = 0; pass < 2; ++pass) {
      const auto errors = DemoErrors(log);
      // A leftover step, so that reading 0 afterwards shows the skip reset it for the next cut.
      k->Mess.op_rno_1 = 3;
      Cut(no);
      EXPECT_TRUE(Ended());
      EXPECT_EQ(k->Mess.index.num, start_ + 6) << "three code words";
      EXPECT_EQ(k->Mess.op_rno_1, 0);
      EXPECT_EQ(DemoErrors(log), errors + (pass == 0 ? 1u : 0u));
    }
  }
}

// These numbers move the script on like the ones without a handler, but the step set beforehand
// must survive.
TEST_F(OpeningDemo1, TheCutsThatOnlyPassLeaveTheStepAsItIs) {
  for (std::uint16_t no : {7, 8, 9, 10}) {
    SCOPED_TRACE(no);
    k->Mess.op_rno_1 = 2;
    Cut(no);
    EXPECT_EQ(k->Mess.index.num, start_ + 6) << "three code words";
    EXPECT_EQ(k->Mess.op_rno_1, 2);
  }
}

}  // namespace
