/*
 * Runs the explanation slide as a small state machine in the window state and draws the bouncing
 * arrows. disp_sw_expl is meant to be called once a frame: it moves from step 0 through 1 and 2 to
 * 3 by itself, while the exit and off steps are entered by outside code setting the step number.
 * The slide counter drives the object, the background scroll and the text plate together. The
 * arrows share the engine's frame timer, so they swing in step.
 */
#include "subwindow/sw_expl.h"

#include "engine/korvex.h"
#include "tables/generated/engine_display_data.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::subwindow {

namespace {

// An object that does not exist is skipped, so the slide keeps counting without it.
void SetObjY(Korvex& k, std::uint32_t id, std::int16_t y) {
  if (auto* w = k.KX_FindObjWork(id)) w->pos_y = y;
}

// Counts the slide on; answers whether it has arrived.
bool Slide(kx::engine::SUB_WINDOW_WK& sw) {
  if (sw.sw_expl_pos < SW_EXPL_SLIDE) ++sw.sw_expl_pos;
  return sw.sw_expl_pos >= SW_EXPL_SLIDE;
}

}  // namespace

// The first call places the object at 120 and the next 24 raise the counter to 24. That last one
// returns 1 early, without the writes below the switch. Step 2 then finds the counter full and
// returns 1 on the following call, so the final scroll and plate positions are written from step 3
// on.
std::uint8_t disp_sw_expl(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, std::uint32_t d) {
  switch (sw.sw_expl_rtn_no) {
    case SW_EXPL_RNO_INIT:
      k.Obj.KX_ObjSet(d);
      sw.sw_expl_pos = 0;
      sw.sw_expl_rtn_no = 1;
      break;
    case 1:
      if (Slide(sw)) {
        SetObjY(k, d, 96);
        k.Obj.KX_ObjSet(SW_EXPL_FRAME_OBJ);
        sw.sw_expl_rtn_no = SW_EXPL_RNO_DISP_ON;
        return 1;
      }
      break;
    case SW_EXPL_RNO_DISP_ON:
      if (Slide(sw)) {
        SetObjY(k, d, 96);
        SetObjY(k, SW_EXPL_FRAME_OBJ, 96);
        sw.sw_expl_rtn_no = SW_EXPL_RNO_DISP_NOW;
        return 1;
      }
      break;
    case SW_EXPL_RNO_EXIT:
      // Zeroing the counter lets the code below the switch return the scroll and plate to rest.
      // The step number stays as it is, so this repeats until a caller changes it.
      sw.sw_expl_pos = 0;
      k.Obj.KX_ObjKill(d);
      k.Obj.KX_ObjKill(SW_EXPL_FRAME_OBJ);
      break;
    case SW_EXPL_RNO_DISP_OFF:
      sw.sw_expl_pos = 0;
      SetObjY(k, SW_EXPL_FRAME_OBJ, 120);
      break;
    default: break;  // showing: only the position below
  }
  // At the full count this gives 120 - 24 = 96, the same height the arrival steps set directly.
  SetObjY(k, d, static_cast<std::int16_t>(120 - sw.sw_expl_pos));
  // Object 39 slides alone; the story screen's scroll and text plate stay put.
  if (d != 39) {
    k.Reg.BG1VOFS = static_cast<std::uint16_t>(sw.sw_expl_pos);
    // The plate rises from 134 to 110 with Language_flag 1, otherwise from 148 to 124.
    k.Mess.plate_pos_y = static_cast<std::int16_t>((k.Gwk.Language_flag == 1 ? 134 : 148) - sw.sw_expl_pos);
  }
  return 0;
}

std::uint8_t DispSwExplCom(Korvex& k, std::uint32_t d) { return disp_sw_expl(k, k.SwWk, d); }

namespace {

// The arrows' bounce: a row of the table by the frame counter, halved towards zero.
int Bounce(const Korvex& k) { return kx::tables::triangle_3d_pos[(k.Gwk.System_timer % 36) / 2] / 2; }

void Triangle(Korvex& k, int x, int y, int frame, int flipH, float rotation) {
  k.Sprite.sprite_disp_anm(kx::tables::SPRITE_TRIANGLE, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                           frame, 0, 0, 100, 0, flipH, 0, rotation);
}

}  // namespace

// The table row is the timer modulo 36, halved: rows 0 to 17, two ticks each. The sign decides the
// direction of the swing: the flipped arrow subtracts it from x, and the one turned by 90 degrees
// subtracts it from y.
void disp_poly_triangle(Korvex& k, std::int16_t x, int frame) { Triangle(k, x + Bounce(k), 664, frame, 0, 0); }
void disp_poly_triangle2_l(Korvex& k, std::int16_t x) { Triangle(k, x - Bounce(k), 664, 0, 1, 0); }
void disp_poly_triangle2_r(Korvex& k, std::int16_t x) { Triangle(k, x + Bounce(k), 664, 0, 0, 0); }
void disp_poly_triangle_u(Korvex& k, std::int16_t x) { Triangle(k, x, 656 - Bounce(k), 0, 0, 90); }

}  // namespace kx::subwindow
