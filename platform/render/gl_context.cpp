/*
 * Supplies a current OpenGL ES 3.0 context in one of two ways: built here on EGL without any
 * surface, or made by a window and reached through it. Headless setup runs in one fixed sequence,
 * from display to current context, and its destructor undoes whatever part was reached, so a
 * failed setup simply drops the object. The window variant holds only a reference, so the window
 * has to outlive it.
 */
#include "platform/render/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window.h"

namespace plat::render {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, Clang through __has_feature, which needs an #if
// of its own because other compilers cannot parse the call.
#define KX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_LEAK_CHECKED 1
#endif
#endif

// LeakSanitizer names the library an allocation came from only while it is loaded, and
// eglTerminate unloads the driver: kept loaded, its own leaks match cmake/lsan.supp.
void KeepDriverLoaded() {
#ifdef KX_LEAK_CHECKED
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &drivers);
  // RTLD_NOLOAD loads nothing new, it only finds the library already in memory; RTLD_NODELETE then
  // pins it there for the rest of the process.
  for (const auto& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// eglGetError also resets the error, so this has to run before any other EGL call. A code of
// 0x3003 gives "what (EGL error 0x3003)".
std::string EglError(const char* what) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
  return std::string(what) + buf;
}

class EglHeadless final : public GlContext {
 public:
  ~EglHeadless() override {
    if (display_ != EGL_NO_DISPLAY) {
      // A context that is still current is only marked for deletion, so it is released before
      // being destroyed.
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
      eglTerminate(display_);
    }
  }

  bool Init(std::string* error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return Fail(error, "EGL has no eglGetPlatformDisplayEXT");
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) return Fail(error, EglError("no surfaceless EGL display (is libegl-mesa0 installed?)"));
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      // Cleared so that the destructor does not terminate a display that was never initialized.
      display_ = EGL_NO_DISPLAY;
      return Fail(error, EglError("eglInitialize failed"));
    }
    KeepDriverLoaded();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail(error, EglError("no OpenGL ES in EGL"));
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // No surface type is listed, so EGL looks for configs that can draw to windows and may find
    // none here. The count then stays 0 and the context is created without a config.
    eglChooseConfig(display_, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context_ = eglCreateContext(display_, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return Fail(error, EglError("cannot create an OpenGL ES 3.0 context"));
    if (!MakeCurrent()) return Fail(error, EglError("cannot make the context current"));
    return true;
  }

  bool MakeCurrent() override {
    if (eglGetCurrentContext() == context_) return true;
    // With no surfaces there is no default framebuffer: drawing has to go to framebuffer objects.
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }

 private:
  static bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
};

class WindowContext final : public GlContext {
 public:
  explicit WindowContext(Window& w) : window_(w) {}
  // Takes the GL context down but leaves the window, so GL objects must be deleted earlier.
  ~WindowContext() override { window_.DestroyGlContext(); }
  bool MakeCurrent() override { return window_.MakeGlCurrent(); }
  bool HasWindow() const override { return true; }
  void Swap() override { window_.SwapGl(); }
  void DrawableSize(int& w, int& h) const override { window_.GlDrawableSize(w, h); }

 private:
  Window& window_;
};

}  // namespace

std::unique_ptr<GlContext> GlContext::CreateHeadless(std::string* error) {
  auto c = std::make_unique<EglHeadless>();
  if (!c->Init(error)) return nullptr;
  return c;
}

std::unique_ptr<GlContext> GlContext::CreateForWindow(Window& window, std::string* error) {
  if (!window.CreateGlContext(error)) return nullptr;
  return std::make_unique<WindowContext>(window);
}

}  // namespace plat::render
