// The park of the rain scene in the second opening demo: the park background conducts the
// stall, the two figures, the shadow and the 2D wheel; the rain and the 3D wheel run beside it.
#include <algorithm>
#include <cmath>
#include <string>

#include "display/graphics/affine_bg.h"
#include "display/graphics/model3d_interp.h"
#include "engine/korvex.h"
#include "engine/opening_demo_records.h"
#include "platform/log.h"
#include "scenario/opening_park.h"
#include "scenario/scene_object_programs.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using kx::engine::BG_SCROLL_WK;
using kx::engine::OPDEMO_WHEEL_WK;

namespace {

// The park's pieces: the 2D wheel, the stall, the far and the near figure, the shadow.
constexpr std::uint16_t OBJID_OP2WHEEL2D = t::OBJID_OP2WHEEL2, OBJID_OP2YATAI = t::OBJID_OP216_020,
                        OBJID_OP2KAZURA_B = t::OBJID_OP216_021, OBJID_OP2KAZURA = t::OBJID_OP216_022,
                        OBJID_OP2SHADOW = t::OBJID_OP216_023;
constexpr std::uint16_t SEQ_KAZURA_STOP = 1169;
constexpr std::uint32_t MODEL_OP2WHEEL = 63;
// PARK_COLUMN is one 8-pixel tile column in 1/4096 pixel, 8 * 4096 = 32768. PARK_SPEED is a
// divisor of the frame timer, so a larger value scrolls more slowly.
constexpr std::int32_t PARK_SPEED = 7, PARK_COLUMN = 32768, PARK_STOP_COLUMN = 19, PARK_HOLD = 100;
constexpr std::int32_t WHEEL_DARK_FRAMES = 336, WHEEL_TURN_SPEED = 100, WHEEL_TURN_BRAKE = 11;

std::uint32_t Timer(const Korvex& k) { return k.Gwk.System_timer; }
std::int32_t Word(OBJ_WORK& w, std::size_t i) { return static_cast<std::int32_t>(w.free32().Get(i)); }
void SetWord(OBJ_WORK& w, std::size_t i, std::int32_t v) { w.free32().Set(i, static_cast<std::uint32_t>(v)); }
std::int16_t Signed(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// A piece the park conducts is skipped when it is not there.
void SetStep(Korvex& k, std::uint16_t objId, std::uint8_t step) {
  if (OBJ_WORK* p = k.KX_FindObjWork(objId)) p->rno0 = step;
}

// Scale is fixed point with 4096 as 1.0. The stored scales and the matrix are set together so that
// they agree.
void CellScale(OBJ_WORK& w, std::int32_t scale, std::uint16_t theta) {
  auto& info = w.pCellAnim.info;
  info.scaleX = info.scaleY = scale;
  Layer::VnsCellAffineCalc(info.mtx, scale, scale, theta);
}

std::int32_t Trunc(float v) { return static_cast<std::int32_t>(std::trunc(v)); }

void ParkZoom(Korvex& k, const BG_SCROLL_WK& r, std::int32_t pos) {
  kx::graphics::SetAffineBGPrmSet0e(k.Reg, r.Scale, static_cast<std::uint32_t>(pos));
}

// The fine scroll of the zoomed park, a column at a time; true when the park stopped here.
bool ParkScroll(Korvex& k, OBJ_WORK& w, BG_SCROLL_WK& r) {
  const float f = static_cast<float>(r.Scale) / 4096.0f;
  bool stopped = false;
  // Speed is a divisor here and must not be 0. With 7 the park moves on one frame in seven.
  if (Timer(k) % r.Speed == 0) {
    --k.Reg.BG3HOFS;
    --k.Reg.BG2HOFS;
    // Dividing by the zoom makes each step one pixel on screen at any scale. At 1.0 it takes off
    // 4096, at 5734 (1.4) only 2925.
    r.BgHOfs -= Trunc(4096.0f / f);
    // Less than one scaled pixel is left, so the column is used up. At 1.0 that takes 8 steps from
    // 32768.
    if ((Trunc(f * static_cast<float>(r.BgHOfs)) >> 12) <= 0) {
      k.Reg.BG3HOFS = 8;
      // Added, not assigned, so the remainder of the old column carries into the next one.
      r.BgHOfs += PARK_COLUMN;
      // The test is for equality, so PosX has to come down to 19 from above. The wheel starts
      // braking on the same frame as the park.
      if (--r.PosX == PARK_STOP_COLUMN) {
        SetStep(k, OBJID_OP2WHEEL2D, 3);
        w.rno0 = 3;
        stopped = true;
      }
    }
  }
  // Fine part and whole columns are both scaled before the shift to pixels. At scale 4096 with
  // PosX 20 and BgHOfs 32768 this gives (32768 + 655360) >> 12 = 168.
  ParkZoom(k, r, (Trunc(f * static_cast<float>(r.BgHOfs)) + r.Scale * r.PosX * 8) >> 12);
  return stopped;
}

}  // namespace

// Steps 0 to 2 set up, zoom out and scroll, step 3 slows down until the wheel has stopped, step 4
// holds the picture, step 5 scrolls on to the edge and step 6 rests. The other pieces are moved on
// by writing their rno0, so the step numbers used here must match the cases in their own methods.
void Set0e(Korvex& k, OBJ_WORK& w) {
  auto* r = w.pPrt.Get<BG_SCROLL_WK>();
  if (!r) {
    plat::LogError("park: made without its scroll record; put away");
    k.KX_PutObjWork(&w);
    return;
  }
  switch (w.rno0) {
    case 0:
      r->Scale = ALL_INIT_SCALE;
      r->Speed = PARK_SPEED;
      k.Vram_trans_set_bg("bg_op216_00", Layer::VTD_GXS_LOADBG3SCR, 1, 1);
      k.Reg.BG3HOFS = k.Reg.BG3VOFS = 0;
      w.cnt0 = 0;
      r->BgHOfs = PARK_COLUMN;
      ParkZoom(k, *r, (Trunc(static_cast<float>(r->Scale) / 4096.0f * static_cast<float>(r->BgHOfs)) +
                       r->Scale * r->PosX * 8) >> 12);
      w.rno0 = 1;
      break;
    case 1:
      // The park already scrolls while it zooms out.
      r->Scale -= YATAI_SCALE_SPEED;
      // From 5734 in steps of 5 the zoom takes 328 frames and is then held at exactly 4096. The
      // stall and the near figure use the same constants and so keep pace.
      if (r->Scale <= 4095) {
        r->Scale = 4096;
        SetStep(k, OBJID_OP2SHADOW, 2);
        w.rno0 = 2;
      }
      // Runs after the step was set to 2, so that a stop found in the same frame can still
      // overwrite it with 3.
      ParkScroll(k, w, *r);
      break;
    case 2: ParkScroll(k, w, *r); break;
    case 3:
      // Raising the divisor every fourth frame makes the steps ever rarer. This step has no exit
      // of its own: the wheel sets step 4 once it stands still.
      if ((Timer(k) & 3) == 0) ++r->Speed;  // the scroll slows down
      if (Timer(k) % r->Speed == 0) {
        --k.Reg.BG3HOFS;
        if (Signed(k.Reg.BG3HOFS) <= 0) {
          k.Reg.BG3HOFS = 8;
          --r->PosX;
        }
        // BG3HOFS now supplies the fine part in place of BgHOfs. The change of column does not
        // jump: 0 + 19 * 8 and 8 + 18 * 8 are both 152.
        ParkZoom(k, *r, Signed(k.Reg.BG3HOFS) + r->PosX * 8);
      }
      break;
    case 4:
      // After 100 frames all pieces are released together, so that they slide along with the
      // background.
      if (++w.cnt0 == PARK_HOLD) {
        SetStep(k, OBJID_OP2WHEEL2D, 5);
        SetStep(k, OBJID_OP2YATAI, 3);
        SetStep(k, OBJID_OP2KAZURA_B, 1);
        SetStep(k, OBJID_OP2KAZURA, 3);
        SetStep(k, OBJID_OP2SHADOW, 3);
        w.rno0 = 5;
      }
      break;
    case 5:
      // One pixel every frame without the timer, matching the ++pos_x of the released pieces.
      --k.Reg.BG3HOFS;
      --k.Reg.BG2HOFS;
      if (Signed(k.Reg.BG3HOFS) <= 0) {
        k.Reg.BG3HOFS = 8;
        // PosX ends at -1 with BG3HOFS at 8, which makes the last position 8 - 8 = 0. The pieces
        // go to steps in which they no longer move.
        if (--r->PosX < 0) {
          SetStep(k, OBJID_OP2WHEEL2D, 6);
          SetStep(k, OBJID_OP2YATAI, 4);
          SetStep(k, OBJID_OP2KAZURA_B, 2);
          SetStep(k, OBJID_OP2KAZURA, 4);
          SetStep(k, OBJID_OP2SHADOW, 2);
          w.rno0 = 6;
        }
      }
      ParkZoom(k, *r, Signed(k.Reg.BG3HOFS) + r->PosX * 8);
      break;
    default: break;
  }
}

void Set0dWheelLuminosity(OBJ_WORK& w, float brightness) {
  if (w.pCellAnim.animCtrl) w.pCellAnim.animCtrl->SetBrightnessSoft(brightness);
}

// The wheel sets steps 1, 2 and 4 itself, while 3, 5 and 6 come from the park. In steps 4 and 6 it
// rests.
void Set0d(Korvex& k, OBJ_WORK& w) {
  // Words: angle, scale, turning speed, darkening.
  auto turn = [&] {
    SetWord(w, 0, Word(w, 0) + Word(w, 2));
    // The angle word may grow without limit, as the cast keeps only its low 16 bits: 100 becomes
    // 65436.
    CellScale(w, Word(w, 1), static_cast<std::uint16_t>(-Word(w, 0)));
  };
  switch (w.rno0) {
    case 0:
      SetWord(w, 0, 0);
      SetWord(w, 1, 4096);
      SetWord(w, 2, WHEEL_TURN_SPEED);
      SetWord(w, 3, 0);
      w.pPrt = &w.pCellAnim.info;
      w.pCellAnim.info.rsMode = 1;
      CellScale(w, 4096, 0);
      w.rno0 = 1;
      return;
    case 1: {
      // From 4096 in steps of 3 the minimum of 3085 is clamped on the 338th frame, just after the
      // darkening is complete.
      std::int32_t scale = Word(w, 1) - WHEEL_SCALE_SPEED;
      if (scale < WHEEL_MIN_SCALE) {
        scale = WHEEL_MIN_SCALE;
        w.rno0 = 2;
      }
      SetWord(w, 1, scale);
      const std::int32_t dark = std::min(Word(w, 3) + 1, WHEEL_DARK_FRAMES);
      SetWord(w, 3, dark);
      // Brightness runs from 0 down to -1.0. After 168 of the 336 frames it is -0.5.
      Set0dWheelLuminosity(w, -static_cast<float>(dark) / WHEEL_DARK_FRAMES);
      turn();
      return;
    }
    case 2: turn(); return;
    case 3:
      if ((Timer(k) & 3) == 0) {
        // Ten brakings, about 40 frames, bring 100 to -10, which is set to 0 so that the wheel
        // never turns backwards.
        SetWord(w, 2, Word(w, 2) - WHEEL_TURN_BRAKE);
        if (Word(w, 2) <= 0) {
          SetWord(w, 2, 0);
          w.rno0 = 4;
          // Ends the park's slowing scroll and starts its hold.
          SetStep(k, t::OBJID_OP2PARK, 4);
        }
      }
      turn();
      return;
    case 5: ++w.pos_x; return;
    default: return;
  }
}

namespace {

// The stall and the near figure shrink with the park from 1.4 to 1.0.
bool ShrinkWithPark(OBJ_WORK& w) {
  // Returns true when the step was handled here. False leaves the frame to the caller, which Set10
  // uses for its wait in step 2.
  if (w.rno0 == 0) {
    SetWord(w, 0, ALL_INIT_SCALE);
    w.pPrt = &w.pCellAnim.info;
    w.pCellAnim.info.rsMode = 3;
    CellScale(w, ALL_INIT_SCALE, 0);
    w.rno0 = 1;
    return true;
  }
  if (w.rno0 == 1) {
    std::int32_t scale = Word(w, 0) - YATAI_SCALE_SPEED;
    if (scale <= 4095) {
      scale = 4096;
      w.rno0 = 2;
    }
    SetWord(w, 0, scale);
    CellScale(w, scale, 0);
    return true;
  }
  if (w.rno0 == 3) {
    ++w.pos_x;
    return true;
  }
  return false;
}

}  // namespace

void Set0f(Korvex&, OBJ_WORK& w) { ShrinkWithPark(w); }

void Set10(Korvex& k, OBJ_WORK& w) {
  // The frame that ends the shrinking still returns true, so the count below starts one call
  // later. If the park sends step 3 before the count is reached, the stop sequence is not played.
  if (ShrinkWithPark(w) || w.rno0 != 2) return;
  if (Word(w, 1) == k.KAZURA_STOP_TIME) k.KX_CellAnimSetupEx(w.pCellAnim, OBJID_OP2KAZURA, SEQ_KAZURA_STOP);
  SetWord(w, 1, Word(w, 1) + 1);
}

void Set11(Korvex&, OBJ_WORK& w) {
  if (w.rno0 == 1) ++w.pos_x;
}

void Set27(Korvex& k, OBJ_WORK& w) {
  switch (w.rno0) {
    case 0:
      // The shadow rises a pixel every tenth frame.
      SetWord(w, 0, w.pos_y * 4096);
      if (Timer(k) % t::SET27_SPEED_Y_INTERVAL == 0) {
        // The height is taken from pos_y anew each time, so no fraction of a pixel builds up
        // between moves.
        SetWord(w, 0, Word(w, 0) - static_cast<std::int32_t>(t::SET27_SPEED_Y));
        w.pos_y = static_cast<std::int16_t>(Word(w, 0) >> 12);
      }
      break;
    case 3: ++w.pos_x; break;
    default: break;
  }
}

// Loads three rain pictures in turn while the layer fades in and scrolls. Fading and scrolling go
// on in step 2, after the last picture is loaded.
void Set0c(Korvex& k, OBJ_WORK& w) {
  auto& reg = k.Reg;
  if (w.rno0 == 0) {
    k.Vram_trans_set_bg("bg_koame00", Layer::VTD_GXS_LOADBG2SCR, 1, 1);
    w.cnt0 = 0;
    w.rno0 = 1;
    return;
  }
  if (w.rno0 > 2) return;
  if (w.rno0 == 1) {
    if (w.cnt0 == t::RAIN_CHANGE_TIME1) k.Vram_trans_set_bg("bg_koame01", Layer::VTD_GXS_LOADBG2SCR, 1, 1);
    if (w.cnt0 == t::RAIN_CHANGE_TIME2) {
      k.Vram_trans_set_bg("bg_koame02", Layer::VTD_GXS_LOADBG2SCR, 1, 1);
      w.rno0 = 2;
    }
    ++w.cnt0;
  }
  const std::uint16_t first = reg.BLDALPHA & Layer::BLD_A_MASK;
  if (first < Layer::ALPHA_MAX) {
    if (Timer(k) % t::RAIN_FADE_INTERVAL == 0) {
      const std::uint16_t second = (reg.BLDALPHA >> 8) & Layer::BLD_A_MASK;
      // Moves one unit of weight from the second layer to the first: 3 and 13 become 4 and 12. The
      // mask keeps the second weight inside its own field.
      reg.BLDALPHA = static_cast<std::uint16_t>((first + 1) | ((second - 1) & Layer::BLD_A_MASK) << 8);
    }
  } else {
    w.rno1 = 1;  // the cut waits for this
    reg.BLDCNT = 0xD42;
    // The low field of this value is still at or above ALPHA_MAX, so later frames come back to
    // this branch and the ramp does not restart.
    reg.BLDALPHA = 0x71F;
  }
  reg.BG2HOFS = static_cast<std::uint16_t>(reg.BG2HOFS + t::RAIN_SCROLL_SPEED_X / 16);
  reg.BG2VOFS = static_cast<std::uint16_t>(reg.BG2VOFS - t::RAIN_SCROLL_SPEED_Y / 16);
  // The register transfer leaves the layers' blending to the demos: the ramp is pushed here.
  if (auto* story = k.G2S()) story->UpdateBGBlend(reg.BLDCNT, reg.BLDALPHA, reg.BLDY);
}

void Set0b(Korvex& k, OBJ_WORK& w) {
  auto* d = w.pPrt.Get<OPDEMO_WHEEL_WK>();
  if (!d) {
    plat::LogError("3D wheel: made without its demo record; put away");
    k.KX_PutObjWork(&w);
    return;
  }
  switch (w.rno0) {
    case 0: {
      k.Model.KX_Obj3dInit();
      static constexpr t::ModelLoadList kWheel = {MODEL_OP2WHEEL, 0xFFFFFFFF};
      d->pObj[0] = k.Model.KX_LoadModel(kWheel);
      if (d->pObj[0]) {
        const float s = 1.0f / 4096.0f;
        // The record holds 1/4096 units with the opposite sign: 8192 becomes -2.0.
        d->pObj[0]->pos = {-static_cast<float>(d->Pos.x) * s, -static_cast<float>(d->Pos.y) * s,
                           -static_cast<float>(d->Pos.z) * s};
      }
      w.rno0 = 1;
      break;
    }
    case 1:
      // A failed load leaves a null pointer here. The step still runs, without moving anything.
      if (auto* m = d->pObj[0]) {
        kx::graphics::KX_QuatRotZ(m->q, d->RotZSpeed);
        // The signed cast must come before the float: 0xFFFFF000 then moves the model by -1.0 and
        // not by over a million.
        m->pos.z += static_cast<float>(static_cast<std::int32_t>(d->TransZSpeed)) / 4096.0f;
      }
      k.Model.KX_DrawModels();
      break;
    case 2: k.Model.KX_DrawModels(); break;
    default: break;
  }
}

}  // namespace kx::scenario
