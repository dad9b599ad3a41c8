/*
 * Copies one set of background parameters into a material, a group per method, with WriteAll
 * running them all. A property is written only if the material's shader declares it, so the same
 * set serves shaders that read just some of the values.
 */
#include "display/nitro/bg_shader_params.h"

#include <cmath>

namespace kx::nitro {
namespace {

using plat::render::Material;

// A material without a shader reads nothing, so writes to it are skipped.
bool Reads(const Material& m, std::string_view name) { return m.shader() != nullptr && m.shader()->Declares(name); }

void Put(Material& m, std::string_view name, float v) {
  if (Reads(m, name)) m.SetFloat(name, v);
}

}  // namespace

void BgShaderParams::WriteAlpha(Material& m) const { Put(m, "_AlphaVal", alpha); }
void BgShaderParams::WriteBlend(Material& m) const { Put(m, "_BlendVal", blend); }

// The offset carries the sign: 0.5 writes 0.5 and 0.5, while -0.5 writes 0.5 and 0.
void BgShaderParams::WriteBrightness(Material& m) const {
  Put(m, "_BrightnessABS", std::fabs(brightness));
  Put(m, "_BrightnessOffset", brightness > 0 ? brightness : 0.0f);
}

void BgShaderParams::WriteColor(Material& m) const {
  if (Reads(m, "_Color")) m.SetColor("_Color", color);
}

void BgShaderParams::WriteBlendType(Material& m) const {
  Put(m, "_SrcBlend", static_cast<float>(src));
  Put(m, "_DstBlend", static_cast<float>(dst));
}

void BgShaderParams::WriteStencil(Material& m) const { Put(m, "_StencilTest", static_cast<float>(stencil)); }

void BgShaderParams::WritePalette(Material& m) const {
  // Without a palette the texture already in the material stays.
  if (palette && Reads(m, "_PaletteTex")) m.SetTexture("_PaletteTex", palette);
}

void BgShaderParams::WriteMosaic(Material& m) const {
  Put(m, "_FactorAW", factorAW);
  Put(m, "_FactorAH", factorAH);
  Put(m, "_FactorBW", factorBW);
  Put(m, "_FactorBH", factorBH);
}

void BgShaderParams::WriteAll(Material& m) const {
  WriteAlpha(m);
  WriteBlend(m);
  WriteBrightness(m);
  WriteColor(m);
  WriteBlendType(m);
  WriteStencil(m);
  WritePalette(m);
  WriteMosaic(m);
}

}  // namespace kx::nitro
