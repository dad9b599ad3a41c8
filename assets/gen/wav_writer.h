#pragma once
// 16-bit PCM WAV files: the stand-in sound clips. A RIFF header and the samples, nothing
// else, so every decoder reads them and decoding costs nothing.
#include <cstdint>
#include <span>
#include <vector>

namespace kxgen {

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int rate, int channels);

}  // namespace kxgen
