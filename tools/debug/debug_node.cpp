#include "tools/debug/debug_node.h"

#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/widget.h"

namespace kx::tools {

void Debug_Node::Init(const std::string& text, std::function<void()> didTap) {
  m_didTap = std::move(didTap);
  // A damaged layout leaves this node unfinished (no click after a missing label) and the game running.
  try {
    if (auto* label = GetScript<plat::ui::Label>("Text")) label->SetText(text);
    if (auto* button = GetScript<plat::ui::Button>(node()->name())) {
      plat::Weak<Debug_Node> self(this);
      button->onClick.emplace_back([self] {
        if (Debug_Node* n = self.Get()) n->OnClick();
      });
    }
  } catch (const DebugScriptNotFound& e) {
    plat::LogError("debug menu: node \"" + text + "\" is not set up: " + e.what());
  }
}

void Debug_Node::OnClick() {
  if (m_didTap) m_didTap();
}

void Debug_Node::SetImageColor(plat::Color colour) {
  plat::ui::SolidRect* image = nullptr;
  try {
    image = GetScript<plat::ui::SolidRect>(node()->name());
  } catch (const DebugScriptNotFound& e) {
    plat::LogError(std::string("debug menu: no colour for a node: ") + e.what());
  }
  if (image == nullptr) return;
  image->SetColor(colour);
  // The button's states tint from the image's colour, so a press keeps it.
  if (auto* b = image->node()->GetComponent<plat::ui::Button>(); b != nullptr && b->target() == image)
    b->SetDefaultColor(colour);
}

}  // namespace kx::tools
