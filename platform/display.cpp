/*
 * Composes the stacked picture from two flat colours, without involving the renderer at all.
 */
#include "platform/display.h"

#include "platform/screen_layout.h"

namespace plat {

Image ClearDisplay::ReadScreens() {
  Image img(kScreenUnitsW, 2 * kScreenUnitsH, upper_);
  img.Fill(lower_, 0, kScreenUnitsH, kScreenUnitsW, kScreenUnitsH);
  return img;
}

}  // namespace plat
