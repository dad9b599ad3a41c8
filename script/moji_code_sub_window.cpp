// Sub-window by kind: the script opens the court record, the mini-games, the profiles and the
// other touch-screen windows, handing the opened window its parameter in SwFlag or Rno_3.
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {

// One opcode carries a kind and a parameter, and the kind selects which window request is made and
// where the parameter goes. Values are consecutive from 1 and are the numbers the script stores,
// so a new kind belongs at the end. The handler steps the cursor before it branches, so kinds that
// return early or are refused are passed over too. Most of the work is left to Sub_window_req; the
// staff roll instead pushes a level on the SwWk stack itself.
enum REQ_KIND : std::int8_t {
  REQ_STOP_JINMON = 1, REQ_HOUTEI_SENI, REQ_BLANK, REQ_TANTEI, REQ_SW_MESS_EXIT, REQ_LUMINOL, REQ_OP_DEMO,
  REQ_SW_COMMON, REQ_SIMON, REQ_TUKITUKERU_MAN, REQ_NOTE_OPEN, REQ_STAFF_ROLL, REQ_STAFF_ROLL_MASK, REQ_MINUKU,
  REQ_SAIGEN, REQ_KINKO, REQ_ASHIATO, REQ_VERIR, REQ_SEKKOU_NAME, REQ_X1000, REQ_JUDGMENT, REQ_MIXER
};
// Catches an insertion or removal that shifts the last number; two swapped names would still pass.
static_assert(REQ_MIXER == 22);


}  // namespace

std::uint32_t Korvex::moji_code74(MESSAGE_WK& pMess) {
  using namespace kx::engine;
  // Only the low byte counts, so 0x0108 is kind 8. Bytes from 0x80 up turn negative and reach the
  // default case.
  const auto kind = static_cast<std::int8_t>(pMess.GetCode(1) & 0xff);
  const std::uint16_t p = pMess.GetCode(2);
  const auto p8 = static_cast<std::uint8_t>(p);
  pMess.index += 3;
  switch (kind) {
    case REQ_STOP_JINMON: Sub_window_req(SW_REQ_QUEST_EXIT); break;
    case REQ_HOUTEI_SENI:
      if (Gwk.Rno_0 == RNO0_SAIBAN) Sub_window_req(SW_REQ_HOUTEI);
      else if (Gwk.Rno_0 == RNO0_TANTEI) Sub_window_req(SW_REQ_TANTEI);
      break;
    case REQ_BLANK: Sub_window_req(SW_REQ_BLANK); break;
    case REQ_TANTEI: Sub_window_req(SW_REQ_TANTEI); break;
    case REQ_SW_MESS_EXIT: Sub_window_req(SW_REQ_MESS_EXIT); break;
    case REQ_LUMINOL:
      SwFlag = p8;
      Sub_window_req(SW_REQ_LUMINOL);
      break;
    case REQ_OP_DEMO: Sub_window_req(SW_REQ_OPENING); break;
    case REQ_SW_COMMON:
      // Word 2 is the request number for this kind, so the parameter comes from all_work[0]
      // instead.
      SwFlag = static_cast<std::uint8_t>(pMess.all_work[0]);
      Sub_window_req(p8);  // the router refuses a number outside its requests
      break;
    case REQ_SIMON:
      Sub_window_req(SW_REQ_FINGER);
      // Set after the request, so this value stands whatever the request does to SwFlag.
      SwFlag = p8;
      break;
    case REQ_TUKITUKERU_MAN:
      Sub_window_req(SW_REQ_HUMAN);
      Gwk.Rno_3 = p8;
      break;
    case REQ_NOTE_OPEN:
      SET_RNO_0123(Gwk, RNO0_STATUS, 0, 0, 0);
      SwWk.status_force = 1;
      break;
    case REQ_STAFF_ROLL:
      // The stack holds nine levels; a push past the last one would leave it.
      if (SwWk.stack + 1 >= SUB_WINDOW_WK::STACK_NUM) {
        kx::script::ScriptError("staff roll: the sub-window stack is full at level " + std::to_string(SwWk.stack) +
                       "; not pushed");
        break;
      }
      // The level is raised before it is filled, so the window underneath keeps its routine
      // numbers.
      ++SwWk.stack;
      {
        ROUTINE& top = SwWk.Rtn[SwWk.stack];
        top.Rno_0 = SW_STAFF, top.Rno_1 = 0, top.Rno_2 = 0, top.Rno_3 = 0;
      }
      Gwk.Rno_1 = 10;
      break;
    case REQ_STAFF_ROLL_MASK: break;
    case REQ_MINUKU:
      Gwk.Mess_move_flag = 1;
      Gwk.minuku_mode_on = 1;
      Sub_window_req(SW_REQ_MNK_AUTO);
      // Returns 1 with the cursor already moved, so this opcode is not run again.
      return 1;
    case REQ_SAIGEN:
      Sub_window_req(SW_REQ_SAIGEN);
      Gwk.Rno_3 = p8;
      return 1;
    case REQ_KINKO: Sub_window_req(SW_REQ_SAFE_CRACKING); break;
    case REQ_ASHIATO:
      SwFlag = p8;
      Sub_window_req(SW_REQ_ASHIATO);
      break;
    case REQ_VERIR:
      SwFlag = p8;
      Sub_window_req(SW_REQ_VERIR);
      break;
    case REQ_SEKKOU_NAME:
      SwFlag = p8;
      Sub_window_req(SW_REQ_SEKKOU_NAME);
      break;
    case REQ_X1000:
      SwFlag = p8;
      Sub_window_req(SW_REQ_X1000);
      break;
    case REQ_JUDGMENT: Sub_window_req(SW_REQ_LAST_JUDGMENT); break;
    case REQ_MIXER:
      Sub_window_req(SW_REQ_MIXER);
      SwFlag = p8;
      Gwk.Mess_move_flag = 0;
      return 1;
    default: break;
  }
  return 0;
}
