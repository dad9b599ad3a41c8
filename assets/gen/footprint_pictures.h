#pragma once
// The footprint game's stand-in masks and patterns, whose pixels the game reads: a two-lobe
// print that two pours cover, spread discs growing by step, the drier's air in the drying
// greys, the roller's ink and the cast's shading targets.
#include <optional>
#include <string_view>

#include "platform/image.h"

namespace kxgen {

// The picture at pack path `path`, or none when the footprint game does not read its pixels.
std::optional<plat::Image> DrawFootprintStandIn(std::string_view path, int width, int height);

}  // namespace kxgen
