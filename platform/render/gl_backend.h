#pragma once
// Executes planned camera passes with OpenGL ES 3.0 on the current context: the two
// emulated screens are off-screen targets of 1024 x 768, read back for screenshots and
// scaled into a window's framebuffer when there is one. Textures are uploaded when their
// change count moved, and only the part that changed.
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/render/renderer.h"
#include "platform/screen_layout.h"

namespace plat::render {

class GlBackend final : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // Needs a current ES 3.0 context; false and a reason when the context lacks something.
  bool Init(std::string* error);
  void BeginFrame() override;
  void RenderPass(const CameraPass& pass) override;
  // Both screens, upper on top: 1024 x 1536.
  Image ReadScreens();
  // Draws both screens into the default framebuffer (drawable pixels), side frames around.
  void PresentTo(int drawableW, int drawableH);

  // Waits until the GPU (llvmpipe's threads) finished every command given so far.
  void Finish();
  // Counts of the last frame, for benchmarks: draw calls and texture uploads.
  int drawCalls() const;
  int uploads() const;
  // Frames drawn into the window so far (a frame run late is not).
  unsigned long long presented() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::render
