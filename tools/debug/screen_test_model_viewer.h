#pragma once
// The model viewer: shows the models of the model path list one at a time in the 3D scene of
// the touch screen and lets a tester step through the list and move and turn the shown model.
// It draws no GUI of its own: its two labels and its buttons are widgets of its layout, whose
// buttons send it their operations by name. A menu opens it with Init; its back button
// destroys the layout it sits on and enables the menu again.
#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/ui/event_delegate.h"
#include "platform/weak.h"

namespace kx::graphics {
class ModelInstance;
}
namespace kx::nitro {
class NitroLayer;
}
namespace plat::ui {
class Label;
}

namespace kx::tools {

class ScreenTestModelViewer : public plat::ComponentOf<ScreenTestModelViewer>, public plat::ui::MessageTarget {
 public:
  static constexpr int kOpButtons = 10;
  static constexpr float kMoveSpeed = 10;  // units a second
  static constexpr float kTurnSpeed = 90;  // degrees a second

  plat::Weak<plat::Node> ModelRoot;
  plat::Weak<plat::ui::Label> FileName;
  plat::Weak<plat::ui::Label> FileCount;
  std::shared_ptr<kx::graphics::ModelInstance> m_model;
  int m_index = 0;
  std::span<const std::string_view> m_list;
  std::array<bool, kOpButtons> m_onPress{};
  plat::Weak<plat::Component> m_menu;
  // The engines the model is shown on; the running game's when none is given.
  kx::nitro::NitroLayer* layer = nullptr;

  void Init(plat::Component* menu);
  void LoadModel();
  void OnClickPrevNext(bool isNext);
  void OnPointerDownOpButton(int index);
  void OnPointerUpOpButton(int index);
  void Move(float x, float y, float z);
  void Rot(float x, float y);
  void OnCliclBackButton();

  // The operations by name, as the layout's buttons send them ("OnPointerDownOpButton 4").
  bool ReceiveMessage(std::string_view method) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  void ShowIn3D(bool on);
  bool loaded_ = false;
  bool shown_ = false;
  std::uint32_t keptDispcnt_ = 0;
  bool keptCamera_ = false;
};

}  // namespace kx::tools
