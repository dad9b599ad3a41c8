#pragma once
// The SDL2 window: events become input events in the lower screen's units; the mouse only
// moves the pointer, and the host makes its touches (plat::MouseTouch).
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
  // gl: the window is drawn by OpenGL ES 3.0 (CreateGlContext) instead of ShowImage.
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, std::string* error,
                                        bool gl = false);
  ~Window();
  // Drains the window's events.
  std::vector<InputEvent> Poll();
  ScreenLayout Layout() const;
  // The window's size in pixels.
  void Size(int& w, int& h) const;
  // Shows a picture of both screens stacked (windows without GL).
  void ShowImage(const Image& screens);
  SDL_Window* sdl() const { return window_; }

  // The window's GL ES context (GL windows only).
  bool CreateGlContext(std::string* error);
  void DestroyGlContext();
  bool MakeGlCurrent();
  void SwapGl();
  void GlDrawableSize(int& w, int& h) const;

 private:
  explicit Window(SDL_Window* w) : window_(w) {}
  SDL_Window* window_;
  void* glContext_ = nullptr;  // SDL_GLContext
};

}  // namespace plat
