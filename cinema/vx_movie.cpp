/*
 * Plays up to two movies against one clock, videoHandle, from whose position both frame counters
 * are read. VXM_SetMovie opens the handles, VXM_StartMovie arms them, and VXM_PlayMovie, called
 * once a frame, first waits for a picture and then watches each side for its end. Progress is kept
 * as bits in attribute, which VXM_InitMovie and VXM_TerminateMovie zero. A jump is left in
 * seekPosition and carried out by a later VXM_PlayMovie.
 */
#include "cinema/vx_movie.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/korvex.h"
#include "tables/engine/cinema_tables.h"

namespace kx::cinema {

namespace {

using Layer = kx::nitro::KorvexSystemLayer;
constexpr std::uint32_t DISP_BG3 = 0x800;

// Clamped before the cast, since converting a double outside int's range is undefined.
int ClampToInt(double v) { return static_cast<int>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX})); }

}  // namespace

VxMovie::VxMovie(Korvex& k) : k_(k) {
  open_ = [this](std::uint32_t movieNo, int transType) { return k_.Vram_trans_set_movie_vx(movieNo, transType); };
}

// --- time base -------------------------------------------------------------------------------

int VxMovie::Vx_Frame2MSecond(int frame, std::int16_t speed) {
  // A movie frame lasts speed + 1 thirtieths of a second: at speed 1, frame 15 is 15 * 2 * 1000 /
  // 30 = 1000 ms.
  return ClampToInt(std::floor(static_cast<double>(frame) * (speed + 1) * 1000 / 30.0));
}

int VxMovie::Vx_MSecond2Frame(int ms, std::int16_t speed) {
  // Speed -1 would divide by zero; it has no frames.
  if (speed == -1) return 0;
  // Rounding up undoes the rounding down of Vx_Frame2MSecond: at speed 1, frame 1 becomes 66 ms,
  // and 66 * 30 / 2000 = 0.99 gives frame 1 again.
  return ClampToInt(std::ceil(static_cast<double>(ms) * 30 / ((speed + 1) * 1000.0)));
}

void VxMovie::Vx_Seek(IMovieTexture& handle, int frame, std::int16_t speed) {
  handle.SeekTo(Vx_Frame2MSecond(frame, speed));
}

// --- set-up and end --------------------------------------------------------------------------

void VxMovie::VXM_InitMovie() {
  // Closed, not only forgotten, so no controller keeps its decoder on the drawer; the drawers
  // keep their last pictures, and no close is flagged, so the script's timing stays.
  for (auto* h : {&vx_.mainHandle, &vx_.subHandle}) {
    if (!*h) continue;
    (*h)->Stop();
    (*h)->isDelayDestroyTexture(true);
    (*h)->Close();
    h->reset();
  }
  // videoHandle is a plain pointer into one of the two handles just released, so it has to go with
  // them.
  vx_.videoHandle = nullptr;
  vx_.attribute = 0;
  vx_.seekPosition = -1;
}

void VxMovie::VXM_SetMovie(std::int32_t mainFname, std::int32_t subFname, std::uint32_t bufFrameMax,
                           std::uint32_t attr) {
  // The arguments are kept so that VXM_RestartMovie can open the same movies again.
  vx_.mainFname = mainFname;
  vx_.subFname = subFname;
  vx_.bufFrameMax = bufFrameMax;
  vx_.bakAttr = attr;
  if (mainFname >= 0) {
    k_.Reg.DISPCNT2 |= DISP_BG3;
    vx_.mainHandle = open_(static_cast<std::uint32_t>(mainFname), Layer::VTD_GX_LOADBG3SCR);
    vx_.Bit(VXMOVIE::MAIN_LOOP, (attr & VXM_MAIN_LOOP_ENABLE) != 0);
    if (vx_.mainHandle) {
      vx_.videoHandle = vx_.mainHandle.get();
      vx_.mainHandle->loop(vx_.Bit(VXMOVIE::MAIN_LOOP));
    }
  }
  if (subFname >= 0) {
    k_.Reg.DISPCNT |= DISP_BG3;
    vx_.subHandle = open_(static_cast<std::uint32_t>(subFname), Layer::VTD_GXS_LOADBG3SCR);
    vx_.Bit(VXMOVIE::SUB_LOOP, (attr & VXM_SUB_LOOP_ENABLE) != 0);
    if (vx_.subHandle) {
      // The upper movie is the clock only when no lower one opened.
      if (vx_.videoHandle == nullptr) vx_.videoHandle = vx_.subHandle.get();
      vx_.subHandle->loop(vx_.Bit(VXMOVIE::SUB_LOOP));
    }
  }
}

int VxMovie::VXM_StartMovie() {
  if (vx_.videoHandle == nullptr) return -1;
  const std::uint32_t rno = vx_.GetAttribute(VXMOVIE::RNO, 3);
  // RNO is 0 until the first start; a repeated start reports success but leaves the running
  // counters alone.
  if (rno != 0) return 1;
  if (VXM_CHECK_MAIN(vx_)) vx_.mainFrameCtr = 0;
  if (VXM_CHECK_SUB(vx_)) vx_.subFrameCtr = 0;
  vx_.SetAttribute(VXMOVIE::RNO, 3, rno + 1);
  return 1;
}

void VxMovie::VXM_TerminateMovie() {
  if (vx_.videoHandle == nullptr) return;
  for (auto* h : {&vx_.mainHandle, &vx_.subHandle}) {
    if (!*h) continue;
    (*h)->Close();
    h->reset();
    // Flagged only when a handle was really closed.
    k_.IsMovieClose = true;
  }
  vx_.videoHandle = nullptr;
  vx_.attribute = 0;
}

void VxMovie::VXM_RestartMovie() {
  const std::int32_t mainFname = vx_.mainFname, subFname = vx_.subFname;
  const std::uint32_t bufFrameMax = vx_.bufFrameMax, attr = vx_.bakAttr;
  // This zeroes attribute and with it RNO, so the start below resets the frame counters.
  VXM_TerminateMovie();
  VXM_SetMovie(mainFname, subFname, bufFrameMax, attr);
  VXM_StartMovie();
}

// --- per frame -------------------------------------------------------------------------------

void VxMovie::Show(IMovieTexture& h, int transType) {
  if (auto* d = k_.GetBGDrawer(transType)) k_.Vram_trans_set_movie(h.GetVideoTexture(), *d);
  h.Play();
}

bool VxMovie::StepSide(IMovieTexture& h, std::uint32_t& ctr, int loopBit, int waitBit, bool otherActive) {
  if (vx_.seekPosition >= 0) {
    Vx_Seek(h, vx_.seekPosition, 1);
    vx_.seekPosition = -1;
  }
  // The position comes from the clock, not from h, so both sides count alike: 1000 ms * 30 / 2000
  // is frame 15. A negative position counts as 0.
  ctr = static_cast<std::uint32_t>(std::max(0, ClampToInt(std::ceil(vx_.videoHandle->GetSeekPosition() * 30 / 2000.0))));
  // A clip at its end may still report playing while it holds its last picture.
  if (h.isPlaying() && !h.isEnd()) return false;
  if (vx_.Bit(loopBit)) {
    h.Play();
    return false;
  }
  if (otherActive) {
    // The side that ends first is only marked as waiting, which takes it out of later steps; the
    // side that ends last finishes the movie.
    vx_.Bit(waitBit, true);
    return false;
  }
  vx_.Bit(VXMOVIE::FINISH_MOVIE, true);
  // Cleared so that VXM_VsyncMovie does not switch on the frame that ends the movie.
  vx_.Bit(VXMOVIE::FLIP_STATUS, false);
  return true;
}

int VxMovie::VXM_PlayMovie() {
  IMovieTexture* v = vx_.videoHandle;
  if (v == nullptr) return -2;
  if (vx_.Bit(VXMOVIE::FINISH_MOVIE) || vx_.Bit(VXMOVIE::PAUSE)) return -1;
  if (!v->isReady()) return 0;
  if (!vx_.Bit(VXMOVIE::START_MOVIE)) {
    if (v->isSeeking()) return 0;
    // A jump asked for before the start is carried out first, so the first picture shown is
    // already the one at the target.
    if (vx_.seekPosition >= 0) {
      Vx_Seek(*v, vx_.seekPosition, 1);
      vx_.seekPosition = -1;
      return 0;
    }
    // The clock is played until it has a picture; until then nothing is put on the drawers.
    if (!v->GetVideoTexture()) {
      v->Play();
      return 0;
    }
    // Both screens take their first picture in the same frame.
    if (vx_.mainHandle) Show(*vx_.mainHandle, Layer::VTD_GX_LOADBG3SCR);
    if (vx_.subHandle) Show(*vx_.subHandle, Layer::VTD_GXS_LOADBG3SCR);
    vx_.Bit(VXMOVIE::START_MOVIE, true);
    return 0;
  }
  vx_.Bit(VXMOVIE::FLIP_STATUS, true);
  vx_.Bit(VXMOVIE::SKIP_DONE, false);
  if (VXM_CHECK_MAIN(vx_) &&
      StepSide(*vx_.mainHandle, vx_.mainFrameCtr, VXMOVIE::MAIN_LOOP, VXMOVIE::MAIN_WAIT, VXM_CHECK_SUB(vx_)))
    return -1;
  // The main side's wait bit is read after its step above, so when both sides end in the same
  // frame the upper one finds no active partner and finishes the movie.
  if (VXM_CHECK_SUB(vx_) &&
      StepSide(*vx_.subHandle, vx_.subFrameCtr, VXMOVIE::SUB_LOOP, VXMOVIE::SUB_WAIT, VXM_CHECK_MAIN(vx_)))
    return -1;
  return static_cast<int>(vx_.GetAttribute(VXMOVIE::SKIP_DONE, 1));
}

void VxMovie::VXM_VsyncMovie() {
  if (vx_.videoHandle == nullptr || !vx_.Bit(VXMOVIE::FLIP_STATUS)) return;
  vx_.Bit(VXMOVIE::FLIP_STATUS, false);
  vx_.Bit(VXMOVIE::DISP_SWITCH, !vx_.Bit(VXMOVIE::DISP_SWITCH));
}

// --- queries and control ---------------------------------------------------------------------

std::uint32_t VxMovie::VXM_GetVideoFrame() const {
  if (vx_.videoHandle == nullptr) return 0;
  if (VXM_CHECK_MAIN(vx_)) return vx_.mainFrameCtr;
  if (VXM_CHECK_SUB(vx_)) return vx_.subFrameCtr;
  return 0;
}

void VxMovie::VXM_PauseMovie() {
  if (vx_.videoHandle == nullptr || vx_.Bit(VXMOVIE::PAUSE)) return;
  vx_.Bit(VXMOVIE::PAUSE, true);
  if (vx_.mainHandle) vx_.mainHandle->Pause();
  if (vx_.subHandle) vx_.subHandle->Pause();
}

void VxMovie::VXM_ContMovie() {
  if (vx_.videoHandle == nullptr || !vx_.Bit(VXMOVIE::PAUSE)) return;
  vx_.Bit(VXMOVIE::PAUSE, false);
  if (vx_.mainHandle) vx_.mainHandle->Play();
  if (vx_.subHandle) vx_.subHandle->Play();
}

void VxMovie::VXM_JumpToKeyFrame(std::uint32_t iframe) {
  if (vx_.videoHandle == nullptr) return;
  // Only movie 0 has key frames.
  if (VXM_CHECK_MAIN(vx_) && vx_.mainFname != 0) return;
  if (VXM_CHECK_SUB(vx_) && vx_.subFname != 0) return;
  // A number without a table entry leaves any pending jump as it was.
  if (auto at = kx::tables::KeyFramePosition(iframe)) vx_.seekPosition = *at;
}

bool VxMovie::Vx_IsWait() const {
  const IMovieTexture* v = vx_.videoHandle;
  if (v == nullptr) return false;
  auto& h = const_cast<IMovieTexture&>(*v);  // the handle's queries are not const
  // A pending jump counts as waiting, because the picture now held is not yet the one asked for.
  return !vx_.Bit(VXMOVIE::START_MOVIE) || !h.isReady() || h.isSeeking() || !h.GetVideoTexture() ||
         vx_.seekPosition >= 0;
}

void VxMovie::Vx_IsDelayDestroyTexture(bool flagMain, bool flagSub) {
  if (vx_.mainHandle) vx_.mainHandle->isDelayDestroyTexture(flagMain);
  if (vx_.subHandle) vx_.subHandle->isDelayDestroyTexture(flagSub);
}

}  // namespace kx::cinema
