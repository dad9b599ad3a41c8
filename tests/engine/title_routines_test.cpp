// The logo, title and save routines against stand-in screens and an in-memory preference store.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "app/framework/app_error.h"
#include "engine/sub_window_req.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {
namespace fs = std::filesystem;

// Records what the engine's title links are asked to do, so a test can count the requests and play
// the player's answer at a moment it picks. Counts run on through the whole test: a second ask
// shows as 2, and a step that asks for nothing leaves them as they were.
struct Screens {
  // Read through operator[], so a key that was never written reads as 0; for the terms this means
  // not yet accepted.
  std::map<std::string, int> prefs;
  int prefSaves = 0, popups = 0, resumeOffers = 0, saveScreens = 0, taps = 0, menus = 0, updates = 0;
  std::vector<int> episodeSelects;
  bool titleExists = false;
  // Empty until a routine asks for the pop-up, and calling an empty std::function throws. A test
  // therefore runs the asking step before it ends the pop-up or answers the offer.
  std::function<void()> popupEnd;
  std::function<void(bool)> resumeAnswer;
};

// Members are built in the order fh, k, s and destroyed in reverse, so the frame host outlives the
// engine. The links capture this and write to s; they are set in the constructor's body, when s
// already exists.
class TitleRoutines : public testing::Test {
 protected:
  TitleRoutines() : fh(kxtest::FrameHost::NoGame()), k(kxtest::MakeEngine()) {
    // Must come before WriteAt, since an ofstream creates no folders.
    k->CreateDirectory();
    auto& l = k->titleLinks;
    l.GetPreferenceInt = [this](const std::string& key) { return s.prefs[key]; };
    l.SetPreferenceInt = [this](const std::string& key, int v) { s.prefs[key] = v; };
    l.SavePreferences = [this] { ++s.prefSaves; };
    // Keeps the callback instead of running it. The pop-up thus stays open across frames until the
    // test calls popupEnd, which is how the waiting step can be observed.
    l.CreateConventionPop = [this](std::function<void()> end) { ++s.popups, s.popupEnd = std::move(end); };
    l.StartLoadResumption = [this](std::function<void(bool)> a) { ++s.resumeOffers, s.resumeAnswer = std::move(a); };
    l.StartSaveCommon = [this](bool) { ++s.saveScreens; };
    l.TitleScreenExists = [this] { return s.titleExists; };
    l.DispTapScreen = [this] { ++s.taps; };
    l.EnableMenu = [this] { ++s.menus; };
    l.UpdateTitle = [this] { ++s.updates; };
    l.EnableEpisodeSelectFade = [this](int c) { s.episodeSelects.push_back(c); };
  }
  // Runs whole engine frames, fades and dispatch included. Tests that call k->Logo, k->Title or
  // k->Save directly run one step of that routine and set the fade status by hand where it
  // matters.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) k->NitroMain();
  }
  // Sets the four routine numbers together. Numbers left out become 0, so a jump also drops the
  // sub-steps of the routine before it.
  void At(int r0, int r1, int r2 = 0, int r3 = 0) {
    Korvex::SET_RNO_0123(k->Gwk, std::uint8_t(r0), std::uint8_t(r1), std::uint8_t(r2), std::uint8_t(r3));
  }
  // Gives a file a known age by moving its write time back. The temporary stream closes at the end
  // of its statement, before the time is set; a later close would flush the body and stamp the
  // file with the present time.
  static void WriteAt(const std::string& path, int secondsAgo, const std::string& body = "saved") {
    std::ofstream(path, std::ios::binary) << body;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
  }

  kxtest::FrameHost fh;
  std::unique_ptr<Korvex> k;
  Screens s;
};

TEST_F(TitleRoutines, TheTermsAreAskedUntilAcceptedOnceThenNeverAgain) {
  At(0, 0);
  Frames(5);
  EXPECT_EQ(s.popups, 1);
  EXPECT_EQ(k->Gwk.Rno_1, 2) << "the logo waits for the pop-up";
  // The callback does its work at once, with no frame in between: it stores 1, saves the
  // preferences and moves the logo from its waiting step 2 on to step 1.
  s.popupEnd();
  EXPECT_EQ(s.prefs[Korvex::CONVENTION_KEY], 1);
  EXPECT_EQ(s.prefSaves, 1);
  EXPECT_EQ(k->Gwk.Rno_1, 1);

  // Back at step 0 with the stored 1, a single call moves on to step 1 and the pop-up count stays
  // at 1.
  At(0, 0);
  k->Logo(k->Gwk);
  EXPECT_EQ(s.popups, 1);
  EXPECT_EQ(k->Gwk.Rno_1, 1);
}

struct OfferCase {
  const char* name;
  // The larger number is the older file: 100 and 10 make the automatic save 90 seconds newer.
  int commonAgo, autoAgo;  // seconds ago; -1 no file
  const char* commonBody;
  bool offered;
};

class ResumeOffer : public TitleRoutines, public testing::WithParamInterface<OfferCase> {};

// Step 1 of the logo either makes the offer and waits in step 2, or skips to step 3. One direct
// call is enough, because the choice is made from the files on disk.
TEST_P(ResumeOffer, IsMadeOnlyWhenTheAutomaticSaveIsNewer) {
  const auto& c = GetParam();
  if (c.commonAgo >= 0) WriteAt(Korvex::FilePath_Data(), c.commonAgo, c.commonBody);
  if (c.autoAgo >= 0) WriteAt(Korvex::FilePath_Auto(), c.autoAgo);
  At(0, 1);
  k->Logo(k->Gwk);
  EXPECT_EQ(s.resumeOffers, c.offered ? 1 : 0);
  EXPECT_EQ(k->Gwk.Rno_1, c.offered ? 2 : 3);
}

// CommonMissing has no second date to compare and still leads to an offer. CommonDamaged has the
// ages of AutoNewer with another body, so it shows that the content of the common save does not
// hold the offer back.
INSTANTIATE_TEST_SUITE_P(Files, ResumeOffer,
                         testing::Values(OfferCase{"AutoNewer", 100, 10, "saved", true},
                                         OfferCase{"AutoOlder", 10, 100, "saved", false},
                                         OfferCase{"AutoMissing", 10, -1, "saved", false},
                                         OfferCase{"BothMissing", -1, -1, "saved", false},
                                         OfferCase{"CommonMissing", -1, 10, "saved", true},
                                         OfferCase{"CommonDamaged", 100, 10, "\x01", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TitleRoutines, AnsweringTheOfferYesResetsAndIdlesNoGoesOnToTheLogo) {
  WriteAt(Korvex::FilePath_Auto(), 1);
  At(0, 1);
  k->Logo(k->Gwk);
  // Any nonzero scenario will do: it makes the reset visible, which a scenario already at 0 could
  // not.
  k->Gwk.Scenario = 5;
  s.resumeAnswer(true);
  EXPECT_EQ(k->Gwk.Scenario, 0) << "the new-game reset ran";
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{0, 2}));
  Frames(3);
  EXPECT_EQ(k->Gwk.Rno_1, 2) << "idle while the screen loads";

  // Step 1 runs again and makes a new offer, which replaces the stored callback. The answers below
  // go to this second offer.
  At(0, 1);
  k->Logo(k->Gwk);
  s.resumeAnswer(false);
  EXPECT_EQ(k->Gwk.Rno_1, 3);
  // The first answer already took the logo out of step 2, so a late or doubled answer must not
  // move it again.
  s.resumeAnswer(false);
  EXPECT_EQ(k->Gwk.Rno_1, 3) << "a second answer changes nothing";
}

class LogoTime : public TitleRoutines, public testing::WithParamInterface<int> {};

// The hold is written as 120 frames of a 60 Hz clock and converted to the display rate. At 30 fps
// it is 120 * 30 / 60 = 60 frames and one more for the fade, 61; at 60 fps it is 121.
TEST_P(LogoTime, HoldsInLogicalFramesAtTheDisplayRate) {
  const int fps = GetParam();
  k->titleLinks.GameLoopCount = [fps](int f) { return f * fps / 60; };
  // The terms count as accepted, otherwise the logo would wait for a pop-up that nobody ends.
  s.prefs[Korvex::CONVENTION_KEY] = 1;
  At(0, 0);
  // Bounds the loops, so a logo that stops moving fails the test instead of hanging it. The first
  // loop ends when step 5 is reached and the fade in is over, which is where the hold begins.
  int guard = 0;
  while (!(k->Gwk.Rno_1 == 5 && k->Gwk.Fade_status == 0) && ++guard < 200) Frames(1);
  ASSERT_LT(guard, 200);
  // Raised just before each frame, and left alone once step 5 is over because the && stops first.
  // It therefore equals the number of frames run in step 5.
  int held = 0;
  while (k->Gwk.Rno_1 == 5 && ++held < 400) Frames(1);
  EXPECT_EQ(held, 120 * fps / 60 + 1) << "the hold, then the frame that starts the fade out";
  guard = 0;
  while (k->Gwk.Rno_0 == 0 && ++guard < 200) Frames(1);
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Rates, LogoTime, testing::Values(30, 60),
                         [](const auto& i) { return "Fps" + std::to_string(i.param); });

TEST_F(TitleRoutines, AfterARebootTheLogoLeavesStraightForTheTitle) {
  k->Sys.ignition = 1;
  At(0, 4);
  k->Logo(k->Gwk);
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{1, 0}));
  // The same step 4 with the third routine number at 1: this is what tells the return from the
  // progress write apart from a first arrival.
  At(0, 4, 1);
  k->Logo(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 5) << "coming back through the progress write shows the logo";
}

TEST_F(TitleRoutines, TitleWaitsForItsScreenThenANewTouchOpensTheMenu) {
  At(1, 0);
  k->Gwk.Scenario = 9;
  k->Title(k->Gwk);
  EXPECT_EQ(k->Gwk.Scenario, 0) << "the new-game reset";
  EXPECT_EQ(k->Gwk.Rno_1, 1);
  // One step a call: 1 to 2, then 2 to 3. Step 3 is where the routine waits for the title screen.
  k->Title(k->Gwk), k->Title(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 3);
  k->Title(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 3) << "no title screen yet";
  s.titleExists = true;
  k->Title(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 5);
  EXPECT_EQ(s.taps, 1);
  EXPECT_EQ(k->Reg.DISPCNT, 0x11900u);
  // No whole frame runs in this test, so the fade is ended by hand; the touch checks that follow
  // are made with the fade over.
  k->Gwk.Fade_status = 0;
  k->TpWk.state = 2;  // held since before
  k->Title(k->Gwk);
  EXPECT_EQ(s.menus, 0);
  k->TpWk.state = 4;
  k->Title(k->Gwk);
  EXPECT_EQ(s.menus, 1);
  EXPECT_EQ(k->Gwk.Rno_1, 4);
  k->Title(k->Gwk);
  EXPECT_EQ(s.updates, 1);
  // The jump is followed by one more Title call, and the debug menu must be the current routine
  // after it.
  k->SET_RNO_TitleToDebugMenu();
  k->Title(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_DEBUG_MENU);
}

TEST_F(TitleRoutines, StepSixReopensTheEpisodeSelectOnTheNextChapterWithoutTheTapPrompt) {
  s.titleExists = true;
  // The fourth routine number carries the chapter just cleared: 2 makes the episode select open on
  // 2 + 1 = 3. The five calls lead from step 6 to the menu's step 4, and the select must be asked
  // for once along the way.
  At(1, 6, 0, 2);
  for (int i = 0; i < 5; ++i) k->Title(k->Gwk);
  EXPECT_EQ(s.episodeSelects, std::vector<int>{3});
  EXPECT_EQ(s.taps, 0);
  EXPECT_EQ(k->Gwk.Rno_1, 4);
  EXPECT_EQ(k->m_clearChaper, 0);
}

struct EpisodeCase {
  const char* name;
  int episode;
  // rno0 is the part that plays the scenario: 3 is the trial, 4 the investigation.
  std::uint8_t scenario, rno0;
};
class EpisodeStart : public TitleRoutines, public testing::WithParamInterface<EpisodeCase> {};

TEST_P(EpisodeStart, PicksTheFirstScenarioAndItsPart) {
  const auto& c = GetParam();
  // The last two numbers start nonzero, so the zeros expected below show that the episode start
  // cleared them.
  At(1, 4, 2, 3);
  k->EpisordStart(c.episode);
  EXPECT_EQ(k->Gwk.Scenario, c.scenario);
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1, k->Gwk.Rno_2, k->Gwk.Rno_3}),
            (std::array<std::uint8_t, 4>{c.rno0, 0, 0, 0}));
  EXPECT_EQ(k->SwWk.Top().Rno_0, 23);
  EXPECT_EQ(k->Bgwk[0].Bg256_no, kx::nitro::KorvexBg::BG_NONE) << "the title picture leaves the story screen";
}

// The episode number is not the scenario number: episode 3 begins at scenario 7 and episode 4 at
// 12. A number outside the range falls back to the first start, scenario 0 in part 3.
INSTANTIATE_TEST_SUITE_P(Episodes, EpisodeStart,
                         testing::Values(EpisodeCase{"FirstStart", 0, 0, 3}, EpisodeCase{"One", 1, 1, 3},
                                         EpisodeCase{"Two", 2, 2, 4}, EpisodeCase{"Three", 3, 7, 4},
                                         EpisodeCase{"Four", 4, 12, 4}, EpisodeCase{"OutOfRange", 9, 0, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TitleRoutines, ContinueFromEpisodeStartKeepsOnlyTheProgressFlags) {
  auto& saved = k->Swk.Gwk;
  saved.Scenario = 7;
  // Two different values show where slot 0 gets its content: after the continue it holds the 5 of
  // slot 30, and its own 9 is gone.
  saved.sw_move_flag[30] = 5, saved.sw_move_flag[0] = 9;
  saved.FW_Mess_flag[3] = 0xAB;
  // Neighbouring entries with different fates: entry 7 is carried over, entry 6 comes out as 0.
  saved.Sce_flag_3[7] = 0x77, saved.Sce_flag_3[6] = 0x66;
  saved.Cursol = 1;
  k->ContinueFromEpisodeStart();
  EXPECT_EQ(k->Gwk.Scenario, 7);
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);
  EXPECT_EQ(k->Gwk.sw_move_flag[0], 5);
  EXPECT_EQ(k->Gwk.sw_move_flag[30], 5);
  EXPECT_EQ(k->Gwk.FW_Mess_flag[3], 0xABu);
  EXPECT_EQ(k->Gwk.Sce_flag_3[7], 0x77u);
  EXPECT_EQ(k->Gwk.Sce_flag_3[6], 0u);
  EXPECT_EQ(k->Gwk.Cursol, 0);
}

TEST_F(TitleRoutines, AContinueWithoutAnAutomaticSaveFailsAndChangesNothing) {
  At(1, 4);
  k->Gwk.Scenario = 3;
  // The failure must come before the first change to the live work, which is why scenario and
  // routine are compared with their old values afterwards.
  EXPECT_ANY_THROW(k->EpisodeContinue(false));
  EXPECT_EQ(k->Gwk.Scenario, 3);
  EXPECT_EQ(k->Gwk.Rno_0, 1);
}

// The investigation asks for its menu, which carries the save button (button 49 of its sets):
// no rectangle of its own, however often the part is entered (a continue from the episode's
// start asks for the scene again). Its save gate is the investigation's own tests' case.
TEST_F(TitleRoutines, TheInvestigationAsksForItsMenuAndRegistersNoSaveButton) {
  kxtest::InstallLibraries(*k);
  int scenes = 0;
  // Counts the request and drops the callback, so the scene never reports that it is ready. The
  // menu request must not depend on that.
  k->titleLinks.GoToSceneTantei = [&](std::function<void()>) { ++scenes; };
  k->Gwk.Scenario = 2;
  auto part = [&] { k->game_proc_tbl[Korvex::RNO0_TANTEI](k->Gwk); };
  for (int i = 0; i < 2; ++i) {
    // Cleared on each pass, so that the second entry has to make the request anew and cannot pass
    // on the first one's value.
    k->SwWk.req = 0;
    At(Korvex::RNO0_TANTEI, 0);
    part();
    EXPECT_EQ(k->SwWk.req, kx::engine::SW_REQ_TANTEI) << i;
  }
  EXPECT_EQ(scenes, 2);
  int rects = 0;
  // Bit 0 of flag marks a slot in use, so the sum is the number of registered rectangles.
  for (const auto& r : k->TpWk.TpCheckInfo) rects += r.flag & 1;
  EXPECT_EQ(rects, 0);
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);
}

// The trial asks for its court window, which carries the save button (it presses START): no
// rectangle of its own. START saves only at a page wait or a message end, the trial's routine
// numbers kept for the return.
TEST_F(TitleRoutines, TheTrialAsksForTheCourtWindowAndSavesAtAPageWait) {
  kxtest::InstallLibraries(*k);
  int scenes = 0;
  // Calls done at once, as if the scene had loaded instantly, so whatever waits for the scene can
  // go on within the same step.
  k->titleLinks.GoToSceneSaiban = [&](std::function<void()> done) {
    ++scenes;
    if (done) done();
  };
  auto trial = [&] { k->game_proc_tbl[Korvex::RNO0_SAIBAN](k->Gwk); };
  At(Korvex::RNO0_SAIBAN, 0);
  trial();
  EXPECT_EQ(k->Gwk.Rno_1, 1);
  EXPECT_EQ(k->SwWk.req, kx::engine::SW_REQ_HOUTEI);
  EXPECT_EQ(k->SwWk.Top().Rno_0, kx::engine::SW_IDLE) << "the idle window hands over to it";
  int rects = 0;
  for (const auto& r : k->TpWk.TpCheckInfo) rects += r.flag & 1;
  EXPECT_EQ(rects, 0);
  At(Korvex::RNO0_SAIBAN, 0);
  trial();  // entered again (a continue from the episode's start)
  EXPECT_EQ(scenes, 2);
  // Clears the fades and the window request, which leaves the key and the state of the text as the
  // conditions this part of the test varies.
  k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;
  k->SwWk.req = 0;
  k->Mess.status = 0;
  trial();
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_SAIBAN) << "no key, no save";
  k->TpTouchButtonInterruption();  // the court window's save button
  trial();
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_SAIBAN) << "the text still runs: no save";
  // The button is not pressed again. The pad is not read anew between these steps, so the earlier
  // key still counts and the message status alone turns the refusal into a save.
  k->Mess.status = Korvex::MES_ST_RT_WAIT;
  trial();
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{Korvex::RNO0_SAVE, 0}));
  EXPECT_EQ(k->Gwk.bgm_save_flag, 1);
  EXPECT_NE(k->Mess.meswk & 0x80, 0);
  EXPECT_EQ(k->Swk.Gwk.Rno_0, Korvex::RNO0_SAIBAN) << "the snapshot holds the part";
  k->SET_RNO_FromBackUp();
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{Korvex::RNO0_SAIBAN, 1}));
}

struct ContinueCase {
  const char* name;
  std::uint8_t saveInfo;
  bool isAuto;
  bool atSavedPoint;
};
class ContinueAfterLoad : public TitleRoutines, public testing::WithParamInterface<ContinueCase> {};

// A load resumes at the saved point when the save was made during play (or is the automatic
// one), else at the start of the saved episode.
TEST_P(ContinueAfterLoad, ResumesAtTheSavedPointOrTheEpisodesStart) {
  const auto& c = GetParam();
  int trialScenes = 0, investigationScenes = 0;
  k->titleLinks.GoToSceneSaiban = [&](std::function<void()>) { ++trialScenes; };
  k->titleLinks.GoToSceneTantei = [&](std::function<void()>) { ++investigationScenes; };
  k->Gwk.Scenario = 7;
  At(Korvex::RNO0_SAIBAN, 1);
  // The snapshot copies the live work as it is now, so scenario and routine numbers must be set
  // before it. Moving to the title afterwards makes the live numbers differ from the saved ones.
  k->CreateSaveWorkMain();
  k->CreateSaveWorkSub();
  At(Korvex::RNO0_TITLE, 4);
  k->Set_save_info(c.saveInfo);
  k->ContinueGameStart(c.isAuto);
  if (c.atSavedPoint) {
    EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{Korvex::RNO0_SAIBAN, 1}));
    EXPECT_EQ(trialScenes, 1);
  } else {
    // Scenario 7 starts with the investigation; its part asks for the scene on its first step.
    EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{Korvex::RNO0_TANTEI, 0}));
    EXPECT_EQ(trialScenes + investigationScenes, 0);
  }
  EXPECT_EQ(k->Gwk.Scenario, 7);
}

// Automatic and SavedAfterAClear both carry save info 0 and differ only in isAuto, which alone
// makes the first of them resume at the saved point.
INSTANTIATE_TEST_SUITE_P(Saves, ContinueAfterLoad,
                         testing::Values(ContinueCase{"SavedDuringPlay", 1, false, true},
                                         ContinueCase{"Automatic", 0, true, true},
                                         ContinueCase{"SavedAfterAClear", 0, false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TitleRoutines, SaveDuringPlayLocksTouchesUntilTheScreenClosesThenResumes) {
  At(Korvex::RNO0_SAIBAN, 2, 1, 0);
  // Keeps 3, 2, 1, 0 as the place to return to. It has to run before the jump to the save routine,
  // which overwrites the live numbers.
  k->SET_RNO_ToBackUp();
  At(Korvex::RNO0_SAVE, 0);
  k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;
  k->Save(k->Gwk);
  k->Save(k->Gwk);
  EXPECT_EQ(s.saveScreens, 1);
  EXPECT_TRUE(k->isSaveProcessing);
  EXPECT_TRUE(k->IsBlockTouches());
  k->Save(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 2) << "waits for the screen";
  k->SaveProcessingEnd(1);
  k->SwWk.req = 0;  // the save sub-window took its request
  // The touch lock is lifted and the kept numbers come back within these calls; one call would not
  // show the end of the closing steps.
  for (int i = 0; i < 4; ++i) k->Save(k->Gwk);
  EXPECT_FALSE(k->IsBlockTouches());
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1, k->Gwk.Rno_2}), (std::array<std::uint8_t, 3>{3, 2, 1}));
}

TEST_F(TitleRoutines, AFailedSaveOverADamagedFileIsRetriedWhileTheRoutineWaits) {
  std::vector<AppErrorType> reported;
  // The reporter outlives this test and holds a reference to a local vector, so it is set back to
  // null at the end.
  SetAppErrorReporter([&](AppErrorType t) { reported.push_back(t); });
  WriteAt(Korvex::FilePath_Data(), 10, "\x01" "damaged");
  At(Korvex::RNO0_SAVE, 0);
  k->Gwk.Fade_status = 0;
  k->Save(k->Gwk);
  auto& sw = k->Swk.SwWk;  // a snapshot paused in a sub-window routine with a re-entry step
  // stack is the index of the current entry in Rtn, so slot 2 is the one that describes the paused
  // routine.
  sw.stack = 2, sw.Rtn[2].Rno_0 = 10;
  k->Save(k->Gwk);
  int creates = 0;
  // Returns the error a write step should meet, 0 for none. The count rises at Create steps alone,
  // so the first attempt fails with a full disk and the second goes through.
  k->saveWriteFault = [&creates](plat::WriteStep st) {
    return st == plat::WriteStep::Create && ++creates == 1 ? ENOSPC : 0;
  };
  {
    kxtest::ErrorLogCapture log;
    EXPECT_FALSE(k->SaveCommon());
  }
  k->Save(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 2) << "the screen stays up after the failure";
  EXPECT_TRUE(k->SaveCommon()) << "yes on the failure pop-up writes again";
  // Empties the snapshot in memory, so the load has to find a readable file on disk.
  k->Swk.Clear();
  EXPECT_NO_THROW(k->LoadCommon());
  EXPECT_EQ(reported, std::vector<AppErrorType>{AppErrorType::LackOfLocalStorage});
  k->SaveProcessingEnd(1);
  k->Save(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 3);
  SetAppErrorReporter(nullptr);
}

struct ClearCase {
  const char* name;
  // cursor is the answer handed to SaveProcessingEnd: 1 goes on with the story, 0 returns to the
  // title.
  std::uint8_t scenario, sceEnd, cursor;
  std::array<std::uint8_t, 4> rno;
};
class SaveAfterClear : public TitleRoutines, public testing::WithParamInterface<ClearCase> {};

TEST_P(SaveAfterClear, FollowsTheChoiceAndTheScenarioEnd) {
  const auto& c = GetParam();
  // The third and fourth numbers at 1 mark a save after a clear; the save during play above enters
  // with both at 0.
  At(Korvex::RNO0_SAVE, 1, 1, 1);
  k->Gwk.now_chapter = 2;
  k->Gwk.Scenario = c.scenario;
  k->Mess.sce_end_flag = c.sceEnd;
  k->Gwk.Fade_status = 0;
  k->Save(k->Gwk);
  k->SaveProcessingEnd(c.cursor);
  k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;
  for (int i = 0; i < 4; ++i) k->Save(k->Gwk);
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1, k->Gwk.Rno_2, k->Gwk.Rno_3}), c.rno);
  EXPECT_EQ(k->Mess.sce_end_flag, 0);
}

// A result of 1, 6 sends the title to step 6 with the cleared chapter as fourth number, here 2
// from now_chapter, so the select opens on chapter 3. The end of scenario 1 gives chapter 1
// without the end flag and although now_chapter is 2.
INSTANTIATE_TEST_SUITE_P(Choices, SaveAfterClear,
                         testing::Values(ClearCase{"ScenarioEndOpensNextChapter", 3, 1, 1, {1, 6, 0, 2}},
                                         ClearCase{"NextPartOfTheEpisode", 3, 0, 1, {3, 0, 0, 0}},
                                         ClearCase{"FirstEpisodeEnd", 1, 0, 1, {1, 6, 0, 1}},
                                         ClearCase{"ToTheTitle", 3, 0, 0, {1, 0, 0, 0}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TitleRoutines, EpisodeClearShowsTheBackdropAndIdles) {
  At(Korvex::RNO0_EPISODE_CLEAR, 0);
  k->Gwk.Mess_move_flag = 1;
  k->Episode_clear(k->Gwk);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
  k->Episode_clear(k->Gwk);
  EXPECT_EQ(k->Gwk.Rno_1, 2);
  // The value the title screen uses, with bit 0x400 added.
  EXPECT_EQ(k->Reg.DISPCNT, 0x11900u | 0x400u);
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 3);
}

}  // namespace
