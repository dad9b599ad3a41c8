#pragma once
// One of the handheld's two 2D engines: its camera, four background drawers and an extra one,
// the object layer's root and the master-brightness fade quad. The register transfer calls
// the update operations with raw register values; they turn into drawer visibility, depth,
// wrap mode, texture mapping, brightness, alpha, backdrop colour and fade colour. The
// operations the transfer calls are virtual, so a test can record them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/graphics/offscreen_node.h"
#include "display/nitro/master_fade.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "platform/node.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace kx::graphics {
class OffScreenRenderer;
class OffScreenRendererOwner;
}  // namespace kx::graphics

namespace kx::nitro {

class NitroCellDrawer;
struct CellAsset;

// The parent of an engine's cell drawers, shown or hidden as the object layer.
struct NitroObjRoot {
  bool active = true;
  graphics::OffScreenNode node{"ObjRoot"};  // the parent the cells' nodes name
};

class NitroGraphic2D {
 public:
  enum class EngineType { A = 0, B = 1 };  // A: main, lower touch screen; B: sub, upper story screen
  enum class BlendType { DISABLE = 0, ONLY_1ST = 1, ENABLE = 2, RESET = 3 };

  // Makes the engine's camera on its screen and its drawers, in the neutral state the
  // engine starts from (everything hidden, priorities 0, repeat wrapping, no fade).
  NitroGraphic2D(plat::render::Renderer& renderer, EngineType type);
  virtual ~NitroGraphic2D();
  NitroGraphic2D(const NitroGraphic2D&) = delete;
  NitroGraphic2D& operator=(const NitroGraphic2D&) = delete;

  EngineType Type;
  std::shared_ptr<plat::render::Camera> Camera;
  std::shared_ptr<plat::render::Camera> BackDrop;  // may be absent
  NitroMasterFade MasterFade;
  NitroObjRoot ObjRoot;
  std::array<std::unique_ptr<NitroBgDrawer>, 4> BG;
  std::unique_ptr<NitroBgDrawer> BGExtra;
  BlendType BGBlendType = BlendType::DISABLE;
  float ObjBrightnessValue = 0;  // -1..1, from the brighten/darken registers
  // Set by the register transfer: the other engine's layer whose picture a background shows in
  // place of its own (the story picture brought down to the touch screen), or none.
  struct ShownPicture {
    const NitroGraphic2D* engine = nullptr;
    int bg = 0;
  };
  std::array<ShownPicture, 4> BGShows{};

  virtual void UpdateDISPCNT(std::uint32_t dispcnt);
  virtual void SetBGPriority(int bg, std::uint16_t cnt);
  void UpdateBG01CNT(int bg, std::uint16_t cnt, std::uint32_t dispcnt);
  virtual void UpdateBG23CNT(int bg, std::uint16_t cnt, std::uint32_t dispcnt);
  void SetBGAreaOver(int bg, bool on);
  // Mosaic goes through the block size and the mosaic shader.
  void SetBGMosaic(int /*bg*/, bool /*on*/) {}
  static bool IsAffineBG(int bg, std::uint32_t dispcnt);
  virtual void UpdateAffine(int bg, std::uint32_t dispcnt, std::uint16_t pa, std::uint16_t pb, std::uint16_t pc,
                            std::uint16_t pd, std::uint32_t x, std::uint32_t y);
  virtual void UpdateBlend(std::uint16_t cnt, std::uint16_t alpha, std::uint16_t brightness);
  void UpdateBGBlend(std::uint16_t cnt, std::uint16_t alpha, std::uint16_t brightness);
  void UpdateBGBlend2(std::uint16_t cnt, std::uint16_t alpha);
  void UpdateBGBlendAdd(std::uint16_t cnt, std::uint16_t alpha, std::uint16_t brightness);
  void ResetBGBlend();
  virtual void UpdateBRIGHT(std::int16_t bright);
  void ClearMasterFade();
  void ResetToNeutral();
  // Destroys the movie controller on BGExtra's scene object, and on BG0-BG3's those kept
  // with their picture (m_bDelayDestroyTexture) and paused at once (m_bPauseImmediately).
  void ClearMediaPlayerCtrl();
  // The drawers' scene objects ("BG0".."BG3", "BGExtra") as children of parent.
  void CreateDrawerObjects(plat::Node& parent);

  // Cell drawers under ObjRoot. CreateCellObj makes a hidden drawer for the asset on this
  // engine (none for a null asset), routed off screen when the asset asks for it; a disposed
  // drawer leaves the list.
  std::shared_ptr<NitroCellDrawer> CreateCellObj(std::shared_ptr<const CellAsset> asset);
  void RemoveCellObj(const NitroCellDrawer* drawer);
  const std::vector<std::shared_ptr<NitroCellDrawer>>& CellObjList() const { return cells_; }
  void ClearCellObj();
  // Where the engine's off-screen renderers come from (the engine object's), or none.
  void BindOffScreen(graphics::OffScreenRendererOwner* owner) { offScreen_ = owner; }
  // This engine's off-screen renderer, made on demand; none without an owner.
  graphics::OffScreenRenderer* OffScreenTarget() const;

  // The renderer the engine's camera draws with.
  plat::render::Renderer& Renderer() const { return *renderer_; }
  // "A" or "B": the start of this engine's draw-item labels.
  const char* name() const { return Type == EngineType::A ? "A" : "B"; }
  // This frame's draw items of the engine's drawers and fade quad.
  void Submit(plat::render::Renderer& renderer) const;

 private:
  plat::render::Renderer* renderer_;
  std::vector<std::shared_ptr<NitroCellDrawer>> cells_;
  graphics::OffScreenRendererOwner* offScreen_ = nullptr;
};

}  // namespace kx::nitro
