#pragma once
// The persistent per-user data folder and the key-value preference store kept in it.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace plat {

// The folder: the flag's value when given, else $KX_DATA_DIR, else $XDG_DATA_HOME/korvex,
// else ~/.local/share/korvex. Not created here.
std::filesystem::path ResolveDataDir(const std::string& flagValue);

// Integer, float and text values by key, saved as JSON to one file (atomically). A damaged
// file is set aside as <file>.damaged and the store starts empty, so nothing is lost.
class PrefStore {
 public:
  PrefStore() = default;
  explicit PrefStore(std::filesystem::path file);

  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, int v) { values_[key] = v; dirty_ = true; }
  void SetFloat(const std::string& key, float v) { values_[key] = v; dirty_ = true; }
  void SetString(const std::string& key, std::string v) { values_[key] = std::move(v); dirty_ = true; }
  void DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) > 0; }
  void DeleteAll() { dirty_ |= !values_.empty(); values_.clear(); }
  // Writes the file when something changed; throws IoError.
  void Save();

 private:
  using Value = std::variant<int, float, std::string>;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace plat
