// Text presentation opcodes: line break, colour, key and timed waits, speed, speaker, page
// clear, typing sound, text plate position, alignment, the perceive habit marks and the
// interface lock.
#include <algorithm>
#include <string>

#include "app/framework/tln_ui_manager.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"
#include "script/script_events.h"

namespace {

constexpr std::array<std::uint8_t, 64> MakeTalkSe() {
  std::array<std::uint8_t, 64> t{};
  for (int s : {1, 3, 5, 9, 12, 13, 16, 19, 27, 28, 34, 54, 56}) t[static_cast<std::size_t>(s)] = 1;
  return t;
}

}  // namespace

const std::array<std::uint8_t, 64> kx::engine::KorvexConstants::Talk_se_data_tbl = MakeTalkSe();

std::uint32_t Korvex::CheckRightJustification(std::int32_t x, std::int32_t y) {
  // These two exact points are markers for right alignment, not positions to move to.
  return y == 142 && (x == 128 || x == 190) ? 1 : 0;
}

std::uint32_t Korvex::moji_code01(MESSAGE_WK& pMess) {
  pMess.chara = 0, pMess.write_x = 0;
  ++pMess.line;
  ++pMess.index;
  return 0;
}

std::uint32_t Korvex::moji_code03(MESSAGE_WK& pMess) {
  pMess.color = static_cast<std::uint8_t>(pMess.GetCode(1));
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code04(MESSAGE_WK& pMess) {
  // Any one key of the mask is enough.
  if ((Joy.trg & pMess.GetCode(1)) == 0) return 1;
  if (kx::script::EventsTraced()) kx::script::TraceEvent(kx::script::kEventNext, "");
  pMess.index += 2;
  return 1;
}

std::uint32_t Korvex::moji_code0b(MESSAGE_WK& pMess) {
  std::uint32_t n = pMess.GetCode(1) & 0xff;
  // 255 selects the default 3. The value is halved rounding up: 3 gives 2 and 5 gives 3.
  if (n == 255) n = 3;
  pMess.time = static_cast<std::uint8_t>((n + 1) >> 1);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code0c(MESSAGE_WK& pMess) {
  // A zero low byte means the wait has not begun. An argument of 3 makes three calls return 1,
  // with 3, 2 and 1 left, and the fourth passes. While a movie is unfinished the count is doubled.
  if ((pMess.meswk & 0xff) == 0) {
    waitTime = pMess.GetCode(1) & 0xff;
    if (!Films().VXM_IsFinishedMovie()) waitTime *= 2;
  } else {
    --waitTime;
  }
  // A doubled count can reach 510, more than the byte holds, so meswk shows 255 while waitTime
  // keeps the real count.
  std::uint16_t low = static_cast<std::uint16_t>(std::clamp(waitTime, 0, 255));
  constexpr std::uint32_t kFastRead = MES_ST_LAST_MESSAGE | MES_ST_FAST_MESSAGE | MES_ST_READ_MESSAGE;
  // GetCode(2) is the word after this opcode. The wait is cut short only if all three status bits
  // are set and that word is at least MOJI_OFFSET + 1.
  if ((pMess.status & kFastRead) == kFastRead && pMess.GetCode(2) >= MOJI_OFFSET + 1) low = 0;
  pMess.meswk = static_cast<std::uint16_t>((pMess.meswk & 0xff00) | low);
  if (low != 0) return 1;
  pMess.index += 2;
  pMess.code_no = 0;
  return 0;
}

std::uint32_t Korvex::moji_code0e(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  const std::uint8_t name = static_cast<std::uint8_t>(a & 0xff);
  // The high byte without its top bit is the speaker: 0x0502 is speaker 5 with name 2.
  pMess.speaker_id = static_cast<std::uint8_t>((a >> 8) & 0x7f);
  if (pMess.Mess_trans_flag == 1) {
    Mess_win_clear(pMess);
    Mess_win_set2(pMess, true);
    Mess_win_name_set(pMess, name, pMess.speaker_id);
  }
  if (pMess.moji_se != 255) {
    if (pMess.speaker_id < Talk_se_data_tbl.size()) {
      pMess.moji_se = Talk_se_data_tbl[pMess.speaker_id];
    } else {
      kx::script::ScriptError("speaker " + std::to_string(pMess.speaker_id) + " has no typing sound; the sound stays");
    }
    // The top bit is added after the table lookup, which needs the plain number.
    if (name != 0) pMess.speaker_id |= 0x80;
  }
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code2e(MESSAGE_WK& pMess) {
  pMess.status &= ~(MES_ST_RT_WAIT | MES_ST_RT_GO | MES_ST_FAST_MESSAGE | MES_ST_NEXT_MESSAGE);
  ++pMess.index;
  pMess.chara = 0, pMess.write_x = 0, pMess.line = 0;
  pMess.enter_type = 0, pMess.enter_type_timer = 0;
  for (auto& m : pMess.smoji) m.code &= kx::script::MOJI_WK::MOJI_CODE_MASK;
  Moji_plate_clear(pMess);
  return 1;
}

std::uint32_t Korvex::moji_code30(MESSAGE_WK& pMess) {
  // Storing 255 makes moji_code0e leave the typing sound alone from then on.
  pMess.moji_se = static_cast<std::uint8_t>(pMess.GetCode(1));
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code42(MESSAGE_WK& pMess) {
  // The sense is inverted: 0 sets the bit and other values clear it.
  if (pMess.GetCode(1) == 0) pMess.Sound_flag |= 4;
  else pMess.Sound_flag &= ~4u;
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code48(MESSAGE_WK& pMess) {
  const std::uint16_t a1 = pMess.GetCode(1);
  const std::int32_t base = Gwk.Language_flag == LANGUAGE_USA ? 134 : 148;
  // 0xffff restores the default place; word 2 is then ignored but still stepped over.
  if (a1 == 0xffff) {
    Reg.DISPCNT |= 0x200;
    pMess.plate_pos_x = MESS_OFFSET_POS_X;
    pMess.plate_pos_y = static_cast<std::int16_t>(base);
    SetOffsetMessageManager(0, 0);
  } else {
    Reg.DISPCNT &= ~0x200u;
    const std::int32_t x = static_cast<std::int16_t>(a1), y = static_cast<std::int16_t>(pMess.GetCode(2));
    if (CheckRightJustification(x, y) != 0) {
      pMess.moji = static_cast<std::uint8_t>((pMess.moji & 0xf0) | MOJI_POSITION_RIGHT);
    } else {
      pMess.plate_pos_x = static_cast<std::int16_t>(x);
      pMess.plate_pos_y = static_cast<std::int16_t>(y);
      // The offset is measured from (9, base) in steps of 4, with y reversed: with base 148, (20,
      // 100) gives (44, 192).
      SetOffsetMessageManager(static_cast<float>((x - 9) * 4), static_cast<float>((base - y) * 4));
    }
  }
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code5d(MESSAGE_WK& pMess) {
  static constexpr std::array<std::uint8_t, 4> kPos{0, MOJI_POSITION_CENTER, MOJI_POSITION_CENTER_UP,
                                                    MOJI_POSITION_CENTER_XY};
  const std::uint16_t a = pMess.GetCode(1);
  // Only the low four bits are replaced, and a number above 3 changes nothing.
  if (a < kPos.size()) pMess.moji = static_cast<std::uint8_t>((pMess.moji & 0xf0) | kPos[a]);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code56(MESSAGE_WK& pMess) {
  pMess.index += 1;
  // Under either karaoke bit the mark is skipped and 0 is returned instead of 1.
  if ((pMess.status & (MES_ST_KARAOKE | MES_ST_KARAOKE_SKIP)) != 0) return 0;
  pMess.minuku_kuse_on = 1;
  return 1;
}

std::uint32_t Korvex::moji_code57(MESSAGE_WK& pMess) {
  pMess.index += 1;
  if ((pMess.status & (MES_ST_KARAOKE | MES_ST_KARAOKE_SKIP)) != 0) return 0;
  pMess.minuku_kuse_on = 0;
  return 1;
}

void Korvex::LockUiInput(bool lock) {
  if (TlnUIManager* ui = TlnUIManager::SharedInstance()) ui->SetLockInput(lock);
}

std::uint32_t Korvex::moji_code5b(MESSAGE_WK& pMess) {
  const bool lock = pMess.GetCode(1) != 0;
  if (lock) pMess.status |= NES_ST_NO_KEY_PRESS;
  else pMess.status &= ~NES_ST_NO_KEY_PRESS;
  // The status bit and the interface lock are set together; without an interface manager only the
  // bit changes.
  LockUiInput(lock);
  pMess.index += 2;
  return 1;
}
