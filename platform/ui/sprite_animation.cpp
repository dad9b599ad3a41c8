/*
 * Steps a sprite through the atlas sprites that share a name prefix. OnStart builds the sorted
 * name list, OnFrame gathers frame time in delta_ and moves index_ on, and ShowFrame gives the
 * name at index_ to the node's Sprite.
 */
#include "platform/ui/sprite_animation.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/ui/sprite.h"

namespace plat::ui {

Sprite* SpriteAnimation::sprite() const { return node()->GetComponent<Sprite>(); }

void SpriteAnimation::RebuildSpriteList() {
  names_.clear();
  Sprite* s = sprite();
  if (s == nullptr || !s->atlas) return;
  for (auto& [name, r] : s->atlas->sprites())
    if (namePrefix.empty() || name.rfind(namePrefix, 0) == 0) names_.push_back(name);
  std::sort(names_.begin(), names_.end());
}

void SpriteAnimation::ShowFrame() {
  Sprite* s = sprite();
  if (s == nullptr || index_ < 0 || index_ >= int(names_.size())) return;
  s->SetSpriteName(names_[index_]);
  if (snap) s->MakePixelPerfect();
}

void SpriteAnimation::ResetToBeginning() {
  active_ = true;
  index_ = 0;
  delta_ = 0;
  ShowFrame();
}

void SpriteAnimation::OnStart() { RebuildSpriteList(); }

void SpriteAnimation::OnFrame() {
  if (!active_ || names_.size() <= 1 || framesPerSecond <= 0) return;
  delta_ += host().time().deltaTime;
  double rate = 1.0 / framesPerSecond;
  if (rate < delta_) {
    // The remainder is kept for later frames, and one call moves on by one picture at most: at 30
    // a second, a 0.1 s frame leaves about 0.067 s.
    delta_ = rate > 0 ? delta_ - rate : 0;
    if (++index_ >= int(names_.size())) {
      index_ = 0;
      // Without loop the last picture stays shown, though index_ is already back at 0.
      active_ = loop;
    }
    if (active_) ShowFrame();
  }
}

}  // namespace plat::ui
