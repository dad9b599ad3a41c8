/*
 * Decompresses a zlib stream through a fixed 16 KiB buffer into a growing result.
 */
#include "platform/crypto/inflate.h"

#include <zlib.h>

namespace plat {

std::optional<Bytes> InflateZlib(std::span<const uint8_t> data, size_t maxSize) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return std::nullopt;
  Bytes out;
  uint8_t buf[16384];
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = buf;
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    size_t got = sizeof buf - zs.avail_out;
    // Tested before the append, so the result does not grow past the limit; contents of exactly
    // maxSize pass.
    if (out.size() + got > maxSize) {
      rc = Z_BUF_ERROR;
      break;
    }
    out.insert(out.end(), buf, buf + got);
    // No input left and no output made: the stream is unfinished.
    if (rc == Z_OK && zs.avail_in == 0 && got == 0) {
      rc = Z_BUF_ERROR;
      break;
    }
  }
  inflateEnd(&zs);
  // zlib reports the stream's end only after its checksum has matched.
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace plat
