/*
 * Routes each UI event to one check against the configured trigger and hands the sound's number to
 * a handler kept per host; without a handler, Play is silent.
 */
#include "app/widgets/ui_play_sound_custom.h"

#include "platform/host.h"
#include "platform/ui/button.h"

namespace {
struct SoundHook {
  std::function<void(int)> play;
};
}  // namespace

std::function<void(int seId)>& UIPlaySoundCustom::PlaySEHandler() { return plat::Host::Instance().Local<SoundHook>().play; }

void UIPlaySoundCustom::Play() {
  if (auto& f = PlaySEHandler()) f(static_cast<int>(audioID));
}

bool UIPlaySoundCustom::CanPlay() const {
  if (!enabled()) return false;
  auto* b = node()->GetComponent<plat::ui::Button>();
  return b == nullptr || b->isEnabled();
}

void UIPlaySoundCustom::OnEnable() {
  // CanPlay is not asked here, so a disabled button does not mute this trigger.
  if (trigger == Trigger::OnEnable) Play();
}

void UIPlaySoundCustom::OnDisable() {
  if (trigger == Trigger::OnDisable) Play();
}

void UIPlaySoundCustom::OnHover(bool over) {
  // Repeated reports of the same hover state are dropped, so one entry plays once.
  if (trigger == Trigger::OnMouseOver) {
    if (mIsOver == over) return;
    mIsOver = over;
  }
  if (CanPlay() && ((over && trigger == Trigger::OnMouseOver) || (!over && trigger == Trigger::OnMouseOut))) Play();
}

void UIPlaySoundCustom::OnPress(bool pressed) {
  if (CanPlay() && pressed && trigger == Trigger::OnPress) Play();
}

void UIPlaySoundCustom::OnClick() {
  if (CanPlay() && trigger == Trigger::OnClick) Play();
}

// A lost selection counts as the pointer leaving: it plays an OnMouseOut sound, or clears mIsOver
// for OnMouseOver.
void UIPlaySoundCustom::OnSelect(bool selected) {
  // Touch is the only control scheme: a selection gained is not a hover.
  if (CanPlay() && !selected) OnHover(selected);
}
