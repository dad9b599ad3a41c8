/*
 * Builds a 256x192 overlay by repeating one 8x8 tile of a source picture. The output is zeroed
 * first and the source checked next, so a caller still gets a usable, fully transparent picture
 * when the source cannot be read; null comes back only when the output texture cannot be created.
 */
#include "display/graphics/scan_line_texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "display/nitro/korvex_system_layer.h"
#include "platform/log.h"
#include "tables/generated/chr_keys_data.h"

namespace kx::graphics {

namespace {

using plat::render::Texture;
using plat::render::TextureFormat;

constexpr int W = 256, H = 192, TILE = 8, TILE_X = 8;

std::atomic<bool> loggedBadSource{false};

void LogBadSourceOnce(const char* why) {
  // The exchange lets just the first caller log, whichever of the two reasons it has.
  if (!loggedBadSource.exchange(true))
    plat::LogError(std::string("scan-line picture ") + why + "; the scan lines are transparent");
}

}  // namespace

std::shared_ptr<Texture> MakeScanLineTexture(const Texture* source) {
  auto out = Texture::Create(W, H, TextureFormat::Rgba8, "scan_line");
  if (!out) return nullptr;
  out->SetFilter(plat::render::FilterMode::Point);
  auto dst = out->MutablePixels();
  std::fill(dst.begin(), dst.end(), std::uint8_t{0});
  if (!source) {
    LogBadSourceOnce("missing");
    return out;
  }
  // The source must be at least 16 pixels wide and 8 high with four bytes a pixel, or the copies
  // below would read past its end.
  if (source->format() != TextureFormat::Rgba8 || source->width() < TILE_X + TILE || source->height() < TILE ||
      source->pixels().size() < static_cast<std::size_t>(source->width()) * source->height() * 4) {
    LogBadSourceOnce("has no 8x8 tile at (8, height - 8)");
    return out;
  }
  // Pixels are stored top row first: the tile's bottom-up row j is stored row 7 - j, and the
  // picture's bottom-up row y is stored row H - 1 - y.
  const auto& src = source->pixels();
  const std::size_t srcStride = static_cast<std::size_t>(source->width()) * 4;
  // For y = 9 the tile row is 7 - 1 = 6 and the target row 191 - 9 = 182; 32 copies of 8 pixels
  // fill it.
  for (int y = 0; y < H; ++y) {
    const int tileRow = TILE - 1 - (y % TILE);
    const std::uint8_t* from = src.data() + static_cast<std::size_t>(tileRow) * srcStride + TILE_X * 4;
    std::uint8_t* row = dst.data() + static_cast<std::size_t>(H - 1 - y) * W * 4;
    for (int x = 0; x < W; x += TILE) std::memcpy(row + x * 4, from, TILE * 4);
  }
  return out;
}

std::shared_ptr<Texture> OpDemo4_Load_ScanLine() {
  auto source = kx::nitro::KorvexSystemLayer::LoadBGChr(kx::tables::CKEY2D_CHR_FRAME03);
  return MakeScanLineTexture(source.get());
}

}  // namespace kx::graphics
