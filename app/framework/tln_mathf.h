#pragma once
#include "platform/math.h"

namespace TellunTln {

class TlnMathf {
 public:
  // Position and size each multiplied by val.
  static plat::Rect Multiply(const plat::Rect& r, float val) {
    return {r.x * val, r.y * val, r.width * val, r.height * val};
  }
};

}  // namespace TellunTln
