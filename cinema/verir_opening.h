#pragma once
// The chronicle opening demo on the touch screen: the folder panel zooms out and turns, the
// chronicle model stands behind it, an optional message, then the panel slides off while a
// picture or a film slides in and the model changes between its past and present poses. Its
// work lives in the engine's mini-game slot while it runs.
#include <array>
#include <cstdint>
#include <string_view>

#include "cinema/cinema_film.h"
#include "engine/mop_work.h"

class Korvex;

namespace kx::cinema {

using kx::engine::MOP_WORK;

class VerirOpening {
 public:
  static constexpr std::int32_t MOP_SCALE_1ST = 4813;   // 1.175
  static constexpr std::int32_t MOP_SCALE_GOAL = 2867;  // 0.7
  static constexpr std::int32_t MOP_SCALE_SPEED = 64;
  static constexpr std::int32_t MOP_ANGLE_GOAL = 30;  // degrees
  // The turn takes as many frames as the zoom.
  static constexpr std::int32_t MOP_ANGLE_SPEED =
      (MOP_ANGLE_GOAL * 65536 / ((MOP_SCALE_1ST - MOP_SCALE_GOAL) / MOP_SCALE_SPEED)) / 360;
  static constexpr std::uint16_t ANGLE_END = 5461;  // 30 degrees
  static constexpr std::uint32_t DEMO_COUNT = 4;
  static constexpr std::uint16_t VERIR_OP_PROGRAM = 50;
  static constexpr int FOLDER_POLY = 187;

  VerirOpening(Korvex& k, CinemaFilm& film) : k_(k), film_(film) {}

  // A scene object whose program runs demo id by itself and then removes itself.
  void VerirOpSetup(std::uint32_t id);
  // Demo 0 to 3; another id is logged and makes no work.
  void VerirOpInit(std::uint32_t id);
  // One frame; 1 while the demo runs, 0 once it has ended or when there is no work.
  std::uint32_t VerirOpDemo();
  void VerirOpFinish();
  void draw_folder_panel(const MOP_WORK& w);

 private:
  using Phase = void (VerirOpening::*)(MOP_WORK&);
  void mop_idle(MOP_WORK&) {}
  void mop_init(MOP_WORK& w);
  void mop_demo00(MOP_WORK& w);
  void mop_demo01(MOP_WORK& w);
  void mop_demo02(MOP_WORK& w);
  void mop_finish(MOP_WORK&) {}

  using Step = void (VerirOpening::*)(MOP_WORK&);
  void FadeIn(MOP_WORK& w);
  void Zoom(MOP_WORK& w);
  void Turn(MOP_WORK& w);
  void AfterTurn(MOP_WORK& w);
  void SlideStart(MOP_WORK& w);
  void PanelOutLeft(MOP_WORK& w);
  void PanelOutRight(MOP_WORK& w);
  void Hold(MOP_WORK& w);
  void WaitModelAndFilm(MOP_WORK& w);
  void WaitModel(MOP_WORK& w);
  void PictureInFromRight(MOP_WORK& w);
  void PictureInFromLeft(MOP_WORK& w);
  void Finish(MOP_WORK& w);

  void mop_slide_init(std::uint32_t id);
  void SetPriorities();
  // A missing model counts as one whose motion is done.
  static bool MotionDone(const MOP_WORK& w) { return !w.pModel || w.pModel->cnt == 0; }
  void SetMotion(MOP_WORK& w, std::uint16_t cnt);
  void StepMotion(MOP_WORK& w);
  // Both slid drawers at x, y kept.
  void PlaceSlide(float x);
  float SlideX() const;

  Korvex& k_;
  CinemaFilm& film_;
};

}  // namespace kx::cinema
