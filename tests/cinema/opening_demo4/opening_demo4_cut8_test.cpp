// The fourth opening demo's noise cut and its replays on an engine with both screens' drawers:
// the specks' cells by frame, the five bursts, the hold that is no fade, the cross-fades and
// their aligned frames, the zoom and its sound, the scan lines' flicker, the texture list put
// back, the replays, and a full object pool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cinema/cinema_links.h"
#include "cinema/opening_demo4/opening_demo4_cut8.h"
#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

namespace t = kx::tables;
using kx::cinema::OPDEMO04_WK;
using kx::nitro::OBJ_WORK;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

// Drives the noise cut on a bare engine, one frame at a time, and reads back the registers, the
// object lists and the demo's record. Cut(0) in SetUp makes that record, and the tests after it
// work on the same k->Mess. A frame goes either through the demo's table with Frame or straight
// into cutOwn with Own8, whose random source is fixed so that positions and cells can be
// predicted. Some tests arm a cut with StartCut and run it on, while others set Timer2, Index or
// the speck counters by hand and call one routine of the cut. The end of a cut shows as a change
// of Mess.index.num.
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800, DISP_OBJ = 0x1000,
                        DISP_OBJWIN = 0x8000;
constexpr std::uint32_t SPECK = t::OBJID_OP408_02;

class Sounds : public Korvex {
 public:
  // The two null arguments leave out what these tests do without; the two drawers are enough for
  // the registers and blend types they read.
  Sounds(kx::nitro::NitroGraphic2D* a, kx::nitro::NitroGraphic2D* b) : Korvex(a, b, nullptr, nullptr) {}
  // Replaces the engine's own sound call, so a test sees each request with the frame it came in.
  // The number in frame is kept by the fixture: StartCut sets it to 0 and each frame raises it
  // before the cut runs, which makes the first frame of a cut frame 1.
  void Se_play(std::uint32_t se) override { played.push_back({se, frame}); }
  struct Played {
    std::uint32_t se;
    int frame;
    bool operator==(const Played&) const = default;
  };
  std::vector<Played> played;
  int frame = 0;
};

class NoiseCut : public testing::Test {
 protected:
  // The order matters: Films() needs the libraries, and the record that Wk() returns exists only
  // once Cut(0) has run through it.
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    k->MessageConstruction();
    k->Obj.Obj_init();
    k->Mess.opdemo_no = 4;
    k->Mess.index.num = 40;
    Cut(0);
    ASSERT_NE(Wk(), nullptr);
    cutOwn = std::make_unique<kx::cinema::OpDemo4Cut08>(*k, dynamic_cast<kx::cinema::CinemaLinks&>(k->Films()).demos);
    // Both bounds matter here, because the source stands for a draw from the half-open range [a,
    // b). With highest set it gives b - 1, the last value that can come up, and otherwise a, the
    // first.
    cutOwn->SetRandom([this](int a, int b) { return highest ? b - 1 : a; });
  }
  // Gives null when there is no record or when the record belongs to another demo, so a test that
  // starts without one must not go through it unchecked.
  OPDEMO04_WK* Wk() { return dynamic_cast<OPDEMO04_WK*>(k->Mess.pOpDemoWk.get()); }
  // Starts a cut through the demo's table.
  void Cut(std::uint16_t no) {
    k->Mess.op_rno_0 = no;
    k->Mess.op_rno_1 = 0;
    // Taken before the frame runs, so that a cut which ends in its very first frame still counts
    // as ended.
    start_ = k->Mess.index.num;
    Frame();
  }
  // The timer goes up after the cut has run. A test that needs the value the cut worked with, such
  // as its parity, has to read it before calling this or Own8.
  void Frame() {
    ++k->frame;
    k->Films().OpDemoMain(k->Mess);
    k->clearDeadWork();
    ++k->Gwk.System_timer;
  }
  // One frame of a cut run on the fixture's own cut object (its random source is fixed).
  void Own8() {
    ++k->frame;
    cutOwn->OpDemo4_Cut08(k->Mess);
    k->clearDeadWork();
    ++k->Gwk.System_timer;
  }
  bool Ended() const { return k->Mess.index.num != start_; }
  // Killed objects stay in the lists until clearDeadWork, so they are left out of the count.
  int Specks() {
    int n = 0;
    for (auto& l : k->WorkOT.list)
      for (OBJ_WORK* w : l) n += w->obj_id == SPECK && !w->killed();
    return n;
  }
  OBJ_WORK* AnySpeck() { return k->KX_FindObjWork(SPECK); }
  // Plays the end of an effect by hand: the cut waits for the effect to stop moving, and these
  // tests clear the flag instead of running it to its end. Null is accepted.
  static void Stop(OBJ_WORK* o) {
    if (o) o->be_flag &= ~OBJ_WORK::BE_MOVE;
  }
  // The errors of this cut's own routines.
  static int Ours(const kxtest::ErrorLogCapture& log, const std::string& part) {
    // Counts messages that contain the text anywhere, each message once, so errors from other
    // parts of the engine do not disturb the totals.
    int n = 0;
    for (const auto& e : log.errors) n += e.find(part) != std::string::npos;
    return n;
  }
  // Takes objects until the pool gives null and returns none of them, so later requests in the
  // same test come back empty.
  void FillPool() {
    while (k->KX_GetObjWork() != nullptr) {
    }
  }
  // Arms a cut without running a frame, unlike Cut. The caller then chooses Own8 or Frame, and the
  // first of them is frame 1.
  void StartCut(std::uint16_t no) {
    k->frame = 0;
    k->Mess.op_rno_0 = no;
    k->Mess.op_rno_1 = 0;
    start_ = k->Mess.index.num;
  }

  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D a{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D b{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  // The order of these members is needed: k is given the addresses of a and b, and cutOwn is given
  // *k, so each is built after what it uses and destroyed before it.
  std::unique_ptr<Sounds> k = std::make_unique<Sounds>(&a, &b);
  std::unique_ptr<kx::cinema::OpDemo4Cut08> cutOwn;
  bool highest = true;
  std::int32_t start_ = 0;
};

TEST_F(NoiseCut, TheSpecksCellFollowsTheFrameOfTheCut) {
  struct Case {
    std::uint32_t timer2;
    std::uint16_t highestCell;
  };
  // [0, Timer2 / 5) up to 59, [0, 11) from 60, cell 15 from 200.
  for (const Case c : {Case{0, 0}, {4, 0}, {5, 0}, {10, 1}, {59, 10}, {60, 10}, {199, 10}, {200, 15}, {360, 15}}) {
    // With the highest draw, Timer2 = 10 gives the range [0, 2) and so cell 1, and 59 gives [0,
    // 11) and cell 10. At 0 and 4 the division gives 0, an empty range, and the cell has to come
    // out as 0.
    SCOPED_TRACE(c.timer2);
    // Without this, AnySpeck could return the speck of the case before.
    k->Obj.KX_ObjKill(SPECK);
    k->clearDeadWork();
    OPDEMO04_WK& w = *Wk();
    // Leaves room for exactly one speck, whatever the limit would be at this time of the cut.
    w.Timer2 = c.timer2, w.NoiseNum = 0, w.NoiseNumMax = 1;
    cutOwn->Cut08CreateNoise(w);
    OBJ_WORK* o = AnySpeck();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->pCellAnim.info.cellIdx, c.highestCell);
    // The last of 180 columns counted from 30, which is 209, and below it the last of 192 rows.
    EXPECT_EQ(o->pos_x, 30 + 179);
    EXPECT_EQ(o->pos_y, 191);
    EXPECT_EQ(o->free32().Get(0), 29u) << "frames shown";
    EXPECT_EQ(o->free32().Get(1), 9u) << "frames hidden";
    EXPECT_EQ(o->pCellAnim.info.objMode, 2) << "part of the object window";
    EXPECT_EQ(o->pPrt.Get<kx::engine::OPDEMO_NOISE_WK>(), static_cast<kx::engine::OPDEMO_NOISE_WK*>(&w));
    EXPECT_EQ(w.NoiseNum, 1u);
  }
  // The same draws at their lower ends: column 30, row 0 and cell 0, even though at Timer2 = 100
  // the range of cells is wide.
  highest = false;
  k->Obj.KX_ObjKill(SPECK);
  k->clearDeadWork();
  Wk()->NoiseNum = 0, Wk()->Timer2 = 100;
  cutOwn->Cut08CreateNoise(*Wk());
  ASSERT_NE(AnySpeck(), nullptr);
  EXPECT_EQ(AnySpeck()->pos_x, 30);
  EXPECT_EQ(AnySpeck()->pos_y, 0);
  EXPECT_EQ(AnySpeck()->pCellAnim.info.cellIdx, 0);
}

TEST_F(NoiseCut, NoSpeckPastTheLimitAndAFullPoolSkipsTheFrame) {
  OPDEMO04_WK& w = *Wk();
  // A count equal to the limit already stops new specks; the limit is not one that may be passed
  // by one.
  w.NoiseNum = w.NoiseNumMax = 3;
  cutOwn->Cut08CreateNoise(w);
  EXPECT_EQ(Specks(), 0);
  w.NoiseNum = 0;
  FillPool();
  kxtest::ErrorLogCapture log;
  cutOwn->Cut08CreateNoise(w);
  // The second failure must stay silent, since a full pool would otherwise fill the log with a
  // line for each frame.
  cutOwn->Cut08CreateNoise(w);
  EXPECT_EQ(w.NoiseNum, 0u) << "nothing counted for a speck not set";
  EXPECT_EQ(Ours(log, "noise speck"), 1) << "logged once a cut";
}

// Fixes the order inside a frame: the speck is tried before the limit is raised, so frame 1 still
// meets a limit of 0.
TEST_F(NoiseCut, TheFirstFrameHasNoSpeckAndTheLimitGrowsToTwentySeven) {
  StartCut(8);
  Own8();
  EXPECT_EQ(Specks(), 0) << "the limit was 0 when the first speck was tried";
  EXPECT_EQ(Wk()->Timer2, 1u);
  for (int f = 0; f < 80; ++f) Own8();
  EXPECT_EQ(Wk()->NoiseNumMax, t::CUT08_NOISE_MAX);
  EXPECT_GT(Specks(), 0);
  EXPECT_LE(Wk()->NoiseNum, t::CUT08_NOISE_MAX);
}

TEST_F(NoiseCut, EachBurstHoldsTheScreenFromItsStartToItsEnd) {
  OPDEMO04_WK& w = *Wk();
  w.NoiseNumMax = t::CUT08_NOISE_MAX, w.NoiseNum = w.NoiseNumMax;  // no specks in the way
  auto& r = k->Reg;
  for (std::uint32_t row = 0; row < t::Cut08NoiseTbl.size(); ++row) {
    const auto& burst = t::Cut08NoiseTbl[row];
    SCOPED_TRACE(burst.StartTime);
    w.Index = row;
    // 0x1F00 is the four backgrounds and the objects together, so with the object window on,
    // whatever the burst switches off shows up as a cleared bit.
    r.DISPCNT2 = 0x1F00 | DISP_OBJWIN;
    // One frame early nothing may happen yet; the start is tied to the exact value of Timer2.
    w.Timer2 = burst.StartTime - 1;
    cutOwn->Cut08NoiseMain(w);
    EXPECT_EQ(k->Gwk.Fade_status2, 0);
    w.Timer2 = burst.StartTime;
    cutOwn->Cut08NoiseMain(w);
    EXPECT_EQ(k->Gwk.Fade_status2, 500);
    EXPECT_EQ(r.DISPCNT2 & (DISP_OBJWIN | DISP_OBJ | DISP_BG0 | DISP_BG2 | DISP_BG3), 0u);
    EXPECT_NE(r.DISPCNT2 & DISP_BG1, 0u) << "the burst's picture stays";
    // The loop leaves Timer2 at EndTime without having run that frame, so the call after it is the
    // one that ends the burst and moves Index to the next row.
    for (w.Timer2 = burst.StartTime + 1; w.Timer2 < burst.EndTime; ++w.Timer2) cutOwn->Cut08NoiseMain(w);
    EXPECT_EQ(k->Gwk.Fade_status2, 500);
    EXPECT_EQ(w.Index, row);
    cutOwn->Cut08NoiseMain(w);
    EXPECT_EQ(k->Gwk.Fade_status2, 0);
    // DISP_BG0 is left out of this check because the scan lines switch that bit on their own
    // rhythm.
    EXPECT_EQ(r.DISPCNT2 & (DISP_OBJWIN | DISP_OBJ | DISP_BG1 | DISP_BG2 | DISP_BG3),
              DISP_OBJWIN | DISP_OBJ | DISP_BG1 | DISP_BG2 | DISP_BG3);
    EXPECT_EQ(w.Index, row + 1);
  }
  // Index now equals the size of the table, so this call also shows that an index behind the last
  // row is accepted.
  w.Timer2 = 50;  // past the table nothing starts again
  cutOwn->Cut08NoiseMain(w);
  EXPECT_EQ(k->Gwk.Fade_status2, 0);
}

TEST_F(NoiseCut, TheBurstsHoldIsNoFadeForTheTouchScreensFadeControl) {
  auto& r = k->Reg;
  k->Gwk.Fade_status2 = 500;
  // Values other than 0, so that a single write by the fade control in the 40 calls would show.
  r.BRIGHT2 = -5, r.BLDY2 = 7, r.BLDCNT2 = 0x0408, r.BLDALPHA2 = 0x0A05;
  for (int f = 0; f < 40; ++f) k->Fade.FadeControl2();
  EXPECT_EQ(k->Gwk.Fade_status2, 500) << "only the cut ends it";
  EXPECT_EQ(r.BRIGHT2, -5);
  EXPECT_EQ(r.BLDY2, 7);
  EXPECT_EQ(r.BLDCNT2, 0x0408);
  EXPECT_EQ(r.BLDALPHA2, 0x0A05);
}

// Timer stands still at the fade's time while the fade runs. Steps fall on frames whose
// System_timer divides by 3: the first takes BLDALPHA2 from 0x000F to 0x010E, the fourteenth to
// 0x0E01, and the fifteenth ends the fade, puts the registers back and lets Timer go on.
TEST_F(NoiseCut, EachCrossFadeWaitsAtItsTimeForFifteenAlignedFrames) {
  OPDEMO04_WK& w = *Wk();
  auto& r = k->Reg;
  for (std::uint32_t time : {32u, 64u, 97u}) {
    SCOPED_TRACE(time);
    w.Timer = time;
    r.BLDALPHA2 = 0x000F, r.BLDCNT2 = 0x0408;
    int aligned = 0;
    std::uint16_t eva = 15;
    for (int f = 0; f < 100 && w.Timer == time; ++f, ++k->Gwk.System_timer) {
      const bool at = k->Gwk.System_timer % 3 == 0;
      cutOwn->Cut08BgCrossFadeSet(w);
      EXPECT_EQ(k->G2()->BGBlendType, Blend::ONLY_1ST);
      if (!at) continue;
      // Counted before the break below, so that the frame which ends the fade is included: 14
      // steps and the end make 15.
      ++aligned;
      if (w.Timer != time) break;
      EXPECT_EQ(r.BLDALPHA2 & 0x1F, --eva);
      EXPECT_EQ(r.BLDALPHA2 >> 8, 15 - eva);
      EXPECT_EQ(r.BLDCNT2, 0x0448);
      // From the second time on the flag is still 1 from the fade before, so the fade itself has
      // to clear it.
      EXPECT_EQ(k->VRAM_TRANS_FLG, 0);
    }
    EXPECT_EQ(aligned, 15);
    EXPECT_EQ(w.Timer, time + 1);
    EXPECT_EQ(r.BLDALPHA2, 0x000F);
    EXPECT_EQ(r.BLDCNT2, 0x0408);
    EXPECT_EQ(k->VRAM_TRANS_FLG, 1);
  }
  // After the last one the count goes on and no fade starts.
  for (int f = 0; f < 200; ++f, ++k->Gwk.System_timer) cutOwn->Cut08BgCrossFadeSet(w);
  // The last fade leaves Timer at 98, and each of the 200 calls adds one.
  EXPECT_EQ(w.Timer, 98u + 200u);
  EXPECT_EQ(r.BLDCNT2, 0x0408);
}

TEST_F(NoiseCut, TheCutZoomsOutWithItsSoundsAndHandsBackAfterTheRestore) {
  StartCut(8);
  auto& r = k->Reg;
  // Holds for each step the first frame after which it was seen, or -1 while it has not been
  // reached.
  std::vector<int> stepStart(8, -1);
  int zoomSteps = 0;
  std::int32_t lastScale = t::CUT08_BG_SCALE_START;
  for (int f = 1; f < 1200 && !Ended(); ++f) {
    Own8();
    if (Ended()) break;
    const auto step = k->Mess.op_rno_1;
    if (stepStart[step] < 0) stepStart[step] = f;
    if (Wk()->ABgPrm[0].Scale != lastScale) ++zoomSteps, lastScale = Wk()->ABgPrm[0].Scale;
    // Step 6 waits for the closing effect, and the loop would run to its limit if the effect were
    // not stopped here.
    if (step == 6) Stop(Wk()->pObjWk[0]);
  }
  ASSERT_TRUE(Ended());
  EXPECT_EQ(k->Mess.op_rno_1, 0);
  EXPECT_EQ(zoomSteps, 37);
  EXPECT_EQ(lastScale, t::CUT08_BG_SCALE_EXIT);
  // The expected register is computed from the final scale with the engine's own function, so the
  // test depends on the two agreeing and not on a number written down here.
  kx::nitro::REG_WK want;
  kx::graphics::SetAffineBGPrmBG3PA2(want, Wk()->ABgPrm[0]);
  EXPECT_EQ(r.BG3PA2, want.BG3PA2);
  EXPECT_EQ(stepStart[1], 1);
  EXPECT_EQ(stepStart[3], 2 + 60);
  // 199 at the scan lines, 204 at the zoom's 25th step, 200 with the moving noise, 201 at its end.
  ASSERT_EQ(k->played.size(), 4u);
  EXPECT_EQ(k->played[0], (Sounds::Played{199, 2}));
  EXPECT_EQ(k->played[1].se, 204u);
  EXPECT_EQ(k->played[2], (Sounds::Played{200, stepStart[5]}));
  EXPECT_EQ(k->played[3], (Sounds::Played{201, stepStart[6]}));
  EXPECT_EQ(Wk()->ScanLineTexture, nullptr) << "dropped at the restore";
  // This 204 is an object's number and not the sound of the same number checked above.
  EXPECT_EQ(k->KX_FindObjWork(204), nullptr);
  EXPECT_EQ(Specks(), 0);
  EXPECT_EQ(r.BRIGHT2, 0);
  EXPECT_EQ(r.BRIGHT, 0);
}

TEST_F(NoiseCut, TheMovingNoiseStartsAtFrame360AndLasts160Frames) {
  StartCut(8);
  int noiseAt = -1, closeAt = -1;
  for (int f = 1; f < 1200 && closeAt < 0; ++f) {
    // Read before the frame, because the cut raises Timer2 as it runs.
    const std::uint32_t timer2 = Wk()->Timer2;
    Own8();
    if (noiseAt < 0 && k->Mess.op_rno_1 == 5) {
      noiseAt = f;
      EXPECT_EQ(timer2, t::CUT08_NOISE_BG_TIME);
      EXPECT_EQ(Specks(), 0) << "the specks go with the moving noise";
      EXPECT_EQ(k->Reg.DISPCNT2 & (DISP_OBJWIN | DISP_BG2 | DISP_BG3), 0u);
      // The low two bits of a background control register are its priority, and 3 puts the moving
      // noise behind the other layers.
      EXPECT_EQ(k->Reg.BG1CNT2 & 3, 3);
      EXPECT_EQ(k->G2()->BGBlendType, Blend::RESET);
    }
    if (k->Mess.op_rno_1 == 6) closeAt = f;
  }
  // Step 5 is entered in one frame and left 161 frames later: 160 frames of noise and the frame
  // that moves on.
  EXPECT_EQ(closeAt - noiseAt, 161);
}

TEST_F(NoiseCut, TheScanLinesFlickerOnEvenFramesThenEveryFrame) {
  StartCut(8);
  int checked = 0;
  for (int f = 1; f < 700 && k->Mess.op_rno_1 < 6; ++f) {
    const auto before = k->Reg.DISPCNT2 & DISP_BG0;
    // Taken before Own8, which raises the timer at its end; afterwards the parity would be the
    // wrong one.
    const bool even = k->Gwk.System_timer % 2 == 0;
    const auto stepBefore = k->Mess.op_rno_1;
    bool burst = false;
    for (const auto& b : t::Cut08NoiseTbl) burst = burst || b.StartTime == Wk()->Timer2;
    Own8();
    const auto step = k->Mess.op_rno_1;
    // The set-up and a burst's start switch the lines themselves.
    if (stepBefore == 0 || step == 6 || burst) continue;
    const bool toggled = (k->Reg.DISPCNT2 & DISP_BG0) != before;
    SCOPED_TRACE(f);
    if (step <= 4) {
      EXPECT_EQ(toggled, even);
    } else {
      EXPECT_TRUE(toggled);
    }
    ++checked;
  }
  // Makes sure the skipped frames above did not leave the test with next to nothing to check.
  EXPECT_GT(checked, 500);
}

TEST_F(NoiseCut, TheTextureListAfterTheRestoreIsTheOneBeforeTheCut) {
  auto tex = plat::render::Texture::FromImage(plat::Image(4, 4, 0xFFFFFFFF), "t");
  // A loader that gives the same small picture for every number, so that loading works without a
  // pack.
  k->Tex = kx::graphics::KorvexTexture([tex](std::uint16_t) { return tex; });
  ASSERT_TRUE(k->Tex.KX_LoadTexture(3, "panel_a", 0));
  ASSERT_TRUE(k->Tex.KX_LoadTexture(5, "panel_b", 1));
  StartCut(8);
  // The cut takes its record of the list in this frame, so the changes below have to come after
  // it.
  Own8();
  // What the cut's own screens load in between is gone after the restore.
  k->Tex.KX_FreeTextureByName("panel_a");
  ASSERT_TRUE(k->Tex.KX_LoadTexture(9, "cut_only", 0));
  for (int f = 0; f < 1200 && !Ended(); ++f) {
    Own8();
    if (k->Mess.op_rno_1 == 6) Stop(Wk()->pObjWk[0]);
  }
  ASSERT_TRUE(Ended());
  std::vector<std::string> names;
  for (const auto& e : k->Tex.LoadTextureInfo) names.push_back(e->name + "/" + std::to_string(e->keyId));
  // Names, keys and order must all return: panel_a is loaded again although it was freed, and
  // cut_only is gone.
  EXPECT_EQ(names, (std::vector<std::string>{"panel_a/3", "panel_b/5"}));
  EXPECT_EQ(k->Tex.texRecInfo.num, 0) << "the record is spent";
}

TEST_F(NoiseCut, AFullPoolNeitherHoldsTheCutNorSetsASpeck) {
  FillPool();
  kxtest::ErrorLogCapture log;
  StartCut(8);
  int f = 0;
  // No effect is stopped here: the slot is null, and the wait has to pass by itself.
  for (; f < 1200 && !Ended(); ++f) Own8();
  ASSERT_TRUE(Ended()) << "the closing effect the pool could not give counts as finished";
  EXPECT_EQ(Wk()->NoiseNum, 0u);
  EXPECT_EQ(Ours(log, "opening demo 4 cut 8"), 2) << "one for the specks, one for the closing effect";
}

TEST_F(NoiseCut, TheSlotsTheCutUsesNeverNameTheEmptyRow) {
  kxtest::ErrorLogCapture log;
  StartCut(8);
  for (int f = 0; f < 1200 && !Ended(); ++f) {
    Own8();
    if (k->Mess.op_rno_1 == 6) Stop(Wk()->pObjWk[0]);
  }
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Ours(log, "picture slot"), 0);
  // A slot naming the empty row, or one past the table, loads nothing and says so.
  kx::cinema::OP4_BG_DATA empty{5}, past{9};
  // One call with two bad slots has to log twice, once for each.
  cutOwn->Cut08BgSet(&empty, &past);
  EXPECT_EQ(Ours(log, "picture slot"), 2);
}

TEST_F(NoiseCut, TheReplaysRunWithoutNoiseOrFlicker) {
  struct Case {
    std::uint16_t cut;
    int setUpFrame;  // the frame that reaches step 2
  };
  for (const Case c : {Case{11, 11}, Case{16, 2}}) {
    SCOPED_TRACE(c.cut);
    // The case before has removed the music player, so the second replay needs this start of its
    // own.
    Cut(0);  // a fresh record and music player
    ASSERT_NE(k->KX_FindObjWork(t::OBJID_OP2_SND), nullptr);
    StartCut(c.cut);
    auto& r = k->Reg;
    std::vector<int> stepStart(8, -1);
    bool sawHold = false, brightLow = false;
    std::vector<int> barReq;
    int f = 1;
    for (; f < 1200 && !Ended(); ++f) {
      const auto bg0 = r.DISPCNT2 & DISP_BG0;
      const auto stepBefore = k->Mess.op_rno_1;
      Frame();
      if (Ended()) break;
      const auto step = k->Mess.op_rno_1;
      if (stepStart[step] < 0) stepStart[step] = f;
      if (f == 1 || f == c.setUpFrame) barReq.push_back(k->SwWk.bar_req);
      if (stepBefore >= 2 && step <= 5) {
        EXPECT_EQ(r.DISPCNT2 & DISP_BG0, bg0) << "no flicker";
      }
      if (step == 2 && f == c.setUpFrame) brightLow = r.BRIGHT2 == -16;
      // The replay still goes through the hold of 500 on the touch screen, but only from step 6
      // on.
      if (step >= 6) sawHold = sawHold || k->Gwk.Fade_status2 == 500;
      EXPECT_EQ(Specks(), 0);
    }
    ASSERT_TRUE(Ended());
    EXPECT_EQ(k->KX_FindObjWork(t::OBJID_OP2_SND), nullptr) << "the music player goes";
    EXPECT_EQ(stepStart[2], c.setUpFrame);
    EXPECT_TRUE(brightLow);
    EXPECT_EQ(stepStart[6], stepStart[5] + 1) << "step 5 passes in its first frame";
    EXPECT_TRUE(sawHold);
    EXPECT_EQ(k->Gwk.Fade_status2, 0);
    EXPECT_EQ(r.BRIGHT2, 0);
    EXPECT_EQ(barReq, (std::vector<int>{4, 2})) << "the bar hidden, then back";
    EXPECT_EQ(r.DISPCNT2 & (DISP_BG0 | DISP_BG3), DISP_BG0 | DISP_BG3);
    EXPECT_EQ(Wk()->ScanLineTexture, nullptr);
    // The break above leaves f at the number of the ending frame, so Timer2 must have been raised
    // in every frame, the last included.
    EXPECT_EQ(Wk()->Timer2, static_cast<std::uint32_t>(f));
    EXPECT_TRUE(k->played.empty());
  }
}

TEST_F(NoiseCut, TheReleaseDropsOnlyTheDemosPicture) {
  ASSERT_NE(Wk()->ScanLineTexture, nullptr);
  kx::cinema::OpDemo4Cut08::Cut08BgRelease(k->Mess);
  // Dropped from the record only; the record itself stays.
  EXPECT_EQ(Wk()->ScanLineTexture, nullptr);
  Korvex::MESSAGE_WK other;
  // No record at all, and then one that is not this demo's, must both pass without effect.
  kx::cinema::OpDemo4Cut08::Cut08BgRelease(other);
  other.pOpDemoWk = std::make_shared<kx::script::OPDEMO_WK_BASE>();
  kx::cinema::OpDemo4Cut08::Cut08BgRelease(other);
  EXPECT_NE(other.pOpDemoWk, nullptr);
}

TEST_F(NoiseCut, TheDemosTableRunsTheNoiseCuts) {
  for (std::uint16_t no : {8, 11, 16}) {
    SCOPED_TRACE(no);
    Cut(0);
    Cut(no);
    EXPECT_FALSE(Ended());
    // A number outside the table would end at once with the step at 0, so a step other than 0
    // shows that the cut's own code ran.
    EXPECT_NE(k->Mess.op_rno_1, 0);
  }
}

}  // namespace
