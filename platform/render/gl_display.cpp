#include "platform/render/gl_display.h"

#include <array>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/render/frame_signature.h"

namespace plat::render {

std::unique_ptr<GlDisplay> GlDisplay::Create(std::unique_ptr<GlContext> context, std::string* error) {
  if (!context) return nullptr;
  std::unique_ptr<GlDisplay> d(new GlDisplay);
  d->context_ = std::move(context);
  d->backend_ = std::make_unique<GlBackend>();
  if (!d->backend_->Init(error)) return nullptr;
  return d;
}

std::unique_ptr<GlDisplay> GlDisplay::CreateHeadless(std::string* error) {
  return Create(GlContext::CreateHeadless(error), error);
}

std::unique_ptr<GlDisplay> GlDisplay::CreateForWindow(Window& window, std::string* error) {
  return Create(GlContext::CreateForWindow(window, error), error);
}

GlDisplay::~GlDisplay() {
  // GL objects go while their context is still current.
  if (context_ && context_->MakeCurrent()) backend_.reset();
}

namespace {

// Takes the frame's passes instead of drawing them.
class KeepingBackend final : public RenderBackend {
 public:
  explicit KeepingBackend(std::vector<CameraPass>& out) : out_(out) {}
  void RenderPass(const CameraPass& pass) override { out_.push_back(pass); }

 private:
  std::vector<CameraPass>& out_;
};

// Draws the passes into textures only.
class TexturesOnlyBackend final : public RenderBackend {
 public:
  explicit TexturesOnlyBackend(GlBackend& gl) : gl_(gl) {}
  void BeginFrame() override { gl_.BeginFrame(); }
  void RenderPass(const CameraPass& pass) override {
    if (pass.camera->targetTexture) gl_.RenderPass(pass);
  }

 private:
  GlBackend& gl_;
};

}  // namespace

void GlDisplay::PresentLate(Renderer& renderer) {
  // Off-screen, nothing is shown, so nothing is saved by leaving the screens out.
  if (!context_->HasWindow() || !context_->MakeCurrent()) return Present(renderer);
  TexturesOnlyBackend textures(*backend_);
  renderer.Execute(&textures);
}

void GlDisplay::Present(Renderer& renderer) {
  kept_.clear();
  keptFrom_ = nullptr;
  if (drawOnlyOnRead_ && !context_->HasWindow()) {
    // The passes and post-render hooks run as when drawing; only the GL work waits.
    KeepingBackend keep(kept_);
    renderer.Execute(&keep);
    keptFrom_ = &renderer;
    keptItems_ = renderer.submitted().data();
    keptCount_ = renderer.submitted().size();
    return;
  }
  if (!context_->MakeCurrent()) {
    LogError("GL context lost; frame not drawn");
    renderer.Execute(nullptr);
    return;
  }
  if (!context_->HasWindow()) {
    renderer.Execute(backend_.get());
    return;
  }
  // A screen whose frame did not change keeps its picture: llvmpipe's work for a still screen
  // would otherwise cost about a core at 60 frames a second. Each is drawn again now and then
  // all the same, in case the window system lost what it showed. A frame that draws into render
  // textures is drawn whole (a screen may show what they drew).
  KeepingBackend keep(kept_);
  renderer.Execute(&keep);
  int w = 0, h = 0;
  context_->DrawableSize(w, h);
  std::array<std::vector<CameraPass>, 2> screens;
  bool textures = false;
  for (const auto& pass : kept_) {
    if (pass.camera->targetTexture) textures = true;
    else screens[pass.camera->screen == Screen::Upper ? 0 : 1].push_back(pass);
  }
  const bool again = w != shownW_ || h != shownH_ || textures || unchanged_ + 1 >= kRedrawUnchanged;
  std::array<std::string, 2> frames;
  std::array<bool, 2> draw{true, true};
  for (size_t i = 0; i < 2; ++i) {
    if (!textures) frames[i] = FrameSignature(screens[i]);
    draw[i] = again || frames[i].empty() || frames[i] != shown_[i];
  }
  if (!draw[0] && !draw[1]) {
    ++unchanged_;
    kept_.clear();
    return;
  }
  unchanged_ = draw[0] && draw[1] ? 0 : unchanged_ + 1;
  backend_->BeginFrame();
  if (textures) {
    for (const auto& pass : kept_) backend_->RenderPass(pass);
  } else {
    for (size_t i = 0; i < 2; ++i)
      if (draw[i])
        for (const auto& pass : screens[i]) backend_->RenderPass(pass);
  }
  kept_.clear();
  if (w > 0 && h > 0) backend_->PresentTo(w, h);
  context_->Swap();
  shown_ = std::move(frames);
  shownW_ = w;
  shownH_ = h;
}

Image GlDisplay::ReadScreens() {
  if (!context_->MakeCurrent()) {
    LogError("GL context lost; screens read as black");
    return Image(kScreenUnitsW, 2 * kScreenUnitsH);
  }
  if (keptFrom_) {
    if (keptFrom_->submitted().data() == keptItems_ && keptFrom_->submitted().size() == keptCount_) {
      backend_->BeginFrame();
      for (const auto& pass : kept_) backend_->RenderPass(pass);
    } else {
      LogError("draw items changed after the frame; screens read as last drawn");
    }
    kept_.clear();
    keptFrom_ = nullptr;
  }
  return backend_->ReadScreens();
}

}  // namespace plat::render
