#pragma once
// The frame number of a stand-in movie picture as a row of black and white blocks along its
// bottom edge, so a test reads it back from a decoded picture of any size.
#include <cstdint>

#include "platform/image.h"

namespace kxgen {

inline constexpr int kFrameCodeBits = 12;  // block i, left to right, is bit i; white is 1
// The row's height as a fraction of the picture's.
inline constexpr float kFrameCodeRowHeight = 0.1f;

struct FrameCodeBlock {
  int x0, y0, x1, y1;  // x1, y1 exclusive
};

// Block i of a picture w x h.
inline FrameCodeBlock FrameCodeBlockAt(int i, int w, int h) {
  int y0 = h - static_cast<int>(h * kFrameCodeRowHeight);
  return {w * i / kFrameCodeBits, y0, w * (i + 1) / kFrameCodeBits, h};
}

inline void DrawFrameCode(plat::Image& img, uint32_t frame) {
  for (int i = 0; i < kFrameCodeBits; ++i) {
    FrameCodeBlock b = FrameCodeBlockAt(i, img.width, img.height);
    img.Fill((frame >> i) & 1 ? 0xFFFFFFFF : 0x000000FF, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  }
}

// Reads the number back from the middle of each block (RGBA rows top to bottom, 4 bytes a
// pixel), which compression leaves well clear of grey.
inline uint32_t ReadFrameCode(const uint8_t* rgba, int w, int h) {
  uint32_t n = 0;
  for (int i = 0; i < kFrameCodeBits; ++i) {
    FrameCodeBlock b = FrameCodeBlockAt(i, w, h);
    const uint8_t* p = rgba + (static_cast<size_t>((b.y0 + b.y1) / 2) * w + (b.x0 + b.x1) / 2) * 4;
    if ((p[0] + p[1] + p[2]) / 3 >= 128) n |= 1u << i;
  }
  return n;
}

}  // namespace kxgen
