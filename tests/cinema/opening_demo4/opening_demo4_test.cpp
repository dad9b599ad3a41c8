// The fourth opening demo's cuts on an engine with both screens' drawers: the record and its
// scan-line picture, the chronicle change of cut 1, the trace of cut 3, the film wait of cut 5,
// the two motions of cut 6, the sprites' motion applied at once, the last fade, the cuts outside
// the table and the waits on objects the pool could not give.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cinema/cinema_links.h"
#include "cinema/install.h"
#include "cinema/opening_demo4/opening_demo4_scan_line.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "engine/korvex.h"
#include "tables/display/cell_anim_records.h"
#include "tables/display/object_table.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/cinema/opening_demo_cuts.h"
#include "tests/support/log_capture.h"

namespace {

namespace t = kx::tables;
using kx::cinema::OPDEMO04_WK;
using kx::nitro::OBJ_WORK;

// Runs the fourth demo's cuts through its table and checks the counts of frames, the registers and
// the objects they leave. The fixture plays cut 0 first, so tests begin with the demo's record in
// place. Cut starts another cut and runs its first frame, FramesIn then measures one step and
// RunToEnd the rest, while Stop plays the end of an effect that a step waits for. Sounds asked for
// on the way are kept in order in played. State carries over from one cut to the next in the
// record, the registers and the object lists, so some tests set these by hand before they start a
// cut.
class Sounds : public Korvex {
 public:
  using Korvex::Korvex;
  void Se_play(std::uint32_t se) override { played.push_back(se); }
  std::vector<std::uint32_t> played;
};

class OpeningDemo4 : public kxtest::OpeningDemoCuts<Sounds> {
 protected:
  OpeningDemo4() : OpeningDemoCuts(4) {}
  // The record, the music player and the scan-line picture come from this cut 0; a test that needs
  // an empty start has to drop the record itself.
  void SetUp() override {
    OpeningDemoCuts::SetUp();
    Cut(0);
    ASSERT_NE(Wk(), nullptr);
  }
  OPDEMO04_WK* Wk() { return dynamic_cast<OPDEMO04_WK*>(k->Mess.pOpDemoWk.get()); }
  // A cut from its first step, whatever step the last one stopped at.
  void Cut(std::uint16_t no) {
    k->Mess.op_rno_1 = 0;
    OpeningDemoCuts::Cut(no);
  }
  // Frames until the step leaves `step`; -1 after limit.
  int FramesIn(std::uint16_t step, int limit = 2000) {
    // The frame in which the step changes is counted too, so a step left in the first frame gives
    // 1. The frame that Cut has already run is not part of the number.
    for (int f = 1; f <= limit; ++f) {
      Frame();
      // The end is tested as well, because a cut can finish with its step at 0 and would then seem
      // to be waiting in step 0 for ever.
      if (Ended() || k->Mess.op_rno_1 != step) return f;
    }
    return -1;
  }
  int RunToEnd(int limit = 3000) {
    // The end is tested before each frame, so the result is one more than the frames run: a cut
    // that ends in the 61st frame gives 62, and one already over gives 1. At the limit it is -1,
    // which also fails the tests that expect more than some number.
    for (int f = 1; f <= limit; ++f) {
      if (Ended()) return f;
      Frame();
    }
    return -1;
  }
  static void Stop(OBJ_WORK* o) {
    if (o) o->be_flag &= ~OBJ_WORK::BE_MOVE;
  }
  void FillPool() {
    while (k->KX_GetObjWork() != nullptr) {
    }
  }
};

TEST_F(OpeningDemo4, CutZeroMakesTheRecordTheMusicPlayerAndTheScanLinesOnce) {
  EXPECT_TRUE(Ended());
  const OBJ_WORK* snd = k->KX_FindObjWork(t::OBJID_OP2_SND);
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->pTgt.Get<t::OPDEMO_SNDFADETBL>(), t::OpDemo4SndTbl.data());
  // The cast is there because free32 cannot be called on a const object; the value is only read.
  EXPECT_EQ(const_cast<OBJ_WORK*>(snd)->free32().Get(0), 2u);
  auto tex = Wk()->ScanLineTexture;
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 256);
  EXPECT_EQ(tex->height(), 192);
  // A second call must keep the picture it finds, or those who already hold it would be left with
  // another one.
  kx::cinema::OpDemo4_Load_ScanLine(&k->Mess);
  EXPECT_EQ(Wk()->ScanLineTexture, tex) << "built once per record";
  EXPECT_EQ(k->Films().OpeningScanLineTexture(k->Mess), tex);
}

// Three cases must pass without effect: no message, a message without a record, and a record of
// the base type, which the cast to this demo's type turns into null.
TEST_F(OpeningDemo4, TheRecordFormDoesNothingWithoutTheDemosRecord) {
  kx::cinema::OpDemo4_Load_ScanLine(nullptr);
  Korvex::MESSAGE_WK none;
  kx::cinema::OpDemo4_Load_ScanLine(&none);
  EXPECT_EQ(none.pOpDemoWk, nullptr);
  none.pOpDemoWk = std::make_shared<kx::script::OPDEMO_WK_BASE>();
  kx::cinema::OpDemo4_Load_ScanLine(&none);
  EXPECT_EQ(dynamic_cast<OPDEMO04_WK*>(none.pOpDemoWk.get()), nullptr);
  EXPECT_EQ(k->Films().OpeningScanLineTexture(none), nullptr);
  // A fresh record gets a picture of its own.
  auto fresh = std::make_shared<OPDEMO04_WK>();
  none.pOpDemoWk = fresh;
  kx::cinema::OpDemo4_Load_ScanLine(&none);
  ASSERT_NE(fresh->ScanLineTexture, nullptr);
  EXPECT_NE(fresh->ScanLineTexture, Wk()->ScanLineTexture);
}

TEST_F(OpeningDemo4, TheClearEmptiesEveryCounterSlotAndThePicture) {
  OPDEMO04_WK w;
  // Each member gets a value other than 0 first, so that one left out by Clear shows up in the
  // sums below.
  w.Timer = w.Timer2 = w.Index = 5, w.ObjPosX = w.ObjPosY = w.ObjPosX2 = w.ObjPosY2 = 7, w.NoiseNum = 3;
  w.BgData[2].pScn = 4, w.ABgPrm[1].Scale = 99, w.ScanLineTexture = Wk()->ScanLineTexture;
  w.Clear();
  EXPECT_EQ(w.Timer + w.Timer2 + w.Index + w.NoiseNum + w.NoiseNumMax, 0u);
  EXPECT_EQ(w.ObjPosX | w.ObjPosY | w.ObjPosX2 | w.ObjPosY2, 0);
  EXPECT_EQ(w.BgData[2].pScn, 0u);
  EXPECT_EQ(w.ABgPrm[1].Scale, 0);
  EXPECT_EQ(w.ScanLineTexture, nullptr);
}

TEST_F(OpeningDemo4, CutsOutsideTheTablePassAtOnce) {
  // 2 and 4 are gaps between cuts that exist, while 17 and 200 lie past the last one.
  for (std::uint16_t cut : {2, 4, 17, 200}) {
    SCOPED_TRACE(cut);
    Cut(cut);
    EXPECT_TRUE(Ended());
  }
}

TEST_F(OpeningDemo4, CutOneSetsTheNoiseExactlyWhenTheBrightnessPassesEight) {
  Cut(1);
  EXPECT_EQ(FramesIn(0), 4) << "four frames' wait, then the effect";
  OBJ_WORK* effect = Wk()->pObjWk[0];
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->obj_id, t::OBJID_VERIR_EFT);
  // Ten frames with the effect still moving must leave the step alone; it is the Stop after them
  // that lets it go on.
  Frames(10);
  EXPECT_EQ(k->Mess.op_rno_1, 1) << "it waits for the effect's end";
  Stop(effect);
  Frame();
  EXPECT_EQ(k->Reg.BRIGHT, 10);
  EXPECT_EQ(k->Reg.BG3CNT, 0x064B);
  Frame();
  Frame();
  ASSERT_EQ(k->Mess.op_rno_1, 3);
  std::vector<std::int16_t> brightAtNoise;
  while (k->Mess.op_rno_1 == 3) {
    // Read before the frame, so that the frame which makes the noise can be told from those after
    // it.
    const bool had = k->KX_FindObjWork(t::OBJID_VERIR_NOISE) != nullptr;
    Frame();
    if (!had && k->KX_FindObjWork(t::OBJID_VERIR_NOISE)) brightAtNoise.push_back(k->Reg.BRIGHT);
  }
  // A list with a single 8 proves two things: the noise is made at that brightness, and it is made
  // once.
  EXPECT_EQ(brightAtNoise, (std::vector<std::int16_t>{8}));
  EXPECT_EQ(k->Reg.BRIGHT, 0);
  Frame();
  EXPECT_EQ(k->played.back(), 142u);
  Stop(Wk()->pObjWk[0]);
  Frame();
  Frame();  // the hand-over to the touch screen
  EXPECT_EQ(k->KX_FindObjWork(t::OBJID_VERIR_PRG), nullptr);
  EXPECT_EQ(k->KX_FindObjWork(t::OBJID_VERIR_NOISE), nullptr);
  EXPECT_EQ(k->Gwk.disp_select_flag, 2);
  EXPECT_EQ(k->Bgwk[1].Bg256_no, 276);
  // The chronicle opening runs (no pack: no model, its waits pass) and the cut ends after it.
  EXPECT_GT(RunToEnd(), 100);
  EXPECT_TRUE(k->SubwAlloc.Empty());
}

// Slots that stay null count as effects already finished. The cut must still reach its end, and
// several failed requests give one message between them.
TEST_F(OpeningDemo4, AFullPoolLetsTheWaitsOnEffectsPassLoggedOnce) {
  kxtest::ErrorLogCapture log;
  FillPool();
  Cut(1);
  EXPECT_GT(RunToEnd(), 100);
  std::size_t demo = 0;
  // Looking for the text at position 0 makes this a test of how the message begins.
  for (const auto& e : log.errors) demo += e.rfind("opening demo 4", 0) == 0;
  EXPECT_EQ(demo, 1u);
}

// The marker waits hidden at its first point and appears with step 2. While Index is from 1 to 15
// it moves six pixels to the right each frame, and at 16, the end mark, it is hidden again.
TEST_F(OpeningDemo4, TheTraceWalksItsPointsSixAFrameAndHidesAtTheEndMark) {
  Cut(3);
  OBJ_WORK* marker = Wk()->pObjWk[0];
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->pos_x, 70);
  EXPECT_EQ(marker->pos_y, 96);
  EXPECT_FALSE(marker->be_flag & OBJ_WORK::BE_TRANS);
  EXPECT_EQ(FramesIn(1), 31);
  EXPECT_TRUE(marker->be_flag & OBJ_WORK::BE_TRANS);
  k->played.clear();
  std::vector<int> soundAtIndex;
  int lastX = marker->pos_x;
  while (k->Mess.op_rno_1 == 2 || k->Mess.op_rno_1 == 3) {
    Frame();
    // The list is emptied after each hit, so one sound is not counted again in the frames that
    // follow.
    if (!k->played.empty() && k->played.back() == 197) soundAtIndex.push_back(static_cast<int>(Wk()->Index)), k->played.clear();
    if (k->Mess.op_rno_1 == 2 && Wk()->Index < 16 && Wk()->Index > 0) {
      EXPECT_EQ(marker->pos_x - lastX, 6);
    }
    lastX = marker->pos_x;
    if (Wk()->Index == 16) { EXPECT_FALSE(marker->be_flag & OBJ_WORK::BE_TRANS); }
  }
  // Without this check the loop below would pass even if the sound did not play at all.
  EXPECT_FALSE(soundAtIndex.empty());
  for (int i : soundAtIndex) EXPECT_EQ(i, 6);
  EXPECT_EQ(k->Mess.op_rno_1, 4) << "after 300 frames of the trace, the white";
  EXPECT_GT(RunToEnd(), 60);
  EXPECT_EQ(k->KX_FindObjWork(t::OBJID_OP403_032), nullptr);
  EXPECT_EQ(k->Gwk.disp_select_flag, 2);
  // The chronicle opening 1 is left behind as a scene object.
  bool verir = false;
  // The object outlives the cut on purpose, since the story goes on with it; it is looked for by
  // kind, number and step in the lists from 0 to 7.
  for (auto* l : k->GetRangeObjWorkList(0, 7))
    for (auto* w : *l) verir = verir || (w->kind == t::OBJKIND_SET && w->id == 50 && w->rno1 == 1);
  EXPECT_TRUE(verir);
}

TEST_F(OpeningDemo4, CutFiveWaitsForTheFilmFirstAndOnlyThenCountsSixty) {
  Cut(5);
  Frame();
  k->Cinema_init_delay_ = nullptr;  // the frame's film step would run it
  k->Cinema.status = kx::cinema::CinemaFilm::CINEMA_ST_PLAY;
  Frames(100);
  EXPECT_EQ(k->Mess.op_rno_1, 2);
  // The count of sixty must not have begun while the film was playing, even after 100 frames.
  EXPECT_EQ(Wk()->Timer, 0u);
  k->Cinema.status = kx::cinema::CinemaFilm::CINEMA_ST_ESTOP;
  EXPECT_EQ(RunToEnd(), 1 + 60 + 1) << "60 frames counted, then the frame that moves on";
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 82);
  EXPECT_EQ(k->Reg.BLDALPHA, 0x000F);
}

TEST_F(OpeningDemo4, CutFourteenFadesTheFilmOutOnMultiplesOfSix) {
  k->Reg.BLDALPHA = 0x000F;
  k->Gwk.System_timer = 1;
  Cut(14);
  // Cut runs its frame at timer 1, so the fifth frame counted here is at 6, the first multiple of
  // six. The fifteenth, 90, comes 14 * 6 frames later, in frame 89.
  EXPECT_EQ(FramesIn(0), 5 + 14 * 6 + 1 - 1);
  EXPECT_EQ(k->Reg.BLDALPHA, 0x071F);
  EXPECT_EQ(k->Bgwk[1].Bg256_no, 82);
  EXPECT_EQ(RunToEnd(), 1 + 61 + 1);
}

// The first motion starts at 61276 and adds 106 a frame: 40 frames reach 65516 and the 41st passes
// the full turn of 65536. The second starts at 6450 and takes off 142: 45 frames leave 60, and the
// 46th reaches 0.
TEST_F(OpeningDemo4, CutSixsMotionsEndInFrames41And46SoTheTurnSoundNeverPlays) {
  Cut(6);
  const auto& p = Wk()->ABgPrm[0];
  EXPECT_EQ(p.Angle, 58096 + 106 * 30);
  EXPECT_EQ(FramesIn(1), 41);
  EXPECT_EQ(p.Angle, 0);
  // The end positions are fixed-point numbers with 12 bits of fraction, and the record keeps whole
  // pixels.
  EXPECT_EQ(p.PosX, t::CUT06_BG_END_POS_X1 >> 12);
  EXPECT_EQ(p.PosY, t::CUT06_BG_END_POS_Y1 >> 12);
  EXPECT_EQ(FramesIn(2), 31);
  Stop(Wk()->pObjWk[0]);
  Frame();
  EXPECT_EQ(FramesIn(4), 5);
  EXPECT_EQ(p.Angle, 10000 - 142 * 25);
  EXPECT_EQ(FramesIn(5), 46);
  EXPECT_EQ(p.PosX, 0);
  EXPECT_EQ(p.PosY, 0);
  // Called for the frames it runs and not for its result: it brings the cut to the next wait on an
  // effect.
  FramesIn(6);
  Stop(Wk()->pObjWk[0]);
  EXPECT_GT(RunToEnd(), 5);
  for (std::uint32_t se : k->played) EXPECT_NE(se, 152u);
  EXPECT_EQ(std::count(k->played.begin(), k->played.end(), 155u), 2);
}

struct MotionCase {
  std::uint16_t cut;
  std::int32_t frames;
};

class SpriteMotion : public OpeningDemo4, public testing::WithParamInterface<MotionCase> {};

TEST_P(SpriteMotion, TheSpritesStartAsManyFramesInAsTheCutSkips) {
  const MotionCase c = GetParam();
  Cut(c.cut);
  // Cut 12 needs a second frame before its sprites are in their slots; cut 7 has them after the
  // first.
  if (c.cut == 12) Frame();
  auto* w = Wk();
  ASSERT_NE(w, nullptr);
  OBJ_WORK* grow = w->pObjWk[1];
  OBJ_WORK* drift = w->pObjWk[2];
  ASSERT_NE(grow, nullptr);
  ASSERT_NE(drift, nullptr);
  const auto* growRow = t::FindCellAnimInfo(t::OBJID_OP407_012);
  const auto* driftRow = t::FindCellAnimInfo(t::OBJID_OP407_011);
  // Positions are kept in 4096ths of a pixel, and the cast brings back the sign, since the
  // counters are unsigned.
  EXPECT_EQ(static_cast<std::int32_t>(grow->free32().Get(1)), growRow->posY * 4096 - t::CUT08_BLOOD_Y_SPEED * c.frames);
  EXPECT_EQ(static_cast<std::int32_t>(drift->free32().Get(0)), driftRow->posX * 4096 + t::CUT08_YUMI_X_SPEED * c.frames);
  EXPECT_EQ(drift->pos_x, (driftRow->posX * 4096 + t::CUT08_YUMI_X_SPEED * c.frames) >> 12);
  // Cut 7 skips 300 frames and starts at 2048 + 1200 = 3248; cut 12 skips 400 and starts at 3648.
  EXPECT_EQ(grow->pCellAnim.info.scaleX, 2048 + 4 * c.frames);
  EXPECT_EQ(grow->pCellAnim.info.mtx.scaleY, 2048 + 4 * c.frames);
  EXPECT_EQ(grow->pCellAnim.info.rsMode, 3);
}

INSTANTIATE_TEST_SUITE_P(AtOnce, SpriteMotion, testing::Values(MotionCase{7, 300}, MotionCase{12, 400}));

TEST_F(OpeningDemo4, TheShortFormMakesItsOwnRecordMovesAHundredFramesAndDropsIt) {
  k->Mess.pOpDemoWk = nullptr;  // a replay starts at cut 12
  Cut(12);
  Frame();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(k->KX_FindObjWork(t::OBJID_OP2_SND), nullptr);
  OPDEMO04_WK* w = Wk();
  ASSERT_NE(w, nullptr);
  // Read now, because cut 13 removes the record and its sprites.
  const std::int16_t y0 = w->pObjWk[1]->pos_y;
  Cut(13);
  // RunToEnd gives one more than it runs, so these are 100 frames after the one that Cut ran.
  EXPECT_EQ(RunToEnd(), 101);
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->KX_FindObjWork(t::OBJID_OP407_012), nullptr);
  EXPECT_LT(0, y0);
  Cut(15);
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(k->Reg.DISPCNT2 & 0x100u);
}

TEST_F(OpeningDemo4, TheWipeRunsItsSixteenSequencesOnEvenFrames) {
  Cut(7);
  OBJ_WORK* wipe = Wk()->pObjWk[3];
  ASSERT_NE(wipe, nullptr);
  // Set after the cut's first frame so that the count below starts on an even timer: the sixteenth
  // even value from 0 is 30, which is reached in the 31st frame.
  k->Gwk.System_timer = 0;
  EXPECT_EQ(FramesIn(1), 31);
  EXPECT_EQ(k->KX_FindObjWork(t::OBJID_OP4_WIPE), nullptr);
  EXPECT_EQ(k->Reg.BG3CNT & 3, 3);
  EXPECT_EQ(RunToEnd(), 1 + 201 + 1);
  EXPECT_EQ(k->Bgwk[1].Bg256_no, 84);
  EXPECT_EQ(k->Reg.WINOUT, 0);
}

TEST_F(OpeningDemo4, CutNineEndsItsFadeAtMinusSixteen) {
  k->Reg.BRIGHT = 0;
  Cut(9);
  while (k->Mess.op_rno_1 != 5 && !Ended()) Frame();
  while (k->Mess.op_rno_1 == 5) Frame();
  EXPECT_EQ(k->Reg.BRIGHT, -16);
  EXPECT_EQ(k->Reg.BLDALPHA, 16);
  // The black at -16 lasts until this frame, which puts brightness and blending back as it ends
  // the cut.
  Frame();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->Reg.BRIGHT, 0);
  EXPECT_EQ(k->Reg.BLDALPHA, 0x071F);
}

TEST_F(OpeningDemo4, TheEndDropsTheRecordAndEveryObject) {
  // One frame is enough, so record and objects must be gone by the time the next opcode runs.
  Cut(10);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->KX_FindObjWork(t::OBJID_OP2_SND), nullptr);
  EXPECT_EQ(k->Mess.status2 & 0x4000u, 0u);
}

}  // namespace
