// The second opening demo's cuts on an engine with fake movies: the
// hand-over to the event window, the title's hold on the sound table, the wheel's cuts, the
// movie cuts and their ends, the zoom and the scroll, the rain scene and its tear-down, the
// closing movie's sounds, a record lost to a restore, and the real sound-table program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cinema/cinema_links.h"
#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/cinema/fake_movie.h"
#include "tests/cinema/opening_demo_cuts.h"
#include "tests/script/interp_fixture.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace {

namespace t = kx::tables;
using kx::cinema::OPDEMO02_WK;
using kx::cinema::OpeningDemo2;
using kx::nitro::OBJ_WORK;
using kxtest::FakeMovie;

constexpr double kFrameMs = 1000.0 / 60;
// A movie frame (2/30 s) in milliseconds, for positions set by hand.
constexpr double kMovieFrameMs = 2000.0 / 30;

struct Heard {
  std::string what;
  std::uint32_t no;
  int frame;
  bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Heard& h) { return o << h.what << ' ' << h.no << " @" << h.frame; }

class HearingKorvex : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se_no) override { heard.push_back({"play", se_no, frame}); }
  void Se_stop(std::uint32_t se_no, std::uint32_t) override { heard.push_back({"stop", se_no, frame}); }
  void BgmRequest(std::uint32_t tune, std::uint32_t, std::uint32_t) override { heard.push_back({"bgm", tune, frame}); }
  void BgmStop() override { heard.push_back({"bgm stop", 0, frame}); }
  std::vector<Heard> heard;
  int frame = 0;
};

using kxtest::DemoErrors;

class OpeningDemo2Test : public testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    links().vxm.SetOpener([this](std::uint32_t no, int type) -> std::unique_ptr<IMovieTexture> {
      if (refuseMovies) return nullptr;
      auto m = std::make_unique<FakeMovie>(movieMs);
      opened.push_back({no, type});
      return m;
    });
    k->MessageConstruction();
    // A message for the windows' hand-over to start.
    const auto block = kxtest::BuildBlock({std::vector<std::uint16_t>(64, 0)});
    kxtest::PutBlock(*k, k->work_mess_buff, block);
    kxtest::PutBlock(*k, k->work_mess_buff2, block);
    kxtest::PutBlock(*k, k->work_sys_mess_buff, block);
    k->Obj.Obj_init();
    for (auto* m : {&k->Mess, &k->Mess2}) m->opdemo_no = 2;
    k->Mess2.mes_type = 1;
    k->Mess.index.num = 40;
  }
  kx::cinema::CinemaLinks& links() { return static_cast<kx::cinema::CinemaLinks&>(k->Films()); }
  OpeningDemo2& demo() { return links().demo2; }
  kx::engine::MESSAGE_WK& Active() { return k->Get_Active_Mess(); }
  OPDEMO02_WK* Wk() { return dynamic_cast<OPDEMO02_WK*>(Active().pOpDemoWk.get()); }
  FakeMovie* Movie() { return static_cast<FakeMovie*>(links().vxm.pVx().mainHandle.get()); }

  // Cut 0 on the main window, as the script starts the demo.
  void Start() {
    Cut(0);
    ASSERT_EQ(&Active(), &k->Mess2);
    ASSERT_NE(Wk(), nullptr);
  }
  // Starts a cut on the active window as the script's opcode does when it is reached.
  void Cut(std::uint16_t no) {
    Active().opdemo_no = 2;
    Active().op_rno_0 = no;
    running_ = &Active();
    start_ = running_->index.num;
    Frame();
  }
  void Frame() {
    ++k->frame;
    if (demoRuns) k->Films().OpDemoMain(*running_);
    if (objects) k->KX_ObjMove();
    if (FakeMovie* m = Movie(); m && tickMovie) m->Step(kFrameMs);
    k->clearDeadWork();
    ++k->Gwk.System_timer;
  }
  bool Ended() const { return running_->index.num != start_; }
  // Frames run until the cut ends; -1 when it has not ended after limit.
  int RunToEnd(int limit = 3000) {
    int f = 0;
    return kxtest::RunUntil([&] { Frame(), ++f; }, [&] { return Ended(); }, limit) ? f : -1;
  }
  void Frames(int n) { kxtest::RunFrames([&] { Frame(); }, n); }
  OBJ_WORK* Find(std::uint16_t id) { return k->KX_FindObjWork(id); }

  // Without screens: the windows' hand-over loads no window pictures.
  std::unique_ptr<HearingKorvex> k = std::make_unique<HearingKorvex>();
  std::vector<std::pair<std::uint32_t, int>> opened;
  int movieMs = 2000;
  bool refuseMovies = false, objects = false, tickMovie = true, demoRuns = true;
  kx::engine::MESSAGE_WK* running_ = nullptr;
  std::int32_t start_ = 0;
};

TEST_F(OpeningDemo2Test, CutZeroHandsTheScriptToTheEventWindowWithTheRecordAndTheSoundTable) {
  Start();
  EXPECT_EQ(k->Gwk.Mess_active_win, 1);
  EXPECT_EQ(k->Mess2.index.num, 40 + 6) << "the event window reads past the opcode";
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->Reg.BRIGHT, -16);
  EXPECT_EQ(k->Reg.BRIGHT2, -16);
  EXPECT_EQ(k->Reg.BG1CNT2, 0x1B0D);
  EXPECT_EQ(k->Reg.DISPCNT2 & 0x800u, 0u);
  OBJ_WORK* snd = Find(OpeningDemo2::OBJID_OP2_SND);
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->pTgt.Get<t::OPDEMO_SNDFADETBL>(), t::OpDemo2SndTbl.data());
  EXPECT_EQ(snd->pPrt.Get<OPDEMO02_WK>(), Wk());
  EXPECT_EQ(snd->free32().Get(0), 22u);
}

TEST_F(OpeningDemo2Test, CutZeroWithTheEventWindowActiveOnlyMovesItsScriptOn) {
  k->Gwk.Mess_active_win = 1;
  k->Mess2.index.num = 70;
  k->Reg.BRIGHT = 0;
  Cut(0);
  EXPECT_EQ(k->Mess2.index.num, 70 + 6);
  EXPECT_EQ(k->Mess2.pOpDemoWk, nullptr);
  EXPECT_EQ(Find(OpeningDemo2::OBJID_OP2_SND), nullptr);
  EXPECT_EQ(k->Reg.BRIGHT, 0);
}

TEST_F(OpeningDemo2Test, WithoutItsRecordEveryCutEndsAtOnceLoggedOnceAndMakesNoWheel) {
  // As after a cut 0 that set nothing up, and as a restore hands a plain base record.
  for (bool restored : {false, true}) {
    SCOPED_TRACE(restored);
    kxtest::ErrorLogCapture log;
    k->Gwk.Mess_active_win = 1;
    k->Mess2.pOpDemoWk = restored ? std::make_shared<kx::script::OPDEMO_WK_BASE>() : nullptr;
    for (std::uint16_t cut = 1; cut <= 9; ++cut) {
      SCOPED_TRACE(cut);
      Cut(cut);
      EXPECT_TRUE(Ended());
    }
    EXPECT_EQ(Find(OpeningDemo2::OBJID_OP2WHEEL), nullptr);
    EXPECT_TRUE(opened.empty()) << "no movie opened";
    EXPECT_LE(DemoErrors(log), 1u);
  }
}

TEST_F(OpeningDemo2Test, ACutPastTheTableIsSkipped) {
  Start();
  kxtest::ErrorLogCapture log;
  Cut(11);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(DemoErrors(log), 1u);
}

TEST_F(OpeningDemo2Test, TheTitleHoldsTheSoundTableThenTheWheelWaitsFadesInAndApproaches) {
  Start();
  Cut(1);
  OBJ_WORK* snd = Find(OpeningDemo2::OBJID_OP2_SND);
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->free32().Get(3), 1u) << "paused while the title runs";
  auto* w = Wk();
  w->TitleStep = 4;  // the title done
  k->Gwk.System_timer = 1;
  Frame();  // the title reports done
  Frame();  // the wheel is set
  OBJ_WORK* wheel = Find(OpeningDemo2::OBJID_OP2WHEEL);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->pPrt.Get<kx::engine::OPDEMO_WHEEL_WK>(), static_cast<kx::engine::OPDEMO_WHEEL_WK*>(w));
  EXPECT_EQ(w->Pos.z, 77824);
  EXPECT_EQ(w->RotZSpeed, 90u);
  EXPECT_EQ(w->TransZSpeed, 6u);
  EXPECT_EQ(wheel->cnt0, 100);
  EXPECT_EQ(k->Reg.BRIGHT2, -16);
  int wait = 0;
  while (running_->op_rno_1 == 2 && wait < 200) Frame(), ++wait;
  EXPECT_EQ(wait, 61) << "counts 0 to 60";
  // Sixteen steps on frames that are multiples of four, then the one that sees 0.
  std::vector<std::uint32_t> steps;
  int fade = 0;
  while (running_->op_rno_1 == 3 && fade < 200) {
    const std::int16_t before = k->Reg.BRIGHT2;
    const std::uint32_t now = k->Gwk.System_timer;
    Frame(), ++fade;
    if (k->Reg.BRIGHT2 != before) steps.push_back(now % 4);
  }
  EXPECT_EQ(steps, std::vector<std::uint32_t>(16, 0));
  EXPECT_EQ(k->Reg.BRIGHT, 0);
  w->SndCounter = 5, w->SndTblIndex = 2;
  EXPECT_EQ(RunToEnd(), 101) << "100 counted down, then the end";
  EXPECT_EQ(w->OldSndCnt, 5u);
  EXPECT_EQ(w->OldSndIndex, 2u);
  EXPECT_NE(Find(OpeningDemo2::OBJID_OP2WHEEL), nullptr) << "the wheel stays for the movie cut";
}

TEST_F(OpeningDemo2Test, MovieCutsPlayTheirMovieAndCountTheirWait) {
  struct Case {
    std::uint16_t cut;
    std::uint32_t movie, wait;
    bool black, fade;
  };
  for (const Case c : {Case{2, 2, 7, false, true}, Case{4, 1, 7, true, true}, Case{6, 4, 22, true, false}}) {
    SCOPED_TRACE(c.cut);
    Start();
    k->Reg.BRIGHT2 = 5;
    demo().SetWheel(k->Mess2, {}, 0, 0);
    Cut(c.cut);
    EXPECT_EQ(Find(OpeningDemo2::OBJID_OP2WHEEL), nullptr) << "the wheel went";
    EXPECT_EQ(k->Reg.BRIGHT2, c.black ? -16 : 5);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), (std::pair<std::uint32_t, int>{c.movie, 5}));
    EXPECT_EQ(k->SwWk.bank, 3);
    EXPECT_EQ(k->Sys.frameRate, 1);
    EXPECT_EQ(k->Reg.DISPCNT2, 0x10005u | 0x800u);
    Frame();
    EXPECT_EQ(k->Reg.BRIGHT2, 0);
    while (running_->op_rno_1 == 2) Frame();
    EXPECT_TRUE(Movie()->end) << "played to its end";
    k->Gwk.Fade_status2 = 0;
    EXPECT_EQ(RunToEnd(), static_cast<int>(c.wait));
    EXPECT_EQ(k->Reg.DISPCNT2, 0x11908u);
    EXPECT_EQ(k->SwWk.bank, 4);
    EXPECT_EQ(k->Sys.frameRate, 0);
    EXPECT_EQ(k->Reg.BLDCNT2, 0x944);
    EXPECT_EQ(k->Reg.BLDALPHA2, 0x1F04);
    EXPECT_EQ(running_->cnt, 0u);
    EXPECT_EQ(links().vxm.pVx().videoHandle, nullptr) << "terminated";
    EXPECT_EQ(k->Gwk.Fade_status2 != 0, c.fade);
    k->Mess2.pOpDemoWk.reset();
    k->Gwk.Mess_active_win = 0;
  }
}

TEST_F(OpeningDemo2Test, AMovieCutWithNoMovieOpenEndsAfterItsWait) {
  refuseMovies = true;
  Start();
  Cut(2);
  EXPECT_EQ(RunToEnd(100), 2 + 7);
}

TEST_F(OpeningDemo2Test, MovieCutsResumeTheSoundTablePastItsPauseRow) {
  Start();
  OBJ_WORK* snd = Find(OpeningDemo2::OBJID_OP2_SND);
  auto words = snd->free32();
  words.Set(2, 3), words.Set(3, 1), words.Set(1, 12345);  // stopped on row 3
  Cut(2);
  EXPECT_EQ(words.Get(3), 0u);
  EXPECT_EQ(words.Get(2), 4u);
  EXPECT_EQ(words.Get(1), 615u * 60);
}

TEST_F(OpeningDemo2Test, SoundResumeCases) {
  Start();
  OBJ_WORK* snd = Find(OpeningDemo2::OBJID_OP2_SND);
  auto words = snd->free32();
  struct Case {
    std::uint32_t next, row, want_row, want_clock;
  };
  for (const Case c : {Case{0, 3, 3, 777}, Case{1, 11, 12, 780 * 60}, Case{1, 21, 22, 777}}) {
    SCOPED_TRACE(c.row);
    words.Set(1, 777), words.Set(2, c.row), words.Set(3, 1);
    demo().Set26_Resume(c.next);
    EXPECT_EQ(words.Get(3), 0u);
    EXPECT_EQ(words.Get(2), c.want_row);
    EXPECT_EQ(words.Get(1), c.want_clock) << "a row past the table leaves the clock";
  }
  k->Obj.KX_ObjKill(OpeningDemo2::OBJID_OP2_SND);
  k->clearDeadWork();
  demo().Set26_Resume(1);  // nothing to resume
}

TEST_F(OpeningDemo2Test, TheZoomUnderTheWheelStopsAtExactlyOne) {
  for (std::int32_t from : {5376, 4100}) {
    SCOPED_TRACE(from);
    Start();
    Cut(3);
    OBJ_WORK* wheel = Find(OpeningDemo2::OBJID_OP2WHEEL);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(Wk()->Pos.z, 73728);
    EXPECT_EQ(k->Reg.BLDY2, 5);
    Frame();
    EXPECT_EQ(k->Reg.DISPCNT2 & 0x40000003u, 0x40000003u);
    wheel->free32().Set(0, static_cast<std::uint32_t>(from));
    int zoomFrames = 0;
    while (running_->op_rno_1 == 2 && zoomFrames < 400) {
      const bool even = k->Gwk.System_timer % 2 == 0;
      const std::uint32_t before = wheel->free32().Get(0);
      Frame(), ++zoomFrames;
      if (!even) { EXPECT_EQ(wheel->free32().Get(0), before) << "odd frames leave it"; }
    }
    EXPECT_EQ(wheel->free32().Get(0), 4096u);
    EXPECT_EQ(k->Reg.BG3PA2, 256) << "written at 1.0";
    EXPECT_EQ(RunToEnd(), 1);
    k->Mess2.pOpDemoWk.reset();
    k->Gwk.Mess_active_win = 0;
  }
}

TEST_F(OpeningDemo2Test, TheScrollEndsInTheFrameItsColumnReaches24AfterSevenWraps) {
  Start();
  Cut(5);
  auto* w = Wk();
  EXPECT_EQ(w->BgPosX, 31u);
  EXPECT_EQ(w->Bg3Scale, 6144u);
  EXPECT_EQ(k->Reg.BLDY2, 10);
  EXPECT_EQ(w->Pos.z, 70181);
  Frame();
  EXPECT_EQ(k->Reg.DISPCNT2 & 0xC00u, 0xC00u);
  int wraps = 0, frames = 0;
  while (running_->op_rno_1 == 2 && frames < 1000) {
    const std::uint32_t col = w->BgPosX;
    Frame(), ++frames;
    wraps += w->BgPosX != col;
  }
  EXPECT_EQ(wraps, 7);
  EXPECT_EQ(w->BgPosX, 24u);
  EXPECT_LT(w->Bg2Scale, 9040u) << "still zooming";
  // The ending frame's registers were written from its own values.
  const float f = static_cast<float>(w->Bg3Scale) / 4096.0f;
  const auto c = static_cast<std::int32_t>(f * static_cast<float>(w->BgHOfs));
  const auto x = static_cast<std::uint32_t>((static_cast<std::int64_t>(w->Bg3Scale) * 24 * 8 + c) >> 12);
  kx::nitro::REG_WK want;
  kx::graphics::SetAffineBGPrmBG3(want, static_cast<std::int32_t>(w->Bg3Scale), x);
  kx::graphics::SetAffineBGPrmBG2(want, static_cast<std::int32_t>(w->Bg2Scale), 0);
  EXPECT_EQ(k->Reg.BG3X2, want.BG3X2);
  EXPECT_EQ(k->Reg.BG3PA2, want.BG3PA2);
  EXPECT_EQ(k->Reg.BG2PA2, want.BG2PA2);
  EXPECT_EQ(RunToEnd(), 1);
}

TEST_F(OpeningDemo2Test, TheRainSceneIsBuiltHandedBackAndTornDownOnCutEightsSecondCall) {
  Start();
  Cut(7);
  EXPECT_EQ(running_->op_rno_1, 1) << "no film ran: the screen is set up at once";
  EXPECT_EQ(k->Reg.BRIGHT2, 16);
  Frame();
  for (std::uint16_t id = 162; id <= 168; ++id) EXPECT_NE(Find(id), nullptr) << id;
  EXPECT_EQ(Find(166)->pos_x, -125);
  EXPECT_EQ(Find(166)->pos_y, 126);
  EXPECT_EQ(Find(168)->pos_y, 121) << "at its own row's place";
  EXPECT_EQ(Find(164)->pPrt.Get<kx::engine::BG_SCROLL_WK>()->PosX, 26);
  EXPECT_NE(Find(162)->pPrt.Get<kx::cinema::RAIN_WK>(), nullptr);
  EXPECT_EQ(k->Reg.BRIGHT, 15);
  EXPECT_EQ(k->Reg.BLDCNT, 0x1F44);
  Frame();
  EXPECT_EQ(running_->op_rno_1, 4);
  Find(162)->rno1 = 1;  // the rain has faded in
  Frame();
  EXPECT_EQ(running_->op_rno_1, 5);
  Frame();  // the main window takes the script and the record back
  EXPECT_EQ(k->Gwk.Mess_active_win, 0);
  EXPECT_NE(dynamic_cast<OPDEMO02_WK*>(k->Mess.pOpDemoWk.get()), nullptr);
  EXPECT_EQ(k->Mess.op_rno_1, 6);
  Cut(7);  // the main window reads the opcode again
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->Mess.op_rno_1, 0);

  Cut(8);
  EXPECT_FALSE(Ended()) << "the park has not stopped";
  Find(164)->rno0 = 4;
  Frame();
  EXPECT_TRUE(Ended()) << "the script goes on on the same frame";
  EXPECT_EQ(running_->op_rno_1, 1);
  running_->index.num = start_;  // the next call of cut 8
  Cut(8);
  EXPECT_FALSE(Ended());
  Find(164)->rno0 = 6;
  Frame();
  EXPECT_TRUE(Ended());
  for (std::uint16_t id = 162; id <= 168; ++id) EXPECT_EQ(Find(id), nullptr) << id;
  EXPECT_EQ(k->Reg.BRIGHT, -16);
  EXPECT_EQ(k->Reg.DISPCNT & 0x403u, 0u);
}

TEST_F(OpeningDemo2Test, TheClosingMoviePlaysEachSoundPairOnceWhateverItsFrameStep) {
  struct Case {
    const char* name;
    std::vector<int> frames;  // the movie's frame in each running frame
    std::vector<Heard> want;
  };
  // Frames of `want` count from the first running frame (1).
  const std::vector<Case> cases = {
      {"ByOne", {18, 19, 20, 21, 36, 37, 38, 39}, {{"play", 96, 3}, {"stop", 95, 3}, {"play", 92, 6}}},
      {"ByThree", {17, 20, 23, 35, 38}, {{"play", 96, 2}, {"stop", 95, 2}, {"play", 92, 5}}},
      {"JumpPastBoth", {10, 38, 39}, {{"play", 96, 2}, {"stop", 95, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    tickMovie = false;
    movieMs = 100000;
    Cut(9);  // frame 1: the movie is set up
    EXPECT_EQ(k->Sys.frameRate, 3);
    EXPECT_EQ(opened.back(), (std::pair<std::uint32_t, int>{7, 5}));
    Frame();  // its first picture
    k->heard.clear();
    const int base = k->frame;
    for (int f : c.frames) {
      Movie()->pos = (f - 0.5) * kMovieFrameMs;  // inside movie frame f
      Frame();
    }
    std::vector<Heard> want = c.want;
    for (auto& h : want) h.frame += base;
    EXPECT_EQ(k->heard, want);
    k->Mess2.pOpDemoWk.reset();
    k->Gwk.Mess_active_win = 0;
    tickMovie = true;
  }
}

TEST_F(OpeningDemo2Test, TheClosingMovieEndsAndPutsBothScreensBackAlsoWithNoMovie) {
  for (bool none : {false, true}) {
    SCOPED_TRACE(none);
    refuseMovies = none;
    Start();
    Cut(9);
    const int frames = RunToEnd(400);
    EXPECT_GT(frames, 0);
    if (none) { EXPECT_EQ(frames, 3); }
    EXPECT_EQ(k->Reg.DISPCNT2, 0x11908u);
    EXPECT_EQ(k->Reg.BRIGHT, -16);
    EXPECT_EQ(k->Reg.BRIGHT2, 0);
    EXPECT_EQ(k->Sys.frameRate, 0);
    EXPECT_NE(k->Reg.DISPCNT & 0x400u, 0u);
    ASSERT_FALSE(k->heard.empty());
    EXPECT_EQ(k->heard.back(), (Heard{"stop", 95, k->frame}));
    k->Mess2.pOpDemoWk.reset();
    k->Gwk.Mess_active_win = 0;
  }
}

TEST_F(OpeningDemo2Test, TheEndClearsTheRecordAndTheObjects) {
  Start();
  Cut(10);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(k->Mess2.pOpDemoWk, nullptr);
  EXPECT_EQ(Find(OpeningDemo2::OBJID_OP2_SND), nullptr);
  EXPECT_NE(k->Reg.DISPCNT & 0x1000u, 0u);
}

// The sound table by the scenario's own player: the title holds it, the rows fire at their
// frames, a pause row stops it and the movie cut's resume jumps over that row.
TEST_F(OpeningDemo2Test, TheRealSoundTablePlayerSoundsAtItsRowsFrames) {
  objects = true;
  Start();
  OBJ_WORK* snd = Find(OpeningDemo2::OBJID_OP2_SND);
  ASSERT_NE(snd, nullptr);
  Cut(1);
  Frames(30);
  EXPECT_EQ(snd->free32().Get(1), 60u) << "only cut 0's frame counted while the title ran";
  Wk()->TitleStep = 4;
  k->heard.clear();
  const int from = k->frame;
  Frame();  // the title lets go: row 0 (frame 1) fires in this frame
  demoRuns = false;
  kxtest::RunUntil([&] { Frame(); }, [&] { return snd->free32().Get(3) != 0; }, 700);
  // Row 2 stops sound 90 at the table's frame 580; the pause row 3 stops the player.
  EXPECT_EQ(k->heard, (std::vector<Heard>{{"stop", 90, from + 580}}));
  EXPECT_EQ(snd->free32().Get(2), 3u);
  EXPECT_EQ(k->frame, from + 581);
  Frames(30);
  EXPECT_EQ(k->heard.size(), 1u) << "paused";
  k->heard.clear();
  // The movie cut resumes it at row 4 (615); at half rate during the movie, rows 6 (stop 91
  // at 625) and 7 (music 12 at 628) come two frames per table frame later.
  demoRuns = true;
  Active().op_rno_1 = 0;
  Cut(2);
  const int resumed = k->frame;
  Frames(40);
  EXPECT_EQ(k->heard, (std::vector<Heard>{{"stop", 91, resumed + 20}, {"bgm", 12, resumed + 26}}));
}

}  // namespace
