#pragma once
// The third opening demo's work record: the figures of the current list and the strips,
// scene and stage it moves. Made by cut 0 and hung on the message work; not saved.
#include <array>
#include <cstdint>

#include "display/cell/obj_work.h"
#include "script/message_wk.h"

namespace kx::cinema {

struct OPDEMO03_WK : kx::script::OPDEMO_WK_BASE {
  static constexpr std::size_t OBJ_MAX = 20;

  std::array<kx::nitro::OBJ_WORK*, OBJ_MAX> pObjWk{};  // none where the pool had no work
  std::array<std::int32_t, OBJ_MAX> ObjPosX{}, ObjPosY{};  // 20.12
  std::array<std::int32_t, 4> BgPosY{};   // 20.12, strips of cut 1
  std::array<std::int32_t, 4> BgSpeed{};  // 20.12 per frame
  std::int32_t HumBgPos = 0;              // 20.12
  std::uint32_t ObjNum = 0;
  std::int32_t ObjSpeed = 0;
  std::int32_t BgPos = 0;  // 20.12
  std::int32_t BackBgPos = 0;
  std::uint32_t Timer = 0;
  std::uint32_t NowBgNo = 0;  // row of the stage order
  std::array<std::int32_t, 8> pBgData{};
  std::array<std::int32_t, 2> pObjData{};
  std::array<std::uint32_t, 2> ObjSize{};
  std::uint32_t Index = 0;
  std::uint32_t SndTblIndex = 0, SndStopIndex = 0, SndCounter = 0;

  void Clear() {
    pObjWk.fill(nullptr);
    ObjPosX.fill(0), ObjPosY.fill(0), BgPosY.fill(0), BgSpeed.fill(0), pBgData.fill(0), pObjData.fill(0);
    ObjSize.fill(0);
    HumBgPos = ObjSpeed = BgPos = BackBgPos = 0;
    ObjNum = Timer = NowBgNo = Index = SndTblIndex = SndStopIndex = SndCounter = 0;
  }
};

}  // namespace kx::cinema
