#pragma once
// What the host presents each displayed frame and reads back for screenshots.
#include <memory>

#include "platform/image.h"
#include "platform/render/renderer.h"

namespace plat {

class Display {
 public:
  virtual ~Display() = default;
  // Draws what was submitted to the renderer this frame and shows it (in a window, or
  // kept off-screen).
  virtual void Present(render::Renderer& renderer) = 0;
  // A frame the host is late with: the frame runs as when presented (textures drawn for later
  // frames, hooks), but the screens keep the last picture shown.
  virtual void PresentLate(render::Renderer& renderer) { Present(renderer); }
  // Both screens stacked, upper on top: 1024 x 1536.
  virtual Image ReadScreens() = 0;
};

// Draws nothing: both screens cleared to one colour each. Cameras' post-render hooks still
// run, so what the game does does not depend on having a GPU.
class ClearDisplay final : public Display {
 public:
  explicit ClearDisplay(uint32_t upperRgba = 0x000000FF, uint32_t lowerRgba = 0x000000FF)
      : upper_(upperRgba), lower_(lowerRgba) {}
  void Present(render::Renderer& renderer) override { renderer.Execute(nullptr); }
  Image ReadScreens() override;

 private:
  uint32_t upper_, lower_;
};

}  // namespace plat
