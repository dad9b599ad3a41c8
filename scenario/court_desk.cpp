// The court desk under the speaking character: its picture follows the story background.
#include <array>

#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"

namespace kx::scenario {

namespace {

struct SET01_INFO {
  std::uint16_t bgNo;
  std::uint16_t seqId;  // bit 15: drawn mirrored
};

constexpr std::array<SET01_INFO, 6> set01_info = {{
    {24, 885},
    {25, 0x8375},
    {26, 889},
    {31, 887},
    {32, 0x8377},
    {33, 888},
}};

constexpr std::uint16_t BG_NONE = 4095;

void FollowBackground(Korvex& k, OBJ_WORK& w) {
  const OBJ_WORK* pl = k.Obj.pPlayerWk;
  const auto& bg = k.Bgwk[0];
  std::uint16_t no = bg.Bg256_no;
  if (no == BG_NONE && pl && (pl->be_flag & OBJ_WORK::BE_TRANS)) {
    const std::uint16_t seq = GetPlayerSeqId(k);
    no = seq >= 36 && seq <= 66 ? 24 : bg.Bg256_no_old;
  }
  bool shown = false;
  for (const SET01_INFO& row : set01_info) {
    if (row.bgNo != no) continue;
    k.Obj.KX_ObjMotionSetEx(&w, row.seqId & 0x7FFFu, false);
    w.hv_flip = static_cast<std::uint8_t>(row.seqId >> 15);
    shown = true;
    break;
  }
  const bool perceive = k.Gwk.minuku_mode_on != 0;
  if (const auto& drawer = w.pCellAnim.animCtrl) {
    // A fading character is semi-transparent: the desk in front of it is drawn directly.
    if (!perceive && shown && pl && (pl->be_flag & OBJ_WORK::BE_FADE))
      drawer->RemoveBridge();
    else
      drawer->CreateBridge();
  }
  if (shown && !perceive)
    w.be_flag |= OBJ_WORK::BE_TRANS;
  else
    w.be_flag &= ~OBJ_WORK::BE_TRANS;
}

}  // namespace

void Set01(Korvex& k, OBJ_WORK& w) {
  if (w.rno0 == 0) {
    w.rno0 = 1;
    w.be_flag &= ~OBJ_WORK::BE_MOVE;
  }
  if (w.rno0 == 1) {
    // While a movie plays the desk keeps its picture; another program may hold it in step 2.
    if (k.Movie.status != 0)
      w.rno0 = 2;
    else if (!k.isBusyBG_ID(0))
      FollowBackground(k, w);
  }
  if (const OBJ_WORK* pl = k.Obj.pPlayerWk) {
    w.pos_x = pl->pos_x;
    w.pos_y = pl->pos_y;
  }
}

}  // namespace kx::scenario
