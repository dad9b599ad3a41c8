/*
 * Clears and copies the global record. Both jobs run over one field list, so a field added there
 * is covered by both, and one left out keeps its old value in both. Sub-records with a Clear or
 * copy method of their own are handled next to the list. Clone builds on CopyTo, then gives the
 * new record what CopyTo shares or leaves out.
 */
#include "engine/global_wk.h"

#include <stdexcept>

namespace kx::engine {
namespace {
// The scalar and array fields, debug flags left out: one list for both Clear and CopyTo.
template <class F>
void EachField(GLOBAL_WK& d, const GLOBAL_WK& s, F f) {
  // Each call hands f a destination and source pair of the same type; arrays go through whole, as
  // a single assignment.
  f(d.System_timer, s.System_timer), f(d.System_timer_delta, s.System_timer_delta);
  f(d.Language_flag, s.Language_flag), f(d.disp_select_flag, s.disp_select_flag);
  f(d.now_chapter, s.now_chapter), f(d.now_section, s.now_section);
  f(d.V_blank_flag, s.V_blank_flag), f(d.V_blank_ctr, s.V_blank_ctr);
  f(d.Quake_x, s.Quake_x), f(d.Quake_y, s.Quake_y), f(d.Quake_timer, s.Quake_timer);
  f(d.Quake_power, s.Quake_power), f(d.Cursol, s.Cursol), f(d.Mess_move_flag, s.Mess_move_flag);
  f(d.Mess_active_win, s.Mess_active_win), f(d.Bg3_freeze_flag, s.Bg3_freeze_flag);
  f(d.Freez_bg_no, s.Freez_bg_no), f(d.Freez_dir, s.Freez_dir), f(d.Event_flag, s.Event_flag);
  f(d.speech_status, s.speech_status), f(d.Bk_start_mess, s.Bk_start_mess), f(d.Bk_end_mess, s.Bk_end_mess);
  f(d.first_ep_clear, s.first_ep_clear), f(d.sound_status, s.sound_status), f(d.Obj_flag, s.Obj_flag);
  f(d.slock_no, s.slock_no), f(d.slock_lockmes, s.slock_lockmes);
  f(d.bgm_now, s.bgm_now), f(d.bgm_save_flag, s.bgm_save_flag), f(d.bgm_vol, s.bgm_vol);
  f(d.Get_note_file, s.Get_note_file), f(d.Get_note_id, s.Get_note_id);
  f(d.Fade_object, s.Fade_object), f(d.Fade_status, s.Fade_status), f(d.Fade_timer, s.Fade_timer);
  f(d.Fade_time, s.Fade_time), f(d.Fade_speed, s.Fade_speed);
  f(d.Fade_object2, s.Fade_object2), f(d.Fade_status2, s.Fade_status2), f(d.Fade_timer2, s.Fade_timer2);
  f(d.Fade_time2, s.Fade_time2), f(d.Fade_speed2, s.Fade_speed2);
  f(d.FFade_timer, s.FFade_timer), f(d.FFade_timer2, s.FFade_timer2);
  f(d.SpEf_status, s.SpEf_status), f(d.SpEf_sw, s.SpEf_sw), f(d.SpEf_timer, s.SpEf_timer);
  f(d.SpEf_time, s.SpEf_time), f(d.SpEf_speed, s.SpEf_speed);
  f(d.Dicon_rno_0, s.Dicon_rno_0), f(d.Dicon_id, s.Dicon_id), f(d.Dicon_pos_x, s.Dicon_pos_x);
  f(d.Dicon_tiemr, s.Dicon_tiemr), f(d.Dicon_dm00, s.Dicon_dm00);
  f(d.gauge_rno_0, s.gauge_rno_0), f(d.gauge_rno_1, s.gauge_rno_1), f(d.gauge_hp, s.gauge_hp);
  f(d.gauge_hp_disp, s.gauge_hp_disp), f(d.gauge_dmg_num, s.gauge_dmg_num), f(d.gauge_pos_x, s.gauge_pos_x);
  f(d.gauge_pos_y, s.gauge_pos_y), f(d.death_flg, s.death_flg), f(d.active_flg, s.active_flg);
  f(d.Rest_type, s.Rest_type), f(d.Rest_timer, s.Rest_timer), f(d.Rest_old, s.Rest_old), f(d.Rest_dm, s.Rest_dm);
  f(d.Room, s.Room), f(d.Scenario, s.Scenario), f(d.Scenario_enable, s.Scenario_enable), f(d.Rest, s.Rest);
  f(d.Def_talk_foa, s.Def_talk_foa), f(d.Def_wait_foa, s.Def_wait_foa);
  f(d.Sce_flag, s.Sce_flag), f(d.Sce_flag_1, s.Sce_flag_1), f(d.Sce_flag_2, s.Sce_flag_2);
  f(d.Sce_flag_3, s.Sce_flag_3), f(d.Status_flag, s.Status_flag), f(d.Talk_end_flag, s.Talk_end_flag);
  f(d.FW_Mess_flag, s.FW_Mess_flag);
  f(d.win_name_no, s.win_name_no), f(d.win_name_set, s.win_name_set), f(d.Mic_wait_timer, s.Mic_wait_timer);
  f(d.step0, s.step0), f(d.Comeback_flag, s.Comeback_flag), f(d.save_wait, s.save_wait), f(d.timer, s.timer);
  f(d.minuku_mode_on, s.minuku_mode_on), f(d.ins_bg_upcut, s.ins_bg_upcut);
  f(d.free_work, s.free_work), f(d.sw_move_flag, s.sw_move_flag);
}
}  // namespace

void GLOBAL_WK::Clear() {
  RoutineNo::Clear();
  // The record stands in as its own source because the lambda ignores the second argument. T{}
  // gives zero for numbers and zeroes every element of an array.
  EachField(*this, *this, []<class T>(T& d, const T&) { d = T{}; });
  for (auto& s : slock) s.Clear();
  // Clears the object behind the pointer, so each record sharing this lock control sees it cleared
  // too.
  slockCtrl->Clear();
  for (auto& m : Map_data) m.Clear();
  verirSv.Clear();
  motp.Clear();
}

void GLOBAL_WK::CopyTo(RoutineNo& dest) const {
  // The signature comes from RoutineNo, so the real type is checked here, before anything in dest
  // is written.
  auto* d = dynamic_cast<GLOBAL_WK*>(&dest);
  if (d == nullptr) throw std::invalid_argument("GLOBAL_WK.CopyTo: the destination is not a GLOBAL_WK");
  CopyRoutineTo(*d);
  if (d == this) return;
  EachField(*d, *this, []<class T>(T& to, const T& from) { to = from; });
  for (std::size_t i = 0; i < slock.size(); ++i) slock[i].CopyTo(d->slock[i]);
  // Copies the pointer, not the contents: from here a change to the lock control through either
  // record shows in both.
  d->slockCtrl = slockCtrl;
  for (std::size_t i = 0; i < Map_data.size(); ++i) d->Map_data[i] = Map_data[i].Clone();
  verirSv.CopyTo(d->verirSv);
  motp.CopyTo(d->motp);
}

std::unique_ptr<GLOBAL_WK> GLOBAL_WK::Clone() const {
  auto c = std::make_unique<GLOBAL_WK>();
  CopyTo(*c);
  // This must follow CopyTo, which has just made the clone share the control; the new object ends
  // that sharing and starts with the same contents.
  c->slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>(*slockCtrl);
  // CopyTo skips the debug flags, so a full clone has to take them over here.
  c->Debug_flag = Debug_flag, c->Disp_collision_flag = Disp_collision_flag, c->debug_flg3 = debug_flg3;
  return c;
}

}  // namespace kx::engine
