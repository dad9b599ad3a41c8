#pragma once
// The re-entry rewrite of a save snapshot: the top sub-window routine is set to the step
// that loading re-enters, the stack raised by one (the restore lowers it), the active message
// window marked as restored and a running quake stopped. It acts on the snapshot only; the
// live engine is not touched, so play goes on exactly as before the save.
#include <cstdint>

#include "engine/sub_window_req.h"

namespace kx::save {

enum class ReentryUse { ManualSave, AutoSave };

// Sub-window handlers by the top routine's Rno_0.
using kx::engine::SW_HOUTEI, kx::engine::SW_INSPECT, kx::engine::SW_KAIWA, kx::engine::SW_MOVE,
    kx::engine::SW_QUEST, kx::engine::SW_SELECT, kx::engine::SW_TALK, kx::engine::SW_TANTEI, kx::engine::SW_TITLE,
    kx::engine::SW_VERIR;
inline constexpr std::uint16_t MESWK_RESTORED = 0x80;

// False, and the snapshot unchanged, when the top routine has no re-entry step for this use.
// quakeOff(gwk, reg) stops a running quake in the snapshot's records.
template <class SaveWk, class QuakeOff>
bool RewriteForReentry(SaveWk& swk, ReentryUse use, std::uint32_t quakeOnBit, QuakeOff quakeOff) {
  auto& sw = swk.SwWk;
  if (sw.stack >= sw.Rtn.size()) return false;
  auto& r = sw.Rtn[sw.stack];
  auto set = [&r](int a, int b, int c, int d) {
    r.Rno_0 = static_cast<std::uint8_t>(a), r.Rno_1 = static_cast<std::uint8_t>(b);
    r.Rno_2 = static_cast<std::uint8_t>(c), r.Rno_3 = static_cast<std::uint8_t>(d);
  };
  const bool manual = use == ReentryUse::ManualSave;
  switch (r.Rno_0) {
    case SW_TITLE:
      if (!manual) return false;
      break;
    case SW_HOUTEI:
      set(SW_HOUTEI, 4, 0, r.flag);
      break;
    case SW_SELECT:
      if (!manual) return false;
      set(SW_SELECT, 0, 0, r.Rno_3);
      break;
    case SW_QUEST:
      if (r.Rno_1 == 3) {
        // The slots the routine registered are released in the snapshot's touch panel; the
        // re-entered step registers them again.
        auto& slots = swk.TpWk.TpCheckInfo;
        for (std::size_t i = 0; i < r.tp_cnt && i < r.tp_no.size(); ++i) {
          const int slot = r.tp_no[i];  // negative: no slot
          if (slot >= 0 && slot < static_cast<int>(slots.size()))
            slots[static_cast<std::size_t>(slot)].flag &= static_cast<std::uint8_t>(~1u);
        }
        r.tp_cnt = 0;
        sw.busy = 3;
        set(SW_QUEST, 3, 5, 0);
      } else {
        set(SW_QUEST, 2, 3, 0);
      }
      break;
    case SW_TANTEI:
      set(r.Rno_0, 0, 0, 0);
      break;
    case SW_INSPECT:
    case SW_MOVE:
    case SW_TALK:
      if (!manual) return false;
      set(r.Rno_0, 0, 0, 0);
      break;
    case SW_KAIWA:
      set(SW_KAIWA, 7, 0, 0);
      break;
    case SW_VERIR:
      if (!manual) return false;
      set(SW_VERIR, 0, 0, 0);
      break;
    default:
      return false;
  }
  ++sw.stack;
  (swk.Gwk.Mess_active_win ? swk.Mess2 : swk.Mess).meswk |= MESWK_RESTORED;
  if (swk.Gwk.Status_flag[0] & quakeOnBit) quakeOff(swk.Gwk, swk.Reg);
  return true;
}

}  // namespace kx::save
