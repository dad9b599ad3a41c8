#pragma once
// The story movie the script starts: the upper screen's registers saved, the character hidden,
// the movie on upper BG3 under the text on BG0, and afterwards the screen, a background and a
// character put back. Run once a frame by the engine's movie-control step.
#include <array>
#include <cstdint>

#include "cinema/vx_movie.h"
#include "display/nitro/reg_wk.h"

class Korvex;

namespace kx::cinema {

struct VX_CTRL {
  static constexpr std::uint8_t VXSTAT_IDLE = 0, VXSTAT_INIT = 1, VXSTAT_FRAME1ST = 2, VXSTAT_PLAY = 3,
                                VXSTAT_WAIT = 4, VXSTAT_EXIT = 5, VXSTAT_PLSET = 6;
  std::uint8_t stat = 0;
  std::uint8_t timer = 0;
  std::uint8_t movie_id = 0;
  std::uint8_t pl_id = 0;    // the character shown after the movie
  std::uint16_t seqId = 0;   // its sequence; 0 = no character
  std::uint16_t bgId = 0;    // the background loaded after the movie; 0 = keep
  kx::nitro::REG_WK svReg;   // the registers before the movie

  void Clear() { *this = VX_CTRL{}; }
};

class VxCtrl {
 public:
  VxCtrl(Korvex& k, VxMovie& player) : k_(k), vxm_(player) {}

  void KX_VxMovieStart(std::uint16_t movie_id);
  void KX_VxMoviePreset(std::uint16_t pl_id, std::uint16_t seqId, std::uint16_t bgId);
  void KX_VxMovieTerminate();
  void KX_VxMovieInit() { ctrl_.Clear(); }
  bool KX_VxMovieIsBusy() const { return ctrl_.stat != VX_CTRL::VXSTAT_IDLE; }
  bool KX_VxMovieIsFinish() const { return ctrl_.stat == VX_CTRL::VXSTAT_WAIT; }
  bool KX_VxMovieWaitFrame(std::uint32_t frame) const { return vxm_.VXM_GetVideoFrame() >= frame; }
  // The frame's step: the handler of stat.
  void VxMovieControl();
  VX_CTRL& vxCtrl() { return ctrl_; }
  const VX_CTRL& vxCtrl() const { return ctrl_; }

 private:
  using Handler = void (VxCtrl::*)();
  static const std::array<Handler, 7> kStateTbl;

  void vx_idle() {}
  void vx_init();
  void vx_frame1st();
  void vx_main();
  void vx_wait() {}
  void vx_exit();
  void vx_plset();

  Korvex& k_;
  VxMovie& vxm_;
  VX_CTRL ctrl_;
};

}  // namespace kx::cinema
