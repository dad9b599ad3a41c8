/*
 * Shows one packaged model at a time as a submission to the 3D layer, driven by named messages
 * from buttons. OnStart finds the labels and starts a routine that waits for the menu given to
 * Init, then takes over BG0, loads the first model and lets OnFrame run. Button messages only set
 * flags in m_onPress; OnFrame turns held flags into moves and turns, and OnLateFrame submits the
 * result under ModelRoot. ShowIn3D keeps the display state it changes, and OnDestroy puts it back.
 */
#include "tools/debug/screen_test_model_viewer.h"

#include <charconv>
#include <cstdio>

#include "display/graphics/model3d_asset.h"
#include "display/graphics/model3d_instance.h"
#include "display/graphics/model3d_interp.h"
#include "display/graphics/model3d_service.h"
#include "display/nitro/nitro_layer.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/ui/label.h"
#include "tables/display/paths3d.h"
#include "tools/debug/viewer_menu.h"

namespace kx::tools {
namespace {

constexpr std::uint32_t kBg0Shows3D = 0x0108;  // BG0 on, as the 3D layer

// "Name" or "Name arg" with an integer or true/false argument.
bool Split(std::string_view method, std::string_view& name, int& arg) {
  // Without a space, find gives npos and substr takes the whole text, so a bare name passes with
  // arg 0. "OnPointerDownOpButton 4" gives 4, while "4x" or a trailing space with nothing after it
  // is refused.
  const auto space = method.find(' ');
  name = method.substr(0, space);
  arg = 0;
  if (space == std::string_view::npos) return true;
  std::string_view a = method.substr(space + 1);
  if (a == "true") arg = 1;
  else if (a == "false") arg = 0;
  else if (auto r = std::from_chars(a.data(), a.data() + a.size(), arg); r.ec != std::errc() || r.ptr != a.data() + a.size())
    return false;
  return true;
}

}  // namespace

void ScreenTestModelViewer::Init(plat::Component* menu) {
  m_menu = menu;
  // The engine's models stand in the 3D camera's space at its origin; the test root stands
  // beside them, in front of the camera.
  plat::Node* root = host().world().CreateNode("ModelTestRoot");
  root->transform().position = {0, 0, 20};
  ModelRoot = root;
}

void ScreenTestModelViewer::OnStart() {
  // A layer set before the start is kept. If there is none here either, loading and the labels
  // still work but nothing is shown.
  if (layer == nullptr) layer = DebugViewerMenu::screens();
  if (plat::Node* n = node()->FindDeep("FileName")) FileName = n->GetComponent<plat::ui::Label>();
  if (plat::Node* n = node()->FindDeep("FileCount")) FileCount = n->GetComponent<plat::ui::Label>();
  // The viewer goes in as a parameter, which the coroutine keeps in its frame; a capture would be
  // gone with the temporary lambda after the first wait.
  StartRoutine([](ScreenTestModelViewer* self) -> plat::Routine {
    while (self->m_menu.Get() == nullptr) co_await plat::NextFrame();
    self->m_index = 0;
    self->m_list = kx::tables::CKEY3D_MODEL_TO_PATH_LIST;
    self->ShowIn3D(true);
    self->LoadModel();
    self->loaded_ = true;
  }(this));
}

void ScreenTestModelViewer::ShowIn3D(bool on) {
  // Turning on twice must not keep the already changed register as the old state, and turning off
  // without having turned on must restore nothing.
  if (layer == nullptr || on == shown_) return;
  kx::nitro::NitroGraphic3D* g3 = layer->G3();
  if (on) {
    keptDispcnt_ = layer->Reg.DISPCNT2;
    layer->Reg.DISPCNT2 |= kBg0Shows3D;
    if (g3 != nullptr) {
      // Read before KX_Obj3dInit, so the kept flag is the one from before the viewer's setup.
      keptCamera_ = g3->PerspectiveCamera->enabled;
      kx::graphics::KorvexModel(g3).KX_Obj3dInit();
    }
  } else {
    layer->Reg.DISPCNT2 = keptDispcnt_;
    if (g3 != nullptr) g3->PerspectiveCamera->enabled = keptCamera_;
  }
  shown_ = on;
}

void ScreenTestModelViewer::LoadModel() {
  // Dropped first, so a bad index or a missing asset leaves no model instead of the previous one.
  // A new instance also starts without the earlier moves and turns.
  m_model.reset();
  if (m_index < 0 || m_index >= static_cast<int>(m_list.size())) return;
  const std::string path(m_list[static_cast<size_t>(m_index)]);
  if (auto asset = kx::graphics::LoadPackagedModel(path))  // a missing one is logged there
    m_model = std::make_shared<kx::graphics::ModelInstance>(std::move(asset));
  if (m_model) m_model->Stop();
  if (plat::ui::Label* l = FileName.Get()) l->SetText(path);
  if (plat::ui::Label* l = FileCount.Get()) {
    char text[32];
    // The index counts from 0 and the label from 1: index 0 of 12 reads "01 / 12".
    std::snprintf(text, sizeof text, "%02d / %02d", m_index + 1, static_cast<int>(m_list.size()));
    l->SetText(text);
  }
}

void ScreenTestModelViewer::OnClickPrevNext(bool isNext) {
  const int n = static_cast<int>(m_list.size());
  if (n == 0) return;
  // Wraps at both ends: with 5 models, next from 4 gives 0 and previous from 0 gives 4.
  if (isNext) m_index = m_index + 1 >= n ? 0 : m_index + 1;
  else m_index = m_index - 1 < 0 ? n - 1 : m_index - 1;
  LoadModel();
}

void ScreenTestModelViewer::OnPointerDownOpButton(int index) {
  // The index comes from message text, so it is checked before it reaches the array; others are
  // ignored.
  if (index >= 0 && index < kOpButtons) m_onPress[static_cast<size_t>(index)] = true;
}

void ScreenTestModelViewer::OnPointerUpOpButton(int index) {
  if (index >= 0 && index < kOpButtons) m_onPress[static_cast<size_t>(index)] = false;
}

void ScreenTestModelViewer::Move(float x, float y, float z) {
  if (m_model) m_model->localPosition = m_model->localPosition + plat::Vec3{x, y, z};
}

void ScreenTestModelViewer::Rot(float x, float y) {
  // The turn is in the parent's frame: it comes after the rotation the model has.
  if (m_model) m_model->localRotation = kx::graphics::EulerToQuat({x, y, 0}) * m_model->localRotation;
}

void ScreenTestModelViewer::OnCliclBackButton() {
  node()->Destroy();
  if (plat::Component* menu = m_menu.Get()) menu->SetEnabled(true);
}

// True means the name and argument were understood, even if the operation then ignored an index
// out of range.
bool ScreenTestModelViewer::ReceiveMessage(std::string_view method) {
  std::string_view name;
  int arg = 0;
  if (!Split(method, name, arg)) return false;
  if (name == "OnClickPrevNext") OnClickPrevNext(arg != 0);
  else if (name == "OnPointerDownOpButton") OnPointerDownOpButton(arg);
  else if (name == "OnPointerUpOpButton") OnPointerUpOpButton(arg);
  else if (name == "OnCliclBackButton") OnCliclBackButton();
  else return false;
  return true;
}

void ScreenTestModelViewer::OnFrame() {
  if (!loaded_) return;
  const float t = static_cast<float>(host().time().deltaTime);
  // Scaled by frame time, so speed doesn't depend on frame rate: a 0.5 second frame moves 5 units
  // and turns 45 degrees.
  const float m = kMoveSpeed * t, r = kTurnSpeed * t;
  // Index order; several held buttons act one after the other.
  for (int i = 0; i < kOpButtons; ++i) {
    if (!m_onPress[static_cast<size_t>(i)]) continue;
    switch (i) {
      case 0: Move(-m, 0, 0); break;
      case 1: Move(m, 0, 0); break;
      case 2: Move(0, m, 0); break;
      case 3: Move(0, -m, 0); break;
      case 4: Rot(0, r); break;
      case 5: Rot(0, -r); break;
      case 6: Rot(r, 0); break;
      case 7: Rot(-r, 0); break;
      case 8: Move(0, 0, -m); break;
      case 9: Move(0, 0, m); break;
      default: break;
    }
  }
}

void ScreenTestModelViewer::OnLateFrame() {
  plat::Node* root = ModelRoot.Get();
  if (!m_model || root == nullptr || layer == nullptr || layer->G3() == nullptr) return;
  m_model->Submit(host().renderer(), layer->G3()->PerspectiveCamera, root->LocalToWorld(), "3D");
}

void ScreenTestModelViewer::OnDestroy() {
  m_model.reset();
  // The root was created in the world by Init, so it is destroyed here explicitly.
  if (plat::Node* root = ModelRoot.Get()) root->Destroy();
  ShowIn3D(false);
}

}  // namespace kx::tools
