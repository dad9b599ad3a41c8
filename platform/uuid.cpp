#include "platform/uuid.h"

#include <uuid/uuid.h>

namespace plat {

std::string GenerateUuidHex() {
  uuid_t id;
  uuid_generate_random(id);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (unsigned char b : id) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

}  // namespace plat
