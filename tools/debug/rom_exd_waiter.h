#pragma once
// The hidden code overlay's watcher: for the first minute after the boot it samples the first
// pointer once a frame, and a long continuous drag opens an overlay over both screens that
// shows the code decoded from two packaged texts; the next touch after the finger is lifted
// removes it. It checks, unlocks and changes nothing.
#include <string>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/routine.h"
#include "tools/debug/gui_layer.h"

namespace kx::tools {

class RomExdWaiter {
 public:
  static constexpr float waitFrameNum = 150.0f;  // drag frames that must be exceeded
  static constexpr float inputWaitSec = 60.0f;
  static constexpr const char* pkeyPath = "Debug/RomEx/Android_pkey";
  static constexpr const char* serialPath = "Debug/RomEx/Android_serial";
  static constexpr float kDragDistance = 10;  // stacked-screen units between two samples

  // Starts the watch on the persistent routine host; a second call on the same host does
  // nothing.
  static void CallWaiter();
  static plat::Routine Waiter();
  // One sample of the first pointer.
  static void InputCheck();

  static bool TouchCnd();
  static bool TouchWasDrag();
  static plat::Vec2 TouchPos();
  static plat::Vec2 TouchPosOld();
  // The overlay's object while it is shown.
  static plat::Node* Overlay();

 private:
  // None (logged) when a text resource is missing.
  static plat::Node* BuildOverlay();
};

// The overlay's text element, drawn through the debug GUI above everything: the text centred
// on a 720 x 405 rectangle scaled, as its font, to fill the screens by expanding.
class RomExCodeText : public plat::ComponentOf<RomExCodeText>, public GuiClient {
 public:
  static constexpr float kReferenceWidth = 720, kReferenceHeight = 405;
  static constexpr float kFontSize = 20;
  static constexpr int kOutlines = 2;

  std::string text;

  // The reference resolution's scale on the screens (the smaller of the two ratios).
  static float CanvasScale();
  static plat::Rect Rect();

  void OnGUI(GuiLayer& gui) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kx::tools
