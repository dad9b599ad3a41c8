#pragma once
// Sub-window 30: VX movie 0 on the lower screen as a video viewer, with each chapter's music and
// caption, jumps to the previous or next chapter by L and R, a new start at its end, and B to
// leave, after which the lower screen, the message window, the name plate, the guide objects,
// the background, the character and the music are as they were.
#include <array>
#include <cstdint>

#include "cinema/vx_movie.h"
#include "display/graphics/texture_manager.h"
#include "display/sound/sound_requests.h"
#include "engine/sub_window_wk.h"
#include "engine/vxmovie_work.h"

class Korvex;

namespace kx::cinema {

class SwVxMovie {
 public:
  static constexpr std::uint8_t RNO1_INIT = 0, RNO1_MAIN = 1, RNO1_EXIT = 2;
  static constexpr std::uint8_t RNO2_JUMP = 255;
  static constexpr std::uint32_t VXMOVIE_SEPARATED_BGM_NUM = 6, VXMOVIE_BGM_FADE_TIME = 8;

  SwVxMovie(Korvex& k, VxMovie& vxm) : k_(k), vxm_(vxm) {}
  void Sw_VxMovie(kx::engine::SUB_WINDOW_WK& sw);
  kx::engine::SUBW_VXMOVIE_WORK& pVx_subw_vxmovie() { return wk_; }
  // The chapter L or R leads to from frame; none when neither key is new.
  static int ChapterFor(std::uint32_t frame, bool l, bool r);

 private:
  using Handler = void (SwVxMovie::*)(kx::engine::SUB_WINDOW_WK&);
  static const std::array<Handler, 3> kRno1Tbl;

  void swMovieInit(kx::engine::SUB_WINDOW_WK& sw);
  void swMovieMain(kx::engine::SUB_WINDOW_WK& sw);
  void swMovieExit(kx::engine::SUB_WINDOW_WK& sw);
  void swMovieChapterJump(int chapter);
  void swMovieChapterJumpComplete();
  // The chapter's music as the current one, and its caption in the second window.
  void ChapterSoundAndCaption(int chapter);
  void SetObjDispFlag(kx::engine::SUB_WINDOW_WK& sw, int set);

  Korvex& k_;
  VxMovie& vxm_;
  kx::engine::SUBW_VXMOVIE_WORK wk_;
  kx::graphics::TEX_RECORD_INFO texRecord_;
  KorvexSystemLayerSound sound_;  // the music preloads and the stop of the music alone
};

}  // namespace kx::cinema
