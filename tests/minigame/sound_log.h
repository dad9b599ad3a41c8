#pragma once
// An engine without screens that keeps the sound effects it was asked to play.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/korvex.h"
#include "tests/support/game_engine.h"

namespace kxtest {

class SoundLog : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t n) override { played.push_back(n); }
  long Count(std::uint32_t n) const { return std::count(played.begin(), played.end(), n); }
  std::vector<std::uint32_t> played;
};

}  // namespace kxtest
