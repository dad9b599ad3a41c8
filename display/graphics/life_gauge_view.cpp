#include "display/graphics/life_gauge_view.h"

#include <algorithm>

namespace kx::nitro {

void GaugeSprite::SetVal(float v) { val = std::clamp(v, MinScale, MaxScale); }
void GaugeSprite::AddVal(float v) { SetVal(val + v); }

Lifegauge::Lifegauge(int damageColors, int healColors)
    : damageColors_(std::max(damageColors, 0)), healColors_(std::max(healColors, 0)) {
  BlinkBar.ResetColor();
}

void Lifegauge::SetHp(int hp) { CurrentHp = static_cast<std::int16_t>(std::clamp(hp, MinHP, MaxHP)); }

void Lifegauge::InitHpBar(float v) {
  HpBar.SetVal(v);
  BlinkBar.SetVal(v);
}

void Lifegauge::SetDamegeVal(int v) {
  ConversionVal = static_cast<std::int16_t>(v);
  if (CurrentHp - v < MinHP) ConversionVal = static_cast<std::int16_t>(CurrentHp - MinHP);
  HpBar.SetVal(static_cast<float>(CurrentHp - ConversionVal));
  BlinkBar.SetColor(0, false);
}

void Lifegauge::SetHealVal(int v) {
  ConversionVal = static_cast<std::int16_t>(v);
  if (CurrentHp + v > MaxHP) ConversionVal = static_cast<std::int16_t>(MaxHP - CurrentHp);
  BlinkBar.SetVal(static_cast<float>(CurrentHp + ConversionVal));
  BlinkBar.SetColor(0, true);
}

void Lifegauge::SetOnceConversionVal(int count) {
  onceConversionVal = count == 0 ? 0.0f : static_cast<float>(ConversionVal) / static_cast<float>(count);
}

void Lifegauge::DamegeBlink(std::uint32_t i) {
  BlinkBar.SetColor(damageColors_ ? static_cast<int>(i % static_cast<std::uint32_t>(damageColors_)) : 0, false);
}

void Lifegauge::HealBlink(std::uint32_t i) {
  BlinkBar.SetColor(healColors_ ? static_cast<int>(i % static_cast<std::uint32_t>(healColors_)) : 0, true);
}

void Lifegauge::BlinkOff() {
  BlinkBar.SetColor(0, false);
  InitHpBar(CurrentHp);
}

void Lifegauge::SetBrightnessVal(int v) {
  HpBar.SetBrightnessVal(v);
  BlinkBar.SetBrightnessVal(v);
  Frame.SetBrightnessVal(v);
}

}  // namespace kx::nitro
