// The scenario flag sets: flag n of a set is bit n mod 32 of word n / 32.
#include <stdexcept>
#include <string>

#include "engine/korvex.h"
#include "script/script_events.h"

// Sets and tests single scenario flags by set id and flag number. Both paths pick the set here,
// then go through FlagWord, which checks the number against the set's size and returns the word by
// reference, so Flag_set changes the engine's record in place. An unknown set or number throws
// std::out_of_range before anything is written.
std::span<std::uint32_t> Korvex::get_flag_addr_tbl(int id) {
  switch (id) {
    case 0: return Gwk.Sce_flag;
    case 1: return Gwk.Sce_flag_1;
    case 2: return Gwk.Sce_flag_2;
    case 3: return Gwk.Sce_flag_3;
    case 4: return Gwk.Status_flag;
    case 5: return Gwk.Talk_end_flag;
    default: throw std::out_of_range("flag set " + std::to_string(id) + " does not exist");
  }
}

namespace {
std::uint32_t& FlagWord(std::span<std::uint32_t> set, int id, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= set.size() * 32)
    throw std::out_of_range("flag " + std::to_string(n) + " lies outside set " + std::to_string(id));
  return set[static_cast<std::size_t>(n) / 32];
}
}  // namespace

void Korvex::Flag_set(int id, int n, int val) {
  std::uint32_t& word = FlagWord(get_flag_addr_tbl(id), id, n);
  // Flag 37 lies in word 1 as bit 5, so its mask is 0x20.
  const std::uint32_t mask = 1u << (n % 32);
  const std::uint32_t was = word;
  if (val != 0) word |= mask;
  else word &= ~mask;
  // Only a real change is traced; setting a flag that already stands is silent.
  if (word != was && kx::script::EventsTraced())
    kx::script::TraceEvent(kx::script::kEventFlag,
                           std::to_string(id) + " " + std::to_string(n) + " = " + (val != 0 ? "1" : "0"));
}

void Korvex::Flag_set(std::uint32_t id, std::uint32_t n, std::uint32_t val) {
  // A number above the int range turns negative here and is then refused by the range check.
  Flag_set(static_cast<int>(id), static_cast<int>(n), static_cast<int>(val));
}

bool Korvex::Flag_check(int id, int n) {
  return (FlagWord(get_flag_addr_tbl(id), id, n) & (1u << (n % 32))) != 0;
}

bool Korvex::Flag_check(std::uint32_t id, std::uint32_t n) {
  return Flag_check(static_cast<int>(id), static_cast<int>(n));
}
