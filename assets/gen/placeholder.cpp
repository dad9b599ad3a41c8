#include "assets/gen/placeholder.h"

#include "platform/ui/text_raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kxgen {

namespace {

std::filesystem::path g_font = kPlaceholderFont;

plat::ui::FontRef Font() { return {g_font, 0}; }

// A darker line over the picture, keeping its alpha.
void DarkenRect(plat::Image& img, int x0, int y0, int w, int h, float factor) {
  // The far edges come from the unclipped start, so a rectangle hanging over the left or top loses
  // only its outer part.
  int x1 = std::min(img.width, x0 + w), y1 = std::min(img.height, y0 + h);
  for (int y = std::max(0, y0); y < y1; ++y)
    for (int x = std::max(0, x0); x < x1; ++x) {
      uint8_t* p = img.Pixel(x, y);
      // The factor has to stay within 0 to 1, or the product no longer fits a byte.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * factor);
    }
}

}  // namespace

void CheckFont(const std::filesystem::path& font) {
  if (!std::filesystem::exists(font))
    throw std::runtime_error("the placeholder font " + font.string() +
                             " is missing (install fonts-dejavu-core: scripts/setup)");
  std::string err;
  if (!plat::ui::TextRasterizer::CanOpen({font, 0}, &err))
    throw std::runtime_error(err + " (install fonts-dejavu-core: scripts/setup)");
}

void SetFont(const std::filesystem::path& font) { g_font = font; }

uint32_t KeyColour(std::string_view key) {
  uint32_t h = 2166136261u;
  // FNV-1a; the cast to an unsigned byte gives the same hash whether char is signed or not.
  for (char c : key) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // Hue from the hash; saturation and value kept in a band where white text stays legible.
  float hue = float(h % 360), s = 0.45f + float((h >> 9) % 20) / 100.0f, v = 0.50f + float((h >> 17) % 20) / 100.0f;
  // HSV to RGB: hue 90, s 0.5, v 0.6 give c 0.3, hp 1.5, xc 0.15 and m 0.3, so case 1 yields 0.45,
  // 0.60, 0.30 once q adds m.
  float c = v * s, hp = hue / 60.0f, xc = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (int(hp)) {
    case 0: r = c, g = xc; break;
    case 1: r = xc, g = c; break;
    case 2: g = c, b = xc; break;
    case 3: g = xc, b = c; break;
    case 4: r = xc, b = c; break;
    default: r = c, b = xc; break;
  }
  auto q = [&](float f) { return uint32_t(std::lround((f + m) * 255.0f)) & 255; };
  return (q(r) << 24) | (q(g) << 16) | (q(b) << 8) | 0xFF;
}

uint32_t Shade(uint32_t rgba, float factor) {
  // Clamped before the conversion, as factors above 1 overshoot: 200 * 1.6 = 320 becomes 255. The
  // alpha byte passes unchanged.
  auto ch = [&](int shift) { return uint32_t(std::clamp(float((rgba >> shift) & 255) * factor, 0.0f, 255.0f)); };
  return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | (rgba & 255);
}

int TextWidth(std::string_view text, int pixelSize) { return plat::ui::TextRasterizer::Measure(Font(), text, pixelSize); }

int DrawText(plat::Image& image, std::string_view text, int x, int baseline, int pixelSize, uint32_t rgba) {
  // The shadow goes first so the text covers it; its offset is 1 pixel up to size 31 and 2 from
  // size 32.
  int shadow = std::max(1, pixelSize / 16);
  plat::ui::TextRasterizer::DrawLine(image, Font(), text, x + shadow, baseline + shadow, pixelSize, 0x000000FF);
  return plat::ui::TextRasterizer::DrawLine(image, Font(), text, x, baseline, pixelSize, rgba);
}

void DrawTextCentred(plat::Image& image, std::string_view text, int cx, int cy, int pixelSize, int maxWidth,
                     uint32_t rgba) {
  // Shrinks a pixel at a time and measures again, but stops at 6, so a very long text can still be
  // wider than maxWidth.
  int size = pixelSize, w = TextWidth(text, size);
  while (w > maxWidth && size > 6) w = TextWidth(text, --size);
  // DrawText wants a baseline, not a middle: size 16 puts it 6 pixels below cy, which brings the
  // letters about level with cy.
  DrawText(image, text, cx - w / 2, cy + size * 3 / 8, size, rgba);
}

plat::Image DrawPlaceholder(std::string_view key, int width, int height, const PlaceholderStyle& style) {
  uint32_t colour = style.colour ? style.colour : KeyColour(key);
  plat::Image img(width, height, colour);
  // At least 1, because with 0 the grid loops below would never reach the width or height.
  int u = std::max(1, style.unit);
  // The ramp's factor runs from 0.4 at the left to just under 1.6, passing the plain colour at the
  // middle column.
  if (width < 16 || height < 16) {
    // Strips such as palettes: a ramp of the key's colour, no room for text.
    for (int x = 0; x < width; ++x) img.Fill(Shade(colour, 0.4f + 1.2f * float(x) / float(width)), x, 0, 1, height);
    return img;
  }
  // Grid in handheld pixels: fine lines every 16, strong lines every 64 with their coordinate.
  for (int hx = 0; hx * u < width; hx += 16) DarkenRect(img, hx * u, 0, std::max(1, u / 2), height, hx % 64 ? 0.85f : 0.6f);
  // Where a row line crosses a column line the pixels are darkened twice, 0.85 * 0.85 or about
  // 0.72 for two fine lines.
  for (int hy = 0; hy * u < height; hy += 16) DarkenRect(img, 0, hy * u, width, std::max(1, u / 2), hy % 64 ? 0.85f : 0.6f);
  int label = std::clamp(6 * u, 8, 28);
  // Coordinates need room for 96 by 64 handheld pixels, which is 384 by 256 texels at unit 4.
  if (width >= 96 * u && height >= 64 * u) {
    for (int hx = 64; hx * u < width; hx += 64) DrawText(img, std::to_string(hx), hx * u + u * 2, label + u, label);
    for (int hy = 64; hy * u < height; hy += 64) DrawText(img, std::to_string(hy), u * 2, hy * u - u * 2, label);
  }
  // Frame, so the picture's edge shows against whatever lies behind it.
  int edge = std::max(1, u);
  img.Fill(0xFFFFFFFF, 0, 0, width, edge);
  img.Fill(0xFFFFFFFF, 0, height - edge, width, edge);
  img.Fill(0xFFFFFFFF, 0, 0, edge, height);
  img.Fill(0xFFFFFFFF, width - edge, 0, edge, height);
  if (style.transparentCorners) {
    // Cut from the top left and bottom right just inside the frame, before the key is drawn, so
    // the lettering stays whole.
    int cw = width / 6, chh = height / 6;
    img.Fill(0x00000000, edge, edge, cw, chh);
    img.Fill(0x00000000, width - edge - cw, height - edge - chh, cw, chh);
  }
  // The key once per screen, so a scrolled wide or tall picture still shows its name.
  const int screensX = std::max(1, width / (256 * u)), screensY = std::max(1, height / (192 * u));
  const int sw = width / screensX, sh = height / screensY;
  // A 512 by 192 picture at unit 1 has two screens of 256 by 192; min(32, 38) gives a key size of
  // 32.
  int keySize = std::clamp(std::min(sw / 8, sh / 5), 8, 160);
  bool twoLines = !style.note.empty() && sh >= keySize * 2;
  for (int sy = 0; sy < screensY; ++sy)
    for (int sx = 0; sx < screensX; ++sx) {
      // With a note the key moves up to make room: for size 32 on a 192 high screen the key
      // centres on 86 and the note on 118.
      int cx = sx * sw + sw / 2, cy = sy * sh + (twoLines ? sh / 2 - keySize / 3 : sh / 2);
      DrawTextCentred(img, key, cx, cy, keySize, sw - 4 * edge);
      if (twoLines)
        DrawTextCentred(img, style.note, cx, cy + keySize, std::max(8, keySize / 2), sw - 4 * edge, 0xFFFFC0FF);
    }
  // Has to stay the last step, or the frame or lettering could cover the window.
  if (style.windowW > 0 && style.windowH > 0) img.Fill(0x00000000, style.windowX, style.windowY, style.windowW, style.windowH);
  return img;
}

void DrawCaptionBox(plat::Image& image, std::string_view caption, int x, int y, int width, int height, uint32_t colour) {
  // The whole rectangle is filled with the border colour and the inside painted over it; 240 by
  // 120 leaves a border of 5.
  const int edge = std::max(2, std::min(width, height) / 24);
  image.Fill(0xF0E8D0FF, x, y, width, height);
  image.Fill(colour, x + edge, y + edge, width - 2 * edge, height - 2 * edge);
  DrawTextCentred(image, caption, x + width / 2, y + height / 2, std::max(8, height / 2), width - 4 * edge);
}

plat::Image DrawOverlayPlaceholder(std::string_view key, int width, int height, int unit) {
  plat::Image img(width, height, 0x00000000);
  // Too small for streaks and text, so the layer stays fully see-through.
  if (width < 16 || height < 16) return img;
  const uint32_t colour = Shade(KeyColour(key), 1.6f);
  // The key's hash seeds the xorshift generator below, so a key and size give the same streaks on
  // each run.
  uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  auto next = [&h] {
    h ^= h << 13, h ^= h >> 17, h ^= h << 5;
    return h;
  };
  // Falling a pixel left for six down, as the layer scrolls.
  const int u = std::max(1, unit), length = 12 * u, drops = width * height / (32 * 32 * u * u) + 1;
  // About one streak per 32 by 32 handheld pixels: 256 by 192 at unit 1 gives 49.
  for (int d = 0; d < drops; ++d) {
    const int x0 = static_cast<int>(next() % static_cast<uint32_t>(width));
    const int y0 = static_cast<int>(next() % static_cast<uint32_t>(height));
    for (int i = 0; i < length; ++i) {
      // A remainder keeps its sign in C++, so x gets the width added: x0 = 0 at i = 6 is -1 and
      // wraps to 255 of 256. y only grows and needs no such step.
      const int x = ((x0 - i / 6) % width + width) % width, y = (y0 + i) % height;
      for (int t = 0; t < std::max(1, u / 2); ++t) {
        uint8_t* p = img.Pixel((x + t) % width, y);
        // Pixels are overwritten, not blended, so crossing streaks keep the same alpha.
        p[0] = uint8_t(colour >> 24), p[1] = uint8_t(colour >> 16), p[2] = uint8_t(colour >> 8), p[3] = 0xC0;
      }
    }
  }
  DrawTextCentred(img, key, width / 2, height / 2, std::clamp(8 * u, 8, 40), width / 2);
  return img;
}

plat::Image DrawStampPlaceholder(std::string_view key, int width, int height, int stage) {
  plat::Image img(width, height, 0x00000000);
  const uint32_t colour = Shade(KeyColour(key), 1.4f);
  // Peak alpha is 80, 150 or 220 for stages 0, 1 and 2; other stages take the nearest of these.
  const float peak = 80.0f + 70.0f * static_cast<float>(std::clamp(stage, 0, 2));
  const float cx = (width - 1) / 2.0f, cy = (height - 1) / 2.0f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Scales the oval to a unit circle; the lower bound of 1 avoids dividing by zero when a side
      // is one pixel long.
      const float dx = (x - cx) / std::max(1.0f, cx), dy = (y - cy) / std::max(1.0f, cy);
      const float d = dx * dx + dy * dy;
      if (d >= 1) continue;
      uint8_t* p = img.Pixel(x, y);
      p[0] = uint8_t(colour >> 24), p[1] = uint8_t(colour >> 16), p[2] = uint8_t(colour >> 8);
      // Alpha falls with the squared distance: halfway out d is 0.25, so stage 1 gives 150 * 0.75,
      // stored as 112.
      p[3] = static_cast<uint8_t>(peak * (1 - d));
    }
  return img;
}

}  // namespace kxgen
