#pragma once
// The scan-line picture laid over a layer for a monitor-like look: one 8x8 tile of a packaged
// character picture repeated over the screen. The fourth opening demo and the chronicle mode
// show it.
#include <memory>

#include "platform/render/texture.h"

namespace kx::graphics {

// 256x192, point-sampled: pixel (x, y) is the tile's (x mod 8, y mod 8), both counted from the
// bottom left, the tile's lower-left corner at (8, height - 8) of source. A missing or too
// small source gives a transparent picture (logged once).
std::shared_ptr<plat::render::Texture> MakeScanLineTexture(const plat::render::Texture* source);

// Builds a new one from the frame picture of the common character pictures.
std::shared_ptr<plat::render::Texture> OpDemo4_Load_ScanLine();

}  // namespace kx::graphics
