// Message flow opcodes: the next message, flag branches, jumps and calls, the end of a message,
// scenario flags set from the script and the scenario number.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "script/message_past_block.h"
#include "script/script_error_log.h"

// A script may name a flag outside its set; the flag then reads clear and is not set, rather
// than failing the frame.
bool Korvex::ScriptFlagCheck(std::uint32_t id, std::uint32_t n) {
  if (id > 5 || n >= get_flag_addr_tbl(static_cast<int>(id)).size() * 32) {
    kx::script::ScriptError("script flag " + std::to_string(n) + " of set " + std::to_string(id) + " does not exist; read clear");
    return false;
  }
  return Flag_check(id, n);
}

void Korvex::ScriptFlagSet(std::uint32_t id, std::uint32_t n, std::uint32_t val) {
  if (id > 5 || n >= get_flag_addr_tbl(static_cast<int>(id)).size() * 32) {
    kx::script::ScriptError("script flag " + std::to_string(n) + " of set " + std::to_string(id) + " does not exist; not set");
    return;
  }
  Flag_set(id, n, val);
}

void Korvex::MarkUnlessSuppressed(MESSAGE_WK& pMess) {
  if ((pMess.status & MES_ST_NO_TALKENDFLG) != 0 || Flag_check(2, 12)) return;
  setTalkEndFlg(Gwk, pMess.now_no);
}

// The called message is entry k of the block the window has loaded; it does not return.
void Korvex::MessageCall(MESSAGE_WK& pMess, std::uint16_t k) {
  if ((pMess.status & MES_ST_NO_TALKENDFLG) != 0) pMess.status &= ~MES_ST_NO_TALKENDFLG;
  else setTalkEndFlg(Gwk, pMess.now_no);
  if (pMess.now_no < MESSAGE_OFFSET || pMess.mes_buf.empty()) pMess.mes_buf = work_mess_buff;
  const std::uint16_t from = pMess.now_no;
  const int op = pMess.HasCode(0) ? static_cast<int>(pMess.GetCode(0)) : -1;
  pMess.now_no = static_cast<std::uint16_t>(k + MESSAGE_OFFSET);
  std::vector<std::uint8_t>& buf = pMess.mes_buf.data() == work_mess_buff2.data() ? work_mess_buff2 : work_mess_buff;
  // A called message past the block is never run, as a started one.
  const bool past = kx::script::ReportPastItsBlock(*this, buf, k, pMess.now_no, from, op);
  std::optional<MessageStart> start;
  if (!past) start = SelectMessageEntry(buf, k);
  pMess.index = pMess.index_top = start ? static_cast<std::int32_t>(start->index_top) : static_cast<std::int32_t>(buf.size());
  ++pMess.index;  // passed over as at every message start
  GuardOf(pMess).halted = !start;
  if (!start) pMess.status |= MES_ST_LOOP;
  if (chkTalkEndFlg(Gwk, pMess.now_no) != 0) pMess.status |= MES_ST_READ_MESSAGE;
  else pMess.status &= ~MES_ST_READ_MESSAGE;
}

std::uint32_t Korvex::moji_code0d(MESSAGE_WK& pMess) {
  MarkUnlessSuppressed(pMess);
  Message_set(pMess.next_no);
  return 0;
}

std::uint32_t Korvex::moji_code10(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  ScriptFlagSet((a >> 8) & 0x7f, a & 0xff, a >> 15);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code58(MESSAGE_WK& pMess) {
  ScriptFlagSet(pMess.GetCode(1), pMess.GetCode(2), pMess.GetCode(3));
  pMess.index += 4;
  return 0;
}

std::uint32_t Korvex::moji_code20(MESSAGE_WK& pMess) {
  pMess.next_no = pMess.GetCode(1);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code51(MESSAGE_WK& pMess) {
  pMess.sce_flag_root = static_cast<std::uint8_t>(pMess.GetCode(1));
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code54(MESSAGE_WK& pMess) {
  const std::uint16_t a2 = pMess.GetCode(2);
  switch (pMess.GetCode(1)) {
    case 2: pMess.minuku_qes_no = a2; break;
    case 1: pMess.next_no = a2; break;
    case 0: pMess.qes_no_old = a2; break;
    default: break;
  }
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code2a(MESSAGE_WK& pMess) {
  const bool set = ScriptFlagCheck(pMess.GetCode(1) & 0xff, pMess.GetCode(2));
  pMess.next_no = set ? pMess.GetCode(3) : pMess.GetCode(4);
  pMess.index += 5;
  return 0;
}

// 0x2c and 0x7c: a new page, the next message from the argument or from the perceive mode.
std::uint32_t Korvex::moji_code2c(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  pMess.next_no = pMess.code == 0x7c ? pMess.minuku_qes_no : a;
  pMess.chara = 0;
  pMess.write_x = 0;
  pMess.line = 0;
  for (auto& m : pMess.smoji) m.code &= kx::script::MOJI_WK::MOJI_CODE_MASK;
  Moji_plate_clear(pMess);
  if (pMess.mes_type == 0) Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_wait_foa, false);
  pMess.index += 2;
  return 0;
}

// 0x15, 0x45 and 0x79: the end of the text. The cursor stays: the message is finished until a
// routine starts another.
std::uint32_t Korvex::moji_code15(MESSAGE_WK& pMess) {
  MarkUnlessSuppressed(pMess);
  if (pMess.code == 0x79) return 1;
  if ((pMess.meswk & 0x2) == 0) pMess.meswk = static_cast<std::uint16_t>(pMess.meswk + 1);
  if ((pMess.status & MES_ST_LOOP) != 0) return 1;
  if (pMess.code == 0x15 && pMess.mes_type == 0) {
    Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_wait_foa, false);
    if (KX_FindObjWork(OBJID_GUIDE_CUR) != nullptr) Obj.KX_ObjMotionStopEx(Obj.pPlayerWk, 0x81);
  }
  pMess.status = (pMess.status & ~MES_ST_FAST_MESSAGE) | MES_ST_LOOP;
  return 1;
}

std::uint32_t Korvex::moji_code35(MESSAGE_WK& pMess) {
  const std::uint16_t c = pMess.GetCode(1), a2 = pMess.GetCode(2);
  const bool r = ScriptFlagCheck(pMess.sce_flag_root, c >> 8);
  const bool cond = (c & 0x1) != 0 ? r : !r;
  if (!cond) {
    pMess.index += 3;
  } else if ((c & 0x80) == 0) {
    pMess.index = pMess.index_top + a2;  // a byte offset inside the current message
  } else {
    MessageCall(pMess, a2);
  }
  return 0;
}

// 0x36 and 0x78: call a message of the loaded block; 0x78 keeps the called one unmarked.
std::uint32_t Korvex::moji_code36(MESSAGE_WK& pMess) {
  const bool noMark = pMess.code == 0x78;
  MessageCall(pMess, pMess.GetCode(1));
  if (noMark) pMess.status |= MES_ST_NO_TALKENDFLG;
  return 0;
}

std::uint32_t Korvex::moji_code49(MESSAGE_WK& pMess) {
  Gwk.Mess_move_flag = 0;
  pMess.Mess_trans_flag = 0;
  Gwk.FW_Mess_flag.fill(0xFFFFFFFFu);
  SET_RNO_0123(Gwk, RNO0_LOGO, 10, 0, 0);
  ++pMess.index;
  return 0;
}

std::uint32_t Korvex::moji_code6a(MESSAGE_WK& pMess) {
  Gwk.Scenario = static_cast<std::uint8_t>(pMess.GetCode(1));
  Gwk.Event_flag = 0;
  CheckScenario(Gwk.Scenario);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code6f(MESSAGE_WK& pMess) {
  Gwk.Bk_end_mess = pMess.GetCode(1);
  pMess.index += 2;
  return 0;
}
