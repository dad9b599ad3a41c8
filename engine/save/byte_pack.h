#pragma once
// The packed form of a save: one MessagePack array holding each byte of the serial form as a
// positive integer (0x90 + n, 0xDC n16 or 0xDD n32; then b below 0x80 as itself, else 0xCC b).
#include <cstdint>
#include <span>
#include <vector>

namespace kx::save {

std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> serial);
// The bytes of a packed array. SaveFormatError: NotPacked when it is no MessagePack array,
// BadValue for an element that is no integer in 0..255.
std::vector<std::uint8_t> UnpackBytes(std::span<const std::uint8_t> packed);

}  // namespace kx::save
