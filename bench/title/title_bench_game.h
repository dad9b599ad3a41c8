#pragma once
// The game started headless on the stand-in pack as kx_game starts it, in a fresh data folder
// whose terms were accepted at an earlier start, and a player that taps through the title flow.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_core.h"
#include "app/launch.h"
#include "engine/korvex.h"
#include "platform/data_dir.h"
#include "platform/host.h"
#include "platform/input.h"

namespace kxbench {

class BenchGame {
 public:
  BenchGame() {
    static int n = 0;
    dir_ = std::filesystem::temp_directory_path() / ("kx-bench-title-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    plat::PrefStore prefs(dir_ / "prefs.json");
    prefs.SetInt(Korvex::CONVENTION_KEY, 1);
    prefs.Save();
  }
  ~BenchGame() {
    host_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The host made and the game installed: what the process does first. Without gl nothing is
  // drawn (the game's own work alone).
  void Start(bool gl = true) {
    kx::LaunchOptions opt;
    opt.headless = true;
    opt.frames = 1;
    opt.assetsDir = KX_BENCH_PACK;
    opt.dataDir = dir_.string();
    plat::HostConfig c = kx::MakeHostConfig(opt);
    c.gl = gl;
    host_ = std::make_unique<plat::Host>(c);
    kx::InstallGame(*host_);
  }
  plat::Host& host() { return *host_; }

  // The first live, shown node of that name in any scene.
  plat::Node* Find(const std::string& name) {
    std::function<plat::Node*(plat::Node*)> walk = [&](plat::Node* n) -> plat::Node* {
      if (n->IsDestroyed() || !n->ActiveInHierarchy()) return nullptr;
      if (n->name() == name) return n;
      for (const auto& c : n->children())
        if (plat::Node* f = walk(c.get())) return f;
      return nullptr;
    };
    auto& world = host_->world();
    for (const auto& r : world.PersistentScene().roots())
      if (plat::Node* f = walk(r.get())) return f;
    for (const auto& scene : world.LoadedScenes())
      for (const auto& r : scene->roots())
        if (plat::Node* f = walk(r.get())) return f;
    return nullptr;
  }
  // A touch down in this frame and up in the next, in lower-screen units (1024 x 768).
  void TapAt(float x, float y) {
    host_->PushEvent({plat::InputEvent::Type::TouchDown, {x, y}});
    host_->RunFrame();
    host_->PushEvent({plat::InputEvent::Type::TouchUp, {x, y}});
  }
  bool Tap(const std::string& name) {
    plat::Node* n = Find(name);
    if (n == nullptr) return false;
    const plat::Vec3 p = n->WorldPosition();
    TapAt(p.x + 512, -p.y);
    return true;
  }
  static Korvex* Engine() { return AppCore::IsReady() ? AppCore::SharedInstance()->Korvex() : nullptr; }
  // The title routine has set up its picture and screen and waits for the tap.
  static bool TitleShown() {
    Korvex* e = Engine();
    return e != nullptr && e->Gwk.Rno_0 == Korvex::RNO0_TITLE && e->Gwk.Rno_1 >= 4;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<plat::Host> host_;
};

}  // namespace kxbench
