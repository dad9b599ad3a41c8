#pragma once
// The SDL2 window: events become input events in the lower screen's units.
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/screen_layout.h"

struct SDL_Window;

namespace plat {

class Window {
 public:
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, std::string* error);
  ~Window();
  // Drains the window's events.
  std::vector<InputEvent> Poll();
  ScreenLayout Layout() const;
  // Shows a picture of both screens stacked (used until a renderer draws into the window).
  void ShowImage(const Image& screens);
  SDL_Window* sdl() const { return window_; }

 private:
  explicit Window(SDL_Window* w) : window_(w) {}
  SDL_Window* window_;
  bool mouseDown_ = false;
};

}  // namespace plat
