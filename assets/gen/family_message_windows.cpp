// The message windows' pictures and the name plates: "_Message/" + ("NoName_") + ("4_3_") +
// "MessageWindow", a window box along the bottom of a see-through 1024x768 picture (with a
// name tab above its left end unless NoName), and "_Message/NamePlate", an atlas of one
// lettered plate per name number 0x02..0x7f that fits the tab.
#include <cstdio>
#include <string>

#include "assets/gen/family.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"

namespace kxgen {

namespace {

constexpr int kUnit = 4;  // texels per handheld pixel
constexpr uint32_t kFrame = 0xD8D0B8FF, kInside = 0x182038E0, kTab = 0x3050A0F0;
constexpr int kPlateW = 60 * kUnit, kPlateH = 14 * kUnit, kPlateColumns = 4;
constexpr int kFirstName = 0x02, kLastName = 0x7f;

void Box(plat::Image& img, int x, int y, int w, int h, uint32_t inside) {
  img.Fill(kFrame, x * kUnit, y * kUnit, w * kUnit, h * kUnit);
  img.Fill(inside, (x + 1) * kUnit, (y + 1) * kUnit, (w - 2) * kUnit, (h - 2) * kUnit);
}

plat::Image Window(bool nameTab, int width) {
  plat::Image img(width, 768, 0x00000000);
  const int w = width / kUnit;
  Box(img, 4, 142, w - 8, 48, kInside);
  if (nameTab) Box(img, 6, 128, 60, 15, kTab);
  return img;
}

std::string NameKey(int no) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02x", no);
  return buf;
}

void QueueMessageWindows(BuildContext& ctx) {
  for (bool noName : {false, true}) {
    for (bool wide : {false, true}) {
      ctx.Queue([&ctx, noName, wide] {
        const std::string path =
            std::string("_Message/") + (noName ? "NoName_" : "") + (wide ? "" : "4_3_") + "MessageWindow";
        auto png = EncodePngFast(Window(!noName, wide ? 1366 : 1024));
        ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", png);
      });
    }
  }
  ctx.Queue([&ctx] {
    const int count = kLastName - kFirstName + 1;
    const int rows = (count + kPlateColumns - 1) / kPlateColumns;
    plat::Image img(kPlateW * kPlateColumns, kPlateH * rows, 0x00000000);
    std::string json = "{\"sprites\": {";
    for (int no = kFirstName; no <= kLastName; ++no) {
      const int i = no - kFirstName, x = (i % kPlateColumns) * kPlateW, y = (i / kPlateColumns) * kPlateH;
      img.Fill(Shade(KeyColour(NameKey(no)), 0.6f), x, y, kPlateW, kPlateH);
      DrawTextCentred(img, "Speaker " + NameKey(no), x + kPlateW / 2, y + kPlateH / 2, 32, kPlateW - 16);
      if (no != kFirstName) json += ", ";
      json += "\"" + NameKey(no) + "\": [" + std::to_string(x) + ", " + std::to_string(y) + ", " +
              std::to_string(kPlateW) + ", " + std::to_string(kPlateH) + "]";
    }
    json += "}}\n";
    ctx.Pack().Add("_Message/NamePlate", plat::AssetKind::Texture, "_Message/NamePlate.png", EncodePngFast(img));
    ctx.Pack().Add("_Message/NamePlate.atlas", plat::AssetKind::Text, "_Message/NamePlate.atlas.json",
                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
  });
}

}  // namespace

KXGEN_FAMILY("message_windows", QueueMessageWindows);

}  // namespace kxgen
