#include "display/sound/sound_icon.h"

void SoundIcon::OnFrame() {
  // Either may join the scene after the icon does, so both are looked for again until found.
  if (!spriteIcon) spriteIcon = node()->GetComponent<plat::ui::Sprite>();
  if (!parentSlider && node()->parent()) parentSlider = node()->parent()->GetComponent<plat::ui::Slider>();
  plat::ui::Sprite* sprite = spriteIcon.Get();
  plat::ui::Slider* slider = parentSlider.Get();
  if (!sprite || !slider) return;
  const std::string& want = slider->value() != 0 ? soundOn : soundOff;
  // Setting the same name again would rebuild the sprite's quads every frame.
  if (sprite->spriteName() != want) sprite->SetSpriteName(want);
}
