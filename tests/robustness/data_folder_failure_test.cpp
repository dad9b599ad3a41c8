// A data folder that cannot be made or written at the first start reaches the dialog of its
// kind (lack of storage for a read-only storage, the fatal one otherwise) instead of leaving
// the boot unfinished, in the pack's text or, on a pack without it, the built-in one; a
// counted headless run that ends on such a dialog exits non-zero.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/framework/app_error.h"
#include "app/framework/tln_system.h"
#include "app/launch.h"
#include "platform/fs.h"
#include "tests/app/core/booted_game.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// "Documents" taken by a file: the permanent folder cannot be made there.
void BlockDocuments(const fs::path& dataDir) { plat::WriteFileAtomic(dataDir / "Documents", std::string("not a folder")); }

struct Refusal {
  const char* name;
  // Puts the refusal in place before the first frame.
  std::function<void(const fs::path& dataDir)> arrange;
  AppErrorType shown;
  const char* text;
  bool packagedTexts = true;  // false: on a pack without the dialogs' texts
};

// As the storage answers: a root test cannot make a read-only mount nor a refused access.
void Refuse(int err) {
  TellunTln::TlnSystem::SetFolderFault([err](const std::string&) { return err; });
}

// A pack with nothing but a licence text: enough to start on, without the UI texts.
class PackWithoutTexts {
 protected:
  PackWithoutTexts() {
    plat::WriteFileAtomic(pack_ / "manifest.json",
                          std::string(R"({"version": 1, "entries": [{"path": "license", "kind": "text", "file": "license.txt"}]})"));
    plat::WriteFileAtomic(pack_ / "license.txt", std::string("notice"));
  }
  kxtest::TempDir pack_;
};

kxtest::FrameHost::Options HostFor(const Refusal& c, const fs::path& bare) {
  kxtest::FrameHost::Options o;
  if (!c.packagedTexts) o.assetsDir = bare;
  return o;
}

class DataFolderAtFirstStart : private PackWithoutTexts,
                               public kxtest::BootedGame,
                               public testing::WithParamInterface<Refusal> {
 protected:
  DataFolderAtFirstStart() : BootedGame(HostFor(GetParam(), pack_.path())) {}
};

TEST_P(DataFolderAtFirstStart, ReachesTheDialogOfItsKind) {
  const Refusal& c = GetParam();
  c.arrange(frames().dataDir());
  ASSERT_TRUE(frames().StepUntil([this] { return !Dialogs<DialogSingleButton>().empty(); }, 200))
      << "no dialog; the boot " << (AppCore::IsReady() ? "ended" : "did not end");
  EXPECT_EQ(core()->ErrorType(), c.shown);
  EXPECT_EQ(kxtest::BodyOf(Dialogs<DialogSingleButton>()[0]), c.text);
  EXPECT_FALSE(AppCore::IsReady()) << "the boot waits behind the dialog";
}

using kxtest::kPackagedFatalText;
using kxtest::kPackagedLackOfStorageText;
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderAtFirstStart,
    testing::Values(Refusal{"read_only", [](const fs::path&) { Refuse(EROFS); }, AppErrorType::LackOfLocalStorage,
                            kPackagedLackOfStorageText},
                    Refusal{"full", [](const fs::path&) { Refuse(ENOSPC); }, AppErrorType::LackOfLocalStorage,
                            kPackagedLackOfStorageText},
                    Refusal{"forbidden", [](const fs::path&) { Refuse(EACCES); }, AppErrorType::Fatal, kPackagedFatalText},
                    Refusal{"documents_is_a_file", BlockDocuments, AppErrorType::Fatal, kPackagedFatalText},
                    // Without the pack's texts each dialog still says what happened, in its built-in text.
                    Refusal{"full_without_texts", [](const fs::path&) { Refuse(ENOSPC); }, AppErrorType::LackOfLocalStorage,
                            kLackOfLocalStorageBuiltInText, false},
                    Refusal{"forbidden_without_texts", [](const fs::path&) { Refuse(EACCES); }, AppErrorType::Fatal,
                            kFatalBuiltInText, false}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

kx::LaunchOptions CountedRun(const fs::path& dataDir) {
  kx::LaunchOptions opt;
  opt.headless = true;
  opt.frames = 30;
  opt.dataDir = dataDir.string();
  opt.assetsDir = kxtest::BuiltPackDir();
  return opt;
}

TEST(CountedRunOnAnErrorDialog, RunGameAnswersNonZero) {
  kxtest::TempDir dir;
  const fs::path data = dir / "data";
  kxtest::FrameHost::AcceptTermsIn(data);
  EXPECT_EQ(kx::RunGame(CountedRun(data)), 0) << "a sound folder runs clean";
  kxtest::TempDir blocked;
  kxtest::FrameHost::AcceptTermsIn(blocked / "data");
  BlockDocuments(blocked / "data");
  EXPECT_NE(kx::RunGame(CountedRun(blocked / "data")), 0);
}

TEST(CountedRunOnAnErrorDialog, TheGameExitsNonZeroAndSaysWhy) {
  kxtest::TempDir dir;
  kxtest::FrameHost::AcceptTermsIn(dir / "data");
  BlockDocuments(dir / "data");
  const std::string cmd = std::string(KX_GAME) + " --headless --frames 30 --assets " + kxtest::BuiltPackDir().string() +
                          " --data-dir " + (dir / "data").string() + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_NE(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("Fatal error dialog"), std::string::npos) << output;
}

}  // namespace
