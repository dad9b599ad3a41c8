// Cell-animation assets "ipnce/KEY": a JSON description (display/cell/ipnce_format.h) and
// an atlas "ipnce/KEY/atlas". Each asset holds as many animations as the sequence rows play
// on it; every animation shows its own sprites, lettered with the key, the animation number
// and the keyframe, so a screenshot tells which sequence plays. Each sprite is built of two
// parts (upper and lower half) so a misplaced part shows as a broken label.
//
// assets/src/cells/shapes.txt changes the default shape of named assets:
//   KEY keyframes=N frames=N size=N loop=0|1 loopA=0|1 cmdA=N atI=X,Y ...
// frames is how long each keyframe shows (30 unless given); loop sets every animation of the asset; loopA sets animation A alone, for an asset that holds
// sequences which loop and sequences which play once. cmdA gives animation A's second keyframe
// (its only one when it has one) the sequence command N (decimal or 0x hexadecimal). size gives
// the cells' side in pixels; atI puts sprite I's centre at (X, Y) from the object, for an asset
// whose sprites each draw one part of a panel at its own place.
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "assets/gen/family.h"
#include "assets/gen/key_lists.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"
#include "display/cell/ipnce_format.h"

namespace kxgen {

namespace {

using TellunTln::Nitro::Ipnce;

constexpr int kFramesPerKey = 30;
constexpr int kAtlasColumns = 8;

struct Shape {
  int keyframes = 2;
  int frames = kFramesPerKey;
  bool loop = true;
  std::map<int, bool> animLoop;  // animations that differ from loop
  std::map<int, std::uint32_t> animCmd;  // sequence commands by animation
  int size = 0;                          // 0: by the key
  std::map<int, std::pair<int, int>> at;  // sprite centres by sprite index
  bool Loops(int anim) const {
    auto it = animLoop.find(anim);
    return it == animLoop.end() ? loop : it->second;
  }
};

bool AllDigits(const std::string& v, std::size_t maxLen) {
  return !v.empty() && v.size() <= maxLen && v.find_first_not_of("0123456789") == std::string::npos;
}

// A sequence command: decimal or 0x hexadecimal, 32 bits.
std::optional<std::uint32_t> Command(const std::string& v) {
  const bool hex = v.rfind("0x", 0) == 0;
  const std::string digits = hex ? v.substr(2) : v;
  const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (digits.empty() || digits.size() > (hex ? 8u : 10u) || digits.find_first_not_of(allowed) != std::string::npos)
    return std::nullopt;
  const unsigned long long n = std::stoull(digits, nullptr, hex ? 16 : 10);
  if (n > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// "X,Y", each a signed whole number of pixels.
std::optional<std::pair<int, int>> Offset(const std::string& v) {
  const auto comma = v.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto number = [](const std::string& t) -> std::optional<int> {
    const std::string digits = !t.empty() && t[0] == '-' ? t.substr(1) : t;
    if (!AllDigits(digits, 4)) return std::nullopt;
    return std::stoi(t);
  };
  auto x = number(v.substr(0, comma)), y = number(v.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::make_pair(*x, *y);
}

std::map<std::string, Shape> ReadShapes(const std::filesystem::path& file) {
  std::map<std::string, Shape> out;
  ForEachDataLine(file, [&](int n, std::istringstream& fields) {
    std::string key, opt;
    fields >> key;
    Shape s;
    while (fields >> opt) {
      auto eq = opt.find('=');
      std::string name = opt.substr(0, eq), value = eq == std::string::npos ? "" : opt.substr(eq + 1);
      const bool flag = value == "0" || value == "1";
      if (name == "keyframes" && AllDigits(value, 3))
        s.keyframes = std::stoi(value);
      else if (name == "frames" && AllDigits(value, 3) && std::stoi(value) > 0)
        s.frames = std::stoi(value);
      else if (name == "loop" && flag) s.loop = value == "1";
      else if (name.rfind("loop", 0) == 0 && AllDigits(name.substr(4), 3) && flag)
        s.animLoop[std::stoi(name.substr(4))] = value == "1";
      else if (name.rfind("cmd", 0) == 0 && AllDigits(name.substr(3), 3) && Command(value))
        s.animCmd[std::stoi(name.substr(3))] = *Command(value);
      else if (name == "size" && AllDigits(value, 3) && std::stoi(value) >= 8)
        s.size = std::stoi(value);
      else if (name.rfind("at", 0) == 0 && AllDigits(name.substr(2), 3) && Offset(value))
        s.at[std::stoi(name.substr(2))] = *Offset(value);
      else throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": unknown option " + opt);
    }
    if (key.empty() || s.keyframes < 1 || s.keyframes > 64)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": expected KEY keyframes=N loop=0|1 loopA=0|1 cmdA=N");
    out[key] = s;
  });
  return out;
}

// Story characters are drawn large; small objects, cursors and icons small.
int CellSize(const std::string& key) {
  auto starts = [&](const char* p) { return key.rfind(p, 0) == 0; };
  return starts("pl") || starts("PL") || starts("_PL") ? 128 : 64;
}

void BuildCell(BuildContext& ctx, const std::string& key, int anims, Shape shape) {
  const int cell = shape.size > 0 ? shape.size : CellSize(key), half = cell / 2;
  const int sprites = anims * shape.keyframes;
  const int columns = std::min(sprites, kAtlasColumns), rows = (sprites + kAtlasColumns - 1) / kAtlasColumns;
  plat::Image atlas(columns * cell, rows * cell, 0x00000000);

  Ipnce a;
  a.Name = key;
  a.IsHD = false;
  a.IsUseColorPalette = false;  // the atlas holds colours, not palette indices
  a.IsOffScreenRendering = false;
  a.SpriteAtlas = "ipnce/" + key + "/atlas";
  a.ColorPaletteNum = 1;
  const uint32_t colour = KeyColour(key);
  for (int an = 0; an < anims; ++an) {
    Ipnce::Anim anim;
    anim.TotalFrameSize = shape.keyframes * shape.frames;
    anim.RestartFrame = 0;
    anim.Flag = shape.Loops(an) ? Ipnce::Anim::FLAG_LOOP : 0;
    for (int k = 0; k < shape.keyframes; ++k) {
      const int index = an * shape.keyframes + k;
      const int sx = (index % kAtlasColumns) * cell, sy = (index / kAtlasColumns) * cell;
      PlaceholderStyle style;
      style.colour = Shade(colour, k % 2 ? 0.7f : 1.0f);  // keyframes alternate, so the animation blinks
      style.note = "anim " + std::to_string(an) + " key " + std::to_string(k);
      atlas.Blit(DrawPlaceholder(key, cell, cell, style), sx, sy);

      Ipnce::Sprite sprite;
      const auto at = shape.at.find(index);
      const auto [cx, cy] = at == shape.at.end() ? std::make_pair(0, 0) : at->second;
      sprite.DestX = float(cx - half);
      sprite.DestY = float(cy - half);
      for (int part = 0; part < 2; ++part) {
        Ipnce::SpriteParts p;
        p.DestX = 0;
        p.DestY = float(part * half);
        p.SrcX = float(sx);
        p.SrcY = float(sy + part * half);
        p.Width = float(cell);
        p.Height = float(half);
        sprite.Parts.push_back(p);
      }
      a.SpriteList.push_back(std::move(sprite));

      Ipnce::AnimKeyframe kf;
      kf.Frame = k * shape.frames;
      kf.Index = index;
      if (auto cmd = shape.animCmd.find(an); cmd != shape.animCmd.end() && k == std::min(1, shape.keyframes - 1))
        kf.Attribute = cmd->second;
      anim.KeyFrames.push_back(kf);
    }
    anim.KeySize = static_cast<int>(anim.KeyFrames.size());
    a.AnimList.push_back(std::move(anim));
  }
  auto png = EncodePngFast(atlas);
  ctx.Pack().Add(a.SpriteAtlas, plat::AssetKind::Texture, "ipnce/" + key + ".atlas.png", png);
  std::string text = TellunTln::Nitro::WriteIpnce(a);
  ctx.Pack().Add("ipnce/" + key, plat::AssetKind::Cell, "ipnce/" + key + ".json",
                 std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void QueueCells(BuildContext& ctx) {
  auto parts = CellPartsKeys();
  auto counts = CellAnimationCounts(parts, CellSequences());
  auto shapes = ReadShapes(ctx.Source() / "cells/shapes.txt");
  for (size_t id = 1; id < parts.size(); ++id) {
    // An asset that no sequence plays still gets one animation, so it can be shown.
    int anims = std::max(1, counts[id]);
    auto it = shapes.find(parts[id]);
    Shape shape = it == shapes.end() ? Shape{} : it->second;
    ctx.Queue([&ctx, key = parts[id], anims, shape] { BuildCell(ctx, key, anims, shape); });
  }
}

}  // namespace

KXGEN_FAMILY("cells", QueueCells);

}  // namespace kxgen
