/*
 * Keeps a texture's pixels in CPU memory and records what changed, so that an uploader can copy
 * only that. The factories check the size before allocating, and every pixel write passes through
 * MarkDirty, which raises the version and widens the pending rectangle. TakeDirty empties that
 * rectangle but leaves the version alone, while IsOpaque uses the version to tell whether its
 * cached answer still holds. Render targets keep an empty pixel array, so the write paths refuse
 * them or return an empty span.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/log.h"

namespace plat::render {
namespace {

bool SizeOk(int w, int h, const std::string& name) {
  if (w >= 1 && h >= 1 && w <= Texture::kMaxSide && h <= Texture::kMaxSide) return true;
  LogError("texture " + (name.empty() ? std::string("(unnamed)") : name) + ": size " + std::to_string(w) + "x" +
           std::to_string(h) + " out of range");
  return false;
}

}  // namespace

Texture::Texture(int w, int h, TextureFormat f, std::string name, bool renderTarget, bool depthStencil)
    : width_(w), height_(h), format_(f), name_(std::move(name)), renderTarget_(renderTarget),
      depthStencil_(depthStencil) {
  if (!renderTarget_) pixels_.assign(static_cast<size_t>(w) * h * bytesPerPixel(), 0);
  // The whole area starts as pending, so the first TakeDirty covers all of it even if nothing was
  // written.
  dirty_ = {0, 0, w, h};
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format, std::string name) {
  if (!SizeOk(width, height, name)) return nullptr;
  return std::shared_ptr<Texture>(new Texture(width, height, format, std::move(name), false, false));
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, std::string name) {
  auto t = Create(image.width, image.height, TextureFormat::Rgba8, std::move(name));
  // Fails when the picture holds fewer bytes than its stated size needs; the half-made texture is
  // then dropped.
  if (t && !t->WriteImage(image)) return nullptr;
  return t;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, bool depthStencil, std::string name) {
  if (!SizeOk(width, height, name)) return nullptr;
  auto t = std::shared_ptr<Texture>(
      new Texture(width, height, TextureFormat::Rgba8, std::move(name), true, depthStencil));
  t->filter_ = FilterMode::Bilinear;
  return t;
}

void Texture::SetFilter(FilterMode f) {
  // Counted apart from the pixels, so a new filter neither marks pixels for upload nor discards
  // the cached opacity.
  if (f != filter_) { filter_ = f; ++samplerVersion_; }
}

void Texture::SetWrap(WrapMode w) {
  if (w != wrap_) { wrap_ = w; ++samplerVersion_; }
}

void Texture::MarkDirty(int x0, int y0, int x1, int y1) {
  ++version_;
  if (dirty_.empty()) {
    dirty_ = {x0, y0, x1, y1};
  } else {
    // One bounding box holds all changes: (0,0)-(2,2) followed by (6,6)-(8,8) becomes (0,0)-(8,8),
    // untouched texels included.
    dirty_ = {std::min(dirty_.x0, x0), std::min(dirty_.y0, y0), std::max(dirty_.x1, x1), std::max(dirty_.y1, y1)};
  }
}

// The change is counted when the span is handed out, not when it is written. Take a new span for
// each round of changes, or later writes go unnoticed.
std::span<uint8_t> Texture::MutablePixels() {
  if (!renderTarget_) MarkDirty(0, 0, width_, height_);
  return pixels_;
}

std::span<uint8_t> Texture::MutableRows(int y0, int y1) {
  y0 = std::max(y0, 0), y1 = std::min(y1, height_);
  if (renderTarget_ || y1 <= y0) return {};
  MarkDirty(0, y0, width_, y1);
  const size_t row = static_cast<size_t>(width_) * bytesPerPixel();
  return {pixels_.data() + row * static_cast<size_t>(y0), row * static_cast<size_t>(y1 - y0)};
}

bool Texture::WriteRegion(int x, int y, int w, int h, std::span<const uint8_t> data) {
  if (renderTarget_) {
    LogError("texture " + name_ + ": a render target has no CPU pixels to write");
    return false;
  }
  const size_t bpp = bytesPerPixel();
  if (w <= 0 || h <= 0 || data.size() < static_cast<size_t>(w) * h * bpp) {
    LogError("texture " + name_ + ": region data too short for " + std::to_string(w) + "x" + std::to_string(h));
    return false;
  }
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x1 <= x0 || y1 <= y0) return true;  // wholly outside: nothing to do
  for (int row = y0; row < y1; ++row) {
    // Skips the source texels clipped off at the top and left. With x = -2 and w = 4, x0 is 0, so
    // each row starts 2 texels in and copies 2.
    const uint8_t* src = data.data() + (static_cast<size_t>(row - y) * w + (x0 - x)) * bpp;
    std::memcpy(&pixels_[(static_cast<size_t>(row) * width_ + x0) * bpp], src, (x1 - x0) * bpp);
  }
  MarkDirty(x0, y0, x1, y1);
  return true;
}

bool Texture::WriteImage(const Image& image) {
  if (format_ != TextureFormat::Rgba8 || image.width != width_ || image.height != height_) {
    LogError("texture " + name_ + ": picture of another size or format");
    return false;
  }
  return WriteRegion(0, 0, width_, height_, image.rgba);
}

DirtyRect Texture::TakeDirty() { return std::exchange(dirty_, DirtyRect{}); }

bool Texture::IsOpaque() const {
  if (renderTarget_ || format_ == TextureFormat::Index8) return false;
  if (opaqueVersion_ != version_) {
    opaque_ = true;
    const size_t bpp = bytesPerPixel();
    // Alpha is the last byte of a texel: offset 3 of 4 in Rgba8, the only byte in WhiteAlpha8.
    for (size_t i = bpp - 1; i < pixels_.size(); i += bpp)
      if (pixels_[i] != 255) { opaque_ = false; break; }
    opaqueVersion_ = version_;
  }
  return opaque_;
}

}  // namespace plat::render
