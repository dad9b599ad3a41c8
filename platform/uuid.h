#pragma once
#include <string>

namespace plat {
// A new random identifier as 32 lower-case hexadecimal digits, no dashes.
std::string GenerateUuidHex();
}  // namespace plat
