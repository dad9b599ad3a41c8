#include "assets/gen/finger_pictures.h"

#include <array>
#include <cstdint>

namespace kxgen {

namespace {

constexpr std::string_view kFolder = "chr/04_Minigame/03_finger/";
// Picture pixels (top-down): the centre of each print's discovery rectangle, and semi-axes
// whose ellipse holds a few hundred pixels more than the print's least powdered count.
struct Print {
  std::string_view name;
  int cx, cy, rx, ry;
};
constexpr std::array<Print, 3> kPrints = {{{"mask/finger0002", 488, 448, 180, 245},
                                           {"mask/finger0005", 484, 388, 150, 240},
                                           {"mask/ki_09", 512, 380, 124, 124}}};

void Put(plat::Image& img, int x, int y, std::uint8_t r, std::uint8_t a) {
  std::uint8_t* p = img.Pixel(x, y);
  p[0] = r, p[1] = 0, p[2] = 0, p[3] = a;
}
plat::Image Ellipse(int w, int h, const Print& p) {
  plat::Image img(w, h, 0x000000FF);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x - p.cx) / static_cast<float>(p.rx);
      const float dy = static_cast<float>(y - p.cy) / static_cast<float>(p.ry);
      if (dx * dx + dy * dy <= 1) Put(img, x, y, 255, 255);
    }
  return img;
}
// Pattern k: a disc of radius 255 - k, wider than any print seen from a puff on its centre.
plat::Image Disc(int w, int h, int k) {
  plat::Image img(w, h, 0x00000000);
  const float r = 255.0f - static_cast<float>(k), c = (static_cast<float>(w) - 1) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      if (dx * dx + dy * dy <= r * r) {
        std::uint8_t* p = img.Pixel(x, y);
        p[0] = p[1] = p[2] = 255, p[3] = 255;
      }
    }
  return img;
}

}  // namespace

std::optional<plat::Image> DrawFingerStandIn(std::string_view path, int width, int height) {
  if (path.substr(0, kFolder.size()) != kFolder) return std::nullopt;
  const std::string_view name = path.substr(kFolder.size());
  for (const Print& p : kPrints)
    if (name == p.name) return Ellipse(width, height, p);
  if (name.size() == 7 && name.substr(0, 6) == "powpat" && name[6] >= '0' && name[6] <= '3')
    return Disc(width, height, name[6] - '0');
  return std::nullopt;
}

}  // namespace kxgen
