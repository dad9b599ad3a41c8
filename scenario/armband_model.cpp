// The 3D armband: object 25 while the perceive mode's selection window is open. It descends
// from above the screen and grows, then rests until the window closes.
#include "engine/korvex.h"
#include "scenario/talisman.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/engine_models_data.h"

namespace kx::scenario {
namespace {

using kx::graphics::OBJ3D_WORK;
using kx::nitro::OBJ_WORK;
namespace tb = kx::tables;

constexpr float FX_ONE = 4096;
constexpr float START_SCALE = 1.7f;

}  // namespace

void Set31(Korvex& k, OBJ_WORK& w) {
  OBJ3D_WORK* m = CharmModel(k, w);
  switch (w.rno0) {
    case 0:
      if (OBJ3D_WORK* loaded = k.Model.KX_LoadModel(tb::udewa00_tbl)) {
        loaded->scale = {START_SCALE, START_SCALE, START_SCALE};
        loaded->pos.y = static_cast<float>(tb::UDEWA_INIT_Y) / FX_ONE;
        kx::graphics::KX_QuatRotY(loaded->q, 0x9000);
        kx::graphics::KX_QuatRotX(loaded->q, 0x2000);
        w.pTgt = kx::nitro::ObjRef::Unsaved(loaded, "the armband's model");
        m = loaded;
      }
      w.rno0 = 1;
      ++k.SwWk.Top().Rno_2;  // the selection window goes on
      break;
    case 1:
      // Without a model there is nothing to bring down.
      if (!m) {
        w.rno0 = 2;
        break;
      }
      kx::graphics::KX_QuatRotY(m->q, 0xFC00);
      kx::graphics::KX_QuatRotX(m->q, 0xFC00);
      m->pos.y -= static_cast<float>(tb::UDEWA_SPEED) / FX_ONE;
      m->scale = m->scale + plat::Vec3{1, 1, 1} * (static_cast<float>(tb::UDEWA_SCALE_SPEED) / FX_ONE);
      if (m->pos.y < 0) {
        m->pos.y = 0;
        m->q = plat::Quat{1, 0, 0, 0};
        w.rno0 = 2;
      }
      break;
    case 2:
      break;
    default:
      if (m) k.Model.KX_PutObj3d(m);
      w.pTgt = nullptr;
      k.KX_PutObjWork(&w);
      return;
  }
  if (!m) return;
  k.Model.KX_AnimateObj3d(*m, 0);
  kx::graphics::KX_QuatRotation(m->q, m->pose);
  k.Model.KX_DrawModels();
}

}  // namespace kx::scenario
