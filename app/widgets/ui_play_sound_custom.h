#pragma once
// Plays a sound effect on a UI event (press by default).
#include <functional>

#include "platform/node.h"
#include "platform/ui/touch_receiver.h"

class UIPlaySoundCustom : public plat::ComponentOf<UIPlaySoundCustom>, public plat::ui::TouchReceiver {
 public:
  enum class Trigger : int { OnClick = 0, OnMouseOver, OnMouseOut, OnPress, OnRelease, Custom, OnEnable, OnDisable };
  enum class PlaySE : int { SE_COM_001 = 2, SE_COM_002 = 3, SE_COM_010 = 11, SE_COM_015 = 17, SE_COM_016 = 18 };

  PlaySE audioID = PlaySE::SE_COM_001;
  Trigger trigger = Trigger::OnPress;

  // How a sound effect is played (no fade, no loop): the sound service sets it when it starts;
  // the running host's, so each run starts with none.
  static std::function<void(int seId)>& PlaySEHandler();

  void Play();
  void OnHover(bool over) override;
  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnSelect(bool selected) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool CanPlay() const;
  bool mIsOver = false;
};
