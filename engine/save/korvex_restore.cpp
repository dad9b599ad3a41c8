// The restore: the save work copied back into the live engine, and what is not plain data
// (textures, objects, message windows, backgrounds, cinema, sound) rebuilt.
#include <cmath>
#include <memory>
#include <string>

#include "engine/korvex.h"
#include "engine/save/saved_records.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "tables/display/object_table.h"
#include "tables/engine/cinema_tables.h"
#include "tables/generated/cell_objects_data.h"

using kx::engine::saved::RestoreStep;
using kx::engine::saved::Step;
using kx::nitro::OBJ_WORK;

namespace {
using kx::engine::SW_INSPECT;
using kx::engine::SW_KAIWA;
using kx::engine::SW_SELECT;
constexpr std::uint32_t DISP_BG1_ON = 0x200, DISP_BG2_ON = 0x400, DISP_BG3_ON = 0x800;
constexpr std::uint16_t BG_NO_NONE = 4095;
}  // namespace

void Korvex::RestoreSaveWork() {
  RestoreStep<Step::Textures>(*this);
  RestoreStep<Step::Game>(*this);
  RestoreStep<Step::Objects>(*this);

  // Every snapshot holds one level above the one to resume. A stack already at the bottom
  // (a file saved without the raise) stays there instead of wrapping past the last level.
  RestoreStep<Step::SubWindows>(*this);
  if (SwWk.stack > 0) --SwWk.stack;
  SwWk.req = 0;

  Mess.Clear();
  Mess.mes_type = 0;
  Moji_plate_clear(Mess);
  Message_init2();
  RestoreStep<Step::Messages>(*this);
  Restore().Message_recover();
  MessageBuffRecover(Gwk);

  if (Gwk.Rno_0 == RNO0_TANTEI && SwWk.Top().Rno_0 == SW_INSPECT && Tantei.person_flag)
    FadeLinks.Char_monochrome(16, 3);

  lifegauge_init();
  RestoreStep<Step::Registers>(*this);

  if (Gwk.Rno_0 == RNO0_TANTEI) {
    const int top = SwWk.stack < SUB_WINDOW_WK::STACK_NUM ? SwWk.stack : 0;
    auto at = [&](int level) { return level >= 0 ? SwWk.Rtn[static_cast<std::size_t>(level)].Rno_0 : 0xFF; };
    const bool talkOverInspect = at(top) == SW_KAIWA && at(top - 1) == SW_INSPECT;
    const bool choiceOverTalk = at(top) == SW_SELECT && at(top - 1) == SW_KAIWA && at(top - 2) == SW_INSPECT;
    if (talkOverInspect || choiceOverTalk) Reg.DISPCNT2 &= ~(DISP_BG1_ON | DISP_BG3_ON);
  }

  if (Mess.Mess_trans_flag != 0) Moji_restore_vram(Mess);  // only a page that was shown

  RestoreStep<Step::Parts>(*this);
  Restore_Cinema();
  RestoreStep<Step::AfterCinema>(*this);

  NamePlateRestore(Mess);

  std::uint16_t* touchBg3 = Bgwk[1].pBg3_scr != nullptr ? Bgwk[1].pBg3_scr : Bg3_buff.data();
  RestoreStep<Step::Backgrounds>(*this);
  AttachBgBuffers(touchBg3);
  Bgwk[0].Bg256_load_no = 0;
  Bgwk[1].Bg256_load_no = 0;

  if (Obj.pPlayerWk && Obj.pPlayerWk->player_id >= 60 && Obj.pPlayerWk->player_id <= 63)
    Restore_FaceUp(Obj.pPlayerWk->player_id - 60);

  RestoreStep<Step::Swirl>(*this);
  Restore().RestoreGuruGuru();
  if (GuruGuruWork.status == 0) Bg.Bg256_restore(Swk.Bgwk[0].Bg256_no);

  Restore().sw_bg_return(SwWk, SwWk.stack);

  Joy.on = Joy.trg = Joy.old = 0;

  Item_win_restore(Gwk.Mess_active_win ? Mess2 : Mess);

  Gwk.bgm_save_flag = 0;
  Sound.Bgm_fadein2(20, Gwk.bgm_now);

  if (Gwk.Comeback_flag & 1) {
    FadeLinks.Bg256_monochrome(Bgwk[0].Bg256_no, 18, 3, 0);
    if (Obj.pPlayerWk && (Obj.pPlayerWk->be_flag & (OBJ_WORK::BE_ALIVE | OBJ_WORK::BE_TRANS)))
      FadeLinks.Char_monochrome(18, 3);
    FadeLinks.Table_monochrome(kx::tables::OBJID_TABLE, 18, 3);
  }

  CheckScenario(Gwk.Scenario);
}

void Korvex::Restore_Cinema() {
  if (Cinema.status == 0) return;
  Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~4u);
  kx::engine::CINEMA_WK saved = Cinema;
  // A damaged save's frame is no frame a film has: the film goes on from its first frame.
  if (!std::isfinite(saved.frame_now) || std::fabs(saved.frame_now) > 32767.0f) {
    plat::LogError("restore: the saved film frame " + std::to_string(saved.frame_now) + " is no frame; taken as 0");
    saved.frame_now = 0;
  }
  Films().Cinema_init(saved.set_type, saved.film_no, saved.status);
  Cinema = saved;
  const auto savedNow = static_cast<std::int32_t>(saved.frame_now);
  // frame_now counts within the part that was open; the film goes on from the same film frame.
  std::int32_t resume =
      savedNow + kx::tables::Cinema_GetFrameTop(kx::tables::Cinema_GetFilmNo(saved.film_no, saved.frame_top));
  if (Cinema.frame_set != 0) {
    Cinema.frame_now = Cinema.frame_set;
    resume = Cinema.frame_set;
    Cinema.frame_set = 0;
  }
  if (savedNow != 0) Films().Cinema_set_frame_top(resume);
  Films().Cinema_set_frame_end(Cinema.frame_end);
  Films().Cinema_set_status(1);
  Cinema_main_delay();
  // A film that could not be opened again holds nothing back.
  m_IsRestoreCinema = Cinema.status != 0;
}

void Korvex::Restore_FaceUp(int face_no) {
  kx::nitro::BG_WK& up = Bgwk[0];
  if (!(up.Bg256_SP_Flag & kx::nitro::BG_WK::BG_FLAG_SP_SCROLL)) up.Bg256_scroll_speed_x = 0;
  Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG2_1);
  Restore().Bg_face_load(face_no);
  Reg.DISPCNT |= DISP_BG2_ON;
  Reg.BG2HOFS = 0;
  Reg.BG2VOFS = 0;
  if (up.Bg256_no == BG_NO_NONE) {
    Reg.DISPCNT &= ~DISP_BG3_ON;
    Bg.Bg3_BlackInit();
  }
  up.Bg256_SP_Flag = static_cast<std::int8_t>(up.Bg256_SP_Flag | kx::nitro::BG_WK::BG_FLAG_UP_CUT);
}
