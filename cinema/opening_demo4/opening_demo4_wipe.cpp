// The fourth opening demo's cut 7: a wipe reveals two sprites that drift while one of them
// grows; cuts 12 and 13 are its short form, which starts the sprites 400 frames in.
#include "cinema/opening_demo4/opening_demo4.h"
#include "display/graphics/color_effect_bg.h"
#include "engine/korvex.h"
#include "tables/display/object_table.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/chr_keys_data.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;

constexpr std::uint32_t DISP_MODE = 3, DISP_BG2 = 0x400, DISP_OBJWIN = 0x8000;
constexpr std::uint8_t OBJMODE_WINDOW = 2, RSMODE_AFFINE_DOUBLE = 3;
constexpr int BGCNT2_BG3_256 = 28;
constexpr std::uint16_t BG_AFTER_WIPE = 84;
constexpr std::uint16_t SE_WIPE = 202;
constexpr std::uint32_t VERIR_DEMO_SLIDE = 3;
constexpr std::size_t SPRITE_STILL = 0, SPRITE_GROWING = 1, SPRITE_DRIFTING = 2, WIPE = 3;

// Replaces the low two bits only: 0x464B with 2 becomes 0x464A. prio is not masked, so it has to
// be 0 to 3.
void SetPriorityBits(std::uint16_t& cnt, std::uint16_t prio) { cnt = static_cast<std::uint16_t>((cnt & ~3u) | prio); }

// One sprite's drift: its free words 0 and 1 are x and y (20.12).
void Drift(OBJ_WORK* o, std::int32_t dx, std::int32_t dy, std::int32_t frames) {
  if (!o) return;
  auto f = o->free32();
  // A positive dx raises x while a positive dy lowers y. The fraction stays in the free words, so
  // speeds below 4096, less than a pixel a frame, still add up over time.
  const auto x = static_cast<std::int32_t>(f.Get(0)) + dx * frames;
  const auto y = static_cast<std::int32_t>(f.Get(1)) - dy * frames;
  f.Set(0, static_cast<std::uint32_t>(x));
  f.Set(1, static_cast<std::uint32_t>(y));
  o->pos_x = static_cast<std::int16_t>(x >> 12);
  o->pos_y = static_cast<std::int16_t>(y >> 12);
}

// Drift moves on from the free words, not from pos_x and pos_y, so they must be filled from the
// table row first; a row at 10 gives 40960. With no object or no row they are left as they are.
void StartAtRow(OBJ_WORK* o, std::uint32_t id) {
  const auto* row = t::FindCellAnimInfo(id);
  if (!o || !row) return;
  o->free32().Set(0, static_cast<std::uint32_t>(row->posX * 4096));
  o->free32().Set(1, static_cast<std::uint32_t>(row->posY * 4096));
}

}  // namespace

// frames lets one call stand for many: the cuts use it to jump ahead at the start and then pass 1
// per frame.
void OpeningDemo4::MoveSprites(OPDEMO04_WK& w, std::int32_t frames) {
  OBJ_WORK* grow = w.pObjWk[SPRITE_GROWING];
  Drift(grow, t::CUT08_BLOOD_X_SPEED, t::CUT08_BLOOD_Y_SPEED, frames);
  Drift(w.pObjWk[SPRITE_DRIFTING], t::CUT08_YUMI_X_SPEED, t::CUT08_YUMI_Y_SPEED, frames);
  if (!grow) return;
  auto& info = grow->pCellAnim.info;
  // Tested before the addition, so one call can carry the scale past CUT08_BLOOD_SCALE_MAX; the
  // next call sets it back to the limit. Only scaleX is tested, as SetSprites starts both alike.
  if (info.scaleX < t::CUT08_BLOOD_SCALE_MAX) {
    info.scaleX += t::CUT08_BLOOD_SCALE_ADD * frames;
    info.scaleY += t::CUT08_BLOOD_SCALE_ADD * frames;
  } else {
    info.scaleX = info.scaleY = t::CUT08_BLOOD_SCALE_MAX;
  }
  Layer::VnsCellAffineCalc(info.mtx, info.scaleX, info.scaleY, 0);
}

// Must run before MoveSprites, which needs the start positions and the first scale. The still
// sprite gets no start position, because MoveSprites leaves it alone.
void OpeningDemo4::SetSprites(OPDEMO04_WK& w) {
  w.pObjWk[SPRITE_STILL] = SetObject(t::OBJID_OP407_010);
  w.pObjWk[SPRITE_GROWING] = SetObject(t::OBJID_OP407_012);
  w.pObjWk[SPRITE_DRIFTING] = SetObject(t::OBJID_OP407_011);
  StartAtRow(w.pObjWk[SPRITE_GROWING], t::OBJID_OP407_012);
  StartAtRow(w.pObjWk[SPRITE_DRIFTING], t::OBJID_OP407_011);
  if (OBJ_WORK* grow = w.pObjWk[SPRITE_GROWING]) {
    auto& info = grow->pCellAnim.info;
    info.rsMode = RSMODE_AFFINE_DOUBLE;
    info.scaleX = info.scaleY = t::CUT08_BLOOD_SCALE_MIN;
    Layer::VnsCellAffineCalc(info.mtx, info.scaleX, info.scaleY, 0);
  }
}

// ---- cut 7 ------------------------------------------------------------------------------

void OpeningDemo4::OpDemo4_Cut07(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo4::Cut07Start, &OpeningDemo4::Cut07Wipe,
                                                &OpeningDemo4::Cut07Move, &OpeningDemo4::Cut07Exit};
  RunSteps(mess, steps);
}

void OpeningDemo4::Cut07BgInit() {
  auto& r = k_.Reg;
  r.BG3HOFS = r.BG3VOFS = r.BG2HOFS = r.BG2VOFS = 0;
  r.DISPCNT |= DISP_BG2;
  r.BG2CNT = 0x4497;
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_CHR, t::CKEY2D_CHR_OP407_00, Layer::VTD_GXS_LOADBG2CHAR,
                    1, 1);
}

void OpeningDemo4::Cut07Start(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  Cut07BgInit();
  SetSprites(w);
  w.pObjWk[WIPE] = SetObject(t::OBJID_OP4_WIPE);
  if (w.pObjWk[WIPE]) w.pObjWk[WIPE]->pCellAnim.info.objMode = OBJMODE_WINDOW;
  r.DISPCNT |= DISP_OBJWIN;
  r.WINOUT = 0x0814;
  // Skips the part of the motion this cut does not show; Cut07Move plays the rest, and the sprites
  // stand still during the wipe.
  MoveSprites(w, t::CUT08_END_TIME - t::CUT08_CUT_TIME);
  // BG2CNT was given 3 in the same bits, so at 2 BG3 lies in front of BG2 under the usual rule
  // that the lower number wins; Cut07Wipe sets it to 3.
  SetPriorityBits(r.BG3CNT, 2);
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG3SCR)) {
    d->SetMasked(true, false);
    d->SetBlendTypeDefault();
  }
  k_.Se_play(SE_WIPE);
  mess.op_rno_1 = 1;
}

// Free word 0 of the wipe sprite is the index into a table closed by 0. For a, b, 0 the first due
// call starts a and returns; the second starts b, sees the 0 and goes on to remove the sprite and
// lift the mask.
void OpeningDemo4::Cut07Wipe(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (k_.Gwk.System_timer % t::CUT08_WIPE_INTERVAL != 0) return;
  OBJ_WORK* wipe = w.pObjWk[WIPE];
  const auto& seqs = t::Op4Cut07WipeSeqTbl;
  // Without its work the wipe has nothing to show: the sprites are revealed at once.
  std::uint32_t n = wipe ? wipe->free32().Get(0) : static_cast<std::uint32_t>(seqs.size() - 1);
  if (wipe && n < seqs.size()) {
    k_.Obj.KX_ObjMotionSetEx(wipe, seqs[n], false);
    wipe->free32().Set(0, ++n);
  }
  if (n < seqs.size() && seqs[n] != 0) return;
  k_.Obj.KX_ObjKill(t::OBJID_OP4_WIPE);
  w.pObjWk[WIPE] = nullptr;
  mess.op_rno_1 = 2;
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG3SCR)) d->ResetMasked();
  if (auto* g = k_.G2S(); g && g->BGExtra) g->BGExtra->Reset();
  SetPriorityBits(k_.Reg.BG3CNT, 3);
}

void OpeningDemo4::Cut07Move(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  MoveSprites(w, 1);
  // Ends on an exact match, so Timer must come in no higher than CUT08_CUT_TIME. From 0, the
  // sprites get CUT08_CUT_TIME + 1 moves.
  if (w.Timer != static_cast<std::uint32_t>(t::CUT08_CUT_TIME)) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  mess.op_rno_1 = 3;
  OpDemo4Cut07End();
  // The works were killed by id in the call above, so no pointer to them may stay.
  w.pObjWk[SPRITE_STILL] = w.pObjWk[SPRITE_GROWING] = w.pObjWk[SPRITE_DRIFTING] = nullptr;
}

void OpeningDemo4::Cut07Exit(MESSAGE_WK& mess, OPDEMO04_WK&) {
  Advance(mess);
  verir_.VerirOpSetup(VERIR_DEMO_SLIDE);
}

void OpeningDemo4::OpDemo4Cut07End() {
  auto& r = k_.Reg;
  r.DISPCNT &= ~DISP_MODE;
  for (int preset : {1, 2, 3, 4}) k_.Bg.Bgcnt_set(preset);
  for (std::uint32_t id : {t::OBJID_OP407_010, t::OBJID_OP407_012, t::OBJID_OP407_011}) k_.Obj.KX_ObjKill(id);
  r.BG3CNT = 0x464B;
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
  k_.Bg.Bgcnt_set(BGCNT2_BG3_256);
  k_.Bg.Bg256_expansion_all(k_.Bgwk[1], BG_AFTER_WIPE);
  k_.Bg.Bg256_set3(k_.Bgwk[1], BG_AFTER_WIPE, 0);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  r.DISPCNT &= ~DISP_OBJWIN;
  r.WINOUT = 0;
  k_.Gwk.disp_select_flag = 2;
}

// ---- cuts 12 and 13: the short form -----------------------------------------------------

void OpeningDemo4::OpDemo4_Cut070M(MESSAGE_WK& mess) {
  using Cut = void (OpeningDemo4::*)(MESSAGE_WK&);
  // Selected by op_rno_1; the cut makes its own record, so it needs none before.
  static constexpr std::array<Cut, 2> steps = {&OpeningDemo4::Cut070MStop, &OpeningDemo4::Cut070MStart};
  // Checked here since this cut does not go through RunSteps; an index past the table would
  // otherwise read beyond its end.
  if (mess.op_rno_1 >= steps.size()) {
    plat::LogError("opening demo 4 cut 12 has no step " + std::to_string(mess.op_rno_1) + "; the cut ends");
    Advance(mess);
    return;
  }
  (this->*steps[mess.op_rno_1])(mess);
}

void OpeningDemo4::Cut070MStop(MESSAGE_WK& mess) {
  k_.Quake_off();
  k_.Obj.KX_ObjKill(t::OBJID_OP2_SND);
  mess.op_rno_1 = 1;
}

void OpeningDemo4::Cut07BgInitM() {
  k_.Reg.BG3HOFS = k_.Reg.BG3VOFS = 0;
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_CHR, t::CKEY2D_CHR_OP407_00, Layer::VTD_GXS_LOADBG3CHAR,
                    1, 1);
  // The recolouring works on the layer just loaded, so it has to follow the transfer.
  if (k_.Gwk.SpEf_status != SPEF_STAT_MONO) return;
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG3CHAR)) kx::nitro::BgColorEffect::CLUT_To_Monochrome(*d, 31, 0);
}

void OpeningDemo4::Cut070MStart(MESSAGE_WK& mess) {
  k_.Bg.CharSet(0, 0, 0, 0);
  auto w = std::make_shared<OPDEMO04_WK>();
  w->Clear();
  // The message shares ownership from here, so the record lives on for OpDemo4_Cut071M after this
  // function returns.
  mess.pOpDemoWk = w;
  Cut07BgInitM();
  SetSprites(*w);
  MoveSprites(*w, t::CUT08_END_TIME - t::CUT08_END_TIME_M);
  Advance(mess);
}

void OpeningDemo4::OpDemo4_Cut071M(MESSAGE_WK& mess) {
  OPDEMO04_WK* w = frame_.CutWork<OPDEMO04_WK>(mess, "OPDEMO04_WK");
  if (!w) return;
  MoveSprites(*w, 1);
  if (w->Timer != static_cast<std::uint32_t>(t::CUT08_END_TIME_M)) {
    ++w->Timer;
    return;
  }
  w->Timer = 0;
  Advance(mess);
  OpDemo4Cut07EndM();
  // Comes last, because w is a plain pointer to the record that this may free.
  mess.pOpDemoWk = nullptr;
}

void OpeningDemo4::OpDemo4Cut07EndM() {
  k_.Vram_trans_set_bg(BG_AFTER_WIPE, Layer::VTD_GXS_LOADBG3SCR, 1, 1);
  for (std::uint32_t id : {t::OBJID_OP407_010, t::OBJID_OP407_012, t::OBJID_OP407_011}) k_.Obj.KX_ObjKill(id);
}

}  // namespace kx::cinema
