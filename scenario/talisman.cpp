// The amulet: object 26 over the talk window while a talk topic is locked.
#include "scenario/talisman.h"

#include <algorithm>

#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_models_data.h"

namespace kx::scenario {
namespace {

using kx::graphics::OBJ3D_WORK;
using kx::nitro::OBJ_WORK;

constexpr int TP_TALISMAN = 211, TP_UDEWAICON_BASE = 224;
constexpr int ICON_X = 101;
constexpr std::uint32_t SLIDE_IN = 20, SLIDE_STEP = 4;
constexpr std::uint8_t ICON_FRAMES = 6;
constexpr std::uint32_t FRAME_EVERY = 6;
// Four pictures played forth and back, so the first and last are shown once per round and the
// middle two twice.
constexpr int kIconU[ICON_FRAMES] = {0, 192, 384, 576, 384, 192};
constexpr std::int32_t DEPTH_ICON = 0x7000;
constexpr std::int32_t DEPTH_BASE = static_cast<std::int32_t>(0xFFECF000u);
constexpr int ALPHA_FULL = 31, SCALE_ONE = 4096;
constexpr std::uint32_t SE_THROW = 79;
constexpr std::uint8_t RNO_SLIDE_OUT = 255;
constexpr std::uint8_t HOLD_FRAMES = 60;
constexpr float MODEL_START_Y = 8.8f, MODEL_SCALE = 0.27f, MODEL_REST_Y = 1.5f, MODEL_GONE_Y = 12;

}  // namespace

// The work's model while the model service still holds it.
OBJ3D_WORK* CharmModel(Korvex& k, const OBJ_WORK& w) {
  OBJ3D_WORK* m = w.pTgt.Get<OBJ3D_WORK>();
  if (!m) return nullptr;
  // The stored pointer is only compared with the held models, not followed, so one whose model has
  // been released gives null. Callers must handle that.
  for (const auto& held : k.Model.Obj3DWork)
    if (held.get() == m) return m;
  return nullptr;
}

namespace {

void Draw(Korvex& k, int tp, std::int32_t z, int w, int h, int u, float y) {
  using P = kx::graphics::KorvexPoly;
  const auto& row = kx::tables::tp_poly_info_tbl[static_cast<std::size_t>(tp)];
  k.Poly.DispPolyCommon(tp, ICON_X, y, z, w, h, 0, 0, 0, SCALE_ONE, u, 0, row.w, row.h, ALPHA_FULL, P::ROW, P::ROW,
                        P::ROW, false, -1, false);
}
// Turns the slide value 0 to 20 into a top edge of -20 to 0. The casts come before the subtraction
// because unsigned values would wrap below zero.
float Top(OBJ_WORK& w) { return static_cast<float>(static_cast<int>(w.free32().udewa_y()) - static_cast<int>(SLIDE_IN)); }
void DrawIcon(Korvex& k, OBJ_WORK& w) { Draw(k, TP_TALISMAN, DEPTH_ICON, 48, 32, kIconU[w.cnt0 % ICON_FRAMES], Top(w)); }
void DrawBase(Korvex& k, OBJ_WORK& w) { Draw(k, TP_UDEWAICON_BASE, DEPTH_BASE, 54, 20, 0, Top(w)); }

void Slide(OBJ_WORK& w, int by) {
  // Worked out in signed numbers so that a negative step stops at 0. At 4 per call, the full way
  // takes five calls.
  const int y = std::clamp(static_cast<int>(w.free32().udewa_y()) + by, 0, static_cast<int>(SLIDE_IN));
  w.free32().set_udewa_y(static_cast<std::uint32_t>(y));
}

// The model is released while pTgt still leads to it, then the pointer is dropped and the work put
// away. Callers must not draw the work afterwards.
void End(Korvex& k, OBJ_WORK& w) {
  if (OBJ3D_WORK* m = CharmModel(k, w)) k.Model.KX_PutObj3d(m);
  w.pTgt = nullptr;
  k.KX_PutObjWork(&w);
}

void Spin(Korvex& k, OBJ3D_WORK* m, std::uint32_t angle) {
  if (!m) return;
  kx::graphics::KX_QuatRotY(m->q, angle);
  k.Model.KX_DrawModels();
}

}  // namespace

int TalismanClickCheck(Korvex& k) {
  OBJ_WORK* w = k.KX_FindObjWork(kx::tables::OBJID_TALISMAN);
  // A click counts only once the icon has fully slid in. It merely sets rno1, which step 1 of
  // Set2e picks up when it next runs.
  if (!w || w->free32().udewa_y() != SLIDE_IN) return 0;
  const auto& base = kx::tables::tp_poly_info_tbl[TP_UDEWAICON_BASE];
  const bool x = (k.Joy.trg & Korvex::PAD_BUTTON_X) != 0;
  if (!x && !k.TP_Check_Click(ICON_X, 0, base.w / 4, base.h / 4)) return 0;
  w->rno1 = 1;
  return 1;
}

void Set2e(Korvex& k, OBJ_WORK& w) {
  // Runs for a new work and again for one reloaded in step 1, since the display registers and the
  // slide must be set up anew. Clearing BE_RELOADED below keeps it from repeating.
  if (w.rno0 == 0 || (w.rno0 == 1 && (w.be_flag & OBJ_WORK::BE_RELOADED))) {
    k.KX_CellAnimSetObjMode(w.pCellAnim, 2);
    w.rno0 = 1, w.rno1 = 0, w.cnt0 = 0;
    w.be_flag &= ~(OBJ_WORK::BE_TRANS | OBJ_WORK::BE_RELOADED);
    w.be_flag |= OBJ_WORK::BE_NOSAVE;
    k.Reg.WININ2 = 0x3F3F;
    k.Reg.WINOUT2 = 0x213F;
    k.Reg.DISPCNT2 |= 0x8000;  // object window on
    w.free32().set_udewa_y(0);
  }
  OBJ3D_WORK* m = CharmModel(k, w);
  switch (w.rno0) {
    case 1:
      // The two values differ in bit 13, which lets colour effects act inside the object window;
      // it is left off while BLDCNT2 is 0xEC.
      k.Reg.WINOUT2 = k.Reg.BLDCNT2 == 0xEC ? 0x13F : 0x213F;
      if (w.rno1 != 0) {
        k.Se_play(SE_THROW);
        // The rest of the step still runs, so the icon is drawn once more on the call that starts
        // the throw.
        w.rno0 = 2;
      }
      if (k.Gwk.System_timer % FRAME_EVERY == 0) w.cnt0 = static_cast<std::uint8_t>((w.cnt0 + 1) % ICON_FRAMES);
      Slide(w, SLIDE_STEP);
      DrawIcon(k, w);
      DrawBase(k, w);
      break;
    case 2:
      k.Model.KX_Obj3dInit();
      // `m` was fetched before this load, so the new model is first moved and drawn on the next
      // call, in step 3. A failed load leaves pTgt unset, and the later steps go on without a
      // model.
      if (OBJ3D_WORK* loaded = k.Model.KX_LoadModel(kx::tables::talisman_tbl)) {
        loaded->pos = {0, MODEL_START_Y, 0};
        loaded->scale = {MODEL_SCALE, MODEL_SCALE, MODEL_SCALE};
        kx::graphics::KX_QuatRotX(loaded->q, 0x4000);
        w.pTgt = kx::nitro::ObjRef::Unsaved(loaded, "the amulet's model");
      }
      w.rno0 = 3;
      DrawBase(k, w);
      break;
    case 3:
    case 4:
      if (w.rno0 == 3) {
        w.be_flag &= ~OBJ_WORK::BE_TRANS;
        // Without a model it lands at once.
        if (m) m->pos.y -= m->pos.y > 2 ? 0.5f : 0.1f;
        if (!m || m->pos.y < MODEL_REST_Y) {
          if (m) m->pos.y = MODEL_REST_Y;
          w.cnt0 = HOLD_FRAMES;
          w.rno0 = 4;
        } else {
          // cnt0 still holds the icon's picture number from step 1. Without this reset the
          // countdown below could start step 5 before the model has landed.
          w.cnt0 = 0;
        }
      }
      if (m) {
        // Grows from 0.27 by 0.05 a call. The 15th call gives about 1.02, and the next settles it
        // at 1.
        const float s = m->scale.x < 1 ? m->scale.x + 0.05f : 1.0f;
        m->scale = {s, s, s};
      }
      // The landing call already takes one from the 60, so step 5 is set on the 60th call counting
      // that one.
      if (w.cnt0 != 0 && --w.cnt0 == 0) w.rno0 = 5;
      Spin(k, m, 0xFC00);
      Slide(w, -static_cast<int>(SLIDE_STEP));
      DrawBase(k, w);
      break;
    case 5:
      if (m) m->pos.y += 1;
      // From 1.5 the model rises by 1 a call and passes 12 on the 11th. Without a model the
      // hand-over happens at once, so the talk window isn't left waiting.
      if (!m || m->pos.y > MODEL_GONE_Y) {
        k.Fade.Fade_set2(2, 1, 1, 13);
        ++k.SwWk.Top().Rno_2;  // the talk window goes on to the lock
        End(k, w);
        break;
      }
      Spin(k, m, 0xF400);
      DrawBase(k, w);
      break;
    case RNO_SLIDE_OUT:
      Slide(w, -static_cast<int>(SLIDE_STEP));
      // Tested before drawing, because End has put the work away. From a full 20 this is the fifth
      // call.
      if (w.free32().udewa_y() == 0) {
        End(k, w);
        break;
      }
      DrawIcon(k, w);
      DrawBase(k, w);
      break;
    default:
      break;
  }
}

}  // namespace kx::scenario
