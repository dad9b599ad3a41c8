// Pointing opcodes: the script arms a pointing question, opens the point window once the
// investigation's finger has stopped, waits while the player points, and puts the cursor away.
#include "display/sound/sound_ids.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"

std::uint32_t Korvex::moji_code3e(MESSAGE_WK& pMess) {
  MarkUnlessSuppressed(pMess);
  Tantei.finger_speed_x = 0;
  Tantei.siteki_no = static_cast<std::uint8_t>(pMess.GetCode(1));
  pMess.status |= MES_ST_POINT_TO_START | MES_ST_POINT_TO_1ST;
  pMess.index += 2;
  return 0;
}

// Never steps past: the point window clears MES_ST_POINT_TO | MES_ST_LOOP and starts the
// answer's message when the player confirms.
std::uint32_t Korvex::moji_code3f(MESSAGE_WK& pMess) {
  using namespace kx::engine;
  if ((pMess.status & MES_ST_POINT_TO_START) != 0) {
    if (Tantei.finger_speed_x == 0) {
      pMess.status = (pMess.status & ~(MES_ST_POINT_TO_START | MES_ST_POINT_TO)) | MES_ST_POINT_TO | MES_ST_LOOP;
      // Two questions of scenario 20 are answered on a 3D model.
      if (Gwk.Scenario == 20 && (Tantei.siteki_no & 0xfe) == 8) {
        Sub_window_req(SW_REQ_3D_POINT);
        SwWk.point_3d = 1;
      } else {
        Sub_window_req(SW_REQ_POINT);
      }
      if ((pMess.status & MES_ST_POINT_TO_1ST) != 0) {
        Se_play(SE_NOTE_OPEN);
        pMess.status &= ~MES_ST_POINT_TO_1ST;
      }
    }
    return 1;
  }
  if ((pMess.status & MES_ST_POINT_TO) == 0 || Sub_window_busy()) return 1;
  if ((Joy.trg & PAD_BUTTON_X) != 0) {
    Sub_window_req(SW_REQ_POINT_EXIT);
    // The pending request keeps the next run of this opcode waiting.
    return SwWk.point_3d == 1 ? 0 : 1;
  }
  // Running this opcode again in the same frame would change nothing, with or without
  // MES_ST_LOOP, so the frame ends here.
  return 1;
}

void Korvex::ReleaseExplPoint() { set_expl2(EXPL_POINT, 0); }

std::uint32_t Korvex::moji_code40(MESSAGE_WK& pMess) {
  pMess.status &= ~MES_ST_POINT_CURSOL_ON;
  ReleaseExplPoint();
  pMess.index += 1;
  return 0;
}
