// The application error report: its dialog, the frozen frames behind it, the order of the
// tap's reboot, lack of storage, reports from another thread, one dialog at a time, and the
// boot reads of damaged saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app_quit.h"
#include "app/framework/app_error.h"
#include "app/boot_scenes.h"
#include "app/framework/tln_ui_manager.h"
#include "display/sound/sound_control.h"
#include "platform/fs.h"
#include "platform/ui/localization.h"
#include "tests/app/core/booted_game.h"
#include "tests/support/log_capture.h"

namespace {

using kxtest::BootedGame;
namespace fs = std::filesystem;

// Boots the game through BootedGame, raises errors on purpose and steps displayed frames by hand
// to see what each one does. A report goes in by SetError on the main thread or by ReportAppError
// from another, becomes a single dialog, and holds the logical frames until its button is tapped;
// a fatal error then reboots and a lack of storage quits. The tests read this path from the
// outside: the dialogs alive, the core's error type, the input lock count, the active scene and
// the logical frame count. DamagedBootSave puts the boot off, because its files must be on disk
// before the boot reads them.
class ErrorReport : public BootedGame {};

TEST_F(ErrorReport, AFatalErrorShowsItsMaskedDialogAndTheTapRebootsInOrder) {
  std::vector<std::string> order;
  kx::nitro::NitroGraphic2D* fadeA = core()->NitroGraphic2D_A();
  kx::nitro::NitroGraphic2D* fadeB = core()->NitroGraphic2D_B();
  ASSERT_NE(fadeA, nullptr);
  ASSERT_NE(fadeB, nullptr);
  // Both screens start away from neutral brightness, in opposite directions, so the alpha checks
  // of 0 below show that raising the error cleared both fades.
  fadeA->UpdateBRIGHT(-16);
  fadeB->UpdateBRIGHT(16);
  // Any value other than 1 would do: the check for 1 at the end then proves that the reboot reset
  // the routine.
  engine()->Gwk.Rno_0 = 4;  // the investigation part

  core()->SetError(AppErrorType::Fatal, [&] {
    // The error type is read when the action runs, not when it is handed over, so the recorded
    // text shows whether the error was already cleared by then.
    order.push_back(std::string("reboot action, error ") + AppErrorTypeName(core()->ErrorType()));
  });
  auto dialogs = Dialogs<DialogSingleButton>();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(kxtest::BodyOf(dialogs[0]), kxtest::kPackagedFatalText);  // the pack's, not the bare key
  EXPECT_TRUE(dialogs[0]->IsDispMask());
  EXPECT_EQ(fadeA->MasterFade.color().a, 0);
  EXPECT_EQ(fadeB->MasterFade.color().a, 0);
  EXPECT_EQ(core()->ErrorType(), AppErrorType::Fatal);

  // Frozen behind the dialog.
  const auto before = Logical();
  // At 60 these 20 frames would otherwise add 20 logical frames. The empty list also shows that
  // the action waits for the tap and does not run on a timer.
  frames().Step(20);
  EXPECT_EQ(Logical(), before);
  EXPECT_TRUE(order.empty());

  TapErrorDialogButton();
  ASSERT_EQ(order.size(), 1u);
  // None here fixes the order: the error is cleared first, the reboot action follows.
  EXPECT_EQ(order[0], "reboot action, error None");
  EXPECT_TRUE(Dialogs<DialogSingleButton>().empty());
  // The reboot: frames stop, the reboot scene comes alone, the engine lands on the title,
  // the boot load runs again.
  ASSERT_TRUE(frames().StepUntil([] { return AppCore::IsReady(); }, 200));
  ASSERT_NE(host().world().ActiveScene(), nullptr);
  EXPECT_EQ(host().world().ActiveScene()->name(), "reboot");
  plat::Node* waiter = host().world().FindRoot("RebootController");
  ASSERT_NE(waiter, nullptr);
  // The reboot scene's controller gets one more frame before its wait is expected to be over.
  frames().Step();
  EXPECT_TRUE(waiter->GetComponent<RebootController>()->waitEnded());
  EXPECT_EQ(engine()->Gwk.Rno_0, 1);
  EXPECT_EQ(LogicalInNextFrame(), 1u);
  // Reboot takes the input lock, so a count of 0 shows that it was given back.
  EXPECT_EQ(TlnUIManager::SharedInstance()->LockCount(), 0);
}

TEST_F(ErrorReport, TheSoundObjectIsThereAfterTheBootAndLastsThroughAReboot) {
  SoundControl* sound = SoundControl::SharedInstance;
  ASSERT_NE(sound, nullptr) << "the engine's sound requests need the sound object";
  core()->Reboot();
  ASSERT_TRUE(frames().StepUntil([] { return AppCore::IsReady(); }, 200));
  // Comparing the pointers proves that the same object survived; a non-null check alone would also
  // pass for a new one made by the reboot.
  EXPECT_EQ(SoundControl::SharedInstance, sound);
  EXPECT_FALSE(sound->IsPlayBGM());
}

// A fifth of a second is 12 frames at 60 per second. After 11 frames, about 0.183 s, the old scene
// must still be active; the next 5 frames leave room for the wait to end and the scene to load.
TEST_F(ErrorReport, TheRebootWaitsAFifthOfASecondBeforeTheRebootScene) {
  core()->Reboot();
  // Both effects are checked before any frame is stepped: the call itself drops InitEnd and locks
  // the input.
  EXPECT_FALSE(core()->InitEnd());
  EXPECT_TRUE(TlnUIManager::SharedInstance()->LockInput());
  frames().Step(11);  // 11/60 s
  EXPECT_NE(host().world().ActiveScene()->name(), "reboot");
  ASSERT_TRUE(frames().StepUntil([this] { return host().world().ActiveScene()->name() == "reboot"; }, 5));
}

TEST_F(ErrorReport, AFailureEscapingAFrameIsReportedAsFatal) {
  // The handler throws inside the displayed frame. Step must return normally, or the exception
  // would fail the test before the checks.
  engine()->UpdateEvent.Add([] { throw std::runtime_error("broken"); });
  kxtest::ErrorLogCapture log;
  frames().Step();
  EXPECT_EQ(core()->ErrorType(), AppErrorType::Fatal);
  EXPECT_EQ(Dialogs<DialogSingleButton>().size(), 1u);
}

TEST_F(ErrorReport, LackOfStorageShowsThePackagedTextAndQuitsHalfASecondAfterTheTap) {
  core()->SetError(AppErrorType::LackOfLocalStorage);
  auto dialogs = Dialogs<DialogSingleButton>();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(kxtest::BodyOf(dialogs[0]), kxtest::kPackagedLackOfStorageText);
  // This point is the centre of the single button, in lower-screen coordinates.
  frames().TapAt(frames().frame(), 512, 524);
  ASSERT_TRUE(frames().StepUntil([this] { return Dialogs<DialogSingleButton>().empty(); }, 30));
  // Input stays locked between the closing of the dialog and the quit.
  EXPECT_TRUE(TlnUIManager::SharedInstance()->LockInput());
  EXPECT_FALSE(host().quitRequested());
  // The delay is 30 frames. After 25, about 0.417 s, no quit may have been asked for; the 10
  // frames after that reach past the half second.
  frames().Step(25);
  EXPECT_FALSE(host().quitRequested());
  ASSERT_TRUE(frames().StepUntil([this] { return host().quitRequested(); }, 10));
  EXPECT_NE(kx::ApplicationExitStatus(), 0);
}

TEST_F(ErrorReport, LackOfStorageUsesItsTextWhenThereIsOne) {
  // The text is set for the current language before the error is raised, since the dialog already
  // holds its body when SetError returns.
  plat::ui::Localization::Set(plat::ui::Localization::language(), "AppError_LackOfLocalStorage_Android", "Storage full");
  core()->SetError(AppErrorType::LackOfLocalStorage);
  ASSERT_EQ(Dialogs<DialogSingleButton>().size(), 1u);
  EXPECT_EQ(kxtest::BodyOf(Dialogs<DialogSingleButton>()[0]), "Storage full");
}

TEST_F(ErrorReport, AReportFromAnotherThreadShowsOnTheMainThreadsNextFrame) {
  std::thread writer([this] { ReportAppError(AppErrorType::Fatal); });
  // Joining first means the report is complete while no frame has run yet, so the two checks below
  // see it waiting.
  writer.join();
  EXPECT_TRUE(Dialogs<DialogSingleButton>().empty());  // nothing touched off the main thread
  EXPECT_EQ(core()->ErrorType(), AppErrorType::None);
  frames().Step();
  EXPECT_EQ(Dialogs<DialogSingleButton>().size(), 1u);
  EXPECT_EQ(core()->ErrorType(), AppErrorType::Fatal);
}

// Two more reports arrive while the fatal dialog is up, one queued from a thread and one made
// directly. Neither may add a dialog or change the error type.
TEST_F(ErrorReport, OneErrorDialogAtATime) {
  core()->SetError(AppErrorType::Fatal);
  std::thread writer([] { ReportAppError(AppErrorType::LackOfLocalStorage); });
  writer.join();
  // Capturing starts after the first report, so its own log lines cannot satisfy the check for
  // errors.
  kxtest::ErrorLogCapture log;
  core()->SetError(AppErrorType::LackOfLocalStorage);
  frames().Step();
  EXPECT_EQ(Dialogs<DialogSingleButton>().size(), 1u);
  EXPECT_EQ(core()->ErrorType(), AppErrorType::Fatal);
  EXPECT_FALSE(log.errors.empty());
  // Once it is gone, a new report shows again.
  TapErrorDialogButton();
  core()->SetError(AppErrorType::Fatal);
  EXPECT_EQ(Dialogs<DialogSingleButton>().size(), 1u);
}

TEST_F(ErrorReport, PauseAndQuitReachTheEngine) {
  std::vector<bool> paused;
  engine()->AppPausedEvent.Add([&](bool p) { paused.push_back(p); });
  int quits = 0;
  engine()->QuitEvent.Add([&] { ++quits; });
  frames().PauseAt(frames().frame());
  frames().ResumeAt(frames().frame() + 1);
  frames().Step(2);
  // The exact list proves one pause followed by one resume, with no repeats.
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
  host().Quit();
  frames().Step();
  EXPECT_EQ(quits, 1);
}

// A damaged system or option save at boot.
struct DamagedSave {
  const char* name;
  bool system;  // else the option save
};

class DamagedBootSave : public BootedGame, public testing::WithParamInterface<DamagedSave> {
 protected:
  // Passing false leaves the boot to the test, which calls Boot once the files are in place.
  DamagedBootSave() : BootedGame(false) {}
  std::string Path() const { return GetParam().system ? Korvex::FilePath_System() : Korvex::FilePath_Option(); }
};

TEST_P(DamagedBootSave, IsSetAsideAndTheBootGoesOnWithDefaultsWithoutRebooting) {
  // A good option save is written in both cases. With a damaged system save, its 30 proves that
  // the option save was still read; in the other case the damaged bytes replace it.
  kxtest::WriteOptionSave(30);
  const std::string path = Path();
  const plat::Bytes damaged = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  plat::WriteFileAtomic(path, damaged);
  kxtest::ErrorLogCapture log;
  Boot();
  // A reboot would have left the scene named "reboot" active.
  EXPECT_EQ(host().world().ActiveScene()->name(), "boot") << "the boot went through a reboot";
  // Kept whole beside, a fresh file in its place, and the log says so.
  ASSERT_TRUE(fs::exists(path + ".damaged"));
  EXPECT_EQ(plat::ReadFile(path + ".damaged"), damaged);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_NE(plat::ReadFile(path), damaged);
  bool named = false;
  for (const auto& e : log.errors) named = named || e.find(path + ".damaged") != std::string::npos;
  EXPECT_TRUE(named);
  // Defaults for the damaged one; the other was read.
  if (GetParam().system) {
    EXPECT_EQ(engine()->Save_sys.Scenario_enable, 16);
    EXPECT_EQ(engine()->Save_option.fps, 30);
  } else {
    // The default 60 differs from the 30 written earlier, so no value of the replaced save can
    // have come through.
    EXPECT_EQ(engine()->Save_option.fps, 60);
  }
  EXPECT_EQ(core()->ErrorType(), AppErrorType::None);
}

// With an older copy already at ".damaged", the new one goes to ".damaged.2" and both keep their
// bytes.
TEST_P(DamagedBootSave, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
  const std::string path = [this] {
    kxtest::WriteOptionSave(60);
    return Path();
  }();
  plat::WriteFileAtomic(path, std::string("first"));
  plat::WriteFileAtomic(path + ".damaged", std::string("older"));
  Boot();
  EXPECT_EQ(plat::ReadFile(path + ".damaged"), (plat::Bytes{'o', 'l', 'd', 'e', 'r'}));
  EXPECT_EQ(plat::ReadFile(path + ".damaged.2"), (plat::Bytes{'f', 'i', 'r', 's', 't'}));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBootSave,
                         testing::Values(DamagedSave{"system_save", true}, DamagedSave{"option_save", false}),
                         [](const testing::TestParamInfo<DamagedSave>& i) { return std::string(i.param.name); });

TEST_F(ErrorReport, ASecondCoreRemovesItselfAndTheBootSceneMakesNone) {
  AppCore* first = core();
  // The weak pointer turns false once the node is destroyed, so it can be tested after the frame
  // without touching a dead object.
  plat::Weak<plat::Node> second(host().world().Instantiate("AppCore", nullptr));
  frames().Step();
  EXPECT_FALSE(second) << "the second core's object stays";
  host().world().LoadScene(1, plat::LoadMode::Additive);  // the boot scene again
  frames().Step(3);
  EXPECT_EQ(core(), first);
  // Nodes marked destroyed may still be listed among the roots, so the count skips them.
  int cores = 0;
  for (auto& r : host().world().PersistentScene().roots())
    if (!r->IsDestroyed() && r->GetComponent<AppCore>() != nullptr) ++cores;
  EXPECT_EQ(cores, 1);
  EXPECT_EQ(LogicalInNextFrame(), 1u);
}

// The test itself writes no save, so the files and values come from the fixture's boot. The values
// match the defaults used in place of a damaged save.
TEST_F(ErrorReport, MissingSavesAreWrittenFreshAtBoot) {
  EXPECT_TRUE(fs::exists(Korvex::FilePath_System()));
  EXPECT_TRUE(fs::exists(Korvex::FilePath_Option()));
  EXPECT_EQ(engine()->Save_sys.Scenario_enable, 16);
  EXPECT_EQ(engine()->Save_option.fps, 60);
}

}  // namespace
