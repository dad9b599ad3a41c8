// The script interpreter: the per-frame message step, one window's run of opcodes and glyphs,
// the opcode bookkeeping and the glyph's place on the page.
#include <stdexcept>
#include <string>

#include "app/framework/tln_debug.h"
#include "engine/korvex.h"
#include "engine/step_table.h"
#include "platform/log.h"
#include "script/opcode_info.h"
#include "script/script_error_log.h"
#include "script/script_events.h"

void Korvex::MessageConstruction() {
  if (bInitialized != 0) return;
  // A slot a library's Install has filled keeps its handler.
  for (std::size_t i = 0; i < Demo_proc_tbl.size(); ++i) {
    if (Demo_proc_tbl[i]) continue;
    if (i == 4) Demo_proc_tbl[i] = [this](MESSAGE_WK& w) { op4_demo_proc(w); };
    else Demo_proc_tbl[i] = [this](MESSAGE_WK& w) { op0123_demo_proc(w); };
  }
  BuildMojiCodeProcTbl();
  // The inspect-table switches join with the per-scenario set-up; until then each does nothing.
  for (auto& slot : Ins_change_tbl)
    if (!slot) slot = [] {};
  MessageManagerConstruction();
  bInitialized = 1;
}

void Korvex::op0123_demo_proc(MESSAGE_WK& pMess) {
  if (pMess.op_workno == 0) Films().op_proc_exit(pMess);
  else if (pMess.op_workno == 98) Films().Demo_proc(pMess);
}

void Korvex::Message_main() {
  MESSAGE_WK& w = Get_Active_Mess();
  if (Gwk.Mess_move_flag != 0) Message_move(w);
  // Hidden and shown again every frame while the window's text is shown.
  const bool trans = w.Mess_trans_flag != 0;
  MessageDisp(false);
  if (trans) Message_trans(w);
}

void Korvex::ScriptSet(MESSAGE_WK& pMess) {
  if (pMess.code == pMess.code_no) return;
  if (pMess.code != 0x0c) pMess.status &= ~MES_ST_LAST_MESSAGE;
  pMess.meswkbc = pMess.meswk;
  pMess.meswk = 0;
  pMess.code_no = pMess.code;
}

void Korvex::Message_move(MESSAGE_WK& pMess) {
  if (pMess.Item_rno_0 != 0 && pMess.Item_rno_0 != 4) return;
  if (pMess.op_no < Demo_proc_tbl.size()) {
    const auto& demo = Demo_proc_tbl[pMess.op_no];
    if (!demo) throw std::logic_error("demo procedure slot " + std::to_string(pMess.op_no) + " holds no handler");
    demo(pMess);
    // A demo that handed the script to the other window leaves this one's reading to it.
    if (&pMess != &Get_Active_Mess()) return;
  } else if (kx::engine::StepReportsOf(libraryStates).First(Demo_proc_tbl.data(), pMess.op_no)) {
    // Once per number and engine: a script parked on the number meets it every frame.
    plat::LogError("demo procedure " + std::to_string(pMess.op_no) + " does not exist; none runs");
  }
  const auto fadeAllows = [&] { return Gwk.Fade_status == 0 || (pMess.status & MES_ST_FADE_OK) != 0; };
  if (!fadeAllows()) return;
  if ((pMess.op_flg & 0x0f) == 1) return;  // held by a demo
  MessGuard& guard = GuardOf(pMess);
  if (guard.halted) return;
  const kx::script::ScriptErrorRun run;
  int words = 0;
  // A message started by an opcode may be parked at once (a start past its block).
  while (!guard.halted && fadeAllows() && pMess.mess_win_rno != 3) {
    if (!pMess.HasCode(0)) {
      plat::LogError("message " + std::to_string(pMess.now_no) + ": the cursor at byte " +
                     std::to_string(pMess.index.num) + " lies outside its buffer of " +
                     std::to_string(pMess.mes_buf.size()) + " bytes; the message ends");
      guard.halted = true;
      pMess.status |= MES_ST_LOOP;
      return;
    }
    if (words++ >= MESS_WORD_BUDGET) {
      if (!guard.budgetReported)
        plat::LogError("message " + std::to_string(pMess.now_no) + " read " + std::to_string(MESS_WORD_BUDGET) +
                       " words in one frame without waiting; the frame ends at byte " +
                       std::to_string(pMess.index.num));
      guard.budgetReported = true;
      return;
    }
    pMess.code_old = pMess.code;
    pMess.code = pMess.GetCode(0);
    if (pMess.code < MOJI_OFFSET) {
      ScriptSet(pMess);
      const bool traceOpcodes = TellunTln::TlnDebug::IsTraceOn(TellunTln::TlnTraceChannel::Opcodes);
      const bool traceEvents = kx::script::EventsTraced();
      // An opcode that waits runs again each frame at the same byte: it is traced once.
      if (guard.tracedAt != pMess.index.num && (traceOpcodes || traceEvents)) {
        guard.tracedAt = pMess.index.num;
        if (traceOpcodes)
          TellunTln::TlnDebug::Trace(TellunTln::TlnTraceChannel::Opcodes,
                                     std::string(&pMess == &Mess ? "window 0 " : "window 1 ") + "message " +
                                         std::to_string(pMess.now_no) + " byte " + std::to_string(pMess.index.num) +
                                         ": " + std::string(kx::script::kOpcodeInfo[pMess.code].name));
        if (traceEvents) kx::script::TraceArrival(pMess);
      }
      const auto& handler = moji_code_proc_tbl[pMess.code];
      if (!handler) throw std::logic_error("opcode " + std::to_string(pMess.code) + " holds no handler");
      const kx::script::CursorMark before = traceEvents ? kx::script::MarkCursor(pMess) : kx::script::CursorMark{};
      std::uint32_t handedBack = 0;
      {
        const kx::script::QuietStart jumps;  // a message an opcode starts is told as its jump
        handedBack = handler(pMess);
      }
      if (traceEvents) kx::script::TraceMove(pMess, before);
      if (handedBack != 0) {
        guard.budgetReported = false;  // the script handed the frame back
        return;
      }
      guard.tracedAt = -1;
    } else {
      bool endFrame = false;
      GlyphStep(pMess, endFrame);
      if (endFrame) {
        guard.budgetReported = false;
        return;
      }
    }
  }
}

void Korvex::GlyphStep(MESSAGE_WK& pMess, bool& endFrame) {
  const bool perceive = Gwk.minuku_mode_on != 0;
  if (!perceive && (pMess.status & NES_ST_NO_KEY_PRESS) == 0 && (pMess.op_flg & 0xf0) != 0x10 &&
      CheckAlreadyRead(pMess.status)) {
    if ((Joy.on & PAD_BUTTON_B) != 0 || (Joy.trg & PAD_BUTTON_A) != 0) pMess.status |= MES_ST_FAST_MESSAGE;
  }
  std::uint32_t t = pMess.time;
  if ((pMess.status & MES_ST_SELECT) == 0) {
    if ((pMess.status & MES_ST_FAST_MESSAGE) != 0 && CheckAlreadyRead(pMess.status)) t = 0;
    else pMess.status &= ~MES_ST_FAST_MESSAGE;
  }
  if (perceive && (pMess.status & (MES_ST_KARAOKE | MES_ST_KARAOKE_SKIP)) != 0) t = 0;
  pMess.status |= MES_ST_LAST_MESSAGE;

  const bool noMovie = Films().VXM_IsFinishedMovie();
  pMess.timer += noMovie ? 1.0f : Films().MovieGlyphTimerStep();
  if (pMess.timer < static_cast<float>(t)) {
    endFrame = true;  // the glyph waits on the cursor
    return;
  }
  pMess.timer = noMovie ? 0.0f : pMess.timer - static_cast<float>(t);
  pMess.code = static_cast<std::uint16_t>(pMess.code - MOJI_OFFSET);
  if (pMess.chara == 0) {
    if ((pMess.moji & MOJI_POSITION_CENTER) != 0) centering_adjust(pMess);
    else if ((pMess.moji & MOJI_POSITION_RIGHT) != 0) right_adjust(pMess);
  }
  character_set(pMess);
  pMess.chara = static_cast<std::uint16_t>(pMess.chara + 1);
  ++pMess.index;
  if (perceive && (pMess.status & MES_ST_KARAOKE) == 0) {
    const unsigned lines = pMess.line + 1u < 8u ? pMess.line + 1u : 8u;
    pMess.plate_set_flag = static_cast<std::uint8_t>(pMess.plate_set_flag | ((1u << lines) - 1u));
  }
  if (pMess.moji_se != 255 && t != 0 && pMess.code != 255) {
    endFrame = true;
    if (pMess.moji_cnt != 0 && (t <= 4 || pMess.moji_se == 2)) {
      pMess.moji_cnt = static_cast<std::uint8_t>(pMess.moji_cnt - 1);
      return;
    }
    if (Gwk.minuku_mode_on == 1) {
      Se_play(78);
      return;
    }
    pMess.moji_cnt = 1;
    if ((pMess.Sound_flag & 0x4) != 0) return;
    Se_play(pMess.moji_se == 1 ? 5 : pMess.moji_se == 2 ? 7 : 4);
    return;
  }
  endFrame = t != 0;
}
