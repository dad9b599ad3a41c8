/*
 * Supplies folder paths, identifiers and clock conversions from the running host. The folder
 * getters and ApplicationRootPath go through Init, which records the root path and then creates
 * the missing folders; the recorded root doubles as the mark that Init has run. That state belongs
 * to the host, so a new host starts over.
 */
#include "app/framework/tln_system.h"

#include <cstring>
#include <filesystem>

#include "platform/fs.h"
#include "platform/host.h"

namespace TellunTln {

TlnSystem::RunState& TlnSystem::State() { return plat::Host::Instance().Local<RunState>(); }

std::string TlnSystem::PersistentDataPath() { return plat::Host::Instance().dataDir().string(); }

void TlnSystem::Init() {
  if (State().APPLICATION_ROOT_PATH) return;
  InitRootPath();
  InitDirectoryPath();
}

void TlnSystem::InitRootPath() {
  // Without a configured assets folder the working directory serves as the root.
  const auto& assets = plat::Host::Instance().config().assetsDir;
  State().APPLICATION_ROOT_PATH = assets.empty() ? std::filesystem::current_path().string() : assets.string();
}

void TlnSystem::InitDirectoryPath() {
  // The root is set already, so the getters below do not run Init again.
  for (const std::string& dir : {CachesDirectoryPath(), DebugDirectoryPath(), PermanentDirectoryPath(),
                                 TempDirectoryPath()}) {
    // A folder that already exists is neither offered to the fault hook nor created again.
    if (std::filesystem::is_directory(dir)) continue;
    if (const int err = State().folderFault ? State().folderFault(dir) : 0; err != 0)
      throw plat::IoError("mkdir " + dir + ": " + std::strerror(err), err);
    plat::CreateDirectories(dir);
  }
}

std::string TlnSystem::PermanentDirectoryPath() {
  Init();
  return PersistentDataPath() + "/Documents";
}

std::string TlnSystem::CachesDirectoryPath() {
  Init();
  return PersistentDataPath() + "/Caches";
}

// Runs Init through CachesDirectoryPath, so it needs no call of its own.
std::string TlnSystem::DebugDirectoryPath() { return CachesDirectoryPath() + "/Debug"; }

std::string TlnSystem::TempDirectoryPath() {
  Init();
  return PersistentDataPath() + "/tmp";
}

std::string TlnSystem::ApplicationRootPath() {
  Init();
  return *State().APPLICATION_ROOT_PATH;
}

std::string TlnSystem::StreamingAssetsURL() {
  // Reads the configuration directly instead of ApplicationRootPath, so asking for this address
  // creates no folders.
  const auto& assets = plat::Host::Instance().config().assetsDir;
  std::string app = assets.empty() ? std::filesystem::current_path().string() : assets.string();
  return "jar:file://" + app + "!/assets";
}

std::string TlnSystem::GenerateUUID() { return plat::Host::Instance().NewUuidHex(); }

uint64_t TlnSystem::GetUnixTimeFrom(std::chrono::system_clock::time_point t) {
  // File time counts 100 ns ticks from 1601-01-01; the constant subtracted is 11644506000,
  // not the 11644473600 s between the epochs, which the stored values carry.
  using namespace std::chrono;
  // Floors before the cast, so times before 1970 round down too: -0.5 s becomes -1, not 0.
  const int64_t unixSeconds = duration_cast<seconds>(floor<seconds>(t).time_since_epoch()).count();
  const int64_t fileTimeSeconds = unixSeconds + 11644473600LL;
  // Unix 1000000000 becomes 12644473600, then 999967600, which is 32400 less. The subtraction is
  // unsigned, so times before Unix second 32400 wrap to huge values.
  return static_cast<uint64_t>(fileTimeSeconds) - 11644506000ULL;
}

uint64_t TlnSystem::GetUnixTimeNow() { return GetUnixTimeFrom(plat::Host::Instance().wallClock().Now()); }

std::tm TlnSystem::GetLocalizedDateTime(uint64_t seconds) {
  // Takes the seconds as plain Unix time; the 32400 s taken off by GetUnixTimeFrom are not added
  // back.
  return plat::Host::Instance().wallClock().ToLocal(static_cast<std::time_t>(seconds));
}

}  // namespace TellunTln
