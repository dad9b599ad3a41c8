/*
 * Plays a chronicle opening demo: a folder panel fades in, zooms and turns, a message may run,
 * then the panel slides out and a picture slides in. VerirOpInit puts the record in the sub-work
 * slot, VerirOpDemo advances it once per call and returns 0 when it has ended, and VerirOpFinish
 * empties the slot. Rno_0 picks the phase and Rno_1 the step within it, so a change of phase also
 * resets Rno_1. Odd ids use the present pose and move left, even ids the past pose and move right.
 * Finish undoes the display, blend and model-root changes, and also serves as the way out of an
 * unknown step.
 */
#include "cinema/verir_opening.h"

#include <numbers>
#include <string>

#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/display/cell_anim_records.h"
#include "tables/engine/forensic_tables.h"
#include "tables/generated/engine_demo_data.h"
#include "tables/generated/engine_forensic_data.h"
#include "engine/verir_holder_links.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Blend = kx::nitro::NitroGraphic2D::BlendType;
using kx::nitro::OBJ_WORK;

constexpr std::uint8_t PHASE_END = 0, PHASE_INIT = 1, PHASE_DEMO00 = 2, PHASE_MESSAGE = 3, PHASE_SLIDE = 4;
constexpr std::uint8_t SLIDE_FINISH = 14;
// DISP_OFF_AT_INIT is 0x1000 + 0x400 + 0x200: the sprites, BG2 and BG1. DISP_OFF_AT_END is 0x400 +
// 0x100, BG2 and BG0, which leaves BG3 showing the picture that slid in.
constexpr std::uint32_t DISP_MODE_AFFINE = 0x5, DISP_BG0 = 0x100, DISP_BG2 = 0x400, DISP_BG3 = 0x800,
                        DISP_OBJ = 0x1000, DISP_OFF_AT_INIT = 0x1600, DISP_OFF_AT_END = 0x500;
constexpr std::uint16_t BG_AFFINE_WRAP = 0x80;
constexpr int SUB_BG_VERIR = 13, BGCNT2_BG3 = 27;
constexpr std::uint16_t SE_SLIDE = 140, SE_CHANGE = 196;
constexpr int PANEL_OUT = 256, PANEL_STEP = 12, SLIDE_STOP = -128;
// Both starts lie 256 from SLIDE_STOP, one on each side, so the two directions take equally long.
constexpr float SLIDE_Y = -96, SLIDE_FROM_RIGHT = 128, SLIDE_FROM_LEFT = -384;
constexpr std::uint8_t FADE_STEPS = 16, HOLD_FRAMES = 60;
constexpr float MODEL_Z = -102;
constexpr plat::Vec3 VERIR_ROOT{0, 0.5f, 102};
constexpr std::uint16_t FILM_CHRONICLE = 6;

// Hidden for the past pose (even id) and for the present pose (odd id).
constexpr std::array<std::string_view, 20> mop_model_cb_kako = {
    "dekafile", "dekafile1", "file1", "file2", "file3", "file4", "fileset", "grid1", "gurafu", "heya",
    "hito",     "hosoku",    "hosoku2", "hosoku3", "hosoku4", "kiban", "maru", "maru2", "maru4", "polymsh"};
constexpr std::array<std::string_view, 14> mop_model_cb_now = {
    "grid",  "grid1_1", "grid2", "grid3", "heya_1", "hosoku3_1", "hosoku4_1", "hosoku_1", "kiban1", "kiban_1",
    "maru2_1", "maru3", "maru_1", "polymsh_1"};

bool Odd(const MOP_WORK& w) { return (w.id & 1) != 0; }
kx::engine::RTN_3D& Panel(MOP_WORK& w) { return w.rtn.rtn3d[0]; }
// The low two bits of a background control register are its priority, and 0 is in front. The other
// bits are kept.
void SetPriority(std::uint16_t& cnt, std::uint16_t prio) { cnt = static_cast<std::uint16_t>((cnt & ~3u) | prio); }

}  // namespace

// From front to back: BG3, BG1, BG2, BG0. The sliding picture on BG3 thus covers the rest.
void VerirOpening::SetPriorities() {
  auto& r = k_.Reg;
  SetPriority(r.BG0CNT2, 3), SetPriority(r.BG1CNT2, 1), SetPriority(r.BG2CNT2, 2), SetPriority(r.BG3CNT2, 0);
}

// ---- the operations ---------------------------------------------------------------------

void VerirOpening::VerirOpSetup(std::uint32_t id) {
  OBJ_WORK* w = k_.KX_GetObjWork();
  if (!w) {
    plat::LogError("chronicle opening demo " + std::to_string(id) + ": no object work; the demo is left out");
    return;
  }
  w->be_flag = OBJ_WORK::BE_ALIVE;
  w->kind = t::OBJKIND_SET;
  w->id = static_cast<std::uint8_t>(VERIR_OP_PROGRAM);
  w->rno1 = static_cast<std::uint8_t>(id);
  k_.KX_RegistObjWork(w, -1);
}

void VerirOpening::VerirOpInit(std::uint32_t id) {
  // Checked at full width, before the cast to eight bits could turn 256 into demo 0.
  if (id >= DEMO_COUNT) {
    plat::LogError("chronicle opening demo " + std::to_string(id) + " does not exist; nothing is shown");
    return;
  }
  // A record another game left in the slot is dropped (and logged) by the slot.
  MOP_WORK* w = k_.SubwAlloc.Put(std::make_unique<MOP_WORK>());
  w->id = static_cast<std::uint8_t>(id);
  w->rtn.Rno_0 = PHASE_INIT;
  SetPriorities();
}

// Runs the phase first and draws after it, so what is drawn shows this call's changes. When Finish
// runs inside the phase, pModel is already null and the model is skipped, but the panel is still
// drawn.
std::uint32_t VerirOpening::VerirOpDemo() {
  MOP_WORK* w = kx::engine::pMop(k_.SubwAlloc);
  if (!w) return 0;
  // Selected by rtn.Rno_0.
  static constexpr std::array<Phase, 6> phases = {&VerirOpening::mop_idle,   &VerirOpening::mop_init,
                                                  &VerirOpening::mop_demo00, &VerirOpening::mop_demo01,
                                                  &VerirOpening::mop_demo02, &VerirOpening::mop_finish};
  if (w->rtn.Rno_0 >= phases.size()) {
    plat::LogError("chronicle opening demo has no phase " + std::to_string(w->rtn.Rno_0) + "; it ends");
    Finish(*w);
  } else {
    (this->*phases[w->rtn.Rno_0])(*w);
  }
  if (w->pModel) {
    StepMotion(*w);
    k_.Model.KX_DrawModels();
  }
  draw_folder_panel(*w);
  return w->rtn.Rno_0 != PHASE_END ? 1 : 0;
}

// Finish nulls pModel, so the model is released here only when the demo is left early. The display
// selection is reset even without a record.
void VerirOpening::VerirOpFinish() {
  if (MOP_WORK* w = kx::engine::pMop(k_.SubwAlloc)) {
    if (w->pModel) k_.Model.KX_PutObj3d(w->pModel);
    k_.SubwAlloc.Reset();
  }
  k_.SetDispSelect(0);
}

void VerirOpening::draw_folder_panel(const MOP_WORK& w) {
  const auto& p = w.rtn.rtn3d[0];
  k_.Poly.DispPolyCommon(FOLDER_POLY, p.x, p.y, 0x2000, 256, 192, 0, p.rotate[1], 0, p.scale, 0, 0, 1024, 768, 31, 0,
                         0, 0, false, -1, false);
}

// A model that failed to load is allowed for: the demo goes on with the panel and the picture.
void VerirOpening::SetMotion(MOP_WORK& w, std::uint16_t cnt) {
  if (w.pModel) w.pModel->cnt = cnt;
}

void VerirOpening::StepMotion(MOP_WORK& w) {
  // Without the chronicle mode's clip player the model takes its pose at once.
  if (k_.VerirHolder().verir_MotionMove) k_.VerirHolder().verir_MotionMove(w.pModel);
  else w.pModel->cnt = 0;
}

// ---- phase 1: the set-up ----------------------------------------------------------------

void VerirOpening::mop_init(MOP_WORK& w) {
  auto& r = k_.Reg;
  const auto row = t::VerirOpData(w.id);
  // Checked before the status flag, model and display are touched, so this end needs no Finish.
  if (!row) {
    w.rtn.Rno_0 = PHASE_END;
    return;
  }
  w.mesId = static_cast<std::uint8_t>(row->firstMessage);
  w.nextMes = static_cast<std::uint8_t>(row->nextMessage);
  k_.Gwk.Status_flag[0] |= Korvex::STSF_VERIR_DEMO;
  SetPriorities();
  k_.Tex.KX_ResetTexture();
  k_.Tex.KX_LoadTexture(row->textureSlot, "verir_pnl2", 0);
  k_.Model.KX_Obj3dInit();
  w.pModel = k_.Model.KX_LoadModel(t::denno_tbl);
  if (w.pModel) {
    if (k_.VerirHolder().drawVerirModel) w.pModel->ownerDraw = k_.VerirHolder().drawVerirModel;
    // The motion held until SlideStart changes it: 4 becomes 1 for odd demos, and 2 becomes 3 for
    // even ones.
    w.pModel->cnt = Odd(w) ? 4 : 2;
    w.pModel->pos.z = MODEL_Z;
    // All nodes are switched on first, then those of the other pose are hidden, so nothing hidden
    // earlier stays hidden.
    k_.Model.NODE_DRAWALL();
    if (Odd(w))
      for (auto n : mop_model_cb_now) k_.Model.NODE_ERASE(n);
    else
      for (auto n : mop_model_cb_kako) k_.Model.NODE_ERASE(n);
  }
  // Saved before it is overwritten, for Finish to restore. The rotation is not saved; Finish sets
  // it to the default.
  w.modelRoot = k_.Model.RootPosition;
  k_.Model.RootPosition = VERIR_ROOT;
  k_.Model.RootRotation = plat::Quat::AxisAngle({0, 1, 0}, std::numbers::pi_v<float>);
  k_.SetDispSelect(1);
  r.DISPCNT2 = (r.DISPCNT2 & ~DISP_OFF_AT_INIT) | DISP_BG0;
  r.BLDCNT2 = 0x558;
  r.BLDALPHA2 = 16;
  w.rtn.timer0 = FADE_STEPS;
  auto& p = Panel(w);
  p.x = -2, p.y = -10, p.scale = MOP_SCALE_1ST;
  w.rtn.Rno_1 = 0;
  w.rtn.Rno_0 = PHASE_DEMO00;
}

// ---- phase 2: fade, zoom and turn -------------------------------------------------------

void VerirOpening::mop_demo00(MOP_WORK& w) {
  // Selected by rtn.Rno_1.
  static constexpr std::array<Step, 4> steps = {&VerirOpening::FadeIn, &VerirOpening::Zoom, &VerirOpening::Turn,
                                                &VerirOpening::AfterTurn};
  if (w.rtn.Rno_1 >= steps.size()) {
    plat::LogError("chronicle opening demo: no turn step " + std::to_string(w.rtn.Rno_1) + "; it ends");
    Finish(w);
    return;
  }
  (this->*steps[w.rtn.Rno_1])(w);
}

void VerirOpening::FadeIn(MOP_WORK& w) {
  auto& r = k_.Reg;
  if ((k_.Gwk.System_timer & 3) == 0) {
    --w.rtn.timer0;
    // Each step moves one unit from the low blend weight to the high one. With timer0 at 15 the
    // value is 0x1000 - 0xEF1 = 0x10F, weights 15 and 1; at 1 it is 0xF01, weights 1 and 15. The
    // timer test lets a step through on every fourth tick, so the 16 steps take about 64 ticks.
    r.BLDALPHA2 = static_cast<std::uint16_t>(0x1000 - w.rtn.timer0 * 0xFF);
    // The fade is complete: the background is set, BG2 takes over from BG3, and the blend
    // registers get their values for the zoom.
    if (w.rtn.timer0 == 0) {
      k_.BgLayout.Sub_window_BG(SUB_BG_VERIR);
      r.DISPCNT2 = (r.DISPCNT2 & ~DISP_BG3) | DISP_BG2;
      k_.SwWk.Scan.flag = 1;
      r.BLDALPHA2 = 0x1004;
      r.BLDCNT2 = 0x1944;
      w.rtn.Rno_1 = 1;
    }
  }
  if (auto* g = k_.G2()) g->BGBlendType = Blend::ENABLE;
}

void VerirOpening::Zoom(MOP_WORK& w) {
  auto& p = Panel(w);
  // Signed, so a step past zero compares as below the goal and is clamped instead of wrapping to a
  // huge scale.
  std::int32_t s = static_cast<std::int32_t>(p.scale) - MOP_SCALE_SPEED;
  if (s < MOP_SCALE_GOAL) {
    s = MOP_SCALE_GOAL;
    w.rtn.Rno_1 = 2;
  }
  p.scale = static_cast<std::uint16_t>(s);
  // Drifts the panel down on three of four ticks while the zoom lasts, from -10 to 4 at most.
  if ((k_.Gwk.System_timer & 3) != 0 && p.y <= 3) ++p.y;
}

void VerirOpening::Turn(MOP_WORK& w) {
  auto& p = Panel(w);
  // Added in 32 bits, so passing ANGLE_END is noticed before the angle is cut to 16 bits. Landing
  // exactly on it takes one more call to end the step.
  const std::uint32_t a = p.rotate[1] + static_cast<std::uint32_t>(MOP_ANGLE_SPEED);
  p.rotate[1] = static_cast<std::uint16_t>(a > ANGLE_END ? ANGLE_END : a);
  if (a > ANGLE_END) w.rtn.Rno_1 = 3;
}

void VerirOpening::AfterTurn(MOP_WORK& w) {
  // Message 0 means the demo has none and goes straight to the slide.
  if (w.mesId != 0) {
    k_.Message_active_win_set(1);
    k_.Message_set(w.mesId);
    k_.BgLayout.Sub_window_BG(SUB_BG_VERIR);
    w.rtn.Rno_0 = PHASE_MESSAGE;
  } else {
    mop_slide_init(w.id);
    w.rtn.Rno_0 = PHASE_SLIDE;
  }
  w.rtn.Rno_1 = 0;
}

// ---- phase 3: the message ---------------------------------------------------------------

void VerirOpening::mop_demo01(MOP_WORK& w) {
  auto& r = k_.Reg;
  auto& mess = k_.Get_Active_Mess();
  k_.Gwk.Mess_move_flag = 1;
  mess.Mess_trans_flag = 1;
  r.DISPCNT2 |= DISP_OBJ;
  if ((mess.status & Korvex::MES_ST_LOOP) == 0) return;
  k_.Gwk.Mess_move_flag = 0;
  mess.Mess_trans_flag = 0;
  r.DISPCNT2 &= ~DISP_OBJ;
  mop_slide_init(w.id);
  w.rtn.Rno_1 = 0;
  w.rtn.Rno_0 = PHASE_SLIDE;
}

// ---- the picture that slides in ---------------------------------------------------------

void VerirOpening::PlaceSlide(float x) {
  for (int code : {Layer::VTD_GX_LOADBG3SCR, Layer::VTD_GX_LOADBG1SCR})
    if (auto* d = k_.GetBGDrawer(code)) d->SetPos(x, d->GetPos(true).y, true);
}

float VerirOpening::SlideX() const {
  const auto* d = k_.GetBGDrawer(Layer::VTD_GX_LOADBG3SCR);
  return d ? d->GetPos(true).x : 0.0f;
}

// Loads the picture while BG3 is off and parks it to one side. BG3 comes back on only when the
// panel has left, so the loading is never seen.
void VerirOpening::mop_slide_init(std::uint32_t id) {
  auto& r = k_.Reg;
  r.DISPCNT2 &= ~DISP_BG3;
  k_.Bg.Bgcnt_set(BGCNT2_BG3);
  SetPriority(r.BG3CNT2, 0);
  r.BG3HOFS2 = r.BG3VOFS2 = 0;
  switch (id) {
    case 0:
      k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, t::CKEY2D_SCN_OP403_00, Layer::VTD_GX_LOADBG3SCR,
                        1, 1);
      k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG2SCR);
      break;
    // Only requests the film; WaitModelAndFilm attaches its texture once it is ready.
    case 1: film_.Cinema_initwait(0, FILM_CHRONICLE); break;
    case 2: k_.Vram_trans_set_black(Layer::VTD_GX_LOADBG3SCR, 1, 1); break;
    case 3: {
      r.BG3CNT2 |= BG_AFFINE_WRAP;
      k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, t::CKEY2D_SCN_OP408_000,
                        Layer::VTD_GX_LOADBG3SCR, 1, 1);
      r.DISPCNT2 |= DISP_MODE_AFFINE;
      kx::graphics::AFFINE_BG_PRM bg3{};
      bg3.Scale = t::CUT08_BG_SCALE_START, bg3.RotPosX = 288, bg3.RotPosY = 216, bg3.PosX = 32, bg3.PosY = 24;
      kx::graphics::SetAffineBGPrmBG3PA2(r, bg3);
      kx::graphics::AFFINE_BG_PRM bg2{};
      bg2.Scale = 4096;
      kx::graphics::SetAffineBGPrmBG2PA2(r, bg2);
      // The slide moves BG3 and BG1 but not BG2, so BG2's picture is put on BG1 to travel along.
      if (auto* d = k_.GetBGDrawer(Layer::VTD_GX_LOADBG2SCR)) k_.Vram_trans_set_texture(d->Texture(), Layer::VTD_GX_LOADBG1SCR);
      SetPriority(r.BG1CNT2, 0);
      break;
    }
    default: break;
  }
  for (int code : {Layer::VTD_GX_LOADBG3SCR, Layer::VTD_GX_LOADBG1SCR})
    if (auto* d = k_.GetBGDrawer(code)) d->SetPos((id & 1) != 0 ? SLIDE_FROM_RIGHT : SLIDE_FROM_LEFT, SLIDE_Y, true);
}

// ---- phase 4: the slide -----------------------------------------------------------------

void VerirOpening::mop_demo02(MOP_WORK& w) {
  // Selected by rtn.Rno_1: 0 the start, 1 to 4 the odd demos' slide to the left, 10 to 13 the
  // even demos' slide to the right; past 13 the demo finishes.
  static constexpr std::array<Step, 14> steps = {
      &VerirOpening::SlideStart,    &VerirOpening::PanelOutLeft, &VerirOpening::Hold,
      &VerirOpening::WaitModelAndFilm, &VerirOpening::PictureInFromRight, nullptr, nullptr, nullptr, nullptr, nullptr,
      &VerirOpening::PanelOutRight, &VerirOpening::Hold,         &VerirOpening::WaitModel,
      &VerirOpening::PictureInFromLeft};
  if (w.rtn.Rno_1 >= steps.size()) {
    Finish(w);
    return;
  }
  // Entries 5 to 9 are empty so that the even demos' steps can start at 10.
  if (!steps[w.rtn.Rno_1]) {
    plat::LogError("chronicle opening demo: no slide step " + std::to_string(w.rtn.Rno_1) + "; it ends");
    Finish(w);
    return;
  }
  (this->*steps[w.rtn.Rno_1])(w);
}

void VerirOpening::SlideStart(MOP_WORK& w) {
  k_.Se_play(SE_SLIDE);
  k_.Se_play(SE_CHANGE);
  SetMotion(w, Odd(w) ? 1 : 3);
  w.rtn.Rno_1 = Odd(w) ? 1 : 10;
}

// From x -2 in steps of 12 the panel is at -254 after 21 calls and at -266 after 22, which is past
// -256 and ends the step. PanelOutRight mirrors this, reaching 250 and then 262.
void VerirOpening::PanelOutLeft(MOP_WORK& w) {
  auto& p = Panel(w);
  p.x = static_cast<std::int16_t>(p.x - PANEL_STEP);
  if (p.x >= -PANEL_OUT) return;
  k_.Reg.DISPCNT2 |= DISP_BG3;
  w.rtn.timer0 = HOLD_FRAMES;
  w.rtn.Rno_1 = 2;
}

void VerirOpening::PanelOutRight(MOP_WORK& w) {
  auto& p = Panel(w);
  p.x = static_cast<std::int16_t>(p.x + PANEL_STEP);
  if (p.x <= PANEL_OUT) return;
  k_.Reg.DISPCNT2 |= DISP_BG3;
  w.rtn.timer0 = HOLD_FRAMES;
  w.rtn.Rno_1 = 11;
}

// Shared by both directions: it adds one to Rno_1, so each wait step must directly follow its Hold
// in the table. A timer of 60 passes on the 60th call, and 0 passes at once.
void VerirOpening::Hold(MOP_WORK& w) {
  if (w.rtn.timer0 != 0 && --w.rtn.timer0 != 0) return;
  ++w.rtn.Rno_1;
}

void VerirOpening::WaitModelAndFilm(MOP_WORK& w) {
  if (!MotionDone(w)) return;
  // Demo 1 also waits for its film. The position is read before the movie texture is attached and
  // set again afterwards, so the picture keeps its place at the side.
  if (w.id == 1) {
    if ((k_.Cinema.status & CinemaFilm::CINEMA_ST_JMP_MASK) == CinemaFilm::CINEMA_ST_WAIT) return;
    if (auto* d = k_.GetBGDrawer(Layer::VTD_GX_LOADBG3SCR)) {
      const auto pos = d->GetPos(true);
      d->SetMovieTexture(film_.Cinema_GetTexture());
      d->SetPos(pos.x, pos.y, true);
    }
  }
  k_.Se_play(SE_SLIDE);
  w.rtn.Rno_1 = 4;
}

void VerirOpening::WaitModel(MOP_WORK& w) {
  if (!MotionDone(w)) return;
  k_.Se_play(SE_SLIDE);
  w.rtn.Rno_1 = 13;
}

// From 128 the picture reaches -124 after 21 calls; the 22nd would give -136, so it is set to
// exactly -128 and the demo finishes in that same call.
void VerirOpening::PictureInFromRight(MOP_WORK& w) {
  const float x = SlideX() - PANEL_STEP;
  if (x >= SLIDE_STOP) {
    PlaceSlide(x);
    return;
  }
  PlaceSlide(SLIDE_STOP);
  Finish(w);
}

void VerirOpening::PictureInFromLeft(MOP_WORK& w) {
  const float x = SlideX() + PANEL_STEP;
  if (x <= SLIDE_STOP) {
    PlaceSlide(x);
    return;
  }
  PlaceSlide(SLIDE_STOP);
  Finish(w);
}

// Leaves the record in its slot for VerirOpFinish. A nextMes of 0 starts no message.
void VerirOpening::Finish(MOP_WORK& w) {
  auto& r = k_.Reg;
  if (w.nextMes != 0) {
    k_.Message_active_win_set(0);
    k_.Message_set(w.nextMes);
    k_.Gwk.Mess_move_flag = 1;
  }
  // Rno_0 becomes PHASE_END, so the VerirOpDemo call now running already returns 0.
  w.rtn.Rno_0 = w.rtn.Rno_1 = 0;
  if (w.pModel) k_.Model.KX_PutObj3d(w.pModel);
  // Keeps VerirOpFinish from releasing the model a second time and VerirOpDemo from drawing it.
  w.pModel = nullptr;
  k_.SwWk.Scan.flag = 0;
  r.DISPCNT2 &= ~DISP_OFF_AT_END;
  r.BLDCNT2 = 0;
  if (auto* g = k_.G2()) g->BGBlendType = Blend::RESET;
  k_.Gwk.Status_flag[0] &= ~Korvex::STSF_VERIR_DEMO;
  k_.Model.RootPosition = w.modelRoot;
  k_.Model.RootRotation = {};
}

}  // namespace kx::cinema
