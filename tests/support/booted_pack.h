#pragma once
// The booted game with screens, reading build/pack: what the headless runs compared with golden
// pictures start from, the two screens' pictures and whether the main window's page waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "app/app_core.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/test_dirs.h"

namespace kxtest {

class BootedPackTest : public ::testing::Test {
 protected:
  BootedPackTest() : BootedPackTest(WithGl()) {}
  explicit BootedPackTest(FrameHost::Options o) : fh_(std::move(o)) {}
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  }
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  plat::Image StoryScreen() { return Crop(fh_.Screenshot(), 0, 0, 1024, 768); }
  plat::Image TouchScreen() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }
  bool PageWaits() { return (engine().Mess.status & Korvex::MES_ST_RT_WAIT) != 0; }

  FrameHost fh_;
};

}  // namespace kxtest
