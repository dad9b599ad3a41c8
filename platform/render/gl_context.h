#pragma once
// Where GL draws: a headless EGL context on Mesa's surfaceless platform (no display, no
// GPU needed), or the window's SDL context.
#include <memory>
#include <string>

namespace plat {
class Window;
}

namespace plat::render {

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool MakeCurrent() = 0;
  // Shows the default framebuffer (windows only); headless contexts have none.
  virtual bool HasWindow() const { return false; }
  virtual void Swap() {}
  virtual void DrawableSize(int& w, int& h) const { w = h = 0; }

  static std::unique_ptr<GlContext> CreateHeadless(std::string* error);
  static std::unique_ptr<GlContext> CreateForWindow(Window& window, std::string* error);
};

}  // namespace plat::render
