// Routine opcodes: the script switches the game routines (trial, testimony, questioning,
// investigation, court record, judgment, game over) and their steps.
#include <algorithm>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {
// Switches the game from the script by writing the routine numbers Rno_0 to Rno_3, with the status
// flags and sub window requests that go with them. Where the running routine is to be returned to,
// SET_RNO_ToBackUp comes before SET_RNO_0123, since afterwards the old numbers are gone. An opcode
// that has to wait returns 1 and leaves the cursor where it is.
constexpr std::uint32_t DISP_BG1_ON = 0x200;
}  // namespace

std::uint32_t Korvex::moji_code16(MESSAGE_WK& pMess) {
  const auto a = static_cast<std::uint8_t>(pMess.GetCode(1));
  Mess.sce_end_flag = Mess2.sce_end_flag = a;
  Gwk.Mess_move_flag = 0;
  pMess.Mess_trans_flag = 0;
  SET_RNO_0123(Gwk, RNO0_SAIBAN, 2, 0, 0);
  if (SwWk.bg_return == 1) SwWk.bg_return = 0;
  Tantei.menu = Tantei.menu_old = 0;
  // Must stay ahead of the increment: here Scenario still holds the number of the part that is
  // ending.
  SceFullTalkEndFlg(Gwk);
  ++Gwk.Scenario;
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code11(MESSAGE_WK& pMess) {
  if (Gwk.death_flg == 0) {
    pMess.index += 1;
    return 0;
  }
  // The life is gone: the secret lock's failure step takes over; the cursor stays here.
  lifegauge_set_move(LIFEGAUGE_DISAPPEAR, 0);
  SET_RNO_0123(Gwk, RNO0_TANTEI, RNO1_TANTEI_SLOCK, SLOCK_RNO_DIE, 0);
  return 1;
}

std::uint32_t Korvex::moji_code21(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  pMess.index += 2;
  Se_play(SE_NOTE_OPEN);
  pMess.status |= MES_ST_NEXT_PULS;
  // An argument above 3 stops here, with only the sound and MES_ST_NEXT_PULS; no routine change
  // follows.
  if (a > 3) return 0;
  auto& sts = Gwk.Status_flag[0];
  sts |= STSF_SITEKI | STSF_SITEKI2;
  if (a == 1 || a == 3) sts |= STSF_SITEKI_MAN;  // a profile is to be presented
  // With a secret lock active, STSF_SITEKI is swapped for STSF_SITEKI_SLOCK and the other bits
  // stay: argument 1 then sets STSF_SITEKI2, STSF_SITEKI_MAN and STSF_SITEKI_SLOCK.
  if (Gwk.slockCtrl->be != 0) {
    sts &= ~STSF_SITEKI;
    sts |= STSF_SITEKI_SLOCK;
  }
  SET_RNO_ToBackUp();
  SET_RNO_0123(Gwk, RNO0_STATUS, 0, 0, 1);
  return 0;
}

std::uint32_t Korvex::moji_code24(MESSAGE_WK& pMess) {
  Gwk.Mess_move_flag = 0;
  pMess.Mess_trans_flag = 0;
  SET_RNO_0123(Gwk, RNO0_GAME_OVER, 0, 0, 0);
  pMess.index += 1;
  return 1;
}

// The two flags exclude each other, so setting one clears the other; an argument of 0 picks
// STSF_TESMIR.
std::uint32_t Korvex::moji_code25(MESSAGE_WK& pMess) {
  auto& sts = Gwk.Status_flag[0];
  if (pMess.GetCode(1) != 0) {
    sts = (sts | STSF_BREVAN) & ~STSF_TESMIR;
  } else {
    sts = (sts | STSF_TESMIR) & ~STSF_BREVAN;
  }
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code26(MESSAGE_WK& pMess) {
  auto& sts = Gwk.Status_flag[0];
  if (pMess.GetCode(1) != 0) sts |= STSF_NOTE_OFF;
  else sts &= ~STSF_NOTE_OFF;
  pMess.index += 2;
  return 0;
}

// A non-zero argument starts the testimony and keeps the running routine to return to; 0 moves the
// running routine on by one step instead.
std::uint32_t Korvex::moji_code28(MESSAGE_WK& pMess) {
  if (pMess.GetCode(1) != 0) {
    SET_RNO_ToBackUp();
    SET_RNO_0123(Gwk, RNO0_TESTIMONY, 0, 0, 0);
  } else {
    ++Gwk.Rno_1;
  }
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code29(MESSAGE_WK& pMess) {
  using namespace kx::engine;
  const std::uint16_t a = pMess.GetCode(1);
  pMess.index += 2;
  // 0 goes back to the trial routine and asks the window to exit, 4 only asks for the exit, 2 and
  // 3 request the window without changing the routine, and other values, 1 among them, start the
  // questioning.
  switch (a) {
    case 0:
      SET_RNO_0123(Gwk, RNO0_SAIBAN, 1, 0, 0);
      Sub_window_req(SW_REQ_QUEST_EXIT);
      break;
    case 4:
      Sub_window_req(SW_REQ_QUEST_EXIT);
      break;
    case 2:
    case 3:
      // The press and present buttons start off-screen.
      Saiban.pos_x_rest = 256;
      Saiban.pos_y_yusaburu = Saiban.pos_y_tukitukeru = 224;
      Saiban.move_status_flag = a == 2 ? 0 : 2;
      if (a == 2) Reg.DISPCNT |= DISP_BG1_ON;
      else Reg.DISPCNT &= ~DISP_BG1_ON;
      Sub_window_req(SW_REQ_QUEST);
      break;
    default:
      SET_RNO_ToBackUp();
      SET_RNO_0123(Gwk, RNO0_QUESTIONING, 0, 0, 0);
      Sub_window_req(SW_REQ_QUEST_FIRST);
      break;
  }
  return 0;
}

std::uint32_t Korvex::moji_code41(MESSAGE_WK& pMess) {
  using namespace kx::engine;
  Sub_window_req(SW_REQ_RT_TMAIN);
  if (SwWk.Top().Rno_0 == SW_KAIWA) Fade.Fade_set2(2, 1, 1, 31);
  pMess.index += 1;
  SET_RNO_0123(Gwk, RNO0_TANTEI, RNO1_TANTEI_MAIN, 0, 0);
  return 0;
}

std::uint32_t Korvex::moji_code44(MESSAGE_WK& pMess) {
  pMess.Item_zoom = 640;
  SET_RNO_ToBackUp();
  // The argument reaches Rno_3 inverted: 0 gives 1, anything else gives 0.
  SET_RNO_0123(Gwk, RNO0_DELIVER_JUDGMENT, 0, 0, pMess.GetCode(1) == 0 ? 1 : 0);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code4a(MESSAGE_WK& pMess) {
  const std::uint8_t until = pMess.GetCode(1) != 0 ? 9 : 7;
  // The test is for equality, so Rno_1 has to stand on exactly 9 or 7 when this runs; a step
  // beyond it keeps the script waiting.
  if (Gwk.Rno_1 != until) return 1;
  pMess.index += 2;
  return 0;
}

// Row 300 is stored as 255, where a bare cast would make it 44.
std::uint32_t Korvex::moji_code4f(MESSAGE_WK& pMess) {
  Gwk.Rno_1 = 3;  // testimony's object set-up
  // A row past the byte stays past the table rather than wrapping onto another witness.
  pMess.syounin_tbl_no = static_cast<std::uint8_t>(std::min<std::uint16_t>(pMess.GetCode(1), 0xff));
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code7d(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  pMess.index += 2;
  // Tested before the cast, which would turn 256 into room 0. The cursor has already moved, so a
  // refused room does not hold the script up.
  if (a > 0xff) {
    kx::script::ScriptError("script room " + std::to_string(a) + " does not exist; ignored");
    return 0;
  }
  Gwk.Room = static_cast<std::uint8_t>(a);
  Fade.Fade_set(2, 0, 2, 31);
  SET_RNO_0123(Gwk, RNO0_TANTEI, RNO1_TANTEI_ROOM_INIT, 0, 0);
  return 0;
}

std::uint32_t Korvex::moji_code89(MESSAGE_WK& pMess) {
  ++Gwk.Rno_3;
  pMess.index += 1;
  return 1;
}
