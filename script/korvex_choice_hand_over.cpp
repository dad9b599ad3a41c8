// What the choice window takes from the script and gives back: the stored plates, and the
// start of the chosen answer's message.
#include "engine/korvex.h"
#include "script/script_events.h"

void Korvex::GetSelectData(kx::script::SELECT_MESS_WK& sel_data) {
  // Always the main window's: the choice opcodes store their plates there.
  sel_data.sel_plate = Mess.sel_data.sel_plate;
  sel_data.sel_flag = Mess.sel_data.sel_flag;
  Mess.sel_data.sel_plate.fill(0);
}

void Korvex::SetSelectMessage(MESSAGE_WK& pMess) {
  pMess.rt_wait_timer = DEF_RE_WAIT_TIME;
  pMess.status |= MES_ST_RT_END_WAIT;
  const std::int32_t k = pMess.cursol == 0 ? 1 : pMess.cursol == 1 ? 2 : 3;
  // The cursor stands on the choice opcode; its arguments are the answers' message numbers.
  if (kx::script::EventsTraced())
    kx::script::TraceEvent(kx::script::kEventAnswer,
                           std::to_string(pMess.cursol) + " message " + std::to_string(pMess.GetCode(k)));
  const kx::script::QuietStart told;
  Message_set(pMess.GetCode(k));
}
