/*
 * Makes 32-digit hexadecimal identifiers, either from libuuid or from a caller's generator. Both
 * paths fill 16 bytes and share one formatter.
 */
#include "platform/uuid.h"

#include <uuid/uuid.h>

namespace plat {
namespace {

std::string Hex(const unsigned char (&id)[16]) {
  constexpr const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (unsigned char b : id) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

}  // namespace

std::string GenerateUuidHex() {
  uuid_t id;
  uuid_generate_random(id);
  return Hex(id);
}

std::string GenerateUuidHex(Random& random) {
  unsigned char id[16];
  for (int i = 0; i < 16; i += 4) {
    const uint32_t word = random.Next();
    // Lowest byte first whatever the machine's byte order: 0x11223344 is stored as 44 33 22 11, so
    // a seed gives the same text everywhere.
    for (int j = 0; j < 4; ++j) id[i + j] = static_cast<unsigned char>(word >> (8 * j));
  }
  id[6] = static_cast<unsigned char>((id[6] & 0x0F) | 0x40);  // version 4: random
  id[8] = static_cast<unsigned char>((id[8] & 0x3F) | 0x80);  // variant 1
  return Hex(id);
}

}  // namespace plat
