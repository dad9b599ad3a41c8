/*
 * Stores a material's floats, colors and textures as lists of names and values, and combines some
 * of the floats with the shader's fixed settings into the state for drawing. Setters drop names
 * the shader does not declare, while getters fall back to a default for a name that was not set.
 * The state is worked out anew on each call, so a changed float counts from the next call on.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/log.h"

namespace plat::render {
namespace {

// States are resolved every frame: each bad value is reported once a run, not sixty times
// a second. With no host running there are no frames, and each is reported.
void ReportOnce(const std::string& text) {
  if (Host::HasInstance()) Host::Instance().LogErrorOnce(text);
  else LogError(text);
}

// A linear search that serves const and mutable lists alike. The iterator it returns must not be
// used after the list has grown or shrunk.
template <class V>
auto Find(V& v, std::string_view name) {
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == name) return it;
  return v.end();
}

// Overwrites an existing entry in place, so a name occurs at most once in a list and Find's first
// match is the only one.
template <class V, class T>
void Put(V& v, std::string_view name, T value) {
  auto it = Find(v, name);
  if (it != v.end()) it->second = std::move(value);
  else v.emplace_back(std::string(name), std::move(value));
}

}  // namespace

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  return std::make_shared<Material>(FindShader(shaderName));
}

float Material::DefaultFloat(std::string_view name) { return name == "_AlphaVal" ? 1.0f : 0.0f; }

Color Material::DefaultColor(std::string_view name) {
  return name == "_Color" ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0};
}

// Remembers refused names in the material, so setting the same wrong name every frame logs one
// line for each material.
bool Material::Declared(std::string_view name) {
  if (shader_ == nullptr || shader_->Declares(name)) return true;  // without a shader nothing is drawn anyway
  if (std::find(refused_.begin(), refused_.end(), name) == refused_.end()) {
    refused_.emplace_back(name);
    LogError("material property " + std::string(name) + " is not one of shader \"" + shader_->name + "\"'s: ignored");
  }
  return false;
}

void Material::SetFloat(std::string_view name, float v) {
  if (Declared(name)) Put(floats_, name, v);
}

float Material::GetFloat(std::string_view name) const {
  auto it = Find(floats_, name);
  return it != floats_.end() ? it->second : DefaultFloat(name);
}

bool Material::HasFloat(std::string_view name) const { return Find(floats_, name) != floats_.end(); }

void Material::SetColor(std::string_view name, Color c) {
  if (Declared(name)) Put(colors_, name, c);
}

Color Material::GetColor(std::string_view name) const {
  auto it = Find(colors_, name);
  return it != colors_.end() ? it->second : DefaultColor(name);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  auto it = Find(textures_, name);
  // Null skips the check, so clearing an undeclared name is silent.
  if (t != nullptr && !Declared(name)) return;
  if (t == nullptr) {
    if (it != textures_.end()) textures_.erase(it);
    return;
  }
  Put(textures_, name, std::move(t));
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view name) const {
  // Static, because the function returns a reference and needs something lasting to refer to when
  // the name is missing. A reference to a found texture does not outlast its entry, so copy the
  // pointer to keep the texture.
  static const std::shared_ptr<Texture> none;
  auto it = Find(textures_, name);
  return it != textures_.end() ? it->second : none;
}

RenderState Material::ResolveState() const {
  RenderState s;
  if (shader_ == nullptr) return s;
  s.blend = shader_->blend;
  s.src = shader_->src;
  s.dst = shader_->dst;
  s.depthTest = shader_->depthTest;
  s.depthWrite = shader_->depthWrite;
  s.stencil = shader_->stencil;
  s.stencilCompare = shader_->stencilCompare;
  auto factor = [&](const char* prop, BlendFactor& out) {
    // GetFloat would answer 0 for an unset property, and that 0 would be taken as a factor number;
    // leaving early keeps the shader's factor. An unsupported number keeps it too, after a report.
    if (!HasFloat(prop)) return;
    if (auto f = BlendFactorFromNumber(GetFloat(prop))) out = *f;
    else ReportOnce(std::string("material ") + prop + " " + std::to_string(GetFloat(prop)) + " is no supported blend factor");
  };
  // The floats can change the factors of a shader that blends, but cannot switch blending on.
  if (s.blend) {
    factor("_SrcBlend", s.src);
    factor("_DstBlend", s.dst);
  }
  // Likewise, the comparison is replaced only where the shader already tests the stencil.
  if (s.stencil == StencilUse::Test && HasFloat("_StencilTest")) {
    if (auto c = CompareFuncFromNumber(GetFloat("_StencilTest"))) s.stencilCompare = *c;
    else ReportOnce("material _StencilTest " + std::to_string(GetFloat("_StencilTest")) + " is no supported comparison");
  }
  return s;
}

}  // namespace plat::render
