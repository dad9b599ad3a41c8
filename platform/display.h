#pragma once
// What the host presents each displayed frame and reads back for screenshots.
#include <memory>

#include "platform/image.h"

namespace plat {

class Display {
 public:
  virtual ~Display() = default;
  // Draws what was submitted this frame and shows it (in a window, or kept off-screen).
  virtual void Present() = 0;
  // Both screens stacked, upper on top: 1024 x 1536.
  virtual Image ReadScreens() = 0;
};

// Stand-in while nothing draws: both screens cleared to one colour each.
class ClearDisplay final : public Display {
 public:
  explicit ClearDisplay(uint32_t upperRgba = 0x000000FF, uint32_t lowerRgba = 0x000000FF)
      : upper_(upperRgba), lower_(lowerRgba) {}
  void Present() override {}
  Image ReadScreens() override;

 private:
  uint32_t upper_, lower_;
};

}  // namespace plat
