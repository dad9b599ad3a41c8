#pragma once
// A list of debug nodes made from a node template under a content root, with a yellow "Back"
// node first when it has a back action.
#include <functional>
#include <memory>
#include <string>

#include "platform/node.h"
#include "tools/debug/debug_base.h"

namespace kx::tools {

class Debug_Node;

class Debug_ScrollView : public DebugBaseOf<Debug_ScrollView> {
 public:
  std::shared_ptr<const plat::Node> DebugNodePrefab;
  std::string ContentRoot;  // path of the content object below the view's own
  std::function<void()> m_didBack;

  static constexpr plat::Color BackColor{1, 235 / 255.0f, 4 / 255.0f, 1};

  void Init(std::function<void()> didBack);
  // None (logged) when the template is missing or carries no Debug_Node on its top object.
  Debug_Node* AddNode(const std::string& text, std::function<void()> didTap);
  void MenuBack();
  plat::Node* contentRoot() const;
};

}  // namespace kx::tools
