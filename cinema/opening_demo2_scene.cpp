// The second opening demo's scene pieces: the 3D wheel, the touch screen's pictures, the sound
// table player's resume and the rain scene's tear-down.
#include "cinema/opening_demo2.h"
#include "engine/korvex.h"
#include "engine/opening_demo_records.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {
namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;
// The player's words: rows, clock (sixtieths of a frame count), next row, paused.
constexpr std::size_t SND_ROWS = 0, SND_CLOCK = 1, SND_NEXT = 2, SND_PAUSED = 3;
constexpr std::uint32_t SND_CLOCK_PER_FRAME = 60;
}  // namespace

OBJ_WORK* OpeningDemo2::SetWheel(MESSAGE_WK& pMess, const kx::nitro::VecFx32& pPos, std::uint32_t RotS,
                                 std::uint32_t TrsS) {
  OBJ_WORK* o = SetObject(OBJID_OP2WHEEL);
  auto* w = dynamic_cast<OPDEMO02_WK*>(pMess.pOpDemoWk.get());
  if (o)
    o->pPrt = kx::engine::DemoRef(static_cast<kx::engine::OPDEMO_WHEEL_WK*>(w), kx::engine::DemoRecord::Wheel, 2);
  if (w) {
    w->Pos = pPos;
    w->RotZSpeed = RotS;
    w->TransZSpeed = TrsS;
  }
  return o;
}

void OpeningDemo2::PutWheel() {
  OBJ_WORK* o = k_.KX_FindObjWork(OBJID_OP2WHEEL);
  if (!o) return;
  if (auto* w = o->pPrt.Get<kx::engine::OPDEMO_WHEEL_WK>()) {
    for (auto*& m : w->pObj) {
      if (m) k_.Model.KX_PutObj3d(m);
      m = nullptr;
    }
  }
  k_.Obj.KX_ObjKill(OBJID_OP2WHEEL);
}

void OpeningDemo2::Set26_Resume(std::uint32_t next_table) {
  OBJ_WORK* snd = k_.KX_FindObjWork(OBJID_OP2_SND);
  if (!snd) return;
  auto words = snd->free32();
  words.Set(SND_PAUSED, 0);
  if (next_table == 0) return;
  const std::uint32_t next = words.Get(SND_NEXT) + 1;
  words.Set(SND_NEXT, next);
  // A row past the table leaves the clock: the player stops there by itself.
  const auto rows = kx::engine::DemoSoundTable(snd->pTgt, words.Get(SND_ROWS));
  if (next < rows.size()) words.Set(SND_CLOCK, rows[next].Cnt * SND_CLOCK_PER_FRAME);
}

void OpeningDemo2::SetAffineBG() { k_.Vram_trans_set_bg(t::CKEY2D_BGD_OP206_00, Layer::VTD_GX_LOADBG3SCR, 1, 1); }

void OpeningDemo2::SetCut11BG(OPDEMO02_WK*) {
  k_.Vram_trans_set_bg(t::CKEY2D_BGD_OP211_01, Layer::VTD_GX_LOADBG3SCR, 1, 1);
  k_.Vram_trans_set_bg(t::CKEY2D_BGD_OP211_00, Layer::VTD_GX_LOADBG2SCR, 1, 1);
}

void OpeningDemo2::OpDemo2_Cut07End() {
  if (OBJ_WORK* rain = k_.KX_FindObjWork(OBJID_OP2RAIN)) {
    rain->pPrt = nullptr;
    if (OBJ_WORK* park = k_.KX_FindObjWork(OBJID_OP2PARK)) park->pPrt = nullptr;
    if (OBJ_WORK* wheel = k_.KX_FindObjWork(OBJID_OP2WHEEL2)) wheel->pTgt = nullptr;
    for (std::uint16_t id : {OBJID_OP2WHEEL2, OBJID_OP2PARK, OBJID_OP2RAIN, OBJID_OP216_020, OBJID_OP216_021,
                             OBJID_OP216_022, OBJID_OP216_023})
      k_.Obj.KX_ObjKill(id);
  }
  if (auto* g = k_.G2S()) g->ResetBGBlend();
}

}  // namespace kx::cinema
