// The hidden code's watcher on scripted pointer frames, on the stand-in pack's two texts: the
// drag that opens the overlay, the ones that do not, and the overlay's removal.
#include <gtest/gtest.h>

#include <functional>

#include "platform/fs.h"
#include "platform/host.h"
#include "tests/support/frame_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/debug/gui_layer.h"
#include "tools/debug/rom_exd_waiter.h"

namespace {

using kx::tools::RomExCodeText;
using kx::tools::RomExdWaiter;

constexpr const char* kStandInCode = "KX7Q-2M9D-R4EX-0001";

kxtest::FrameHost::Options PackOnly(std::filesystem::path pack) {
  kxtest::FrameHost::Options o;
  o.installGame = false;
  o.assetsDir = std::move(pack);
  return o;
}

class HiddenCode : public ::testing::Test {
 public:  // the scripts of a table case drive it too
  explicit HiddenCode(std::filesystem::path pack = kxtest::BuiltPackDir()) : fh_(PackOnly(std::move(pack))) {
    RomExdWaiter::CallWaiter();
    fh_.Step(2);
  }

  // A finger down at frame f, a jump of more than 10 units at f + 1 and moves of `step` units
  // on the frames after, `frames` frames of moving in all; answers the frame after the last
  // move.
  unsigned long long Drag(unsigned long long f, int frames, float step = 1, long long finger = plat::InputEvent::kMouseFinger) {
    fh_.PointerDownAt(f, x_, 300, finger);
    x_ += 30;
    fh_.PointerMoveAt(f + 1, x_, 300, finger);
    for (int k = 2; k <= frames; ++k) {
      x_ += step;
      fh_.PointerMoveAt(f + static_cast<unsigned long long>(k), x_, 300, finger);
    }
    return f + static_cast<unsigned long long>(frames) + 1;
  }
  // Runs every frame before `frame`.
  void RunTo(unsigned long long frame) {
    if (fh_.frame() < frame) fh_.Step(frame - fh_.frame());
  }
  bool Open() { return RomExdWaiter::Overlay() != nullptr; }

  kxtest::FrameHost fh_;
  float x_ = 100;
};

TEST_F(HiddenCode, The151stCountedFrameOpensTheOverlayWithTheDecodedCode) {
  const auto end = Drag(fh_.frame() + 1, 151);
  RunTo(end - 1);
  EXPECT_FALSE(Open()) << "150 counted frames are not enough";
  fh_.Step();
  ASSERT_TRUE(Open());
  plat::Node* overlay = RomExdWaiter::Overlay();
  EXPECT_EQ(overlay->name(), "RomEx");
  plat::Node* code = overlay->Find("Code");
  ASSERT_NE(code, nullptr);
  ASSERT_NE(code->GetComponent<RomExCodeText>(), nullptr);
  EXPECT_EQ(code->GetComponent<RomExCodeText>()->text, kStandInCode);
  fh_.Step();
  const auto* shown = kx::tools::GuiLayer::Get().FindControl(kStandInCode);
  ASSERT_NE(shown, nullptr);
  EXPECT_NEAR(shown->rect.x + shown->rect.width / 2, 512, 1) << "centred on both screens";
  EXPECT_NEAR(shown->rect.y + shown->rect.height / 2, 768, 2);
  EXPECT_NEAR(RomExCodeText::CanvasScale(), 1024 / 720.0f, 1e-4) << "the width decides when expanding";
}

TEST_F(HiddenCode, DragsThatDoNotOpenIt) {
  struct Case {
    const char* what;
    std::function<unsigned long long(HiddenCode&, unsigned long long)> script;
  } cases[] = {
      {"moves of 10 units never count", [](HiddenCode& t, unsigned long long f) {
         t.fh_.PointerDownAt(f, 100, 300);
         for (int k = 1; k <= 300; ++k) t.fh_.PointerMoveAt(f + k, 100 + 10.0f * k, 300);
         t.fh_.PointerUpAt(f + 301, 100, 300);
         return f + 302;
       }},
      {"a lift at 150 starts the count again", [](HiddenCode& t, unsigned long long f) {
         auto next = t.Drag(f, 150);
         t.fh_.PointerUpAt(next, t.x_, 300);
         next = t.Drag(next + 1, 150);
         t.fh_.PointerUpAt(next, t.x_, 300);
         return next + 1;
       }},
      {"a second finger is not sampled", [](HiddenCode& t, unsigned long long f) {
         t.fh_.PointerDownAt(f, 50, 900, 1);  // the first finger rests
         auto next = t.Drag(f + 1, 300, 2, 2);
         t.fh_.PointerUpAt(next, t.x_, 300, 2);
         t.fh_.PointerUpAt(next + 1, 50, 900, 1);
         return next + 2;
       }},
  };
  for (const auto& c : cases) {
    const auto end = c.script(*this, fh_.frame() + 1);
    RunTo(end + 2);
    EXPECT_FALSE(Open()) << c.what;
  }
  // The watch goes on: a proper drag still opens it.
  RunTo(Drag(fh_.frame() + 1, 151));
  EXPECT_TRUE(Open());
}

TEST_F(HiddenCode, AfterOneJumpAnyChangeCountsAndRestsKeepTheCount) {
  // A slow start that does not count, one jump, then half-unit moves with a rest in between.
  const auto f = fh_.frame() + 1;
  fh_.PointerDownAt(f, 100, 300);
  for (int k = 1; k <= 40; ++k) fh_.PointerMoveAt(f + k, 100 + 5.0f * k, 300);
  float x = 100 + 5.0f * 40 + 11;  // the jump: counted 1
  fh_.PointerMoveAt(f + 41, x, 300);
  unsigned long long g = f + 42;
  for (int k = 0; k < 99; ++k) fh_.PointerMoveAt(g++, x += 0.5f, 300);  // 100 counted
  g += 30;                                                             // resting
  for (int k = 0; k < 51; ++k) fh_.PointerMoveAt(g++, x += 0.5f, 300);  // 151
  RunTo(g - 1);
  EXPECT_FALSE(Open());
  fh_.Step();
  EXPECT_TRUE(Open());
}

TEST_F(HiddenCode, TheNextTouchAfterTheLiftRemovesItAndASceneChangeDoesNot) {
  const auto end = Drag(fh_.frame() + 1, 151);
  RunTo(end + 10);  // the finger still down
  ASSERT_TRUE(Open());
  auto& world = fh_.host().world();
  world.RegisterScene(5, "Elsewhere", nullptr);
  world.LoadScene(5, plat::LoadMode::Single);
  fh_.PointerUpAt(fh_.frame(), x_, 300);
  fh_.Step(5);
  ASSERT_TRUE(Open()) << "the lift and the scene change leave it";
  EXPECT_NE(kx::tools::GuiLayer::Get().FindControl(kStandInCode), nullptr);
  fh_.PointerDownAt(fh_.frame(), 500, 500);
  fh_.Step(2);
  EXPECT_FALSE(Open());
  fh_.Step();
  EXPECT_EQ(kx::tools::GuiLayer::Get().FindControl(kStandInCode), nullptr);
  // The watcher has ended: another drag opens nothing.
  fh_.PointerUpAt(fh_.frame(), 500, 500);
  RunTo(Drag(fh_.frame() + 1, 200) + 2);
  EXPECT_FALSE(Open());
}

TEST_F(HiddenCode, TheWatchEndsAfterSixtySecondsOnTheEngineClockAndDoesNotStartAgain) {
  fh_.Step(60 * 60);
  RomExdWaiter::CallWaiter();  // a later boot's end: the watch ran already on this host
  RunTo(Drag(fh_.frame() + 1, 200) + 2);
  EXPECT_FALSE(Open());
}

// A pack with the key text alone.
class HiddenCodeWithoutSerial : public ::testing::Test {
 protected:
  static std::filesystem::path KeyOnly(const kxtest::TempDir& dir) {
    plat::WriteFileAtomic(dir / "key.txt", std::string("ABC"));
    plat::WriteFileAtomic(dir / "manifest.json", std::string(R"({"version": 1, "entries": [
      {"path": "Debug/RomEx/Android_pkey", "kind": "text", "file": "key.txt"}]})"));
    return dir.path();
  }
  kxtest::TempDir pack_;
  kxtest::FrameHost fh_{PackOnly(KeyOnly(pack_))};
};

TEST_F(HiddenCodeWithoutSerial, TheGestureEndsTheWatchLoggedWithoutAnOverlay) {
  kxtest::ErrorLogCapture log;
  RomExdWaiter::CallWaiter();
  fh_.Step(2);
  const auto f = fh_.frame();
  fh_.PointerDownAt(f, 100, 300);
  for (int k = 1; k <= 160; ++k) fh_.PointerMoveAt(f + k, 130.0f + k, 300);
  fh_.Step(165);
  EXPECT_EQ(RomExdWaiter::Overlay(), nullptr);
  EXPECT_EQ(fh_.host().world().FindRoot("RomEx"), nullptr) << "no overlay object";
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], "hidden code: no text resource Debug/RomEx/Android_serial; the watch ends");
}

}  // namespace
