/*
 * Runs the investigation one frame at a time: Tantei_part calls the current scenario's loop
 * procedure and then the step that Rno_1 selects. The entry step resets the engine, runs the
 * scenario's set-up and room procedures and hands over to the idle step, tantei_main. From there
 * keys lead to the court record, the save or a background scroll, and the wait steps lead back.
 * The routine numbers in the game work are the shared state, so they are backed up before another
 * routine or the scroll takes them over.
 */
#include "scenario/investigation_part.h"

#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "scenario/court_record.h"
#include "scenario/part_entry.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

void dm_proc(GLOBAL_WK&) {}
void dammy() {}

namespace {
constexpr std::uint16_t KEY_START = 0x8, KEY_R = 0x100, KEY_L = 0x200;
// Either of these in the main window's status lets R and START through while text runs.
constexpr std::uint32_t kNoteKeyStatus = 0x5;
}  // namespace

Investigation::Investigation(Korvex& k) : k_(k) {
  // With a callable in each slot, a scenario number without an investigation simply does nothing;
  // only an emptied slot or a number of 20 or more is logged.
  Sce_init_proc_tbl.fill(dm_proc);
  Sce_room_init_tbl.fill(dm_proc);
  Sce_loop_proc_tbl.fill(dm_proc);
}

void Investigation::CallScenario(const std::array<ScenarioProc, kScenarios>& tbl, GLOBAL_WK& g, const char* what) {
  // The range test comes first so that the array is not indexed past its end. An empty slot is
  // caught too, since calling an empty std::function throws.
  if (g.Scenario >= tbl.size() || !tbl[g.Scenario]) {
    plat::LogError(std::string(what) + ": scenario " + std::to_string(g.Scenario) + " has no slot; nothing runs");
    return;
  }
  tbl[g.Scenario](g);
}

void Investigation::Tantei_part(GLOBAL_WK& g) {
  // When this reports true, the frame ends here and neither the loop procedure nor the step runs.
  if (Restore_CinemaWait(k_)) return;
  if (tantei_proc_tbl.empty()) {
    // The position in this list is the step number in Rno_1: tantei_main writes 3 to reach
    // tantei_bg_scroll_wait. Reordering the entries would break such numbers.
    tantei_proc_tbl = {&Investigation::tantei_init,         &Investigation::tantei_main,
                       &Investigation::tantei_exit,         &Investigation::tantei_bg_scroll_wait,
                       &Investigation::tantei_mw_scroll_wait, &Investigation::tantei_room_init,
                       &Investigation::tantei_inspect,      &Investigation::tantei_move,
                       &Investigation::tantei_talk,         &Investigation::tantei_show,
                       &Investigation::tantei_subwindow_wait, &Investigation::tantei_slock};
  }
  // The loop procedure runs ahead of the step, so a change it makes to Rno_1 counts in the same
  // frame. It is left out while a room is being set up.
  if (g.Rno_1 != Korvex::RNO1_TANTEI_ROOM_INIT) CallScenario(Sce_loop_proc_tbl, g, "investigation loop");
  if (const Step step = stepGuard_.Slot(k_, tantei_proc_tbl, g.Rno_1)) (this->*step)(g, k_.Tantei);
}

void Investigation::tantei_init(GLOBAL_WK& g, TANTEI_WK& t) {
  auto& k = k_;
  k.Saiban.Clear();
  t.Clear();
  k.Bg.BG_all_init();
  k.Obj.Obj_init();
  k.initTalkEndFlg2(g);
  k.EndChapterFullTalkEndFlg();
  k.Message_init2();
  k.Message_read(Korvex::MESS_TYPE_OPENING);
  k.Reg.DISPCNT = 0x11F00;  // backgrounds 0-3 and objects on, mode 1
  k.Bg.Bgcnt_set_cnt_bg_def_all();
  // The scenario's set-up fills the map data and sets the room number, and the background lookup
  // below reads both, so it has to come first.
  CallScenario(Sce_init_proc_tbl, g, "investigation set-up");
  k.BgLayout.Sub_window_BG(0);
  // 255 stands for no background and is also used when the room lies past the map data; the
  // expansion is skipped for it.
  const std::uint16_t no = g.Room < g.Map_data.size() ? g.Map_data[g.Room].room_bg : 255;
  if (no != 255) k.Bg.Bg256_expansion_all(k.Bgwk[0], no);
  k.Bg.Bg256_set3(k.Bgwk[0], no, 0);
  k.Bg.Bg256_set3(k.Bgwk[0], kx::nitro::KorvexBg::BG_NONE, 0);
  k.Bg.Bg256_set3(k.Bgwk[1], kx::nitro::KorvexBg::BG_NONE, 0);
  k.Reg.BG1VOFS = 0;
  Status_init(k, g, k.St);
  k.Sub_window_req(kx::engine::SW_REQ_BLANK);
  k.BgmStop();
  g.Status_flag[0] = 0;
  k.Bgwk[0].Bg256_SP_Flag = 0;
  k.Bgwk[0].Bg_trans_flag = 15;
  g.Mess_move_flag = 1;
  k.Mess.Mess_trans_flag = 1;
  k.Mess2.Mess_trans_flag = 0;
  k.SwWk.tantei_tukituke = 0;
  // This bit has to be set after the flags were cleared as a whole above.
  g.Status_flag[0] |= Korvex::STSF_TESMIR;
  k.Mess.now_no = 0xFFFF;
  k.Mess_window_set(Korvex::ST_MES_WIN_IN);
  k.Message_set(128);
  CallScenario(Sce_room_init_tbl, g, "room set-up");
  Set_scenario_enable(k);
  k.Fade.Fade_set(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);
  k.Reg.BLDY = 16;
  // These scenarios start with background 1 off. Bit 0x200 is its display bit, so the 0x11F00 set
  // above would become 0x11D00.
  switch (g.Scenario) {
    case 2: case 5: case 7: case 9: case 12:
      k.Reg.BG1VOFS = 0;
      k.Reg.DISPCNT &= ~0x200u;
      break;
    default:
      break;
  }
  if (k.titleLinks.GoToSceneTantei) k.titleLinks.GoToSceneTantei(k.SceneSwitchDone());
  k.Sub_window_req(kx::engine::SW_REQ_TANTEI);
  Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
}

// The held keys must equal this one key, and it must be in the trigger set as well: R together
// with L gives 0x300 and does not count.
bool Investigation::KeyAlone(std::uint16_t key) const { return k_.Joy.on == key && (k_.Joy.trg & key); }

bool Investigation::NoteKeys(GLOBAL_WK& g, bool windowReady) {
  if ((g.Status_flag[0] & Korvex::STSF_NOTE_OFF) || !windowReady) return false;
  // Once R is taken the routine numbers have already been rewritten for the court record, so a
  // caller must not go on to change them in this frame.
  if (KeyAlone(KEY_R)) {
    tantei_main_status_open(g);
    return true;
  }
  if (KeyAlone(KEY_START)) {
    tantei_main_save_open();
    return true;
  }
  return false;
}

void Investigation::tantei_main_status_open(GLOBAL_WK& g) {
  k_.Se_play(8);
  // The backup must come before the new numbers; taken afterwards it would hold the court record's
  // own and the way back would be lost.
  k_.SET_RNO_ToBackUp();
  Korvex::SET_RNO_0123(g, Korvex::RNO0_STATUS, 0, 0, 0);
}

void Investigation::tantei_main_save_open() {
  k_.SaveInitProc();
  k_.Se_play(8);
}

void Investigation::tantei_main(GLOBAL_WK& g, TANTEI_WK& t) {
  auto& k = k_;
  if (g.Fade_status != 0 || k.Sub_window_busy() || (g.Status_flag[0] & Korvex::STSF_VERIR_ROOMIN)) return;
  // This check serves a running message and depends on the status bits. The second one below needs
  // none, because by then the windows are known to be idle.
  if (NoteKeys(g, (k.Mess.status & kNoteKeyStatus) != 0)) return;
  const auto& w = g.Mess_active_win == 0 ? k.Mess : k.Mess2;
  if (k.Mess.mess_win_rno != 1 || g.Mess_move_flag != 0 || w.Mess_trans_flag != 0) return;
  // Counts down one per frame before the checks below are reached: with 3, three frames return
  // here and the fourth goes on.
  if (g.save_wait != 0) {
    --g.save_wait;
    return;
  }
  if (NoteKeys(g, true)) return;
  auto& bg = k.Bgwk[0];
  // Either of the two low info bits marks a picture that scrolls. L works only at rest at an end,
  // so a picture between its ends ignores it.
  const bool wide = (kx::nitro::KorvexBg::BG256_info(bg.Bg256_no) & 3) != 0;
  const bool atEnd = bg.Bg256_pos_x == 0 || bg.Bg256_pos_x == 128 || bg.Bg256_pos_x == 256;
  if (wide && (k.Joy.trg & KEY_L) && atEnd) {
    k.Se_play(2);
    bg.Bg256_scroll_flag = 1;
    bg.Bg256_scroll_speed_x = bg.Bg256_pos_x == 0 ? 6 : -6;
    // Keeps the idle step's numbers for tantei_bg_scroll_wait to restore. Rno_0 stays as it is;
    // only the step below it changes.
    k.SET_RNO_ToBackUp();
    g.Rno_1 = 3, g.Rno_2 = 0, g.Rno_3 = 0;
    t.menu_rno = 3;
  }
}

void Investigation::tantei_bg_scroll_wait(GLOBAL_WK& g, TANTEI_WK& t) {
  if (g.Rno_2 == 0) {
    const auto& bg = k_.Bgwk[0];
    // Bit 0 puts the far end at 256, otherwise it is 128. Sub-step 0 waits for either end, and the
    // return follows one frame later.
    const std::int16_t far = (kx::nitro::KorvexBg::BG256_info(bg.Bg256_no) & 1) ? 256 : 128;
    if (bg.Bg256_pos_x != 0 && bg.Bg256_pos_x != far) return;
    t.menu_add = 0, t.menu_add_old = 0, t.menu_rno = 1;
    ++g.Rno_2;
    return;
  }
  // The restore comes first because tantei_scroll_event may replace the numbers to start a
  // message.
  k_.SET_RNO_FromBackUp();
  tantei_scroll_event(g);
}

void Investigation::tantei_scroll_event(GLOBAL_WK& g) {
  auto& k = k_;
  const bool inspectOnTop = k.SwWk.Top().Rno_0 == kx::engine::SW_INSPECT;
  std::uint16_t mess = 0;
  // Picture 226 in scenario 2, for example, starts message 129 as long as flag 45 is clear.
  // Nothing here sets these flags; with no match the restored numbers stand.
  switch (k.Bgwk[0].Bg256_no) {
    case 233:
      if (!inspectOnTop && k.Flag_check(0, 138) && !k.Flag_check(0, 151)) mess = 140;
      break;
    case 226:
      if (g.Scenario == 2 && !k.Flag_check(0, 45)) mess = 129;
      break;
    default:
      break;
  }
  if (mess == 0) return;
  k.Mess_window_set(Korvex::ST_MES_WIN_IN);
  k.Message_set(mess);
  // The inspect state was read at the top, since the top window's routine is overwritten below.
  if (inspectOnTop) {
    k.Bgwk[0].Bg256_subwin_flag = 0;
    g.Bg3_freeze_flag = 0;
    k.Color.Bg256_monochrome(k.Bgwk[0].Bg256_no, 0, 3, 0);
    k.Color.Char_monochrome(0, 3);
  }
  auto& top = k.SwWk.Top();
  top.Rno_0 = kx::engine::SW_TANTEI, top.Rno_1 = top.Rno_2 = top.Rno_3 = 0;
  Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
}

void Investigation::tantei_mw_scroll_wait(GLOBAL_WK& g, TANTEI_WK&) {
  if (k_.Mess.mess_win_rno == 0) Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
}

void Investigation::tantei_room_init(GLOBAL_WK& g, TANTEI_WK& t) {
  auto& k = k_;
  if (k.Mess.mess_win_rno != 1 || g.Fade_status != 0) return;
  g.sw_move_flag[0] = 1;
  const std::uint16_t roomBg = g.Room < g.Map_data.size() ? g.Map_data[g.Room].room_bg : 255;
  // The room entry takes two passes: the first resets the sound state and expands the background,
  // the second shows it and sets up the room. Rno_2 must therefore be 0 on entry.
  if (g.Rno_2 == 0) {
    if (g.sound_status != 4 && g.sound_status != 8) {
      g.sound_status = 1;
      g.bgm_vol = 127;
      g.bgm_now = 254;
    }
    if (roomBg != 255) k.Bg.Bg256_expansion_all(k.Bgwk[0], roomBg);
    g.Rno_2 = 1;
    k.BgLayout.Sub_window_BG(0);
    return;
  }
  k.Bg.Bg256_set3(k.Bgwk[0], roomBg == 255 ? kx::nitro::KorvexBg::BG_NONE : roomBg, 0);
  t.menu_add = 0, t.menu_add_old = 8, t.menu = 0, t.menu_old = 0, t.menu_rno = 1, t.menu_pos_y = 224;
  k.Obj.Obj_init();
  t.person_flag = 0;
  k.Message_read(Korvex::MESS_TYPE_TANTEI);
  // The hook flag has to be cleared before the room procedure, which sets it again for scenario
  // 17.
  g.Status_flag[0] &= ~(Korvex::STSF_VERIR_HOOK | Korvex::STSF_BLACK_SLOCK);
  k.Bgwk[0].Bg256_SP_Flag &= ~1;
  const bool verir = (g.Status_flag[0] & Korvex::STSF_VERIR_ROOMIN) != 0;
  if (verir) {
    k.Obj.KX_ObjSet(kx::tables::OBJID_VERIR_ROOMIN);
  } else {
    k.Fade.Fade_set(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);
    k.Fade.Fade_set2(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 13);
  }
  CallScenario(Sce_room_init_tbl, g, "room set-up");
  if (verir) k.Mess.status |= 0x10000;
  Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
  k.lifegauge_init();
  k.RequestUnloadAssets();
}

void Investigation::tantei_inspect(GLOBAL_WK& g, TANTEI_WK&) {
  if (g.Fade_status != 0 || g.Fade_status2 != 0 || k_.Sub_window_busy()) return;
  if (g.save_wait != 0) {
    --g.save_wait;
    return;
  }
  NoteKeys(g, k_.Mess.mess_win_rno == 1 || (k_.Mess.status & kNoteKeyStatus) != 0);
}

void Investigation::tantei_talk(GLOBAL_WK& g, TANTEI_WK&) {
  // Only sub-step 3 is handled here; when the message window's routine is back at 1, it returns to
  // sub-step 0.
  if (g.Rno_2 != 3 || g.Fade_status != 0 || k_.Sub_window_busy()) return;
  if (NoteKeys(g, (k_.Mess.status & kNoteKeyStatus) != 0)) return;
  if (k_.Mess.mess_win_rno == 1) g.Rno_2 = 0, g.Rno_3 = 0;
}

void Investigation::tantei_show(GLOBAL_WK& g, TANTEI_WK&) {
  switch (g.Rno_2) {
    case 0:
      k_.SET_RNO_ToBackUp();
      Korvex::SET_RNO_0123(g, Korvex::RNO0_STATUS, 0, 1, 2);  // the court record, showing
      break;
    case 1:
      if (k_.Mess.mess_win_rno == 0) Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
      break;
    case 3:
      Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
      k_.Sub_window_req(kx::engine::SW_REQ_ATTACK_EXIT);
      break;
    default:
      break;
  }
}

}  // namespace kx::scenario
