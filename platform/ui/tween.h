#pragma once
// Tweens of a widget's alpha or colour and of a node's local position or scale, timed on the
// host's clock (scaled, or real with ignoreTimeScale), and the spring that pulls a node to a
// target. A tween samples from its start time, so N frames of 1/60 s after Begin it shows
// exactly N/60 s of progress, and it ends (value at `to`, onFinished run) in the first frame
// at or past its duration.
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/ui/event_delegate.h"

namespace plat::ui {

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, ExpoIn, ExpoOut, ExpoInOut };
float Evaluate(Ease ease, float t);

class Tweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };
  float duration = 1.0f;
  float delay = 0.0f;
  Ease method = Ease::Linear;
  Style style = Style::Once;
  bool ignoreTimeScale = false;
  std::vector<EventDelegate> onFinished;

  // Progress 0..1 of the last sample.
  float tweenFactor() const { return factor_; }
  bool isPlaying() const { return enabled() && playing_; }
  // Restarts from `from` now.
  void PlayForward();
  void Sample(float factor, bool finished);

 protected:
  void OnEnable() override;
  void OnFrame() override;
  virtual void Apply(float eased) = 0;

 private:
  double Now() const;
  double start_ = 0;
  float factor_ = 0;
  bool playing_ = false;
};

template <class T>
class TweenerOf : public Tweener {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }

  // Adds or reuses the tween on the node, from the current value to `to` over duration.
  template <class V>
  static T* Begin(Node* node, float duration, V to) {
    if (node == nullptr) return nullptr;
    T* t = node->GetComponent<T>();
    if (t == nullptr) t = node->AddComponent<T>();
    t->from = t->Current();
    t->to = to;
    t->duration = duration;
    t->delay = 0;
    t->style = Style::Once;
    t->onFinished.clear();
    t->SetEnabled(true);
    t->PlayForward();
    if (duration <= 0) t->Sample(1.0f, true);
    return t;
  }
};

// The alpha of the node's widget, or of its panel when it has no widget.
class TweenAlpha : public TweenerOf<TweenAlpha> {
 public:
  float from = 1, to = 1;
  float Current() const;
 protected:
  void Apply(float eased) override;
};

// The colour of the node's widget.
class TweenColor : public TweenerOf<TweenColor> {
 public:
  Color from, to;
  Color Current() const;
 protected:
  void Apply(float eased) override;
};

class TweenPosition : public TweenerOf<TweenPosition> {
 public:
  Vec3 from, to;
  Vec3 Current() const { return node()->transform().position; }
 protected:
  void Apply(float eased) override;
};

class TweenScale : public TweenerOf<TweenScale> {
 public:
  Vec3 from{1, 1, 1}, to{1, 1, 1};
  Vec3 Current() const { return node()->transform().scale; }
 protected:
  void Apply(float eased) override;
};

// Pulls the node's local position towards target each frame; snaps and ends when close.
class SpringPosition : public ComponentOf<SpringPosition> {
 public:
  Vec3 target;
  float strength = 10.0f;
  bool ignoreTimeScale = false;
  std::vector<EventDelegate> onFinished;

  static SpringPosition* Begin(Node* node, Vec3 pos, float strength);

 protected:
  void OnFrame() override;
};

// Share of the remaining distance a spring of this strength covers in dt seconds.
float SpringLerp(float strength, float dt);

}  // namespace plat::ui
