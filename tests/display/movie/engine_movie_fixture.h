#pragma once
// The movie host with the two 2D engines registered as the application core's, their
// drawers' scene objects made, and the system layer on them.
#include <string>

#include "display/nitro/app_core_engines.h"
#include "display/nitro/korvex_system_layer.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "tests/display/movie/movie_fixture.h"

namespace kxtest {

class EngineMovieTest : public MovieHostTest {
 protected:
  using Engine = kx::nitro::NitroGraphic2D;

  EngineMovieTest() {
    plat::Node* root = host().world().CreateNode("engines");
    main.CreateDrawerObjects(*root->CreateChild("A"));
    sub.CreateDrawerObjects(*root->CreateChild("B"));
    layer.InitNitro(main, sub, nullptr, nullptr);
    kx::nitro::AppCoreEngines::Current() = {&main, &sub};
  }

  // "A0".."A3", "AX" (the extra drawer), "B0".."BX".
  kx::nitro::NitroBgDrawer& Drawer(const std::string& id) {
    Engine& e = id[0] == 'A' ? main : sub;
    return id[1] == 'X' ? *e.BGExtra : *e.BG[id[1] - '0'];
  }
  MovieController* ControllerOn(const std::string& id) {
    return Drawer(id).SceneObject()->GetComponent<MovieController>();
  }
  // The drawers whose scene object carries a movie controller.
  std::vector<std::string> WithController() {
    std::vector<std::string> v;
    for (const char* id : {"A0", "A1", "A2", "A3", "AX", "B0", "B1", "B2", "B3", "BX"})
      if (ControllerOn(id)) v.emplace_back(id);
    return v;
  }

  Engine main{host().renderer(), Engine::EngineType::A};
  Engine sub{host().renderer(), Engine::EngineType::B};
  kx::nitro::KorvexSystemLayer layer;
};

}  // namespace kxtest
