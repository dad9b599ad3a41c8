#pragma once
// The sound mixer's work: one record for the life of the engine. Every run overwrites what it
// needs; what a set-up does not write keeps the previous run's value.
#include <array>
#include <cstdint>

#include "display/cell/cell_reg_info.h"
#include "display/cell/obj_work.h"
#include "display/nitro/reg_wk.h"
#include "engine/save/save_wk.h"

namespace kx::engine {

// One fader and its level display.
struct SUB_MIXER_PART {
  std::int16_t volMoveCtr = 0;  // frames left of the decay animation
  std::int16_t volDispCtr = 0;  // frames left of the peak marker
  std::int16_t volMax = 0;      // 0 to 128, from the fader
  std::int16_t dispFlg = 0;     // bit 0 peak marker, bit 1 decay cell
  float length = 0;             // last sampled output level
};

struct SUBW_MIXER_WORK {
  using Cell = kx::nitro::VNS_CellRegInfo;
  std::array<SUB_MIXER_PART, 5> part{};
  kx::nitro::OBJ_WORK* pGuideObj = nullptr;
  kx::nitro::OBJ_WORK* pCurObj = nullptr;
  std::array<Cell, 2> ceIndicator{};  // [0] lower, [1] upper
  std::array<Cell, 3> ceButton{};     // rewind, play/pause, fast-forward
  Cell ceTitle;
  std::array<Cell, 4> ceBlock{};
  std::array<Cell, 5> ceNumberD{};
  std::array<Cell, 5> ceNumberU{};
  std::array<Cell, 5> ceFader{};
  std::array<Cell, 5> ceMax{};
  std::array<Cell, 5> ceDec{};
  std::array<Cell, 4> ceMem{};
  std::array<std::int16_t, 16> volChNumBak{};
  std::array<std::int16_t, 16> chLengthBak{};
  std::int16_t slideBasePos = 0;
  std::int16_t slideMovePos = 0;
  std::int16_t slidePartTickNum = 0;
  std::uint16_t tickCtrBak = 0;
  std::int16_t volBasePos = 0;
  std::int16_t faderBasePos = 0;
  std::uint32_t dispFlg = 0;
  std::uint8_t fadeCtr = 0;
  std::uint8_t fadeFlg = 0;
  std::int8_t select = 0;
  std::uint8_t bakBgmNo = 0;
  kx::nitro::REG_WK bakReg{};
  std::uint32_t bakBgSetNo = 0;
  std::uint16_t bakBgNo = 0;
  std::uint8_t bgmType = 0;
  std::uint8_t playType = 0;
  std::int16_t tutoTimer = 0;
  std::int16_t gwaveSoloPos = 0;
  std::int32_t tutoBrightnessU = 0;
  std::int32_t tutoBrightnessD = 0;
  std::uint32_t attr = 0;
  SAVE_WK::SaveObjBuffer pSaveObjBuf{};
  std::uint8_t messTypeBuff = 0;
  float tickForTime = 0;
};

}  // namespace kx::engine
