// A save that fails, is cut short or is refused never costs the player the place of the save
// they already have.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <future>
#include <map>
#include <sys/resource.h>
#include <thread>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "engine/save/save_format_error.h"
#include "platform/data_dir.h"
#include "platform/fs.h"
#include "platform/quit_signals.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {
namespace fs = std::filesystem;

using Folder = std::map<std::string, plat::Bytes>;

Folder ReadFolder(const fs::path& dir) {
  Folder f;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) f[e.path().filename().string()] = plat::ReadFile(e.path());
  return f;
}

void WriteFolder(const fs::path& dir, const Folder& f) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : f) plat::WriteFileAtomic(dir / name, bytes);
}

class SavesKept : public testing::Test {
 protected:
  SavesKept() : fh(kxtest::FrameHost::NoGame()) {
    SetAppErrorReporter([this](AppErrorType t) { reported.push_back(t); });
    k = Boot();
  }
  ~SavesKept() override { SetAppErrorReporter(nullptr); }

  // A game started on the data folder: the boot reads the system file.
  std::unique_ptr<Korvex> Boot() {
    auto e = kxtest::MakeEngine();
    e->CreateDirectory();
    e->ReadSaveSystem();
    e->titleLinks.GoToSceneSaiban = [](std::function<void()>) {};
    e->titleLinks.GoToSceneTantei = [](std::function<void()>) {};
    return e;
  }
  // Play at a trial page of scenario 7 (Rno_1 names the page), then the save screen's snapshot.
  void PlayAt(Korvex& e, std::uint8_t page) {
    e.Gwk.Scenario = 7;
    Korvex::SET_RNO_0123(e.Gwk, Korvex::RNO0_SAIBAN, page, 0, 0);
    e.SwWk.stack = 2;
    e.SwWk.Rtn[2] = {};
    e.SwWk.Rtn[2].Rno_0 = 5;  // a routine with a re-entry step
    e.CreateSaveWorkMain();
    e.CreateSaveWorkSub();
    Korvex::SET_RNO_0123(e.Gwk, Korvex::RNO0_SAVE, 0, 0, 0);
  }
  // The page a new start continues the manual save at; 0 for the episode's start.
  int ContinuedPage() {
    auto e = Boot();
    e->LoadCommon();
    e->ContinueGameStart(false);
    EXPECT_EQ(e->Gwk.Scenario, 7);
    return e->Gwk.Rno_0 == Korvex::RNO0_SAIBAN ? e->Gwk.Rno_1 : 0;
  }

  kxtest::FrameHost fh;
  std::unique_ptr<Korvex> k;
  std::vector<AppErrorType> reported;
};

TEST_F(SavesKept, AFailedManualSaveLeavesTheOlderSaveContinuingAtItsPage) {
  PlayAt(*k, 3);
  ASSERT_TRUE(k->SaveCommon());
  ASSERT_EQ(ContinuedPage(), 3);
  struct Fault {
    const char* name;
    plat::WriteStep step;
    int err;
  };
  for (const Fault& f : {Fault{"full", plat::WriteStep::Write, ENOSPC}, Fault{"rename", plat::WriteStep::Rename, EIO},
                         Fault{"refused", plat::WriteStep::Create, EACCES}}) {
    SCOPED_TRACE(f.name);
    PlayAt(*k, 6);
    // Only the save data's write fails: the system file's would pass.
    int writes = 0;
    k->saveWriteFault = [&](plat::WriteStep s) {
      if (s == plat::WriteStep::Create) ++writes;
      return s == f.step && writes == 2 ? f.err : 0;
    };
    kxtest::ErrorLogCapture log;
    EXPECT_FALSE(k->SaveCommon());
    k->saveWriteFault = nullptr;
    EXPECT_EQ(k->Get_save_info(), 1);
    ASSERT_TRUE(k->WriteSaveSystem());  // whatever writes the system file next
    EXPECT_EQ(ContinuedPage(), 3) << "the older save, at its page";
  }
}

TEST_F(SavesKept, AFailedAutomaticSaveLeavesTheSystemFileAsItWas) {
  PlayAt(*k, 3);
  ASSERT_TRUE(k->SaveCommon());
  std::promise<void> tried;
  k->autoSaveLinks.WriteSaveWork = [&tried](std::span<const std::uint8_t>, const std::string& path) {
    tried.set_value();
    throw plat::IoError("write " + path + ": no space", ENOSPC);
  };
  PlayAt(*k, 4);
  Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_SAIBAN, 4, 0, 0);
  kxtest::ErrorLogCapture log;
  k->RequestAutoSave(Korvex::AUTO_SAVE_WAIT_MESSAGE);
  ASSERT_EQ(tried.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The worker hands its failure over to the main thread's next frame.
  for (int i = 0; i < 10000 && reported.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    k->ReportAutoSaveFailure();
  }
  EXPECT_EQ(reported, std::vector<AppErrorType>{AppErrorType::LackOfLocalStorage});
  ASSERT_TRUE(k->WriteSaveSystem());
  EXPECT_EQ(ContinuedPage(), 3);
}

// Each failure of the worker reaches the main thread once: the first, and one after it was told.
TEST_F(SavesKept, EachFailedAutomaticSaveIsReportedOnce) {
  PlayAt(*k, 3);
  ASSERT_TRUE(k->SaveCommon());
  std::atomic<int> tries{0};
  k->autoSaveLinks.WriteSaveWork = [&tries](std::span<const std::uint8_t>, const std::string& path) {
    if (++tries == 1) throw plat::IoError("write " + path + ": no space", ENOSPC);
    throw 1;  // not an exception the worker knows
  };
  PlayAt(*k, 4);
  Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_SAIBAN, 4, 0, 0);
  kxtest::ErrorLogCapture log;
  auto reportUntil = [&](size_t n) {
    for (int i = 0; i < 10000 && reported.size() < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      k->ReportAutoSaveFailure();
    }
  };
  k->RequestAutoSave(Korvex::AUTO_SAVE_WAIT_MESSAGE);
  reportUntil(1);
  k->RequestAutoSave(Korvex::AUTO_SAVE_WAIT_MESSAGE);
  reportUntil(2);
  for (int i = 0; i < 20; ++i) k->ReportAutoSaveFailure();
  EXPECT_EQ(tries.load(), 2);
  EXPECT_EQ(reported, (std::vector<AppErrorType>{AppErrorType::LackOfLocalStorage, AppErrorType::Fatal}));
}

// A run killed at any step of a save leaves files a new start continues at a page: the old
// save's or the new one's, never the episode's start.
TEST_F(SavesKept, AManualSaveKilledAtAnyStepLeavesASaveThatContinuesAtItsPage) {
  const fs::path dir = ClientDefine::SaveDataDirPath();
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first save" : "second save");
    WriteFolder(dir, {});
    k = Boot();
    if (!first) {
      PlayAt(*k, 3);
      ASSERT_TRUE(k->SaveCommon());
    }
    std::vector<Folder> killedAt;
    k->saveWriteFault = [&](plat::WriteStep) {
      killedAt.push_back(ReadFolder(dir));
      return 0;
    };
    PlayAt(*k, 6);
    ASSERT_TRUE(k->SaveCommon());
    k->saveWriteFault = nullptr;
    killedAt.push_back(ReadFolder(dir));
    for (std::size_t i = 0; i < killedAt.size(); ++i) {
      WriteFolder(dir, killedAt[i]);
      if (!Korvex::IsCommonLoadDataExists()) {
        EXPECT_TRUE(first) << "step " << i << ": the older save is gone";
        continue;
      }
      const int page = ContinuedPage();
      EXPECT_TRUE(page == 6 || (!first && page == 3)) << "step " << i << " continues at " << page;
    }
  }
}

// Under a file-size limit (ulimit -f) the run is not killed: the write fails as on a full disk.
TEST_F(SavesKept, AWriteUnderAFileSizeLimitIsReportedAsAFullDisk) {
  PlayAt(*k, 3);
  ASSERT_TRUE(k->SaveCommon());
  PlayAt(*k, 6);
  auto underTheLimit = [this] {
    plat::QuitSignals signals;  // as the host holds them for a run
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    kxtest::ErrorLogCapture log;
    const bool saved = k->SaveCommon();
    const bool full = reported.size() == 1 && reported[0] == AppErrorType::LackOfLocalStorage;
    return !saved && full && ContinuedPage() == 3 ? 0 : 1;
  };
  EXPECT_EXIT(std::_Exit(underTheLimit()), testing::ExitedWithCode(0), "");
}

TEST_F(SavesKept, TheNextStartRemovesTheLeftoversOfInterruptedWritesAndNothingElse) {
  const fs::path dir = ClientDefine::SaveDataDirPath();
  const std::string data = fs::path(Korvex::FilePath_Data()).filename().string();
  const std::string sys = fs::path(Korvex::FilePath_System()).filename().string();
  const std::vector<std::string> leftovers = {data + ".tmp123456", data + ".tmp7", data + ".bak.new", sys + ".tmp42"};
  const std::vector<std::string> others = {data + ".tmp1234567", data + ".tmpx1", data + ".bak", "other.tmp123",
                                           "other.bak.new", data + ".tmp"};
  for (const auto& n : leftovers) plat::WriteFileAtomic(dir / n, std::string("left"));
  for (const auto& n : others) plat::WriteFileAtomic(dir / n, std::string("kept"));
  fs::create_directories(dir / (sys + ".tmp9"));  // not a file: not ours
  k = Boot();
  for (const auto& n : leftovers) EXPECT_FALSE(fs::exists(dir / n)) << n;
  for (const auto& n : others) EXPECT_TRUE(fs::exists(dir / n)) << n;
  EXPECT_TRUE(fs::is_directory(dir / (sys + ".tmp9")));
}

TEST_F(SavesKept, ASecondGameOnAFolderInUseIsRefusedUntilTheFirstEnds) {
  const fs::path dir = fh.dataDir() / "taken";
  std::string why;
  auto first = plat::DataDirLock::Take(dir, &why);
  ASSERT_TRUE(first) << why;
  EXPECT_FALSE(plat::DataDirLock::Take(dir, &why));
  EXPECT_NE(why.find("in use by another running game"), std::string::npos) << why;
  EXPECT_TRUE(plat::DataDirLock::Take(fh.dataDir() / "another", &why)) << "another folder is free";
  first.reset();
  EXPECT_TRUE(plat::DataDirLock::Take(dir, &why)) << why;
}

// Saves that read whole but hold what the game cannot run.
struct Impossible {
  const char* name;
  std::function<void(Korvex::SAVE_WK&)> damage;
};

class ImpossibleSave : public SavesKept, public testing::WithParamInterface<Impossible> {};

TEST_P(ImpossibleSave, IsRefusedAtLoadLikeADamagedFileAndChangesNothing) {
  // A message file of two blocks, the first 100 bytes long.
  k->MesNum.pac_num = 2;
  k->mes_info[0].size = 100;
  PlayAt(*k, 3);
  ASSERT_TRUE(k->SaveCommon());
  Korvex::SAVE_WK w;
  k->Swk.CopyTo(w);
  GetParam().damage(w);
  ASSERT_TRUE(k->WriteSaveWork(Korvex::SerializeSaveWork(w), Korvex::FilePath_Data()));
  ASSERT_TRUE(k->WriteSaveWork(Korvex::SerializeSaveWork(w), Korvex::FilePath_Auto()));
  fs::remove(Korvex::FilePath_Data() + ".bak");
  k->Swk.Clear();
  k->Swk.Gwk.Scenario = 99;
  kxtest::ErrorLogCapture log;
  for (auto load : {&Korvex::LoadCommon, &Korvex::LoadAuto}) {
    try {
      (k.get()->*load)();
      ADD_FAILURE() << "loaded";
    } catch (const kx::serial::SaveFormatError& e) {
      EXPECT_EQ(e.kind(), kx::serial::SaveFormatErrorKind::Unresumable) << e.what();
    }
    EXPECT_EQ(k->Swk.Gwk.Scenario, 99) << "the save work is not touched";
  }
  // The save screen's preview fails too: it shows the load-failure pop-up.
  EXPECT_THROW(k->GetLoadCommonGwk(), kx::serial::SaveFormatError);
  EXPECT_THROW(k->DeserializeSaveWork(Korvex::SerializeSaveWork(w)), kx::serial::SaveFormatError);
}

TEST_F(SavesKept, AGameOverSaveIsRefusedWithALogLine) {
  PlayAt(*k, 3);
  ASSERT_TRUE(k->SaveCommon());
  Korvex::SAVE_WK w;
  k->Swk.CopyTo(w);
  w.Gwk.Rno_0 = Korvex::RNO0_GAME_OVER;
  kxtest::ErrorLogCapture log;
  EXPECT_THROW(k->DeserializeSaveWork(Korvex::SerializeSaveWork(w)), kx::serial::SaveFormatError);
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors[0].find("retry snapshot"), std::string::npos) << log.errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpossibleSave,
    testing::Values(Impossible{"stack_past_the_levels", [](Korvex::SAVE_WK& w) { w.SwWk.stack = 9; }},
                    Impossible{"no_such_sub_window_on_level_0", [](Korvex::SAVE_WK& w) { w.SwWk.Rtn[0].Rno_0 = 200; }},
                    Impossible{"no_such_game_routine", [](Korvex::SAVE_WK& w) { w.Gwk.Rno_0 = 200; }},
                    Impossible{"game_over_without_retry", [](Korvex::SAVE_WK& w) { w.Gwk.Rno_0 = Korvex::RNO0_GAME_OVER; }},
                    Impossible{"cursor_outside_the_block", [](Korvex::SAVE_WK& w) { w.Mess.index = 5000; }},
                    Impossible{"no_such_block", [](Korvex::SAVE_WK& w) { w.Mess.file_index = 7; }}),
    [](const testing::TestParamInfo<Impossible>& i) { return std::string(i.param.name); });

}  // namespace
