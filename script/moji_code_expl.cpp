// Explanation-object opcodes: show, remove, place, move, blink and flip the markers over the
// picture, and wait for a move to end. The markers' own programs do the moving and blinking.
#include "engine/korvex.h"
#include "engine/verir_holder_links.h"

using kx::nitro::OBJ_WORK;

std::uint32_t Korvex::moji_code2f(MESSAGE_WK& pMess) {
  const std::uint16_t obj = pMess.GetCode(1);
  if (pMess.GetCode(2) != 0) {
    Obj.KX_ObjSet(obj);
  } else {
    if (VerirHolder().set34_finish) VerirHolder().set34_finish(*this);
    Obj.KX_ObjKill(obj);
  }
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code39(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  set_expl2(a >> 8, a & 1);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code3a(MESSAGE_WK& pMess) {
  if (OBJ_WORK* w = get_expl_work(pMess.GetCode(1))) {
    w->expl().set_posX(static_cast<std::int16_t>(pMess.GetCode(2)));
    w->expl().set_posY(static_cast<std::int16_t>(pMess.GetCode(3)));
  }
  pMess.index += 4;
  return 0;
}

std::uint32_t Korvex::moji_code3b(MESSAGE_WK& pMess) {
  const std::uint16_t a1 = pMess.GetCode(1), a2 = pMess.GetCode(2);
  OBJ_WORK* w = get_expl_work(a1 >> 8);
  pMess.index += 3;
  if (!w) return 0;
  auto e = w->expl();
  e.set_dir(static_cast<std::uint8_t>(a1 & 0xf));
  if (e.dir() == EXPL_MV_ROT) {
    e.set_angle(static_cast<std::uint8_t>(a2 >> 8));
  } else if (e.dir() == EXPL_MV_POS) {
    // A glide: from where the marker stands to the point in the script work (0x6b), over the
    // work's frame count.
    e.set_posX_old(e.posX());
    e.set_posY_old(e.posY());
    e.set_speed(static_cast<std::uint8_t>(pMess.all_work[2] & 0xff));
    e.set_dot(0);
  } else {
    e.set_speed(static_cast<std::uint8_t>(a2 >> 8));
    e.set_dot(static_cast<std::uint8_t>(a2 & 0xff));
  }
  e.set_status(static_cast<std::uint8_t>(e.status() | EXPL_ST_MOVE));
  return 0;
}

std::uint32_t Korvex::moji_code3c(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  if (OBJ_WORK* w = get_expl_work(a >> 8)) {
    auto e = w->expl();
    e.set_status(static_cast<std::uint8_t>((e.status() & ~EXPL_ST_BLINK) | (a & 1)));
    w->timer = 0;
  }
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code3d(MESSAGE_WK& pMess) {
  OBJ_WORK* w = get_expl_work(pMess.GetCode(1) >> 8);
  if (w && (w->expl().status() & EXPL_ST_MOVE)) return 1;
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code4b(MESSAGE_WK& pMess) {
  if (OBJ_WORK* w = get_expl_work(pMess.GetCode(1))) {
    w->hv_flip = static_cast<std::uint8_t>(pMess.GetCode(2) & 3);
    w->timer = 0;
  }
  pMess.index += 3;
  return 0;
}
