// Explanation markers: the markers the script places on the story picture, their copies on
// the touch screen, the pointers that hang off them and the markers fixed to the touch
// screen's background.
#include <array>

#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

namespace {

constexpr std::uint8_t EXPL_ST_BLINK = Korvex::EXPL_ST_BLINK;
constexpr std::uint8_t EXPL_ST_MOVE = Korvex::EXPL_ST_MOVE;
constexpr std::uint8_t EXPL_ST_NO_DISP = Korvex::EXPL_ST_NO_DISP;
// The active window's status bit that freezes every marker.
constexpr std::uint32_t MES_ST_FREEZE = Korvex::MES_ST_SELECT;

// The order matters: ExplMove takes the first four as straight moves and ends the move for a value
// past DIR_GLIDE.
enum : std::uint8_t { DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT, DIR_GLIDE };

using kx::engine::MESSAGE_WK;

MESSAGE_WK& ActiveWindow(Korvex& k) { return k.Gwk.Mess_active_win ? k.Mess2 : k.Mess; }

// One axis of a glide, as the handheld's 32-bit arithmetic gives it.
std::int16_t GlideAxis(std::int32_t target, std::int32_t from, std::uint8_t frames, std::uint8_t done) {
  // The step is in 1/4096 pixel and the division drops the remainder. From 10 to 20 in 4 frames it
  // is 10240, so after one frame the sum is 51200 and the result 12.
  const std::int32_t step = frames == 0 ? 0 : static_cast<std::int32_t>((target - from) * 4096) / frames;
  // Unsigned, so that a sum past 32 bits wraps instead of being undefined.
  const auto sum = static_cast<std::uint32_t>(step) * done + static_cast<std::uint32_t>(from) * 4096u;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(sum) >> 12));
}

// dot counts the frames done in a glide, but the distance left in a straight move. A glide is
// worked out from its old position every frame, so rounding does not add up.
void ExplMove(const MESSAGE_WK& m, kx::nitro::ObjExplView e) {
  const auto clearMove = [&] { e.set_status(static_cast<std::uint8_t>(e.status() & ~EXPL_ST_MOVE)); };
  if (e.dir() == DIR_GLIDE) {
    e.set_dot(static_cast<std::uint8_t>(e.dot() + 1));
    const std::int32_t tx = static_cast<std::int16_t>(m.all_work[0]);
    const std::int32_t ty = static_cast<std::int16_t>(m.all_work[1]);
    e.set_posX(GlideAxis(tx, e.posX_old(), e.speed(), e.dot()));
    e.set_posY(GlideAxis(ty, e.posY_old(), e.speed(), e.dot()));
    // The last frame is set outright because the dropped remainder can leave it short: 0 to 10 in
    // 3 frames would end at 9.
    if (e.speed() == e.dot()) {
      clearMove();
      e.set_posX(tx);
      e.set_posY(ty);
    }
    return;
  }
  if (e.dir() > DIR_RIGHT) return clearMove();
  // This has to land exactly on 0, so the distance must be a multiple of the speed: 6 at speed 2
  // goes 4, 2, 0, while 5 goes 3, 1, 255 and misses it.
  e.set_dot(static_cast<std::uint8_t>(e.dot() - e.speed()));
  // The frame that ends the distance does not move.
  if (e.dot() == 0) {
    e.set_speed(0);
    clearMove();
  }
  const int s = e.speed();
  switch (e.dir()) {
    case DIR_UP: e.set_posY(e.posY() - s); break;
    case DIR_DOWN: e.set_posY(e.posY() + s); break;
    case DIR_LEFT: e.set_posX(e.posX() - s); break;
    default: e.set_posX(e.posX() + s); break;
  }
}

}  // namespace

// The angle is a byte with 256 to the full turn, so 64 becomes 16384, a quarter turn. At 0 only
// rsMode is cleared and the old matrix stays.
void explSetRotate(OBJ_WORK& w) {
  auto& info = w.pCellAnim.info;
  const std::uint8_t angle = w.expl().angle();
  if (angle == 0) {
    info.rsMode = 0;
    return;
  }
  info.rsMode = 3;
  info.scaleX = info.scaleY = 4096;
  kx::nitro::KorvexSystemLayer::VnsCellAffineCalc(info.mtx, 4096, 4096, static_cast<std::uint16_t>(angle * 256));
}

// A frozen window stops everything here, the blink timer included. A hidden marker neither turns
// nor moves, but its screen position still follows the scroll.
void Set03(Korvex& k, OBJ_WORK& w) {
  const MESSAGE_WK& m = ActiveWindow(k);
  if (m.status & MES_ST_FREEZE) return;
  auto e = w.expl();
  if (e.status() & EXPL_ST_NO_DISP) {
    w.be_flag &= ~OBJ_WORK::BE_TRANS;
  } else {
    bool shown = true;
    // Bit 16 of the timer flips every 16 calls, so the marker is hidden for counts 0 to 15 and
    // shown for 16 to 31.
    if (e.status() & EXPL_ST_BLINK) shown = (++w.timer & 16) != 0;
    w.be_flag = shown ? (w.be_flag | OBJ_WORK::BE_TRANS) : (w.be_flag & ~OBJ_WORK::BE_TRANS);
    explSetRotate(w);
    if (e.status() & EXPL_ST_MOVE) ExplMove(m, e);
  }
  const auto& bg = k.Bgwk[0];
  w.pos_x = static_cast<std::int16_t>(e.posX() + m.Expl_ofs_x - bg.Bg256_pos_x);
  w.pos_y = static_cast<std::int16_t>(e.posY() + m.Expl_ofs_y - bg.Bg256_pos_y);
}

void Set04(Korvex& k, OBJ_WORK& w) {
  const MESSAGE_WK& m = ActiveWindow(k);
  if (m.status & MES_ST_FREEZE) return;
  auto e = w.expl();
  w.pos_x = static_cast<std::int16_t>(e.posX() + m.Expl_ofs_x);
  w.pos_y = static_cast<std::int16_t>(e.posY() + m.Expl_ofs_y);
  explSetRotate(w);
}

// Follows the object whose id is 4 lower and takes over its flags, so both blink and hide
// together. Once that object is gone the pointer gives itself back.
void Set14(Korvex& k, OBJ_WORK& w) {
  OBJ_WORK* marker = k.KX_FindObjWork(static_cast<std::uint32_t>(w.obj_id - 4));
  w.pPrt = marker;
  if (!marker) {
    k.KX_PutObjWork(&w);
    return;
  }
  w.be_flag = marker->be_flag;
  w.pos_x = marker->pos_x;
  w.pos_y = marker->pos_y;
  explSetRotate(w);
  // Hung off the marker a quarter turn from its own angle, 8 pixels out; the corrections keep
  // the handheld's offsets at the four quarter turns.
  const std::uint8_t angle = w.expl().angle();
  // The mask wraps the turn: angle 192 gives 65536, which becomes 0.
  const int i = (angle * 256 + 16384) & 0xFF00;
  std::int32_t c = 8 * kx::nitro::NitroFx::FX_CosIdx(i);
  std::int32_t s = 8 * kx::nitro::NitroFx::FX_SinIdx(i);
  // The shift below rounds down, so taking 1 off here costs a whole pixel: 0 ends as -1 and -32768
  // as -9.
  if (angle == 64 || angle == 128) c -= 1;
  if (angle == 128 || angle == 192) s -= 1;
  w.pos_x = static_cast<std::int16_t>(w.pos_x + (c >> 12));
  w.pos_y = static_cast<std::int16_t>(w.pos_y + (s >> 12));
}

void Set1c(Korvex& k, OBJ_WORK& w) {
  auto e = w.expl();
  const auto& bg = k.Bgwk[1];
  w.pos_x = static_cast<std::int16_t>(e.posX() - bg.Bg256_pos_x);
  w.pos_y = static_cast<std::int16_t>(e.posY() - bg.Bg256_pos_y);
}

// Copies what is visible at the moment of the call; a marker in the dark half of its blink gets no
// copy.
void ExplUnderSet(Korvex& k) {
  static constexpr std::array<std::uint16_t, 12> kSources = {86, 87, 88, 89, 90, 91, 92, 93, 94, 140, 141, 142};
  for (const std::uint16_t id : kSources) {
    OBJ_WORK* src = k.KX_FindObjWork(id);
    if (!src || !(src->be_flag & OBJ_WORK::BE_TRANS)) continue;
    OBJ_WORK* copy = k.Obj.KX_ObjSet(kx::tables::OBJID_EXPL_UNDER);
    if (!copy) continue;
    auto from = src->expl();
    auto to = copy->expl();
    // A pointer's place is its screen position; a marker's its picture position.
    if (src->id == SET_EXPL_H) {
      // Set14 writes a pointer's place to pos_x and pos_y only, so its expl position would not do
      // here.
      to.set_posX(src->pos_x);
      to.set_posY(src->pos_y - 192);
    } else {
      to.set_posX(from.posX());
      to.set_posY(from.posY() - 192);
    }
    to.set_angle(from.angle());
    k.Obj.KX_ObjMotionSetEx(copy, src->pCellAnim.seqId, false);
  }
}

void ExplUnderKillAll(Korvex& k) { k.Obj.KX_ObjKill(kx::tables::OBJID_EXPL_UNDER); }

}  // namespace kx::scenario
