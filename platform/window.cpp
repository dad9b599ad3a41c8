#include "platform/window.h"

#include <SDL.h>

#include <cstring>

namespace plat {

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Halve the window when the desktop is smaller than two full screens.
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && height > mode.h * 9 / 10) {
    width /= 2;
    height /= 2;
  }
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w == nullptr) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(w));
}

Window::~Window() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ScreenLayout Window::Layout() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return ScreenLayout::Fit(w, h);
}

std::vector<InputEvent> Window::Poll() {
  std::vector<InputEvent> out;
  ScreenLayout layout = Layout();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({InputEvent::Type::Quit, {}});
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          out.push_back({InputEvent::Type::Pause, {}});
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
          out.push_back({InputEvent::Type::Resume, {}});
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          if (auto p = layout.WindowToLower({float(e.button.x), float(e.button.y)})) {
            mouseDown_ = true;
            out.push_back({InputEvent::Type::TouchDown, *p});
          }
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          out.push_back({InputEvent::Type::TouchMove,
                         layout.WindowToLowerClamped({float(e.motion.x), float(e.motion.y)})});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          out.push_back({InputEvent::Type::TouchUp,
                         layout.WindowToLowerClamped({float(e.button.x), float(e.button.y)})});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Vec2 px{e.tfinger.x * w, e.tfinger.y * h};
        if (e.type == SDL_FINGERDOWN) {
          if (auto p = layout.WindowToLower(px)) out.push_back({InputEvent::Type::TouchDown, *p});
        } else {
          out.push_back({e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp : InputEvent::Type::TouchMove,
                         layout.WindowToLowerClamped(px)});
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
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
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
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
