/*
 * Fills a scroll list with one entry per viewer and hands control to the one picked. Opening a
 * viewer disables this menu, which hides the list; the viewer gets the menu through Init and
 * enables it again on its way back. Most viewers are components on the menu's own node and are
 * reused, while the model viewer comes with a layout instantiated for each visit. The engine is
 * kept in a slot of the host, from which the static accessors read it.
 */
#include "tools/debug/viewer_menu.h"

#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/debug_scroll_view.h"
#include "tools/debug/fps_readout.h"
#include "app/framework/tln_scene_assets.h"
#include "tools/debug/layout_types.h"
#include "tools/debug/screen_test_bgd.h"
#include "tools/debug/screen_test_cell.h"
#include "tools/debug/screen_test_font_viewer.h"
#include "tools/debug/screen_test_model_viewer.h"
#include "tools/debug/screen_test_movie.h"
#include "tools/debug/screen_test_sound.h"
#include "tools/debug/screen_test_sprite.h"

namespace kx::tools {
namespace {

struct EngineSlot {
  Korvex* engine = nullptr;
};

}  // namespace

void DebugViewerMenu::SetEngine(Korvex* engine) { plat::Host::Instance().Local<EngineSlot>().engine = engine; }

// Checks for the host first, so it can be asked without one and then returns null, as it does
// before SetEngine.
Korvex* DebugViewerMenu::engine() {
  return plat::Host::HasInstance() ? plat::Host::Instance().Local<EngineSlot>().engine : nullptr;
}

kx::nitro::NitroLayer* DebugViewerMenu::screens() { return engine(); }

const std::array<plat::Color, 4>* DebugViewerMenu::fontColors() {
  Korvex* k = engine();
  return k != nullptr ? &k->FontColorNormal : nullptr;
}

void DebugViewerMenu::BackToTitle() {
  Korvex* k = engine();
  if (k == nullptr) {
    plat::LogError("debug menu: no engine to return to the title with");
    return;
  }
  // The viewers hid and cleared the story screen's BG3, on which the title draws its picture.
  StoryBg3();
  Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_TITLE, 0, 0, 0);
}

// The entries capture this, so they must not be run after the menu is gone. Without a list the
// menu logs an error and stays empty.
void DebugViewerMenu::OnStart() {
  list_ = node()->GetComponentInChildren<Debug_ScrollView>();
  if (list_ == nullptr) {
    plat::LogError("debug menu: the layout holds no Debug_ScrollView");
    return;
  }
  list_->Init([] { BackToTitle(); });
  list_->AddNode("Background", [this] { OpenBackgroundViewer(); });
  list_->AddNode("Cell", [this] { OpenCellViewer(); });
  list_->AddNode("Font", [this] { OpenFontViewer(); });
  list_->AddNode("Model", [this] { OpenModelViewer(); });
  list_->AddNode("Movie", [this] { OpenMovieViewer(); });
  list_->AddNode("Sound", [this] { OpenSoundViewer(); });
  list_->AddNode("Sprite", [this] { OpenSpriteViewer(); });
  list_->AddNode("FPS", [] { FpsReadout::Toggle(); });
}

void DebugViewerMenu::OnEnable() {
  ShowList(true);
  ShowBackdrop(true);
}
// The backdrop stays up behind a viewer; the openers that need it gone hide it themselves, and
// OnEnable shows it again.
void DebugViewerMenu::OnDisable() { ShowList(false); }

void DebugViewerMenu::ShowList(bool on) {
  // OnEnable can come before OnStart has stored list_, so the list is looked up when the pointer
  // is still null.
  if (auto* l = list_ != nullptr ? list_ : node()->GetComponentInChildren<Debug_ScrollView>())
    l->node()->SetActive(on);
}

// Also activates the layer, which a viewer may have left hidden. Returns null without an engine or
// story screen; the engine keeps ownership.
kx::nitro::NitroBgDrawer* DebugViewerMenu::StoryBg3() {
  Korvex* k = engine();
  kx::nitro::NitroBgDrawer* bg3 = k != nullptr && k->G2S() != nullptr ? k->G2S()->BG[3].get() : nullptr;
  if (bg3 != nullptr) bg3->SetActive(true);
  return bg3;
}

// Adds the viewer on its first opening and only enables it later, so what its Init does not reset
// survives between visits. Callers run Init after this returns, hence after the component has been
// added or enabled.
template <class Viewer>
Viewer* DebugViewerMenu::ActivateViewer() {
  SetEnabled(false);
  auto* viewer = node()->GetComponent<Viewer>();
  if (viewer == nullptr) viewer = node()->AddComponent<Viewer>();
  else viewer->SetEnabled(true);
  return viewer;
}

void DebugViewerMenu::OpenBackgroundViewer() {
  kx::nitro::NitroBgDrawer* bg3 = StoryBg3();
  ActivateViewer<ScreenTestBgd>()->Init(this, bg3);
}

void DebugViewerMenu::OpenMovieViewer() {
  // May be null; the movie viewer then still lists its files, but LoadSelected returns at once.
  kx::nitro::NitroBgDrawer* bg3 = StoryBg3();
  ActivateViewer<ScreenTestMovie>()->Init(this, bg3);
}

void DebugViewerMenu::OpenSoundViewer() { ActivateViewer<ScreenTestSound>()->Init(this); }

void DebugViewerMenu::ShowBackdrop(bool on) {
  for (const char* name : {"Backdrop", "Heading"})
    if (plat::Node* b = node()->Find(name)) b->SetActive(on);
}

void DebugViewerMenu::OpenCellViewer() { ActivateViewer<ScreenTestCell>()->Init(this); }

void DebugViewerMenu::OpenSpriteViewer() { ActivateViewer<ScreenTestSprite>()->Init(this); }

void DebugViewerMenu::OpenFontViewer() {
  auto* viewer = ActivateViewer<ScreenTestFontViewer>();
  ShowBackdrop(false);
  viewer->Init(this);
  viewer->DrawStart();
}

// The menu is disabled only once the viewer has been found, so a missing or unsuitable layout
// leaves the list usable. An instance without the viewer component is destroyed, as nothing else
// would remove it.
void DebugViewerMenu::OpenModelViewer() {
  auto layout = TlnSceneAssets::Load<TemplateAsset>(std::string(kModelViewerLayout));
  if (!layout || !layout->prototype) {
    plat::LogError(std::string("debug menu: no model viewer layout ") + kModelViewerLayout);
    return;
  }
  plat::Node* n = host().world().Instantiate(*layout->prototype, nullptr);
  auto* viewer = n != nullptr ? n->GetComponent<ScreenTestModelViewer>() : nullptr;
  if (viewer == nullptr) {
    plat::LogError(std::string("debug menu: the layout ") + kModelViewerLayout + " holds no ScreenTestModelViewer");
    if (n != nullptr) n->Destroy();
    return;
  }
  SetEnabled(false);
  ShowBackdrop(false);
  viewer->Init(this);
}

}  // namespace kx::tools
