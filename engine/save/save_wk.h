#pragma once
// The save work: a snapshot of the live work records at a save point, which the save files
// store and the restore copies back. SAVEOBJ holds one saved object. The three screen
// buffers are neither filled by the snapshot nor stored.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "display/cell/cell_reg_info.h"
#include "display/cell/obj_work.h"
#include "display/graphics/bg_wk.h"
#include "display/graphics/guruguru_work.h"
#include "display/graphics/texture_manager_record.h"
#include "display/nitro/reg_wk.h"
#include "engine/cinema_wk.h"
#include "engine/global_wk.h"
#include "engine/message_wk.h"
#include "engine/saiban_wk.h"
#include "engine/status_wk.h"
#include "engine/sub_window_wk.h"
#include "engine/tantei_wk.h"
#include "engine/tp_wk.h"

namespace kx::engine {

struct SAVEOBJ {
  std::uint16_t seqId = 0;     // the object's animation sequence
  std::uint16_t curFrame = 0;  // stays 0
  kx::nitro::VNS_CellRegInfo info;
  kx::nitro::OBJ_WORK obj;

  static constexpr std::string_view kSerialName = "SAVEOBJ";
  template <class V>
  void Visit(V& v) {
    v("seqId", seqId);
    v("curFrame", curFrame);
    v("info", info);
    v("obj", obj);
  }

  void Clear() {
    seqId = 0;
    curFrame = 0;
    info.Clear();
    obj.Clear();
  }
};

struct SAVE_WK {
  static constexpr int SVOBJ_NUM = 32;
  using SaveObjBuffer = std::array<std::shared_ptr<SAVEOBJ>, SVOBJ_NUM>;

  std::uint32_t Check_sum = 0;
  GLOBAL_WK Gwk;
  kx::nitro::REG_WK Reg;
  std::array<kx::nitro::BG_WK, 2> Bgwk{};  // 0 story screen, 1 touch screen
  MESSAGE_WK Mess, Mess2;
  STATUS_WK St;
  CINEMA_WK Cinema;
  kx::nitro::ROT_BG_WK Rot_bg;
  SAIBAN_WK Saiban;
  TANTEI_WK Tantei;
  kx::nitro::GURUGURU_WORK GuruGuruWork;
  std::array<INSPECT_DATA, 32> Inspect_wk{};
  std::array<TALK_DATA, 48> Talk_data{};
  std::array<std::uint16_t, 1024> Bg0_buff{}, Bg1_buff{};
  std::array<std::uint16_t, 2048> Bg2_buff{};
  // Shared records: CopyTo hands the same 32 to its destination. The first whose object
  // kind is 0 ends the list.
  SaveObjBuffer Svobjwk = MakeSaveObjBuffer();
  SUB_WINDOW_WK SwWk;
  TP_WK TpWk;
  kx::graphics::TEX_RECORD_INFO texRecInfo;

  SAVE_WK() = default;
  SAVE_WK(const SAVE_WK&) = delete;  // copies go through CopyTo
  SAVE_WK& operator=(const SAVE_WK&) = delete;

  static SaveObjBuffer MakeSaveObjBuffer();

  static constexpr std::string_view kSerialName = "Korvex::SAVE_WK";
  template <class V>
  void Visit(V& v) {
    v("Check_sum", Check_sum);
    v("Gwk", Gwk);
    v("Reg", Reg);
    v("Bgwk", Bgwk);
    v("Mess", Mess);
    v("Mess2", Mess2);
    v("St", St);
    v("Cinema", Cinema);
    v("Rot_bg", Rot_bg);
    v("Saiban", Saiban);
    v("Tantei", Tantei);
    v("GuruGuruWork", GuruGuruWork);
    v("Inspect_wk", Inspect_wk);
    v("Talk_data", Talk_data);
    v("Svobjwk", Svobjwk);
    v("SwWk", SwWk);
    v("TpWk", TpWk);
    v("texRecInfo", texRecInfo);
  }

  // Saved objects and the lock control shared with another save work are replaced by
  // cleared records of this one's own.
  void Clear();
  // Every member by its own copy (the lock control by value); the saved objects are shared
  // with dst, the buffers left.
  void CopyTo(SAVE_WK& dst) const;
};

}  // namespace kx::engine
