#pragma once
// What the sub-window library hands the engine: its whole frame, the button bar's layouts and
// the lower screen's background rebuilt for a restored level. Unset: the top window's handler
// alone runs and the other two do nothing. Beside them, the next button's engine-wide values
// the bracelet icon the scenario library lends the court window and its court-record checks.
#include <cstdint>
#include <functional>
#include <span>

#include "display/graphics/model3d_work.h"
#include "engine/eff_wk.h"
#include "engine/sub_window_wk.h"
#include "platform/math.h"

class Korvex;

namespace kx::engine {

// Neither saved nor copied: they live for one run of the game.
struct NextButtonWk {
  std::uint32_t base_mess_status = 0;  // the active window's status at the end of the last step
  std::int16_t tp_fast_mes_timer = 0;  // the slot-less variant's hold countdown
};

// Filled by the scenario library's Install. Unset: nothing is loaded and no click is seen
// (the check reads 0; 1 when the icon was just touched).
struct BraceletLinks {
  std::function<void(Korvex&)> UdewaIconLoad;
  std::function<int(Korvex&)> UdewaIconClickCheck;
  std::function<int(Korvex&)> TalismanClickCheck;  // the talk window's amulet
};

// Filled by the scenario library's Install: the court record's present check and the
// investigation's answer to a shown entry. Unset: no check runs and the answer is 0.
struct CourtRecordLinks {
  std::function<void(Korvex&)> status_tukitukeru;
  std::function<std::uint16_t(Korvex&, std::uint16_t item)> tantei_show_check;
  std::int16_t page_timer = 0;  // the page arrows' auto-repeat, while one is held
};

// Filled by the scenario library's Install: the copies of the explained objects that the point
// window shows on the lower screen. Unset: none are made.
struct ExplUnderLinks {
  std::function<void(Korvex&)> ExplUnderSet;
  std::function<void(Korvex&)> ExplUnderKillAll;
};

// What the examination reads of the chosen row's working copy (its close-ups may rewrite it).
struct EvidenceEntry {
  plat::Vec3 i_pos{};
  std::uint32_t msgId = 0;
  bool demoFunc = false;  // the row has a demo of its own
};

// Filled by the scenario library's Install: what the 3D examination window asks of the
// evidence table, its hit test and its close-ups.
struct EvidenceLinks {
  std::function<void(std::uint8_t)> Set_evidence_id;
  std::function<std::uint8_t()> Get_evidence_id;
  // The chosen row's copy, its model loaded and put into its first pose; false without one.
  std::function<bool()> Start;
  std::function<std::uint8_t(int, int)> EvidenceHitCheck;
  std::function<void()> EvidenceDemoReset;
  std::function<void()> EvidenceDemoSkipOff;
  std::function<bool()> EvidenceDemoMain;
  // The message the working copy shows after its close-up.
  std::function<std::uint32_t()> MessageId;
  // The model Start loaded (none without one) and the working copy's fields.
  std::function<kx::graphics::OBJ3D_WORK*()> Model;
  std::function<EvidenceEntry()> Entry;
  // The examination is over: its model is released, nothing is examined until the next Start.
  std::function<void()> End;
};

// Filled by the sub-window library's Install: the touch buttons, the explanation panel and the
// effect keys that the mini-games drive on their own levels. Unset: buttons never move (in and
// out read true), the panel never arrives and an effect ends at once.
struct MiniGameWindowLinks {
  std::function<void(Korvex&, SUB_WINDOW_WK&, int)> SetObjDispFlag;
  std::function<bool(const SUB_WINDOW_WK&)> CheckObjOut, CheckObjIn;
  std::function<void(SUB_WINDOW_WK&, int)> OBJ_DISP_ON, OBJ_DISP_OFF;
  std::function<void(SUB_WINDOW_WK&)> ClearObjDispFlag;  // every button hidden
  std::function<std::uint8_t(Korvex&, SUB_WINDOW_WK&, std::uint32_t)> disp_sw_expl;
  std::function<std::uint8_t(std::span<const SW_EFF_INFO>, SW_EFF_INFO&)> eff_tbl_proc;
};

struct SubWindowLinks {
  std::function<void(Korvex&)> frame;
  std::function<void(Korvex&, SUB_WINDOW_WK&)> bar_init;
  std::function<void(Korvex&, SUB_WINDOW_WK&, int)> bg_return;
  // The next button of the touch windows run from outside them (the chronicle message board).
  std::function<void(Korvex&)> base_button_proc2;
  // The scenario's person set-up, for the room a close-up returns to. Unset: nobody is set.
  std::function<void(Korvex&, std::uint32_t id, std::uint32_t foa0, std::uint32_t foa1)> Set_char;
  NextButtonWk next;
  BraceletLinks bracelet;
  CourtRecordLinks courtRecord;
  ExplUnderLinks explUnder;
  EvidenceLinks evidence;
  MiniGameWindowLinks miniGame;
  // The fingerprint game's entry from the 3D view, set by the mini-game library's Install: it
  // takes the examined model and the zoom point. Unset: the view keeps its model and goes on.
  std::function<void(Korvex&, kx::graphics::OBJ3D_WORK*, int x, int y)> Sw_FingerReq;
};

}  // namespace kx::engine
