#include "platform/render/gl_display.h"

#include "platform/log.h"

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

void GlDisplay::Present(Renderer& renderer) {
  kept_ = nullptr;
  if (drawOnlyOnRead_ && !context_->HasWindow()) {
    renderer.ExecuteKeeping();
    kept_ = &renderer;
    return;
  }
  if (!context_->MakeCurrent()) {
    LogError("GL context lost; frame not drawn");
    renderer.Execute(nullptr);
    return;
  }
  renderer.Execute(backend_.get());
  if (context_->HasWindow()) {
    int w = 0, h = 0;
    context_->DrawableSize(w, h);
    if (w > 0 && h > 0) backend_->PresentTo(w, h);
    context_->Swap();
  }
}

Image GlDisplay::ReadScreens() {
  if (!context_->MakeCurrent()) {
    LogError("GL context lost; screens read as black");
    return Image(kScreenUnitsW, 2 * kScreenUnitsH);
  }
  if (kept_) kept_->DrawKept(*backend_);
  kept_ = nullptr;
  return backend_->ReadScreens();
}

}  // namespace plat::render
