#pragma once
// The heaviest scenes, reached on a booted host and kept busy by the same input for the headless
// scene benchmarks and the windowed rate benchmark: the fingerprint game puffed and swiped, the
// court record's pages sliding, the 3D examination's dial dragged to and fro.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_core.h"
#include "engine/evidence_links.h"
#include "engine/sub_window_req.h"
#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "platform/host.h"
#include "platform/screen_layout.h"
#include "scenario/court_record.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_status.h"
#include "subwindow/sw_status_3d.h"
#include "tests/support/story_scene.h"

namespace kxbench {

class BusyScene {
 public:
  virtual ~BusyScene() = default;
  // Runs the host's frames (unpaced) until the scene is in play; false when it never came.
  virtual bool Enter(plat::Host& host) = 0;
  virtual bool InPlay() const = 0;
  // The events of the next frame.
  virtual void PushInput(plat::Host& host) = 0;

 protected:
  static Korvex& K() { return *AppCore::SharedInstance()->Korvex(); }
  template <class Pred>
  static bool RunUntil(plat::Host& host, int frames, Pred pred) {
    for (int i = 0; i < frames && !pred(); ++i) host.RunFrame();
    return pred();
  }
  // The story scene of `scenario` run to its first waiting page.
  static void StartAtAPage(plat::Host& host, std::uint8_t scenario) {
    Korvex& k = K();
    kxtest::StoryScene::Start(k, scenario);
    RunUntil(host, 600, [&] { return kxtest::StoryScene::WaitsAtAPage(k); });
  }
  // The sub-window `rno` opened over the one on top, as its button opens it.
  static void PushOverTop(std::uint8_t rno) {
    auto& sw = K().SwWk;
    kx::subwindow::SwPush(sw, kx::subwindow::SwRno(sw.Top().Rno_0, sw.Top().Rno_1), kx::subwindow::SwRno(rno));
  }
};

// The safe's print (scenario 12): four clicks on and beside it, then a swipe too weak to clear
// the powder, over and over.
class FingerScene final : public BusyScene {
 public:
  bool Enter(plat::Host& host) override {
    StartAtAPage(host, 12);
    PushOverTop(kx::minigame::SW_FINGER);
    return RunUntil(host, 900, [&] { return InPlay(); });
  }
  bool InPlay() const override {
    const auto& t = K().SwWk.Top();
    return t.Rno_0 == kx::minigame::SW_FINGER && t.Rno_1 == kx::minigame::SW_FNG_RNO1_MAIN && t.Rno_2 == 2;
  }
  // The cycle keeps its length in logical frames at either rate: at 30 a displayed frame runs
  // two, so each step is half as many displayed frames (a swipe held twice as long clears the
  // print and ends the game).
  void PushInput(plat::Host& host) override {
    const int step = 60 / host.targetFrameRate(), cycle = kCycle / step, clicks = 32 / step, click = 8 / step;
    const int f = frame_++ % cycle;
    using T = plat::InputEvent::Type;
    if (f < clicks) {
      const int n = f / click, g = f % click;
      const float x = 4.0f * static_cast<float>(96 + 20 * n), y = 4.0f * static_cast<float>(80 + 10 * (n % 2));
      if (g == 0) host.PushEvent({T::TouchDown, {x, y}});
      if (g == 1) host.PushEvent({T::TouchUp, {x, y}});
      return;
    }
    const int g = f - clicks;
    const T t = g == 0 ? T::TouchDown : g == cycle - clicks - 1 ? T::TouchUp : T::TouchMove;
    host.PushEvent({t, {4.0f * 100 + 4.0f * static_cast<float>(std::min(5 * step * g, 30)), 4.0f * 95}});
  }

 private:
  static constexpr int kCycle = 80;
  int frame_ = 0;
};

// Scenario 11's page fills the court record; R opens the list, and its right arrow is pressed
// each time the list comes to rest.
class CourtRecordScene final : public BusyScene {
 public:
  bool Enter(plat::Host& host) override {
    Korvex& k = K();
    static constexpr std::array<std::uint8_t, 2> kEmptyRecord{254, 255};
    kxtest::StoryScene::Start(k, kScenario);
    k.Note_init_data[kScenario] = kEmptyRecord;  // the trial's opening fill, empty: the page fills it
    kx::scenario::Status_init(k, k.Gwk, k.St);
    for (int i = 0; i < 3000 && !InPlay(); ++i) {
      PushInput(host);
      host.RunFrame();
    }
    return InPlay();
  }
  bool InPlay() const override { return K().SwWk.Top().Rno_0 == kx::engine::SW_STATUS; }
  void PushInput(plat::Host&) override {
    Korvex& k = K();
    const auto& top = k.SwWk.Top();
    if (top.Rno_0 != kx::engine::SW_STATUS) {
      if (kxtest::StoryScene::WaitsAtAPage(k) && !k.Sub_window_busy() && ++waited_ >= 20) {
        k.TpTouchButton(1u << 9);  // the fake bit that presses R
        waited_ = 0;
      }
      return;
    }
    if (top.Rno_1 == kx::subwindow::STATUS_LIST_RO1_MAIN && !k.Sub_window_busy()) {
      k.SwWk.cursor_change = kx::subwindow::NOTE_PAGE_RIGHT;
      ++slides_;
    }
  }
  int slides() const { return slides_; }

 private:
  static constexpr std::uint8_t kScenario = 11;
  int waited_ = 0, slides_ = 0;
};

// Entry 10's model in the view (scenario 18), its horizontal dial dragged two units a frame to
// the right and back.
class ExaminationScene final : public BusyScene {
 public:
  bool Enter(plat::Host& host) override {
    StartAtAPage(host, 18);
    // As the detail opens the view: its textures kept, the entry chosen, the view pushed.
    K().Tex.KX_PushTexture();
    K().Evidence().Set_evidence_id(11);
    PushOverTop(kx::engine::SW_STATUS_3D);
    return RunUntil(host, 600, [&] { return InPlay(); });
  }
  bool InPlay() const override {
    const auto& t = K().SwWk.Top();
    return t.Rno_0 == kx::engine::SW_STATUS_3D && t.Rno_1 == kx::subwindow::ST3D_RO1_MAIN;
  }
  void PushInput(plat::Host& host) override {
    const int f = frame_++ % kCycle;
    const float x = 4.0f * (kFromX + 2 * (f < kCycle / 2 ? f : kCycle - f)), y = 4.0f * kDialY;
    using T = plat::InputEvent::Type;
    const T touch = f == 0 ? T::TouchDown : f == kCycle - 1 ? T::TouchUp : T::TouchMove;
    const T pointer = f == 0 ? T::PointerDown : f == kCycle - 1 ? T::PointerUp : T::PointerMove;
    host.PushEvent({touch, {x, y}});
    host.PushEvent({pointer, {x, y + plat::kScreenUnitsH}});
  }
  std::uint32_t turned() const { return kx::subwindow::st3d_wk(K()).dial_angY; }

 private:
  static constexpr int kCycle = 120, kFromX = 50, kDialY = 166;
  int frame_ = 0;
};

inline std::unique_ptr<BusyScene> MakeBusyScene(const std::string& name) {
  if (name == "finger") return std::make_unique<FingerScene>();
  if (name == "court_record") return std::make_unique<CourtRecordScene>();
  if (name == "examination") return std::make_unique<ExaminationScene>();
  return nullptr;
}

}  // namespace kxbench
