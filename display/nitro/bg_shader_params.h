#pragma once
// The shader parameters a background drawer keeps. They live in the drawer as well as in its
// material: a material takes only the properties its current shader reads, so after a shader
// change the drawer writes them all again and an effect shader finds what was set before.
#include <memory>
#include <string_view>

#include "platform/math.h"
#include "platform/render/material.h"

namespace kx::nitro {

struct BgShaderParams {
  float alpha = 1;       // _AlphaVal
  float blend = 0;       // _BlendVal
  float brightness = 0;  // v = clamp(soft + value, -1, 1): _BrightnessABS |v|, _BrightnessOffset max(v, 0)
  float soft = 0;        // base added to every brightness value
  plat::Color color{1, 1, 1, 1};  // _Color
  int src = 5, dst = 10;          // _SrcBlend, _DstBlend
  int stencil = 8;                // _StencilTest
  std::shared_ptr<plat::render::Texture> palette;  // _PaletteTex
  float factorAW = 1024, factorAH = 768, factorBW = 1.0f / 1024, factorBH = 1.0f / 768;

  // Writes every parameter the material's shader reads.
  void WriteAll(plat::render::Material& m) const;
  void WriteAlpha(plat::render::Material& m) const;
  void WriteBlend(plat::render::Material& m) const;
  void WriteBrightness(plat::render::Material& m) const;
  void WriteColor(plat::render::Material& m) const;
  void WriteBlendType(plat::render::Material& m) const;
  void WriteStencil(plat::render::Material& m) const;
  void WritePalette(plat::render::Material& m) const;
  void WriteMosaic(plat::render::Material& m) const;
};

}  // namespace kx::nitro
