#pragma once
// Frame animation of a sprite: the atlas's sprites whose names start with a prefix, in name
// order, shown at `framesPerSecond` on frame time.
#include <string>
#include <vector>

#include "platform/node.h"

namespace plat::ui {

class Sprite;

class SpriteAnimation : public Component {
 public:
  int framesPerSecond = 30;
  std::string namePrefix;
  bool loop = true;
  bool snap = true;  // pixel-perfect size for each frame

  std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteAnimation>(*this); }

  bool isPlaying() const { return active_; }
  void SetActive(bool on) { active_ = on; }
  int frameIndex() const { return index_; }
  void SetFrameIndex(int i) { index_ = i; }
  const std::vector<std::string>& spriteNames() const { return names_; }
  void RebuildSpriteList();
  Sprite* sprite() const;
  // Shows the sprite of the current index.
  void ShowFrame();
  void ResetToBeginning();

 protected:
  void OnStart() override;
  void OnFrame() override;
  bool active_ = true;
  int index_ = 0;
  std::vector<std::string> names_;

 private:
  double delta_ = 0;
};

}  // namespace plat::ui
