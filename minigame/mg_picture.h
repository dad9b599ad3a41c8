#pragma once
// Mini-game pictures: 1024 x 768 colour arrays covering the lower screen at four times its
// resolution, row 0 at the bottom, and the byte planes of the same indexing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx::minigame {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color32&, const Color32&) = default;
};

inline constexpr Color32 Color32BlackClear{0, 0, 0, 0};
inline constexpr Color32 Color32WhiteClear{255, 255, 255, 0};

inline constexpr int HD_W = 1024, HD_H = 768;
inline constexpr std::size_t HD_PIXELS = static_cast<std::size_t>(HD_W) * HD_H;  // 786432

using Pixels = std::vector<Color32>;
using BytePlane = std::vector<std::uint8_t>;

// The buffer index of a touch point (256 x 192 units).
constexpr std::size_t HdIndexOfTouch(int x, int y) {
  return static_cast<std::size_t>(4 * (191 - y)) * HD_W + static_cast<std::size_t>(4 * x);
}

}  // namespace kx::minigame
