/*
 * Builds the node trees that dialogs and pop-ups are copied from. DialogRoot makes the part the
 * dialogs share (panel, touch blocker, mask and frame), and each builder adds its component,
 * labels and buttons to it; the connection indicator builds its own root. Buttons carry only the
 * name of a handler, so the strings here must match those the components compare in
 * ReceiveMessage. Two of the templates are registered with the world under resource names; the
 * builders of the others are called directly.
 */
#include "app/dialog_templates.h"

#include "app/connection_indicator.h"
#include "app/convention_pop.h"
#include "app/dialog_double_button.h"
#include "app/dialog_retry.h"
#include "app/dialog_single_button.h"
#include "app/widgets/ui_back_event.h"
#include "app/widgets/ui_button_custom.h"
#include "app/widgets/ui_event_trigger_custom.h"
#include "platform/ui/collider.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/sprite.h"
#include "platform/world.h"

namespace kx {
namespace {

using plat::Color;
using plat::Node;

constexpr Color kFrame{0.10f, 0.12f, 0.20f, 0.96f};
constexpr Color kEdge{0.85f, 0.80f, 0.62f, 1};
constexpr Color kButton{0.80f, 0.46f, 0.12f, 1};
constexpr Color kMask{0, 0, 0, 0.6f};

// W can be any component with width, height, color and depth; solid rectangles and sprites both go
// through here. Depth orders the widgets within a dialog: mask 0, edge 1, frame 2, button 4, body
// text 5, caption 6.
template <class W>
W* AddWidget(Node* n, float w, float h, Color c, int depth) {
  auto* x = n->AddComponent<W>();
  x->width = w;
  x->height = h;
  x->color = c;
  x->depth = depth;
  return x;
}

Node* Child(Node* parent, const char* name, float x, float y) {
  Node* n = parent->CreateChild(name);
  n->transform().position = {x, y, 0};
  return n;
}

plat::ui::Label* AddLabel(Node* n, const std::string& text, int size, int depth, int maxWidth = 0) {
  auto* l = n->AddComponent<plat::ui::Label>();
  l->fontSize = size;
  l->depth = depth;
  l->maxWidth = maxWidth;
  // Line spacing follows the font size by integer division: size 40 gives 10, size 36 gives 9.
  l->spacingY = size / 4;
  l->SetText(text);
  return l;
}

// The stand-in art of the dialogs' button captions, made from the UI font once.
std::shared_ptr<plat::ui::Atlas> DialogAtlas() {
  // The registered atlas is found by name on later calls, so the captions are rendered and
  // uploaded only while no atlas of that name exists.
  if (auto a = plat::ui::Atlas::Named("dialog")) return a;
  auto no = plat::ui::RenderTextBlock({}, "NO", 44, 0, plat::ui::TextAlign::Center);
  auto yes = plat::ui::RenderTextBlock({}, "YES", 44, 0, plat::ui::TextAlign::Center);
  // The two captions stand side by side: the widths add up and the taller one sets the height. The
  // lower bound of 1 keeps the image from having a zero side if the text renders to nothing.
  int w = std::max(1, no.image.width + yes.image.width), h = std::max({1, no.image.height, yes.image.height});
  plat::Image img(w, h, 0xFFFFFF00);
  img.Blit(no.image, 0, 0);
  img.Blit(yes.image, no.image.width, 0);
  auto atlas = std::make_shared<plat::ui::Atlas>("dialog", plat::render::Texture::FromImage(img, "dialog atlas"));
  atlas->Add("Button_No_US", {0, 0, float(no.image.width), float(no.image.height)});
  // This rectangle must start where the second Blit put its picture. If NO is 50 wide and YES is
  // 70, the image is 120 wide and YES covers x from 50 to 120.
  atlas->Add("Button_Yes_US", {float(no.image.width), 0, float(yes.image.width), float(yes.image.height)});
  plat::ui::Atlas::Register(atlas);
  return atlas;
}

// A button that runs `method` when pressed (by a touch or by the back key).
Node* AddButton(Node* parent, const char* name, float x, float y, const char* method, bool backKey) {
  Node* b = Child(parent, name, x, y);
  AddWidget<plat::ui::SolidRect>(b, 300, 96, kButton, 4);
  // The touch area has the same size as the drawn rectangle; change both together, or the button
  // reacts outside its picture or not at all near its edge.
  b->AddComponent<plat::ui::BoxCollider>()->size = {300, 96, 0};
  b->AddComponent<UIButtonCustom>();
  auto* trig = b->AddComponent<UIEventTriggerCustom>();
  // The handler is bound by name, not by pointer, so the compiler does not catch a misspelt one.
  // DialogRetry::ReceiveMessage, for example, returns false for a name it does not know.
  trig->onPress.push_back(plat::ui::EventDelegate::Method(method));
  if (backKey) b->AddComponent<UIBackEvent>();
  return b;
}

// A question asked over another dialog (giving up over the retry dialog) is drawn above it,
// widgets and all, so the panels' depths differ.
constexpr int kDialogDepth = 100, kQuestionDepth = 110;

// Child positions are relative to this root, which sits at the lower screen's centre: a button at
// y -140 ends up at -384 - 140 = -524 in UI root units. A dialog that must appear over another
// needs a larger panel depth, since widget depths repeat from dialog to dialog.
std::unique_ptr<Node> DialogRoot(const char* name, float frameW, float frameH, int depth = kDialogDepth) {
  auto root = std::make_unique<Node>(name);
  root->transform().position = {0, kLowerScreenCentreY, 0};
  auto* panel = root->AddComponent<plat::ui::Panel>();
  panel->depth = depth;
  root->AddComponent<plat::ui::BoxCollider>()->size = {4096, 4096, 0};  // catches every touch
  Node* mask = Child(root.get(), "Mask", 0, 0);
  AddWidget<plat::ui::SolidRect>(mask, 2048, 3072, kMask, 0);
  // The edge is a larger rectangle behind the frame, so 8 extra units show as a border of 4 on
  // each side: a 900 by 440 frame gets a 908 by 448 edge.
  AddWidget<plat::ui::SolidRect>(Child(root.get(), "FrameEdge", 0, 0), frameW + 8, frameH + 8, kEdge, 1);
  AddWidget<plat::ui::SolidRect>(Child(root.get(), "Frame", 0, 0), frameW, frameH, kFrame, 2);
  return root;
}

}  // namespace

std::unique_ptr<Node> BuildDialogSingleTemplate() {
  auto root = DialogRoot("DialogSingle", 900, 440);
  root->AddComponent<DialogSingleButton>();
  // The text stays empty until Init finds this label by its name "Label_Body". The width limit of
  // 840 leaves 30 units on each side of the 900 wide frame.
  AddLabel(Child(root.get(), "Label_Body", 0, 60), "", 40, 5, 840);
  // DialogSingleButton::Init looks for a button called "Base" and its UIBackEvent, so both the
  // name and the back key flag matter here.
  Node* b = AddButton(root.get(), "Base", 0, -140, "DidTapButton", true);
  AddLabel(Child(b, "Text", 0, 0), "OK", 40, 6);
  return root;
}

std::unique_ptr<Node> BuildDialogDoubleTemplate() {
  auto root = DialogRoot("DialogDouble", 900, 440, kQuestionDepth);
  root->AddComponent<DialogDoubleButton>();
  AddLabel(Child(root.get(), "Label_Body", 0, 60), "", 40, 5, 840);
  auto atlas = DialogAtlas();
  // The back key goes to the right button only, so one press of it cannot stand for both answers.
  Node* right = AddButton(root.get(), "BaseRight", 200, -140, "DidTapRightButton", true);
  auto* tr = AddWidget<plat::ui::Sprite>(Child(right, "TextRight", 0, 0), 120, 60, {1, 1, 1, 1}, 6);
  tr->atlas = atlas;
  Node* left = AddButton(root.get(), "BaseLeft", -200, -140, "DidTapLeftButton", false);
  auto* tl = AddWidget<plat::ui::Sprite>(Child(left, "TextLeft", 0, 0), 120, 60, {1, 1, 1, 1}, 6);
  tl->atlas = atlas;
  return root;
}

std::unique_ptr<Node> BuildDialogRetryTemplate() {
  auto root = DialogRoot("Dialog_Retry", 900, 440);
  root->AddComponent<DialogRetry>();
  AddLabel(Child(root.get(), "Label_Body", 0, 80), "GAME OVER\nTry again from where you were?", 40, 5, 840);
  // Buttons are 300 wide, so centres at -200 and 200 leave a gap of 100 between them. The back key
  // belongs to giving up, not to retrying.
  AddLabel(Child(AddButton(root.get(), "BtnRetry", -200, -140, "DidTapRetry", false), "Text", 0, 0), "RETRY", 36, 6);
  AddLabel(Child(AddButton(root.get(), "BtnGiveUp", 200, -140, "DidTapGiveUp", true), "Text", 0, 0), "GIVE UP", 36, 6);
  return root;
}

std::unique_ptr<Node> BuildConventionPopTemplate() {
  auto root = DialogRoot("ConventionPop", 960, 700);
  root->AddComponent<ConventionPop>();
  const char* texts[2] = {"利用規約とプライバシーポリシーをご確認ください。",
                          "Please read the Terms of Use and the Privacy Policy."};
  const char* views[2] = {"ScrollViewJp", "ScrollViewEn"};
  const char* groups[2] = {"BtnGroup_Jp", "BtnGroup_En"};
  // Both languages get a text and a button group at the same positions, and nothing here hides
  // either set. The three buttons span -470 to 470 inside a frame that reaches from -480 to 480,
  // with gaps of 20. None of them answers the back key.
  for (int i = 0; i < 2; ++i) {
    AddLabel(Child(root.get(), views[i], 0, 140), texts[i], 36, 5, 880);
    Node* g = Child(root.get(), groups[i], 0, -150);
    AddLabel(Child(AddButton(g, "BtnTerms", -320, 0, "OpenConventionUrl", false), "Text", 0, 0), "TERMS", 32, 6);
    AddLabel(Child(AddButton(g, "BtnPrivacy", 0, 0, "OpenPrivacyUrl", false), "Text", 0, 0), "PRIVACY", 32, 6);
    AddLabel(Child(AddButton(g, "BtnClose", 320, 0, "ClosePop", false), "Text", 0, 0), "OK", 32, 6);
  }
  return root;
}

std::unique_ptr<Node> BuildConnectionIndicatorTemplate() {
  auto root = std::make_unique<Node>("ConnectionIndicator");
  auto* panel = root->AddComponent<plat::ui::Panel>();
  // Above both dialog depths, 100 and 110, so the indicator covers an open dialog or question.
  panel->depth = 200;
  root->AddComponent<plat::ui::BoxCollider>()->size = {4096, 4096, 0};
  root->AddComponent<ConnectionIndicator>();
  AddWidget<plat::ui::SolidRect>(Child(root.get(), "Mask", 0, 0), 2048, 3072, {0, 0, 0, 0.4f}, 0);
  // This root stays at the origin, unlike the dialogs' roots, so the ball itself carries the
  // offset to the lower screen's centre.
  AddWidget<plat::ui::SolidRect>(Child(root.get(), "Ball", 0, kLowerScreenCentreY), 64, 64, {1, 1, 1, 0.9f}, 1);
  return root;
}

void RegisterDialogTemplates(plat::World& world) {
  // The world receives functions that build the tree, not finished trees. The key is the same
  // constant that DialogRetry::Create passes to LoadChild, so the two cannot drift apart.
  world.RegisterTemplate(DialogRetry::kResource, [] { return BuildDialogRetryTemplate(); });
  world.RegisterTemplate(ConventionPop::kResource, [] { return BuildConventionPopTemplate(); });
}

}  // namespace kx
