// Person opcodes: which character speaks with which talk and wait motions, the queue of motions
// played one after another, showing, hiding and fading the person. In perceive mode the
// person stays as it is.
#include "engine/korvex.h"

using kx::nitro::OBJ_WORK;

namespace {

// Setting a person empties its motion queue; character 0 takes it off.
void PersonSet(Korvex& k, std::uint16_t character, std::uint16_t talk, std::uint16_t wait) {
  k.Gwk.motp.Drop();
  k.Gwk.Def_talk_foa = talk;
  k.Gwk.Def_wait_foa = wait;
  if (character != 0) {
    k.Bg.CharSet(character, 0, talk, 0);
    k.Tantei.person_flag = 1;
  } else {
    if (OBJ_WORK* pl = k.Obj.pPlayerWk) pl->be_flag &= ~OBJ_WORK::BE_TRANS;
    k.Tantei.person_flag = 0;
  }
}

bool MotionPlaying(const OBJ_WORK* pl) { return pl && (pl->be_flag & OBJ_WORK::BE_MOVE); }

}  // namespace

std::uint32_t Korvex::moji_code1e(MESSAGE_WK& pMess) {
  if (!Gwk.minuku_mode_on) PersonSet(*this, pMess.GetCode(1), pMess.GetCode(2), pMess.GetCode(3));
  pMess.index += 4;
  return 0;
}

std::uint32_t Korvex::moji_code8e(MESSAGE_WK& pMess) {
  if (!Gwk.minuku_mode_on) PersonSet(*this, pMess.GetCode(1), pMess.GetCode(2), pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code8f(MESSAGE_WK& pMess) {
  if (!Gwk.minuku_mode_on) {
    const std::uint16_t seq = pMess.GetCode(1);
    if (seq != 0) Gwk.motp.Push(seq);  // a full queue drops it
    else UpdateMotionPlayer(1);
  }
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code63(MESSAGE_WK& pMess) {
  if (Gwk.minuku_mode_on) {
    pMess.index += 1;
    return 1;
  }
  if (!Gwk.motp.Empty() || MotionPlaying(Obj.pPlayerWk)) return 1;
  pMess.index += 1;
  return 0;
}

std::uint32_t Korvex::moji_code38(MESSAGE_WK& pMess) {
  PlVisibleSet(pMess.GetCode(1) != 0 ? 1 : 0);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code68(MESSAGE_WK& pMess) {
  if (OBJ_WORK* pl = Obj.pPlayerWk) pl->be_flag |= OBJ_WORK::BE_PALET_MONO;
  pMess.index += 1;
  return 0;
}

std::uint32_t Korvex::moji_code59(MESSAGE_WK& pMess) {
  if (pMess.mes_type == MESSAGE_WK::TYPE_MAINWIN) Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_talk_foa, false);
  pMess.index += 1;
  return 1;
}

std::uint32_t Korvex::moji_code5a(MESSAGE_WK& pMess) {
  if (pMess.mes_type == MESSAGE_WK::TYPE_MAINWIN) Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_wait_foa, false);
  pMess.index += 1;
  return 1;
}

std::uint32_t Korvex::moji_code4e(MESSAGE_WK& pMess) {
  // The low byte of meswk counts the frames left; 0 on the opcode's first frame.
  if ((pMess.meswk & 0xff) == 0) {
    Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_wait_foa, false);
    pMess.meswk |= pMess.GetCode(1);
  } else {
    --pMess.meswk;
  }
  if ((pMess.meswk & 0xff) != 0) return 1;
  Obj.KX_ObjMotionSetEx(Obj.pPlayerWk, Gwk.Def_wait_foa, false);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code31(MESSAGE_WK& pMess) {
  CharFadeSet(pMess.GetCode(1), pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}
