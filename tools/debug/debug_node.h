#pragma once
// A tappable node of a debug menu: a text label on its child "Text", and a button and an image
// on objects that bear the node's own object name (its own object counts).
#include <functional>
#include <string>

#include "platform/math.h"
#include "tools/debug/debug_base.h"

namespace kx::tools {

class Debug_Node : public DebugBaseOf<Debug_Node> {
 public:
  std::function<void()> m_didTap;

  // Each call adds one more click listener. A missing label or button is logged and ends the
  // set-up after the steps before it.
  void Init(const std::string& text, std::function<void()> didTap);
  // Logged, nothing changed, when there is no image of the node's name.
  void SetImageColor(plat::Color colour);
  void OnClick();
};

}  // namespace kx::tools
