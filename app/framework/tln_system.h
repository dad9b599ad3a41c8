#pragma once
// The application's folders, the packaged-assets address, identifiers and clock conversions.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace TellunTln {

class TlnSystem {
 public:
  // Each runs Init first: the first use in a run (a host) creates caches, debug, permanent
  // and temporary folders under the persistent data directory. Throws plat::IoError when one
  // cannot be made.
  static std::string PermanentDirectoryPath();  // P/Documents
  static std::string CachesDirectoryPath();     // P/Caches
  static std::string DebugDirectoryPath();      // P/Caches/Debug
  static std::string TempDirectoryPath();       // P/tmp
  static std::string ApplicationRootPath();
  static std::string StreamingAssetsURL();

  // From the host (plat::Host::NewUuidHex): seeded in a run on the simulated clock.
  static std::string GenerateUUID();

  // Tests: asked before each folder Init makes; a nonzero errno fails that folder as if the
  // system had refused it (a read-only or forbidden storage that a root test cannot make).
  using FolderFault = std::function<int(const std::string& folder)>;
  static void SetFolderFault(FolderFault fault) { State().folderFault = std::move(fault); }

  // Whole seconds, kept 32400 s (nine hours) below Unix time as stored files expect; now is
  // the host's wall clock.
  static uint64_t GetUnixTimeNow();
  static uint64_t GetUnixTimeFrom(std::chrono::system_clock::time_point t);
  // The epoch plus seconds, in the local time zone of the host's wall clock (UTC in a run on
  // the simulated clock).
  static std::tm GetLocalizedDateTime(uint64_t seconds);

 private:
  // What Init found, kept by the running host: each run initialises again.
  struct RunState {
    std::optional<std::string> APPLICATION_ROOT_PATH;
    FolderFault folderFault;
  };
  static RunState& State();
  static void Init();
  static void InitRootPath();
  static void InitDirectoryPath();
  static std::string PersistentDataPath();
};

}  // namespace TellunTln
