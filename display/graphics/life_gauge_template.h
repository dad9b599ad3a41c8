#pragma once
// The gauge view's packaged template "2D/lifegauge/Lifegauge": a node tree in the host's
// template form whose root carries the "Lifegauge" component (SpriteScale) and whose children
// HpBar, BlinkBar and Frame carry a "GaugeSprite" each (texture path, priority, position and
// the damage and heal colour lists).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace kx::nitro {

struct GaugeSpriteDef {
  std::string Tex;  // packaged texture path
  plat::Vec3 position{0, 0, 0};
  int Priority = 0;
  std::vector<plat::Color> DamegeColors, HealColors;
};

struct LifegaugeTemplate {
  static constexpr const char* kPath = "2D/lifegauge/Lifegauge";
  static constexpr std::size_t kMaxColors = 64;
  float SpriteScale = 100;
  GaugeSpriteDef HpBar, BlinkBar, Frame;
};

// None with a reason for damaged JSON, a missing bar, a scale that is not positive or a colour
// list longer than kMaxColors.
std::optional<LifegaugeTemplate> ParseLifegaugeTemplate(std::span<const std::uint8_t> json, std::string* error);
// From the running host's pack; none (logged once) without a host or a readable template.
std::optional<LifegaugeTemplate> LoadLifegaugeTemplate();

}  // namespace kx::nitro
