#pragma once
// The game-engine host: one instance owns the clock, the scene graph, the routines, input,
// the asset pack, the data folder and the display, and runs displayed frames. Whatever lasts
// for a run (caches, registries, settings) is the host's too, so a host started after
// another begins afresh.
//
// A displayed frame: clock, input (pause/resume/quit hooks), due scene loads, fixed steps,
// start hooks, frame hooks, routines, late-frame hooks, present, end-of-frame destruction.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/asset_pack.h"
#include "platform/audio/audio.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/display.h"
#include "platform/gc.h"
#include "platform/input.h"
#include "platform/mouse_touch.h"
#include "platform/quit_signals.h"
#include "platform/random.h"
#include "platform/render/renderer.h"
#include "platform/routine.h"
#include "platform/template_data.h"
#include "platform/world.h"

namespace plat {

class Window;

struct HostConfig {
  bool headless = true;         // no window; the display renders off-screen
  // Each frame advances the clock by exactly 1 / target rate; the date starts at
  // simulatedUnixTime (UTC) and identifiers are drawn from the seed, so a run replays exactly.
  bool simulatedClock = true;
  int64_t simulatedUnixTime = 1767225600;  // 2026-01-01 00:00:00 UTC
  // Draw with OpenGL ES (off-screen when headless). Off: the screens are only cleared and
  // draw items are planned but not drawn, which needs no GPU and starts faster.
  bool gl = false;
  std::filesystem::path dataDir;    // persistent data folder (created on first use)
  std::filesystem::path assetsDir;  // asset pack folder; empty: an empty pack
  uint64_t seed = 0x4B58;
  int windowWidth = 1024;       // the device screen in pixels, as the game sees it
  int windowHeight = 1536;
  std::string title = "Korvex";
  // Auto: on the simulated clock the mixer's output is read back in step with the clock,
  // else it goes to the system's sound device.
  audio::AudioOutput audio = audio::AudioOutput::Auto;
};

class Host {
 public:
  explicit Host(HostConfig config);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The one live host. Game code that stands for the platform's static services uses it.
  static Host& Instance();
  static bool HasInstance();

  const HostConfig& config() const { return config_; }
  World& world() { return world_; }
  RoutineRunner& routines() { return routines_; }
  const FrameTime& time() const { return time_; }
  const Clock& clock() const { return *clock_; }
  const InputState& input() const { return input_.State(); }
  const AssetPack& assets() const { return assets_; }
  void SetAssets(AssetPack pack) { assets_ = std::move(pack); }
  PrefStore& prefs() { return prefs_; }
  // The audio player; its device opens on first use.
  audio::Audio& audio() { return *audio_; }
  Random& random() { return random_; }
  // The date and time for what is stored and shown: the system's, or with the simulated
  // clock one moved on by it.
  const WallClock& wallClock() const { return *wallClock_; }
  // A new identifier, 32 hexadecimal digits: random, or with the simulated clock drawn from
  // the seed (apart from random(), so identifiers do not change the game's draws).
  std::string NewUuidHex();
  // Caches' collectors, and the component types templates may name.
  Collector& collector() { return collector_; }
  ComponentTypes& componentTypes() { return componentTypes_; }
  // Logs an error the first time this host meets it: faults met every frame are reported
  // once, not sixty times a second.
  void LogErrorOnce(const std::string& text);

  // State of code above the host layer that lasts as long as the run (caches, a run's
  // settings): made on first use, destroyed with the host, so no host sees an earlier one's.
  // A local is never dropped before its host, so each thread keeps the last one it found,
  // with the serial of the host it belongs to: a later host (perhaps at the same address)
  // has another serial and is looked up afresh.
  template <class T>
  T& Local() {
    thread_local struct {
      unsigned long long serial = 0;
      T* local = nullptr;
    } seen;
    if (seen.serial == serial_) return *seen.local;
    std::lock_guard lock(localsMutex_);
    std::shared_ptr<void>& slot = locals_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    seen = {serial_, static_cast<T*>(slot.get())};
    return *seen.local;
  }
  const std::filesystem::path& dataDir() const { return config_.dataDir; }

  // Display rate the loop paces to: 30 or 60, and 0 means 60. Any other rate is refused
  // with a logged message and 60 is used.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps);
  int vSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int n) { vSyncCount_ = n; }
  double timeScale() const { return timeScale_; }
  void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  double fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(double s) { if (s > 0) fixedDeltaTime_ = s; }
  int screenWidth() const { return config_.windowWidth; }
  int screenHeight() const { return config_.windowHeight; }
  // The device screen changed size (the window follows its own size each frame).
  void SetScreenSize(int w, int h) {
    if (w > 0 && h > 0) { config_.windowWidth = w; config_.windowHeight = h; }
  }
  bool isPaused() const { return paused_; }

  // Display used for presenting and screenshots: a GL display when config().gl, else a
  // ClearDisplay.
  void SetDisplay(std::unique_ptr<Display> d) { display_ = std::move(d); }
  Display& display() { return *display_; }
  // Where display code submits this frame's draw items; emptied when a frame begins.
  render::Renderer& renderer() { return renderer_; }

  // Queues an input event for the next frame (tests, or the window). The mouse pressed on the
  // lower screen touches it, whichever of the two the event came from.
  void PushEvent(const InputEvent& e) { events_.push_back(e); }

  // One frame, shown unless Run found it late.
  void RunFrame();
  // Frames until Quit (or maxFrames when > 0), paced to the target rate on a real clock; a
  // frame behind its time is not shown (a few in a row at most).
  void Run(unsigned long long maxFrames = 0);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // SIGTERM or SIGINT, when one ended the run (it quits as Quit does); 0 otherwise.
  int quitSignal() const { return quitSignal_; }

  Image Screenshot() { return display_->ReadScreens(); }

  // The release of assets no longer referenced: runs the registered releasers, done on the
  // next frame.
  std::shared_ptr<AsyncOp> UnloadUnusedAssets();
  void AddAssetReleaser(std::function<void()> f) { releasers_.push_back(std::move(f)); }

  // Instantiates a template by name: one built in code (world().RegisterTemplate) first,
  // else a "template" entry of the asset pack. nullptr when neither exists or it is damaged.
  Node* InstantiateTemplate(const std::string& path, Node* parent);

 private:
  void HandleLifecycle(const std::vector<InputEvent::Type>& events);
  void TakeQuitSignal();

  QuitSignals quitSignals_;  // first: a signal during the start is not lost
  HostConfig config_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<audio::Audio> audio_;  // reads clock_
  RoutineRunner routines_;  // declared before world_: nodes' routines outlive no runner
  World world_;
  InputTracker input_;
  std::vector<InputEvent> events_;
  MouseTouch mouseTouch_;
  AssetPack assets_;
  PrefStore prefs_;
  Random random_;
  render::Renderer renderer_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Window> window_;
  FrameTime time_;
  double lastNow_ = 0;
  double fixedAcc_ = 0;
  unsigned long long fixedSteps_ = 0;
  int targetFrameRate_ = 60;
  bool late_ = false;  // the next frame is run without being shown
  int vSyncCount_ = 0;
  double timeScale_ = 1.0;
  double fixedDeltaTime_ = 1.0 / 60;  // the logical tick
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitBroadcast_ = false;
  int quitSignal_ = 0;
  std::vector<std::shared_ptr<AsyncOp>> pendingReleases_;
  std::vector<std::function<void()>> releasers_;
  std::unique_ptr<WallClock> wallClock_;
  Random uuidRandom_{config_.seed ^ 0x9E3779B97F4A7C15ull};
  Collector collector_;
  ComponentTypes componentTypes_;
  std::mutex loggedOnceMutex_;
  std::set<std::string> loggedOnce_;
  const unsigned long long serial_;  // this host's number in the process, from 1
  std::mutex localsMutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;  // last: gone before the rest
};

// Number of logical 60 Hz frames to run in one displayed frame at this display rate: 1 at 60
// (and at 0, which means 60), 2 at 30. Any other rate is refused as by SetTargetFrameRate.
int LogicalFramesPerDisplayedFrame(int displayRate);

}  // namespace plat
