/*
 * Turns a loosely typed stored element into an integer or a flag by testing the alternatives of
 * its variant in turn; a value that no test accepts reaches the throw at the end.
 */
#include "app/framework/pack_value.h"

#include <cmath>
#include <limits>

#include "app/framework/corrupt_data_error.h"

int32_t PackToInt32(const PackValue& value) {
  using TellunTln::IO::CorruptDataError;
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (value.IsNil()) return 0;
  if (const bool* b = std::get_if<bool>(&value.v)) return *b ? 1 : 0;
  // The range is tested before the narrowing cast: 2147483648 is one above hi, so it falls through
  // to the throw, as a double or a uint64_t does.
  if (const int64_t* i = std::get_if<int64_t>(&value.v)) {
    if (*i >= lo && *i <= hi) return static_cast<int32_t>(*i);
  }
  throw CorruptDataError("stored value is not a 32-bit integer");
}

bool PackToBoolean(const PackValue& value) {
  if (value.IsNil()) return false;
  if (const bool* b = std::get_if<bool>(&value.v)) return *b;
  if (const int64_t* i = std::get_if<int64_t>(&value.v)) return *i != 0;
  if (std::holds_alternative<uint64_t>(value.v)) return true;  // always above INT64_MAX
  if (const double* d = std::get_if<double>(&value.v)) {
    if (!std::isnan(*d)) return *d != 0.0;
  }
  throw TellunTln::IO::CorruptDataError("stored value is not a boolean");
}
