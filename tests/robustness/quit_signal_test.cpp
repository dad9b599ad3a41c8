// SIGTERM and SIGINT end a headless run of the game as a quit does: the data folder holds
// what a run that ends normally leaves, and the status says a signal ended it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/frame_host.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The system save's file, written once the boot has read the saves.
const char* const kSystemSave = "Documents/000/2dbb5ea5d0812892c5aa24874692cdff";

pid_t StartGame(const fs::path& dataDir, unsigned long long frames) {
  std::vector<std::string> args = {KX_GAME, "--headless", "--frames", std::to_string(frames),
                                   "--assets", kxtest::BuiltPackDir().string(), "--data-dir", dataDir.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, KX_GAME, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// The child's wait status; kills it and answers -1 when it has not ended in time.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) out.insert(fs::relative(e.path(), dir).string());
  return out;
}

class QuitSignal : public testing::TestWithParam<int> {};

TEST_P(QuitSignal, EndsAHeadlessRunWithTheDataWrittenAndANonZeroStatus) {
  kxtest::TempDir normal, signalled;
  kxtest::FrameHost::AcceptTermsIn(normal / "data");
  kxtest::FrameHost::AcceptTermsIn(signalled / "data");
  const pid_t ended = StartGame(normal / "data", 60);
  ASSERT_GT(ended, 0);
  const int normalStatus = WaitFor(ended, 60s);
  ASSERT_TRUE(WIFEXITED(normalStatus) && WEXITSTATUS(normalStatus) == 0) << normalStatus;

  // Far more frames than the test waits for: only the signal ends this run.
  const pid_t pid = StartGame(signalled / "data", 100000000);
  ASSERT_GT(pid, 0);
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (!fs::exists(signalled / "data" / kSystemSave) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(200ms);
  ASSERT_EQ(::kill(pid, GetParam()), 0);
  const int status = WaitFor(pid, 20s);
  ASSERT_NE(status, -1) << "the run did not end on the signal";
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam());
  EXPECT_EQ(Names(signalled / "data"), Names(normal / "data"));
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& i) { return std::string(i.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

}  // namespace
