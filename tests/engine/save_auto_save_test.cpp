// The automatic save: the gate by routine, the fast-forward throttle on the simulated clock,
// the worker that writes only the newest snapshot, the quit, and a failed write reported on
// the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/message_pack_helper.h"
#include "app/framework/tln_encrypt_helper.h"
#include "platform/fs.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr auto kGuard = std::chrono::seconds(20);  // only a hung worker ever reaches it

// Stands between the worker and the real writer: records what reaches it, can hold the
// worker inside a write and can make a write fail.
class Disk {
 public:
  void Attach(Korvex& k) {
    auto real = k.autoSaveLinks.WriteSaveWork;
    k.autoSaveLinks.WriteSaveWork = [this, real](std::span<const std::uint8_t> b, const std::string& path) {
      Bytes bytes(b.begin(), b.end());
      std::optional<int> fail;
      {
        std::unique_lock lock(m_);
        entered_.push_back(bytes);
        cv_.notify_all();
        cv_.wait(lock, [this] { return !hold_; });
        fail = std::exchange(failNext_, std::nullopt);
      }
      if (fail) throw plat::IoError(path + ": write failed", *fail);
      real(b, path);
      std::lock_guard lock(m_);
      written_.push_back(std::move(bytes));
      cv_.notify_all();
    };
  }
  void Hold() {
    std::lock_guard lock(m_);
    hold_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(m_);
      hold_ = false;
    }
    cv_.notify_all();
  }
  void FailNextWith(int err) {
    std::lock_guard lock(m_);
    failNext_ = err;
  }
  bool WaitEntered(std::size_t n) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, kGuard, [&] { return entered_.size() >= n; });
  }
  bool WaitWritten(std::size_t n) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, kGuard, [&] { return written_.size() >= n; });
  }
  // Snapshots handed over close together may be written as the last of them only.
  bool WaitLastWritten(const Bytes& bytes) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, kGuard, [&] { return !written_.empty() && written_.back() == bytes; });
  }
  std::vector<Bytes> Written() {
    std::lock_guard lock(m_);
    return written_;
  }
  std::size_t Entered() {
    std::lock_guard lock(m_);
    return entered_.size();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool hold_ = false;
  std::optional<int> failNext_;
  std::vector<Bytes> entered_, written_;
};

// What the automatic file holds, read back the way the save files hold bytes.
Bytes ReadAutoFile() {
  auto plain = TellunTln::IO::TlnEncryptHelper::ReadFromFile(ClientDefine::KeyLocalData(), Korvex::FilePath_Auto());
  if (!plain) return {};
  auto array = MessagePackHelper::Unpack(*plain);
  Bytes out;
  for (const PackValue& v : *array) out.push_back(static_cast<std::uint8_t>(PackToInt32(v)));
  return out;
}

class AutoSave : public ::testing::Test {
 protected:
  AutoSave() {
    k->CreateDirectory();
    disk.Attach(*k);
    // The snapshot and the serializer are the save work's; here each request serialises to
    // the next number, so a file names the request it came from.
    k->autoSaveLinks.TakeSnapshot = [this] {
      ++snapshots;
      return reentry;
    };
    k->autoSaveLinks.SerializeSaveWork = [this] {
      if (serialiseFails) throw std::runtime_error("cannot serialise");
      ++serialised;
      return Bytes{static_cast<std::uint8_t>(serialised), 0xA5};
    };
    k->autoSaveLinks.WriteSaveSystem = [this] {
      ++systemWrites;
      return true;
    };
    k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;  // a routine that allows the automatic save
  }
  ~AutoSave() override { SetAppErrorReporter(nullptr); }

  void FastForward(bool on) { k->Mess.status = on ? 0x2000u : 0u; }
  void PageWait() { k->RequestAutoSave(Korvex::AUTO_SAVE_WAIT_MESSAGE); }
  // Displayed frames of the host: each moves the simulated clock on by 1/60 s.
  void Frames(unsigned long long n) { host.Step(n); }

  kxtest::FrameHost host{[] {
    kxtest::FrameHost::Options o;
    o.installGame = false;
    return o;
  }()};
  Disk disk;
  bool reentry = true;
  bool serialiseFails = false;
  int snapshots = 0, serialised = 0, systemWrites = 0;
  // Last: the engine and its worker go before what the worker writes through.
  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
};

// --- gate -------------------------------------------------------------------------------

struct GateCase {
  const char* name;
  std::uint8_t rno0, rno1;
  std::uint32_t status;
  std::uint8_t scroll;
  std::int8_t spFlag;
  bool allowed;
};

class AutoSaveGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(AutoSaveGate, ByRoutine) {
  const GateCase& c = GetParam();
  auto k = kxtest::MakeEngine();
  k->Gwk.Rno_0 = c.rno0;
  k->Gwk.Rno_1 = c.rno1;
  k->Gwk.Status_flag[0] = c.status;
  k->Bgwk[0].Bg256_scroll_flag = c.scroll;
  k->Bgwk[0].Bg256_SP_Flag = c.spFlag;
  EXPECT_EQ(k->CheckAutoSaveWaitMessage(), c.allowed);
}

constexpr std::uint32_t kSaveOff = Korvex::STSF_SAVE_OFF, kNoteOff = Korvex::STSF_NOTE_OFF;
INSTANTIATE_TEST_SUITE_P(
    Routines, AutoSaveGate,
    ::testing::Values(GateCase{"Trial", 3, 0, 0, 0, 0, true}, GateCase{"TrialSaveOff", 3, 0, kSaveOff, 0, 0, false},
                      GateCase{"TrialNoteOffStillSaves", 3, 0, kNoteOff, 0, 0, true},
                      GateCase{"TestimonyScrollingWithoutTheBit", 5, 0, 0, 1, 0x4, false},
                      GateCase{"TestimonyScrollingWithTheBit", 5, 0, 0, 1, 0x2, true},
                      GateCase{"QuestioningStill", 6, 0, 0, 0, 0, true},
                      GateCase{"QuestioningScrollingSaveOff", 6, 0, kSaveOff, 1, 0x2, false},
                      GateCase{"Investigation", 4, 3, 0, 0, 0, true},
                      GateCase{"InvestigationStep11", 4, 11, 0, 0, 0, false},
                      GateCase{"InvestigationNoteOff", 4, 0, kNoteOff, 0, 0, false},
                      GateCase{"InvestigationSaveOffStillSaves", 4, 0, kSaveOff, 0, 0, true},
                      GateCase{"InvestigationIgnoresTheScroll", 4, 0, 0, 1, 0, true},
                      GateCase{"Logo", 0, 0, 0, 0, 0, false}, GateCase{"Title", 1, 0, 0, 0, 0, false},
                      GateCase{"CourtRecord", 7, 0, 0, 0, 0, false}, GateCase{"SaveRoutine", 10, 0, 0, 0, 0, false},
                      GateCase{"PastTheTable", 200, 0, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoSave, AClosedGateTakesNoSnapshot) {
  k->Gwk.Rno_0 = Korvex::RNO0_TITLE;
  PageWait();
  EXPECT_EQ(snapshots, 0);
  EXPECT_EQ(systemWrites, 0);
  EXPECT_FALSE(k->IsAutoSaveThreadStarted());
}

TEST_F(AutoSave, RequestsOfOtherTypesDoNothing) {
  k->RequestAutoSave(Korvex::AUTO_SAVE_NUM);
  k->RequestAutoSave(-1);
  EXPECT_EQ(snapshots, 0);
  EXPECT_FALSE(k->IsAutoSaveThreadStarted());
}

// --- throttle ---------------------------------------------------------------------------

TEST_F(AutoSave, WhileFastForwardingOnePageWaitIn3SecondsIsWritten) {
  FastForward(true);
  PageWait();  // starts the timing
  Frames(30);
  PageWait();  // half a second on
  EXPECT_EQ(serialised, 0);
  Frames(146);
  PageWait();  // 2.933 s after the first
  EXPECT_EQ(serialised, 0);
  Frames(4);
  PageWait();  // 3 s after the first
  EXPECT_EQ(serialised, 1);
  PageWait();  // the first after a write starts the timing again
  EXPECT_EQ(serialised, 1);
  Frames(180);
  PageWait();
  EXPECT_EQ(serialised, 2);
  // The system file follows every request past the gate, refused or not.
  EXPECT_EQ(systemWrites, 6);
  ASSERT_TRUE(disk.WaitLastWritten({2, 0xA5}));
  EXPECT_EQ(ReadAutoFile(), (Bytes{2, 0xA5}));
}

TEST_F(AutoSave, WithoutFastForwardEveryRequestIsWrittenAndTheTimingStops) {
  FastForward(true);
  PageWait();
  Frames(60);
  ASSERT_TRUE(k->stopWatch->IsRunning());
  FastForward(false);
  PageWait();
  EXPECT_EQ(serialised, 1);
  EXPECT_FALSE(k->stopWatch->IsRunning());
  EXPECT_EQ(k->stopWatch->ElapsedSeconds(), 0.0);
  PageWait();
  PageWait();
  EXPECT_EQ(serialised, 3);
  // Fast-forward again: the second before counts for nothing, timing starts afresh.
  FastForward(true);
  PageWait();
  Frames(150);
  PageWait();
  EXPECT_EQ(serialised, 3);
  Frames(30);
  PageWait();
  EXPECT_EQ(serialised, 4);
}

TEST_F(AutoSave, FastForwardOfTheActiveWindowCounts) {
  k->Mess2.status = 0x2000;  // the event window, not active
  PageWait();
  EXPECT_EQ(serialised, 1);
  k->Gwk.Mess_active_win = 1;
  PageWait();
  EXPECT_EQ(serialised, 1);
}

TEST_F(AutoSave, WithoutAStopwatchTheThrottleAlwaysAllows) {
  FastForward(true);
  PageWait();
  k->DestructStopwatch();
  EXPECT_FALSE(k->stopWatch.has_value());
  PageWait();
  PageWait();
  EXPECT_EQ(serialised, 2);
}

// --- the request ------------------------------------------------------------------------

TEST_F(AutoSave, TheFirstPageWaitStartsTheWorkerAndSubscribesItsQuit) {
  EXPECT_FALSE(k->thread.joinable());
  EXPECT_EQ(k->QuitEvent.Count(), 0u);
  PageWait();
  EXPECT_TRUE(k->thread.joinable());
  EXPECT_EQ(k->QuitEvent.Count(), 1u);
  PageWait();
  EXPECT_EQ(k->QuitEvent.Count(), 1u);
  ASSERT_TRUE(disk.WaitLastWritten({2, 0xA5}));
  EXPECT_EQ(ReadAutoFile(), (Bytes{2, 0xA5}));
}

TEST_F(AutoSave, AGameOverRequestWithNoWorkerTakesTheSnapshotOnly) {
  k->Gwk.Rno_0 = Korvex::RNO0_TITLE;  // the gate is not asked for this kind
  k->RequestAutoSave(Korvex::AUTO_SAVE_GAME_OVER);
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(serialised, 0);
  EXPECT_EQ(systemWrites, 0);
  EXPECT_FALSE(k->IsAutoSaveThreadStarted());
  EXPECT_FALSE(k->thread.joinable());
  EXPECT_EQ(k->QuitEvent.Count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(Korvex::FilePath_Auto()));
}

TEST_F(AutoSave, ATopRoutineWithoutReentryStepSavesNothing) {
  reentry = false;
  PageWait();
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(serialised, 0);
  EXPECT_EQ(systemWrites, 0);
  EXPECT_FALSE(k->IsAutoSaveThreadStarted());
}

TEST_F(AutoSave, AFailedSerialisationEndsTheRequestQuietly) {
  serialiseFails = true;
  kxtest::ErrorLogCapture log;
  std::vector<AppErrorType> reports;
  SetAppErrorReporter([&](AppErrorType t) { reports.push_back(t); });
  PageWait();
  EXPECT_EQ(systemWrites, 0);
  k->NitroMain();
  EXPECT_TRUE(reports.empty());
  // The next page wait tries again.
  serialiseFails = false;
  PageWait();
  EXPECT_EQ(systemWrites, 1);
  ASSERT_TRUE(disk.WaitWritten(1));
}

// --- the worker -------------------------------------------------------------------------

TEST_F(AutoSave, SnapshotsHandedOverDuringAWriteLeaveOnlyTheNewestToWrite) {
  disk.Hold();
  PageWait();  // 1: the worker takes it and is held inside the write
  ASSERT_TRUE(disk.WaitEntered(1));
  PageWait();  // 2: waits in the slot
  PageWait();  // 3: replaces it
  disk.Release();
  ASSERT_TRUE(disk.WaitWritten(2));
  const auto written = disk.Written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], (Bytes{1, 0xA5}));
  EXPECT_EQ(written[1], (Bytes{3, 0xA5}));
  EXPECT_EQ(ReadAutoFile(), (Bytes{3, 0xA5}));
  k->OnAppQuit();
  EXPECT_EQ(disk.Written().size(), 2u);
}

TEST_F(AutoSave, QuitDropsTheSnapshotNotYetWrittenAndEndsTheWorker) {
  disk.Hold();
  PageWait();
  ASSERT_TRUE(disk.WaitEntered(1));
  PageWait();  // pending behind the write in progress
  // The quit waits for the write in progress: let it finish once the quit has been asked.
  std::thread releaser([this] {
    k->bQuitAutoSaveThread.wait(false);
    disk.Release();
  });
  k->OnAppQuit();
  releaser.join();
  EXPECT_FALSE(k->thread.joinable());
  EXPECT_EQ(disk.Entered(), 1u);
  EXPECT_EQ(ReadAutoFile(), (Bytes{1, 0xA5}));
  // After the quit nothing more is written.
  PageWait();
  k->OnAppQuit();
  EXPECT_EQ(disk.Entered(), 1u);
  EXPECT_FALSE(k->thread.joinable());
}

TEST_F(AutoSave, DestroyingTheEngineEndsTheWorker) {
  disk.Hold();
  PageWait();
  ASSERT_TRUE(disk.WaitEntered(1));
  PageWait();
  Korvex* engine = k.get();
  std::thread releaser([this, engine] {
    engine->bQuitAutoSaveThread.wait(false);
    disk.Release();
  });
  k.reset();
  releaser.join();
  EXPECT_EQ(disk.Entered(), 1u);
  EXPECT_EQ(ReadAutoFile(), (Bytes{1, 0xA5}));
}

struct FailureCase {
  const char* name;
  int err;
  AppErrorType reported;
};

class AutoSaveWriteFailure : public AutoSave, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AutoSaveWriteFailure, IsReportedOnTheMainThreadsNextFrame) {
  const FailureCase& c = GetParam();
  std::vector<std::pair<AppErrorType, std::thread::id>> reports;
  SetAppErrorReporter([&](AppErrorType t) { reports.emplace_back(t, std::this_thread::get_id()); });
  kxtest::ErrorLogCapture log;
  disk.FailNextWith(c.err);
  PageWait();
  ASSERT_TRUE(disk.WaitEntered(1));
  // A good write after the failed one: by then the worker has handed the failure over.
  PageWait();
  ASSERT_TRUE(disk.WaitWritten(1));
  EXPECT_TRUE(reports.empty()) << "nothing is reported from the worker";
  k->NitroMain();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, c.reported);
  EXPECT_EQ(reports[0].second, std::this_thread::get_id());
  EXPECT_FALSE(log.errors.empty());
  // Reported once.
  k->NitroMain();
  EXPECT_EQ(reports.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutoSaveWriteFailure,
                         ::testing::Values(FailureCase{"StorageFull", ENOSPC, AppErrorType::LackOfLocalStorage},
                                           FailureCase{"MissingFolder", ENOENT, AppErrorType::Fatal},
                                           FailureCase{"AccessRefused", EACCES, AppErrorType::Fatal}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
