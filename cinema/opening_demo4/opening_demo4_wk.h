#pragma once
// The fourth opening demo's work record: the objects of the running cut, its counters, the
// rotating background's place, the noise cut's picture slots and the scan-line picture. Made
// by cut 0 (and again by the short variant's cut 12) and hung on the message work; not saved.
#include <array>
#include <cstdint>
#include <memory>

#include "display/cell/obj_work.h"
#include "engine/opening_demo_records.h"
#include "display/graphics/affine_bg.h"
#include "platform/render/texture.h"
#include "script/message_wk.h"

namespace kx::cinema {

// A picture slot of the noise cut: a row of its picture table.
struct OP4_BG_DATA {
  std::uint32_t pScn = 0;
  void Clear() { pScn = 0; }
};

// A picture key wrapped for the rotating backgrounds.
struct OP4_BGID_TBL {
  std::string_view ScnID;
};

// NoiseNum and NoiseNumMax come with the noise part, which the specks lower as they go.
struct OPDEMO04_WK : kx::script::OPDEMO_WK_BASE, kx::engine::OPDEMO_NOISE_WK {
  static constexpr std::size_t OBJ_MAX = 20, BG_DATA_MAX = 6, ABG_PRM_MAX = 2;

  std::array<kx::nitro::OBJ_WORK*, OBJ_MAX> pObjWk{};  // none where the pool had no work
  std::uint32_t Timer = 0;
  std::uint32_t Timer2 = 0;
  std::uint32_t Index = 0;
  std::int32_t BgRotSpeed = 0;
  std::int32_t ObjSpeedY = 0;
  std::int32_t ObjPosY = 0, ObjPosX = 0;  // 20.12
  std::int32_t ObjPosY2 = 0, ObjPosX2 = 0;
  std::array<OP4_BG_DATA, BG_DATA_MAX> BgData{};
  std::array<kx::graphics::AFFINE_BG_PRM, ABG_PRM_MAX> ABgPrm{};
  std::shared_ptr<plat::render::Texture> ScanLineTexture;  // 256x192, built at most once

  void Clear() {
    pObjWk.fill(nullptr);
    Timer = Timer2 = Index = 0;
    BgRotSpeed = ObjSpeedY = ObjPosY = ObjPosX = ObjPosY2 = ObjPosX2 = 0;
    for (auto& b : BgData) b.Clear();
    for (auto& p : ABgPrm) p.Clear();
    ScanLineTexture = nullptr;
    NoiseNum = NoiseNumMax = 0;
  }
};

}  // namespace kx::cinema
