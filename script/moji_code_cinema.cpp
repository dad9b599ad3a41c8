// Cinema film control: the script starts a film, changes its state and frame range, and waits
// for its end or its first picture.
#include "engine/korvex.h"

namespace {

enum CINEMA_OP : std::uint16_t {
  CINEMA_OP_INIT = 0, CINEMA_OP_STATUS = 1, CINEMA_OP_FRAME_SET = 2, CINEMA_OP_FRAME_TOP = 4,
  CINEMA_OP_FRAME_END = 5, CINEMA_OP_WAIT_END = 6, CINEMA_OP_CLEAR_STATE = 7, CINEMA_OP_WAIT_TRANS = 100
};
constexpr int kWords = 5;  // the opcode, the sub-operation and three parameters

}  // namespace

std::uint32_t Korvex::moji_code75(MESSAGE_WK& pMess) {
  const std::uint16_t op = pMess.GetCode(1), a2 = pMess.GetCode(2), a3 = pMess.GetCode(3), a4 = pMess.GetCode(4);
  pMess.index += kWords;
  switch (op) {
    case CINEMA_OP_INIT: Films().Cinema_init(a2, a3, a4); break;
    case CINEMA_OP_STATUS: Films().Cinema_set_status(a2); break;
    case CINEMA_OP_FRAME_SET:
      // A frame past the film's end frame names the end frame.
      Cinema.frame_set = a2 > Cinema.frame_end ? Cinema.frame_end : static_cast<std::int16_t>(a2);
      break;
    // The film's first and last frames are signed: -1 names the film's head and its file's end.
    case CINEMA_OP_FRAME_TOP: Films().Cinema_set_frame_top(static_cast<std::int16_t>(a2)); break;
    case CINEMA_OP_FRAME_END: Films().Cinema_set_frame_end(static_cast<std::int16_t>(a2)); break;
    case CINEMA_OP_WAIT_END:
      if (Films().Cinema_check_end() != 0) {
        pMess.index -= kWords;
        return 1;
      }
      break;
    case CINEMA_OP_CLEAR_STATE:
      if ((a2 & 0xf) == 0) Cinema.status &= static_cast<std::uint16_t>(~kx::engine::CINEMA_WK::CINEMA_ST_JMP_MASK);
      break;
    case CINEMA_OP_WAIT_TRANS:
      if (Films().Cinema_check_trans_end() == 0) {
        pMess.index -= kWords;
        return 1;
      }
      break;
    default: break;
  }
  return 0;
}
