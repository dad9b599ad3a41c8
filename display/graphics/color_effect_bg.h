#pragma once
// Colour effects on a background drawer: the effect's shader, forced past the drawer's
// once-a-frame lock, and its level. Game levels are 0..31 (32 and above full).
#include <cstdint>

namespace kx::nitro {

class NitroBgDrawer;

struct BgColorEffect {
  // min(level, 31) / 31.
  static float EffectLevel(std::uint32_t level);
  // Mode 0 blends towards grey, 1 and 3 darken, 2 brightens by the level.
  static void CLUT_To_Monochrome(NitroBgDrawer& bg, std::uint32_t level, std::uint32_t mode);
  static void CLUT_To_Sepia(NitroBgDrawer& bg, std::uint32_t level);
  static void CLUT_To_Sepia2(NitroBgDrawer& bg, std::uint32_t level);
  static void CLUT_To_NegaPosi(NitroBgDrawer& bg, std::uint32_t level, std::uint32_t mode);
  // A fixed colour treatment: 0..2 monochrome at level 0, 3 darkened by 18, 4..6 tinted
  // monochrome, 7 negative; any other mode resets the parameters hard (the shader stays).
  static void Bg_plt_set(std::uint32_t mode, NitroBgDrawer& bg);
};

}  // namespace kx::nitro
