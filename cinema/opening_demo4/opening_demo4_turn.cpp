// The fourth opening demo's cut 6: two backgrounds turn and slide into place on the story
// screen's affine layer, each followed by a flash.
#include "cinema/opening_demo4/opening_demo4.h"
#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;

constexpr std::uint32_t DISP_MODE_AFFINE = 3, DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800;
constexpr int BGCNT2_BG3 = 27;
constexpr std::uint16_t SE_FLASH = 155, SE_TURN = 152;
constexpr std::int32_t CENTRE_X = 128, CENTRE_Y = 96, SCALE_ONE = 4096;

// Per frame, as the data tables derive them: (start - end) / move time.
constexpr std::int32_t CUT06_BG_ROT_SPEED1 = (t::CUT06_BG_ROT_END1 - t::CUT06_BG_ROT_START1) / t::CUT06_MOVE_TIME1;
// Taken as start minus end, against end minus start for the first, so both speeds are positive:
// Motion1 adds its speed and Motion2 subtracts.
constexpr std::int32_t CUT06_BG_ROT_SPEED2 = (t::CUT06_BG_ROT_START2 - t::CUT06_BG_ROT_END2) / t::CUT06_MOVE_TIME2;
constexpr std::int32_t CUT06_BG_MOVE_SPEEDX1 = (t::CUT06_BG_START_POS_X1 - t::CUT06_BG_END_POS_X1) / t::CUT06_MOVE_TIME1;
constexpr std::int32_t CUT06_BG_MOVE_SPEEDY1 = (t::CUT06_BG_START_POS_Y1 - t::CUT06_BG_END_POS_Y1) / t::CUT06_MOVE_TIME1;
constexpr std::int32_t CUT06_BG_MOVE_SPEEDX2 = (t::CUT06_BG_START_POS_X2 - t::CUT06_BG_END_POS_X2) / t::CUT06_MOVE_TIME2;
constexpr std::int32_t CUT06_BG_MOVE_SPEEDY2 = (t::CUT06_BG_START_POS_Y2 - t::CUT06_BG_END_POS_Y2) / t::CUT06_MOVE_TIME2;
// The divisions drop their remainder, so repeated steps need not land exactly on the end values;
// the motions set those themselves.
static_assert(CUT06_BG_ROT_SPEED1 == 106 && CUT06_BG_ROT_SPEED2 == 142);
static_assert(CUT06_BG_MOVE_SPEEDX1 == -10251 && CUT06_BG_MOVE_SPEEDY1 == -14546);
static_assert(CUT06_BG_MOVE_SPEEDX2 == 12939 && CUT06_BG_MOVE_SPEEDY2 == -14979);

constexpr OP4_BGID_TBL kFirstBg{t::CKEY2D_SCN_OP406_00}, kSecondBg{t::CKEY2D_SCN_OP406_01};

// Positions are kept in 1/4096 of a pixel and shifted down to whole ones: 10251 gives 2, and
// -10251 gives -3, as the shift rounds down.
void Offset(kx::graphics::AFFINE_BG_PRM& p, std::int32_t x, std::int32_t y) { p.PosX = x >> 12, p.PosY = y >> 12; }

void Start(kx::graphics::AFFINE_BG_PRM& p, std::uint16_t angle, std::int32_t x, std::int32_t y) {
  p.Scale = SCALE_ONE, p.Angle = angle, p.RotPosX = CENTRE_X, p.RotPosY = CENTRE_Y;
  Offset(p, x, y);
}

// One frame of the first motion: true when both the turn and the slide are done.
bool Motion1(OPDEMO04_WK& w) {
  auto& p = w.ABgPrm[0];
  bool turned = false, moved = false;
  // The turn ends by 16-bit overflow: 65500 + 106 wraps to 70, and an angle below the start value
  // is taken as having wrapped.
  p.Angle = static_cast<std::uint16_t>(p.Angle + CUT06_BG_ROT_SPEED1);
  if (p.Angle < t::CUT06_BG_ROT_START1) {
    p.Angle = 0;
    turned = true;
  }
  // Subtracting the negative speed moves x up by 10251 a frame, about 2.5 pixels. Only x is
  // tested: when the next x would pass its end, both x and y are set to their end values.
  const std::int32_t d = w.ObjPosX - CUT06_BG_MOVE_SPEEDX1;
  if (t::CUT06_BG_END_POS_X1 < d) {
    // ObjPosX is left as it was, so the same test passes again on later frames and the slide stays
    // finished while the turn catches up.
    Offset(p, t::CUT06_BG_END_POS_X1, t::CUT06_BG_END_POS_Y1);
    moved = true;
  } else {
    w.ObjPosX = d;
    w.ObjPosY -= CUT06_BG_MOVE_SPEEDY1;
    Offset(p, w.ObjPosX, w.ObjPosY);
  }
  return turned && moved;
}

// The mirror of Motion1: the angle falls until it wraps below 0, as 100 - 142 gives 65494, above
// the start value, and x falls by 12939 a frame until it would pass its end. y still rises, by
// 14979.
bool Motion2(OPDEMO04_WK& w) {
  auto& p = w.ABgPrm[0];
  bool turned = false, moved = false;
  p.Angle = static_cast<std::uint16_t>(p.Angle - CUT06_BG_ROT_SPEED2);
  if (p.Angle > t::CUT06_BG_ROT_START2) {
    p.Angle = 0;
    turned = true;
  }
  const std::int32_t d = w.ObjPosX - CUT06_BG_MOVE_SPEEDX2;
  if (d < t::CUT06_BG_END_POS_X2) {
    Offset(p, t::CUT06_BG_END_POS_X2, t::CUT06_BG_END_POS_Y2);
    moved = true;
  } else {
    w.ObjPosX = d;
    w.ObjPosY -= CUT06_BG_MOVE_SPEEDY2;
    Offset(p, w.ObjPosX, w.ObjPosY);
  }
  return turned && moved;
}

}  // namespace

void OpeningDemo4::OpDemo4_Cut06(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 10> steps = {
      &OpeningDemo4::Cut06Start,  &OpeningDemo4::Cut06Motion1, &OpeningDemo4::Cut06Flash1, &OpeningDemo4::Cut06Wait1,
      &OpeningDemo4::Cut06Second, &OpeningDemo4::Cut06Motion2, &OpeningDemo4::Cut06Flash2, &OpeningDemo4::Cut06Wait2,
      &OpeningDemo4::Cut06White,  &OpeningDemo4::CutDone};
  RunSteps(mess, steps);
  // The motions only change the parameters in the record; the registers get them here, after the
  // step has run, so a motion needs no register write of its own.
  if (auto* w = dynamic_cast<OPDEMO04_WK*>(mess.pOpDemoWk.get()))
    kx::graphics::SetAffineBGPrmBG3PA(k_.Reg, w->ABgPrm[0]);
}

void OpeningDemo4::Cut06BgLoad(const OP4_BGID_TBL& bg) { Load(bg.ScnID, Layer::VTD_GXS_LOADBG3SCR); }

void OpeningDemo4::Cut06BgInit(OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  r.DISPCNT &= ~(DISP_BG0 | DISP_BG1 | DISP_BG2);
  r.DISPCNT |= DISP_MODE_AFFINE;
  r.BG3CNT = 0x464B;
  Cut06BgLoad(kFirstBg);
  w.ObjPosX = t::CUT06_BG_START_POS_X1;
  w.ObjPosY = t::CUT06_BG_START_POS_Y1;
  Start(w.ABgPrm[0], t::CUT06_BG_ROT_START1, w.ObjPosX, w.ObjPosY);
  kx::graphics::SetAffineBGPrmBG3PA(r, w.ABgPrm[0]);
  r.BG3HOFS2 = r.BG3VOFS2 = 0;
  k_.Bg.Bgcnt_set(BGCNT2_BG3);
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3SCR);
}

void OpeningDemo4::Cut06Start(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  k_.Gwk.disp_select_flag = 1;
  Cut06BgInit(w);
  // The first background starts 30 frames into its motion.
  auto& p = w.ABgPrm[0];
  // Thirty frames add 3180 to the angle and 307530 to x, about 75 pixels.
  p.Angle = static_cast<std::uint16_t>(p.Angle + CUT06_BG_ROT_SPEED1 * t::CUT06_START_TIME1);
  w.ObjPosX -= CUT06_BG_MOVE_SPEEDX1 * t::CUT06_START_TIME1;
  w.ObjPosY -= CUT06_BG_MOVE_SPEEDY1 * t::CUT06_START_TIME1;
  // Start placed the picture at the position before the jump, so the offset has to be worked out
  // again.
  Offset(p, w.ObjPosX, w.ObjPosY);
  w.Timer = 0;
  mess.op_rno_1 = 1;
}

// Shared by both motions, hence the relative step: 1 goes to 2 and 5 to 6. The motion has already
// run when this is entered, as it is evaluated for the done argument.
void OpeningDemo4::Cut06StepRule(MESSAGE_WK& mess, OPDEMO04_WK& w, bool done, std::uint32_t seTime) {
  // Kept as it is: both motions end before the sound's time, so it never plays.
  if (w.Timer == seTime) k_.Se_play(SE_TURN);
  ++w.Timer;
  if (!done) return;
  w.Timer = 0;
  ++mess.op_rno_1;
}

void OpeningDemo4::Cut06Motion1(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  Cut06StepRule(mess, w, Motion1(w), t::CUT06_SE_TIME1);
}

void OpeningDemo4::Cut06Motion2(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  Cut06StepRule(mess, w, Motion2(w), t::CUT06_SE_TIME2);
}

// Both flashes use this; Timer arrives at 0 from Cut06StepRule, and the sprite kept in pObjWk[0]
// is what Cut06WaitFlash watches.
void OpeningDemo4::Cut06Flash(MESSAGE_WK& mess, OPDEMO04_WK& w, std::uint16_t objId) {
  if (w.Timer < static_cast<std::uint32_t>(t::CUT06_WAIT_TIME1)) {
    ++w.Timer;
    return;
  }
  w.pObjWk[0] = SetObject(objId);
  k_.Se_play(SE_FLASH);
  ++mess.op_rno_1;
  w.Timer = 0;
}

// objId has to be the one given to Cut06Flash, since the kill goes by id while the wait goes by
// pointer.
void OpeningDemo4::Cut06WaitFlash(MESSAGE_WK& mess, OPDEMO04_WK& w, std::uint16_t objId) {
  if (!Finished(w.pObjWk[0])) return;
  k_.Obj.KX_ObjKill(objId);
  w.pObjWk[0] = nullptr;
  ++mess.op_rno_1;
}

void OpeningDemo4::Cut06Flash1(MESSAGE_WK& mess, OPDEMO04_WK& w) { Cut06Flash(mess, w, t::OBJID_OP406_020); }
void OpeningDemo4::Cut06Wait1(MESSAGE_WK& mess, OPDEMO04_WK& w) { Cut06WaitFlash(mess, w, t::OBJID_OP406_020); }
void OpeningDemo4::Cut06Flash2(MESSAGE_WK& mess, OPDEMO04_WK& w) { Cut06Flash(mess, w, t::OBJID_OP406_021); }
void OpeningDemo4::Cut06Wait2(MESSAGE_WK& mess, OPDEMO04_WK& w) { Cut06WaitFlash(mess, w, t::OBJID_OP406_021); }

void OpeningDemo4::Cut06Second(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer < static_cast<std::uint32_t>(t::CUT06_WHITE_WAIT_TIME1)) {
    ++w.Timer;
    return;
  }
  Cut06BgLoad(kSecondBg);
  w.ObjPosX = t::CUT06_BG_START_POS_X2;
  w.ObjPosY = t::CUT06_BG_START_POS_Y2;
  auto& p = w.ABgPrm[0];
  Start(p, t::CUT06_BG_ROT_START2, w.ObjPosX, w.ObjPosY);
  k_.Reg.DISPCNT |= DISP_BG3;
  // The second one starts 25 frames into its motion.
  p.Angle = static_cast<std::uint16_t>(p.Angle - CUT06_BG_ROT_SPEED2 * t::CUT06_START_TIME2);
  w.ObjPosX -= CUT06_BG_MOVE_SPEEDX2 * t::CUT06_START_TIME2;
  w.ObjPosY -= CUT06_BG_MOVE_SPEEDY2 * t::CUT06_START_TIME2;
  k_.Reg.BRIGHT = 0;
  w.Timer = 0;
  mess.op_rno_1 = 5;
}

void OpeningDemo4::Cut06White(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer < static_cast<std::uint32_t>(t::CUT06_WHITE_WAIT_TIME1)) {
    ++w.Timer;
    return;
  }
  k_.Reg.BRIGHT = 0;
  w.Timer = 0;
  mess.op_rno_1 = 9;
}

}  // namespace kx::cinema
