#pragma once
// The cinema library's side of the engine's film links: the demo procedures and the opening
// demos; films and movies keep the engine's stand-ins until their libraries are here.
#include "cinema/demo_procs.h"
#include "cinema/opening_demo3.h"
#include "cinema/opening_demo_frame.h"
#include "engine/film_links.h"

namespace kx::cinema {

class CinemaLinks : public kx::engine::FilmLinks {
 public:
  explicit CinemaLinks(Korvex& k) : procs(k), demos(k), demo3(k, demos) {
    demos.SetDemo(3, [this](Korvex&, MESSAGE_WK& m) { demo3.OpDemo3_Main(m); });
  }
  void OpDemoMain(MESSAGE_WK& mess) override { demos.OpDemoMain(mess); }
  void Demo_proc(MESSAGE_WK& mess) override { procs.Demo_proc(mess); }
  void op_proc_exit(MESSAGE_WK& mess) override { DemoProcs::op_proc_exit(mess); }
  void OpDemo3StageSet(kx::nitro::OBJ_WORK& w) override { demo3.OpDemo3StageSet(w); }

  DemoProcs procs;
  OpeningDemos demos;
  OpeningDemo3 demo3;
};

}  // namespace kx::cinema
