/*
 * Keeps a fixed table of shader descriptions, built on first use from a few helpers that switch
 * features on over a common blended default. A lookup by name hands out a pointer into that table,
 * so materials using the same name share one description. The number conversions and the property
 * test work beside it: they turn material floats into render state and tell which property names a
 * description honours.
 */
#include "platform/render/shader.h"

#include "platform/host.h"
#include "platform/log.h"

namespace plat::render {
namespace {

Shader Transparent(std::string name) {
  Shader s;
  s.name = std::move(name);
  return s;
}

Shader Palette(std::string name) {
  Shader s = Transparent(std::move(name));
  s.palette = true;
  return s;
}

Shader Effect(std::string name, ColorEffect e, bool palette = false) {
  Shader s = Transparent(std::move(name));
  s.effect = e;
  s.palette = palette;
  return s;
}

std::vector<Shader> Build() {
  std::vector<Shader> v;
  v.push_back(Transparent("Custom/Texture Transparent"));
  Shader overlay = Transparent("Custom/Texture Transparent For Overlay");
  // The compare function stays at its default, Always, so the stencil limits nothing until
  // "_StencilTest" selects another comparison.
  overlay.stencil = StencilUse::Test;
  v.push_back(overlay);
  Shader mosaic = Transparent("Custom/mosaic optimise");
  mosaic.mosaic = true;
  v.push_back(mosaic);
  v.push_back(Transparent("Custom/CustomDecal"));
  v.push_back(Palette("Index Color/Texture Transparent"));
  v.push_back(Palette("Index Color EX/Texture Transparent"));
  // Cells in window mode: they mark where the overlay shader may draw, and show nothing.
  Shader mask = Palette("Index Color EX/Texture Transparent DepthOnly");
  mask.stencil = StencilUse::Write;
  mask.blend = false;
  // Queue 1990 sorts before the transparent 3000, so within a camera the marks are in the stencil
  // before overlay items test against them.
  mask.queue = kQueueMask;
  v.push_back(mask);
  v.push_back(Effect("Custom/Monoclome", ColorEffect::Monochrome));
  v.push_back(Effect("Custom/Sepia", ColorEffect::Sepia));
  v.push_back(Effect("Custom/Sepia2", ColorEffect::Sepia2));
  v.push_back(Effect("Custom/negaposi", ColorEffect::NegaPosi));
  v.push_back(Effect("Index Color EX/Monoclome", ColorEffect::Monochrome, true));
  v.push_back(Effect("Index Color EX/Sepia", ColorEffect::Sepia, true));
  v.push_back(Effect("Index Color EX/Sepia2", ColorEffect::Sepia2, true));
  v.push_back(Effect("Index Color EX/negaposi", ColorEffect::NegaPosi, true));
  Shader unlit = Transparent("Unlit/Transparent");
  // Without tint, "_AlphaVal" and "_Color" are not declared, and the renderer's opacity test
  // ignores them.
  unlit.tint = false;
  v.push_back(unlit);
  v.push_back(Transparent("Sprite/TintColor"));
  // Models: opaque, depth tested and written.
  Shader model = Transparent("Unlit/Texture");
  model.tint = false;
  model.blend = false;
  model.src = BlendFactor::One;
  model.dst = BlendFactor::Zero;
  model.depthTest = model.depthWrite = true;
  // A queue below kQueueTransparent also makes the planner sort these items front to back instead
  // of back to front.
  model.queue = kQueueGeometry;
  v.push_back(model);
  return v;
}

const std::vector<Shader>& All() {
  // Built once and not changed afterwards, so the pointers FindShader returns stay valid; adding
  // entries later could move the shaders and leave materials with dangling pointers.
  static const std::vector<Shader> all = Build();
  return all;
}

}  // namespace

std::optional<BlendFactor> BlendFactorFromNumber(float n) {
  // The cast drops any fraction, so 5.9 selects SrcAlpha; a gap in the numbering such as 2 gives
  // nullopt.
  switch (static_cast<int>(n)) {
    case 0: return BlendFactor::Zero;
    case 1: return BlendFactor::One;
    case 5: return BlendFactor::SrcAlpha;
    case 7: return BlendFactor::DstAlpha;
    case 10: return BlendFactor::OneMinusSrcAlpha;
    default: return std::nullopt;
  }
}

std::optional<CompareFunc> CompareFuncFromNumber(float n) {
  switch (static_cast<int>(n)) {
    case 2: return CompareFunc::Less;
    case 3: return CompareFunc::Equal;
    case 4: return CompareFunc::LessEqual;
    case 6: return CompareFunc::NotEqual;
    case 8: return CompareFunc::Always;
    default: return std::nullopt;
  }
}

bool Shader::Declares(std::string_view p) const {
  if (p == "_MainTex") return true;
  if (tint && (p == "_AlphaVal" || p == "_Color" || p == "_BrightnessABS" || p == "_BrightnessOffset")) return true;
  if (palette && (p == "_PaletteTex" || p == "_PaletteBase")) return true;
  if (mosaic && (p == "_FactorAW" || p == "_FactorAH" || p == "_FactorBW" || p == "_FactorBH")) return true;
  if (effect != ColorEffect::None && p == "_BlendVal") return true;
  // This reads the shader's own blend flag, so the mask and "Unlit/Texture", which switch it off,
  // do not take blend factors from a material.
  if (blend && (p == "_SrcBlend" || p == "_DstBlend")) return true;
  return stencil == StencilUse::Test && p == "_StencilTest";
}

const Shader* FindShader(std::string_view name) {
  for (const auto& s : All())
    if (s.name == name) return &s;
  // Materials look their shader up as they are made: a missing one is reported once a run.
  const std::string text = "shader not found: \"" + std::string(name) + "\"";
  // Lookups can run before a Host exists; the error then goes directly to LogError, without the
  // once-a-run filter.
  if (Host::HasInstance()) Host::Instance().LogErrorOnce(text);
  else LogError(text);
  return nullptr;
}

std::vector<std::string> ShaderNames() {
  std::vector<std::string> names;
  for (const auto& s : All()) names.push_back(s.name);
  return names;
}

}  // namespace plat::render
