#pragma once
// zlib (RFC 1950) streams.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/fs.h"

namespace plat {

// The decompressed contents (bytes after the stream's end are ignored); nullopt for a
// damaged or unfinished stream, or contents longer than maxSize.
std::optional<Bytes> InflateZlib(std::span<const uint8_t> data, size_t maxSize);

}  // namespace plat
