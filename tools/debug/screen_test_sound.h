#pragma once
// The sound viewer: picks an effect and a music number, shows the clip file behind each, plays,
// stops and fades them through the sound service and shows the music's status and loop
// flag. A menu opens it with Init; its back button enables the menu again and stops all sound.
#include <cstdint>
#include <string>

#include "platform/node.h"
#include "platform/weak.h"
#include "tools/debug/gui_layer.h"

namespace kx::tools {

class ScreenTestSound : public plat::ComponentOf<ScreenTestSound>, public GuiClient {
 public:
  static constexpr int kLastSE = 206, kLastBGM = 95;

  int m_selectBGM = 0;
  int m_selectSE = 0;
  plat::Weak<plat::Component> m_menu;

  void Init(plat::Component* menu);
  void DrawStart() {}

  // The music status's text: a single known bit names its status, anything else reads
  // stopped.
  static std::string StatusText(std::uint32_t status);
  // " SE No. " + the number in at least three digits.
  static std::string NumberLabel(const char* what, int number);

  void OnGUI(GuiLayer& gui) override;
  void DrawGUI(GuiLayer& gui);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // One row of arrows around the number's label; false when the back button was pressed.
  bool DrawNumberRow(GuiLayer& gui, const char* what, int& number, int last, bool withBack);
};

}  // namespace kx::tools
