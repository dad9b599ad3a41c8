#pragma once
// The application's folders, the packaged-assets address, identifiers and clock conversions.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace TellunTln {

class TlnSystem {
 public:
  // Each runs Init first: the first use creates caches, debug, permanent and temporary
  // folders under the persistent data directory. Throws plat::IoError when one cannot be made.
  static std::string PermanentDirectoryPath();  // P/Documents
  static std::string CachesDirectoryPath();     // P/Caches
  static std::string DebugDirectoryPath();      // P/Caches/Debug
  static std::string TempDirectoryPath();       // P/tmp
  static std::string ApplicationRootPath();
  static std::string StreamingAssetsURL();

  static std::string GenerateUUID();

  // Whole seconds, kept 32400 s (nine hours) below Unix time as stored files expect.
  static uint64_t GetUnixTimeNow();
  static uint64_t GetUnixTimeFrom(std::chrono::system_clock::time_point t);
  // The epoch plus seconds, in the device's local time zone.
  static std::tm GetLocalizedDateTime(uint64_t seconds);

 private:
  static void Init();
  static void InitRootPath();
  static void InitDirectoryPath();
  static std::string PersistentDataPath();

  static std::optional<std::string> APPLICATION_ROOT_PATH;
  static std::string initialisedFor_;  // the data directory Init ran for
};

}  // namespace TellunTln
