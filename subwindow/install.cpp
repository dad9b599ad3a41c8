/*
 * Connects the lower-screen windows to the engine in one pass. Window handlers go into the
 * engine's procedure table by slot number, and further functions go into its link structs, so
 * engine code reaches them through stored callables. Touch handlers are registered under text
 * names. Once this has run, the frame hook enters Sub_window_main, which reads the top level's
 * window number and calls the matching entry of that same table. The last step loads the bar's
 * layouts, so the bar is ready before the first frame.
 */
#include "subwindow/install.h"

#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_back_button.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_eff_keys.h"
#include "subwindow/sw_expl.h"
#include "subwindow/sw_frame.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_human.h"
#include "subwindow/sw_human_detail.h"
#include "subwindow/sw_inspect.h"
#include "subwindow/sw_kaiwa.h"
#include "subwindow/sw_move.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_point.h"
#include "subwindow/sw_quest.h"
#include "subwindow/sw_resting.h"
#include "subwindow/sw_save.h"
#include "subwindow/sw_select.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_status.h"
#include "subwindow/sw_status_3d.h"
#include "subwindow/sw_status_detail.h"
#include "subwindow/sw_talk.h"
#include "subwindow/sw_tantei.h"
#include "subwindow/sw_title.h"
#include "engine/court_window_links.h"
#include "engine/minigame_window_links.h"
#include "engine/sub_window_links.h"
#include "engine/next_button_links.h"

namespace kx::subwindow {

namespace {
// The handler is a template argument, so the stored closure has to capture nothing but the engine.
// That bridges two signatures: the table's entries take the window state alone, while the handlers
// want the engine as well.
template <void (*H)(Korvex&, kx::engine::SUB_WINDOW_WK&)>
void Fill(Korvex& k, std::uint8_t slot) {
  // The engine is captured by reference inside a table it owns, so it must stay at the same
  // address: a moved or copied engine would carry closures that still point at the old one. The
  // slot is not range-checked here and must lie inside the table.
  k.sub_window_proc_tbl[slot] = [&k](kx::engine::SUB_WINDOW_WK& sw) { H(k, sw); };
}
}  // namespace

// Only the slots named below are written, so an entry placed in another slot beforehand survives
// this call.
void Install(Korvex& k) {
  Fill<sw_idle>(k, kx::engine::SW_IDLE);
  Fill<sw_gba_cartridge>(k, SW_GBA_CARTRIDGE);
  Fill<sw_blank>(k, kx::engine::SW_BLANK);
  Fill<sw_format>(k, SW_FORMAT);
  Fill<sw_houtei>(k, kx::engine::SW_HOUTEI);
  Fill<sw_title>(k, kx::engine::SW_TITLE);
  Fill<sw_select>(k, kx::engine::SW_SELECT);
  Fill<sw_save>(k, kx::engine::SW_SAVE);
  Fill<sw_status>(k, kx::engine::SW_STATUS);
  Fill<sw_status_detail>(k, kx::engine::SW_STATUS_DETAIL);
  Fill<sw_status_3d>(k, kx::engine::SW_STATUS_3D);
  Fill<sw_quest>(k, kx::engine::SW_QUEST);
  Fill<sw_human>(k, SW_HUMAN);
  Fill<sw_human_detail>(k, SW_HUMAN_DETAIL);
  Fill<sw_point>(k, kx::engine::SW_POINT);
  Fill<sw_tantei>(k, kx::engine::SW_TANTEI);
  Fill<sw_attack>(k, kx::engine::SW_ATTACK);
  Fill<sw_kaiwa>(k, kx::engine::SW_KAIWA);
  Fill<sw_inspect>(k, kx::engine::SW_INSPECT);
  Fill<sw_move>(k, kx::engine::SW_MOVE);
  Fill<sw_talk>(k, kx::engine::SW_TALK);
  k.SubWindow().frame = [](Korvex& e) { Sub_window_main(e); };
  // The engine argument is dropped because the layouts come from the shared tables and go straight
  // into the window state.
  k.SubWindow().bar_init = [](Korvex&, kx::engine::SUB_WINDOW_WK& sw) { sw_bar_init(sw); };
  k.SubWindow().bg_return = [](Korvex& e, kx::engine::SUB_WINDOW_WK& sw, int level) { sw_bg_return(e, sw, level); };
  k.NextButton().base_button_proc2 = [](Korvex& e) { base_button_proc2(e); };
  k.CourtWindow().QuestAgain = QuestAgain;
  auto& mg = k.MiniGameWindow();
  mg.SetObjDispFlag = [](Korvex& e, kx::engine::SUB_WINDOW_WK& sw, int req) { SetObjDispFlag(e, sw, req); };
  mg.CheckObjOut = [](const kx::engine::SUB_WINDOW_WK& sw) { return CheckObjOut(sw); };
  mg.CheckObjIn = [](const kx::engine::SUB_WINDOW_WK& sw) { return CheckObjIn(sw); };
  mg.OBJ_DISP_ON = [](kx::engine::SUB_WINDOW_WK& sw, int n) { OBJ_DISP_ON(sw, n); };
  mg.OBJ_DISP_OFF = [](kx::engine::SUB_WINDOW_WK& sw, int n) { OBJ_DISP_OFF(sw, n); };
  mg.ClearObjDispFlag = [](kx::engine::SUB_WINDOW_WK& sw) { ClearObjDispFlag(sw); };
  mg.disp_sw_expl = [](Korvex& e, kx::engine::SUB_WINDOW_WK& sw, std::uint32_t d) { return disp_sw_expl(e, sw, d); };
  // eff_tbl_proc is overloaded; the engine's key type in this parameter list selects the version
  // that plays the keys directly, not the one that first converts table records.
  mg.eff_tbl_proc = [](std::span<const kx::engine::SW_EFF_INFO> keys, kx::engine::SW_EFF_INFO& s) {
    return eff_tbl_proc(keys, s);
  };
  // The strings are lookup keys, so renaming a C++ handler is harmless but changing its text
  // breaks the lookup.
  k.RegisterTpHandler("TpTouchBackButton", [](Korvex& e) { TpTouchBackButton(e); });
  k.RegisterTpHandler("TpTouchButtonB", [](Korvex& e) { TpTouchButtonB(e); });
  k.RegisterTpHandler("TpTouchFastMessage", [](Korvex& e) { TpTouchFastMessage(e); });
  // In the table, though no rectangle names it.
  k.RegisterTpHandler("TpTouchButtonA_finger", [](Korvex& e) { TpTouchButtonA_finger(e); });
  RegisterNoteTouchHandlers(k);
  // In the table for the menu's buttons; the menu itself reads touches with TP_Check_Click.
  for (std::uint8_t b = 0; b < 4; ++b)
    k.RegisterTpHandler("TpTouchButtonA_tmenu" + std::to_string(b), [b](Korvex& e) { TpTouchButtonA_tmenu(e, b); });
  // The engine set up its bar before the library joined.
  sw_bar_init(k.SwWk);
}

}  // namespace kx::subwindow
