/*
 * Encodes a picture to PNG bytes in memory with libpng. A scan of the alpha bytes first picks RGB
 * or RGBA, then the rows go to libpng one by one, and its write callback appends the compressed
 * output to the vector that is returned.
 */
#include "assets/gen/png_fast.h"

#include <png.h>
#include <zlib.h>

#include <stdexcept>

namespace kxgen {

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// Replaces libpng's default handler, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<uint8_t> EncodePngFast(const plat::Image& image) {
  if (image.width <= 0 || image.height <= 0) throw std::runtime_error("png: empty picture");
  bool opaque = true;
  // Alpha is every fourth byte; the scan ends at the first one below 255.
  for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
  std::vector<uint8_t> out;
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, OnWarning);
  if (!png) throw std::runtime_error("png: out of memory");
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp; every object above outlives the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    // Reached when info is null and when a later libpng call fails, so both are freed here before
    // throwing.
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png: encoding failed");
  }
  png_set_write_fn(png, &out, WriteToVector, NoFlush);
  png_set_IHDR(png, info, image.width, image.height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  // Sub stores each byte's difference from the pixel to its left, so flat areas become runs of
  // zeros, just what Z_RLE matches.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* src = image.Pixel(0, y);
    if (opaque) {
      // Drops alpha: pixel 2 moves from bytes 8 to 10 down to bytes 6 to 8.
      for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = src[x * 4 + c];
      png_write_row(png, row.data());
    } else {
      png_write_row(png, const_cast<png_bytep>(src));
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace kxgen
