// The life gauge's view template "2D/lifegauge/Lifegauge" and its three bar textures. Sizes
// are in texels at four to a handheld pixel: ten points of 8 pixels make the 320-texel bars.
#include <algorithm>
#include <string>

#include "assets/gen/family.h"
#include "assets/gen/png_fast.h"
#include "display/graphics/life_gauge_template.h"

namespace kxgen {

namespace {

// The template's Tex entries repeat these three paths as plain text, so a change here must be made
// there too.
constexpr const char* kFrame = "2D/lifegauge/gauge_frame";
constexpr const char* kHpBar = "2D/lifegauge/gauge_hp";
constexpr const char* kBlinkBar = "2D/lifegauge/gauge_blink";

// A bar lighter at its top edge, so its length reads against the frame.
plat::Image Bar(int w, int h, std::uint32_t rgba) {
  plat::Image img(w, h, rgba);
  // Adds 0x30 to red, green and blue and forces alpha to 0xFF: 0x30C050FF gives 0x60F080FF. Each
  // sum is capped at 0xFF, since a carry would leave the channel's eight bits.
  const std::uint32_t light = ((std::min(0xFFu, ((rgba >> 24) & 0xFF) + 0x30)) << 24) |
                              ((std::min(0xFFu, ((rgba >> 16) & 0xFF) + 0x30)) << 16) |
                              ((std::min(0xFFu, ((rgba >> 8) & 0xFF) + 0x30)) << 8) | 0xFFu;
  img.Fill(light, 0, 0, w, h / 4);
  return img;
}

// The border is 4 texels thick, so w and h must exceed 8 for any dark inside to remain.
plat::Image Frame(int w, int h) {
  plat::Image img(w, h, 0xE0D8B0FF);
  img.Fill(0x202030FF, 4, 4, w - 8, h - 8);
  return img;
}

// The frame's offset of 8 is half of what its 336x48 picture has over the 320x32 bars on each
// axis: 4 texels of border and 4 of dark gap. Both bars share one position, so they overlap.
const char* kTemplate = R"({
  "name": "Lifegauge",
  "components": [{"type": "Lifegauge", "SpriteScale": 100}],
  "children": [
    {"name": "Frame", "position": [-8, 8, 0],
     "components": [{"type": "GaugeSprite", "Tex": "2D/lifegauge/gauge_frame", "Priority": 2,
                     "DamegeColors": [[1, 1, 1, 1]], "HealColors": [[1, 1, 1, 1]]}]},
    {"name": "BlinkBar", "position": [0, 0, 0],
     "components": [{"type": "GaugeSprite", "Tex": "2D/lifegauge/gauge_blink", "Priority": 1,
                     "DamegeColors": [[1, 0.25, 0.2, 1], [1, 0.85, 0.3, 1]],
                     "HealColors": [[0.4, 0.8, 1, 1], [1, 1, 1, 1]]}]},
    {"name": "HpBar", "position": [0, 0, 0],
     "components": [{"type": "GaugeSprite", "Tex": "2D/lifegauge/gauge_hp", "Priority": 0,
                     "DamegeColors": [[1, 1, 1, 1]], "HealColors": [[1, 1, 1, 1]]}]}
  ]
}
)";

// RunAll may run these four jobs at once and in any order, so each builds its own data; ctx is
// held by reference and must outlive them.
void QueueLifegauge(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    const std::string path = kx::nitro::LifegaugeTemplate::kPath;
    const std::string text = kTemplate;
    ctx.Pack().Add(path, plat::AssetKind::Template, path + ".json",
                   {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  });
  ctx.Queue([&ctx] {
    ctx.Pack().Add(kFrame, plat::AssetKind::Texture, std::string(kFrame) + ".png", EncodePngFast(Frame(336, 48)));
  });
  ctx.Queue([&ctx] {
    ctx.Pack().Add(kHpBar, plat::AssetKind::Texture, std::string(kHpBar) + ".png",
                   EncodePngFast(Bar(320, 32, 0x30C050FF)));
  });
  // A neutral grey, unlike the HP bar: the hues for damage and healing stand in the template's
  // BlinkBar colour lists.
  ctx.Queue([&ctx] {
    ctx.Pack().Add(kBlinkBar, plat::AssetKind::Texture, std::string(kBlinkBar) + ".png",
                   EncodePngFast(Bar(320, 32, 0xC8C8C8FF)));
  });
}

}  // namespace

KXGEN_FAMILY("lifegauge", QueueLifegauge);

}  // namespace kxgen
