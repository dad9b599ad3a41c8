#pragma once
// The debug menu's top components. Their fields are layout data that no code reads.
#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"
#include "tools/debug/debug_base.h"

namespace kx::tools {

class Debug_Menu : public DebugBaseOf<Debug_Menu> {
 public:
  std::shared_ptr<const plat::Node> DebugScrollViewPrefab;
  std::string DebugScrollViewRoot;
  std::vector<std::string> SceneList;
};

class Debug_Menu_SubWindow : public DebugBaseOf<Debug_Menu_SubWindow> {
 public:
  std::shared_ptr<const plat::Node> DebugScrollViewPrefab;
  std::string DebugScrollViewRoot;
};

}  // namespace kx::tools
