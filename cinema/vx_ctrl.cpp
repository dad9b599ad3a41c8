/*
 * Plays one script movie on the upper screen as a state machine. KX_VxMovieStart just sets stat,
 * and VxMovieControl then runs one handler a frame: save the registers and open the movie, poll
 * until its first picture is up, switch the screen over, play to the end. The wait state then
 * holds until KX_VxMovieTerminate, and the exit handler restores the registers. What
 * KX_VxMoviePreset stored is read on that way out, so it has to be set before then.
 */
#include "cinema/vx_ctrl.h"

#include <string>

#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"
#include "platform/log.h"

namespace kx::cinema {

namespace {

constexpr std::uint32_t OBJID_TABLE = 5;
constexpr std::uint32_t DISP_BG1 = 0x200, DISP_BG3 = 0x800;
constexpr std::uint8_t BG_TRANS_BG0 = 1;
// At its size about the screen's centre, with no offset.
const kx::graphics::AFFINE_BG_PRM kIdentity{4096, 0, 128, 96, 0, 0, 0};

}  // namespace

// Indexed by stat, so the order must match the VXSTAT values: VXSTAT_PLAY is 3 and finds vx_main.
const std::array<VxCtrl::Handler, 7> VxCtrl::kStateTbl = {
    &VxCtrl::vx_idle, &VxCtrl::vx_init, &VxCtrl::vx_frame1st, &VxCtrl::vx_main,
    &VxCtrl::vx_wait, &VxCtrl::vx_exit, &VxCtrl::vx_plset,
};

void VxCtrl::KX_VxMovieStart(std::uint16_t movie_id) {
  if (ctrl_.stat != VX_CTRL::VXSTAT_IDLE) return;
  ctrl_.movie_id = static_cast<std::uint8_t>(movie_id);
  ctrl_.stat = VX_CTRL::VXSTAT_INIT;
}

void VxCtrl::KX_VxMoviePreset(std::uint16_t pl_id, std::uint16_t seqId, std::uint16_t bgId) {
  ctrl_.pl_id = static_cast<std::uint8_t>(pl_id);
  ctrl_.seqId = seqId;
  ctrl_.bgId = bgId;
}

void VxCtrl::KX_VxMovieTerminate() {
  if (ctrl_.stat < VX_CTRL::VXSTAT_FRAME1ST) return;
  // The upper movie's last picture stays while the new background loads.
  if (ctrl_.bgId != 0) vxm_.Vx_IsDelayDestroyTexture(false, true);
  // The delay flag is set before this because the call closes and drops the handles that carry it.
  vxm_.VXM_TerminateMovie();
  ctrl_.stat = VX_CTRL::VXSTAT_EXIT;
}

void VxCtrl::VxMovieControl() {
  if (ctrl_.stat >= kStateTbl.size()) {
    // Logged once: the control goes idle.
    plat::LogError("movie control state " + std::to_string(ctrl_.stat) + " does not exist; the control is cleared");
    ctrl_.Clear();
    return;
  }
  (this->*kStateTbl[ctrl_.stat])();
}

void VxCtrl::vx_init() {
  ctrl_.svReg = k_.Reg;
  vxm_.VXM_InitMovie();
  // The -1 leaves the lower screen without a movie.
  vxm_.VXM_SetMovie(-1, ctrl_.movie_id, VxMovie::VXM_FRAME_DEFAULT, VxMovie::VXM_NO_SOUND);
  vxm_.VXM_StartMovie();
  ctrl_.stat = VX_CTRL::VXSTAT_FRAME1ST;
}

void VxCtrl::vx_frame1st() {
  vxm_.VXM_PlayMovie();
  // With no movie open this is false too, so the set-up still runs and vx_main then sees -2 and
  // goes to the wait state.
  if (vxm_.Vx_IsWait()) return;
  auto& r = k_.Reg;
  r.DISPCNT = 0x10023 | (ctrl_.svReg.DISPCNT & DISP_BG1);
  r.BG3CNT = 0x4287;
  kx::graphics::SetAffineBGPrmBG3PA(r, kIdentity);
  k_.Bg.CharSet(0, 0, 0, 0);
  k_.Obj.KX_ObjKill(OBJID_TABLE);
  k_.MessageSetup_forBG0(k_.SwWk);
  k_.Mess.status |= Korvex::MES_ST_BG0MESS;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~BG_TRANS_BG0);
  r.DISPCNT |= DISP_BG3;
  k_.register_trans();
  ctrl_.stat = VX_CTRL::VXSTAT_PLAY;
  vx_main();
}

void VxCtrl::vx_main() {
  // No movie (-2) is as finished: nothing will end it otherwise.
  if (vxm_.VXM_PlayMovie() < 0) ctrl_.stat = VX_CTRL::VXSTAT_WAIT;
}

void VxCtrl::vx_exit() {
  auto& r = k_.Reg;
  r.DISPCNT = ctrl_.svReg.DISPCNT;
  r.BG3CNT = ctrl_.svReg.BG3CNT;
  r.BG0HOFS = ctrl_.svReg.BG0HOFS;
  r.BG0VOFS = ctrl_.svReg.BG0VOFS;
  k_.Mess.status &= ~Korvex::MES_ST_BG0MESS;
  k_.Bgwk[0].Bg_trans_flag |= BG_TRANS_BG0;
  if (ctrl_.bgId != 0) {
    k_.Bgwk[0].Bg256_no = ctrl_.bgId;
    k_.Bgwk[0].Bg256_rno_0 = 1;
  }
  if (auto* pl = k_.Obj.pPlayerWk) k_.KX_CellAnimResetProxy(pl->pCellAnim);
  if (ctrl_.seqId == 0) {
    ctrl_.Clear();
    k_.Obj.KX_ObjSet(OBJID_TABLE);
    return;
  }
  ctrl_.timer = 2;
  ctrl_.stat = VX_CTRL::VXSTAT_PLSET;
}

void VxCtrl::vx_plset() {
  // From 2, the first frame counts down to 1 and returns; the second finds 1 and sets the
  // character.
  if (ctrl_.timer-- != 1) return;
  k_.Bg.CharSet(ctrl_.pl_id, 0, ctrl_.seqId, 0);
  ctrl_.Clear();
  k_.Obj.KX_ObjSet(OBJID_TABLE);
}

}  // namespace kx::cinema
