// Starting a message in a window, the choice of the active window and the message set-up.
#include <string>

#include "app/framework/app_error.h"
#include "display/nitro/app_core_engines.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "script/message_past_block.h"
#include "script/opcode_info.h"
#include "script/script_events.h"

namespace {

// What asked for the message Message_set2 sets up: the window's message and its cursor's word.
struct Asker {
  std::uint16_t from = 0xFFFF;
  int op = -1;
};
// Passes the asker from Message_set2 to Message_init_sub outside the argument list; it holds for
// one start and is then reset.
Asker asker;

}  // namespace

namespace kx::script {

bool ReportPastItsBlock(Korvex& game, std::span<const std::uint8_t> block, std::uint32_t k, std::uint32_t number,
                        std::uint16_t from, int op) {
  if (block.size() < 2) return false;  // no block loaded: the entry check reports it
  // The block opens with its entry count, low byte first: bytes 05 00 give 5, so k from 0 to 4
  // passes. For number 140 and k 12 the report then names messages 128 to 132.
  const std::uint32_t count = block[0] | (block[1] << 8);
  if (k < count) return false;
  const std::uint32_t first = number - k;
  std::string who = "message " + std::to_string(from);
  // op is a raw script word and can lie past the opcode table.
  if (op >= 0 && op < kOpcodeCount) who = std::string(kOpcodeInfo[static_cast<std::size_t>(op)].name) + " in " + who;
  std::string held = count == 0 ? "its block holds no message"
                                : "its block holds messages " + std::to_string(first) + " to " + std::to_string(first + count - 1);
  game.mesFileError = MessageFileErrorKind::EntryOutsideBlock;
  plat::LogError("script error: " + who + " asks for message " + std::to_string(number) + ", past its block (" + held +
                 "); the message is not run");
  ReportAppError(AppErrorType::Fatal);
  return true;
}

}  // namespace kx::script

void Korvex::Message_init2() {
  MessageConstruction();
  SetOffsetMessageManager(0, 0);
  Mess_yajirusi_init(0);
  Mess.mes_type = 0;
  Mess2.mes_type = 1;
  Mess.Sound_flag &= ~0x4u;
  Mess2.Sound_flag &= ~0x4u;
  for (MESSAGE_WK* w : {&Mess, &Mess2}) {
    w->file_index = 0;
    // A page of 0 in both windows makes the next MESS_TYPE_HOUTEI pass of Mess_File_index_set
    // start from the scenario's first block.
    w->houtei_page = 0;
    w->fw_mess_root = 0;
  }
  Message_LoadSysMes();
}

void Korvex::ClearMediaPlayerCtrl() { kx::nitro::AppCoreEngines::ClearMediaPlayerCtrl(); }

bool Korvex::CheckAlreadyRead(std::uint32_t messStatus) const {
  return (messStatus & MES_ST_READ_MESSAGE) != 0 || Save_option.skip_flag;
}

bool Korvex::IsRunFastMessage() const { return (Get_Active_Mess().status & MES_ST_FAST_MESSAGE) != 0; }

Korvex::MESSAGE_WK& Korvex::Get_Active_Mess() { return Gwk.Mess_active_win != 0 ? Mess2 : Mess; }
const Korvex::MESSAGE_WK& Korvex::Get_Active_Mess() const { return Gwk.Mess_active_win != 0 ? Mess2 : Mess; }

void Korvex::Message_active_win_set(std::uint32_t type) {
  if (type == 0) {
    Reg.DISPCNT2 &= ~0x200u;
    Mess_yajirusi_init(0);
  }
  Gwk.Mess_active_win = static_cast<std::uint8_t>(type);
}

void Korvex::ChangeActiveMess() {
  // p must be fetched before the switch and q after it, since Get_Active_Mess follows
  // Mess_active_win.
  MESSAGE_WK& p = Get_Active_Mess();
  const bool wasSecond = p.mes_type != 0;
  p.Mess_trans_flag = 0;
  if (wasSecond) Message_active_win_set(0);
  else Gwk.Mess_active_win = 1;
  MESSAGE_WK& q = Get_Active_Mess();
  q.Mess_trans_flag = 1;
  Gwk.Mess_move_flag = 1;
  {
    const kx::script::QuietStart moved;  // the same message goes on in the other window
    Message_set(p.now_no);
  }
  // Message_set has put q's cursor at the top of the message; p's cursor goes over it so that the
  // script carries on where it was.
  q.index = p.index;
  q.pOpDemoWk = std::move(p.pOpDemoWk);
  p.pOpDemoWk.reset();
}

void Korvex::Message_set(std::uint32_t no) { Message_set2(no, Gwk.Mess_active_win); }

void Korvex::Message_set2(std::uint32_t no, std::uint32_t type) {
  ClearMediaPlayerCtrl();
  MESSAGE_WK& w = type != 0 ? Mess2 : Mess;
  // Taken before now_no is overwritten and the cursor moves; afterwards the asking message could
  // no longer be named.
  asker = {w.now_no, w.HasCode(0) ? static_cast<int>(w.GetCode(0)) : -1};
  w.status &= ~MES_ST_NO_TALKENDFLG;
  Flag_set(2, 12, 0);
  w.now_no = static_cast<std::uint16_t>(no);
  Message_init_sub(w);
  ++w.index;  // the first word of every message is passed over
  // ev_temp shifts the number whose mark is tested, for this start only: now_no 130 with ev_temp 3
  // tests message 133. The result has to be stored after Message_init_sub, which zeroes status.
  const std::uint32_t read = chkTalkEndFlg(Gwk, static_cast<std::uint16_t>(w.ev_temp + w.now_no));
  if (read != 0) w.status |= MES_ST_READ_MESSAGE;
  else w.status &= ~MES_ST_READ_MESSAGE;
  w.ev_temp = 0;
  // 0xFFFC in op_work[7] asks for one Demo_proc run with these values; the word is zeroed
  // afterwards so that the next start does not repeat it.
  if (w.op_work[7] == 0xFFFC) {
    w.op_para = 101;
    w.all_work[0] = 255;
    Films().Demo_proc(w);
    w.op_work[7] = 0;
  }
}

void Korvex::Message_init_sub(MESSAGE_WK& pMess) {
  if (pMess.mes_type != 0) {
    const std::uint32_t sf = Gwk.Status_flag[0];
    const bool bit29 = (sf & 0x20000000u) != 0, bit31 = (sf & 0x80000000u) != 0;
    // Bit 31 alone leaves the screen as it is. Bit 29 forces the clearing but keeps the blend
    // registers; with both bits clear they are set as well. Mess_yajirusi_init runs only while bit
    // 31 is clear.
    if (bit29 || !bit31) {
      ClearBG(0, 1);
      Mess_win_clear(pMess);
      Mess_win_set2(pMess, true);
      if (!bit29) {
        Reg.BLDY2 = 0;
        Reg.BLDCNT2 = 0x1D42;
        Reg.BLDALPHA2 = 0x071F;
      }
      Reg.BG1VOFS2 = 0;
      Reg.BG1HOFS2 = 0;
      if (!bit31) Mess_yajirusi_init(1);
    }
  }
  for (auto& m : pMess.smoji) m.code &= kx::script::MOJI_WK::MOJI_CODE_MASK;
  Moji_plate_clear(pMess);
  pMess.code = pMess.code_old = pMess.chara = 0;
  pMess.write_x = 0;
  pMess.line = 0;
  pMess.moji = 0;
  pMess.plate_pos_x = MESS_OFFSET_POS_X;
  pMess.plate_pos_y = MESS_OFFSET_POS_Y;
  pMess.speed_timer = 8;
  pMess.speed_time = 0;
  pMess.color = 0;
  pMess.time = pMess.time_old = DEF_MESS_SPEED;
  pMess.next_no = static_cast<std::uint16_t>(pMess.now_no + 1);
  pMess.moji_se = 0;
  pMess.tukkomi_no = 0;
  pMess.tukkomi_flag = 0;
  pMess.speaker_id = 0;
  pMess.enter_type = pMess.enter_type_timer = 0;
  pMess.status = 0;
  pMess.wait = 0;
  pMess.timer = 0;
  pMess.moji_cnt = Gwk.Language_flag == LANGUAGE_USA ? 2 : 1;
  pMess.plate_set_flag = 0;

  // Called once per start, because it takes Event_flag down: a second call would choose the buffer
  // by the number alone.
  const MessageBuffer b = MessageBufferFor(pMess.now_no);
  pMess.mes_buf = *b.buf;
  pMess.max_num = pMess.mes_buf.size() >= 2 ? static_cast<std::uint16_t>(pMess.mes_buf[0] | (pMess.mes_buf[1] << 8)) : 0;
  // A message past its block is never run: its cursor would read the block's own table or
  // another message's words as script.
  const bool past = kx::script::ReportPastItsBlock(*this, *b.buf, b.k, pMess.now_no, asker.from, asker.op);
  asker = {};
  std::optional<MessageStart> start;
  // A number already reported is not passed on, so one bad start raises one fatal error.
  if (!past) start = SelectMessageEntry(*b.buf, b.k);
  if (start) kx::script::TraceStart(*b.buf, pMess.now_no);
  if (!start) {
    // A failed start drops the old cursor: it goes to the buffer's size and the window is marked
    // halted, which a later good start undoes.
    pMess.index = pMess.index_top = static_cast<std::int32_t>(pMess.mes_buf.size());
    pMess.status |= MES_ST_LOOP;
    GuardOf(pMess).halted = true;
    return;
  }
  pMess.index = pMess.index_top = static_cast<std::int32_t>(start->index_top);
  GuardOf(pMess).halted = false;
  if (Gwk.minuku_mode_on != 0) pMess.time = pMess.time_old = DEF_MESS_SPEED_MINUKU;
}

Korvex::QuakeKeep Korvex::ActiveWindowKeep() const {
  const MESSAGE_WK& w = Get_Active_Mess();
  // The list is positional: mes_type says whose offsets these are, then come h and v for
  // backgrounds 0 to 3.
  return {w.mes_type,   w.bg0_keep_h, w.bg0_keep_v, w.bg1_keep_h, w.bg1_keep_v,
          w.bg2_keep_h, w.bg2_keep_v, w.bg3_keep_h, w.bg3_keep_v};
}
