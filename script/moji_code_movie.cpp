// Frame-timed movie control: the script starts, pauses, seeks and ends the story movie and
// waits on its frame counter; the parameters come from the window's all_work words.
#include "engine/korvex.h"

namespace {

enum MOVIE_OP : std::uint16_t {
  MOVIE_OP_BG1_OFF = 7, MOVIE_OP_START = 8, MOVIE_OP_TERMINATE = 9, MOVIE_OP_PAUSE = 10, MOVIE_OP_CONTINUE = 11,
  MOVIE_OP_KEY_FRAME = 12, MOVIE_OP_PRESET = 13, MOVIE_OP_WAIT_FRAME = 14, MOVIE_OP_WAIT_END = 15
};
constexpr int kWords = 2;  // the opcode and the sub-operation

}  // namespace

// A waiting sub-operation keeps the cursor on the opcode and ends the frame.
std::uint32_t Korvex::moji_code7f(MESSAGE_WK& pMess) {
  const auto& aw = pMess.all_work;
  switch (pMess.GetCode(1)) {
    case MOVIE_OP_BG1_OFF: Reg.DISPCNT &= ~0x200u; break;
    case MOVIE_OP_START:
      if (IsMovieClose) return 1;  // a film texture closed this frame
      Films().KX_VxMovieStart(aw[0]);
      break;
    case MOVIE_OP_TERMINATE: Films().KX_VxMovieTerminate(); break;
    case MOVIE_OP_PAUSE: Films().VXM_PauseMovie(); break;
    case MOVIE_OP_CONTINUE: Films().VXM_ContMovie(); break;
    case MOVIE_OP_KEY_FRAME:
      if ((pMess.meswk & 0xff) == 0) {
        pMess.meswk = static_cast<std::uint16_t>(pMess.meswk + 1);
        bWaitVxMovie = true;
        Films().VXM_JumpToKeyFrame(aw[0]);
        return 1;
      }
      if (Films().Vx_IsWait()) return 1;
      bWaitVxMovie = false;
      pMess.meswk &= 0xff00;  // a following jump in the same code starts afresh
      break;
    case MOVIE_OP_PRESET:
      Films().KX_VxMoviePreset(aw[0], aw[1], aw[2]);
      pMess.index += kWords;
      return 0;
    case MOVIE_OP_WAIT_FRAME:
      if (Films().VxCtrlStat() != VXSTAT_WAIT && Films().VXM_GetVideoFrame() < aw[0]) return 1;
      pMess.index += kWords;
      return 0;
    case MOVIE_OP_WAIT_END:
      if (Films().VxCtrlStat() != VXSTAT_WAIT) return 1;
      Films().KX_VxMovieTerminate();
      pMess.index += kWords;
      return 0;
    default: break;
  }
  pMess.index += kWords;
  return 1;
}
