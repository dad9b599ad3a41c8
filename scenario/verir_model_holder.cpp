// The chronicle model holder: it loads the chronicle model, places the 3D root before the
// mode starts and copies the story screen's fade onto the touch screen's layer 0, until the
// mode takes the model over or the script kills it. Beside it, the touch bar's message board.
#include <cmath>
#include <memory>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/scene_object_programs.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_forensic_data.h"
#include "engine/verir_holder_links.h"
#include "engine/next_button_links.h"

namespace kx::scenario {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using kx::graphics::OBJ3D_WORK;
using kx::nitro::ObjRef;
using kx::nitro::ObjVec3;

namespace {

constexpr std::uint16_t BLD_MODE = 0xC0, BLD_DARKEN = 0xC0, BLD_BRIGHTEN = 0x80, BLD_TOUCH_BG0_1ST = 0x1,
                        BLD_STORY_OBJ_1ST = 0x10;
using kx::engine::SW_VERIR;
constexpr std::uint8_t RNO0_TANTEI = 4;
const plat::Vec3 kVerirRoot{0, 0.5f, 102};

void TouchBg0Brightness(Korvex& k, float b) {
  if (auto* d = k.GetBGDrawer(Layer::VTD_GX_LOADBG0SCR)) d->SetBrightnessValSoft(b);
}

// The root's place kept in 20.12, the form a saved work holds.
ObjRef BoxRoot(const plat::Vec3& p) {
  auto v = std::make_shared<ObjVec3>();
  v->v = {static_cast<std::int32_t>(std::lround(p.x * 4096)), static_cast<std::int32_t>(std::lround(p.y * 4096)),
          static_cast<std::int32_t>(std::lround(p.z * 4096))};
  return ObjRef::Keep(std::move(v));
}

plat::Vec3 Unbox(const ObjVec3& v) {
  return {static_cast<float>(v.v.x) / 4096, static_cast<float>(v.v.y) / 4096, static_cast<float>(v.v.z) / 4096};
}

plat::Quat HalfTurnY(plat::Quat q) {
  // The y component set to 180 and normalised: a half turn about y from the identity.
  q.y = 180;
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

void FadeCopy(Korvex& k, OBJ_WORK& w) {
  const auto& reg = k.Reg;
  if ((reg.BLDCNT2 & BLD_MODE) != 0 && (reg.BLDCNT2 & BLD_TOUCH_BG0_1ST) != 0) return;
  if ((reg.BLDCNT & BLD_STORY_OBJ_1ST) == 0 || (reg.BLDCNT & BLD_BRIGHTEN) == 0) return;
  const float y = static_cast<float>(reg.BLDY) / 16;
  w.cnt0 = 1;
  TouchBg0Brightness(k, (reg.BLDCNT & BLD_MODE) == BLD_DARKEN ? -y : y);
}

}  // namespace

void Set34(Korvex& k, OBJ_WORK& w) {
  if (w.rno0 == 0) {
    OBJ3D_WORK* model = k.Model.KX_LoadModel(t::denno_tbl);
    if (model) {
      if (k.VerirHolder().drawVerirModel) model->ownerDraw = k.VerirHolder().drawVerirModel;
      model->cnt = 0;
    }
    w.pPrt = BoxRoot(k.Model.RootPosition);
    k.Model.RootPosition = kVerirRoot;
    k.Model.RootRotation = HalfTurnY(k.Model.RootRotation);
    k.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
    // Its model cannot be saved: a save leaves the holder out, and the mode then loads its own.
    w.be_flag = (w.be_flag & ~OBJ_WORK::BE_TRANS) | OBJ_WORK::BE_NOSAVE;
    k.SetDispSelect(1);
    w.pTgt = ObjRef::Unsaved(model, "the chronicle model");
    w.cnt0 = 0;
    w.rno0 = 1;
  }
  k.Model.KX_DrawModels();
  FadeCopy(k, w);
}

void Set16(Korvex& k, OBJ_WORK& w) { Set34(k, w); }

std::uint32_t set34_copy(Korvex& k, kx::engine::VERIR_SYSTEM_WK& sys) {
  OBJ_WORK* w = k.KX_FindObjWork(t::OBJID_VERIR_BG);
  if (!w) return 0;
  if (auto* model = w->pTgt.Get<OBJ3D_WORK>()) sys.pModel = model;
  if (auto* root = w->pPrt.Get<ObjVec3>()) sys.modelRoot = Unbox(*root);
  w->pPrt = nullptr;
  w->pTgt = nullptr;
  if (w->cnt0 != 0) TouchBg0Brightness(k, 0);
  k.KX_PutObjWork(w);
  return 1;
}

void set34_finish(Korvex& k) {
  OBJ_WORK* w = k.KX_FindObjWork(t::OBJID_VERIR_BG);
  if (!w) return;
  if (auto* model = w->pTgt.Get<OBJ3D_WORK>()) k.Model.KX_PutObj3d(model);
  if (auto* root = w->pPrt.Get<ObjVec3>()) k.Model.RootPosition = Unbox(*root);
  k.Model.RootRotation = {};
  w->pPrt = nullptr;
  w->pTgt = nullptr;
  k.SetDispSelect(0);
  if (w->cnt0 != 0) TouchBg0Brightness(k, 0);
}

void Set1f(Korvex& k, OBJ_WORK& w) {
  auto& top = k.SwWk.Top();
  if (top.Rno_0 == SW_VERIR) {
    if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
    return;
  }
  const std::uint32_t button = w.free32().Get(3);
  const std::size_t n = button != 0 ? button : (k.Gwk.Rno_0 == RNO0_TANTEI ? 4 : 2);
  if (n < top.rtn3d.size()) top.rtn3d[n].disp_off = 0;
}

}  // namespace kx::scenario
