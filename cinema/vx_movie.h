#pragma once
// The frame-timed movie player: up to two movies (lower and upper screen) started in step on
// their BG3 drawers, a frame counter of 15 a second read from the clock movie's position, the
// end of each side, pauses and key-frame jumps.
#include <cstdint>
#include <functional>
#include <memory>

#include "display/movie/movie_texture.h"

class Korvex;

namespace kx::cinema {

struct VXMOVIE {
  static constexpr int START_MOVIE = 0, DISP_SWITCH = 2, FLIP_STATUS = 3, SKIP_DONE = 4, FINISH_MOVIE = 5,
                       BLIT_IMAGE = 6, MAIN_WAIT = 7, SUB_WAIT = 8, PAUSE = 10, MAIN_LOOP = 11, SUB_LOOP = 12, RNO = 13;

  std::unique_ptr<IMovieTexture> mainHandle;  // lower screen
  std::unique_ptr<IMovieTexture> subHandle;   // upper screen
  IMovieTexture* videoHandle = nullptr;       // the clock: main if open, else sub; none = no movie
  std::int32_t mainFname = -1, subFname = -1;
  std::uint32_t bakAttr = 0, bufFrameMax = 0;
  std::uint32_t mainFrameCtr = 0, mainFrameNum = 0, subFrameCtr = 0, subFrameNum = 0;
  std::uint32_t attribute = 0;
  std::int32_t seekPosition = -1;  // pending jump in movie frames

  std::uint32_t GetAttribute(int pos, int num) const { return (attribute >> pos) & ((1u << num) - 1); }
  void SetAttribute(int pos, int num, std::uint32_t value) {
    const std::uint32_t mask = ((1u << num) - 1) << pos;
    attribute = (attribute & ~mask) | ((value << pos) & mask);
  }
  bool Bit(int pos) const { return GetAttribute(pos, 1) != 0; }
  void Bit(int pos, bool on) { SetAttribute(pos, 1, on ? 1 : 0); }
};

class VxMovie {
 public:
  static constexpr std::uint32_t VXM_LOOP_DISABLE = 0, VXM_MAIN_LOOP_ENABLE = 1, VXM_SUB_LOOP_ENABLE = 2,
                                 VXM_LOOP_ENABLE = 3, VXM_NO_SOUND = 4, VXM_FRAME_DEFAULT = 4;
  static constexpr std::uint32_t KEY_FRAMES = 10;

  // Opens VX movie movieNo on the drawer of a transfer type; none for a number past the table.
  using Opener = std::function<std::unique_ptr<IMovieTexture>(std::uint32_t movieNo, int transType)>;

  explicit VxMovie(Korvex& k);
  // Tests put fake movies in the place of the display layer's.
  void SetOpener(Opener open) { open_ = std::move(open); }

  void VXM_InitMovie();
  void VXM_SetMovie(std::int32_t mainFname, std::int32_t subFname, std::uint32_t bufFrameMax, std::uint32_t attr);
  int VXM_StartMovie();
  // -2 no movie, -1 finished or paused, 0 otherwise.
  int VXM_PlayMovie();
  std::uint32_t VXM_GetVideoFrame() const;
  void VXM_TerminateMovie();
  void VXM_PauseMovie();
  void VXM_ContMovie();
  bool VXM_IsPauseMovie() const { return vx_.videoHandle != nullptr && vx_.Bit(VXMOVIE::PAUSE); }
  bool VXM_IsFinishedMovie() const { return vx_.videoHandle == nullptr || vx_.Bit(VXMOVIE::FINISH_MOVIE); }
  void VXM_JumpToKeyFrame(std::uint32_t iframe);
  void VXM_RestartMovie();
  void VXM_VsyncMovie();
  static bool VXM_CHECK_MAIN(const VXMOVIE& v) { return v.mainHandle && !v.Bit(VXMOVIE::MAIN_WAIT); }
  static bool VXM_CHECK_SUB(const VXMOVIE& v) { return v.subHandle && !v.Bit(VXMOVIE::SUB_WAIT); }
  static int Vx_Frame2MSecond(int frame, std::int16_t speed);
  static int Vx_MSecond2Frame(int ms, std::int16_t speed);
  static void Vx_Seek(IMovieTexture& handle, int frame, std::int16_t speed);
  bool Vx_IsWait() const;
  void Vx_IsDelayDestroyTexture(bool flagMain, bool flagSub);
  void Vx_IsDelayDestroyTexture(bool flag) { Vx_IsDelayDestroyTexture(flag, flag); }
  VXMOVIE& pVx() { return vx_; }
  const VXMOVIE& pVx() const { return vx_; }

 private:
  // The side's counter from the clock's position, and its end: true when the whole movie ended.
  bool StepSide(IMovieTexture& h, std::uint32_t& ctr, int loopBit, int waitBit, bool otherActive);
  void Show(IMovieTexture& h, int transType);

  Korvex& k_;
  Opener open_;
  VXMOVIE vx_;
};

}  // namespace kx::cinema
