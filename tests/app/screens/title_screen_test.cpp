// The title screen: which main-menu buttons show with and without a common save, the
// carousel's arrows at each episode, the carousel stopped at its first and last cell, the
// episode masks' dimming, and the fades that lead from the menu to the selector and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/tln_scene_assets.h"
#include "app/screen_controllers.h"
#include "app/screens/screen_title.h"
#include "app/screens/title_template.h"
#include "platform/ui/grid.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "tests/app/shell_scene.h"

namespace {

// Each test builds a title screen from the template, drives it by calling the same methods its
// buttons would, and then reads node activity, carousel position and mask colours. UpdateTitle is
// called by hand wherever a test needs the arrows, clamping or dimming brought up to date with a
// moved carousel. What the screen asks of the rest of the shell goes through the static Calls(),
// which the fixture points at its own counters and lists. The carousel rests on episode n at x =
// -n * kStep, so moving right through the episodes makes x more negative.
constexpr float kStep = kx::kTitleCarouselStep;

class TitleScreen : public kxtest::ShellScene {
 protected:
  TitleScreen() {
    // Calls() is static, so it is emptied first to keep hooks from an earlier screen out of this
    // test.
    ScreenTitle::Calls() = {};
    // The flag is read at each call, so a test can flip saveExists while the screen stands.
    ScreenTitle::Calls().IsCommonLoadDataExists = [this] { return saveExists; };
    ScreenTitle::Calls().EpisordStart = [this](int e) { started.push_back(e); };
    ScreenTitle::Calls().DownTitleBrightness = [this] { ++dimmed; };
    ScreenTitle::Calls().CreateOption = [this] { ++optionsOpened; };
    ScreenTitle::Calls().CreateLoad = [this] { ++loadsOpened; };
  }
  // The hooks capture this fixture and must not outlive it.
  ~TitleScreen() override { ScreenTitle::Calls() = {}; }

  // The fixture keeps the prototype and hands out the instance, which belongs to the world. A
  // second call in one test adds another screen under the same root and replaces the held
  // prototype.
  ScreenTitle* Open() {
    prototype_ = kx::BuildScreenTitleTemplate();
    plat::Node* n = host().world().Instantiate(*prototype_, root());
    return n->GetComponent<ScreenTitle>();
  }
  // A name missing from the button map counts as not shown, so a false result alone does not prove
  // that the button exists. The names are map keys and must match exactly, including the double t
  // of LefttButton.
  static bool Shown(ScreenTitle* s, const char* button) {
    plat::Node* b = s->ButtonNode(button);
    return b != nullptr && b->ActiveInHierarchy();
  }
  // The result follows the order of this list, not the order in the grid, so tests can compare
  // whole vectors.
  static std::vector<std::string> MenuShows(ScreenTitle* s) {
    std::vector<std::string> out;
    for (const char* b : {"ContinueButton", "EpisodeSelectButton", "NewGameButton", "OptionButton"})
      if (Shown(s, b)) out.emplace_back(b);
    return out;
  }
  static plat::Node* Carousel(ScreenTitle* s) { return s->scrollView->node(); }
  static plat::ui::SpringPanel* Spring(ScreenTitle* s) { return Carousel(s)->GetComponent<plat::ui::SpringPanel>(); }
  // The carousel dragged to x, as a finger would leave it.
  static void DragTo(ScreenTitle* s, float x) { Carousel(s)->transform().position.x = x; }
  // The parameter hides the frames() accessor, hence the this->. At 60 frames a second the default
  // is two seconds, enough for the fades these tests wait on.
  void Settle(int frames = 120) { this->frames().Step(frames); }

  bool saveExists = false;
  std::vector<int> started;
  int dimmed = 0, optionsOpened = 0, loadsOpened = 0;

 private:
  std::unique_ptr<plat::Node> prototype_;
};

TEST_F(TitleScreen, TheMenuShowsContinueOnlyOnceACommonSaveExistsAndNeverTheNewGameButton) {
  ScreenTitle* s = Open();
  s->DispTapScreen();
  EXPECT_TRUE(MenuShows(s).empty()) << "the tap prompt hides every button";
  EXPECT_TRUE(s->tapScreenText->ActiveInHierarchy());
  s->EnableMenu();
  EXPECT_EQ(MenuShows(s), (std::vector<std::string>{"EpisodeSelectButton", "OptionButton"}));
  EXPECT_FALSE(s->tapScreenText->ActiveInHierarchy());
  // The count covers DispTapScreen and EnableMenu together, so the brightness is lowered once on
  // the way to the menu.
  EXPECT_EQ(dimmed, 1);
  saveExists = true;
  s->EnableMenu();
  EXPECT_EQ(MenuShows(s), (std::vector<std::string>{"ContinueButton", "EpisodeSelectButton", "OptionButton"}));
  EXPECT_EQ(s->ButtonNode("ContinueButton")->parent(), s->menuUIGrid->node()) << "continue takes a cell of the grid";
  EXPECT_EQ(s->ButtonNode("NewGameButton")->parent(), s->titleMenu);
}

TEST_F(TitleScreen, TheDebugControlsAreGoneOnceTheScreenStands) {
  ScreenTitle* s = Open();
  EXPECT_EQ(s->DebugDispRoot, nullptr);
  EXPECT_EQ(s->ButtonNode("DebugButton"), nullptr) << "the button map keeps nothing of the debug controls";
  // The field and the button map are checked before any frame runs; the node itself is looked for
  // only after one frame, when a deferred destroy has taken effect.
  Settle(1);
  EXPECT_EQ(s->node()->FindDeep("DebugDispRoot"), nullptr);
  s->DispButton();  // walks the whole map
}

TEST_F(TitleScreen, TheControllerNamesTheScreenAsTheEngineLooksForIt) {
  auto proto = std::shared_ptr<const plat::Node>(kx::BuildScreenTitleTemplate());
  auto* reg = host().world().CreateNode("TitleAssets")->AddComponent<TlnSceneAssets>();
  reg->DirectoryName = "Title";
  // The asset is registered under the directory and name by which the controller finds it, and
  // Init must run before InitTitle asks for it.
  reg->Assets.push_back(std::make_shared<TemplateAsset>("Screen_Title", proto));
  reg->Init();
  auto* ctrl = TlnScreenController::Create<TitleSController>();
  ctrl->InitTitle();
  plat::Node* screen = ctrl->node()->Find("Screen_Title(Clone)");
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->GetComponent<ScreenTitle>(), nullptr);
}

struct ArrowCase {
  const char* name;
  int episode;
  bool left, right;
};

class TitleArrows : public TitleScreen, public testing::WithParamInterface<ArrowCase> {};

TEST_P(TitleArrows, EachArrowShowsOnlyWhereTheCarouselCanGoThatWay) {
  ScreenTitle* s = Open();
  s->EnableEpisodeSelectFade(GetParam().episode);
  EXPECT_TRUE(s->titleSelect->ActiveInHierarchy());
  EXPECT_FALSE(s->titleMenu->ActiveInHierarchy());
  // Read before UpdateTitle, so the position comes from opening alone. For episode 0 the product
  // is -0.0, which compares equal to 0.
  EXPECT_EQ(Carousel(s)->transform().position.x, -kStep * static_cast<float>(GetParam().episode))
      << "the selector opens on the episode at once";
  s->UpdateTitle();
  EXPECT_EQ(s->selectEpisode, GetParam().episode);
  EXPECT_EQ(Shown(s, "LefttButton"), GetParam().left);
  EXPECT_EQ(Shown(s, "RightButton"), GetParam().right);
  EXPECT_TRUE(Shown(s, "StartEpisodeButton"));
}

INSTANTIATE_TEST_SUITE_P(Episodes, TitleArrows,
                         testing::Values(ArrowCase{"First", 0, false, true}, ArrowCase{"Second", 1, true, true},
                                         ArrowCase{"Middle", 2, true, true}, ArrowCase{"Fourth", 3, true, true},
                                         ArrowCase{"Last", 4, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drag starts from episode 'from'; 'bound' is the x of the end cell. For example, 150 lies
// past the first cell and comes back to 0, and 200 units past the last cell come back to -4 *
// kStep.
struct ClampCase {
  const char* name;
  int from;
  float dragTo;
  float bound;
};

class TitleClamp : public TitleScreen, public testing::WithParamInterface<ClampCase> {};

TEST_P(TitleClamp, ADragBeyondTheEndCellStopsAtItAndMovesTheTargetThere) {
  ScreenTitle* s = Open();
  s->EnableEpisodeSelectFade(GetParam().from);
  DragTo(s, GetParam().dragTo);
  s->UpdateTitle();
  EXPECT_EQ(Carousel(s)->transform().position.x, GetParam().bound);
  EXPECT_EQ(Spring(s)->target.x, GetParam().bound);
  // The clip offset is the opposite of the position, so the two cancel and the visible window
  // stays in place while the cells move.
  EXPECT_EQ(Carousel(s)->GetComponent<plat::ui::Panel>()->clipOffset.x, -GetParam().bound);
  EXPECT_EQ(s->selectEpisode, GetParam().from);
}

INSTANTIATE_TEST_SUITE_P(Ends, TitleClamp,
                         testing::Values(ClampCase{"PastTheFirst", 0, 150, 0},
                                         ClampCase{"PastTheLast", 4, -4 * kStep - 200, -4 * kStep}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScreen, AFingerDragOfMoreThanHalfAStepEndsButAnArrowMoveDoesNot) {
  ScreenTitle* s = Open();
  s->EnableEpisodeSelectFade(1);
  // This leaves x at -1.6 steps while the target is still -1 step: 0.6 of a step off, past the
  // half-step limit.
  DragTo(s, -kStep - kStep * 0.6f);
  s->UpdateTitle();
  EXPECT_FALSE(s->scrollView->enabled()) << "the drag is ended";
  EXPECT_FALSE(Shown(s, "StartEpisodeButton")) << "hidden while the carousel is off its target";

  ScreenTitle* t = Open();
  t->EnableEpisodeSelectFade(1);
  t->OnPressRightEpisodeButton();
  // The carousel still stands at -1 step, a whole step from its new target, so only
  // isEpisodeMoveButtonTouch tells this move from a long drag.
  EXPECT_EQ(Spring(t)->target.x, -2 * kStep);
  EXPECT_TRUE(t->isEpisodeMoveButtonTouch);
  t->UpdateTitle();
  EXPECT_TRUE(t->isEpisodeMoveButtonTouch) << "a whole-step arrow move is not ended as a drag";
  // Episode 2 has a right arrow at rest, so it is the move that hides it here.
  EXPECT_FALSE(Shown(t, "RightButton"));
}

TEST_F(TitleScreen, TheArrowMoveComesToRestOnTheNextEpisodeWithItsButtonsBack) {
  ScreenTitle* s = Open();
  s->EnableEpisodeSelectFade(3);
  s->OnPressRightEpisodeButton();
  // The spring must land exactly on its target for the loop to end early. The cap of 600 frames
  // stops a carousel that never arrives from hanging the test; the checks below then fail instead.
  for (int i = 0; i < 600 && Carousel(s)->transform().position.x != Spring(s)->target.x; ++i) {
    frames().Step();
    s->UpdateTitle();
  }
  // One more update with the carousel already at rest, when the move flag is cleared and the
  // buttons return.
  s->UpdateTitle();
  EXPECT_EQ(s->selectEpisode, 4);
  EXPECT_FALSE(s->isEpisodeMoveButtonTouch);
  EXPECT_TRUE(s->scrollView->enabled());
  EXPECT_TRUE(Shown(s, "LefttButton"));
  EXPECT_FALSE(Shown(s, "RightButton"));
  EXPECT_TRUE(Shown(s, "StartEpisodeButton"));
}

struct MaskCase {
  const char* name;
  float offStep;  // of a step, the carousel off the centred cell
  float alpha;
};

class TitleMasks : public TitleScreen, public testing::WithParamInterface<MaskCase> {};

// The expected alpha is the distance from the centre in steps, limited to 0.5. With the carousel a
// quarter step off episode 2, that cell gets 0.25, while cell 1 is 0.75 of a step away and stays
// at 0.5.
TEST_P(TitleMasks, TheCentredCellIsClearAndCellsOffCentreDimToHalf) {
  ScreenTitle* s = Open();
  s->EnableEpisodeSelectFade(2);
  DragTo(s, -2 * kStep + GetParam().offStep * kStep);
  s->UpdateTitle();
  EXPECT_NEAR(s->episodeMask[2]->color.a, GetParam().alpha, 1e-4);
  EXPECT_NEAR(s->episodeMask[1]->color.a, 0.5f, 1e-4) << "the neighbour stays dimmed";
}

INSTANTIATE_TEST_SUITE_P(Offsets, TitleMasks,
                         testing::Values(MaskCase{"Centred", 0, 0}, MaskCase{"QuarterStep", 0.25f, 0.25f},
                                         MaskCase{"HalfStep", 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScreen, TransitionsRunBehindTheFadeMaskAndStartTheChosenEpisode) {
  ScreenTitle* s = Open();
  s->EnableMenu();
  s->EnableEpisodeSelect(0);
  EXPECT_FALSE(s->titleSelect->ActiveInHierarchy()) << "nothing changes until the mask covers";
  Settle();
  EXPECT_TRUE(s->titleSelect->ActiveInHierarchy());
  // No frame runs between the presses, so the second must count from the first one's target, not
  // from the carousel's position: 0 to 1 to 2.
  s->OnPressRightEpisodeButton();
  s->OnPressRightEpisodeButton();
  s->OnPressEpisordStartButton();
  Settle();
  EXPECT_EQ(started, std::vector<int>{2});

  s->OnPressSelectBackButton();
  Settle();
  EXPECT_TRUE(s->titleMenu->ActiveInHierarchy());
  EXPECT_FALSE(s->titleSelect->ActiveInHierarchy());
  s->EnableOption();
  Settle();
  EXPECT_EQ(optionsOpened, 1);
  s->BackTitle();
  Settle();
  // The count is checked after another full fade, so an option callback left pending would have
  // raised it to 2.
  EXPECT_EQ(optionsOpened, 1) << "closing the option screen clears the pending callbacks";
  // This start is checked without settling, since it does not wait for the mask.
  s->OnPressEpisodeFirst();
  EXPECT_EQ(started, (std::vector<int>{2, 0}));
}

}  // namespace
