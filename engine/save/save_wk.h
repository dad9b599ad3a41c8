#pragma once
// The save work: a snapshot of the live work records at a save point, which the save files
// store and the restore copies back. SAVEOBJ holds one saved object. The three screen
// buffers are neither filled by the snapshot nor stored.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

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
  // One saved record: its name in the file and its member. Record<&SAVE_WK::Reg> names the
  // record to a walk at compile time.
  template <auto Member>
  struct Record {
    std::string_view name;
    static constexpr auto member = Member;
  };
  template <auto Member, class R>
  static constexpr bool Is = std::is_same_v<R, Record<Member>>;

  // The saved records in the file's order. Serialising, copying, the snapshot and the restore
  // all walk this list, so a record listed once takes part in each; the order and the names
  // are the file's format.
  template <class F>
  static void ForEachRecord(F&& f) {
    f(Record<&SAVE_WK::Check_sum>{"Check_sum"});
    f(Record<&SAVE_WK::Gwk>{"Gwk"});
    f(Record<&SAVE_WK::Reg>{"Reg"});
    f(Record<&SAVE_WK::Bgwk>{"Bgwk"});
    f(Record<&SAVE_WK::Mess>{"Mess"});
    f(Record<&SAVE_WK::Mess2>{"Mess2"});
    f(Record<&SAVE_WK::St>{"St"});
    f(Record<&SAVE_WK::Cinema>{"Cinema"});
    f(Record<&SAVE_WK::Rot_bg>{"Rot_bg"});
    f(Record<&SAVE_WK::Saiban>{"Saiban"});
    f(Record<&SAVE_WK::Tantei>{"Tantei"});
    f(Record<&SAVE_WK::GuruGuruWork>{"GuruGuruWork"});
    f(Record<&SAVE_WK::Inspect_wk>{"Inspect_wk"});
    f(Record<&SAVE_WK::Talk_data>{"Talk_data"});
    f(Record<&SAVE_WK::Svobjwk>{"Svobjwk"});
    f(Record<&SAVE_WK::SwWk>{"SwWk"});
    f(Record<&SAVE_WK::TpWk>{"TpWk"});
    f(Record<&SAVE_WK::texRecInfo>{"texRecInfo"});
  }

  template <class V>
  void Visit(V& v) {
    ForEachRecord([&](auto r) { v(r.name, this->*r.member); });
  }

  // Saved objects and the lock control shared with another save work are replaced by
  // cleared records of this one's own.
  void Clear();
  // Every member by its own copy (the lock control by value); the saved objects are shared
  // with dst, the buffers left.
  void CopyTo(SAVE_WK& dst) const;
};

}  // namespace kx::engine
