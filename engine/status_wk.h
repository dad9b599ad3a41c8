#pragma once
// The court record's work; the court-record routine fills in its fields.
#include <cstdint>

namespace kx::engine {

struct STATUS_WK {
  std::uint8_t page = 0, cursor = 0;

  void Clear() { *this = STATUS_WK{}; }
};

}  // namespace kx::engine
