// The figure that rises from below the story screen, trembles, and plays its last sequence
// once the character reaches its cue.
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

using namespace scenes;

namespace {

constexpr std::uint8_t WAIT_FRAMES = 40;
constexpr std::int16_t START_Y = 250, TOP_Y = 81, LAST_Y = 82;
constexpr std::uint32_t RISE_PER_FRAME = 280;  // 1/256 pixel
constexpr std::uint16_t CUE_SEQ = 214, LAST_SEQ = 226;

// Free words: 2 the centre x, 3 the height in 1/256 pixel.
void Tremble(Korvex& k, OBJ_WORK& w) {
  // Holds still on every fifth frame and takes a new place on the other four.
  if (k.Gwk.System_timer % 5 == 0) return;
  const int r = RandomBelow(255);
  // The offset is -2 to 2 from the stored centre, not from the last place, so the figure does not
  // drift.
  w.pos_x = static_cast<std::int16_t>(static_cast<std::int32_t>(w.free32().Get(2)) + r % 5 - 2);
}

void Rise(Korvex& k, OBJ_WORK& w) {
  auto f = w.free32();
  // The height starts at 64000; the first step gives 63720, which is pixel 248. After 154 steps it
  // is 20880, pixel 81, and the rise ends.
  f.Set(3, f.Get(3) - RISE_PER_FRAME);
  w.pos_y = static_cast<std::int16_t>(static_cast<std::int32_t>(f.Get(3)) >> 8);
  Tremble(k, w);
}

}  // namespace

void Set13(Korvex& k, OBJ_WORK& w) {
  switch (w.rno0) {
    case 0:
      if (w.cnt0 < WAIT_FRAMES) {
        ++w.cnt0;
        return;
      }
      // The centre must be stored before the first Rise, whose trembling already changes pos_x.
      w.free32().Set(2, static_cast<std::uint32_t>(static_cast<std::int32_t>(w.pos_x)));
      w.free32().Set(3, START_Y * 256u);
      w.pos_y = START_Y;
      w.rno0 = 1;
      Rise(k, w);
      return;
    case 1:
      if (w.pos_y <= TOP_Y)
        w.rno0 = 2;
      else
        Rise(k, w);
      return;
    case 2:
      if (GetPlayerSeqId(k) == CUE_SEQ) {
        // Trembling ends here, so the figure is put back on its centre before the last sequence
        // starts.
        w.pos_y = LAST_Y;
        w.pos_x = static_cast<std::int16_t>(static_cast<std::int32_t>(w.free32().Get(2)));
        k.KX_CellAnimSeqSet(w.pCellAnim, LAST_SEQ);
        // Set again so that the sequence runs. The last step waits for this flag to clear and then
        // removes the object.
        w.be_flag |= OBJ_WORK::BE_MOVE;
        w.rno0 = 3;
      } else {
        Tremble(k, w);
      }
      return;
    default:
      if (!Has(w, OBJ_WORK::BE_MOVE)) k.Obj.KX_ObjKill(kx::tables::OBJID_TOKIHIKO_B);
      return;
  }
}

}  // namespace kx::scenario
