// What the court pan reaches in the engine: the story layers it loads and places, the speaker it
// moves and changes, its parts and the desk that follow it, and the picture it leaves behind.
#include "display/graphics/color_effect_bg.h"
#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"

namespace {
using kx::nitro::OBJ_WORK;
// Turns the court pan's requests into changes of the engine's own state, reached through k_.
// Picture loads go to the layer that transType names, and CgArrange then recolours that layer's
// drawer, so it has to come after the load. The speaker and the desk are looked up anew at each
// use, and where one is missing the step is dropped without an error. The movie window bits in the
// active message's status2 are shared: CgArrange reads them and ClearMovieWindowFlags drops them.
constexpr std::uint32_t MES_ST2_MV_MONO = 0x200, MES_ST2_MV_BLACK = 0x400, MES_ST2_MV_WHITE = 0x1000;
constexpr std::uint16_t SPEF_MONOCHROME = 0xFFFD;
}  // namespace

void KorvexCourtCameraLinks::Bgcnt_set(int preset) { k_.Bg.Bgcnt_set(preset); }

void KorvexCourtCameraLinks::SetBgTransFlag(std::uint32_t bits, bool on) {
  auto& flag = k_.Bgwk[0].Bg_trans_flag;
  // The arithmetic runs in 32 bits and is cut back to 8, so bits above 0x80 have no effect. With
  // flag 0x05 and bits 0x04, off gives 0x01.
  flag = static_cast<std::uint8_t>(on ? flag | bits : flag & ~bits);
}

void KorvexCourtCameraLinks::LoadBgByName(const std::string& name, int transType) {
  k_.Vram_trans_set_bg(name, transType, 0, 0);
}

void KorvexCourtCameraLinks::LoadBgByNumber(std::uint16_t bg_no, int transType) {
  k_.Vram_trans_set_bg(bg_no, transType, 0, 0);
}

void KorvexCourtCameraLinks::LoadScenePicture(const std::string& key, int transType) {
  using Layer = kx::nitro::KorvexSystemLayer;
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, key, transType, 0, 0);
}

void KorvexCourtCameraLinks::ClearStoryDrawer(int transType) { k_.Vram_trans_set_clear(transType); }

void KorvexCourtCameraLinks::SetDrawerPos(int bg, int x, int y) {
  auto* story = k_.G2S();
  // The index must be 0 to 3. The test stands before the cast to an unsigned index, where a
  // negative number would become a huge one.
  if (story == nullptr || bg < 0 || bg > 3) return;
  story->BG[static_cast<std::size_t>(bg)]->SetPos(static_cast<float>(x), static_cast<float>(y), false);
}

void KorvexCourtCameraLinks::CgArrange(int transType) {
  // A black or white movie window keeps the fresh layer as it is.
  if ((k_.Get_Active_Mess().status2 & (MES_ST2_MV_BLACK | MES_ST2_MV_WHITE)) != 0) return;
  kx::nitro::NitroBgDrawer* drawer = k_.GetBGDrawer(transType);
  if (drawer == nullptr) return;
  // The drawer is recoloured in both cases: level 31 while the monochrome effect stands, level 0
  // otherwise.
  kx::nitro::BgColorEffect::CLUT_To_Monochrome(*drawer, k_.Gwk.SpEf_status == SPEF_MONOCHROME ? 31 : 0, 0);
}

OBJ_WORK* KorvexCourtCameraLinks::Player() { return k_.Obj.pPlayerWk; }

OBJ_WORK* KorvexCourtCameraLinks::Desk() { return k_.KX_FindObjWork(kx::tables::OBJID_TABLE); }

void KorvexCourtCameraLinks::CharSetPos(std::uint16_t chaNum, std::uint16_t seqId, std::int16_t x, std::int16_t y) {
  k_.CharSetPos(chaNum, seqId, x, y, 0);
}

// Waiting and talking get the same animation, so a switch between the two does not change the
// default.
void KorvexCourtCameraLinks::CharSetDefAnim(std::uint16_t anim) { k_.Gwk.Def_wait_foa = k_.Gwk.Def_talk_foa = anim; }

void KorvexCourtCameraLinks::SetDeskMotion(std::uint16_t seq, bool flip) {
  OBJ_WORK* desk = Desk();
  if (desk == nullptr) return;
  k_.Obj.KX_ObjMotionSetEx(desk, seq, false);
  desk->hv_flip = flip ? 1 : 0;
  // The flip is held both in the work and in its cell record, so both are written to keep them in
  // step.
  desk->pCellAnim.info.flipHV = flip ? 1 : 0;
}

void KorvexCourtCameraLinks::SetObjCellPosX(OBJ_WORK& w, std::int16_t x) { w.pCellAnim.info.posX = x; }

void KorvexCourtCameraLinks::syncPlayerParts() {
  const OBJ_WORK* pl = k_.Obj.pPlayerWk;
  if (pl == nullptr) return;
  for (auto& level : k_.WorkOT.list)
    for (OBJ_WORK* w : level)
      if ((w->be_flag & (OBJ_WORK::BE_SEAL | OBJ_WORK::BE_OPTION)) != 0) {
        // Either flag is enough to make an object follow. It takes the speaker's x itself, not an
        // offset from it, and its y stays.
        w->pos_x = pl->pos_x;
        w->pCellAnim.info.posX = pl->pos_x;
      }
}

void KorvexCourtCameraLinks::ClearMovieWindowFlags() {
  k_.Get_Active_Mess().status2 &= ~(MES_ST2_MV_MONO | MES_ST2_MV_BLACK | MES_ST2_MV_WHITE);
}

void KorvexCourtCameraLinks::SetStoryBackground(std::uint16_t bg_no) {
  auto& bg = k_.Bgwk[0];
  // The old number has to be saved before the next line overwrites it.
  bg.Bg256_no_old = bg.Bg256_no;
  bg.Bg256_no = bg_no;
  bg.Bg256_rno_0 = 1;
}

void KorvexCourtCameraLinks::ExpandStoryBackground() {
  k_.Bg256_expansion();
  k_.BGControlSP();
}
