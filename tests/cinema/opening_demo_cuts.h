#pragma once
// An opening demo's cuts run one frame at a time on an engine of kind K with both screens'
// drawers, the script standing on the demo's opcode at message word 40.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/nitro/nitro_graphic_2d.h"
#include "engine/korvex.h"
#include "platform/render/renderer.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace kxtest {

// The demo's own messages; the stand-in pictures' loads without a pack log theirs too.
inline std::size_t DemoErrors(const ErrorLogCapture& log) {
  std::size_t n = 0;
  for (const auto& e : log.errors) n += e.rfind("opening demo", 0) == 0;
  return n;
}

template <class K = Korvex>
class OpeningDemoCuts : public testing::Test {
 protected:
  explicit OpeningDemoCuts(std::uint32_t demo) : demo_(demo) {}

  void SetUp() override {
    kxtest::InstallLibraries(*k);
    k->MessageConstruction();
    k->Obj.Obj_init();  // the speaking character and the desk, as the trial scene has them
    k->Mess.opdemo_no = demo_;
    k->Mess.index.num = 40;
  }
  // Starts a cut as the script's opcode does when it is reached.
  void Cut(std::uint16_t no) {
    k->Mess.op_rno_0 = no;
    start_ = k->Mess.index.num;
    Frame();
  }
  virtual void Frame() {
    k->Films().OpDemoMain(k->Mess);
    k->clearDeadWork();
    ++k->Gwk.System_timer;
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  bool Ended() const { return k->Mess.index.num != start_; }

  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D a{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D b{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  std::unique_ptr<K> k = std::make_unique<K>(&a, &b, nullptr, nullptr);
  std::int32_t start_ = 0;

 private:
  std::uint32_t demo_;
};

}  // namespace kxtest
