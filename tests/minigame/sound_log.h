#pragma once
// An engine without screens that keeps the sound effects it was asked to play.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/korvex.h"

namespace kxtest {

class SoundLog : public Korvex {
 public:
  SoundLog() : Korvex(nullptr, nullptr, nullptr, nullptr) {}
  void Se_play(std::uint32_t n) override { played.push_back(n); }
  long Count(std::uint32_t n) const { return std::count(played.begin(), played.end(), n); }
  std::vector<std::uint32_t> played;
};

}  // namespace kxtest
