// The logical frame and the game routine step.
#include <exception>
#include <string>

#include "engine/korvex.h"
#include "engine/step_table.h"
#include "platform/log.h"

// Runs one logical frame as a fixed sequence, with systemFlip last to advance the timer and pass
// the frame's state to the display services. Game_main dispatches on Gwk.Rno_0 and then steps the
// court pan. Work put off during the frame waits in two callbacks: Cinema_main_delay runs one
// right after the game routine, and Item_disp_delay runs the other inside systemFlip. The order
// matters, since later steps read what earlier ones wrote.
void Korvex::NitroMain() {
  ReportAutoSaveFailure();
  VnsCellManagerFrameBeginReset();
  Nds_PadRead();
  TPMain();
  BGControlSP();
  Cinema_main();
  Message_main();
  Mess_window_main();
  Item_disp_main();
  Dicon_disp_main();
  Game_main();
  Cinema_main_delay();
  Sub_window_main();
  NamePlateUpdate();
  VxMovieControl();
  Obj_main();
  if (!isBusyBG_ID(0)) BG256_main();
  FadeControl();
  FadeControl2();
  SFX_Control();
  VnsObjLoadReqFlush();
  VnsCellDrawOT();
  // Tested again: the background step above may have started a load.
  if (isBusyBG_ID(0)) Bg256_expansion();
  SoundMain16ms();
  systemFlip();
}

void Korvex::Game_main() {
  Quake_main();
  lifegauge_main();
  // Only the routine is guarded: its failure costs this frame's rest of the routine, not the
  // game. An unknown routine number idles like an empty slot.
  const std::uint8_t rno0 = Gwk.Rno_0;
  try {
    static constexpr kx::engine::StepRules kRules{"game routine", kx::engine::StepPolicy::Idle, true};
    kx::engine::StepReports& reports = kx::engine::StepReportsOf(libraryStates);
    if (const auto* handler = kx::engine::StepRow(reports, game_proc_tbl, rno0, kRules)) (*handler)(Gwk);
  } catch (const std::exception& e) {
    // rno0 was read before the call, so the message names the routine that failed even if it had
    // already changed Rno_0.
    plat::LogError("game routine " + std::to_string(rno0) + " failed: " + e.what());
  } catch (...) {
    plat::LogError("game routine " + std::to_string(rno0) + " failed");
  }
  if (Movie.status != 0) Movie_play_main(Movie);
}

void Korvex::Movie_play_main(kx::nitro::MOVIE_WK& movie) {
  bool ended = false;
  if ((movie.status & kx::nitro::MOVIE_WK::MOV_PLAY_REVERSE) != 0) {
    movie.frame_now = static_cast<std::int16_t>(movie.frame_now - 1);
    // Backwards, frame 0 is still played and the pan ends one step below it.
    ended = movie.frame_now < 0;
  } else {
    movie.frame_now = static_cast<std::int16_t>(movie.frame_now + 1);
    // Forwards, frame_max itself is the end: from 0 with a maximum of 30, the thirtieth step ends
    // the pan.
    ended = movie.frame_now >= movie.frame_max;
  }
  if (ended) Court.movieTerminate();
}

void Korvex::Dicon_disp_main() {
  switch (Gwk.Dicon_rno_0) {
    case 1:
      Gwk.Dicon_pos_x = static_cast<std::int16_t>(Gwk.Dicon_pos_x - 16);
      // The slide rests at 32 but stops only once it has passed it. From 48 it reaches 32, goes on
      // to 16 in the next frame, and is then put back to 32.
      if (Gwk.Dicon_pos_x <= 31) {
        Gwk.Dicon_pos_x = 32;
        Gwk.Dicon_rno_0 = 2;
      }
      break;
    case 3:
      Gwk.Dicon_pos_x = static_cast<std::int16_t>(Gwk.Dicon_pos_x - 16);
      if (Gwk.Dicon_pos_x <= -201) {
        // The way out overshoots in the same manner: -190 becomes -206, is set to -200, and the
        // state returns to idle.
        Gwk.Dicon_pos_x = -200;
        Gwk.Dicon_rno_0 = 0;
      }
      break;
    default:
      break;
  }
}

void Korvex::Cinema_main_delay() {
  if (!Cinema_init_delay_) return;
  auto run = std::move(Cinema_init_delay_);
  // The slot is emptied before the call, so a callback that stores a new one does not have it
  // wiped; that one runs in the next frame.
  Cinema_init_delay_ = nullptr;
  run();
}

void Korvex::Item_disp_delay() {
  if (!item_win_draw) return;
  auto run = std::move(item_win_draw);
  item_win_draw = nullptr;
  run();
}

void Korvex::Obj_main() { Obj.Obj_main(); }

void Korvex::SoundMain16ms() { Sound.SoundMain16ms(); }

void Korvex::systemFlip() {
  Gwk.System_timer_delta += 1.0f;
  // The whole-number timer is derived from the float one each frame, so a value written to
  // System_timer alone does not last.
  Gwk.System_timer = static_cast<std::uint32_t>(Gwk.System_timer_delta);
  VnsCellManagerVSync();
  VnsCellManagerFrameReset();
  Bg_trans(std::span<kx::nitro::BG_WK>(Bgwk));
  Sprite.SpriteUpdate();
  Item_disp_delay();
  Model.ModelUpdate();
  Poly.UpdatePoly();
  OffScreen.ReleaseUnused();
  IsBusyBG = isBusyBG_ID(0);
  register_trans();
  LifeGauge.lifegauge_draw_brightness();
  UpdateMessageBrightness();
}
