#pragma once
// The court record's present check and the investigation's answer to a shown entry.
// Unset: no check runs and the answer is 0.
// Provider: scenario/  Callers: subwindow/
#include <cstdint>
#include <functional>

class Korvex;

namespace kx::engine {

struct CourtRecordLinks {
  std::function<void(Korvex&)> status_tukitukeru;
  std::function<std::uint16_t(Korvex&, std::uint16_t item)> tantei_show_check;
};

}  // namespace kx::engine
