/*
 * Fills the court record's two lists when a scenario opens, steps its screen, and decides which
 * message a presented or shown entry brings. Status and Note_add_disp pick their step by Rno_1,
 * while Rno_2 counts phases inside a step. On an X press status_tukitukeru hands over to the
 * investigation, defers to status_effect, or resolves the present at once; the last two both go
 * through mujyun_check and WrongPresent. The status flags and the next-message bit steer that
 * choice, so they must be cleared after it, not before.
 */
#include "scenario/court_record.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "scenario/routine_table.h"
#include "script/script_events.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tables/generated/engine_trial_data.h"

namespace kx::scenario {
namespace {

using kx::engine::MESSAGE_WK;
using kx::nitro::OBJ_WORK;
namespace eng = kx::engine;

constexpr std::uint16_t KEY_X = 0x400;
constexpr std::uint16_t SE_COM_001 = 2, SE_COM_017 = 12, SE_COURT_012 = 32, SE_COURT_014 = 34, SE_COURT_016 = 37,
                        SE_COURT_018 = 39;
constexpr std::uint32_t DISPCNT_BG1 = 0x200, DISPCNT_BG2 = 0x400;
constexpr std::uint8_t NOTE_LIST_END = 255, NOTE_PROFILES_END = 254;
constexpr std::size_t NOTE_LIST_MAX = 32;

bool Brevan(const GLOBAL_WK& g) { return (g.Status_flag[0] & Korvex::STSF_BREVAN) != 0; }

// The take-that shout: the monochrome return effect and the player character moving again.
void KuraeShout(Korvex& k, GLOBAL_WK& g) {
  k.Obj.KX_ObjSet(kx::tables::OBJID_KURAE);
  k.Se_play(Brevan(g) ? SE_COURT_018 : SE_COURT_014);
  for (std::uint32_t id : {kx::tables::OBJID_GUIDE_01, kx::tables::OBJID_GUIDE_10, kx::tables::OBJID_GUIDE_CUR})
    k.Obj.KX_ObjKill(id);
  g.SpEf_status = 4;  // SPEFF_MONO_ALL_RET
  g.SpEf_sw = 3;
  g.SpEf_timer = 0;
  g.SpEf_time = 1;
  g.SpEf_speed = 1;
  if (k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag &= ~OBJ_WORK::BE_MOTION_STOP;
}

// The story screen's message layer off and the message held while a shout plays.
void HoldMessage(Korvex& k, GLOBAL_WK& g, MESSAGE_WK& active) {
  k.Reg.DISPCNT &= ~DISPCNT_BG1;
  g.Mess_move_flag = 0;
  active.Mess_trans_flag = 0;
}

// A present and the message it brings, told as events (the message's start is not told again).
template <class Start>
void TellPresent(Korvex& k, std::uint8_t entry, Start start) {
  const bool told = kx::script::EventsTraced();
  if (told)
    kx::script::TraceEvent(kx::script::kEventPresent,
                           std::to_string(entry) + " at message " + std::to_string(k.Mess.now_no));
  {
    // The quiet scope has to close before the last event is told, and that event reads now_no only
    // after start has set the new message. start runs whether or not events are traced.
    const kx::script::QuietStart quiet;
    start();
  }
  if (told) kx::script::TraceEvent(kx::script::kEventPresent, "message " + std::to_string(k.Mess.now_no));
}

// A wrong present: the statement's own next message when it has one, else a drawn reply; the
// statement then plays again.
void WrongPresent(Korvex& k, bool crossExamination) {
  MESSAGE_WK& m = k.Mess;
  // Saved before Message_set replaces now_no; a drawn reply gets it as next_no, which is how the
  // statement comes round again.
  const std::uint16_t old = m.now_no;
  if (m.status & Korvex::MES_ST_NEXT_PULS) {
    k.Message_set(static_cast<std::uint16_t>(old + 1));
  } else {
    const int r = k.FadeLinks.Random255();
    if (crossExamination) {
      // The low two bits of r choose among four replies and the flag adds 4: r = 6 with the flag
      // set gives 2 | 4 = 6. Replies with bit 1 clear (0, 1, 4 and 5) also raise desk_attack.
      const std::size_t i = static_cast<std::size_t>((r & 3) | (Brevan(k.Gwk) ? 4 : 0));
      k.Message_set(kx::tables::no_mujyun_mess_tbl[i]);
      if ((r & 2) == 0) m.desk_attack = 1;
    } else {
      k.Message_set(static_cast<std::uint32_t>(33 + r % 4));
    }
    m.next_no = old;
  }
}

void status_init(Korvex& k, GLOBAL_WK& g, STATUS_WK& st) {
  st.page_status = 0;
  st.page_now = 0;
  st.page_now_bk = 0;
  st.page_now_max = st.item_page_max;
  st.now_file = STATUS_WK::NOW_FILE_ITEM;
  g.Rno_1 = ST_RNO1_MAIN;
  k.Sub_window_req(eng::SW_REQ_STATUS);
}

void status_main(Korvex& k, GLOBAL_WK& g, STATUS_WK&) {
  if (k.Sub_window_busy() || !(k.Joy.trg & Korvex::PAD_BUTTON_A)) return;
  const auto& tp = k.TpWk;
  const bool touching = tp.state == Korvex::TP_WK::TP_TOUCH || tp.state == Korvex::TP_WK::TP_HOLD;
  // A press made together with a touch inside the screen does not close the record. Coordinate 0
  // counts as outside, so only x 1..255 with y 1..191 blocks it.
  if (touching && tp.x > 0 && tp.x < 256 && tp.y > 0 && tp.y < 192) return;
  g.Rno_1 = ST_RNO1_SUB_WINDOW_WAIT;
  k.Sub_window_req(eng::SW_REQ_STATUS_SETU);
}

void status_exit(Korvex& k, GLOBAL_WK&, STATUS_WK&) { k.SET_RNO_FromBackUp(); }

void status_melt(Korvex& k, GLOBAL_WK& g, STATUS_WK&) {
  file_char_set(k, SelectedEntry(k));
  g.Rno_1 = ST_RNO1_WAIT;
}

// Rno_2 walks through the shout, two fades and the reply. Each phase restarts the timer, so the
// fades come 8 and 16 calls after the shout and the message after 8 + 8 + 40 = 56.
void status_effect(Korvex& k, GLOBAL_WK& g, STATUS_WK&) {
  MESSAGE_WK& active = k.Get_Active_Mess();
  switch (g.Rno_2) {
    case 0:
      KuraeShout(k, g);
      k.Saiban.wait_timer = 6;
      HoldMessage(k, g, active);
      g.timer = 0;
      g.Rno_3 = 0;
      ++g.Rno_2;
      break;
    case 1:
    case 2:
      if (++g.timer < 8) break;
      k.Fade.Fade_set(9, 1, 6, 31);
      k.Fade.Fade_set2(9, 1, 6, 31);
      g.timer = 0;
      ++g.Rno_2;
      break;
    case 3: {
      if (++g.timer < 40) break;
      k.Tantei.menu_add = 0;
      k.Tantei.menu_add_old = 8;
      k.Reg.DISPCNT |= DISPCNT_BG1;
      g.Mess_move_flag = 1;
      active.Mess_trans_flag = 1;
      const std::uint8_t id = SelectedEntry(k);
      TellPresent(k, id, [&] {
        if (g.Status_flag[0] & Korvex::STSF_SITEKI_SLOCK) {
          k.Message_set(SlockGetTukitukeMes(k, g, id));
        } else if (const std::uint16_t jump = mujyun_check(k, k.Mess.now_no, id); jump != 0) {
          k.Message_set(jump);
        } else {
          WrongPresent(k, false);
        }
      });
      // Cleared only now, because the choice above reads the lock flag and WrongPresent reads the
      // next-message bit.
      g.Status_flag[0] &= ~Korvex::STSF_SITEKI_SLOCK;
      k.Mess.status &= ~Korvex::MES_ST_NEXT_PULS;
      k.SET_RNO_FromBackUp();
      break;
    }
    default:
      break;
  }
}

void status_idle(Korvex&, GLOBAL_WK&, STATUS_WK&) {}

using StatusStep = void (*)(Korvex&, GLOBAL_WK&, STATUS_WK&);
// Indexed by Rno_1, so the order here is the step numbering. An idle slot does nothing and lasts
// until Rno_1 is changed elsewhere.
constexpr std::array<StatusStep, 9> status_proc_tbl = {status_init, status_main,  status_exit,
                                                       status_idle, status_idle,  status_idle,
                                                       status_melt, status_effect, status_idle};

void note_add_init(Korvex& k, GLOBAL_WK& g, STATUS_WK&) {
  k.BgScroll.St_bg2_set(1, 12);
  file_char_set(k, g.Get_note_id);
  k.Bgm_volume_set(128, 4);
  k.Se_play(SE_COM_017);
  auto& top = k.SwWk.Top();
  if (top.Rno_0 == eng::SW_HOUTEI || top.Rno_0 == eng::SW_KAIWA) top.rtn3d[2].disp_off = 1;
  else if (top.Rno_0 == eng::SW_TANTEI) top.rtn3d[4].disp_off = 1;
  k.LayoutLinks_.SetObjDispFlag(37);
  g.Rno_1 = 1;
  g.Rno_2 = 0;
}

void note_add_main(Korvex& k, GLOBAL_WK& g, STATUS_WK& st) {
  k.BgScroll.St_bg2_main();
  disp_status_add(k, st);
  if (st.bg_x_speed != 0 || !(k.Mess.status & Korvex::MES_ST_RT_WAIT)) return;
  if (k.TpWk.state == Korvex::TP_WK::TP_TOUCH) {
    k.Se_play(SE_COM_001);
    st.BgSlideOut();
    g.Rno_1 = 2;
  }
  // Rno_2 lets the volume rise only once. The touch branch above does not return, so a touch on
  // the very first waiting frame still brings the music back from 128 to 256.
  if (g.Rno_2 == 0) {
    g.Rno_2 = 1;
    k.Bgm_volume_set(256, 30);
  }
}

// The panel is drawn until its slide ends, so its textures, objects and layer go only after that.
// MES_ST_RT_GO then lets the waiting message continue.
void note_add_exit(Korvex& k, GLOBAL_WK&, STATUS_WK& st) {
  k.BgScroll.St_bg2_main();
  disp_status_add(k, st);
  if (st.bg_x_speed != 0) return;
  file_objs_del(k);
  k.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~0x4u);
  k.Reg.DISPCNT &= ~DISPCNT_BG2;
  k.SET_RNO_FromBackUp();
  k.Mess.status |= Korvex::MES_ST_RT_GO;
  auto& top = k.SwWk.Top();
  top.Rno_3 = 1;
  if (top.Rno_0 == eng::SW_HOUTEI || top.Rno_0 == eng::SW_KAIWA) {
    top.Rno_1 = 4;
  } else if (top.Rno_0 == eng::SW_TANTEI) {
    top.Rno_1 = top.Rno_2 = top.Rno_3 = 0;
  }
}

constexpr std::array<StatusStep, 4> note_add_proc_tbl = {note_add_init, note_add_main, note_add_exit, status_idle};

}  // namespace

// First row of the scenario's rules, or null after a log line. The pointer carries no length: a
// reader must stop at the row whose keyhole is 0xFFFF.
const kx::tables::MUJYUN_CK_DATA* MujyunTable(std::uint8_t scenario) {
  if (scenario >= kx::tables::Mujyun_ck_data_tbl.size()) {
    plat::LogError("scenario " + std::to_string(scenario) + " has no contradiction rules");
    return nullptr;
  }
  return kx::tables::Mujyun_ck_data_tbl[scenario].data();
}

const kx::tables::SHOW_DATA* ShowTable(std::uint8_t scenario) {
  if (scenario >= kx::tables::Tantei_show_data_tbl.size()) {
    plat::LogError("scenario " + std::to_string(scenario) + " has no show rules");
    return nullptr;
  }
  return kx::tables::Tantei_show_data_tbl[scenario].data();
}

// One byte list fills both kinds, profiles first: {5, 7, 254, 3, 255} gives profiles 5 and 7 and
// evidence 3, with page maxima 2 and 1. A scenario without a list leaves both empty.
void Status_init(Korvex& k, GLOBAL_WK& g, STATUS_WK& st) {
  st.item_file.fill(NOTE_EMPTY);
  st.name_file.fill(NOTE_EMPTY);
  st.item_page_max = st.name_page_max = 0;
  if (g.Scenario >= k.Note_init_data.size()) {
    plat::LogError("scenario " + std::to_string(g.Scenario) + " has no opening court record");
    return;
  }
  const auto list = k.Note_init_data[g.Scenario];
  std::size_t i = 0;
  bool profiles = true;
  for (; i < list.size() && list[i] != NOTE_LIST_END; ++i) {
    if (profiles && list[i] == NOTE_PROFILES_END) {
      profiles = false;
      continue;
    }
    // A reference to the stored maximum, so adding an id raises it too. A full list drops the id
    // but the loop goes on, since evidence may still follow the profiles.
    std::uint8_t& count = st.PageMax(profiles);
    if (count >= NOTE_LIST_MAX) {
      plat::LogError("the opening court record of scenario " + std::to_string(g.Scenario) +
                     " holds more than 32 ids of a kind; the rest is left out");
      continue;
    }
    st.File(profiles)[count++] = list[i];
  }
}

// Reads the list now open at page_now; an index past its end is logged and gives NOTE_EMPTY, so
// callers need no range check.
std::uint8_t SelectedEntry(const Korvex& k) {
  auto& st = const_cast<STATUS_WK&>(k.St);
  const auto list = st.NowFile();
  if (st.page_now < list.size()) return list[st.page_now];
  plat::LogError("court record entry " + std::to_string(st.page_now) + " of list " + std::to_string(st.now_file) +
                 " does not exist; read as empty");
  return NOTE_EMPTY;
}

void Status(Korvex& k, GLOBAL_WK& g) {
  k.Mess_yajirusi_clear();
  static const RoutineGuard guard("court record step");
  if (auto step = guard.Slot(k, status_proc_tbl, g.Rno_1)) step(k, g, k.St);
}

void Note_add_disp(Korvex& k, GLOBAL_WK& g) {
  static const RoutineGuard guard("evidence added step");
  if (auto step = guard.Slot(k, note_add_proc_tbl, g.Rno_1)) step(k, g, k.St);
}

// Rno_3 tells what X means: showing returns to the investigation, presenting is judged. With
// STSF_SITEKI2 the judging is left to status_effect, which also makes the shout; otherwise shout,
// quake and reply all start in this call.
void status_tukitukeru(Korvex& k) {
  GLOBAL_WK& g = k.Gwk;
  if (!(k.Joy.trg & KEY_X)) return;
  if (g.Rno_3 == ST_MODE_SHOW) {
    k.Se_play(SE_COM_001);
    k.Tantei.menu_rno = 3;
    k.Tantei.menu_mv_be_flag = 8;
    k.Tantei.menu_pos_y = 240;
    Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, 1, 0, 0);
    k.Sub_window_req(eng::SW_REQ_STATUS_TUKITUKERU);
    return;
  }
  if (g.Rno_3 != ST_MODE_PRESENT) return;
  k.Sub_window_req(eng::SW_REQ_STATUS_TUKITUKERU);
  MESSAGE_WK& active = k.Get_Active_Mess();
  std::uint32_t& sts = g.Status_flag[0];
  if (sts & Korvex::STSF_SITEKI2) {
    Korvex::SET_RNO_0123(g, Korvex::RNO0_STATUS, ST_RNO1_EFFECT, 0, 0);
    active.Mess_trans_flag = 0;
  } else {
    if (sts & Korvex::STSF_SITEKI) {
      KuraeShout(k, g);
    } else {
      k.Obj.KX_ObjSet(kx::tables::OBJID_IGIARI);
      k.Se_play(Brevan(g) ? SE_COURT_016 : SE_COURT_012);
    }
    k.Fade.Fade_set(9, 1, 4, 31);
    k.Saiban.wait_timer = 10;
    HoldMessage(k, g, active);
    // Scroll positions are kept only when no quake is running, or shaken offsets would replace the
    // resting ones. A mes_type other than 0 takes them from the second register set.
    if (!(sts & Korvex::STSF_QUAKE_ON)) {
      const auto& r = k.Reg;
      const bool touch = active.mes_type != 0;
      active.bg3_keep_h = touch ? r.BG3HOFS2 : r.BG3HOFS;
      active.bg3_keep_v = touch ? r.BG3VOFS2 : r.BG3VOFS;
      active.bg2_keep_h = touch ? r.BG2HOFS2 : r.BG2HOFS;
      active.bg2_keep_v = touch ? r.BG2VOFS2 : r.BG2VOFS;
      active.bg1_keep_h = touch ? r.BG1HOFS2 : r.BG1HOFS;
      active.bg1_keep_v = touch ? r.BG1VOFS2 : r.BG1VOFS;
      active.bg0_keep_h = touch ? r.BG0HOFS2 : r.BG0HOFS;
      active.bg0_keep_v = touch ? r.BG0VOFS2 : r.BG0VOFS;
    }
    g.Quake_timer = 30;
    g.Quake_power = 1;
    sts |= Korvex::STSF_QUAKE_ON;
    k.Reg.DISPCNT &= ~DISPCNT_BG2;
    // The result also decides the routine put into the backup: the trial after a hit, the
    // questioning after a miss.
    TellPresent(k, SelectedEntry(k), [&] {
      if (const std::uint16_t jump = mujyun_check(k, k.Mess.now_no, SelectedEntry(k)); jump != 0) {
        k.BgmStop();
        k.Message_set(jump);
        Korvex::SET_RNO_ForceBackUp(g, Korvex::RNO0_SAIBAN, 1, 0, 0);
      } else {
        WrongPresent(k, true);
        k.Mess.status &= ~Korvex::MES_ST_NEXT_PULS;
        Korvex::SET_RNO_ForceBackUp(g, Korvex::RNO0_QUESTIONING, 1, 0, 0);
      }
    });
    Korvex::SET_RNO_0123(g, Korvex::RNO0_QUESTIONING, 5, 0, 0);
  }
  g.Rno_3 = 0;
  k.Mess_win_name_set(active, 0, 0);
  sts &= ~(Korvex::STSF_SITEKI | Korvex::STSF_SITEKI2);
}

// Returns the message to jump to, or 0 when nothing contradicts. The first fitting row wins, so
// row order matters; sce_flag 255 needs no flag and houtei_page 0xFFFF fits any page. desk_attack
// is cleared first, which lets WrongPresent raise it again after a miss.
std::uint16_t mujyun_check(Korvex& k, std::uint16_t mess, std::uint16_t item) {
  k.Mess.desk_attack = 0;
  const kx::tables::MUJYUN_CK_DATA* row = MujyunTable(k.Gwk.Scenario);
  if (!row) return 0;
  for (; row->keyhole != 0xFFFF; ++row) {
    if (row->sce_flag != 255 && !k.Flag_check(static_cast<int>(row->flag_root), row->sce_flag)) continue;
    if (row->keyhole != mess || row->key != item) continue;
    if (row->houtei_page != 0xFFFF && row->houtei_page != k.Mess.houtei_page) continue;
    k.Mess.desk_attack = row->win_flag == 0 ? 1 : 0;
    return row->jump;
  }
  return 0;
}

// A refusal comes from the last row for this person and room, or from the table's first row when
// none fits. If the first row refuses with 50 and the only fitting row wants item 12 and refuses
// with 60, item 13 gives 60, and 50 in another room. Without a table the result is 0xFFFF.
std::uint16_t tantei_show_check(Korvex& k, GLOBAL_WK& g, std::uint16_t item) {
  const kx::tables::SHOW_DATA* row = ShowTable(g.Scenario);
  if (!row) return 0xFFFF;
  std::uint16_t result = row->mess_false;
  const std::uint8_t person = k.Obj.pPlayerWk ? k.Obj.pPlayerWk->player_id : 0;
  for (; row->end != 255; ++row) {
    if (row->pl_id != person || row->room != g.Room) continue;
    if (row->item == item) return row->mess_true;
    result = row->mess_false;
  }
  return result;
}

// The count is capped at the array's size before the search. A right entry's message is also
// stored in the lock as correct_mes; a wrong one leaves that field as it was. No lock gives 0.
std::uint16_t SlockGetTukitukeMes(Korvex& k, GLOBAL_WK& g, std::uint16_t note_id) {
  kx::engine::SlockData* lock = k.GetSlockData(g.slock_no);
  if (!lock) return 0;
  const std::size_t n = std::min<std::size_t>(lock->item_num, lock->item_no.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (lock->item_no[i] != note_id) continue;
    lock->correct_mes = lock->item_correct_mes[i];
    return lock->correct_mes;
  }
  return lock->wrong_mes;
}

// Only the low byte of item_no selects the row. An id without a row returns before anything is
// loaded or killed, so the earlier entry's pictures remain.
void file_char_set(Korvex& k, std::uint16_t item_no) {
  const std::size_t id = item_no & 0xFF;
  if (id >= k.Note_data_tbl.size()) {
    plat::LogError("court record entry " + std::to_string(id) + " has no row; nothing is shown");
    return;
  }
  const auto& row = k.Note_data_tbl[id];
  k.Tex.KX_LoadTexture(2, "sai_102", 0);
  k.Tex.KX_LoadTexture(row.pic, "itemicn", 0);
  k.Tex.KX_LoadTexture(row.nolb, "itemnolb", 0);
  k.Tex.KX_LoadTexture(row.note, "itemnote", 0);
  k.Obj.KX_ObjKill(kx::tables::OBJID_ICON);
  if (OBJ_WORK* icon = k.Obj.KX_ObjSet(kx::tables::OBJID_ICON)) {
    icon->be_flag &= ~OBJ_WORK::BE_TRANS;
    k.KX_TdsCharSet(*icon, row.pic);
  }
}

// The names must match those file_char_set loads, or a texture would stay behind.
void file_objs_del(Korvex& k) {
  for (const char* name : {"sai_102", "itemicn", "itemnolb", "itemnote"}) k.Tex.KX_FreeTextureByName(name);
  for (std::uint32_t id : {kx::tables::OBJID_ICON, kx::tables::OBJID_NOTE, kx::tables::OBJID_NOLB}) k.Obj.KX_ObjKill(id);
}

void disp_status_add(Korvex& k, STATUS_WK& st) {
  // Positions above 255 count as left of the screen, wrapping at 512: 511 gives -9 and 0 gives -8,
  // so the slide has no jump there, while 255 gives 247 and 256 gives -264.
  const int ofs = st.bg_x_pos > 255 ? st.bg_x_pos - 520 : st.bg_x_pos - 8;
  auto draw = [&](const kx::tables::SW_3D_POLY& p, std::int32_t z) {
    constexpr int R = kx::graphics::KorvexPoly::ROW;
    k.Poly.DispPolyCommon(p.sp_id, static_cast<float>(ofs + p.rect.x), static_cast<float>(p.rect.y), z, p.rect.w,
                          p.rect.h, 0, 0, 0, 4096, R, R, R, R, 31, R, R, R, false, -1, false);
  };
  for (const auto& p : kx::tables::detail_3d_tbl) draw(p, 0);
  draw(kx::tables::detail_3d_tbl2[0], 0x3000);
  draw(kx::tables::detail_3d_tbl5[0], 0x4000);
  draw(kx::tables::detail_3d_tbl6[0], 0x4000);
  draw(kx::tables::detail_3d_tbl8[0], -0x7000);
}

}  // namespace kx::scenario
