#pragma once
// The UI atlas of the title, option and save/load screens: their texts, panels and icons are
// sprites of it, chosen by name. The pack holds it at this path (with its sprite list beside it).
namespace kx {

inline constexpr const char* kScreenAtlasPath = "2D/ui/ScreenSprites";

}  // namespace kx
