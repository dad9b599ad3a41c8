// A FIFO where the game reads a file (the system save, the preferences, the message file) is
// refused at once, as a folder in its place is: no read waits for a writer that never comes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/asset_pack.h"
#include "platform/data_dir.h"
#include "platform/fs.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

void MakeFifo(const fs::path& p) {
  fs::create_directories(p.parent_path());
  ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
}

// Runs `read`; when it has not returned within a second, gives the FIFO a writer (so a read
// blocked on it ends) and answers false.
bool ReturnsWithinASecond(const fs::path& fifo, const std::function<void()>& read) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::atomic<bool> late{false};
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (cv.wait_for(lock, std::chrono::seconds(1), [&] { return done; })) return;
    late = true;
    lock.unlock();
    // Until the blocked open sees a writer; a non-blocking open fails while no reader waits.
    for (int i = 0; i < 500; ++i) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard again(m);
        if (done) return;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  });
  read();
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  return !late;
}

TEST(FifoInPlace, ReadFileRefusesAnythingButARegularFile) {
  kxtest::TempDir dir;
  MakeFifo(dir / "fifo");
  fs::create_directories(dir / "folder");
  struct Case {
    const char* name;
    fs::path file;
    int err;
  };
  const Case cases[] = {
      {"fifo", dir / "fifo", EINVAL},
      {"device", "/dev/zero", EINVAL},
      {"folder", dir / "folder", EISDIR},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ReturnsWithinASecond(c.file, [&] {
      try {
        plat::ReadFile(c.file);
        ADD_FAILURE() << c.name << ": read";
      } catch (const plat::IoError& e) {
        EXPECT_EQ(e.Errno(), c.err) << c.name << ": " << e.what();
      }
    })) << c.name;
  }
}

TEST(FifoInPlace, ThePreferencesAreNotReadNorSavedOver) {
  kxtest::TempDir dir;
  const fs::path file = dir / "prefs.json";
  MakeFifo(file);
  EXPECT_TRUE(ReturnsWithinASecond(file, [&] {
    plat::PrefStore prefs(file);
    prefs.SetInt("a", 1);
    EXPECT_THROW(prefs.Save(), plat::IoError);
  }));
  EXPECT_TRUE(fs::is_fifo(file)) << "left as it was";
}

TEST(FifoInPlace, TheSystemSaveIsRefusedAsUnreadable) {
  kxtest::FrameHost::Options o;
  o.installGame = false;
  kxtest::FrameHost fh(o);
  auto k = kxtest::MakeEngine();
  k->CreateDirectory();
  const fs::path file = Korvex::FilePath_System();
  MakeFifo(file);
  EXPECT_TRUE(ReturnsWithinASecond(file, [&] { EXPECT_THROW(k->ReadSaveSystem(), plat::IoError); }));
}

TEST(FifoInPlace, TheMessageFileIsNotRead) {
  kxtest::TempDir pack;
  plat::WriteFileAtomic(pack / "manifest.json",
                        std::string(R"({"entries":[{"path":"_Message/mes_all","kind":"message",)"
                                    R"("file":"_Message/mes_all.bin"}]})"));
  const fs::path file = pack / "_Message/mes_all.bin";
  MakeFifo(file);
  std::string err;
  auto opened = plat::AssetPack::Open(pack.path(), &err);
  ASSERT_TRUE(opened) << err;
  EXPECT_TRUE(ReturnsWithinASecond(file, [&] { EXPECT_FALSE(opened->Read("_Message/mes_all", plat::AssetKind::Message)); }));
}

}  // namespace
