#include "assets/gen/footprint_pictures.h"

#include <array>
#include <cstdint>
#include <string>

#include "tables/generated/engine_forensic_data.h"

namespace kxgen {

namespace {

constexpr std::string_view kFolder = "chr/04_Minigame/02_ashiato/mask/";
// The print's two lobes in picture pixels (top-down): the pours at touch (128, 70) and
// (128, 130) land on their centres, and the widest spread disc (radius 124) covers each.
struct Lobe {
  float cx, cy, rx, ry;
};
constexpr std::array<Lobe, 2> kLobes = {{{512, 283, 80, 104}, {512, 523, 64, 80}}};
constexpr int kDiscs = 11;

bool InPrint(int x, int y) {
  for (const Lobe& l : kLobes) {
    const float dx = (static_cast<float>(x) - l.cx) / l.rx, dy = (static_cast<float>(y) - l.cy) / l.ry;
    if (dx * dx + dy * dy <= 1) return true;
  }
  return false;
}
void Put(plat::Image& img, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  std::uint8_t* p = img.Pixel(x, y);
  p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}
plat::Image PrintShaped(int w, int h, std::uint8_t grey) {
  plat::Image img(w, h, 0x00000000);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (InPrint(x, y)) Put(img, x, y, grey, grey, grey, 255);
  return img;
}
// Spread step k: a disc of wet plaster growing from radius 14 to 124.
plat::Image Disc(int w, int h, int k) {
  plat::Image img(w, h, 0x00000000);
  const float r = 14.0f + 11.0f * static_cast<float>(k), c = (static_cast<float>(w) - 1) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      if (dx * dx + dy * dy <= r * r) Put(img, x, y, 230, 228, 222, 255);
    }
  return img;
}
// The air: by rings from its centre the drying amounts 4, 2, 1 and 0, painted in the greys
// whose position in the drying colours is that amount.
plat::Image Air(int w, int h) {
  plat::Image img(w, h, 0x00000000);
  const float c = (static_cast<float>(w) - 1) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c, d2 = dx * dx + dy * dy;
      const std::size_t e = d2 < 40 * 40 ? 4 : d2 < 72 * 72 ? 2 : d2 < 96 * 96 ? 1 : 0;
      const auto& col = kx::tables::DryColorPattern[e];
      Put(img, x, y, col.r, col.g, col.b, col.a);
    }
  return img;
}
// The spread keys in the order the game's list holds them.
int DiscStep(std::string_view name) {
  static constexpr std::array<std::string_view, kDiscs> kOrder = {"dry00", "dry01", "dry02", "dry03", "dry04", "dry05",
                                                                  "dry06", "dry07", "dry09", "dry0a", "dry08"};
  for (int k = 0; k < kDiscs; ++k)
    if (kOrder[static_cast<std::size_t>(k)] == name) return k;
  return -1;
}

}  // namespace

std::optional<plat::Image> DrawFootprintStandIn(std::string_view path, int width, int height) {
  if (path.substr(0, kFolder.size()) != kFolder) return std::nullopt;
  const std::string_view name = path.substr(kFolder.size());
  if (name == "a00_01" || name == "a01_01" || name == "a02_01") return PrintShaped(width, height, 255);
  if (name == "a00_04" || name == "a01_04" || name == "a02_04") return PrintShaped(width, height, 127);
  if (name == "dry") return Air(width, height);
  if (name == "paint8") return plat::Image(width, height, 0xBFBFBFFF);
  if (const int k = DiscStep(name); k >= 0) return Disc(width, height, k);
  return std::nullopt;
}

}  // namespace kxgen
