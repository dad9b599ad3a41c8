/*
 * Holds the game state as one flat record, with separate routes through its fields. Visit hands
 * each saved field to a visitor under its name, Clear resets the record in place, and CopyTo and
 * Clone duplicate it. A new field therefore needs its declaration here, a line in Visit and an
 * entry in the field list of global_wk.cpp, or a clear or copy of its own there. The lock control
 * is the exception to plain ownership, as several records may point at the same one.
 */
#pragma once
// The global game state: routine numbers, timers, language, chapter, shake, fade, effect,
// court-record icon and life gauge, room and scenario, the scenario flag sets, the secret
// locks, the room table, the chronicle save and the motion queue. Field order follows the
// save form.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "display/graphics/slock_ctrl.h"
#include "engine/motion_player.h"
#include "engine/routine_no.h"
#include "engine/slock_data.h"
#include "engine/tantei_wk.h"
#include "engine/verir_work.h"

namespace kx::engine {

// Clear and CopyTo override the base versions, so a caller holding just a RoutineNo reference
// still resets or copies the whole record.
struct GLOBAL_WK : RoutineNo {
  // Counts of 32-bit words: 8 words hold 256 bits and 12 hold 384. They fix the array sizes that
  // Visit passes on, so changing one changes the saved form.
  static constexpr int SCE_FLAG_WORDS = 8, STATUS_FLAG_WORDS = 1, TALK_END_FLAG_WORDS = 12;
  static constexpr int FW_MESS_FLAG_WORDS = 340;

  std::uint32_t System_timer = 0;
  float System_timer_delta = 0;
  std::uint8_t Language_flag = 0;
  std::uint8_t disp_select_flag = 0;
  std::uint8_t now_chapter = 0, now_section = 0;
  std::uint8_t V_blank_flag = 0, V_blank_ctr = 0;
  // Signed, so an offset can go either way, within -128 to 127.
  std::int8_t Quake_x = 0, Quake_y = 0;
  std::uint16_t Quake_timer = 0;
  std::uint8_t Quake_power = 0;
  std::uint8_t Cursol = 0;
  std::uint8_t Mess_move_flag = 0;
  std::uint8_t Mess_active_win = 0;
  std::uint8_t Bg3_freeze_flag = 0;
  std::uint8_t Freez_bg_no = 0;
  std::int16_t Freez_dir = 0;
  std::uint8_t Event_flag = 0;
  std::uint8_t speech_status = 0;
  std::uint16_t Bk_start_mess = 0, Bk_end_mess = 0;
  std::uint8_t first_ep_clear = 0;
  // The sound requests keep pointers to this field, the bgm fields and Status_flag. Clear and
  // CopyTo write in place, so such pointers stay valid through both, but a clone has its own
  // addresses.
  std::uint8_t sound_status = 0;
  std::uint8_t Obj_flag = 0;
  std::uint8_t slock_no = 0;
  std::array<std::uint16_t, 8> slock_lockmes{};
  // These have their own Clear and CopyTo, called one by one outside the field list; slock_lockmes
  // above is plain numbers and goes through the list.
  std::array<SlockData, 5> slock{};
  // Shared by the records CopyTo fills: the lock control always shows its latest state.
  std::shared_ptr<kx::nitro::SLOCK_CTRL> slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>();
  std::uint8_t bgm_now = 0;
  std::uint8_t bgm_save_flag = 0;
  // Runs 0 to 127, while the sound requests take volumes of 0 to 255, so the two scales must not
  // be mixed.
  std::int16_t bgm_vol = 0;
  std::uint8_t Get_note_file = 0, Get_note_id = 0;
  // Two sets of fade fields stand side by side; the second repeats the first's types with a 2 at
  // the end of each name.
  std::uint16_t Fade_object = 0, Fade_status = 0;
  std::int16_t Fade_timer = 0;
  std::uint8_t Fade_time = 0, Fade_speed = 0;
  std::uint16_t Fade_object2 = 0, Fade_status2 = 0;
  std::int16_t Fade_timer2 = 0;
  std::uint8_t Fade_time2 = 0, Fade_speed2 = 0;
  float FFade_timer = 0, FFade_timer2 = 0;
  std::uint16_t SpEf_status = 0, SpEf_sw = 0, SpEf_timer = 0;
  std::uint8_t SpEf_time = 0, SpEf_speed = 0;
  std::uint8_t Dicon_rno_0 = 0;
  std::uint8_t Dicon_id = 0;
  std::int16_t Dicon_pos_x = 0;
  std::uint16_t Dicon_tiemr = 0, Dicon_dm00 = 0;
  std::uint8_t gauge_rno_0 = 0, gauge_rno_1 = 0;
  std::int16_t gauge_hp = 0, gauge_hp_disp = 0, gauge_dmg_num = 0, gauge_pos_x = 0;
  std::int16_t gauge_pos_y = 0;
  std::uint16_t death_flg = 0, active_flg = 0;
  std::uint8_t Rest_type = 0, Rest_timer = 0, Rest_old = 0, Rest_dm = 0;
  std::uint8_t Room = 0;
  std::uint8_t Scenario = 0;
  std::uint8_t Scenario_enable = 0;
  // Signed, unlike the Rest_ bytes above, so it can hold a value below zero.
  std::int8_t Rest = 0;
  std::uint16_t Def_talk_foa = 0, Def_wait_foa = 0;
  // Four separate sets of 8 words, 256 bits each and 1024 in all.
  std::array<std::uint32_t, SCE_FLAG_WORDS> Sce_flag{}, Sce_flag_1{}, Sce_flag_2{}, Sce_flag_3{};
  std::array<std::uint32_t, STATUS_FLAG_WORDS> Status_flag{};
  std::array<std::uint32_t, TALK_END_FLAG_WORDS> Talk_end_flag{};
  // 340 words are 10880 bits, or 1360 bytes.
  std::array<std::uint32_t, FW_MESS_FLAG_WORDS> FW_Mess_flag{};
  // Cleared entry by entry and copied through each entry's Clone, not by assigning the array.
  std::array<MOVE_DATA, 32> Map_data{};
  VERIR_SAVEDATA verirSv;
  std::uint8_t win_name_no = 0, win_name_set = 0;
  std::int8_t Mic_wait_timer = 0;
  std::uint8_t step0 = 0;
  std::uint32_t Comeback_flag = 0;
  std::int8_t save_wait = 0;
  std::uint8_t timer = 0;
  std::uint8_t minuku_mode_on = 0;
  std::uint8_t ins_bg_upcut = 0;
  std::array<std::uint8_t, 64> free_work{};
  std::array<std::uint8_t, 60> sw_move_flag{};
  MotionPlayer motp;
  // Visit, Clear and CopyTo all pass these by, so they survive a reset and a copy into this
  // record; Clone alone carries them over.
  std::uint32_t Debug_flag = 0, Disp_collision_flag = 0, debug_flg3 = 0;

  // The debug flags stay out of the files.
  static constexpr std::string_view kSerialName = "Korvex::GLOBAL_WK";
  // The visitor is called with a name and a non-const reference, so the same list can serve both
  // writing and reading. It must accept numbers, arrays and nested records. Changing a string or
  // the order changes what the visitor sees, and so can break files already saved.
  template <class V>
  void Visit(V& v) {
    // The base record's fields come first, ahead of this record's own.
    RoutineNo::Visit(v);
    v("System_timer", System_timer);
    v("System_timer_delta", System_timer_delta);
    v("Language_flag", Language_flag);
    v("disp_select_flag", disp_select_flag);
    v("now_chapter", now_chapter);
    v("now_section", now_section);
    v("V_blank_flag", V_blank_flag);
    v("V_blank_ctr", V_blank_ctr);
    v("Quake_x", Quake_x);
    v("Quake_y", Quake_y);
    v("Quake_timer", Quake_timer);
    v("Quake_power", Quake_power);
    v("Cursol", Cursol);
    v("Mess_move_flag", Mess_move_flag);
    v("Mess_active_win", Mess_active_win);
    v("Bg3_freeze_flag", Bg3_freeze_flag);
    v("Freez_bg_no", Freez_bg_no);
    v("Freez_dir", Freez_dir);
    v("Event_flag", Event_flag);
    v("speech_status", speech_status);
    v("Bk_start_mess", Bk_start_mess);
    v("Bk_end_mess", Bk_end_mess);
    v("first_ep_clear", first_ep_clear);
    v("sound_status", sound_status);
    v("Obj_flag", Obj_flag);
    v("slock_no", slock_no);
    v("slock_lockmes", slock_lockmes);
    v("slock", slock);
    // Passes the object, not the pointer, so slockCtrl must not be null. A visitor that writes
    // here changes the control for every record sharing it.
    v("slockCtrl", *slockCtrl);
    v("bgm_now", bgm_now);
    v("bgm_save_flag", bgm_save_flag);
    v("bgm_vol", bgm_vol);
    v("Get_note_file", Get_note_file);
    v("Get_note_id", Get_note_id);
    v("Fade_object", Fade_object);
    v("Fade_status", Fade_status);
    v("Fade_timer", Fade_timer);
    v("Fade_time", Fade_time);
    v("Fade_speed", Fade_speed);
    v("Fade_object2", Fade_object2);
    v("Fade_status2", Fade_status2);
    v("Fade_timer2", Fade_timer2);
    v("Fade_time2", Fade_time2);
    v("Fade_speed2", Fade_speed2);
    v("FFade_timer", FFade_timer);
    v("FFade_timer2", FFade_timer2);
    v("SpEf_status", SpEf_status);
    v("SpEf_sw", SpEf_sw);
    v("SpEf_timer", SpEf_timer);
    v("SpEf_time", SpEf_time);
    v("SpEf_speed", SpEf_speed);
    v("Dicon_rno_0", Dicon_rno_0);
    v("Dicon_id", Dicon_id);
    v("Dicon_pos_x", Dicon_pos_x);
    v("Dicon_tiemr", Dicon_tiemr);
    v("Dicon_dm00", Dicon_dm00);
    v("gauge_rno_0", gauge_rno_0);
    v("gauge_rno_1", gauge_rno_1);
    v("gauge_hp", gauge_hp);
    v("gauge_hp_disp", gauge_hp_disp);
    v("gauge_dmg_num", gauge_dmg_num);
    v("gauge_pos_x", gauge_pos_x);
    v("gauge_pos_y", gauge_pos_y);
    v("death_flg", death_flg);
    v("active_flg", active_flg);
    v("Rest_type", Rest_type);
    v("Rest_timer", Rest_timer);
    v("Rest_old", Rest_old);
    v("Rest_dm", Rest_dm);
    v("Room", Room);
    v("Scenario", Scenario);
    v("Scenario_enable", Scenario_enable);
    v("Rest", Rest);
    v("Def_talk_foa", Def_talk_foa);
    v("Def_wait_foa", Def_wait_foa);
    v("Sce_flag", Sce_flag);
    v("Sce_flag_1", Sce_flag_1);
    v("Sce_flag_2", Sce_flag_2);
    v("Sce_flag_3", Sce_flag_3);
    v("Status_flag", Status_flag);
    v("Talk_end_flag", Talk_end_flag);
    v("FW_Mess_flag", FW_Mess_flag);
    v("Map_data", Map_data);
    v("verirSv", verirSv);
    v("win_name_no", win_name_no);
    v("win_name_set", win_name_set);
    v("Mic_wait_timer", Mic_wait_timer);
    v("step0", step0);
    v("Comeback_flag", Comeback_flag);
    v("save_wait", save_wait);
    v("timer", timer);
    v("minuku_mode_on", minuku_mode_on);
    v("ins_bg_upcut", ins_bg_upcut);
    v("free_work", free_work);
    v("sw_move_flag", sw_move_flag);
    v("motp", motp);
  }

  // Declaring the copy constructor below removes the implicit default one, so it is asked for
  // here. The implicit moves go as well, which is why Clone returns a unique_ptr and not a value.
  GLOBAL_WK() = default;
  GLOBAL_WK(const GLOBAL_WK&) = delete;  // copies go through CopyTo
  GLOBAL_WK& operator=(const GLOBAL_WK&) = delete;

  // Everything but the debug flags.
  void Clear() override;
  // Everything but the debug flags; std::invalid_argument when dest is not a GLOBAL_WK.
  // The lock control is shared with dest, everything else copied.
  void CopyTo(RoutineNo& dest) const override;
  // A record of its own: every field copied, arrays, sub-records and the lock control
  // included, so changing the clone never shows in this record.
  std::unique_ptr<GLOBAL_WK> Clone() const;
};

}  // namespace kx::engine
