#pragma once
// What the frame, the script and the restore hand to the cinema films, the frame-timed movies
// and the opening demos. Each body here is the stand-in until the cinema library installs its
// own: nothing plays, so no film runs and its first picture is there, no movie waits, and the
// movie control stands finished (VXSTAT_WAIT), holding no story picture.
#include <cstdint>
#include <memory>

#include "display/cell/obj_work.h"
#include "engine/message_wk.h"
#include "platform/render/texture.h"

namespace kx::engine {

class FilmLinks {
 public:
  static constexpr std::uint8_t VXSTAT_WAIT = 4;  // the movie has finished; its last picture stays

  virtual ~FilmLinks() = default;

  // The frame's steps.
  virtual void Cinema_main() {}
  virtual void VxMovieControl() {}

  // Cinema films.
  virtual void Cinema_init(std::uint16_t /*set_type*/, std::uint16_t /*film_no*/, std::uint16_t /*status*/) {}
  virtual void Cinema_set_frame_top(std::int32_t /*frame*/) {}
  virtual void Cinema_set_frame_end(std::int32_t /*frame*/) {}
  virtual void Cinema_set_status(std::uint16_t /*status*/) {}
  // Not 0 while a film runs.
  virtual std::uint32_t Cinema_check_end() { return 0; }
  // Not 0 once the film's first picture has been transferred.
  virtual std::uint32_t Cinema_check_trans_end() { return 1; }

  // Frame-timed movies.
  virtual void KX_VxMovieStart(std::uint16_t /*movie_id*/) {}
  virtual void KX_VxMovieTerminate() {}
  virtual void KX_VxMoviePreset(std::uint16_t /*pl_id*/, std::uint16_t /*seqId*/, std::uint16_t /*bgId*/) {}
  virtual void VXM_PauseMovie() {}
  virtual void VXM_ContMovie() {}
  virtual void VXM_JumpToKeyFrame(std::uint32_t /*iframe*/) {}
  // A key-frame jump is under way.
  virtual bool Vx_IsWait() { return false; }
  virtual std::uint32_t VXM_GetVideoFrame() { return 0; }
  virtual std::uint8_t VxCtrlStat() const { return VXSTAT_WAIT; }  // the movie control's state
  // The story scroll waits while the movie control runs (any state but idle).
  virtual bool MovieControlHoldsStory() const { return false; }
  virtual bool VXM_IsFinishedMovie() const { return true; }
  // The glyph timer's step while a movie plays (half the movie's frame rate).
  virtual float MovieGlyphTimerStep() const { return 1.0f; }
  // The backgrounds' full initialisation clears the movie control.
  virtual void ClearMovieControl() {}

  // Demos: the opening demo opdemo_no (1 to 4) from cut op_rno_0, and a window's demo
  // procedure and its exit.
  virtual void OpDemoMain(MESSAGE_WK& /*mess*/) {}
  virtual void Demo_proc(MESSAGE_WK& /*mess*/) {}
  virtual void op_proc_exit(MESSAGE_WK& /*mess*/) {}
  // The third opening demo's stage, run by its stage object each frame.
  virtual void OpDemo3StageSet(nitro::OBJ_WORK& /*w*/) {}

  // The chronicle scene of the fourth opening demo: made, run a frame (not 0 while it runs),
  // and removed; without the cinema library the scene has ended at once.
  virtual void VerirOpInit(std::uint32_t /*scene*/) {}
  virtual std::uint32_t VerirOpDemo() { return 0; }
  virtual void VerirOpFinish() {}
  // The scan-line picture of the fourth opening demo's record on mess; none without one.
  virtual std::shared_ptr<plat::render::Texture> OpeningScanLineTexture(const MESSAGE_WK& /*mess*/) { return nullptr; }
};

}  // namespace kx::engine
