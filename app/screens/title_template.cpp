/*
 * Builds the title screen's node tree in code and hands its root to the caller. The root holds
 * four branches: the menu, the episode carousel, the debug button and the fade mask. Buttons name
 * their handler as text, matching methods of ScreenTitle, so the tree needs no pointer to the
 * screen. Panel depths rise from 10 at the root through 11 for the carousel to 30 for the fade.
 */
#include "app/screens/title_template.h"

#include <string>

#include "app/dialog_templates.h"
#include "app/screens/screen_templates.h"
#include "app/screens/screen_title.h"
#include "app/widgets/ui_back_event.h"
#include "app/widgets/ui_button_custom.h"
#include "app/widgets/ui_event_trigger_custom.h"
#include "app/screens/template_nodes.h"
#include "platform/ui/collider.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "tables/engine/episode_names.h"

namespace kx {
namespace {

using plat::Color;
using plat::Node;

constexpr Color kButton{0.80f, 0.46f, 0.12f, 1};
constexpr Color kArrow{0.92f, 0.86f, 0.60f, 1};
constexpr Color kCell{0.18f, 0.30f, 0.52f, 1};

using screen_nodes::AddWidget;
using screen_nodes::Child;

void AddText(Node* n, const std::string& text, int size, int depth) {
  auto* l = n->AddComponent<plat::ui::Label>();
  l->fontSize = size;
  l->depth = depth;
  l->SetText(text);
}

// The collider takes the rectangle's size, so the touch area matches what is drawn. The handler is
// bound by name, so renaming one means changing the string passed here too. A null caption gives a
// button without a Text child. The node is returned so that a caller can add further components.
Node* AddButton(Node* parent, const char* name, float x, float y, float w, float h, Color c, const char* method,
                const char* caption) {
  Node* b = Child(parent, name, x, y);
  AddWidget<plat::ui::SolidRect>(b, w, h, c, 14);
  b->AddComponent<plat::ui::BoxCollider>()->size = {w, h, 0};
  b->AddComponent<UIButtonCustom>();
  b->AddComponent<UIEventTriggerCustom>()->onPress.push_back(plat::ui::EventDelegate::Method(method));
  if (caption != nullptr) AddText(Child(b, "Text", 0, 0), caption, 40, 15);
  return b;
}

}  // namespace

std::unique_ptr<Node> BuildScreenTitleTemplate() {
  auto root = std::make_unique<Node>("Screen_Title");
  root->transform().position = {0, kLowerScreenCentreY, 0};
  root->AddComponent<plat::ui::Panel>()->depth = 10;

  Node* menu = Child(root.get(), "TitleMenu", 0, 0);
  AddText(Child(menu, "TapScreenText", 0, -200), "TAP THE SCREEN", 48, 12);
  AddButton(menu, "NewGameButton", 0, 200, 520, 100, kButton, "OnPressEpisodeFirst", "NEW GAME");
  Node* grid = Child(menu, "MenuGrid", 0, 180);
  auto* g = grid->AddComponent<plat::ui::Grid>();
  g->arrangement = plat::ui::Grid::Arrangement::Vertical;
  // The grid places its buttons, so both are created at 0, 0. A step of 130 with buttons 100 high
  // leaves a gap of 30.
  g->cellHeight = 130;
  g->pivot = plat::ui::Pivot::Top;
  g->hideInactive = true;
  AddButton(grid, "ContinueButton", 0, 0, 520, 100, kButton, "EnableLoad", "CONTINUE");
  AddButton(grid, "EpisodeSelectButton", 0, 0, 520, 100, kButton, "EnableEpisodeSelect", "EPISODE SELECT");
  AddButton(menu, "OptionButton", 0, -240, 520, 100, kButton, "EnableOption", "OPTION");

  Node* select = Child(root.get(), "TitleSelect", 0, 0);
  Node* sv = Child(select, "ScrollView", 0, 60);
  auto* panel = sv->AddComponent<plat::ui::Panel>();
  panel->clipping = true;
  // The view is one step wide, so a centred cell shows alone: the next cell's near edge lies at
  // 640 - 280 = 360, past the view's edge at 320.
  panel->baseClipRegion = {0, 0, kTitleCarouselStep, 420};
  panel->depth = 11;
  sv->AddComponent<plat::ui::ScrollView>()->movement = plat::ui::ScrollView::Movement::Horizontal;
  auto* spring = sv->AddComponent<plat::ui::SpringPanel>();
  spring->SetEnabled(false);
  Node* cells = Child(sv, "SelectGrid", 0, 0);
  auto* sg = cells->AddComponent<plat::ui::Grid>();
  sg->cellWidth = kTitleCarouselStep;
  sg->cellHeight = 420;
  sg->pivot = plat::ui::Pivot::Left;  // cell k at k steps: the carousel at -k steps centres it
  for (int i = 0; i < ScreenTitle::SenarioNum; ++i) {
    Node* cell = Child(cells, "Episode" + std::to_string(i), kTitleCarouselStep * static_cast<float>(i), 0);
    AddWidget<plat::ui::SolidRect>(cell, 560, 380, kCell, 1);
    // A cell takes its texts from its episode's first scenario, so the table needs an entry for
    // each index below SenarioNum.
    const int scenario = kx::tables::kEpisodeFirstScenario[static_cast<std::size_t>(i)];
    AddText(Child(cell, "Text", 0, 30), kx::tables::EpisodeName(kx::tables::ChapterOfScenario(scenario)), 56, 2);
    AddText(Child(cell, "PartText", 0, -40), kx::tables::PartName(scenario), 40, 2);
    // The mask starts fully transparent; its depth of 3 puts it over the cell's rectangle at 1 and
    // texts at 2.
    auto* m = AddWidget<plat::ui::Sprite>(Child(cell, "EpisodeMask" + std::to_string(i), 0, 0), 560, 380,
                                         Color{0, 0, 0, 0}, 3);
    m->atlas = ScreenAtlas();
    m->SetSpriteName("EpisodeMask");
  }
  AddButton(select, "LefttButton", -400, 60, 90, 160, kArrow, "OnPressLeftEpisodeButton", "<");
  AddButton(select, "RightButton", 400, 60, 90, 160, kArrow, "OnPressRightEpisodeButton", ">");
  AddButton(select, "StartEpisodeButton", 0, -260, 420, 100, kButton, "OnPressEpisordStartButton", "START");
  // Carrying the component is not enough for the back key: the button joins the chain only through
  // DispFront.
  AddButton(select, "BackButton", -360, -260, 200, 100, kButton, "OnPressSelectBackButton", "BACK")
      ->AddComponent<UIBackEvent>();

  Node* debug = Child(root.get(), "DebugDispRoot", 440, 330);
  AddButton(debug, "DebugButton", 0, 0, 100, 60, kArrow, "GoToDebug", nullptr);

  // The offset cancels the root's own, which centres the mask on the root's parent and not on the
  // lower screen.
  Node* fade = Child(root.get(), "FadeMask", 0, -kLowerScreenCentreY);
  auto* black = AddWidget<plat::ui::SolidRect>(fade, 2048, 3072, Color{0, 0, 0, 1}, 20);
  (void)black;
  fade->AddComponent<plat::ui::Panel>()->depth = 30;
  auto* tw = fade->AddComponent<plat::ui::TweenAlpha>();
  // Played forward, the tween goes from opaque to clear, so an uncover runs forward and a cover
  // backward.
  tw->from = 1;
  tw->to = 0;
  tw->SetEnabled(false);
  fade->SetActive(false);

  // Added last, when the nodes the screen works with are already in the tree.
  root->AddComponent<ScreenTitle>();
  return root;
}

}  // namespace kx
