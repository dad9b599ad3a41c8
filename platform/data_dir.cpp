#include "platform/data_dir.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/fs.h"
#include "platform/log.h"

namespace plat {

std::filesystem::path ResolveDataDir(const std::string& flagValue) {
  if (!flagValue.empty()) return flagValue;
  if (const char* env = std::getenv("KX_DATA_DIR"); env != nullptr && *env != '\0') return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "korvex";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local/share/korvex";
  return std::filesystem::current_path() / "korvex-data";
}

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
  std::optional<Bytes> bytes;
  try {
    bytes = ReadFileIfExists(file_);
  } catch (const IoError& e) {
    LogError(std::string("preferences: ") + e.what());
    return;
  }
  if (!bytes) return;
  auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  bool ok = j.is_object();
  if (ok) {
    for (auto& [k, v] : j.items()) {
      if (v.is_number_integer()) values_[k] = v.get<int>();
      else if (v.is_number_float()) values_[k] = v.get<float>();
      else if (v.is_string()) values_[k] = v.get<std::string>();
      else ok = false;
    }
  }
  if (!ok) {
    LogError("preferences: " + file_.string() + " is damaged; kept as .damaged, starting empty");
    values_.clear();
    std::error_code ec;
    std::filesystem::rename(file_, file_.string() + ".damaged", ec);
  }
}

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
  nlohmann::json j = nlohmann::json::object();
  // Bound by name: clang 14 cannot capture a structured binding.
  for (auto& [k, v] : values_) std::visit([&, &key = k](auto& x) { j[key] = x; }, v);
  CreateDirectories(file_.parent_path());
  WriteFileAtomic(file_, j.dump(1));
  dirty_ = false;
}

}  // namespace plat
