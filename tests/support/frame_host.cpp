/*
 * Drives a headless host one frame at a time and feeds it input planned in advance. The input
 * calls only file events in schedule_ under a frame number; Step hands them to the host when that
 * frame is about to run. A game gets in through a registered installer function, which must be set
 * before a host that wants the game is constructed.
 */
#include "tests/support/frame_host.h"

#include <cstdlib>

#include "platform/data_dir.h"
#include "platform/render/gl_display.h"
#include "platform/screen_layout.h"
#include "tests/support/test_dirs.h"

namespace kxtest {

// The booted game reads its messages and pictures from the stand-in pack of this build.
std::filesystem::path BuiltPackDir() {
  const char* env = std::getenv("KX_BINARY_DIR");
  return std::filesystem::path(env ? env : KX_TEST_BINARY_DIR) / "pack";
}

namespace {
// Constant-initialised, so a static initialiser in another source file can register its installer
// before main without this line resetting it later.
FrameHost::GameInstaller g_installer = nullptr;
}  // namespace

void FrameHost::SetGameInstaller(GameInstaller installer) { g_installer = installer; }

FrameHost::FrameHost() : FrameHost(Options{}) {}

FrameHost::FrameHost(Options opt) {
  plat::HostConfig c;
  c.headless = true;
  c.simulatedClock = true;
  c.dataDir = data_.path();
  // The built pack is filled in only for a host with the game; without the game an empty folder
  // stays empty.
  c.assetsDir = opt.assetsDir.empty() && opt.installGame ? BuiltPackDir() : opt.assetsDir;
  c.seed = opt.seed;
  c.gl = opt.gl;
  host_ = std::make_unique<plat::Host>(c);
  // Tests run many frames and read few: GL draws only the frames a screenshot reads.
  if (auto* gl = dynamic_cast<plat::render::GlDisplay*>(&host_->display()); gl && !opt.drawEveryFrame) {
    gl->DrawOnlyOnRead(true);
  }
  if (!opt.installGame) return;
  // A unit binary has no game to install: say so instead of running a bare host.
  if (g_installer == nullptr) {
    // ADD_FAILURE marks the test failed but does not stop it, so the constructor returns with a
    // host that can still be stepped.
    ADD_FAILURE() << "this test binary does not link the game: declare it with kx_add_test(... E2E ...)";
    return;
  }
  g_installer(*host_, opt.termsAccepted, opt.debugMenu);
}

void FrameHost::AcceptTermsIn(const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir);
  plat::PrefStore prefs(dataDir / "prefs.json");
  prefs.SetInt(kTermsKey, 1);
  prefs.Save();
}

// The host is released first, while the data folder and the schedule it was used with still exist.
FrameHost::~FrameHost() { host_.reset(); }

// Events of one frame keep the order of the calls. Delivery needs an exact match with frame(), so
// a number already passed is not delivered.
void FrameHost::Schedule(unsigned long long frame, plat::InputEvent e) { schedule_[frame].push_back(e); }

void FrameHost::Step(unsigned long long n) {
  for (unsigned long long i = 0; i < n; ++i) {
    // frame() counts completed frames and so names the one about to run: after 5 frames, the
    // events filed under 5 are pushed. It is read anew on each pass because RunFrame advances it.
    auto it = schedule_.find(frame());
    if (it != schedule_.end()) {
      for (auto& e : it->second) host_->PushEvent(e);
      schedule_.erase(it);
    }
    host_->RunFrame();
  }
}

// pred is tested before each frame, so a condition that already holds costs none, and once more
// after the last; with maxFrames 0 it is tested once.
bool FrameHost::StepUntil(const std::function<bool()>& pred, unsigned long long maxFrames) {
  for (unsigned long long i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Step();
  }
  return pred();
}

// As a finger on the window's touch panel: it touches the lower screen and moves the pointer.
void FrameHost::TouchDownAt(unsigned long long f, float x, float y) {
  Schedule(f, {plat::InputEvent::Type::TouchDown, {x, y}});
  // The pointer's y counts from the top of the stacked screens, hence the shift by one screen
  // height: with 768 units, a touch at y 100 is a pointer at 868.
  Schedule(f, {plat::InputEvent::Type::PointerDown, {x, y + plat::kScreenUnitsH}, plat::Key::Other, kTouchFinger});
}
void FrameHost::TouchMoveAt(unsigned long long f, float x, float y) {
  Schedule(f, {plat::InputEvent::Type::TouchMove, {x, y}});
  Schedule(f, {plat::InputEvent::Type::PointerMove, {x, y + plat::kScreenUnitsH}, plat::Key::Other, kTouchFinger});
}
// Lifts the same finger that TouchDownAt put down, so the pointer press ends together with the
// touch.
void FrameHost::TouchUpAt(unsigned long long f, float x, float y) {
  Schedule(f, {plat::InputEvent::Type::TouchUp, {x, y}});
  Schedule(f, {plat::InputEvent::Type::PointerUp, {x, y + plat::kScreenUnitsH}, plat::Key::Other, kTouchFinger});
}
// The host makes the mouse's touches, as it does for the window's.
void FrameHost::SchedulePointer(unsigned long long f, plat::InputEvent e) { Schedule(f, e); }
void FrameHost::PointerDownAt(unsigned long long f, float x, float y, long long finger) {
  SchedulePointer(f, {plat::InputEvent::Type::PointerDown, {x, y}, plat::Key::Other, finger});
}
void FrameHost::PointerMoveAt(unsigned long long f, float x, float y, long long finger) {
  SchedulePointer(f, {plat::InputEvent::Type::PointerMove, {x, y}, plat::Key::Other, finger});
}
void FrameHost::PointerUpAt(unsigned long long f, float x, float y, long long finger) {
  SchedulePointer(f, {plat::InputEvent::Type::PointerUp, {x, y}, plat::Key::Other, finger});
}
void FrameHost::PointerTapAt(unsigned long long f, float x, float y, unsigned long long hold) {
  PointerDownAt(f, x, y);
  // A hold of 0 counts as 1, so press and release never share a frame: from frame 10, a hold of 0
  // releases at 11 and a hold of 3 at 13.
  PointerUpAt(f + (hold == 0 ? 1 : hold), x, y);
}
void FrameHost::TapAt(unsigned long long f, float x, float y, unsigned long long hold) {
  TouchDownAt(f, x, y);
  TouchUpAt(f + (hold == 0 ? 1 : hold), x, y);
}
// Both events are filed under the same frame, and their order here is the order in which the host
// receives them.
void FrameHost::BackKeyAt(unsigned long long f) {
  Schedule(f, {plat::InputEvent::Type::KeyDown, {}, plat::Key::Back});
  Schedule(f, {plat::InputEvent::Type::KeyUp, {}, plat::Key::Back});
}
void FrameHost::PauseAt(unsigned long long f) { Schedule(f, {plat::InputEvent::Type::Pause, {}}); }
void FrameHost::ResumeAt(unsigned long long f) { Schedule(f, {plat::InputEvent::Type::Resume, {}}); }

}  // namespace kxtest
