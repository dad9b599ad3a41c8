/*
 * Keeps RGBA8 pictures in memory and converts them to and from PNG through libpng's simplified
 * API. Fill and Blit clip to the picture before they touch pixels, while At does no range check.
 * WritePng goes through EncodePng, where an empty result means failure, and ReadPng through
 * DecodePng, which answers nullopt with an optional text.
 */
#include "platform/image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/fs.h"

namespace plat {

// The size_t cast comes first so that the byte count is not multiplied out in int; w and h must
// not be negative.
Image::Image(int w, int h, uint32_t fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
  Fill(fill, 0, 0, w, h);
}

uint32_t Image::At(int x, int y) const {
  const uint8_t* p = Pixel(x, y);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void Image::Fill(uint32_t c, int x0, int y0, int w, int h) {
  // The far edges are taken before x0 and y0 are clamped: x0 = -2 with w = 5 must end at 3 and
  // fill columns 0 to 2, not five columns.
  int x1 = std::min(width, x0 + w), y1 = std::min(height, y0 + h);
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  uint8_t px[4] = {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) std::memcpy(Pixel(x, y), px, 4);
}

void Image::Blit(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= height) continue;
    // The source columns that land inside: with x = -3 the copy starts at column 3, and with x =
    // 95 in a 100-wide picture it stops before column 5.
    int sx0 = std::max(0, -x), sx1 = std::min(src.width, width - x);
    if (sx1 <= sx0) continue;
    std::memcpy(Pixel(x + sx0, dy), src.Pixel(sx0, sy), static_cast<size_t>(sx1 - sx0) * 4);
  }
}

std::vector<uint8_t> EncodePng(const Image& image) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size; the second call fills the buffer and sets
  // size to the bytes written.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::optional<Image> DecodePng(std::span<const uint8_t> bytes, std::string* error, int maxSide) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    if (error) *error = img.message;
    return std::nullopt;
  }
  // The header alone has been read: a claimed size is refused before anything is allocated.
  const auto side = static_cast<png_uint_32>(std::clamp(maxSide, 0, kMaxPictureSide));
  if (img.width == 0 || img.height == 0 || img.width > side || img.height > side) {
    if (error) {
      *error = "picture size " + std::to_string(img.width) + "x" + std::to_string(img.height) +
               " out of range (larger than " + std::to_string(side) + " a side, or empty)";
    }
    // png_image_finish_read would release the reader, but this path never gets there.
    png_image_free(&img);
    return std::nullopt;
  }
  img.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  // At the limit this is 16384 * 16384 * 4 = 1 GiB, which still fits 32-bit arithmetic.
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    if (error) *error = img.message;
    png_image_free(&img);
    return std::nullopt;
  }
  return out;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
  auto bytes = EncodePng(image);
  if (bytes.empty()) throw IoError("PNG encoding failed for " + path.string(), 0);
  WriteFileAtomic(path, bytes);
}

std::optional<Image> ReadPng(const std::filesystem::path& path, std::string* error) {
  auto bytes = ReadFileIfExists(path);
  if (!bytes) {
    if (error) *error = "no such file";
    return std::nullopt;
  }
  return DecodePng(*bytes, error);
}

}  // namespace plat
