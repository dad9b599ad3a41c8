#pragma once
#include <string>

#include "platform/random.h"

namespace plat {
// A new random (version 4) identifier as 32 lower-case hexadecimal digits, no dashes.
std::string GenerateUuidHex();
// The same drawn from random, so a seeded run makes the same identifiers.
std::string GenerateUuidHex(Random& random);
}  // namespace plat
