#pragma once
// The row-striped tile of assets/src/pictures/tiles.txt: row r from the top is grey 0x20 + 0x1C r
// with alpha 0xE0 - 0x18 r, so every row differs in colour and in see-through level.
#include <cstdint>

#include "platform/image.h"

namespace kxgen {

inline std::uint32_t ScanTileRow(int r) {
  const std::uint32_t g = 0x20u + 0x1Cu * static_cast<std::uint32_t>(r);
  const std::uint32_t a = 0xE0u - 0x18u * static_cast<std::uint32_t>(r);
  return g << 24 | g << 16 | g << 8 | a;
}

inline void PaintScanTile(plat::Image& img, int x, int y, int w, int h) {
  for (int r = 0; r < h; ++r) img.Fill(ScanTileRow(r % 8), x, y + r, w, 1);
}

}  // namespace kxgen
