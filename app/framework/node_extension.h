#pragma once
// Attach, instantiate or load child objects under a parent of the scene graph. Every
// operation answers nullptr and does nothing when an argument is absent.
#include <string>

#include "platform/node.h"

namespace TellunTln {

class NodeExtension {
 public:
  // Attaches target under parent; its local placement stays as it was, now relative to parent.
  static plat::Node* ExtentionAddChild(plat::Node* parent, plat::Node* target);
  // A copy of the template, attached under parent.
  static plat::Node* ExtentionCreateChild(plat::Node* parent, const plat::Node* templ);
  // A copy of the packaged template at the resource path, attached under parent.
  static plat::Node* ExtentionLoadChild(plat::Node* parent, const std::string& path);

  template <class T>
  static bool HasComponent(const plat::Node* node) {
    return node != nullptr && node->GetComponent<T>() != nullptr;
  }
};

}  // namespace TellunTln
