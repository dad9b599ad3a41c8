// The save and load window: the state machine from the save, load and resume panels to the
// engine step each ending calls, the preview's sprite names, the pop-ups and which no-button
// takes the back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/save_load_template.h"
#include "app/screens/screen_save_load.h"
#include "app/widgets/ui_back_event.h"
#include "tests/app/shell_scene.h"

namespace {

using Main = ScreenSaveLoad::SaveLoadStatus;
using PopUp = ScreenSaveLoad::PopUpStatus;
using Over = ScreenSaveLoad::SaveOverWriteStatus;
using GLOBAL_WK = ScreenSaveLoad::GLOBAL_WK;

// Builds a work record with just the two fields the previews depend on. Both are narrowed to 8
// bits, so pass values from 0 to 255.
std::unique_ptr<GLOBAL_WK> Gwk(int scenario, int chapter) {
  auto g = std::make_unique<GLOBAL_WK>();
  g->Scenario = static_cast<std::uint8_t>(scenario);
  g->now_chapter = static_cast<std::uint8_t>(chapter);
  return g;
}

// Plays the engine for the window. The lambdas read the fixture's fields when they are called, so
// a test can change an answer midway, as with sePlaying, and the counters and lists record which
// engine step each ending took.
class SaveLoad : public kxtest::ShellScene {
 protected:
  SaveLoad() {
    // The running game is scenario 7 in chapter 3 unless a test replaces it; its panel is
    // save_panel_20.
    running = Gwk(7, 3);
    auto& c = ScreenSaveLoad::Calls();
    c = {};
    c.IsCommonLoadDataExists = [this] { return commonExists; };
    // Absent and damaged saves both give null here and no date below. The existence call alone
    // tells them apart, since a damaged save still exists.
    c.GetLoadCommonGwk = [this]() -> std::unique_ptr<GLOBAL_WK> {
      if (!commonExists || commonDamaged) return nullptr;
      return Gwk(commonScenario, 1);
    };
    // The automatic save is always scenario 2, which the resume panel shows as save_part_02.
    c.GetLoadAutoGwk = [] { return Gwk(2, 2); };
    c.CommonDataDateString = [this]() -> std::optional<std::string> {
      if (!commonExists || commonDamaged) return std::nullopt;
      return "2026/01/02 10:00";
    };
    c.AutoDataDateString = [] { return std::optional<std::string>("2026/01/03 11:00"); };
    // The three date strings differ, so a label shows which record it was filled from.
    c.NowDataDateString = [] { return std::string("2026/12/26 17:00"); };
    // Hands out a plain pointer; the fixture keeps ownership, so running must not be replaced
    // while the window may still use the old one.
    c.Gwk = [this] { return running.get(); };
    // Takes its results from the front of saveResults and succeeds once the list is empty: {false,
    // true} means a failure, then a success.
    c.SaveCommon = [this] {
      ++saveCalls;
      return saveResults.empty() ? true : [&] { bool r = saveResults.front(); saveResults.erase(saveResults.begin()); return r; }();
    };
    // Both kinds of load raise the same counter. Which save was loaded shows later, in the flag
    // passed to ContinueGameStart.
    c.LoadCommon = [this] { ++loads; return loadOk; };
    c.LoadAuto = [this] { ++loads; return loadOk; };
    // Keeps the value of each ending: the tests see 0 after yes to the title and 1 on the way back
    // to the game.
    c.SaveProcessingEnd = [this](int v) { ends.push_back(v); };
    c.ContinueGameStart = [this](bool isAuto) { continued.push_back(isAuto); };
    c.BackTitleMenu = [this] { ++backToTitle; };
    c.IsPlaySE = [this] { return sePlaying; };
  }
  // Empties the static table while the fields its lambdas point to still exist.
  ~SaveLoad() override { ScreenSaveLoad::Calls() = {}; }

  // Runs no frame, so the caller must start one of the save, load or resume modes itself before it
  // looks at the window.
  ScreenSaveLoad* Open() {
    prototype_ = kx::BuildScreenSaveLoadTemplate();
    return host().world().Instantiate(*prototype_, root())->GetComponent<ScreenSaveLoad>();
  }
  // Names the button that would take the back key now, or "none" when there is no such button.
  static std::string Front() {
    UIBackEvent* f = UIBackEvent::FrontBackButton();
    return f != nullptr ? f->node()->name() : "none";
  }
  // Looked up among the root's children: a destroyed window's component may be freed already.
  bool Gone(ScreenSaveLoad* s) {
    // Compares addresses without reading through s, which may dangle. A window counts as gone when
    // its node is marked destroyed or is no longer among the children.
    for (auto& c : root()->children())
      if (c->GetComponent<ScreenSaveLoad>() == s) return c->IsDestroyed();
    return true;
  }
  // Converts seconds to frames at 60 a second and adds two, so a wait of exactly that length has
  // ended: 0.5 gives 32 frames and 1.6 gives 98.
  void Seconds(double s) { frames().Step(static_cast<unsigned long long>(s * 60) + 2); }

  std::unique_ptr<GLOBAL_WK> running;
  // commonDamaged has an effect only together with commonExists.
  bool commonExists = false, commonDamaged = false, loadOk = true, sePlaying = false;
  int commonScenario = 0;
  std::vector<bool> saveResults;
  int saveCalls = 0, loads = 0, backToTitle = 0;
  std::vector<int> ends;
  std::vector<bool> continued;

 private:
  std::unique_ptr<plat::Node> prototype_;
};

// The numbers of a running game and the three sprite names expected for them. The part carries the
// scenario in two digits, 12 giving save_part_12, while panel and story share a number of their
// own, here 30.
struct PreviewCase {
  const char* name;
  int scenario, chapter;
  const char *panel, *story, *part;
};

class SaveLoadPreview : public SaveLoad, public testing::WithParamInterface<PreviewCase> {};

TEST_P(SaveLoadPreview, TheSavePanelNamesItsSpritesByChapterAndScenario) {
  // Set before the window opens, because the preview is filled from the running record when the
  // save starts.
  running = Gwk(GetParam().scenario, GetParam().chapter);
  ScreenSaveLoad* s = Open();
  s->StartSaveCommon(false);
  EXPECT_EQ(s->SpriteNameOf("SaveDataSprite"), GetParam().panel);
  EXPECT_EQ(s->SpriteNameOf("SaveDataTitleSprite"), GetParam().story);
  EXPECT_EQ(s->SpriteNameOf("SaveDataPartSprite"), GetParam().part);
  EXPECT_EQ(s->SpriteNameOf("SaveorLoadSprite"), "save_tab_01");
  EXPECT_EQ(s->SpriteNameOf("ConfirmationTextSprite"), "save_message_01");
  EXPECT_EQ(s->LabelTextOf("SaveDataDateLabel"), "2026/12/26 17:00");
}

INSTANTIATE_TEST_SUITE_P(
    Records, SaveLoadPreview,
    testing::Values(PreviewCase{"ChapterThreeOpener", 7, 3, "save_panel_20", "save_storyname_20", "save_part_07"},
                    PreviewCase{"ScenarioOneByItsChapter", 1, 1, "save_panel_01", "save_storyname_01", "save_part_01"},
                    PreviewCase{"FirstScenario", 0, 0, "save_panel_00", "save_storyname_00", "save_part_00"},
                    PreviewCase{"LastChapterOpener", 12, 4, "save_panel_30", "save_storyname_30", "save_part_12"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoad, SavingWithoutACommonSaveWritesAtOnceThenOffersTheTitle) {
  ScreenSaveLoad* s = Open();
  s->StartSaveCommon(false);
  EXPECT_EQ(Front(), "SaveNoButton");
  s->OnPressSaveLoadYesButton();
  EXPECT_EQ(saveCalls, 1);
  EXPECT_EQ(s->saveOverWriteStatus(), Over::None) << "no overwrite panel";
  // The state changes within the button call itself; no frame has to pass.
  EXPECT_EQ(s->saveLoadStatus(), Main::SaveSuccess);
  EXPECT_EQ(s->SpriteNameOf("ConfirmationTextSprite"), "save_message_04");
  EXPECT_EQ(Front(), "none") << "no button of the window takes the back key while the success shows";
  // Brackets the delay before the pop-up: still absent after 32 frames, present after 70, so it
  // opens about a second after the success.
  Seconds(0.5);
  EXPECT_EQ(s->popUpStatus(), PopUp::None);
  Seconds(0.6);
  EXPECT_EQ(s->popUpStatus(), PopUp::GotoTitle);
  EXPECT_EQ(s->SpriteNameOf("PopUpTitle"), "save_popup_message_00");
  EXPECT_EQ(s->SpriteNameOf("PopUpMessageTop"), "") << "unused pop-up lines are disabled";
  EXPECT_EQ(Front(), "PopUpNoButton");
  s->OnPressPopUpYesButton();
  // The window takes a moment to close after yes, so the ending is checked after 32 frames.
  Seconds(0.5);
  EXPECT_TRUE(Gone(s));
  EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(SaveLoad, AnExistingCommonSaveIsComparedBeforeItIsOverwritten) {
  commonExists = true;
  // The saved scenario 2 differs from the running 7, so a swap of the old and new sides would show
  // in the sprites and dates.
  commonScenario = 2;
  ScreenSaveLoad* s = Open();
  s->StartSaveCommon(false);
  s->OnPressSaveLoadYesButton();
  // With a save present, the first yes opens the comparison and writes nothing.
  EXPECT_EQ(saveCalls, 0);
  EXPECT_EQ(s->saveOverWriteStatus(), Over::OverWrite);
  // The save about to be lost uses a panel name ending in "m"; the new one below has the plain
  // name.
  EXPECT_EQ(s->SpriteNameOf("DeleteDataSprite"), "save_panel_10m");
  EXPECT_EQ(s->SpriteNameOf("DeleteDataPartSprite"), "save_part_02");
  EXPECT_EQ(s->LabelTextOf("DeleteDataDateLabel"), "2026/01/02 10:00");
  EXPECT_EQ(s->SpriteNameOf("OverWriteDataSprite"), "save_panel_20");
  EXPECT_EQ(s->LabelTextOf("OverWriteDateLabel"), "2026/12/26 17:00");
  EXPECT_EQ(s->SpriteNameOf("OverWriteQuestionSprite"), "save_overwrite_question") << "the panel asks its question";
  EXPECT_EQ(Front(), "OverWriteNoButton");
  s->OnPressSaveOverWriteNoButton();
  // No frame was run since the button, so the window must already be marked destroyed.
  EXPECT_TRUE(Gone(s)) << "no on the overwrite panel goes back to the game at once";
  EXPECT_EQ(ends, std::vector<int>{1});
}

TEST_F(SaveLoad, ADamagedCommonSaveDoesNotStopTheSave) {
  commonExists = true;
  commonDamaged = true;
  ScreenSaveLoad* s = Open();
  // The argument is true at an episode end, which decides where a finished save leads.
  s->StartSaveCommon(true);
  EXPECT_EQ(s->saveLoadStatus(), Main::Save);
  s->OnPressSaveLoadYesButton();
  // The damaged save cannot be previewed, but it exists, so the question is still asked before it
  // is replaced.
  EXPECT_EQ(s->saveOverWriteStatus(), Over::OverWrite);
  s->OnPressSaveOverWriteYesButton();
  EXPECT_EQ(saveCalls, 1);
  EXPECT_EQ(s->saveLoadStatus(), Main::SaveSuccess);
}

// Whether a save exists beforehand, and so whether the overwrite panel stands between the first
// yes and the write.
struct RetryCase {
  const char* name;
  bool commonExists;
};

class SaveLoadRetry : public SaveLoad, public testing::WithParamInterface<RetryCase> {};

TEST_P(SaveLoadRetry, YesAfterAFailedSaveWritesAgain) {
  commonExists = GetParam().commonExists;
  // The first write fails and the second succeeds.
  saveResults = {false, true};
  ScreenSaveLoad* s = Open();
  s->StartSaveCommon(true);
  s->OnPressSaveLoadYesButton();
  // Without a common save there is no overwrite panel to answer, and the first yes has already
  // tried to write.
  if (commonExists) s->OnPressSaveOverWriteYesButton();
  EXPECT_EQ(s->popUpStatus(), PopUp::SaveFail);
  EXPECT_EQ(s->SpriteNameOf("PopUpMessageBottom"), "save_popup_message_05");
  EXPECT_EQ(Front(), "PopUpNoButton");
  // Yes on the failure writes again directly, without a second overwrite question.
  s->OnPressPopUpYesButton();
  EXPECT_EQ(saveCalls, 2);
  EXPECT_EQ(s->saveLoadStatus(), Main::SaveSuccess);
  Seconds(1.6);  // at an episode end: back to the game without a pop-up
  EXPECT_TRUE(Gone(s));
  EXPECT_EQ(ends, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Panels, SaveLoadRetry,
                         testing::Values(RetryCase{"OverTheCommonSave", true}, RetryCase{"FirstSave", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoad, TheTitleButtonAsksFirstAndNoGoesBackToThePanel) {
  ScreenSaveLoad* s = Open();
  s->StartSaveCommon(false);
  s->OnPressTitleButton();
  EXPECT_EQ(s->SpriteNameOf("PopUpTitle"), "save_popup_message_08");
  EXPECT_EQ(s->SpriteNameOf("PopUpMessageTop"), "save_popup_message_07");
  EXPECT_EQ(s->SpriteNameOf("PopUpMessageBottom"), "save_popup_message_06");
  // No closes the pop-up alone. The save panel beneath keeps its state, and its no-button takes
  // the back key again.
  s->OnPressPopUpNoButton();
  EXPECT_EQ(s->popUpStatus(), PopUp::None);
  EXPECT_EQ(s->saveLoadStatus(), Main::Save);
  EXPECT_EQ(Front(), "SaveNoButton");
}

TEST_F(SaveLoad, LoadingFromTheTitleShowsTheSaveThenContinuesTheGame) {
  commonExists = true;
  // The saved record is in chapter 1, yet scenario 7 gives save_panel_20 just as it does in
  // chapter 3.
  commonScenario = 7;
  ScreenSaveLoad* s = Open();
  s->StartLoadCommon();
  EXPECT_EQ(s->SpriteNameOf("SaveorLoadSprite"), "save_tab_02");
  EXPECT_EQ(s->SpriteNameOf("SaveLoadTitleSprite"), "save_title_03");
  EXPECT_EQ(s->SpriteNameOf("SaveDataSprite"), "save_panel_20");
  EXPECT_EQ(s->LabelTextOf("SaveDataDateLabel"), "2026/01/02 10:00");
  EXPECT_EQ(Front(), "LoadNoButton");
  s->OnPressSaveLoadYesButton();
  // The press only enters the loading state, so its message can show before the load itself runs
  // in the next frames.
  EXPECT_EQ(s->saveLoadStatus(), Main::Loading);
  EXPECT_EQ(s->SpriteNameOf("ConfirmationTextSprite"), "save_message_03");
  frames().Step(3);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(s->saveLoadStatus(), Main::LoadSuccess);
  Seconds(1.6);
  EXPECT_TRUE(Gone(s));
  // False says the game continues from the common save, true from the automatic one.
  EXPECT_EQ(continued, std::vector<bool>{false});
}

TEST_F(SaveLoad, AFailedPreviewShowsTheLoadFailureAndNoClosesToTheTitleMenu) {
  // commonExists is still false, so the preview gets no record and the failure shows without a yes
  // being pressed.
  ScreenSaveLoad* s = Open();
  s->StartLoadCommon();
  EXPECT_EQ(s->popUpStatus(), PopUp::LoadFail);
  EXPECT_EQ(s->saveLoadStatus(), Main::None);
  EXPECT_EQ(s->SpriteNameOf("PopUpTitle"), "save_popup_message_09");
  s->OnPressPopUpNoButton();
  Seconds(0.5);
  EXPECT_TRUE(Gone(s));
  EXPECT_EQ(backToTitle, 1);
}

TEST_F(SaveLoad, AcceptingTheResumeWaitsForPlayingEffectsThenLoadsTheAutomaticSave) {
  // The callback holds this list by reference, so each answer must arrive before the test body
  // ends.
  std::vector<bool> answers;
  ScreenSaveLoad* s = Open();
  s->StartLoadResumption([&](bool yes) { answers.push_back(yes); });
  EXPECT_EQ(s->SpriteNameOf("SaveorLoadSprite"), "save_tab_00");
  EXPECT_EQ(s->SpriteNameOf("SaveDataPartSprite"), "save_part_02");
  // Set before yes is pressed, so the wait begins with an effect playing; ten frames later there
  // must still be no answer.
  sePlaying = true;
  s->OnPressSaveLoadYesButton();
  frames().Step(10);
  EXPECT_TRUE(answers.empty()) << "an effect still plays";
  sePlaying = false;
  frames().Step(3);
  // Comparing the whole list also proves that the answer came exactly once.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(loads, 1);
  Seconds(1.6);
  EXPECT_EQ(continued, std::vector<bool>{true});
}

TEST_F(SaveLoad, AnEffectThatNeverEndsHoldsTheResumeOnlyForABoundedWait) {
  std::vector<bool> answers;
  ScreenSaveLoad* s = Open();
  s->StartLoadResumption([&](bool yes) { answers.push_back(yes); });
  sePlaying = true;
  s->OnPressSaveLoadYesButton();
  // sePlaying stays true throughout. The window must give up at its own limit and load anyway; the
  // extra 0.2 seconds leaves room for the load to run.
  Seconds(ScreenSaveLoad::ResumptionSeWaitLimit + 0.2);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(loads, 1);
}

TEST_F(SaveLoad, DecliningTheResumeAnswersFalseAndCloses) {
  std::vector<bool> answers;
  ScreenSaveLoad* s = Open();
  s->StartLoadResumption([&](bool yes) { answers.push_back(yes); });
  // Declining gives the caller its answer but loads nothing, and the window closes without
  // continuing a game.
  s->OnPressSaveLoadNoButton();
  Seconds(0.5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(Gone(s));
  EXPECT_EQ(loads, 0);
}

}  // namespace
