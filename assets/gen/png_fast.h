#pragma once
// PNG encoding tuned for build speed: flat placeholder pictures compress well with run-length
// deflate, so a full pack stays a matter of seconds. Opaque pictures are written as RGB.
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace kxgen {

std::vector<uint8_t> EncodePngFast(const plat::Image& image);

}  // namespace kxgen
