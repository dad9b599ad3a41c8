#pragma once
// The emulated handheld display registers and the flip: game code writes Reg as it would the
// two 2D engines' hardware registers, and once per logical frame register_trans turns what
// changed since the last transfer into calls on the two engines and their drawers.
#include <cstdint>

#include "display/nitro/fx_math.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/nitro_graphic_3d.h"
#include "display/nitro/nitro_reg_consts.h"
#include "display/nitro/reg_wk.h"
#include "platform/math.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace kx::nitro {

class NitroLayer : public NitroFx, public NitroRegConsts {
 public:
  static constexpr float NitroUpdateFPS = 60.0f;
  static constexpr std::uint16_t NitroScreenWidth = 256;
  static constexpr std::uint16_t NitroScreenHeight = 192;
  static constexpr float GameScreenWidth = 1024.0f;
  static constexpr float GameScreenHeight = 768.0f;
  static constexpr float GameScreenAspectRate = 1.3333334f;
  static constexpr float ScreenScaleRate = 4.0f;
  static constexpr float DispPriorityBaseZ = 100.0f;
  static constexpr float DispPriorityBaseZ_BG = 92.0f;
  static constexpr float DispPriorityBaseZ_CELLOBJ = 60.0f;
  static constexpr plat::Vec2 NitroScreenSize{256, 192};
  static constexpr plat::Vec2 GameScreenSize{1024, 768};

  NitroLayer() = default;
  virtual ~NitroLayer() = default;
  NitroLayer(const NitroLayer&) = delete;
  NitroLayer& operator=(const NitroLayer&) = delete;

  virtual void init_first() {}

  // The engines are the caller's and outlive the layer; backDrop becomes the sub engine's
  // backdrop camera (the main engine keeps its own, possibly none).
  void InitNitro(NitroGraphic2D& main, NitroGraphic2D& sub, NitroGraphic3D* g3,
                 std::shared_ptr<plat::render::Camera> backDrop);
  // GX_DISP_SELECT_SUB_MAIN (0): the main engine's camera draws after the sub engine's; 1 the
  // other way. Other values change nothing.
  void SetDispSelect(int select);
  void register_trans();
  // Keeps the alpha.
  void SetBackDropColor(float r, float g, float b);
  // Engine type 0: the main engine, else the sub engine.
  void ClearBG(int engineType, int bg);
  void ClearAllBG(int engineType);

  NitroGraphic2D* G2() const { return m_G2; }
  NitroGraphic2D* G2S() const { return m_G2S; }
  NitroGraphic3D* G3() const { return m_G3; }

  // This displayed frame's draw items of both engines.
  void SubmitScreens(plat::render::Renderer& renderer) const;

  // Background-control values as the SDK's field macros build them (arguments not masked).
#define KX_BGCNT_FIELD(name)                                                                             \
  static constexpr std::uint16_t name(std::uint32_t screenSize, std::uint32_t slot, std::uint32_t screenBase, \
                                      std::uint32_t colorMode, std::uint32_t mosaic, std::uint32_t charBase,  \
                                      std::uint32_t priority) {                                             \
    return BgCntField(screenSize, slot, screenBase, colorMode, mosaic, charBase, priority);                 \
  }
  KX_BGCNT_FIELD(REG_G2_BG0CNT_FIELD)
  KX_BGCNT_FIELD(REG_G2_BG1CNT_FIELD)
  KX_BGCNT_FIELD(REG_G2_BG2CNT_FIELD)
  KX_BGCNT_FIELD(REG_G2_BG3CNT_FIELD)
  KX_BGCNT_FIELD(REG_G2S_DB_BG0CNT_FIELD)
  KX_BGCNT_FIELD(REG_G2S_DB_BG1CNT_FIELD)
  KX_BGCNT_FIELD(REG_G2S_DB_BG2CNT_FIELD)
  KX_BGCNT_FIELD(REG_G2S_DB_BG3CNT_FIELD)
#undef KX_BGCNT_FIELD

  REG_WK Reg;
  REG_WK OldReg;  // what the last complete transfer pushed
  // Set by the flip while the story screen's background loads: the sub engine is not
  // transferred and OldReg keeps its values, so everything shows at once when it ends.
  bool IsBusyBG = false;

 protected:
  NitroGraphic2D* m_G2 = nullptr;   // main engine, type A
  NitroGraphic2D* m_G2S = nullptr;  // sub engine, type B
  NitroGraphic3D* m_G3 = nullptr;

 private:
  static constexpr std::uint16_t BgCntField(std::uint32_t screenSize, std::uint32_t slot, std::uint32_t screenBase,
                                            std::uint32_t colorMode, std::uint32_t mosaic, std::uint32_t charBase,
                                            std::uint32_t priority) {
    return static_cast<std::uint16_t>(screenSize << 14 | slot << 13 | screenBase << 8 | colorMode << 7 |
                                      mosaic << 6 | charBase << 2 | priority);
  }
};

}  // namespace kx::nitro
