// The page wait (codes 0x02, 0x07, 0x0a and 0x2d) and the next-page arrow it places.
#include <array>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "script/script_events.h"

namespace {

// Holds the script at the end of a page until the player or the game lets it go on, then does what
// the waiting code asks: clear the page, open a choice or start another message. The opcode stays
// under the cursor and runs again, with the low byte of meswk telling the first pass from later
// ones and counting fast-forwarded frames. The early returns stand before the arrow and the key
// test, so a held page places no arrow and takes no key.
constexpr std::uint16_t MESWK_RESTORED = 0x80;
constexpr std::array<std::int32_t, 6> kArrowBob{0, 1, 2, 3, 2, 1};

}  // namespace

std::uint32_t Korvex::moji_code02(MESSAGE_WK& pMess) {
  const std::uint16_t code = pMess.code;
  if (Sub_window_busy()) return 1;
  pMess.status |= MES_ST_RT_WAIT;

  if (Gwk.minuku_mode_on != 0) return 1;
  if ((Gwk.Rno_0 == RNO0_TESTIMONY || Gwk.Rno_0 == RNO0_QUESTIONING) && Gwk.Rno_1 != 1) return 1;
  if (Gwk.Mess_active_win == 0 && Gwk.Rno_0 == RNO0_STATUS && SwWk.stack > 0 && SwWk.stack < SwWk.Rtn.size() &&
      SwWk.Rtn[SwWk.stack - 1].Rno_0 != kx::engine::SW_LUMINOL)
    return 1;

  if ((pMess.meswk & 0xff) == 0) {
    // First pass: no key is taken yet, and the page is where the automatic save snapshots.
    if (pMess.mes_type == MESSAGE_WK::TYPE_MAINWIN) Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_wait_foa, false);
    ++pMess.meswk;
    if (Gwk.Mess_active_win == 0) RequestAutoSave(AUTO_SAVE_WAIT_MESSAGE);
    return 1;
  }
  if ((pMess.meswk & 0xf0) == MESWK_RESTORED) {
    // Restored from a snapshot taken at this wait: no second automatic save.
    pMess.meswk &= static_cast<std::uint16_t>(~MESWK_RESTORED);
    return 1;
  }

  // This count lasts only when the fast-forward return below is taken; otherwise the decrement
  // undoes it. Starting from 1, a fast-forwarded page returns at 2 to 7 and goes on at 8.
  ++pMess.meswk;
  pMess.status = (pMess.status | MES_ST_RT_WAIT) & ~MES_ST_FAST_MESSAGE;
  if ((Joy.on & PAD_BUTTON_B) != 0) pMess.status |= MES_ST_FAST_MESSAGE | MES_ST_RT_WAIT;
  if ((pMess.status & MES_ST_FAST_MESSAGE) != 0) {
    if ((pMess.meswk & 0xf8) == 0) return 1;  // a fast-forwarded page still shows for 8 frames
    SwWk.real_fast_mes = 1;
  }
  --pMess.meswk;

  const bool partWaits = Gwk.Rno_0 >= RNO0_SAIBAN && Gwk.Rno_0 <= RNO0_QUESTIONING;
  // Outside the routines from RNO0_SAIBAN to RNO0_QUESTIONING the main window needs MES_ST_RT_GO;
  // a pressed A or a held B alone does not turn its page.
  if (!partWaits && Gwk.Mess_active_win == 0 && (pMess.status & MES_ST_RT_GO) == 0) return 1;

  if (code != 0x07 && Gwk.Rno_0 != 9) Mess_yajirusi_disp(pMess, 0);

  const bool ack = (Joy.trg & PAD_BUTTON_A) != 0 ||
                   (pMess.status & (MES_ST_RT_GO | MES_ST_FAST_MESSAGE | MES_ST_NEXT_MESSAGE)) != 0 || code == 0x07;
  if (!ack) return 1;
  if ((Joy.trg & PAD_BUTTON_A) != 0 && kx::script::EventsTraced()) kx::script::TraceEvent(kx::script::kEventNext, "");

  pMess.status &= ~(MES_ST_RT_WAIT | MES_ST_RT_GO | MES_ST_LOOP | MES_ST_FAST_MESSAGE | MES_ST_NEXT_MESSAGE);
  Se_play(SE_ENTER);

  const auto markRead = [&] {
    if ((pMess.status & MES_ST_NO_TALKENDFLG) == 0 && !Flag_check(2, 12)) setTalkEndFlg(Gwk, pMess.now_no);
  };
  switch (code) {
    case 0x07:
      markRead();
      Obj.KX_ObjMotionStopEx(Obj.pPlayerWk, 0x81);
      ++pMess.index;
      pMess.status |= MES_ST_SELECT;
      Sub_window_req(kx::engine::SW_REQ_SELECT);
      return 0;
    case 0x0a:
      markRead();
      Message_set(pMess.GetCode(1));
      return 1;
    case 0x02:
      if (pMess.mes_type == MESSAGE_WK::TYPE_MAINWIN) Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_talk_foa, false);
      [[fallthrough]];
    default:
      pMess.chara = 0, pMess.write_x = 0, pMess.line = 0;
      // Back to zero, so the next page's wait begins with its own first pass.
      pMess.meswk &= 0xff00;
      for (auto& m : pMess.smoji) m.code &= kx::script::MOJI_WK::MOJI_CODE_MASK;
      Moji_plate_clear(pMess);
      ++pMess.index;
      return 1;
  }
}

// A bob step lasts three timer ticks and the six steps repeat after 18. At timer 10 the step is 3,
// so a non-zero type places the arrow at x 239.
void Korvex::Mess_yajirusi_disp(MESSAGE_WK& pMess, std::uint32_t type) {
  std::int32_t x = 236, y = 160;
  if (type == 0) {
    const std::int32_t v = pMess.mes_type == MESSAGE_WK::TYPE_SUBWIN ? Reg.BG1VOFS2 : Reg.BG1VOFS;
    x = v + 243;
    y = v + pMess.plate_pos_y + (Gwk.Language_flag == LANGUAGE_USA ? 36 : 22);
  }
  Mess_yajirusi_place(pMess, x + kArrowBob[(Gwk.System_timer / 3) % kArrowBob.size()], y);
}
