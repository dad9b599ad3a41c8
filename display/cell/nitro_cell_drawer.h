#pragma once
// A cell drawer shows one cell-animation asset on one 2D engine: it builds the parts of one
// sprite into textured quads, plays the asset's animations keyframe by keyframe, and carries
// the shader properties (alpha, brightness, blend level, palette base) the display layer sets.
// NitroCellDrawerMulti draws each part with a renderer of its own (standard definition and the
// exception assets); NitroCellDrawerSimple draws a high-definition asset as one mesh.
//
// A drawer stands for a scene object under its engine's object root: local position in
// 4x units with y up, scale, z angle and depth, an active flag. It is made hidden. A drawer
// routed off screen (CreateBridge) draws into its engine's off-screen texture, which a
// bridge quad beside it shows.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/cell/cell_reg_info.h"
#include "display/cell/ipnce_loader.h"
#include "display/graphics/offscreen_node.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::nitro {

class NitroCellDrawerBridge;

struct TextureSet {
  std::shared_ptr<plat::render::Texture> mainTexture;
  std::shared_ptr<plat::render::Texture> paletteTexture;
  TextureSet(std::shared_ptr<plat::render::Texture> main, std::shared_ptr<plat::render::Texture> palette)
      : mainTexture(std::move(main)), paletteTexture(std::move(palette)) {}
};

// A view hung under a drawer's node (the life gauge's bars): drawn with the drawer's
// placement whenever the drawer is shown, even with the drawer's own renderers off.
class CellNodeView {
 public:
  virtual ~CellNodeView() = default;
  virtual void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                      const plat::Mat4& node, const std::string& owner) const = 0;
};

class NitroCellDrawer : public std::enable_shared_from_this<NitroCellDrawer> {
 public:
  using EngineType = NitroGraphic2D::EngineType;
  static constexpr float NowFrameMax = 99999;

  static const plat::render::Shader* TransparentShader();  // "Custom/Texture Transparent"
  static const plat::render::Shader* IndexShader();        // "Index Color/Texture Transparent"
  static const plat::render::Shader* IndexExShader();      // "Index Color EX/Texture Transparent"
  static const plat::render::Shader* DepthOnlyShader();    // "... DepthOnly", OBJ-window cells

  // A new hidden drawer of the kind the asset needs; none for a null asset.
  static CellDrawerRef CreateFrom(std::shared_ptr<const CellAsset> asset, EngineType type);
  static CellDrawerRef CreateFrom(const std::string& key, EngineType type);

  virtual ~NitroCellDrawer() = default;
  NitroCellDrawer(const NitroCellDrawer&) = delete;
  NitroCellDrawer& operator=(const NitroCellDrawer&) = delete;

  // Lifetime
  virtual void Init() {}
  // A new drawer for the same asset on the same engine, under the same root.
  CellDrawerRef Clone() const;
  // Once: clears the drawer and leaves its engine.
  void Dispose();
  void Clear();
  void SetNce(std::shared_ptr<const CellAsset> asset);
  void SetDisp(bool on);
  bool IsDisp() const { return active_; }
  const std::shared_ptr<const CellAsset>& Data() const { return m_data; }
  int NowSpriteIndex() const { return m_spriteIndex; }
  bool IsDestroyed() const { return m_isDestroyed; }
  // While routed, shaders and properties go to the bridge, which shows the drawn picture.
  bool EnableBridgeShader() const { return m_bridge != nullptr; }
  // Routes the drawer through its engine's off-screen renderer: a bridge named "dummy : "
  // and the asset's name beside the drawer's node, the drawer's node under the renderer.
  // Nothing when routed already, or where no renderer is (no engine, or one without screens).
  void CreateBridge();
  // Back to drawing directly: the bridge goes, the drawer's node takes its place and name.
  void RemoveBridge();
  bool IsBridged() const { return m_bridge != nullptr; }
  const std::shared_ptr<NitroCellDrawerBridge>& Bridge() const { return m_bridge; }
  EngineType Type() const { return m_type; }
  // The drawer's scene node: its name, parent and active flag.
  const std::string& Name() const { return node_->name; }
  const std::shared_ptr<graphics::OffScreenNode>& Node() const { return node_; }

  // Placement
  void SetLocalScale();
  void SetScale(float sx, float sy);
  virtual void SetScalePartsOnly(float sx, float sy) { SetScale(sx, sy); }
  void SetRotate(float degrees) { rotZ_ = -degrees; }
  virtual void SetRotatePartsOnly(float degrees) { SetRotate(degrees); }
  void SetPos(float x, float y, bool autoScale);
  // z = prio * 100 + 60 + min(order, 31).
  void SetPriority(int prio, int order);
  void SetSpriteToRenderer(int index, float dx, float dy);
  const plat::Vec3& LocalPosition() const { return position_; }
  const plat::Vec3& LocalScale() const { return scale_; }
  float LocalAngleZ() const { return rotZ_; }

  // Shader parameters
  virtual void SetAlpha(float a) {
    if (a == putAlpha_) return;  // told from the drawer itself, without the property list
    putAlpha_ = a;
    PutFloat("_AlphaVal", a);
  }
  void SetBrightness(float b);
  void SetBrightnessSoft(float b);
  void SetBlend(float b) { PutFloat("_BlendVal", b); }
  // Row b of 16 colours: b * 16 / 256, the start entry the palette shaders read back exactly.
  void SetPaletteBase(int b) { PutFloat("_PaletteBase", static_cast<float>(b * 16) / 256.0f); }
  // On the drawer's own materials also while routed.
  void SetBrightnessNotBridge(float b);
  void SetAlphaNotBridge(float a);
  void ResetShaderParameter(bool soft);
  virtual void SetShader(const plat::render::Shader* shader) = 0;
  virtual void SetTexture(std::shared_ptr<plat::render::Texture> main, std::shared_ptr<plat::render::Texture> palette) = 0;
  virtual std::shared_ptr<plat::render::Texture> GetTexture() const = 0;
  virtual std::shared_ptr<plat::render::Texture> GetPaletteTexture() const = 0;
  void SetTexture(const TextureSet& set) { SetTexture(set.mainTexture, set.paletteTexture); }
  TextureSet GetTextureSet() const { return {GetTexture(), GetPaletteTexture()}; }
  virtual void SetEnableRenderer(bool on) = 0;
  // The last value written to a property through this drawer (0 when never written).
  float FloatValue(std::string_view name) const;

  // Animation
  void PlayAnim(int animIdx, float x, float y);
  // True when it reached a new keyframe or ended the animation.
  bool UpdateAnim();
  void SetAnimKeyFrame(int k);
  void SetAnimFrameToRender(int animIdx, int k, float x, float y);
  void StopAnim();
  void RestartAnim();
  void ResetAnim(bool clearMesh);
  void SetAnimSpeed(float speed) { m_addFrame = speed; }
  void SetAnimLoop(bool on) { m_flag = on ? (m_flag | 1u) : (m_flag & ~1u); }
  std::uint32_t GetAttribute() const;
  bool IsAnimEnd() const;
  bool IsAnimPlaying() const { return !IsAnimEnd(); }
  bool IsAnimLoop() const { return m_data && (m_flag & 1u) != 0; }
  int NowAnimFrame() const { return IsAnimEnd() ? 0 : static_cast<int>(m_nowFrame); }
  int NowKeyFrame() const { return m_nowKeyFrame; }
  float AnimSpeed() const { return m_addFrame; }

  // This frame's draw items when shown; root places the engine's object root on its screen.
  virtual void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                      const plat::Mat4& root, const std::string& owner) const = 0;

  // Views under the drawer's node; held weakly, so a view that has gone drops out.
  void AttachView(const std::shared_ptr<CellNodeView>& view);
  void DetachView(const CellNodeView* view);
  std::size_t ViewCount() const;
  // The attached views' draw items when the drawer is shown.
  void SubmitViews(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                   const plat::Mat4& root, const std::string& owner) const;

  // The engine a drawer lives under, told by the engine; none once it has gone.
  void SetEngine(NitroGraphic2D* engine) { engine_ = engine; }
  NitroGraphic2D* Engine() const { return engine_; }

 protected:
  NitroCellDrawer() = default;
  virtual void InitMaterial() = 0;
  virtual void ClearMaterial() = 0;
  virtual void SetFloat(std::string_view name, float v) = 0;
  virtual void BuildSprite(const Ipnce::Sprite& sprite) = 0;
  virtual void ClearMesh() = 0;
  void PutFloat(std::string_view name, float v);
  // A routed drawer's shader goes on its bridge, with what was written so far.
  void SetBridgeShader(const plat::render::Shader* shader);
  // What was written before, on a material made since (each palette keeps its own base).
  void ReplayFloats(plat::render::Material& m) const;
  plat::Mat4 LocalMatrix() const;
  void ResetAnimState();
  const Ipnce::Anim* Anim() const;
  bool IsStandardScale() const;

  bool m_isDestroyed = false;
  float m_brightness_soft = 0;
  std::shared_ptr<const CellAsset> m_data;
  int m_spriteIndex = 0;
  int m_animIndex = 0;
  std::uint32_t m_flag = 0;
  float m_addFrame = 1;
  float m_nowFrame = NowFrameMax;
  int m_nowKeyFrame = 0;
  int m_nextFrame = 0;
  float m_animPosX = 0, m_animPosY = 0;
  EngineType m_type = EngineType::A;
  std::shared_ptr<NitroCellDrawerBridge> m_bridge;
  std::shared_ptr<graphics::OffScreenNode> node_ = std::make_shared<graphics::OffScreenNode>();

 private:
  NitroGraphic2D* engine_ = nullptr;
  // The properties written so far move to the bridge (the own materials back to neutral, so
  // the texture is not brightened twice) or back to the own materials.
  void MoveFloats(bool toBridge);
  std::string AssetName() const;

  bool active_ = true;
  plat::Vec3 position_{0, 0, 0};
  plat::Vec3 scale_{1, 1, 0.01f};
  float rotZ_ = 0;  // degrees
  struct Written {
    std::string_view name;
    float value;
  };
  std::vector<Written> written_;
  // The last alpha and brightness put: the cell manager puts the same ones every frame.
  float putAlpha_ = std::numeric_limits<float>::quiet_NaN();
  float putBrightness_ = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::weak_ptr<CellNodeView>> views_;
};

class NitroCellDrawerMulti final : public NitroCellDrawer {
 public:
  static constexpr std::array<std::uint32_t, 6> Triangles{0, 1, 2, 1, 3, 2};

  struct PartRenderer {
    std::string name;
    bool active = true;
    plat::Vec3 position{0, 0, 0};
    plat::Vec3 scale{1, 1, 1};
    float rotZ = 0;
    int material = 0;
    std::shared_ptr<plat::render::Mesh> mesh;
    std::string label;
  };

  void Init() override;
  void SetEnableRenderer(bool on) override;
  void SetScalePartsOnly(float sx, float sy) override;
  void SetRotatePartsOnly(float degrees) override;
  void SetShader(const plat::render::Shader* shader) override;
  using NitroCellDrawer::SetTexture;
  void SetTexture(std::shared_ptr<plat::render::Texture> main, std::shared_ptr<plat::render::Texture> palette) override;
  std::shared_ptr<plat::render::Texture> GetTexture() const override;
  std::shared_ptr<plat::render::Texture> GetPaletteTexture() const override;
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& root, const std::string& owner) const override;

  void CheckRendererPool(size_t needed);
  const std::vector<PartRenderer>& RendererPool() const { return m_rendererPool; }
  const std::vector<std::shared_ptr<plat::render::Material>>& Materials() const { return m_materials; }

 protected:
  void InitMaterial() override;
  void ClearMaterial() override;
  void SetFloat(std::string_view name, float v) override;
  void BuildSprite(const Ipnce::Sprite& sprite) override;
  void ClearMesh() override;

 private:
  void SetUpMaterial();
  std::vector<std::shared_ptr<plat::render::Material>> m_materials;
  std::vector<PartRenderer> m_rendererPool;
  bool renderersOn_ = true;
  // What every part in the pool was last given; forgotten when a new part joins.
  bool partsScaled_ = false, partsTurned_ = false;
  float partsSx_ = 1, partsSy_ = 1, partsDegrees_ = 0;
};

class NitroCellDrawerSimple final : public NitroCellDrawer {
 public:
  void Init() override;
  void SetEnableRenderer(bool on) override;
  void SetShader(const plat::render::Shader* shader) override;
  using NitroCellDrawer::SetTexture;
  void SetTexture(std::shared_ptr<plat::render::Texture> main, std::shared_ptr<plat::render::Texture> palette) override;
  std::shared_ptr<plat::render::Texture> GetTexture() const override;
  std::shared_ptr<plat::render::Texture> GetPaletteTexture() const override;
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& root, const std::string& owner) const override;

  const plat::render::Mesh& mesh() const { return *m_mesh; }
  const std::shared_ptr<plat::render::Material>& material() const { return m_material; }

 protected:
  void InitMaterial() override;
  void ClearMaterial() override;
  void SetFloat(std::string_view name, float v) override;
  void BuildSprite(const Ipnce::Sprite& sprite) override;
  void ClearMesh() override;

 private:
  std::shared_ptr<plat::render::Material> m_material;
  std::shared_ptr<plat::render::Mesh> m_mesh = std::make_shared<plat::render::Mesh>();
  bool rendererOn_ = true;
  std::string label_;
};

}  // namespace kx::nitro

namespace TellunTln::Nitro {
using kx::nitro::NitroCellDrawer;
using kx::nitro::NitroCellDrawerMulti;
using kx::nitro::NitroCellDrawerSimple;
}
