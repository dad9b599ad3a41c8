#pragma once
// Instantiates a template once per run and keeps the copy across scene loads; a scene
// loaded again finds the copy by name and makes no second one.
#include <memory>

#include "platform/node.h"

class TlnSingletonCreater : public plat::ComponentOf<TlnSingletonCreater> {
 public:
  std::shared_ptr<const plat::Node> m_template;

 protected:
  void OnCreate() override;
};
