/*
 * Assembles the option screen as a tree of named nodes and hands its ownership to the caller. The
 * node names and the method strings are the only link to ScreenOption: it looks its parts up by
 * name, and a press arrives there as a method name to compare. A name changed here must therefore
 * change there too. Small helpers build the buttons, choices, rows and sliders, and the licence
 * window and fade mask are laid over the rest, both out of sight at first.
 */
#include "app/screens/option_template.h"

#include <string>

#include "app/dialog_templates.h"
#include "app/screens/screen_option.h"
#include "app/screens/screen_templates.h"
#include "app/widgets/ui_back_event.h"
#include "app/widgets/ui_button_custom.h"
#include "app/widgets/ui_event_trigger_custom.h"
#include "app/widgets/ui_grid_custom.h"
#include "app/screens/template_nodes.h"
#include "display/sound/sound_icon.h"
#include "platform/ui/collider.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"

namespace kx {
namespace {

using plat::Color;
using plat::Node;

constexpr Color kButton{0.80f, 0.46f, 0.12f, 1};
constexpr Color kRow{0.14f, 0.18f, 0.30f, 1};
// Of a pair of choices the chosen one is the disabled button: its look is the bright one, the
// other, which a touch would choose, stays dim.
constexpr Color kChoice{0.30f, 0.34f, 0.46f, 1};
constexpr Color kChosen{0.98f, 0.62f, 0.16f, 1};

using screen_nodes::AddWidget;
using screen_nodes::Child;

// A maxWidth of 0 sets no wrapping width; the licence text is the one caller that passes another
// value.
plat::ui::Label* AddText(Node* n, const std::string& text, int size, int depth, int maxWidth = 0) {
  auto* l = n->AddComponent<plat::ui::Label>();
  l->fontSize = size;
  l->depth = depth;
  l->maxWidth = maxWidth;
  l->SetText(text);
  return l;
}

// The collider takes the same w x 72 as the rectangle, so the touch area follows the visible
// button.
Node* AddButton(Node* parent, const char* name, float x, float y, float w, const char* method, const char* caption) {
  Node* b = Child(parent, name, x, y);
  AddWidget<plat::ui::SolidRect>(b, w, 72, kButton, 14);
  b->AddComponent<plat::ui::BoxCollider>()->size = {w, 72, 0};
  b->AddComponent<UIButtonCustom>();
  b->AddComponent<UIEventTriggerCustom>()->onPress.push_back(plat::ui::EventDelegate::Method(method));
  AddText(Child(b, "Text", 0, 0), caption, 32, 15);
  return b;
}

// Repaints a plain button for use in a pair. With vibration_flag false, ScreenOption disables the
// OFF button, which then shows kChosen, while ON stays enabled in kChoice. At x 80 and 280 with a
// width of 180, a pair is 20 units apart.
Node* AddChoice(Node* parent, const char* name, float x, const char* method, const char* caption) {
  Node* b = AddButton(parent, name, x, 0, 180, method, caption);
  b->GetComponent<plat::ui::SolidRect>()->color = kChoice;
  b->GetComponent<UIButtonCustom>()->disabledColor = kChosen;
  return b;
}

// Takes no position because the grid places its rows. The height of 86 must stay below
// ScreenOption's cell height of 94, which leaves 8 units between rows.
Node* Row(Node* grid, const char* name, const char* caption) {
  Node* r = grid->CreateChild(name);
  AddWidget<plat::ui::SolidRect>(r, 900, 86, kRow, 12);
  AddText(Child(r, "Caption", -300, 0), caption, 32, 13);
  return r;
}

void AddSlider(Node* row, const char* name) {
  Node* s = Child(row, name, 180, 0);
  AddWidget<plat::ui::SolidRect>(s, 400, 16, Color{0.7f, 0.7f, 0.7f, 1}, 13);
  // The touch area is 60 high against the bar's 16, so a finger need not hit the thin bar exactly.
  s->AddComponent<plat::ui::BoxCollider>()->size = {400, 60, 0};
  auto* sl = s->AddComponent<plat::ui::Slider>();
  // The slider refers to its thumb by name, so this string must equal the name of the child made
  // below.
  sl->thumb = "Thumb";
  AddWidget<plat::ui::SolidRect>(Child(s, "Thumb", 0, 0), 30, 56, kButton, 14);
  // Left of the bar: the speaker, struck through while the slider is down to 0.
  Node* icon = Child(s, "SoundIcon", -250, 0);
  AddWidget<plat::ui::Sprite>(icon, 64, 64, Color{1, 1, 1, 1}, 14)->atlas = ScreenAtlas();
  icon->AddComponent<SoundIcon>();
}

}  // namespace

std::unique_ptr<Node> BuildScreenOptionTemplate() {
  auto root = std::make_unique<Node>("Screen_Option");
  root->transform().position = {0, kLowerScreenCentreY, 0};
  root->AddComponent<plat::ui::Panel>()->depth = 40;
  AddWidget<plat::ui::SolidRect>(Child(root.get(), "Back", 0, 0), 1024, 768, Color{0.06f, 0.07f, 0.12f, 1}, 10);
  // Reaches far beyond the 1024 x 768 backdrop, so a touch that misses the controls lands on this
  // screen and not on what lies behind it.
  root->AddComponent<plat::ui::BoxCollider>()->size = {4096, 4096, 0};

  Node* grid = Child(root.get(), "OptionGrid", 0, 300);
  auto* g = grid->AddComponent<UIGridCustom>();
  // The grid holds six rows, the number ScreenOption gives as maxPerLine; adding a row means
  // raising that as well.
  g->arrangement = plat::ui::Grid::Arrangement::Vertical;
  g->pivot = plat::ui::Pivot::Top;
  Node* vib = Row(grid, "VibrationRow", "VIBRATION");
  AddChoice(vib, "VibrationNoButton", 80, "OnClickVibrationNo", "OFF");
  AddChoice(vib, "VibrationYesButton", 280, "OnClickVibrationYes", "ON");
  Node* skip = Row(grid, "SkipRow", "SKIP");
  AddChoice(skip, "SkipReadOnlyButton", 80, "OnClickSkipReadOnly", "READ");
  AddChoice(skip, "SkipAllButton", 280, "OnClickSkipAll", "ALL");
  AddSlider(Row(grid, "BgmRow", "MUSIC"), "BgmSlider");
  AddSlider(Row(grid, "SeRow", "EFFECTS"), "SeSlider");
  Node* fps = Row(grid, "GoFPS", "FRAME RATE");
  AddChoice(fps, "ThirtyFPSButton", 80, "OnClick30FPS", "30");
  AddChoice(fps, "SixtyFPSButton", 280, "OnClick60FPS", "60");
  Node* links = Row(grid, "LinkRow", "");
  // Both link groups sit at the same spot in the row, so just one may be active;
  // SwitchConventionGroup sees to that.
  Node* en = Child(links, "ConventionGroupEn", 0, 0);
  AddButton(en, "TermsButton", -250, 0, 220, "OpenConventionUrl", "TERMS");
  AddButton(en, "PrivacyButton", 0, 0, 220, "OpenPrivacyUrl", "PRIVACY");
  AddButton(en, "LicenseButton", 250, 0, 220, "OpenLicenseWindow", "LICENCES");
  Node* jp = Child(links, "ConventionGroupJp", 0, 0);
  AddButton(jp, "TransactionButton", 0, 0, 220, "OpenSpecifiedCommercialTransactionUrl", "NOTICE");
  AddButton(root.get(), "DefaultButton", 300, -320, 220, "SetDefault", "DEFAULT");
  AddButton(root.get(), "BackButton", -360, -320, 200, "OnPressBackButton", "BACK")->AddComponent<UIBackEvent>();

  Node* lic = Child(root.get(), "LicenseWindow", 0, 0);
  // With a panel of its own, at 50 over the root's 40, the window can number its widget depths
  // from 1 again.
  lic->AddComponent<plat::ui::Panel>()->depth = 50;
  AddWidget<plat::ui::SolidRect>(lic, 980, 720, Color{0.02f, 0.02f, 0.05f, 0.98f}, 1);
  // The width of 940 leaves 40 of the window's 980 as margin. LicensePageEnd measures with this
  // label's font, size and width, so a change here also moves the page breaks and may call for
  // another line count per page.
  AddText(Child(lic, "LicenseText", 0, 40), "", 22, 2, 940)->alignment = plat::ui::TextAlign::Left;
  AddText(Child(lic, "LicensePage", 0, -250), "", 24, 2);
  AddButton(lic, "PrevLicenseButton", -320, -320, 160, "PrevLicensePage", "<");
  AddButton(lic, "CloseButton", 0, -320, 200, "CloseLicenseWindow", "CLOSE")->AddComponent<UIBackEvent>();
  AddButton(lic, "NextLicenseButton", 320, -320, 160, "NextLicensePage", ">");
  // Stays hidden until OpenLicenseWindow activates it.
  lic->SetActive(false);

  // Undoes the root's offset, so the mask is centred on the whole picture and not on the lower
  // screen.
  Node* fade = Child(root.get(), "FadeMask", 0, -kLowerScreenCentreY);
  AddWidget<plat::ui::SolidRect>(fade, 2048, 3072, Color{0, 0, 0, 0}, 60);
  // The tween has to exist beforehand because ScreenOption hooks its end; it is disabled so that
  // no fade runs until the screen is left.
  fade->AddComponent<plat::ui::TweenAlpha>()->SetEnabled(false);

  // No child pointers are stored here; an instance finds its own children in OnCreate, so a copy
  // doesn't point into the template.
  root->AddComponent<ScreenOption>();
  return root;
}

}  // namespace kx
