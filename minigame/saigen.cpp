/*
 * Runs a small touch puzzle on 3D models, in which the player turns or slides an object into
 * place. Sw_Saigen picks a step by Rno_1: set-up, play, a short wait after success, and the exit,
 * which sends the result message and pops the window. Set-up creates the work that the later steps
 * share and the exit frees it. During play the first placed model is swapped for a touch model
 * while the pen holds it, and a finished gesture starts that model's animation. Fades separate the
 * stages, and set-up and exit wait for them.
 */
#include "minigame/saigen.h"

#include <array>
#include <cmath>
#include <string>

#include "display/graphics/model3d_service.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_display_data.h"
#include "tables/generated/engine_models_data.h"
#include "engine/minigame_window_links.h"
#include "engine/step_table.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
using kx::graphics::KorvexModel;
using kx::graphics::OBJ3D_WORK;
using L = kx::nitro::KorvexSystemLayer;

constexpr int BTN_DISP_OFF = 37;
constexpr std::uint8_t BAR_PLANE = 4;
constexpr std::int8_t EXPL_INIT = 0, EXPL_EXIT = 10;
constexpr std::uint32_t BG1 = 0x200, BG3 = 0x800;
constexpr std::uint16_t SPEFF_MONO_ALL = 3, SPEFF_MONO_ALL_RET = 4;
constexpr float CAMERA_FOV = 32;
constexpr std::size_t PUZZLE_NUM = kx::tables::saigeninfoTbl.size();

const kx::tables::SAIGEN_INFO& Info(const SUBW_SAIGEN_WORK& w) { return kx::tables::saigeninfoTbl[w.saigenid]; }
bool Faded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
void Expl(Korvex& k, SUB_WINDOW_WK& sw) {
  if (k.MiniGameWindow().disp_sw_expl) k.MiniGameWindow().disp_sw_expl(k, sw, kx::tables::OBJID_GUIDE_08);
}
void SpecialEffect(Korvex& k, std::uint16_t status) {
  k.Gwk.SpEf_status = status, k.Gwk.SpEf_sw = 0, k.Gwk.SpEf_timer = 0, k.Gwk.SpEf_time = 1, k.Gwk.SpEf_speed = 1;
}
// With no ownerDraw the model is drawn in the normal way; HideModel puts noDraw there instead.
// Both accept null, so a model that failed to load needs no test by the callers.
void ShowModel(OBJ3D_WORK* m) {
  if (m) m->ownerDraw = nullptr;
}
void HideModel(OBJ3D_WORK* m) {
  if (m) m->ownerDraw = noDraw;
}
OBJ3D_WORK* First(SUBW_SAIGEN_WORK& w) { return w.pModel.empty() ? nullptr : w.pModel.front(); }
// The first placed model and the touch model stand in for each other: this shows the resting one,
// and Grab shows the one in hand.
void noTouchModelDisp(SUBW_SAIGEN_WORK& w) { ShowModel(First(w)), HideModel(w.pModelT); }
void Grab(SUBW_SAIGEN_WORK& w) { HideModel(First(w)), ShowModel(w.pModelT); }
// Setting tpflag makes saigen00 ignore the rest of this touch, so the player must lift the pen and
// touch again.
void Release(SUBW_SAIGEN_WORK& w) { noTouchModelDisp(w), w.tpflag = 1; }

// Returns null when the slot has no load list or the loading fails. init00 stores the result as it
// is, so the entries of pModel may be null.
OBJ3D_WORK* Place(Korvex& k, const kx::tables::SAIGEN_MODEL& m) {
  const auto* list = m.id < kx::tables::ModelLoadTbl.size() ? kx::tables::ModelLoadTbl[m.id] : nullptr;
  if (!list) {
    plat::LogError("reconstruction: model slot " + std::to_string(m.id) + " has no load list");
    return nullptr;
  }
  OBJ3D_WORK* o = k.Model.KX_LoadModel(*list);
  if (!o) return nullptr;
  o->pos = {m.pos.x, m.pos.y, m.pos.z};
  o->angle = {m.dir.x, m.dir.y, m.dir.z};
  o->scale = {m.scale.x, m.scale.y, m.scale.z};
  // Must follow the assignment of the angles, since the quaternion is worked out from them.
  KorvexModel::KX_ApplyAngleToQuaternion(*o);
  return o;
}

plat::Vec3 Cross(plat::Vec3 a, plat::Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
plat::Vec3 Unit(plat::Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector is returned as it is, which avoids a division by zero.
  return l > 0 ? v * (1 / l) : v;
}
// The turn that points the camera's +z along forward with y up.
plat::Quat LookRotation(plat::Vec3 forward) {
  // Builds three axes at right angles: f forward, r to the side and u up. Forward must not be
  // vertical, or r would have no length. Forward (0, 0, 1) gives r = (1, 0, 0) and u = (0, 1, 0),
  // so s is 4 and the result is (0, 0, 0, 1), no turn.
  const plat::Vec3 f = Unit(forward), r = Unit(Cross({0, 1, 0}, f)), u = Cross(f, r);
  const float tr = r.x + u.y + f.z;
  if (tr > 0) {
    const float s = std::sqrt(tr + 1) * 2;
    return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
  }
  // With a trace of zero or less, the largest diagonal term is used so that the divisor s stays
  // well away from zero. Forward (0, 0, -1) has trace -1 and takes the u.y branch with s = 4,
  // giving (0, 1, 0, 0), a half turn about y.
  if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
    return {s / 4, (r.y + u.x) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  }
  if (u.y > f.z) {
    const float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
    return {(r.y + u.x) / s, s / 4, (u.z + f.y) / s, (f.x - r.z) / s};
  }
  const float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
  return {(f.x + r.z) / s, (u.z + f.y) / s, s / 4, (r.y - u.x) / s};
}

// A puzzle the tables do not hold: the level goes at once and the script carries on.
void Refuse(Korvex& k, SUB_WINDOW_WK& sw, unsigned id) {
  plat::LogError("reconstruction " + std::to_string(id) + " does not exist; the window closes");
  sw.req = 0, sw.busy = 0;
  sw.Scan.flag = 1;
  if (sw.stack > 0) --sw.stack;
  k.Fade.Fade_set2(7, 1, 1, 31);
  k.Gwk.Mess_move_flag = 1;
}

void initbg(Korvex& k, SUB_WINDOW_WK& sw) {
  // Checked before the work is created, so Refuse has nothing to free. init00 relies on this check
  // when it uses the number as a table index.
  if (k.Gwk.Rno_3 >= PUZZLE_NUM) return Refuse(k, sw, k.Gwk.Rno_3);
  // The sub-step repeats until the fade is over, so the setting up below happens once.
  if (!Faded(k)) return;
  sw_sai(k, std::make_unique<SUBW_SAIGEN_WORK>());
  sw.req = 0, sw.busy = 0;
  Sw_G2dSetup(k, kx::tables::G2D_SAIGEN);
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  sw.bar_req = BAR_PLANE, sw.sw_expl_rtn_no = EXPL_INIT;
  sw.Top().Rno_2 = 1;
}

void init00(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_SAIGEN_WORK& w = *sw_sai(k);
  k.Tex.KX_InitTextureManagerEx();
  k.BgLayout.Sub_window_BG(13);
  const auto& bg = kx::tables::bgTbl;
  if (!bg.enkei.empty()) k.Vram_trans_set_bg(bg.enkei, L::VTD_GX_LOADBG3SCR, 1, 1);
  if (!bg.kinkei.empty()) k.Vram_trans_set_bg(bg.kinkei, L::VTD_GX_LOADBG1SCR, 1, 1);
  k.Model.KX_Obj3dInit();
  // Saved before the background bits are added below; saigenExit writes it back.
  w.savedisp = k.Reg.DISPCNT2;
  w.saigenid = k.Gwk.Rno_3;
  w.tptype = Info(w).tptype;
  w.modelnum = Info(w).modelnum;
  k.Model.AddLight(SAIGEN_LIGHT_NAME, SAIGEN_LIGHT_INTENSITY, {70, 0, 0});
  // Bounded by the table's size as well as by modelnum, so a count that is too large cannot read
  // past the row.
  for (std::size_t i = 0; i < w.modelnum && i < Info(w).mtbl.size(); ++i) w.pModel.push_back(Place(k, Info(w).mtbl[i]));
  w.pModelT = Place(k, kx::tables::saigen_touch[w.saigenid]);
  HideModel(w.pModelT);
  // The camera may be absent, and then the set-up goes on without placing it.
  if (auto& cam = k.Model.CameraWork) {
    const auto& p = kx::tables::cameraPosTbl;
    const auto& t = kx::tables::cameraTargetTbl;
    cam->position = {p.x, p.y, p.z};
    // Target minus position is the viewing direction, so the position must be assigned first.
    cam->rotation = LookRotation(plat::Vec3{t.x, t.y, t.z} - cam->position);
    cam->fovYDegrees = CAMERA_FOV;
  }
  k.Model.RootPosition = {0, 0, 0};
  w.drawflag = 1;
  k.Reg.DISPCNT2 |= BG1 | BG3;
  for (int i = 0; i < kx::engine::TP_WK::CHECK_NUM; ++i) k.DeleteTpCheckRect(i);
  k.Fade.Fade_set2(7, 1, 1, 31);
  SpecialEffect(k, SPEFF_MONO_ALL);
  // Player motion is held for the length of the puzzle; saigenExit clears the stop flag again.
  if (k.Obj.pPlayerWk) k.Obj.KX_ObjMotionStopEx(k.Obj.pPlayerWk, 129);
  sw.Top().Rno_2 = 2;
}

void init01(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  k.Reg.BLDCNT2 = 0x0B44;
  sw_sai(k)->tpflag = 1;  // a touch begun during the set-up is not a gesture
  sw.Top().Rno_1 = RNO1_SAIGEN_MAIN, sw.Top().Rno_2 = 0;
}

void saigenInit(Korvex& k, SUB_WINDOW_WK& sw) {
  using Sub = void (*)(Korvex&, SUB_WINDOW_WK&);
  static constexpr std::array<Sub, 3> kInit = {initbg, init00, init01};
  const std::uint8_t sub = sw.Top().Rno_2;
  kx::engine::StepReports& reports = kx::engine::StepReportsOf(k.libraryStates);
  const Sub* row = kx::engine::StepRow(reports, kInit, sub, {"reconstruction set-up step"});
  if (!row) return;
  const std::uint8_t before = sw.stack;
  (*row)(k, sw);
  // Refuse pops the level, and the top then belongs to another window. Comparing the depth keeps
  // the explanation display from being run for it.
  if (sw.stack == before) Expl(k, sw);
}

// The touch has to begin inside the circle, which brings up the touch model. While the pen is held
// only its height is checked, so it may leave the circle sideways, and enough horizontal travel
// starts the turn.
void checkCircle(Korvex& k, SUB_WINDOW_WK& sw, SUBW_SAIGEN_WORK& w) {
  const auto& c = Info(w).circle;
  const auto& tp = k.TpWk;
  if (tp.state == kx::engine::TP_WK::TP_TOUCH) {
    if (k.TP_Check_Circle(c.ox, c.oy, static_cast<std::uint32_t>(c.r1))) return Grab(w);
    return Release(w);
  }
  const int y = tp.y;
  if (!(c.oy - c.r1 - CHAIRRANGE < y && y < c.oy + c.r1 + CHAIRRANGE)) return Release(w);
  const int dx = tp.x - tp.click_x;
  if (MATH_IAbs(dx) < CHAIRMOVE) return;
  w.count = 0;
  // The direction depends on where the touch began and not on where the pen is now.
  w.dir = SaigenTurnDir(dx, tp.click_y, c.oy);
  sw.Top().Rno_2 = 1;
  k.Se_play(88);
}

void checkSlide(Korvex& k, SUB_WINDOW_WK& sw, SUBW_SAIGEN_WORK& w) {
  const auto& s = Info(w).slide;
  const auto& tp = k.TpWk;
  // The start of the touch must lie strictly inside the rectangle; a touch on its edge is let go.
  if (!(s.sx < tp.click_x && tp.click_x < s.sx + s.sw && s.sy < tp.click_y && tp.click_y < s.sy + s.sh))
    return Release(w);
  Grab(w);
  std::int16_t dx = 0, dy = 0;
  if (!k.TP_Check_Drag(static_cast<std::uint16_t>(s.sx), static_cast<std::uint16_t>(s.sy),
                       static_cast<std::uint16_t>(s.sw), static_cast<std::uint16_t>(s.sh), dx, dy))
    return Release(w);
  // Only a drag to the left further than smovex completes; a slide to the right never does.
  if (s.smovex >= 0 || dx >= s.smovex) return;
  k.Se_play(89);
  w.count = 0;
  sw.Top().Rno_2 = 1;
}

// A new touch clears tpflag, and a held pen counts only while it is clear. Any other pen state
// puts the resting model back and sets the flag.
void saigen00(Korvex& k, SUB_WINDOW_WK& sw, SUBW_SAIGEN_WORK& w) {
  const std::uint8_t state = k.TpWk.state;
  if (state == kx::engine::TP_WK::TP_TOUCH) {
    w.tpflag = 0;
  } else if (state != kx::engine::TP_WK::TP_HOLD) {
    w.tpflag = 1;
    noTouchModelDisp(w);
    return;
  }
  if (w.tpflag == 1) return;
  if (w.tptype == TP_SLIDE) checkSlide(k, sw, w);
  else if (w.tptype == TP_TURN) checkCircle(k, sw, w);
}

void toSuccess(SUB_WINDOW_WK& sw, SUBW_SAIGEN_WORK& w) {
  sw.Top().Rno_1 = RNO1_SAIGEN_SUCCESS;
  // count changes its use here, from the animation's frame count to the countdown of
  // saigenSuccess.
  w.count = SUCCESS_WAIT;
}

void turn(SUB_WINDOW_WK& sw, SUBW_SAIGEN_WORK& w) {
  // The test comes before the increment, so the model turns on SAIGEN_TURN_FRAMES calls and the
  // next call ends it. It also comes before the null test, so a missing touch model still lets the
  // puzzle finish.
  if (w.count++ == SAIGEN_TURN_FRAMES) return toSuccess(sw, w);
  if (!w.pModelT) return;
  w.pModelT->angle.y += w.dir == DIR_LEFT ? SAIGEN_TURN_STEP : -SAIGEN_TURN_STEP;
  KorvexModel::KX_ApplyAngleToQuaternion(*w.pModelT);
}

void slide(SUB_WINDOW_WK& sw, SUBW_SAIGEN_WORK& w) {
  if (w.count == SAIGEN_SLIDE_FRAMES) return toSuccess(sw, w);
  ++w.count;
  if (w.pModelT) w.pModelT->pos.x -= SAIGEN_SLIDE_STEP;
}

// The success animation goes by the puzzle, not by its gesture.
void saigen01(Korvex&, SUB_WINDOW_WK& sw, SUBW_SAIGEN_WORK& w) {
  using Anim = void (*)(SUB_WINDOW_WK&, SUBW_SAIGEN_WORK&);
  // Indexed by saigenid: puzzle 0 turns and puzzle 1 slides.
  static constexpr std::array<Anim, 2> kAnim = {turn, slide};
  if (w.saigenid >= kAnim.size()) return;
  kAnim[w.saigenid](sw, w);
}

void saigenMain(Korvex& k, SUB_WINDOW_WK& sw) {
  using Sub = void (*)(Korvex&, SUB_WINDOW_WK&, SUBW_SAIGEN_WORK&);
  static constexpr std::array<Sub, 2> kMain = {saigen00, saigen01};
  Expl(k, sw);
  const std::uint8_t sub = sw.Top().Rno_2;
  kx::engine::StepReports& reports = kx::engine::StepReportsOf(k.libraryStates);
  const Sub* row = kx::engine::StepRow(reports, kMain, sub, {"reconstruction play step"});
  if (!row) return;
  (*row)(k, sw, *sw_sai(k));
}

// Waits out the count set by toSuccess and then starts the fade that saigenExit waits for.
void saigenSuccess(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_SAIGEN_WORK& w = *sw_sai(k);
  if (w.count != 0) {
    --w.count;
    return;
  }
  sw.Top().Rno_1 = RNO1_SAIGEN_EXIT;
  k.Fade.Fade_set2(8, 1, 1, 31);
}

void saigenExit(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_SAIGEN_WORK& w = *sw_sai(k);
  // Read while the work still exists; w must not be used after Sw_HeapFree below.
  k.Message_set(kx::tables::SaigenMesTbl[w.saigenid].ok_no);
  sw.sw_expl_rtn_no = EXPL_EXIT;
  Expl(k, sw);
  // Models go back before the work is freed, because the work holds the only list of them here.
  for (OBJ3D_WORK* m : w.pModel)
    if (m) k.Model.KX_PutObj3d(m);
  if (w.pModelT) k.Model.KX_PutObj3d(w.pModelT);
  k.Model.RootPosition = kx::graphics::KorvexModel::RootHome;
  k.Model.RemoveLight(k.Model.SceneLight());
  k.Reg.DISPCNT2 = w.savedisp;
  Sw_BackMinigame(k);
  Sw_HeapFree(k);
  k.BgLayout.Sub_window_BG(0), k.BgLayout.Sub_window_BG(13);
  sw.Scan.flag = 1;
  if (sw.stack > 0) --sw.stack;
  k.Fade.Fade_set2(7, 1, 1, 31);
  SpecialEffect(k, SPEFF_MONO_ALL_RET);
  // Looked up again, since the player object may not exist at this point; init00 makes a similar
  // test before stopping it.
  if (auto* player = k.KX_FindObjWork(kx::tables::OBJID_PLAYER)) player->be_flag &= ~kx::nitro::OBJ_WORK::BE_MOTION_STOP;
  k.Model.KX_Obj3dInit();
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// Indexed by Rno_1, so the order has to match the RNO1_SAIGEN constants.
constexpr std::array<Step, 4> kSteps = {saigenInit, saigenMain, saigenSuccess, saigenExit};

}  // namespace

void Sw_Saigen(Korvex& k, SUB_WINDOW_WK& sw) {
  const SUBW_SAIGEN_WORK* w = sw_sai(k);
  // The exit frees the work; the models are drawn once more in that frame by what it held.
  const bool draw = w && w->drawflag == 1;
  const std::uint8_t step = sw.Top().Rno_1;
  // Set-up is the one step that may run without the work, since initbg creates it; the others
  // follow the pointer without a test.
  const bool ready = step == RNO1_SAIGEN_INIT || w != nullptr;
  const Step* row = kx::engine::StepRow(kx::engine::StepReportsOf(k.libraryStates), kSteps, step, {"reconstruction step"}, ready);
  if (!row) return;
  (*row)(k, sw);
  // Drawn after the step, so the frame shows the movement just made. As the flag is read before
  // the step, the frame in which init00 sets it is not yet drawn.
  if (draw) k.Model.KX_DrawModels();
}

std::uint32_t noDraw(OBJ3D_WORK& work) {
  if (work.mesh) work.mesh->active = false;
  return 0;
}

// A drag to the right that began above the centre gives DIR_LEFT, and one that began at or below
// it gives DIR_RIGHT; a drag to the left gives the opposite. A dx of 0 counts as a drag to the
// right.
std::uint8_t SaigenTurnDir(int dx, int click_y, int oy) { return ((dx >= 0) != (click_y >= oy)) ? DIR_LEFT : DIR_RIGHT; }

}  // namespace kx::minigame
