#include "platform/host.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/input_record.h"
#include "platform/log.h"
#include "platform/render/gl_display.h"
#include "platform/template_data.h"
#include "platform/uuid.h"
#include "platform/window.h"

namespace plat {
namespace {
Host* g_instance = nullptr;
std::atomic<unsigned long long> g_hostsMade{0};

// The display runs at 30 or 60 frames a second; 0 stands for 60.
int AcceptedFrameRate(int fps) {
  if (fps == 30 || fps == 60) return fps;
  if (fps != 0) LogError("frame rate " + std::to_string(fps) + " refused (30 or 60 only); using 60");
  return 60;
}
}  // namespace

int LogicalFramesPerDisplayedFrame(int displayRate) { return 60 / AcceptedFrameRate(displayRate); }

Host& Host::Instance() {
  if (g_instance == nullptr) throw std::logic_error("no host is running");
  return *g_instance;
}

bool Host::HasInstance() { return g_instance != nullptr; }

Host::Host(HostConfig config) : config_(std::move(config)), random_(config_.seed), serial_(++g_hostsMade) {
  if (g_instance != nullptr) throw std::logic_error("a host is already running");
  if (config_.simulatedClock) clock_ = std::make_unique<SimulatedClock>();
  else clock_ = std::make_unique<SystemClock>();
  if (config_.simulatedClock) {
    auto start = std::chrono::system_clock::time_point(std::chrono::seconds(config_.simulatedUnixTime));
    wallClock_ = std::make_unique<SimulatedWallClock>(*clock_, start);
  } else {
    wallClock_ = std::make_unique<SystemWallClock>();
  }
  audio_ = std::make_unique<audio::Audio>(config_.audio, *clock_);
  if (config_.dataDir.empty()) config_.dataDir = ResolveDataDir({});
  prefs_ = PrefStore(config_.dataDir / "prefs.json");
  if (!config_.assetsDir.empty()) {
    std::string err;
    auto pack = AssetPack::Open(config_.assetsDir, &err);
    if (pack) assets_ = std::move(*pack);
    else LogError(err + "; running without packaged assets");
  }
  if (!config_.headless) {
    std::string err;
    window_ = Window::Create(config_.title, config_.windowWidth, config_.windowHeight, &err, config_.gl);
    if (!window_) throw std::runtime_error("cannot open a window: " + err + " (try --headless)");
    if (config_.gl) {
      display_ = render::GlDisplay::CreateForWindow(*window_, &err);
      if (!display_) throw std::runtime_error("cannot draw in the window: " + err + " (try --headless)");
    }
  } else if (config_.gl) {
    // Not falling back to cleared screens: a black screenshot would pass for a picture.
    std::string err;
    display_ = render::GlDisplay::CreateHeadless(&err);
    if (!display_) throw std::runtime_error("cannot draw off-screen: " + err);
  }
  if (!display_) display_ = std::make_unique<ClearDisplay>();
  lastNow_ = clock_->Now();
  // Only now: a start that throws above must leave no host behind.
  g_instance = this;
}

void Host::SetTargetFrameRate(int fps) { targetFrameRate_ = AcceptedFrameRate(fps); }

Host::~Host() {
  if (!quitBroadcast_) {
    quitBroadcast_ = true;
    world_.BroadcastQuit();
  }
  world_.Clear();
  routines_.StopAll();
  audio_.reset();  // after the sound components, which stop their sources when destroyed
  try {
    prefs_.Save();
  } catch (const IoError& e) {
    LogError(std::string("preferences not saved: ") + e.what());
  }
  display_.reset();  // its GL context may belong to the window
  window_.reset();
  g_instance = nullptr;
}

void Host::HandleLifecycle(const std::vector<InputEvent::Type>& events) {
  for (auto t : events) {
    switch (t) {
      case InputEvent::Type::Pause:
        if (!paused_) { paused_ = true; world_.BroadcastPause(true); }
        break;
      case InputEvent::Type::Resume:
        if (paused_) { paused_ = false; world_.BroadcastPause(false); }
        break;
      case InputEvent::Type::Quit:
        quitRequested_ = true;
        break;
      default:
        break;
    }
  }
}

void Host::TakeQuitSignal() {
  if (quitSignal_ != 0) return;
  quitSignal_ = quitSignals_.Received();
  if (quitSignal_ == 0) return;
  LogInfo("quitting on signal " + std::to_string(quitSignal_));
  quitRequested_ = true;
}

void Host::RunFrame() {
  TakeQuitSignal();
  if (auto* sim = dynamic_cast<SimulatedClock*>(clock_.get())) sim->Advance(1.0 / targetFrameRate_);
  double now = clock_->Now();
  double realDelta = now - lastNow_;
  lastNow_ = now;
  // The mixer catches up with the clock before this frame's requests reach it.
  audio_->Pump();
  // A long stall (debugger, suspend) does not turn into a burst of game time.
  double delta = std::min(realDelta, 1.0 / 3.0);
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  time_.deltaTime = delta * timeScale_;
  time_.time += time_.deltaTime;
  time_.timeScale = timeScale_;

  if (window_) {
    for (auto& e : window_->Poll()) events_.push_back(e);
    int w = 0, h = 0;
    window_->Size(w, h);
    SetScreenSize(w, h);
  }
  renderer_.BeginFrame();
  // The frame's clock comes before any hook, the lifecycle ones included, so a routine
  // started anywhere in this frame waits at least until the next. Routine frames count from
  // 1, so one started before the first frame, or between two, belongs to the frame before.
  RoutineClock rc{time_.time, time_.unscaledTime, time_.frameCount + 1, fixedSteps_};
  routines_.SetClock(rc);
  world_.BeginFrame();
  // The window's mouse and a pushed one take one way to the touch panel, ahead of the filter
  // so that a recording holds the touches they made.
  std::vector<InputEvent> events;
  for (const InputEvent& e : events_) {
    events.push_back(e);
    if (auto touch = mouseTouch_.Follow(e)) events.push_back(*touch);
  }
  events_.clear();
  ApplyInputFilter(*this, time_.frameCount, events);
  HandleLifecycle(input_.BeginFrame(events));

  world_.CompletePendingLoads();
  for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
    (*it)->isDone = true;
    (*it)->progress = 1.0f;
    it = pendingReleases_.erase(it);
  }

  fixedAcc_ += time_.deltaTime;
  // The tolerance keeps a frame of 1/60 s one fixed step of 1/60 s despite float sums.
  while (fixedAcc_ >= fixedDeltaTime_ - 1e-9) {
    fixedAcc_ -= fixedDeltaTime_;
    rc.fixedSteps = ++fixedSteps_;
    routines_.ResumeFixed(rc);
  }

  world_.StartPass();
  world_.FramePass();
  routines_.Resume(rc);
  world_.LateFramePass();

  if (late_ && clock_->IsSimulated()) {
    // The unpaced window's frames between those it shows are looked at by nobody (a test reads
    // what the game does, not its pictures): planned with their hooks, not drawn.
    renderer_.Execute(nullptr);
  } else if (late_) {
    display_->PresentLate(renderer_);
  } else {
    display_->Present(renderer_);
    if (window_ && !config_.gl) window_->ShowImage(display_->ReadScreens());
  }

  world_.EndOfFrame();
  ++time_.frameCount;
  if (quitRequested_ && !quitBroadcast_) {
    quitBroadcast_ = true;
    world_.BroadcastQuit();
  }
}

void Host::Run(unsigned long long maxFrames) {
  using clock = std::chrono::steady_clock;
  // Where drawing cannot keep the rate (a software renderer on a busy machine), the game
  // would slow down with it: a frame behind its time is run without showing it, a few in a
  // row at most, so the game keeps its pace and the screens still change.
  constexpr int kMostLateInARow = 4;
  constexpr unsigned long long kShownOneIn = 16;
  const auto kGiveUpBehind = std::chrono::milliseconds(250);
  auto next = clock::now();
  int lateInARow = 0;
  for (unsigned long long n = 0; (TakeQuitSignal(), !quitRequested_) && (maxFrames == 0 || n < maxFrames); ++n) {
    RunFrame();
    late_ = false;
    if (clock_->IsSimulated()) {
      // A window on the simulated clock (a test playing it faster than real time) is bounded
      // by its drawing: it shows one frame in kShownOneIn, the others undrawn.
      if (window_) late_ = (n + 1) % kShownOneIn != 0;
    } else {
      next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
      auto now = clock::now();
      if (next > now) {
        std::this_thread::sleep_until(next);
        lateInARow = 0;
      } else if (now - next < kGiveUpBehind && lateInARow < kMostLateInARow) {
        late_ = true;
        ++lateInARow;
      } else {
        if (now - next >= kGiveUpBehind) next = now;  // far behind: do not try to catch up
        lateInARow = 0;
      }
    }
  }
  late_ = false;
}

std::string Host::NewUuidHex() { return config_.simulatedClock ? GenerateUuidHex(uuidRandom_) : GenerateUuidHex(); }

void Host::LogErrorOnce(const std::string& text) {
  {
    std::lock_guard lock(loggedOnceMutex_);
    if (!loggedOnce_.insert(text).second) return;
  }
  LogError(text);
}

std::shared_ptr<AsyncOp> Host::UnloadUnusedAssets() {
  for (auto& f : releasers_) f();
  auto op = std::make_shared<AsyncOp>();
  pendingReleases_.push_back(op);
  return op;
}

Node* Host::InstantiateTemplate(const std::string& path, Node* parent) {
  if (path.empty()) return nullptr;
  if (!world_.HasTemplate(path)) {
    auto bytes = assets_.Read(path, AssetKind::Template);
    if (!bytes) return nullptr;
    std::string err;
    auto proto = ParseTemplate(*bytes, &err);
    if (!proto) {
      LogError("template " + path + ": " + err);
      return nullptr;
    }
    world_.RegisterTemplate(path, std::move(proto));
  }
  return world_.Instantiate(path, parent);
}

}  // namespace plat
