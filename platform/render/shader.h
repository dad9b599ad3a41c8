#pragma once
// The shaders display code finds by name ("Custom/Texture Transparent", ...): each name
// stands for a variant of one built-in GLSL ES program plus its fixed render state.
// Blend factors and compare functions use the numbering the material properties
// "_SrcBlend", "_DstBlend" and "_StencilTest" carry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::render {

enum class BlendFactor : int { Zero = 0, One = 1, SrcAlpha = 5, DstAlpha = 7, OneMinusSrcAlpha = 10 };
enum class CompareFunc : int { Less = 2, Equal = 3, LessEqual = 4, NotEqual = 6, Always = 8 };
// nullopt for a number outside the supported set.
std::optional<BlendFactor> BlendFactorFromNumber(float n);
std::optional<CompareFunc> CompareFuncFromNumber(float n);

enum class ColorEffect { None, Monochrome, Sepia, Sepia2, NegaPosi };

// Stencil use: Test compares against reference 1 (the masks); Write marks reference 1
// where the texel is not transparent and writes no colour.
enum class StencilUse { None, Test, Write };

// Draw order between groups: masks first, then opaque geometry, then transparent items.
inline constexpr int kQueueMask = 1990;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueTransparent = 3000;

struct Shader {
  std::string name;
  // Program variant
  bool palette = false;  // the main texture holds indices into "_PaletteTex"
  bool mosaic = false;   // samples at block corners ("_FactorAW" ...)
  ColorEffect effect = ColorEffect::None;  // mixed in by "_BlendVal"
  bool tint = true;      // honours "_AlphaVal", "_Color" and the brightness properties
  // Render state (blend and stencil compare may be overridden by material properties)
  bool blend = true;
  BlendFactor src = BlendFactor::SrcAlpha, dst = BlendFactor::OneMinusSrcAlpha;
  bool depthTest = false, depthWrite = false;
  StencilUse stencil = StencilUse::None;
  CompareFunc stencilCompare = CompareFunc::Always;
  int queue = kQueueTransparent;

  // Whether the program or the render state reads the material property of that name.
  bool Declares(std::string_view property) const;
};

// The built-in shader of that name, or nullptr with a logged error (once per name).
const Shader* FindShader(std::string_view name);
// Every registered name.
std::vector<std::string> ShaderNames();

}  // namespace plat::render
