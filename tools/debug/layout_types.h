#pragma once
// The component types the debug menu's stored layout may name, and the layout's place among
// the debug scene's assets.
#include "platform/template_data.h"

namespace kx::tools {

inline constexpr const char* kDebugMenuLayout = "_Debug/Screen_DebugMenu";
inline constexpr const char* kModelViewerLayout = "_Debug/Screen_ModelViewer";

// Registers the types (a type another library registered first is kept).
void RegisterLayoutTypes(plat::ComponentTypes& types);

}  // namespace kx::tools
