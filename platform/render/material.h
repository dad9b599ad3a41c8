#pragma once
// A shader with named float, colour and texture properties ("_AlphaVal", "_Color",
// "_MainTex", ...). Properties not set read as the defaults the shaders assume. A name
// the shader does not declare is refused and logged (once per material and name), so a
// typo does not pass for a property.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace plat::render {

inline constexpr const char* kMainTex = "_MainTex";

// What the material's properties make of the shader's render state.
struct RenderState {
  bool blend = true;
  BlendFactor src = BlendFactor::SrcAlpha, dst = BlendFactor::OneMinusSrcAlpha;
  bool depthTest = false, depthWrite = false;
  StencilUse stencil = StencilUse::None;
  CompareFunc stencilCompare = CompareFunc::Always;
  friend bool operator==(const RenderState&, const RenderState&) = default;
};

class Material {
 public:
  // A null shader (a name not found) is kept: the material then draws nothing.
  explicit Material(const Shader* shader = nullptr) : shader_(shader) {}
  // FindShader(name); the material exists either way.
  static std::shared_ptr<Material> Create(std::string_view shaderName);

  const Shader* shader() const { return shader_; }
  void SetShader(const Shader* s) { shader_ = s; }

  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  bool HasFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color c);
  Color GetColor(std::string_view name) const;
  // nullptr removes the texture (the shader then samples white).
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  const std::shared_ptr<Texture>& GetTexture(std::string_view name) const;
  const std::shared_ptr<Texture>& mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
  // Texture coordinate transform of the main texture: uv * scale + offset.
  void SetTextureOffset(Vec2 o) { offset_ = o; }
  Vec2 textureOffset() const { return offset_; }
  void SetTextureScale(Vec2 s) { scale_ = s; }
  Vec2 textureScale() const { return scale_; }
  // Repeat of the main texture, after that transform: along an axis with a period p > 0 the
  // coordinates repeat every p texture widths (heights), from the left (top) edge, the texture
  // showing once at the start of each period and nothing in the rest; 0: no repeat. Unlike
  // the texture's own wrap mode it works for any texture size.
  void SetTextureWrap(Vec2 period) { wrap_ = period; }
  Vec2 textureWrap() const { return wrap_; }
  // Whether the wrap leaves parts of a period empty.
  bool WrapLeavesGaps() const { return wrap_.x > 1.0f || wrap_.y > 1.0f; }

  const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const { return textures_; }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

  // Blend factors from "_SrcBlend"/"_DstBlend", stencil compare from "_StencilTest" where
  // set and valid (an invalid number is logged and the shader's own value kept).
  RenderState ResolveState() const;

  static float DefaultFloat(std::string_view name);
  static Color DefaultColor(std::string_view name);

 private:
  // False (logged the first time) for a property the shader does not read.
  bool Declared(std::string_view name);

  const Shader* shader_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
  Vec2 offset_{0, 0}, scale_{1, 1}, wrap_{0, 0};
  std::vector<std::string> refused_;  // names already reported
};

}  // namespace plat::render
