/*
 * Small helpers for storage tests: they turn text or hex digits into bytes and change an
 * environment variable for one scope.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace kxtest {

inline std::vector<uint8_t> BytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

inline std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  // Takes two digits a turn, so "0aff" gives 10 and 255. Writing the bound as i + 1 keeps an empty
  // string from wrapping the unsigned size.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Sets an environment variable for the scope, and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, since setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  // Tells a variable that was unset from one that was set to an empty value.
  bool had_ = false;
};

}  // namespace kxtest
