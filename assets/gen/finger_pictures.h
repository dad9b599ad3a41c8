#pragma once
// The fingerprint game's stand-in masks and powder patterns, whose pixels the game reads: each
// print an ellipse of red 255 a little larger than the powdered area its check asks for, centred
// where a puff lands on it, and the four patterns as discs.
#include <optional>
#include <string_view>

#include "platform/image.h"

namespace kxgen {

// The picture at pack path `path`, or none when the fingerprint game does not read its pixels.
std::optional<plat::Image> DrawFingerStandIn(std::string_view path, int width, int height);

}  // namespace kxgen
