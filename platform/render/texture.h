#pragma once
// Textures as the display code sees them: pixels kept on the CPU side (RGBA8, 8-bit indices
// read through a palette by the shader, or 8-bit alphas of a white picture), sampling settings,
// and a change count the backend compares to upload only what changed. Render textures have no
// CPU pixels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/image.h"

namespace plat::render {

// WhiteAlpha8 samples as (1, 1, 1, a): a picture whose colour never changes keeps and uploads
// a quarter of the bytes.
enum class TextureFormat { Rgba8, Index8, WhiteAlpha8 };
enum class FilterMode { Point, Bilinear };  // indexed textures always sample by point
enum class WrapMode { Repeat, Clamp };

// The part of a texture written since the backend last uploaded it.
struct DirtyRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive; empty when x1 <= x0
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class Texture {
 public:
  static constexpr int kMaxSide = 8192;

  // nullptr and a logged error for a size out of 1..kMaxSide.
  static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format, std::string name = {});
  static std::shared_ptr<Texture> FromImage(const Image& image, std::string name = {});
  // A render target: drawn into by a camera, sampled by later ones.
  static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, bool depthStencil = true,
                                                     std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
  const std::string& name() const { return name_; }
  bool isRenderTarget() const { return renderTarget_; }
  bool hasDepthStencil() const { return depthStencil_; }

  FilterMode filter() const { return filter_; }
  void SetFilter(FilterMode f);
  WrapMode wrap() const { return wrap_; }
  void SetWrap(WrapMode w);

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Writable pixels, rows top to bottom; the whole texture counts as changed.
  std::span<uint8_t> MutablePixels();
  // Writable rows y0 up to y1 (clipped), top to bottom; only they count as changed. Empty for
  // a render target.
  std::span<uint8_t> MutableRows(int y0, int y1);
  // Copies rows of w * bytesPerPixel bytes into the rectangle, clipped; only that part
  // is uploaded again. False (logged) when the data is too short or the texture is a
  // render target.
  bool WriteRegion(int x, int y, int w, int h, std::span<const uint8_t> data);
  // The whole picture (same size and RGBA8 format only).
  bool WriteImage(const Image& image);

  // Counts every pixel or sampler change; the backend keeps the count it uploaded.
  uint64_t version() const { return version_; }
  uint64_t samplerVersion() const { return samplerVersion_; }
  // Takes what changed since the last call (the backend's upload).
  DirtyRect TakeDirty();

  // True when every texel is fully opaque (CPU pixels with alpha only); cached per version.
  bool IsOpaque() const;

 private:
  Texture(int w, int h, TextureFormat f, std::string name, bool renderTarget, bool depthStencil);
  void MarkDirty(int x0, int y0, int x1, int y1);

  int width_, height_;
  TextureFormat format_;
  std::string name_;
  bool renderTarget_, depthStencil_;
  FilterMode filter_ = FilterMode::Point;
  WrapMode wrap_ = WrapMode::Clamp;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  uint64_t samplerVersion_ = 1;
  DirtyRect dirty_;
  mutable uint64_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
};

}  // namespace plat::render
