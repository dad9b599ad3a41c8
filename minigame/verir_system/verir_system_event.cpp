// The chronicle events: investigation results (flag set 3) turned into a cleared panel, an
// opened panel or the final panel, each marked done by its chronicle flag (set 2).
#include "minigame/verir_system/verir_system.h"
#include "minigame/verir_system/verir_folder.h"
#include "platform/log.h"
#include "tables/generated/engine_forensic_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
constexpr std::uint8_t END_OF_TABLE = 255, ALWAYS = 255, BOTH_129_117 = 254;
constexpr int RESULT_SET = 3;
constexpr int FLAG_ROOM_00C_SEEN = 114;  // of set 3: the present's first room was looked into
constexpr std::uint8_t OPEN_HOLD = 60;

bool Holds(Korvex& k, std::uint8_t condition) {
  if (condition == ALWAYS) return true;
  if (condition == BOTH_129_117) return k.Flag_check(RESULT_SET, 129) && k.Flag_check(RESULT_SET, 117);
  return k.Flag_check(RESULT_SET, condition);
}

void Complete(Korvex& k, VERIR_SYSTEM_WK& w) {
  k.Flag_set(VERIR_FLAG_SET, w.flag, 1);
  w.event_ = VERIR_EV_NONE;
}

void BackToMain(VERIR_SYSTEM_WK& w, ROUTINE& r) {
  r.Rno_1 = w.age != 0 ? VERIR_NOW_MAIN : VERIR_KAKO_MAIN;
  r.Rno_2 = 0;
}

void RoomCleared(Korvex& k, VERIR_SYSTEM_WK& w) {
  if (w.info.req != 0) return;
  auto& win = w.win[w.age != 0 ? 1 : 0];
  if (w.age != 0 && win.cursor == 0 && !k.Flag_check(RESULT_SET, FLAG_ROOM_00C_SEEN)) {
    Complete(k, w);
    return;
  }
  std::uint8_t& state = win.sel_stat[w.param & 3];
  if (state == VERIR_SEL_CLEARING) return;
  if (state == VERIR_SEL_CLEARED) {
    Complete(k, w);
    return;
  }
  state = VERIR_SEL_CLEARING;
  k.Se_play(SE_VERIR_CHECK);
}

void RoomOpened(Korvex& k, VERIR_SYSTEM_WK& w, ROUTINE& r) {
  if (w.age == 0) {
    VerirStartShift(k, w, r);
    return;
  }
  if (w.info.req != 0) return;
  auto& win = w.win[1];
  std::uint8_t& state = win.sel_stat[w.param & 3];
  if (state == VERIR_SEL_OPENING) {
    w.cnt = OPEN_HOLD;
    return;
  }
  if (state == VERIR_SEL_OPEN) {
    if (w.cnt != 0 && --w.cnt != 0) return;
    Complete(k, w);
    return;
  }
  w.info.req = FOLDER_REQ_CHANGE;
  state = VERIR_SEL_OPENING;
  win.cursor = w.param & 3;
  k.Se_play(SE_VERIR_PANEL);
  w.cnt = OPEN_HOLD;
}

}  // namespace

void verirEventCheck(Korvex& k, VERIR_SYSTEM_WK& w) {
  const auto& tbl = t::event_chk_tbl;
  for (std::size_t i = 0; i + 3 < tbl.size() && tbl[i] != END_OF_TABLE; i += 4) {
    if (k.Flag_check(VERIR_FLAG_SET, tbl[i]) || !Holds(k, tbl[i + 1])) continue;
    w.event_ = tbl[i + 2];
    w.flag = tbl[i];
    w.param = tbl[i + 3];
    return;
  }
  w.event_ = VERIR_EV_NONE;
}

void verir_begin(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  if (w.event_ == VERIR_EV_NONE) verirEventCheck(k, w);
  switch (w.event_) {
    case VERIR_EV_CLEAR: RoomCleared(k, w); return;
    case VERIR_EV_OPEN: RoomOpened(k, w, r); return;
    case VERIR_EV_ALL:
      // The final panel waits for the script to set its flag; the mode alternates meanwhile.
      // The work's spare byte marks the wait as told, until the mode starts again.
      if (w.dummy == 0) plat::LogInfo("chronicle mode: everything is cleared; waiting for the final panel's flag");
      w.dummy = 1;
      break;
    default: break;
  }
  BackToMain(w, r);
}

}  // namespace kx::minigame
