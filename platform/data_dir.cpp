/*
 * Picks the data folder, keeps the preferences in a JSON file there and locks the folder against a
 * second running game. PrefStore loads on construction, answers from memory and writes only in
 * Save. When the file can be neither read nor kept aside, the store is blocked: changes still work
 * in memory and are also noted in pending_ and pendingClear_. A later Save reads the file again
 * and lays those changes over it, so items the store could not see are not lost.
 */
#include "platform/data_dir.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "platform/fs.h"
#include "platform/log.h"

namespace plat {

// The first source that is set wins: the flag, KX_DATA_DIR, XDG_DATA_HOME, HOME, then the current
// folder. A variable set to nothing counts as unset.
std::filesystem::path ResolveDataDir(const std::string& flagValue) {
  if (!flagValue.empty()) return flagValue;
  if (const char* env = std::getenv("KX_DATA_DIR"); env != nullptr && *env != '\0') return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "korvex";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local/share/korvex";
  return std::filesystem::current_path() / "korvex-data";
}

namespace {

// A settings file; anything larger is damaged.
constexpr size_t kMaxPrefsBytes = size_t{16} << 20;
constexpr int kMaxDamagedCopies = 100;

// Links the file under the first free name <file>.damaged, <file>.damaged.2, ..., never over
// an earlier copy. nullopt and why (with errno) when no copy could be made.
std::optional<std::filesystem::path> KeepDamagedCopy(const std::filesystem::path& file, std::string& why, int& err) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    std::filesystem::path copy = file.string() + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    try {
      LinkNew(file, copy);
      return copy;
    } catch (const IoError& e) {
      // A taken name only moves the search on; another error ends it.
      if (e.Errno() == EEXIST) continue;
      why = e.what();
      err = e.Errno();
      return std::nullopt;
    }
  }
  why = "more than " + std::to_string(kMaxDamagedCopies) + " damaged copies already";
  err = EEXIST;
  return std::nullopt;
}

// The dump throws on text that is not UTF-8. Trying it when a value is set keeps one bad string
// from failing the whole of a later Save.
bool StorableText(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) { Load(values_); }

// The reason and errno are kept for the exception Save throws if the file still cannot be read.
void PrefStore::Block(const std::string& why, int err) {
  blocked_ = true;
  blockedWhy_ = why;
  blockedErrno_ = err;
}

// Answers false only when the store is blocked, with out left empty. A missing file, or a damaged
// one that was kept aside, is a success.
bool PrefStore::Load(std::map<std::string, Value>& out) {
  out.clear();
  std::optional<Bytes> bytes;
  bool tooLarge = false;
  try {
    bytes = ReadFileIfExists(file_, kMaxPrefsBytes);
  } catch (const IoError& e) {
    // A file over the size limit is treated as damaged and goes on to be kept aside; other read
    // errors block the store.
    if (e.Errno() != EFBIG) {
      LogError("preferences: " + file_.string() + " cannot be read (" + e.what() + "); it is not saved over");
      Block(e.what(), e.Errno());
      return false;
    }
    tooLarge = true;
  }
  if (!bytes && !tooLarge) return true;
  nlohmann::json j;
  // With exceptions off, a parse failure gives a discarded value, which is not an object. A file
  // too large leaves j null and takes the same path.
  if (!tooLarge) j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  std::vector<std::string> bad;
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      // Asked first because is_number_integer is also true for unsigned numbers, and a huge one
      // would turn negative as int64_t. 2147483648, one above INT_MAX, goes to the bad items.
      if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= uint64_t{INT_MAX}) out[k] = static_cast<int>(v.get<uint64_t>());
        else bad.push_back(k);
      } else if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) out[k] = static_cast<int>(i);
        else bad.push_back(k);
      } else if (v.is_number_float()) {
        double d = v.get<double>();
        // Checked as a double, since a value such as 1e39 does not fit a float.
        if (std::isfinite(d) && std::fabs(d) <= double{FLT_MAX}) out[k] = static_cast<float>(d);
        else bad.push_back(k);
      } else if (v.is_string()) {
        out[k] = v.get<std::string>();
      } else {
        bad.push_back(k);
      }
    }
    if (bad.empty()) return true;
  }
  std::string why;
  int err = 0;
  // The copy must exist before the file is removed or a save replaces it.
  auto copy = KeepDamagedCopy(file_, why, err);
  if (!copy) {
    LogError("preferences: " + file_.string() + " is damaged and could not be kept aside (" + why +
             "); it is left in place and not saved over");
    // Items read before the bad one was met are dropped too.
    out.clear();
    Block(why, err);
    return false;
  }
  if (!j.is_object()) {
    std::error_code ec;
    std::filesystem::remove(file_, ec);  // its content is in the copy; a save replaces it anyway
    LogError("preferences: " + file_.string() + " is damaged; kept as " + copy->string() + ", starting empty");
    return true;
  }
  std::string names;
  for (auto& k : bad) names += (names.empty() ? "" : ", ") + k;
  LogError("preferences: " + file_.string() + " holds items that cannot be read (" + names + "); kept as " +
           copy->string() + ", the other items stay");
  // The next save writes the file without them.
  dirty_ = true;
  return true;
}

// An empty v deletes the key.
void PrefStore::Change(const std::string& key, std::optional<Value> v) {
  if (v) {
    values_[key] = *v;
  } else if (values_.erase(key) == 0 && !blocked_) {
    return;
  }
  dirty_ = true;
  // Only the last change of a key is kept, which is all Save needs.
  if (blocked_) pending_[key] = std::move(v);
}

bool PrefStore::SetFloat(const std::string& key, float v) {
  // JSON has no infinity or NaN; they would be written as null, which Load counts as a bad item.
  if (!std::isfinite(v)) {
    LogError("preferences: " + key + " not set: a float must be finite to be stored");
    return false;
  }
  Change(key, v);
  return true;
}

bool PrefStore::SetString(const std::string& key, std::string v) {
  if (!StorableText(v)) {
    LogError("preferences: " + key + " not set: the text is not UTF-8");
    return false;
  }
  Change(key, std::move(v));
  return true;
}

void PrefStore::DeleteKey(const std::string& key) { Change(key, std::nullopt); }

void PrefStore::DeleteAll() {
  dirty_ |= !values_.empty() || blocked_;
  values_.clear();
  if (blocked_) {
    // Changes noted earlier are void now. Those made after this are laid over the emptied set.
    pending_.clear();
    pendingClear_ = true;
  }
}

// The stored type must match, here and in the two getters below: a float under the key gives the
// fallback and is not converted.
int PrefStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float PrefStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void PrefStore::Save() {
  if (!dirty_ || file_.empty()) return;
  if (blocked_) {
    std::map<std::string, Value> read;
    // Lowered for the new attempt; Load raises it again, with a fresh reason, if it fails.
    blocked_ = false;
    // The throw leaves pending_ and dirty_ as they are, so the next Save tries again.
    if (!Load(read)) {
      throw IoError("preferences not saved: " + file_.string() + " could not be read (" + blockedWhy_ +
                        "); it is left as it is",
                    blockedErrno_);
    }
    // It reads now: its items with this run's changes over them.
    if (pendingClear_) read.clear();
    // If the file holds a=1 and b=2, and this run deleted a and set c=3, the result is b=2 and
    // c=3.
    for (auto& [k, v] : pending_) {
      if (v) read[k] = *v;
      else read.erase(k);
    }
    values_ = std::move(read);
    pending_.clear();
    pendingClear_ = false;
  }
  nlohmann::json j = nlohmann::json::object();
  // Bound by name: clang 14 cannot capture a structured binding.
  for (auto& [k, v] : values_) std::visit([&, &key = k](auto& x) { j[key] = x; }, v);
  CreateDirectories(file_.parent_path());
  WriteFileAtomic(file_, j.dump(1));
  // Reached only when the write did not throw, so a failed save stays due.
  dirty_ = false;
}

std::optional<DataDirLock> DataDirLock::Take(const std::filesystem::path& dir, std::string* why) {
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return std::nullopt;
  };
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail("the data folder " + dir.string() + " cannot be made: " + ec.message());
  const std::filesystem::path file = dir / "korvex.lock";
  // O_CLOEXEC keeps the descriptor out of programs the game starts, which could otherwise hold the
  // lock after the game ends.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail("the lock " + file.string() + " cannot be opened: " + std::strerror(errno));
  // LOCK_NB answers at once instead of waiting for the other holder.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return fail("the data folder " + dir.string() + " is in use by another running game");
    return fail("the lock " + file.string() + " cannot be taken: " + std::strerror(err));
  }
  return DataDirLock(fd);
}

// Closing the descriptor drops the lock. The lock file itself stays, and its presence alone means
// nothing.
DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace plat
