#pragma once
// The screens' packaged templates ("option/Screen_Option", "saveload/Screen_SaveLoad") and the
// step that opens one over everything: instantiated and attached under the UI root.
#include <string>

#include "platform/node.h"

namespace plat {
class World;
namespace ui {
class Atlas;
}
}  // namespace plat

namespace kx {

inline constexpr const char* kOptionScreenResource = "option/Screen_Option";
inline constexpr const char* kSaveLoadScreenResource = "saveload/Screen_SaveLoad";

void RegisterScreenTemplates(plat::World& world);

// The screens' UI atlas from the running host's pack (loaded once); none without it, and the
// sprites chosen by name then draw nothing.
std::shared_ptr<plat::ui::Atlas> ScreenAtlas();

// The template instantiated and attached under the UI root; nullptr when it cannot be.
plat::Node* OpenScreenOverUI(const std::string& resource);

}  // namespace kx
