#pragma once
// Placeholder pictures: a colour derived from the asset's key, a grid in handheld pixels with
// coordinates, and the key as text, so a screenshot tells which asset is drawn where.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/image.h"

namespace kxgen {

// The font every placeholder is lettered with (Debian's fonts-dejavu-core).
inline constexpr const char* kPlaceholderFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Throws with a clear message when the font cannot be opened. Call once before building.
void CheckFont(const std::filesystem::path& font);
void SetFont(const std::filesystem::path& font);

// 0xRRGGBBFF, stable for a key across runs and machines.
uint32_t KeyColour(std::string_view key);
uint32_t Shade(uint32_t rgba, float factor);

// Text in white with a dark shadow, its left edge at x and its baseline at y. Returns the
// advance width. Height is the pixel size of the face.
int DrawText(plat::Image& image, std::string_view text, int x, int baseline, int pixelSize, uint32_t rgba = 0xFFFFFFFF);
int TextWidth(std::string_view text, int pixelSize);
// Centred on (cx, cy), shrunk until it fits maxWidth.
void DrawTextCentred(plat::Image& image, std::string_view text, int cx, int cy, int pixelSize, int maxWidth,
                     uint32_t rgba = 0xFFFFFFFF);

struct PlaceholderStyle {
  int unit = 1;            // texels per handheld pixel: 4 for high-definition pictures
  std::string note;        // second line under the key (size, variant)
  uint32_t colour = 0;     // 0: derived from the key
  bool transparentCorners = false;  // leaves alpha holes so masks and layers show what is behind
  // A see-through rectangle (x, y, width, height in texels) over everything drawn; none when empty.
  int windowX = 0, windowY = 0, windowW = 0, windowH = 0;
};

// A framed box in `colour` over the rectangle, `caption` large in its middle: a stand-in
// control that reads as what it does.
void DrawCaptionBox(plat::Image& image, std::string_view caption, int x, int y, int width, int height, uint32_t colour);

plat::Image DrawPlaceholder(std::string_view key, int width, int height, const PlaceholderStyle& style);
// A layer laid over another (rain): see-through but for slanted streaks in the key's colour and
// the key once in the middle; streaks cut by an edge go on at the opposite one, so a scrolled,
// repeating layer shows no seam.
plat::Image DrawOverlayPlaceholder(std::string_view key, int width, int height, int unit);
// A trace stamped over a picture in stages (the luminol glow): a soft oval in the key's colour,
// see-through around it, more opaque at each later stage (0, 1, 2).
plat::Image DrawStampPlaceholder(std::string_view key, int width, int height, int stage);

}  // namespace kxgen
