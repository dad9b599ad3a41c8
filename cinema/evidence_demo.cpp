/*
 * Shows one evidence model through five steps kept in op_work[STEP]: set up, load, move, remove
 * and restore, one step a call. RUNNING asks for another call, RELEASE lets the script go on with
 * the model still in place, and ENDED closes the demo. Loading pushes the textures and hands the
 * script's state from Mess to Mess2; restoring pops the textures and swaps the message works back,
 * so the two steps must stay paired. A model that fails to load still passes through removal and
 * restore for that reason.
 */
#include "cinema/evidence_demo.h"

#include <algorithm>
#include <string>

#include "display/graphics/color_effect_bg.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

using Layer = kx::nitro::KorvexSystemLayer;
namespace tb = kx::tables;

constexpr std::uint32_t DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800, DISP_OBJ = 0x1000;
// Compared with the row's model number: that model alone has the texture manager initialised again
// after the push.
constexpr std::uint32_t MODEL_INIT_TEXTURES = 38;
constexpr std::size_t BASE_PANEL_A = 2, BASE_PANEL_B = 4;
constexpr std::uint16_t SPEF_MONOCHROME = static_cast<std::uint16_t>(-3);
constexpr std::uint8_t BAR_REQ_DEMO = 2;
constexpr int BG_LAYOUT_RESTORE = 13, BGCNT_3D = 31;
constexpr std::uint32_t NO_MODEL = 0xFFFFFFFFu;

plat::Vec3 V(const tb::Vec3f& v) { return {v.x, v.y, v.z}; }

// Goes through a signed integer because converting a negative float straight to unsigned is
// undefined. 90 degrees gives 16384, and -90 gives -16384, which wraps to 0xFFFFC000.
std::uint32_t Units(float degrees) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(degrees * 65536.0f / 360.0f));
}

void MonochromeStory(Korvex& k, std::uint32_t level, std::uint32_t mode) {
  if (auto* d = k.GetBGDrawer(Layer::VTD_GXS_LOADBG2SCR)) kx::nitro::BgColorEffect::CLUT_To_Monochrome(*d, level, mode);
}

}  // namespace

// The default loader keeps a reference to k, so k must outlive this object.
EvidenceDemo::EvidenceDemo(Korvex& k)
    : loadModel([&k](std::span<const std::uint32_t> list) { return k.Model.KX_LoadModel(list); }), k_(k) {}

std::span<const EvidenceDemo::EVIDENCE_DEMO_TBL> EvidenceDemo::EvidenceDemoTbl() {
  // The rows hold spans over these arrays, so the arrays are static too and stay valid as long as
  // the table does.
  static const std::array<Move, 3> Evi00FuncTbl{nullptr, &EvidenceDemo::EvidenceDemo00, &EvidenceDemo::EvidenceDemo001};
  static const std::array<Move, 4> Evi01FuncTbl{nullptr, &EvidenceDemo::EvidenceDemo010, &EvidenceDemo::EvidenceDemo011,
                                                &EvidenceDemo::EvidenceDemo012};
  static const std::array<EVIDENCE_DEMO_TBL, 3> tbl{{
      {{32, NO_MODEL}, &EvidenceDemo::EvidenceDemo00Init, Evi00FuncTbl, &EvidenceDemo::EvidenceDemo01End, 7, 177},
      {{38, NO_MODEL}, &EvidenceDemo::EvidenceDemo01Init, Evi01FuncTbl, &EvidenceDemo::EvidenceDemo01End, 7, 177},
      {{49, NO_MODEL}, &EvidenceDemo::EvidenceDemo00Init, Evi00FuncTbl, &EvidenceDemo::EvidenceDemo01End, 7, 177},
  }};
  return tbl;
}

plat::Quat EvidenceDemo::AngleToQuat(float x, float y, float z) {
  plat::Quat q{};
  // Rotations do not commute: another order of these calls would change the poses built from the
  // table angles.
  kx::graphics::KX_QuatRotX(q, Units(x));
  kx::graphics::KX_QuatRotZ(q, Units(z));
  kx::graphics::KX_QuatRotY(q, Units(y));
  return q;
}

void EvidenceDemo::EvidenceRotMatSet(OBJ3D_WORK& obj) { obj.q = AngleToQuat(obj.angle.x, obj.angle.y, obj.angle.z); }

void EvidenceDemo::EvidencePrmSet(OBJ3D_WORK& obj, const tb::EVIDENCE_DEMO_PRM& prm) {
  obj.pos = V(prm.Pos);
  obj.angle = V(prm.Angle);
  obj.scale = V(prm.Scale);
  if (k_.Model.CameraWork) k_.Model.CameraWork->position = V(prm.CPos);
  // Comes after the angle is stored, since the quaternion is worked out from obj.angle.
  EvidenceRotMatSet(obj);
}

void EvidenceDemo::EvidenceDemo00Init(OBJ3D_WORK& obj) { EvidencePrmSet(obj, tb::Prm00); }
void EvidenceDemo::EvidenceDemo01Init(OBJ3D_WORK& obj) { EvidencePrmSet(obj, tb::EvidenceDemo010InitPrm); }
void EvidenceDemo::EvidenceDemo01End() { k_.Tex.KX_InitTextureManagerEx(); }

int EvidenceDemo::MainDispEvidenceDemo(MESSAGE_WK& pS) {
  const auto rows = EvidenceDemoTbl();
  if (pS.all_work[1] >= rows.size()) {
    plat::LogError("evidence demo " + std::to_string(pS.all_work[1]) + " does not exist; the demo ends");
    return ENDED;
  }
  static constexpr std::array<Step, 5> steps{&EvidenceDemo::SetUp, &EvidenceDemo::LoadModel, &EvidenceDemo::Movement,
                                             &EvidenceDemo::Removal, &EvidenceDemo::Restore};
  const std::uint16_t step = pS.op_work[STEP];
  if (step >= steps.size()) {
    plat::LogError("evidence demo step " + std::to_string(step) + " does not exist; the demo waits");
    return RUNNING;
  }
  // The row is looked up again on each call, so all_work[1] must keep its value from set-up to
  // restore.
  return (this->*steps[step])(pS, rows[pS.all_work[1]]);
}

void EvidenceDemo::BaseWindows(bool shown) {
  auto& top = k_.SwWk.Top();
  top.rtn3d[BASE_PANEL_A].disp_off = top.rtn3d[BASE_PANEL_B].disp_off = shown ? 0 : 1;
}

// The lower screen gives way to the 3D view; the upper one keeps its picture.
int EvidenceDemo::SetUp(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL&) {
  auto& r = k_.Reg;
  k_.BgLayout.SetBarMainWin();
  k_.Bg.CharSet(0, 0, 0, 0);
  r.DISPCNT2 &= ~(DISP_OBJ | DISP_BG2 | DISP_BG3);
  r.DISPCNT = (r.DISPCNT & ~DISP_BG1) | DISP_BG2;
  k_.SwWk.Scan.flag = 0;
  BaseWindows(false);
  r.BRIGHT = 0;
  // EvidenceDemo010 counts this 16 down to 0 to bring the lower screen into view.
  r.BRIGHT2 = 16;
  k_.Gwk.disp_select_flag = 2;
  k_.Obj.KX_ObjSet(OBJID_3D_MODEL);
  k_.SwWk.bar_req = BAR_REQ_DEMO;
  pS.op_work[STEP] = 1;
  return RUNNING;
}

// The model over the pushed textures; the script goes on in the lower window meanwhile.
int EvidenceDemo::LoadModel(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row) {
  // Restore pops what is pushed here, so from this point the demo must end through that step.
  k_.Tex.KX_PushTexture();
  if (row.ModelData[0] == MODEL_INIT_TEXTURES) k_.Tex.KX_InitTextureManagerEx();
  k_.Model.RootPosition = {0, 0, 0};
  k_.Model.KX_Obj3dInit();
  OBJ3D_WORK* model = loadModel ? loadModel(row.ModelData) : nullptr;
  // Not owned: the model service holds the model until the removal puts it back.
  pS.evidemo_wk = model ? std::shared_ptr<OBJ3D_WORK>(std::shared_ptr<void>{}, model) : nullptr;
  const auto& g = k_.Gwk;
  if (g.SpEf_status == SPEF_MONOCHROME) MonochromeStory(k_, g.SpEf_speed, g.SpEf_sw);
  if (model) {
    (this->*row.InitFunc)(*model);
    // Written before the copy below, so that the lower message work takes over the new step and
    // not the old one.
    pS.op_work[STEP] = STEP_MOVE;
  } else {
    plat::LogError("evidence demo " + std::to_string(pS.all_work[1]) + ": model " + std::to_string(row.ModelData[0]) +
                   " did not load; the screens are put back");
    pS.op_work[STEP] = STEP_REMOVE;
  }
  // The message works' status: the lower one's is kept before the swap starts its message anew.
  const std::uint32_t lowerStatus = k_.Mess2.status;
  k_.ChangeActiveMess();
  k_.Bg.Bgcnt_set(BGCNT_3D);
  k_.Reg.DISPCNT2 |= DISP_OBJ;
  MESSAGE_WK& from = k_.Mess;
  MESSAGE_WK& to = k_.Mess2;
  to.op_flg = from.op_flg;
  to.op_para = from.op_para;
  to.op_workno = from.op_workno;
  to.all_work = from.all_work;
  // Four words reach index 3, which takes in both STEP and SUB_STEP.
  std::copy(from.op_work.begin(), from.op_work.begin() + 4, to.op_work.begin());
  to.evidemo_wk = from.evidemo_wk;
  // The lower work's former status is parked in cnt until Restore puts it back, so cnt must not be
  // used for anything else while the demo runs.
  to.cnt = lowerStatus;
  to.status = from.status;
  to.mess_win_rno = 0;
  return RUNNING;
}

int EvidenceDemo::Movement(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row) {
  OBJ3D_WORK* model = pS.evidemo_wk.get();
  if (!model) {
    plat::LogError("evidence demo " + std::to_string(pS.all_work[1]) + " has no model to move; it is removed");
    pS.op_work[STEP] = STEP_REMOVE;
    return RUNNING;
  }
  std::uint16_t no = pS.all_work[2];
  if (no >= row.MoveFunc.size()) {
    plat::LogError("evidence demo " + std::to_string(pS.all_work[1]) + " has no movement " + std::to_string(no) +
                   "; taken as none");
    no = 0;
  }
  const Move move = row.MoveFunc[no];
  // Entry 0 lets the script go at once and leaves the step at STEP_MOVE. The script can set
  // all_work[2] later and call again to start a real movement on the same model.
  if (!move) return RELEASE;
  switch ((this->*move)(*model, pS)) {
    // A movement's ENDED finishes the model and not the demo: removal and restore still follow, so
    // the caller is told RUNNING.
    case ENDED: pS.op_work[STEP] = STEP_REMOVE; return RUNNING;
    case RELEASE: return RELEASE;
    default: return RUNNING;
  }
}

int EvidenceDemo::Removal(MESSAGE_WK& pS, const EVIDENCE_DEMO_TBL& row) {
  (this->*row.EndFunc)();
  // Uses the pointer before the resets below drop it. After a failed load it is null here.
  k_.Model.KX_PutObj3d(pS.evidemo_wk.get());
  // Both windows were handed the model; neither may keep it once it is gone.
  k_.Mess.evidemo_wk.reset();
  k_.Mess2.evidemo_wk.reset();
  pS.evidemo_wk.reset();
  k_.Model.RootPosition = kx::graphics::KorvexModel::RootHome;
  MonochromeStory(k_, 0, 0);
  pS.op_work[STEP] = STEP_RESTORE;
  return RUNNING;
}

int EvidenceDemo::Restore(MESSAGE_WK&, const EVIDENCE_DEMO_TBL&) {
  // Until the pop succeeds nothing else is touched, and the same step is tried again on the next
  // call.
  if (!k_.Tex.KX_PopTexture()) return RUNNING;
  auto& r = k_.Reg;
  k_.BgLayout.Sub_window_BG(BG_LAYOUT_RESTORE);
  BaseWindows(true);
  r.DISPCNT2 |= DISP_OBJ | DISP_BG2 | DISP_BG3;
  r.BLDCNT = 0x1D42;
  r.BLDALPHA = 0x071F;
  k_.SwWk.Scan.flag = 1;
  // Brightness and screen selection are the reverse of what SetUp wrote.
  r.BRIGHT = 16;
  r.BRIGHT2 = 0;
  k_.Gwk.disp_select_flag = 1;
  k_.BgLayout.PutBarMainWin();
  k_.Obj.KX_ObjKill(OBJID_3D_MODEL);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  // The running status goes back to the upper window with the script.
  const std::uint32_t running = k_.Mess2.status;
  // The running status was read first because this line overwrites it. The upper work gets it only
  // after the swap.
  k_.Mess2.status = k_.Mess2.cnt;
  k_.ChangeActiveMess();
  k_.Mess.status = running;
  return ENDED;
}

// The camera comes nearer along z; the model opens its clip on the way.
int EvidenceDemo::EvidenceDemo00(OBJ3D_WORK& obj, MESSAGE_WK& pS) {
  auto& sub = pS.op_work[SUB_STEP];
  switch (sub) {
    case 0:
      if (k_.Gwk.Fade_status2 != 0) return RUNNING;
      obj.timer = 0;
      sub = 1;
      return RUNNING;
    case 1: {
      // The timer doubles as a state: it counts to 30, plays the sound once on reaching it, and
      // holds there while the clip runs. When the clip ends it moves to 31 and counts on, so
      // neither sound nor clip starts again.
      if (obj.timer != APPROACH_OPEN_TIME) {
        if (++obj.timer == APPROACH_OPEN_TIME) k_.Se_play(SE_APPROACH);
      } else if (k_.Model.KX_AnimateObj3d(obj, 0) == 1) {
        ++obj.timer;
      }
      auto* cam = k_.Model.CameraWork.get();
      if (!cam) {  // no 3D engine: nothing to come nearer to
        obj.timer = 0;
        sub = 2;
        return RUNNING;
      }
      const plat::Vec3 start = V(tb::EviDemo00StartPos), end = V(tb::EviDemo00EndPos);
      // Each call adds a 120th of the table's distance to the camera's present position, so the
      // approach takes 120 calls from the start position.
      const plat::Vec3 next = cam->position + (end - start) * (1.0f / APPROACH_FRAMES);
      // The float steps' sum falls short of the end by rounding: a hair short counts as there.
      constexpr float kHair = 1e-5f;
      // The test follows the direction of travel, so the end may lie on either side of the start
      // along z.
      const bool arrived = end.z >= start.z ? next.z >= end.z - kHair : next.z <= end.z + kHair;
      cam->position = arrived ? end : next;
      if (arrived) {
        obj.timer = 0;
        sub = 2;
      }
      return RUNNING;
    }
    default:
      // The timer was cleared on arrival, so the sixtieth call here lets the script go. The
      // sub-step returns to 0 for the next movement to begin afresh.
      if (++obj.timer < APPROACH_END_WAIT) return RUNNING;
      sub = 0;
      return RELEASE;
  }
}

// Waits for the fade the script started; then the model goes.
int EvidenceDemo::EvidenceDemo001(OBJ3D_WORK&, MESSAGE_WK&) { return k_.Gwk.Fade_status2 != 0 ? RUNNING : ENDED; }

int EvidenceDemo::TurnTail(OBJ3D_WORK& obj, MESSAGE_WK& pS) {
  auto& sub = pS.op_work[SUB_STEP];
  if (sub == 1) {
    // The call that completes the interpolation still returns RUNNING; the script is released on
    // the one after it.
    if (kx::graphics::KorvexModel::KX_HokanUpdate(obj, obj.qs, obj.pl)) sub = 2;
    return RUNNING;
  }
  sub = 0;
  return RELEASE;
}

// The model turns into view while the lower screen brightens from white.
int EvidenceDemo::EvidenceDemo010(OBJ3D_WORK& obj, MESSAGE_WK& pS) {
  auto& sub = pS.op_work[SUB_STEP];
  // One level on each even timer value, so 16 levels take about 32 counts. It runs beside the turn
  // in sub-steps 0 and 1 and stops once the turn is over.
  if (sub <= 1 && (k_.Gwk.System_timer & 1) == 0 && k_.Reg.BRIGHT2 > 0) --k_.Reg.BRIGHT2;
  if (sub != 0) return TurnTail(obj, pS);
  const auto& from = tb::EvidenceDemo010InitPrm;
  const auto& to = tb::EvidenceDemo010EndPrm;
  kx::graphics::KX_QuatSetupSLERP(obj.qs, AngleToQuat(from.Angle), AngleToQuat(to.Angle), TURN_SPEED);
  kx::graphics::KX_PosSetupLERP(obj.pl, V(from.Pos), V(to.Pos), TURN_SPEED);
  obj.timer = 0;
  sub = 1;
  return RUNNING;
}

int EvidenceDemo::EvidenceDemo011(OBJ3D_WORK& obj, MESSAGE_WK& pS) {
  auto& sub = pS.op_work[SUB_STEP];
  if (sub != 0) return TurnTail(obj, pS);
  // The start is EvidenceDemo010's end pose from the table and not the model's present one, so
  // this movement must follow that one or the model jumps.
  const auto& from = tb::EvidenceDemo010EndPrm;
  const auto& to = tb::EvidenceDemo011EndPrm;
  // Turn and shift have separate speeds; TurnTail waits for KX_HokanUpdate to report on both
  // together.
  kx::graphics::KX_QuatSetupSLERP(obj.qs, AngleToQuat(from.Angle), AngleToQuat(to.Angle), tb::EVIDEMO011_SPEED);
  kx::graphics::KX_PosSetupLERP(obj.pl, V(from.Pos), V(to.Pos), TURN_SPEED);
  sub = 1;
  return RUNNING;
}

}  // namespace kx::cinema
