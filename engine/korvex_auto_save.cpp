// The automatic save: the gate, the fast-forward throttle, the hand-over to the worker thread
// and the worker, and the report of a failed write back on the main thread.
#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/korvex.h"
#include "engine/quake_off.h"
#include "engine/save/reentry_rewrite.h"
#include "engine/save/save_file.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {

// Failures stored by any engine's worker and not yet reported: the check every logical frame
// reads this rather than taking its engine's lock.
std::atomic<int> unreportedFailures{0};

// Rounded to the microsecond before the milliseconds are cut: a run of simulated frames that
// adds up to 3 s reads 3000 ms, not 2999.
std::int64_t ElapsedMilliseconds(const plat::Stopwatch& sw) {
  const double us = std::round(sw.ElapsedSeconds() * 1e6);
  return static_cast<std::int64_t>(us) / 1000;
}

}  // namespace

void Korvex::BindAutoSaveLinks() {
  autoSaveLinks.TakeSnapshot = [this] {
    CreateSaveWorkMain();
    CreateSaveWorkSub();
    const QuakeKeep keep = ActiveWindowKeep();
    return kx::save::RewriteForReentry(Swk, kx::save::ReentryUse::AutoSave, STSF_QUAKE_ON,
                                       [&keep](auto& gwk, auto& reg) { Quake_off(gwk, reg, keep); });
  };
  autoSaveLinks.SerializeSaveWork = [this] { return SerializeSaveWork(Swk); };
  // Atomic, with the previous file kept: a read on the main thread meets one whole file.
  autoSaveLinks.WriteSaveWork = [](std::span<const std::uint8_t> bytes, const std::string& path) {
    kx::save::WriteSaveFile(bytes, path);
  };
  autoSaveLinks.WriteSaveSystem = [this] { return WriteSaveSystem(); };
  autoSaveLinks.IsRunFastMessage = [this] { return IsRunFastMessage(); };
  stopWatch.emplace(plat::Host::HasInstance() ? plat::Host::Instance().clock() : ownClock_);
}

bool Korvex::CheckSaveKey() const {
  if (Gwk.Status_flag[0] & STSF_SAVE_OFF) return false;
  const auto& story = Bgwk[0];
  if (story.Bg256_scroll_flag != 0) return (story.Bg256_SP_Flag & kx::nitro::BG_WK::BG_FLAG_SP_SCROLL) != 0;
  return true;
}

bool Korvex::CheckAutoSaveWaitMessage() const {
  switch (Gwk.Rno_0) {
    case RNO0_SAIBAN:
    case RNO0_TESTIMONY:
    case RNO0_QUESTIONING:
      return CheckSaveKey();
    case RNO0_TANTEI:
      return Gwk.Rno_1 != 11 && (Gwk.Status_flag[0] & STSF_NOTE_OFF) == 0;
    default:
      return false;
  }
}

bool Korvex::CheckRunAutoSave() {
  if (!stopWatch) return true;
  if (autoSaveLinks.IsRunFastMessage()) {
    if (stopWatch->IsRunning()) {
      stopWatch->Stop();
      if (ElapsedMilliseconds(*stopWatch) >= INTERVAL) {
        stopWatch->Reset();
        return true;
      }
    }
    stopWatch->Start();  // resumes: the time stopped above is kept
    return false;
  }
  if (stopWatch->IsRunning()) {
    stopWatch->Stop();
    stopWatch->Reset();
  }
  return true;
}

void Korvex::DestructStopwatch() {
  if (!stopWatch) return;
  stopWatch->Stop();
  stopWatch->Reset();
  stopWatch.reset();
}

void Korvex::WriteSaveWorkAutomatic(std::vector<std::uint8_t> bytes) {
  auto slot = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  {
    std::lock_guard lock(saveWkAutoMutex);
    saveWkAuto = std::move(slot);
  }
  manualResetEvent.Set();
}

void Korvex::ThreadMain() {
  for (;;) {
    manualResetEvent.WaitOne();
    // Reset before the write: a snapshot handed over meanwhile runs the loop once more.
    manualResetEvent.Reset();
    if (bQuitAutoSaveThread.load()) break;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    {
      std::lock_guard lock(saveWkAutoMutex);
      bytes = std::exchange(saveWkAuto, nullptr);
    }
    if (!bytes) continue;  // already written by the pass before
    auto fail = [this](AutoSaveFailure f) {
      std::lock_guard lock(autoSaveFailureMutex_);
      if (!autoSaveFailure_) unreportedFailures.fetch_add(1);
      autoSaveFailure_ = std::move(f);
    };
    try {
      autoSaveWriter_(*bytes, autoSavePath_);
    } catch (const std::exception& e) {
      fail(AutoSaveFailure{ClassifyStorageFailure(e), e.what()});
    } catch (...) {
      fail(AutoSaveFailure{AppErrorType::Fatal, "unknown failure"});
    }
  }
}

void Korvex::StartAutoSaveThread() {
  // What the worker reads is fixed here, on the main thread, before it starts.
  autoSaveWriter_ = autoSaveLinks.WriteSaveWork;
  autoSavePath_ = FilePath_Auto();
  bQuitAutoSaveThread = false;
  thread = std::thread([this] { ThreadMain(); });
  autoSaveThreadStarted_ = true;
  QuitEvent.Add([this] { QuitThreadRequest(); });
}

void Korvex::QuitThreadRequest() {
  if (!thread.joinable()) return;
  bQuitAutoSaveThread = true;
  bQuitAutoSaveThread.notify_all();  // for anyone waiting on the flag itself
  manualResetEvent.Set();
  // At most the write in progress is waited for; the process then ends with a whole file.
  thread.join();
  std::lock_guard lock(saveWkAutoMutex);
  saveWkAuto.reset();
}

void Korvex::StopAutoSaveThread() { QuitThreadRequest(); }

void Korvex::ReportAutoSaveFailure() {
  if (unreportedFailures.load() == 0) return;
  std::optional<AutoSaveFailure> failure;
  {
    std::lock_guard lock(autoSaveFailureMutex_);
    failure = std::exchange(autoSaveFailure_, std::nullopt);
    if (failure) unreportedFailures.fetch_sub(1);
  }
  if (!failure) return;
  plat::LogError("cannot write the automatic save " + autoSavePath_ + ": " + failure->what);
  // The previous automatic save is whole: the system file's flags still describe it.
  ReportAppError(failure->type);
}

void Korvex::RequestAutoSave(int type) {
  if (type == AUTO_SAVE_WAIT_MESSAGE) {
    if (!CheckAutoSaveWaitMessage()) return;
  } else if (type != AUTO_SAVE_GAME_OVER) {
    return;
  }
  if (!autoSaveLinks.TakeSnapshot()) return;
  if (type == AUTO_SAVE_GAME_OVER) return;  // the snapshot stays in the save work for the retry
  try {
    if (!autoSaveThreadStarted_) StartAutoSaveThread();
    if (CheckRunAutoSave()) WriteSaveWorkAutomatic(autoSaveLinks.SerializeSaveWork());
  } catch (const std::exception& e) {
    // Ends the request quietly: the game goes on, the next page wait tries again.
    plat::LogError(std::string("automatic save skipped: ") + e.what());
    return;
  }
  autoSaveLinks.WriteSaveSystem();
}
