#pragma once
// The icon beside a volume slider: shows the "on" sprite while the slider is above 0 and
// the "off" sprite when it is down to 0.
#include <string>

#include "platform/node.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/weak.h"

class SoundIcon : public plat::ComponentOf<SoundIcon> {
 public:
  std::string soundOn = "Sound_On";
  std::string soundOff = "Sound_Off";
  plat::Weak<plat::ui::Sprite> spriteIcon;
  plat::Weak<plat::ui::Slider> parentSlider;

 protected:
  void OnFrame() override;
};
