// The third opening demo's cuts on an engine with both screens' drawers: the strips' slide,
// the stage changes, the figure lists in a crowded pool, the shrinking background, the fade
// that ends at -1, the stage object's reach into the record and the short variant.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "cinema/cinema_links.h"
#include "cinema/install.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/cinema/opening_demo_cuts.h"
#include "tests/support/log_capture.h"

namespace {

namespace t = kx::tables;
using kx::cinema::OPDEMO03_WK;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;
using kxtest::DemoErrors;

// Runs the third demo's cuts step by step and checks registers, works and log lines after chosen
// frames. Setup plays cut 0, so a test begins with the demo's record in k->Mess.pOpDemoWk and the
// sound player as object 208. A test then starts a cut, runs frames while op_rno_1 names the step,
// and reads the record through Wk(). A test that repeats a cut in a loop has to put back whatever
// the last pass left behind, such as the step, the shaders or a figure.
class OpeningDemo3 : public kxtest::OpeningDemoCuts<> {
 protected:
  OpeningDemo3() : OpeningDemoCuts(3) {}
  void SetUp() override {
    OpeningDemoCuts::SetUp();
    Cut(0);
    ASSERT_NE(Wk(), nullptr);
  }
  // The cast gives null both for an absent record and for a plain base one, so the result also
  // tells whether cut 0's own record is in place.
  OPDEMO03_WK* Wk() { return dynamic_cast<OPDEMO03_WK*>(k->Mess.pOpDemoWk.get()); }
  // Frames until the cut ends; -1 when it has not ended after limit.
  int RunToEnd(int limit = 2000) {
    // The end is tested before each frame, so the result is one more than the frames run here: a
    // cut that has already ended gives 1. Only an end on the very last allowed frame gives the
    // plain count.
    for (int f = 1; f <= limit; ++f) {
      if (Ended()) return f;
      Frame();
    }
    return Ended() ? limit : -1;
  }
  void NextCut(std::uint16_t no) {
    // A fatal assertion leaves only this helper: the new cut is not started, but the calling test
    // goes on.
    ASSERT_TRUE(Ended()) << "cut " << k->Mess.op_rno_0 << " still runs";
    Cut(no);
  }
  int Live() const {
    int n = 0;
    for (const auto& l : k->WorkOT.list)
      for (const OBJ_WORK* w : l) n += (w->be_flag & OBJ_WORK::BE_ALIVE) != 0 && !w->killed();
    return n;
  }
  bool Mono(int code) {
    const auto* d = k->GetBGDrawer(code);
    return d && d->Material() && d->Material()->shader() && d->Material()->shader()->name == "Custom/Monoclome";
  }
};

TEST_F(OpeningDemo3, CutZeroMakesTheRecordAndTheSoundTablePlayer) {
  const OBJ_WORK* snd = k->KX_FindObjWork(208);
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->pTgt.Get<t::OPDEMO_SNDFADETBL>(), t::OpDemo3SndTbl.data());
  EXPECT_EQ(snd->pPrt.Get<OPDEMO03_WK>(), Wk());
  EXPECT_EQ(const_cast<OBJ_WORK*>(snd)->free32().Get(0), 1u);
  EXPECT_TRUE(Ended());
}

TEST_F(OpeningDemo3, StripsWaitThirtyFramesThenEachNeedsFiftyFive) {
  Cut(1);
  auto* w = Wk();
  // Taken as 1/4096 pixel a frame, the last speed gives 15565 * 55 / 4096 = 209 pixels, which
  // brings that strip from 216 to 7. The different speeds let strips with different distances
  // arrive together.
  EXPECT_EQ(w->BgSpeed, (std::array<std::int32_t, 4>{14373, 18693, 22342, 15565}));
  const std::array<std::uint16_t, 4> start{216, 216, 250, 216};
  Frames(30);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(k->Cut01VOfsTbl.Get(i), start[static_cast<std::size_t>(i)]) << i;
  Frame();
  for (int i = 0; i < 4; ++i) EXPECT_LT(k->Cut01VOfsTbl.Get(i), start[static_cast<std::size_t>(i)]) << i;
  // 55 moving frames from the 31st, and the one that sees them all arrived.
  int frames = 31;
  while (k->Mess.op_rno_1 == 1 && frames < 300) Frame(), ++frames;
  EXPECT_EQ(frames, 30 + 55 + 1);
  // The offsets are held unsigned, while a strip may stop below zero: the second travels 18693 *
  // 55 / 4096 = 251 pixels from 216 and ends at -35. The cast restores the sign before the
  // comparison.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(static_cast<std::int16_t>(k->Cut01VOfsTbl.Get(i)), t::Cut01StopPosTbl[static_cast<std::size_t>(i)]);
}

TEST_F(OpeningDemo3, AStripAlreadyPastItsStopArrivesAtOnce) {
  Cut(1);
  k->Reg.BG3VOFS = static_cast<std::uint16_t>(-20);  // below its stop, 7
  Frame();
  EXPECT_EQ(k->Reg.BG3VOFS, 7);
  EXPECT_EQ(k->Reg.BG0VOFS, 216) << "the others still wait for their start time";
}

TEST_F(OpeningDemo3, TheStageChangesOnlyOnMultiplesOfTwentyFive) {
  for (std::uint32_t at : {0u, 1u, 24u, 50u}) {
    SCOPED_TRACE(at);
    Cut(1);
    auto* w = Wk();
    while (k->Mess.op_rno_1 == 1) Frame();
    // Set on entry to step 2, so that the frames counted below start from a known timer value.
    k->Gwk.System_timer = at;
    int first = -1;
    std::set<std::uint32_t> changedOn;
    for (int f = 0; k->Mess.op_rno_1 == 2 && f < 400; ++f) {
      const auto before = w->NowBgNo;
      const auto now = k->Gwk.System_timer;
      Frame();
      if (w->NowBgNo != before) {
        if (first < 0) first = f;
        changedOn.insert(now % 25);
      }
    }
    // The outer remainder turns a wait of 25 into 0: a start at 0 or 50 changes at once, 1 waits
    // 24 frames and 24 waits one.
    EXPECT_EQ(first, static_cast<int>((25 - at % 25) % 25));
    EXPECT_EQ(changedOn, (std::set<std::uint32_t>{0}));
    EXPECT_EQ(k->Mess.op_rno_1, 3) << "step 2 lasts 221 frames";
    EXPECT_GT(RunToEnd(), 0);
    k->Mess.op_rno_1 = 0;
  }
}

TEST_F(OpeningDemo3, StagePicturesTurnMonochromeOnlyInTheMonochromeState) {
  struct Case {
    std::uint16_t spef;
    bool mono;
  };
  // Both 0xFFFD and 0xFFFE are non-zero, so a mere test for a set status would fail the last case.
  for (const Case c : {Case{0, false}, Case{0xFFFD, true}, Case{0xFFFE, false}}) {
    SCOPED_TRACE(c.spef);
    // A shader set or locked by the previous case would otherwise carry over and decide this one.
    for (int code = 11; code <= 14; ++code) {
      k->GetBGDrawer(code)->UnlockShader();
      k->GetBGDrawer(code)->Reset();
    }
    k->Gwk.SpEf_status = c.spef;
    k->Mess.op_rno_1 = 0;
    Cut(1);
    EXPECT_EQ(Mono(Layer::VTD_GXS_LOADBG3SCR), c.mono) << "the stage layer";
    for (int code : {11, 12, 13}) EXPECT_FALSE(Mono(code)) << "strip layer " << code;
  }
}

TEST_F(OpeningDemo3, ThePoolHoldsTheFirstFiguresBesideTheTrialSceneObjects) {
  const int before = Live();  // the character, the desk and the sound table
  Cut(2);
  auto* w = Wk();
  ASSERT_EQ(w->ObjNum, 19u);
  for (std::uint32_t i = 0; i < 19; ++i) {
    ASSERT_NE(w->pObjWk[i], nullptr) << i;
    EXPECT_EQ(w->pObjWk[i]->obj_id, t::Cut02ObjList[i].ObjID);
    EXPECT_EQ(w->pObjWk[i]->pos_x, t::Cut02ObjList[i].PosX);
    EXPECT_EQ(w->pObjWk[i]->pCellAnim.info.bgPrio, t::Cut02ObjList[i].Pio);
  }
  EXPECT_EQ(Live(), before + 19);
  EXPECT_NE(k->KX_FindObjWork(208), nullptr);
  EXPECT_NE(k->KX_FindObjWork(t::OBJID_TABLE), nullptr);
}

TEST_F(OpeningDemo3, AFullPoolLeavesFiguresOutAndLogsOncePerCut) {
  kxtest::ErrorLogCapture log;
  // Other objects take all but three works.
  while (k->WorkOT.pool.size() > 3) k->KX_GetObjWork();
  Cut(2);
  auto* w = Wk();
  int made = 0;
  for (std::uint32_t i = 0; i < 19; ++i) made += w->pObjWk[i] != nullptr;
  EXPECT_EQ(made, 3);
  ASSERT_GT(RunToEnd(), 0) << "the cut runs through both lists";
  // With three works left, 16 of the 19 figures are missing and the second list runs short as
  // well, yet the whole cut adds a single line.
  EXPECT_EQ(DemoErrors(log), 1u);
  NextCut(3);
  ASSERT_GT(RunToEnd(), 0);
  EXPECT_LE(DemoErrors(log), 2u);
}

TEST_F(OpeningDemo3, TheMaskFigureIsHeldAtZeroAndFiguresComeBackFromTheirStart) {
  Cut(2);
  auto* w = Wk();
  Frame();  // step 1
  ASSERT_EQ(k->Mess.op_rno_1, 2);
  EXPECT_EQ(w->pObjWk[0]->pCellAnim.info.objMode, 2);
  bool held = false, restarted = false;
  OBJ_WORK* fast = w->pObjWk[4];  // 310, 10 px a frame
  std::int16_t last = fast->pos_x;
  while (k->Mess.op_rno_1 == 2) {
    Frame();
    // The frame that leaves step 2 also releases the figures, so reading their slots after it
    // would go through null pointers.
    if (k->Mess.op_rno_1 != 2) break;
    if (w->pObjWk[0]->pos_x == 0) held = true;
    if (held) {
      EXPECT_EQ(w->pObjWk[0]->pos_x, 0);
    }
    // From 310 at 10 pixels a frame, 61 moves reach -300. The next frame puts the figure back at
    // 310 and moves it in the same frame, hence 300.
    if (last <= -300) {
      EXPECT_EQ(fast->pos_x, 300) << "restarted at 310, moved once";
      restarted = true;
    }
    last = fast->pos_x;
  }
  EXPECT_TRUE(held);
  EXPECT_TRUE(restarted);
  for (std::uint32_t i = 0; i < 19; ++i) EXPECT_EQ(w->pObjWk[i], nullptr) << "released " << i;
}

TEST_F(OpeningDemo3, TheSecondListComesOneFigureAFrameAndItsFrontPairStops) {
  Cut(2);
  auto* w = Wk();
  while (k->Mess.op_rno_1 != 9) Frame();
  ASSERT_EQ(w->ObjNum, 10u);
  for (std::uint32_t i = 0; i < 10; ++i) {
    ASSERT_NE(w->pObjWk[i], nullptr) << i;
    EXPECT_EQ(w->pObjWk[i]->obj_id, t::Cut02ObjList2[i].ObjID);
  }
  while (k->Mess.op_rno_1 == 9 && w->Index == 0) Frame();
  // Index goes from 0 to 2 when the front pair stops. Below, slot 0 keeps its place while slot 2
  // still moves.
  EXPECT_EQ(w->Index, 2u);
  EXPECT_GE(w->pObjWk[0]->pos_x, 225);
  const auto frontX = w->pObjWk[0]->pos_x, nextX = w->pObjWk[2]->pos_x;
  Frame();
  EXPECT_EQ(w->pObjWk[0]->pos_x, frontX);
  EXPECT_GT(w->pObjWk[2]->pos_x, nextX);
  EXPECT_GT(RunToEnd(), 0);
}

TEST_F(OpeningDemo3, TheShrinkStopsAtExactly1440AfterAtMostSixPictures) {
  // Five starting values of the timer, since the number of pictures shown may depend on where the
  // timer stands when the cut begins.
  for (std::uint32_t at = 0; at < 5; ++at) {
    SCOPED_TRACE(at);
    k->Gwk.System_timer = at;
    Cut(3);
    auto* w = Wk();
    OBJ_WORK* g = w->pObjWk[0];
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->obj_id, 210);
    while (k->Mess.op_rno_1 != 3 && !Ended()) Frame();
    EXPECT_EQ(g->free32().Get(1), 1440u);
    EXPECT_LE(w->Index - 1, 6u) << "pictures shown after the first";
    EXPECT_LE(w->Index, t::Cut03BgTbl.size());
    Frame();
    EXPECT_TRUE(Ended());
    // The figure outlives the cut, so each pass returns it by hand before the next one makes its
    // own.
    k->KX_PutObjWork(g);
    k->clearDeadWork();
  }
}

TEST_F(OpeningDemo3, AFlashPastTheSevenPicturesIsLoggedAndSkipped) {
  kxtest::ErrorLogCapture log;
  Cut(3);
  Frame();
  // The pictures are 0 to 6, so 7 is the first index past them. The flash must still advance Index
  // and restart BLDY at 16, so that the cut goes on without a picture.
  Wk()->Index = 7;
  k->Reg.BLDY = 1;
  Frame();
  EXPECT_EQ(Wk()->Index, 8u);
  EXPECT_EQ(k->Reg.BLDY, 16);
  EXPECT_EQ(DemoErrors(log), 1u);
}

TEST_F(OpeningDemo3, TheLastFadeEndsAtMinusOneAndTheEndKeepsIt) {
  Cut(4);
  EXPECT_EQ(k->Reg.BRIGHT, 16);
  OBJ_WORK* stage = k->KX_FindObjWork(209);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(k->Reg.DISPCNT & 0xF00u, 0xE00u) << "BG0 off again for the stage";
  NextCut(5);
  ASSERT_GT(RunToEnd(), 0);
  EXPECT_EQ(k->KX_FindObjWork(209), nullptr);
  EXPECT_EQ(k->Reg.BRIGHT, -1);
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 4095);
  NextCut(6);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->Reg.BRIGHT, -1);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->Mess.op_rno_0, 0);
  EXPECT_EQ(k->KX_FindObjWork(208), nullptr);
}

TEST_F(OpeningDemo3, TheStageObjectWorksOnlyThroughTheDemosRecord) {
  kxtest::ErrorLogCapture log;
  // A bare work with nothing linked to it: the call can reach the record only through the active
  // message.
  OBJ_WORK obj;
  k->Gwk.System_timer = 24;  // a multiple of 8 as well
  k->Reg.BRIGHT = 16;
  Wk()->NowBgNo = 9;
  k->Films().OpDemo3StageSet(obj);
  EXPECT_EQ(Wk()->NowBgNo, 9u);
  EXPECT_EQ(k->Reg.BRIGHT, 15);
  // 24 was a multiple of 8 but not of 25, so only the brightness moved. 25 is the reverse: the
  // picture index wraps from 9 to 0 and the brightness stays at 15.
  k->Gwk.System_timer = 25;
  k->Films().OpDemo3StageSet(obj);
  EXPECT_EQ(Wk()->NowBgNo, 0u) << "wrapped after the last entry";
  EXPECT_EQ(k->Reg.BRIGHT, 15);

  const auto index = k->Mess.index.num;
  for (auto record : {std::shared_ptr<kx::script::OPDEMO_WK_BASE>{},
                      std::make_shared<kx::script::OPDEMO_WK_BASE>()}) {
    k->Mess.pOpDemoWk = record;
    // Zero is a multiple of both 8 and 25, so with a proper record this call would change the
    // brightness. An unchanged 15 shows that it did nothing.
    k->Gwk.System_timer = 0;
    k->Films().OpDemo3StageSet(obj);
    EXPECT_EQ(k->Reg.BRIGHT, 15);
    EXPECT_EQ(k->Mess.index.num, index) << "the script stays where it is";
  }
  EXPECT_EQ(DemoErrors(log), 1u);
}

TEST_F(OpeningDemo3, CutsWithoutTheRecordOrOutsideTheTableEndAtOnce) {
  kxtest::ErrorLogCapture log;
  k->Mess.pOpDemoWk = nullptr;
  // Cut 0 is left out because it makes a record, and the cuts after it would then no longer run
  // without one.
  for (std::uint16_t cut : {1, 2, 3, 4, 5, 7, 8, 200}) {
    SCOPED_TRACE(cut);
    k->Mess.op_rno_1 = 0;
    Cut(cut);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(k->Mess.op_rno_1, 0);
  }
  EXPECT_EQ(DemoErrors(log), 3u);  // the record once, cut 8 and cut 200
}

TEST_F(OpeningDemo3, TheShortVariantWaitsForTheFadeAndEndsOnTheStill) {
  // A running fade holds the cut at step 0, and the sound player must survive until the fade is
  // over.
  k->Gwk.Fade_status = 2;
  Cut(7);
  Frame();
  EXPECT_EQ(k->Mess.op_rno_1, 0);
  EXPECT_NE(k->KX_FindObjWork(208), nullptr);
  k->Gwk.Fade_status = 0;
  Frame();
  EXPECT_EQ(k->Mess.op_rno_1, 1);
  EXPECT_EQ(k->KX_FindObjWork(208), nullptr) << "no demo music";
  // Filled with a non-zero value beforehand, so that a zero at index 447 proves the reset reached
  // that far.
  k->Bg1_buff.fill(7);
  // The strips alone take 30 waiting frames, 55 moving ones and one that sees them arrived, 86 in
  // all.
  ASSERT_GT(RunToEnd(), 86);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->Mess.op_rno_0, 0);
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 83);
  EXPECT_EQ(k->Bg1_buff[447], 0) << "the whole map was reset";
  EXPECT_EQ(k->Reg.DISPCNT & 0x400u, 0u);
  EXPECT_EQ(k->Reg.BG3HOFS, 8);
  EXPECT_EQ(k->Reg.BG3VOFS, 8);
}

}  // namespace
