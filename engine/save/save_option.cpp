/*
 * Checks the option values after loading and puts defaults in place of unusable volumes, logging
 * what it finds.
 */
#include "engine/save/save_option.h"

#include <cmath>
#include <sstream>
#include <tuple>
#include <string>

#include "platform/log.h"

namespace kx::engine {
namespace {

template <class T>
std::string Shown(T value) {
  // A stream prints 0.7f as "0.7", where std::to_string would give "0.700000".
  std::ostringstream s;
  s << value;
  return s.str();
}

template <class T>
void Replace(const char* field, T& value, T fallback) {
  // Logged before the assignment, while value still holds the rejected number.
  plat::LogError(std::string("option save: ") + field + " " + Shown(value) + " cannot be used; " + Shown(fallback) +
                   " instead");
  value = fallback;
}

}  // namespace

void SAVE_OPTION::ReplaceUnusable() {
  const SAVE_OPTION defaults;
  if (fps != 30 && fps != 60) {
    plat::LogError("option save: fps " + std::to_string(fps) + " cannot be used; the display runs at " +
                   std::to_string(defaults.fps));
  }
  // The tuples carry pointers, so a replacement reaches the member itself and not a copy.
  for (auto [field, volume, fallback] : {std::tuple{"bgm_volume", &bgm_volume, defaults.bgm_volume},
                                         std::tuple{"se_volume", &se_volume, defaults.se_volume}}) {
    // Written as "not inside" so that NaN is caught too.
    if (!(*volume >= 0.0f && *volume <= 1.0f)) Replace(field, *volume, fallback);
  }
}

}  // namespace kx::engine
