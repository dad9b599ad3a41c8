#pragma once
// The display that draws: executes the renderer's frame with OpenGL ES, off-screen when
// headless, and shows both screens in the window when there is one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/render/gl_backend.h"
#include "platform/render/gl_context.h"

namespace plat::render {

class GlDisplay final : public Display {
 public:
  // nullptr and a reason when no ES 3.0 context can be had.
  static std::unique_ptr<GlDisplay> CreateHeadless(std::string* error);
  static std::unique_ptr<GlDisplay> CreateForWindow(Window& window, std::string* error);
  ~GlDisplay() override;

  void Present(Renderer& renderer) override;
  void PresentLate(Renderer& renderer) override;
  Image ReadScreens() override;
  // Off-screen only: Present keeps the frame, and ReadScreens draws it before reading.
  void DrawOnlyOnRead(bool on) { drawOnlyOnRead_ = on; }
  GlBackend& backend() { return *backend_; }

 private:
  static std::unique_ptr<GlDisplay> Create(std::unique_ptr<GlContext> context, std::string* error);
  GlDisplay() = default;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<GlBackend> backend_;
  bool drawOnlyOnRead_ = false;
  // The last frame's passes while not drawn yet; their batches point into the renderer's
  // items, which stay put until it takes the next item.
  std::vector<CameraPass> kept_;
  const Renderer* keptFrom_ = nullptr;
  const DrawItem* keptItems_ = nullptr;
  size_t keptCount_ = 0;
  // In a window: the last frame shown on each screen, the drawable's size, and the frames since
  // both screens were last drawn.
  static constexpr int kRedrawUnchanged = 30;
  std::array<std::string, 2> shown_;
  int shownW_ = 0, shownH_ = 0;
  int unchanged_ = 0;
};

}  // namespace plat::render
