/*
 * Builds the cinema players, demos and movie controls as members of one object and passes the
 * engine's film calls on to them. The constructor hands each part references to the parts it works
 * with, then registers the four opening demos by number and hooks the ending demo into the
 * procedures. After that, calls are forwarded with little more than a cast. The parts share state
 * through those references: the movie control and the ending, for instance, both work on the same
 * vxm.
 */
#pragma once
// The cinema library's side of the engine's film links: the demo procedures, the opening
// demos, the cinema films and the frame-timed movies with their control.
#include "cinema/cinema_film.h"
#include "cinema/demo_procs.h"
#include "cinema/ending_bg_demo.h"
#include "cinema/opening_demo1.h"
#include "cinema/opening_demo2.h"
#include "cinema/opening_demo3.h"
#include "cinema/opening_demo4/opening_demo4.h"
#include "cinema/opening_demo_frame.h"
#include "cinema/sw_vx_movie.h"
#include "cinema/vx_ctrl.h"
#include "cinema/verir_opening.h"
#include "cinema/vx_movie.h"
#include "engine/film_links.h"

namespace kx::cinema {

class CinemaLinks : public kx::engine::FilmLinks {
 public:
  // The lambdas below capture this, so the object has to stay at one address for as long as procs
  // and demos can call them; a copied or moved object would carry handlers bound to the old one.
  explicit CinemaLinks(Korvex& k)
      : procs(k), demos(k), film(k), demo1(k, demos, film), demo3(k, demos), vxm(k), vxCtrl(k, vxm),
        ending(k, vxCtrl, vxm), swMovie(k, vxm), demo2(k, demos, procs, vxm), verir(k, film),
        demo4(k, demos, film, verir) {
    procs.ending = [this](MESSAGE_WK& m) { ending.demo_proc06(m); };
    demos.SetDemo(1, [this](Korvex&, MESSAGE_WK& m) { demo1.OpDemo01(m); });
    demos.SetDemo(2, [this](Korvex&, MESSAGE_WK& m) { demo2.OpDemo02(m); });
    demos.SetDemo(3, [this](Korvex&, MESSAGE_WK& m) { demo3.OpDemo3_Main(m); });
    demos.SetDemo(4, [this](Korvex&, MESSAGE_WK& m) { demo4.OpDemo4_Main(m); });
  }
  void OpDemoMain(MESSAGE_WK& mess) override { demos.OpDemoMain(mess); }
  void Demo_proc(MESSAGE_WK& mess) override { procs.Demo_proc(mess); }
  void op_proc_exit(MESSAGE_WK& mess) override { DemoProcs::op_proc_exit(mess); }
  void OpDemo3StageSet(kx::nitro::OBJ_WORK& w) override { demo3.OpDemo3StageSet(w); }

  void Cinema_main() override { film.Cinema_main(); }
  void Cinema_init(std::uint16_t set_type, std::uint16_t film_no, std::uint16_t status) override {
    film.Cinema_init(set_type, film_no, status);
  }
  // The engine's 32-bit frame is cut to 16 bits, so it has to lie within -32768 to 32767; 40000
  // would arrive as -25536.
  void Cinema_set_frame_top(std::int32_t frame) override { film.Cinema_set_frame_top(static_cast<std::int16_t>(frame)); }
  void Cinema_set_frame_end(std::int32_t frame) override { film.Cinema_set_frame_end(static_cast<std::int16_t>(frame)); }
  void Cinema_set_status(std::uint16_t status) override { film.Cinema_set_status(status); }
  std::uint32_t Cinema_check_end() override { return film.Cinema_check_end(); }
  std::uint32_t Cinema_check_trans_end() override { return film.Cinema_check_trans_end() ? 1 : 0; }

  void VxMovieControl() override { vxCtrl.VxMovieControl(); }
  void KX_VxMovieStart(std::uint16_t movie_id) override { vxCtrl.KX_VxMovieStart(movie_id); }
  void KX_VxMovieTerminate() override { vxCtrl.KX_VxMovieTerminate(); }
  void KX_VxMoviePreset(std::uint16_t pl_id, std::uint16_t seqId, std::uint16_t bgId) override {
    vxCtrl.KX_VxMoviePreset(pl_id, seqId, bgId);
  }
  void VXM_PauseMovie() override { vxm.VXM_PauseMovie(); }
  void VXM_ContMovie() override { vxm.VXM_ContMovie(); }
  void VXM_JumpToKeyFrame(std::uint32_t iframe) override { vxm.VXM_JumpToKeyFrame(iframe); }
  bool Vx_IsWait() override { return vxm.Vx_IsWait(); }
  std::uint32_t VXM_GetVideoFrame() override { return vxm.VXM_GetVideoFrame(); }
  std::uint8_t VxCtrlStat() const override { return vxCtrl.vxCtrl().stat; }
  // Any non-zero control state counts as holding the story, not one particular value.
  bool MovieControlHoldsStory() const override { return vxCtrl.vxCtrl().stat != 0; }
  bool VXM_IsFinishedMovie() const override { return vxm.VXM_IsFinishedMovie(); }
  float MovieGlyphTimerStep() const override;
  void ClearMovieControl() override { vxCtrl.KX_VxMovieInit(); }

  void VerirOpInit(std::uint32_t scene) override { verir.VerirOpInit(scene); }
  std::uint32_t VerirOpDemo() override { return verir.VerirOpDemo(); }
  void VerirOpFinish() override { verir.VerirOpFinish(); }
  std::shared_ptr<plat::render::Texture> OpeningScanLineTexture(const MESSAGE_WK& mess) override {
    // The cast gives null when there is no demo work or when it belongs to another demo, so the
    // caller gets a null texture unless an OPDEMO04_WK is in place.
    auto* w = dynamic_cast<const OPDEMO04_WK*>(mess.pOpDemoWk.get());
    return w ? w->ScanLineTexture : nullptr;
  }

  // Members are constructed in this order and destroyed in reverse. A part that takes a reference
  // to another stands below it, such as demo2 after vxm and demo4 after verir, so keep that order
  // when adding or moving one.
  DemoProcs procs;
  OpeningDemos demos;
  CinemaFilm film;
  OpeningDemo1 demo1;
  OpeningDemo3 demo3;
  VxMovie vxm;
  VxCtrl vxCtrl;
  EndingBgDemo ending;
  SwVxMovie swMovie;  // sub-window 30
  OpeningDemo2 demo2;
  VerirOpening verir;
  OpeningDemo4 demo4;
};

}  // namespace kx::cinema
