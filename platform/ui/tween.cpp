/*
 * Runs tweens and the position spring. A tween's OnFrame turns the time since start_ into
 * progress, and Sample eases it and hands it to the subclass's Apply, which writes alpha, colour,
 * position or scale. SpringPosition keeps no start time: each frame it covers the share of the
 * remaining distance that SpringLerp gives, until it is close.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"
#include "platform/ui/panel.h"
#include "platform/ui/widget.h"

namespace plat::ui {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseIn: return t * t;
    case Ease::EaseOut: return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    // The end is tested apart because 2^-10 is about 0.001, not 0; ExpoOut does the same at 1.
    case Ease::ExpoIn: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::ExpoOut: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::ExpoInOut:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
  }
  return t;
}

double Tweener::Now() const {
  const auto& time = host().time();
  return ignoreTimeScale ? time.unscaledTime : time.time;
}

void Tweener::PlayForward() {
  start_ = Now();
  factor_ = 0;
  playing_ = true;
}

void Tweener::OnEnable() {
  // A tween disabled midway is still playing_, so enabling it keeps start_ and the time spent
  // disabled counts as progress.
  if (!playing_) PlayForward();
}

void Tweener::Sample(float factor, bool finished) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  Apply(finished ? 1.0f : Evaluate(method, factor_));
  if (!finished) return;
  // Both flags are cleared before onFinished runs, so a handler that restarts this tween does not
  // have its restart undone here.
  playing_ = false;
  SetEnabled(false);
  Execute(onFinished, node());
}

void Tweener::OnFrame() {
  if (!playing_) return;
  double elapsed = Now() - start_ - delay;
  if (elapsed < 0) return;
  if (duration <= 0) {
    Sample(1, true);
    return;
  }
  double f = elapsed / duration;
  switch (style) {
    case Style::Once:
      // The small tolerance lets rounding in the clock fall short of the duration without costing
      // one more frame.
      if (f >= 1 - 1e-6) Sample(1, true);
      else Sample(float(f), false);
      break;
    case Style::Loop:
      Sample(float(f - std::floor(f)), false);
      break;
    case Style::PingPong: {
      // A full cycle lasts two durations: f = 1.3 is on the way back and samples 0.7.
      double p = std::fmod(f, 2.0);
      Sample(float(p <= 1 ? p : 2 - p), false);
      break;
    }
  }
}

float TweenAlpha::Current() const {
  if (auto* w = node()->GetComponent<Widget>()) return w->color.a;
  if (auto* p = node()->GetComponent<Panel>()) return p->alpha;
  return 1;
}

void TweenAlpha::Apply(float e) {
  float a = Lerp(from, to, e);
  if (auto* w = node()->GetComponent<Widget>()) w->SetAlpha(a);
  else if (auto* p = node()->GetComponent<Panel>()) p->alpha = a;
}

Color TweenColor::Current() const {
  auto* w = node()->GetComponent<Widget>();
  return w ? w->color : Color{1, 1, 1, 1};
}

void TweenColor::Apply(float e) {
  if (auto* w = node()->GetComponent<Widget>())
    w->SetColor({Lerp(from.r, to.r, e), Lerp(from.g, to.g, e), Lerp(from.b, to.b, e), Lerp(from.a, to.a, e)});
}

void TweenPosition::Apply(float e) { node()->transform().position = Lerp(from, to, e); }

void TweenScale::Apply(float e) { node()->transform().scale = Lerp(from, to, e); }

float SpringLerp(float strength, float dt) {
  dt = std::min(dt, 1.0f);
  int ms = static_cast<int>(std::lround(dt * 1000.0f));
  float step = std::clamp(0.001f * strength, 0.0f, 1.0f);
  // The share is compounded for each whole millisecond, which makes the pull nearly independent of
  // the frame rate. Strength 10 over 16 ms gives 1 - 0.99^16, about 0.15.
  return 1.0f - std::pow(1.0f - step, float(ms));
}

SpringPosition* SpringPosition::Begin(Node* node, Vec3 pos, float strength) {
  if (node == nullptr) return nullptr;
  auto* sp = node->GetComponent<SpringPosition>();
  if (sp == nullptr) sp = node->AddComponent<SpringPosition>();
  sp->target = pos;
  sp->strength = strength;
  sp->onFinished.clear();
  sp->SetEnabled(true);
  return sp;
}

void SpringPosition::OnFrame() {
  const auto& t = host().time();
  float dt = float(ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
  Vec3& p = node()->transform().position;
  p = Lerp(p, target, SpringLerp(strength, dt));
  Vec3 d = target - p;
  // The squared distance is compared, so the spring snaps within 0.1 units of the target.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 0.01f) {
    p = target;
    SetEnabled(false);
    Execute(onFinished, node());
  }
}

}  // namespace plat::ui
