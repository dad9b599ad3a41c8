/*
 * Assembles the save and load window as a tree of named nodes and hands its ownership to the
 * caller. Three groups, the main panel, the overwrite panel and the pop-up, each hang under a
 * background sprite, so switching that one node shows or hides a whole group. Most sprites and the
 * date labels are left blank for ScreenSaveLoad to fill in, and buttons carry the name of the
 * method they send. Position, size and depth are all fixed here.
 */
#include "app/screens/save_load_template.h"

#include "app/dialog_templates.h"
#include "app/screens/screen_save_load.h"
#include "app/screens/screen_templates.h"
#include "app/widgets/ui_back_event.h"
#include "app/widgets/ui_button_custom.h"
#include "app/widgets/ui_event_trigger_custom.h"
#include "app/screens/template_nodes.h"
#include "platform/ui/collider.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"

namespace kx {
namespace {

using plat::Color;
using plat::Node;

constexpr Color kButton{0.80f, 0.46f, 0.12f, 1};
constexpr Color kPanel{0.12f, 0.14f, 0.24f, 0.97f};

using screen_nodes::Child;

// Sets the atlas but no sprite name, so the caller or the window has to choose one. The default
// white leaves the sprite's own colours untinted.
Node* AddSprite(Node* parent, const char* name, float x, float y, float w, float h, int depth, Color c = {1, 1, 1, 1}) {
  Node* n = Child(parent, name, x, y);
  auto* s = n->AddComponent<plat::ui::Sprite>();
  s->atlas = ScreenAtlas();
  s->width = w;
  s->height = h;
  s->depth = depth;
  s->color = c;
  return n;
}

// A group root's sprite: the atlas's plain square in the root's colour (the window never
// names it).
void PlainPanel(Node* n) { n->GetComponent<plat::ui::Sprite>()->SetSpriteName("Panel"); }

// A label and not a sprite, since a date can't be picked from a fixed set of pictures; its text is
// left unset.
void AddDate(Node* parent, const char* name, float x, float y, int depth) {
  auto* l = Child(parent, name, x, y)->AddComponent<plat::ui::Label>();
  l->fontSize = 28;
  l->depth = depth;
}

// Depth 30 lies above the main and overwrite panels; the pop-up's buttons go above the pop-up.
Node* AddButton(Node* parent, const char* name, float x, float y, const char* method, bool backKey,
                const char* caption, int depth = 30) {
  Node* b = Child(parent, name, x, y);
  auto* r = b->AddComponent<plat::ui::SolidRect>();
  r->width = 220, r->height = 80, r->color = kButton, r->depth = depth;
  auto* l = Child(b, "Text", 0, 0)->AddComponent<plat::ui::Label>();
  l->fontSize = 32;
  // One above the button's rectangle, or the caption could vanish behind it: 30 and 31 by default,
  // 42 and 43 in the pop-up.
  l->depth = depth + 1;
  l->SetText(caption);
  b->AddComponent<plat::ui::BoxCollider>()->size = {220, 80, 0};
  b->AddComponent<UIButtonCustom>();
  b->AddComponent<UIEventTriggerCustom>()->onPress.push_back(plat::ui::EventDelegate::Method(method));
  // Passed as true for the No buttons alone, so the back key declines and never confirms.
  if (backKey) b->AddComponent<UIBackEvent>();
  return b;
}

// Stacks the parts downwards from the picture's y. For the main panel's y of 110 the title lands
// at -20, the part at -60 and the date at -100, which keeps clear of the confirmation text at
// -200.
void AddPreview(Node* parent, const char* panel, const char* title, const char* part, const char* date, float x, float y) {
  AddSprite(parent, panel, x, y, 360, 200, 22);
  AddSprite(parent, title, x, y - 130, 360, 40, 23);
  AddSprite(parent, part, x, y - 170, 200, 36, 23);
  AddDate(parent, date, x, y - 210, 23);
}

}  // namespace

std::unique_ptr<Node> BuildScreenSaveLoadTemplate() {
  auto root = std::make_unique<Node>("Screen_SaveLoad");
  root->transform().position = {0, kLowerScreenCentreY, 0};
  root->AddComponent<plat::ui::Panel>()->depth = 35;
  // Much larger than the panels, so touches beside them stop here and don't reach the screen
  // behind.
  root->AddComponent<plat::ui::BoxCollider>()->size = {4096, 4096, 0};

  Node* main = AddSprite(root.get(), "SaveLoad", 0, 0, 1000, 740, 20, kPanel);
  PlainPanel(main);
  AddSprite(main, "SaveorLoadSprite", -380, 330, 200, 56, 21);
  AddSprite(main, "SaveLoadTitleSprite", 0, 260, 600, 56, 21);
  AddSprite(main, "ConfirmationTextSprite", 0, -200, 700, 48, 21);
  AddPreview(main, "SaveDataSprite", "SaveDataTitleSprite", "SaveDataPartSprite", "SaveDataDateLabel", 0, 110);
  // The save and the load pair share positions and methods and differ only in node name, so only
  // one pair should be active at a time. The receiver can't tell from the method which pair was
  // pressed.
  AddButton(main, "SaveNoButton", -150, -300, "OnPressSaveLoadNoButton", true, "NO");
  AddButton(main, "SaveYesButton", 150, -300, "OnPressSaveLoadYesButton", false, "YES");
  AddButton(main, "LoadNoButton", -150, -300, "OnPressSaveLoadNoButton", true, "NO");
  AddButton(main, "LoadYesButton", 150, -300, "OnPressSaveLoadYesButton", false, "YES");
  AddButton(main, "TitleButton", -380, 250, "OnPressTitleButton", false, "TITLE");
  AddButton(main, "OptionButton", 380, 250, "OnPressOptionButton", false, "OPTION");

  // Has the main panel's place and size, so it covers that panel's background completely.
  Node* over = AddSprite(root.get(), "SaveOverWrite", 0, 0, 1000, 740, 24, kPanel);
  PlainPanel(over);
  // With centres 480 apart and pictures 360 wide, the two previews keep a gap of 120.
  AddPreview(over, "DeleteDataSprite", "DeleteDataTitleSprite", "DeleteDataPartSprite", "DeleteDataDateLabel", -240, 140);
  AddPreview(over, "OverWriteDataSprite", "OverWriteTitleSprite", "OverWritePartSprite", "OverWriteDateLabel", 240, 140);
  // The window never names this one: the panel's question is fixed.
  AddSprite(over, "OverWriteQuestionSprite", 0, -200, 700, 48, 25)
      ->GetComponent<plat::ui::Sprite>()
      ->SetSpriteName("save_overwrite_question");
  AddButton(over, "OverWriteNoButton", -150, -300, "OnPressSaveOverWriteNoButton", true, "NO");
  AddButton(over, "OverWriteYesButton", 150, -300, "OnPressSaveOverWriteYesButton", false, "YES");

  // Depth 40 lies over the other groups' buttons at 30 and their captions at 31. The pop-up's own
  // sprites take 41 and its buttons 42, so a new element in the lower groups should stay below 40.
  Node* pop = AddSprite(root.get(), "PopUp", 0, 0, 800, 460, 40, kPanel);
  PlainPanel(pop);
  AddSprite(pop, "PopUpTitle", 0, 150, 700, 48, 41);
  AddSprite(pop, "PopUpMessageTop", 0, 60, 700, 40, 41);
  AddSprite(pop, "PopUpMessageBottom", 0, 10, 700, 40, 41);
  AddButton(pop, "PopUpNoButton", -150, -150, "OnPressPopUpNoButton", true, "NO", 42);
  AddButton(pop, "PopUpYesButton", 150, -150, "OnPressPopUpYesButton", false, "YES", 42);

  // The negative offset cancels the root's, which centres the mask on the whole picture.
  Node* fade = Child(root.get(), "FadeMask", 0, -kLowerScreenCentreY);
  auto* black = fade->AddComponent<plat::ui::SolidRect>();
  // Starts fully transparent, at a depth above the pop-up's captions at 43, so a fade covers
  // everything in the window.
  black->width = 2048, black->height = 3072, black->color = {0, 0, 0, 0}, black->depth = 60;
  // Disabled so that the fade doesn't start by itself when the window appears.
  fade->AddComponent<plat::ui::TweenAlpha>()->SetEnabled(false);

  // Added to the root, so all the named nodes are below it and within reach of a search by name.
  root->AddComponent<ScreenSaveLoad>();
  return root;
}

}  // namespace kx
