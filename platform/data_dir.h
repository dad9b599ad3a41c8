#pragma once
// The persistent per-user data folder and the key-value preference store kept in it.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace plat {

// The folder: the flag's value when given, else $KX_DATA_DIR, else $XDG_DATA_HOME/korvex,
// else ~/.local/share/korvex. Not created here.
std::filesystem::path ResolveDataDir(const std::string& flagValue);

// The folder taken for one running game: an exclusive lock on its lock file, held until the
// object goes (or the process ends, however it ends). Take answers none, with the reason in
// `why`, when another game holds the folder or the lock cannot be made.
class DataDirLock {
 public:
  static std::optional<DataDirLock> Take(const std::filesystem::path& dir, std::string* why);
  DataDirLock(DataDirLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  DataDirLock& operator=(DataDirLock&&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

// Integer, float and text values by key, saved as JSON to one file (atomically). Nothing in
// the file is lost: a damaged file, or one with items that cannot be read, is kept as
// <file>.damaged (then .damaged.2, ...) and the readable items stay; a file that exists but
// cannot be read, or cannot be kept aside, is never saved over.
class PrefStore {
 public:
  PrefStore() = default;
  explicit PrefStore(std::filesystem::path file);

  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, int v) { Change(key, v); }
  // A value the file cannot hold (NaN or infinite; text that is not UTF-8) is refused with
  // a logged message and false, and the key keeps its value.
  bool SetFloat(const std::string& key, float v);
  bool SetString(const std::string& key, std::string v);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file when something changed; throws IoError. While the file could not be read
  // it is read again first; the save is refused with IoError until it reads, and then this
  // run's changes are applied over its items.
  void Save();

 private:
  using Value = std::variant<int, float, std::string>;
  // The file's items into `out`; false (blocked_ and why) when it exists and its items are not
  // all held, nor kept aside.
  bool Load(std::map<std::string, Value>& out);
  void Change(const std::string& key, std::optional<Value> v);
  void Block(const std::string& why, int err);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool blocked_ = false;
  std::string blockedWhy_;
  int blockedErrno_ = 0;
  // While blocked_: the changes since the start, to apply once the file reads.
  std::map<std::string, std::optional<Value>> pending_;
  bool pendingClear_ = false;
};

}  // namespace plat
