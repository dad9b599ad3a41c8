#pragma once
// A headless host on the simulated clock with the stand-in pack, a scene with one drawer
// object, and a driver that raises the engine's update event before each logical frame as
// the frame driver does (twice per displayed frame at 30, once at 60).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/framework/app_error.h"
#include "display/movie/engine_events.h"
#include "display/movie/movie_texture_reelmark.h"
#include "platform/host.h"
#include "tests/support/frame_host.h"

namespace kxtest {

class UpdateDriver : public plat::ComponentOf<UpdateDriver> {
 public:
  std::function<void()> afterUpdate;

 protected:
  void OnFrame() override {
    int n = plat::LogicalFramesPerDisplayedFrame(host().targetFrameRate());
    for (int i = 0; i < n; ++i) {
      EngineEvents::Current().UpdateEvent.Raise();
      if (afterUpdate) afterUpdate();
    }
  }
};

class MovieHostTest : public ::testing::Test {
 protected:
  explicit MovieHostTest(std::filesystem::path pack = BuiltPackDir()) : fh_(Options(std::move(pack))) {
    plat::World& w = fh_.host().world();
    w.RegisterScene(0, "Movie", nullptr);
    w.LoadScene(0, plat::LoadMode::Single);
    driver_ = w.CreateNode("driver")->AddComponent<UpdateDriver>();
    drawer_ = w.CreateNode("drawer");
    SetAppErrorReporter([this](AppErrorType t) { reported_.push_back(t); });
  }
  ~MovieHostTest() override { SetAppErrorReporter(nullptr); }

  static FrameHost::Options Options(std::filesystem::path pack) {
    FrameHost::Options o;
    o.installGame = false;
    o.assetsDir = std::move(pack);
    return o;
  }

  plat::Host& host() { return fh_.host(); }
  void Step(unsigned long long n = 1) { fh_.Step(n); }
  std::unique_ptr<ImplMovieTexture> NewTexture() { return std::make_unique<ImplMovieTexture>(*drawer_); }

  FrameHost fh_;
  UpdateDriver* driver_ = nullptr;
  plat::Node* drawer_ = nullptr;
  std::vector<AppErrorType> reported_;
};

}  // namespace kxtest
