/*
 * Colours a background drawer in two steps: the effect's shader goes on first, then a blend or
 * brightness worked out from the level. The shader pointers live in function statics, so all
 * drawers share one lookup per effect. Bg_plt_set builds its fixed treatments from the same
 * operations.
 */
#include "display/graphics/color_effect_bg.h"

#include <algorithm>

#include "display/nitro/nitro_bg_drawer.h"
#include "platform/render/shader.h"

namespace kx::nitro {

namespace {

// Looked up on first use; a lookup that finds nothing is tried again next time.
const plat::render::Shader* Cached(const plat::render::Shader*& slot, const char* name) {
  if (!slot) slot = plat::render::FindShader(name);
  return slot;
}

const plat::render::Shader* Monochrome() {
  static const plat::render::Shader* s = nullptr;
  return Cached(s, "Custom/Monoclome");
}
const plat::render::Shader* Sepia() {
  static const plat::render::Shader* s = nullptr;
  return Cached(s, "Custom/Sepia");
}
const plat::render::Shader* Sepia2() {
  static const plat::render::Shader* s = nullptr;
  return Cached(s, "Custom/Sepia2");
}
const plat::render::Shader* NegaPosi() {
  static const plat::render::Shader* s = nullptr;
  return Cached(s, "Custom/negaposi");
}

}  // namespace

float BgColorEffect::EffectLevel(std::uint32_t level) {
  // The limit is applied while the level is still unsigned, so 40 gives 1.0, 18 gives about 0.58,
  // and a negative number converted on the way in counts as full.
  return static_cast<float>(std::min<std::uint32_t>(level, 31)) / 31.0f;
}

void BgColorEffect::CLUT_To_Monochrome(NitroBgDrawer& bg, std::uint32_t level, std::uint32_t mode) {
  bg.SetShader(Monochrome(), true);
  const float v = EffectLevel(level);
  // A mode above 3 changes the shader but leaves blend and brightness as they were.
  if (mode == 0)
    bg.SetBlendVal(v);
  else if (mode == 1 || mode == 3)
    bg.SetBrightnessValSoft(-v);
  else if (mode == 2)
    bg.SetBrightnessValSoft(v);
}

void BgColorEffect::CLUT_To_Sepia(NitroBgDrawer& bg, std::uint32_t level) {
  bg.SetShader(Sepia(), true);
  bg.SetBlendVal(EffectLevel(level));
}

void BgColorEffect::CLUT_To_Sepia2(NitroBgDrawer& bg, std::uint32_t level) {
  bg.SetShader(Sepia2(), true);
  bg.SetBlendVal(EffectLevel(level));
}

void BgColorEffect::CLUT_To_NegaPosi(NitroBgDrawer& bg, std::uint32_t level, std::uint32_t /*mode*/) {
  bg.SetShader(NegaPosi(), true);
  bg.SetBlendVal(EffectLevel(level));
}

void BgColorEffect::Bg_plt_set(std::uint32_t mode, NitroBgDrawer& bg) {
  switch (mode) {
    case 0:
    case 1:
    // At level 0 the shader goes on with a zero value: mode 0 writes a blend of 0, modes 1 and 2 a
    // brightness of 0.
    case 2: CLUT_To_Monochrome(bg, 0, mode); break;
    // Level 18 in mode 3 sets brightness to -18/31, about -0.58.
    case 3: CLUT_To_Monochrome(bg, 18, 3); break;
    case 4: CLUT_To_Monochrome(bg, 1, 0); bg.SetMonocromeColor(0.8f, 0.9f, 1.0f, 1); break;
    case 5: CLUT_To_Monochrome(bg, 1, 0); bg.SetMonocromeColor(1, 0, 0, 1); break;
    case 6: CLUT_To_Monochrome(bg, 1, 0); bg.SetMonocromeColor(0, 0.8f, 0.72f, 1); break;
    // Level 31 is a full blend of 1.0; the 7 has no effect, as the negative ignores its mode.
    case 7: CLUT_To_NegaPosi(bg, 31, 7); break;
    default: bg.ResetShaderParameter(false); break;
  }
}

}  // namespace kx::nitro
