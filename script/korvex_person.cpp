// The person, the speaking character on the story screen: its placement on the player work,
// its motion queue, its fade and its visibility.
#include <algorithm>

#include "engine/korvex.h"

using kx::nitro::OBJ_WORK;

kx::nitro::OBJ_WORK* KorvexBgLinks::CharSetPos(std::uint32_t charNo, std::uint32_t seq, std::int16_t x,
                                               std::int16_t y, std::uint32_t be) {
  return k_.CharSetPos(charNo, seq, x, y, be);
}

OBJ_WORK* Korvex::CharSetPos(std::uint32_t chaNum, std::uint32_t seqId, std::int16_t x, std::int16_t y,
                             std::uint32_t be) {
  OBJ_WORK* pl = Obj.pPlayerWk;
  if (!pl) return nullptr;
  const auto character = static_cast<std::uint8_t>(chaNum & 0xff);
  if (character == 0) {
    pl->be_flag &= ~OBJ_WORK::BE_TRANS;
    pl->player_id = 0;
    return pl;
  }
  pl->be_flag |= be | OBJ_WORK::BE_MOVE | OBJ_WORK::BE_TRANS;
  pl->be_flag &= ~OBJ_WORK::BE_MOTION_STOP;
  pl->Bg_no = Bgwk[0].Bg256_no;
  pl->player_id = character;
  pl->pos_x = x;
  pl->pos_y = y;
  Obj.KX_ObjMotionSetEx(pl, seqId, true);
  return pl;
}

void Korvex::UpdateMotionPlayer(int mode) {
  auto& q = Gwk.motp;
  if (q.Empty()) return;
  OBJ_WORK* pl = Obj.pPlayerWk;
  if (mode == 0 && pl && (pl->be_flag & OBJ_WORK::BE_MOVE)) return;
  // The next page's talk motion is the last motion played.
  Gwk.Def_talk_foa = q.Pop();
  Obj.KX_ObjMotionSetEx(pl, Gwk.Def_talk_foa, true);
}

void Korvex::CharFadeSet(std::uint32_t sw, std::uint32_t spd) {
  OBJ_WORK* pl = Obj.pPlayerWk;
  if ((sw & 0xff00) || !pl || Reg.BLDY == 16 || (pl->be_flag & OBJ_WORK::BE_FADE)) return;
  if (sw & 1) {
    pl->be_flag &= ~(OBJ_WORK::BE_FADE_OUT2 | OBJ_WORK::BE_FADE_OUT);
    Gwk.Fade_speed = 16;
  } else if (sw & 4) {
    // A person already faded out blends again from where the level stands.
    if (!(pl->be_flag & OBJ_WORK::BE_FADE_OUT)) {
      pl->be_flag |= OBJ_WORK::BE_FADE_OUT | OBJ_WORK::BE_FADE_OUT2;
      Gwk.Fade_speed = 0;
    }
  } else {
    return;
  }
  KX_CellAnimSetObjMode(pl->pCellAnim, 1);
  pl->be_flag |= OBJ_WORK::BE_TRANS | OBJ_WORK::BE_FADE;
  Gwk.Fade_time = static_cast<std::uint8_t>(spd);
  Gwk.Fade_timer = 0;
  Reg.BLDCNT = 0x940;
  // The level is shared with the screen fades, which may leave it past 16.
  const int level = std::min<int>(Gwk.Fade_speed, 16);
  Reg.BLDALPHA = static_cast<std::uint16_t>((level << 8) | (16 - level));
  Obj.playerPartsSetObjMode(1, 0xffffffffu, OBJ_WORK::BE_TRANS | OBJ_WORK::BE_FADE);
}

void Korvex::PlVisibleSet(std::uint32_t flag) {
  OBJ_WORK* pl = Obj.pPlayerWk;
  if (!pl) return;
  if (flag == 1) pl->be_flag |= OBJ_WORK::BE_TRANS;
  else pl->be_flag &= ~OBJ_WORK::BE_TRANS;
}
