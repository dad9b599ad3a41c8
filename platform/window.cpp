/*
 * Opens the SDL window that holds two equal screens stacked one above the other, turns SDL events
 * into input events and puts finished pictures on it. Poll takes one layout and maps the pointer
 * and touch positions through it. Pictures go out by one of two routes: ShowImage copies pixels to
 * the window surface, while a GL window needs CreateGlContext first, then MakeGlCurrent before
 * drawing and SwapGl after it. The context belongs to the window and is destroyed before it.
 */
#include "platform/window.h"

#include <SDL.h>

#include <cstring>

namespace plat {
namespace {

// A window pixel in the units of both screens stacked (1024 x 1536), wherever it lies.
Vec2 WindowToStacked(const ScreenLayout& l, Vec2 p) {
  // The upper screen's height alone scales both, because the lower one has the same size. With the
  // upper screen at 0,0 and 512 x 384, the window point 256,576 gives 512,1152, which is in the
  // lower half. Nothing is clamped, so points beside the screens give values outside the range.
  return {(p.x - l.upper.x) / l.upper.width * kScreenUnitsW, (p.y - l.upper.y) / l.upper.height * kScreenUnitsH};
}

}  // namespace

// Answers null on failure, with SDL's text in error when the caller passed one.
std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, std::string* error,
                                       bool gl) {
  // The host takes SIGTERM and SIGINT itself (plat::QuitSignals), with or without a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL counts these initialisations, so the failure path below and the destructor must each undo
  // exactly one.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Halve the window when the desktop is smaller than two full screens.
  SDL_DisplayMode mode;
  // On a desktop 1080 high the limit is 972, so a window 1536 high becomes 768. The size is halved
  // once at most, and kept when the desktop mode cannot be read.
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && height > mode.h * 9 / 10) {
    width /= 2;
    height /= 2;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // SDL reads these attributes when it creates the window, so they have to be set before
  // SDL_CreateWindow.
  if (gl) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The screens are drawn off-screen with their own depth and stencil; the window only
    // receives them scaled.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    flags |= SDL_WINDOW_OPENGL;
  }
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (w == nullptr) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<Window>(new Window(w));
}

Window::~Window() {
  // The context goes first, as releasing it still needs the window.
  DestroyGlContext();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

ScreenLayout Window::Layout() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return ScreenLayout::Fit(w, h);
}

std::vector<InputEvent> Window::Poll() {
  std::vector<InputEvent> out;
  // One layout serves the whole drain; a resize met in the loop changes it only at the next call.
  ScreenLayout layout = Layout();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({InputEvent::Type::Quit, {}});
        break;
      case SDL_WINDOWEVENT:
        // Minimising can raise both events, so the receiver may get Pause twice in a row.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          out.push_back({InputEvent::Type::Pause, {}});
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
          out.push_back({InputEvent::Type::Resume, {}});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches. They are dropped here, or a finger would be
        // reported twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                         WindowToStacked(layout, {float(e.button.x), float(e.button.y)})});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          out.push_back({InputEvent::Type::PointerMove, WindowToStacked(layout, {float(e.motion.x), float(e.motion.y)})});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is pixel
        // 400.
        Vec2 px{e.tfinger.x * w, e.tfinger.y * h};
        out.push_back({e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                       : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                : InputEvent::Type::PointerMove,
                       WindowToStacked(layout, px), Key::Other, static_cast<long long>(e.tfinger.fingerId)});
        if (e.type == SDL_FINGERDOWN) {
          // A press counts as a touch only where the layout yields a lower-screen point. Moves and
          // releases are sent from anywhere, so a drag that leaves the screen still ends; a
          // receiver can therefore see TouchUp without a TouchDown.
          if (auto p = layout.WindowToLower(px)) out.push_back({InputEvent::Type::TouchDown, *p});
        } else {
          out.push_back({e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp : InputEvent::Type::TouchMove,
                         layout.WindowToLowerUnits(px)});
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          // Repeats of a held key are dropped, so one press gives one KeyDown. The break leaves
          // the switch, not the loop.
          if (e.type == SDL_KEYDOWN && e.key.repeat) break;
          out.push_back({e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, {}, Key::Back});
        }
        break;
      default:
        break;
    }
  }
  return out;
}

void Window::ShowImage(const Image& screens) {
  // Fetched anew on each call, because SDL invalidates the surface when the window is resized.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // The surface borrows the image's pixels without copying; the blit only reads them, and freeing
  // the surface leaves them alone.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(screens.rgba.data()), screens.width,
                                                        screens.height, 32, screens.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (src != nullptr) {
    ScreenLayout l = Layout();
    SDL_Rect dst{int(l.upper.x), int(l.upper.y), int(l.upper.width), int(l.upper.height * 2)};
    SDL_BlitScaled(src, nullptr, surface, &dst);
    SDL_FreeSurface(src);
  }
  SDL_UpdateWindowSurface(window_);
}

}  // namespace plat

namespace plat {

bool Window::CreateGlContext(std::string* error) {
  if (glContext_ != nullptr) return true;
  // Creating the context also makes it current, which the swap interval set below depends on.
  SDL_GLContext c = SDL_GL_CreateContext(window_);
  if (c == nullptr) {
    if (error) *error = std::string("no OpenGL ES 3.0 context for the window: ") + SDL_GetError();
    return false;
  }
  glContext_ = c;
  // Pacing is the host's; a blocking swap would add a second clock.
  SDL_GL_SetSwapInterval(0);
  return true;
}

void Window::DestroyGlContext() {
  if (glContext_ == nullptr) return;
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  // Cleared so that a second call, such as the destructor's, does nothing.
  glContext_ = nullptr;
}

bool Window::MakeGlCurrent() {
  if (glContext_ == nullptr) return false;
  if (SDL_GL_GetCurrentContext() == glContext_) return true;
  return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_)) == 0;
}

void Window::SwapGl() { SDL_GL_SwapWindow(window_); }

// On a high-DPI display this can exceed what Size gives, so it is the size to use for GL
// viewports.
void Window::GlDrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

}  // namespace plat
