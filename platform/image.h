#pragma once
// RGBA8 pictures in memory, read from and written to PNG.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

  Image() = default;
  Image(int w, int h, uint32_t rgbaFill = 0x000000FF);
  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  // 0xRRGGBBAA
  uint32_t At(int x, int y) const;
  void Fill(uint32_t rgba, int x0, int y0, int w, int h);
  // Copies src into this picture with its top-left corner at (x, y), clipped.
  void Blit(const Image& src, int x, int y);
};

// The largest side any picture may have; each kind of asset may allow less.
inline constexpr int kMaxPictureSide = 16384;

std::vector<uint8_t> EncodePng(const Image& image);
// nullopt and an error text for a damaged or non-PNG input, or one whose header states a side
// above maxSide (checked before the pixels are allocated).
std::optional<Image> DecodePng(std::span<const uint8_t> bytes, std::string* error = nullptr,
                               int maxSide = kMaxPictureSide);
// Throws IoError.
void WritePng(const std::filesystem::path& path, const Image& image);
std::optional<Image> ReadPng(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace plat
