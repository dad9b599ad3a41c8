#pragma once
// One background layer of an emulated 2D engine, drawn as one textured quad: the picture is
// scrolled by the texture offset, mapped through the affine registers by the quad's texture
// coordinates, and coloured (brightness, alpha, mosaic, masks) through material properties.
// The drawer stands for a scene object: it has a local position, scale and depth, an active
// flag, and it submits its quad (and its edge mask) to the renderer once a displayed frame.
// The calls the register transfer makes on a drawer are virtual, so a test can record them.
#include <array>
#include <memory>
#include <string>

#include "display/nitro/bg_shader_params.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/weak.h"

class IMovieSurface;

namespace kx::nitro {

class NitroBgDrawerEdgeMask;
class NitroBgDrawerMovieSurface;

class NitroBgDrawer {
 public:
  static constexpr std::array<std::uint32_t, 6> Triangles{0, 1, 2, 1, 3, 2};
  static constexpr std::array<plat::Vec2, 4> Uvs{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
  static const plat::render::Shader* DefaultShader();  // "Custom/Texture Transparent"
  static const plat::render::Shader* MosaicShader();   // "Custom/mosaic optimise"
  static const plat::render::Shader* DecalShader();    // "Custom/CustomDecal"
  static const plat::render::Shader* OverlayShader();  // "Custom/Texture Transparent For Overlay"
  // What main BG0 shows while it carries the 3D layer; the 3D engine's camera draws into it.
  static const std::shared_ptr<plat::render::Texture>& Nitro3DTexture();

  explicit NitroBgDrawer(std::string label = "bg");
  virtual ~NitroBgDrawer();
  NitroBgDrawer(const NitroBgDrawer&) = delete;
  NitroBgDrawer& operator=(const NitroBgDrawer&) = delete;

  const std::string& label() const { return label_; }
  void SetLabel(std::string l) { label_ = std::move(l); }

  // The scene object.
  bool activeSelf() const { return active_; }
  void SetActive(bool on) { active_ = on; }
  const plat::Vec3& localPosition() const { return position_; }
  void SetLocalDepth(float z) { position_.z = z; }
  const plat::Vec3& localScale() const { return scale_; }
  // The scene object movie textures are made on (none until the scene gives one). The drawer
  // puts its movie surface on it, through which the movie controllers there show their
  // picture on this drawer.
  void SetSceneObject(plat::Node* node);
  // For plat::Weak handles: debug tools keep a drawer that the graphics free before them at quit.
  const plat::Lifetime& lifetime() const { return lifetime_; }
  bool IsDestroyed() const { return false; }
  plat::Node* SceneObject() const { return m_sceneObject.Get(); }
  // None without a scene object.
  IMovieSurface* MovieSurface() const;

  // Content
  void SetTexture(std::shared_ptr<plat::render::Texture> texture);
  void SetMovieTexture(std::shared_ptr<plat::render::Texture> texture);
  void ChangeTextureSize(float x, float y, float width, float height);
  void SetTextureExtra(std::shared_ptr<plat::render::Texture> texture, float z);
  void SetTextureExtra(std::shared_ptr<plat::render::Texture> texture, const NitroBgDrawer& behind);
  void Clear();
  void Reset();
  void Setup2D();
  void Setup3D();
  const std::shared_ptr<plat::render::Material>& Material() const { return material_; }
  // The main texture when it is a plain picture (not a render target), else none.
  std::shared_ptr<plat::render::Texture> Texture() const;
  const plat::render::Mesh& mesh() const { return *mesh_; }
  bool IsHD() const;

  // Position and scroll (screen pixels; scaled: handheld pixels, 4 units each)
  void SetPos(float x, float y, bool scaled);
  void SetPosLU(float x, float y, bool scaled);
  plat::Vec3 GetPos(bool scaled) const;
  void SetDefaultScale();
  void SetScale(float sx, float sy);
  virtual void UpdateOFS(std::uint16_t horizontal, std::uint16_t vertical);
  void SetOffset(float x, float y);
  void SetExpansion(float x, float y);
  plat::Vec2 expansion() const { return m_expansion; }
  plat::Vec2 offset() const { return m_offset; }
  void SetUV(const std::array<plat::Vec2, 4>& uvs);
  void SetWrapMode(plat::render::WrapMode mode);
  plat::render::WrapMode wrapMode() const { return m_wrapMode; }
  // The handheld layer's size in its pixels for a layer that repeats round it as it scrolls
  // (a text layer); (0, 0): the picture does not repeat. A picture larger than the layer
  // repeats at its own size: the handheld streamed such pictures through its smaller map.
  // The material repeats only while the scroll shows the screen more than the picture.
  virtual void SetScrollWrap(int width, int height);
  plat::Vec2 scrollWrap() const { return m_scrollWrap; }

  // Shaders and parameters
  // False when the lock refused it.
  bool SetShader(const plat::render::Shader* shader, bool force);
  void SetDefaultShader();
  void SetMosaicShader();
  void SetDecalShader();
  virtual void UnlockShader() { m_shader_lock = false; }
  bool shaderLocked() const { return m_shader_lock; }
  void SetMasked(bool inside, bool outside);
  void ResetMasked() { SetMasked(false, false); }
  void ResetShaderParameter(bool soft);
  void SetAlphaVal(float v);
  void SetBlendVal(float v);
  void SetMonocromeColor(float r, float g, float b, float a);
  void SetPaletteTexture(std::shared_ptr<plat::render::Texture> palette);
  void SetBrightnessVal(float value);
  void SetBrightnessValSoft(float value);
  float GetBrightnessVal() const { return params_.brightness; }
  void SetBlendType(int src, int dst);
  void SetBlendTypeDefault() { SetBlendType(5, 10); }
  void SetBlendTypeAdd() { SetBlendType(5, 7); }
  void SetBlendTypeAdd2() { SetBlendType(1, 0); }
  virtual void SetMosaicBlockSize(float width, float height);
  void ApplyMosaicBlockSize(const plat::render::Texture* texture);
  const BgShaderParams& params() const { return params_; }

  // Edge mask
  void CreateEdgeMask();
  void DisposeEdgeMask();
  NitroBgDrawerEdgeMask* edgeMask() const { return m_EdgeMask.get(); }

  // This frame's draw items: the quad when active and not empty, and the edge mask.
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const std::string& owner) const;
  // This layer showing another drawer's picture in place of its own: that drawer's quad, texture
  // and scroll at this layer's depth, with this layer's visibility and shader parameters (so
  // this screen's fades and blends act on it). No edge mask.
  void SubmitPictureOf(const NitroBgDrawer& picture, const std::string& pictureOwner, plat::render::Renderer& renderer,
                       const std::shared_ptr<plat::render::Camera>& camera, const std::string& owner) const;

 protected:
  void ApplyOffset();

 private:
  void RebuildQuad(float w, float h);
  void ApplyWrapMode();

  std::string label_;
  bool active_ = true;
  plat::Vec3 position_{-512, 384, 0};
  plat::Vec3 scale_{1, 1, 1};

  bool m_shader_lock = false;
  std::shared_ptr<plat::render::Mesh> mesh_;
  std::shared_ptr<plat::render::Material> material_;
  BgShaderParams params_;
  plat::Vec2 m_mosaicBlockSize{1, 1};
  plat::Vec2 m_offset{0, 0};  // (x, -y)
  plat::Vec2 m_expansion{0, 0};
  plat::render::WrapMode m_wrapMode = plat::render::WrapMode::Repeat;
  plat::Vec2 m_scrollWrap{0, 0};
  std::unique_ptr<NitroBgDrawerEdgeMask> m_EdgeMask;
  plat::Weak<plat::Node> m_sceneObject;
  // Owned by the scene object; watched until it is freed, not only until it is destroyed,
  // since the controllers' destruction still reaches it.
  NitroBgDrawerMovieSurface* m_movieSurface = nullptr;
  std::weak_ptr<const void> m_movieSurfaceLife;
  plat::Lifetime lifetime_;
};

}  // namespace kx::nitro

namespace TellunTln::Nitro {
using kx::nitro::NitroBgDrawer;
}
