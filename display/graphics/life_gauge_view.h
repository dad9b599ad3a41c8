#pragma once
// The gauge view's numbers: the three bars (value = the bar node's x scale, 0..100), the blink
// bar's colour and the brightness. The gauge logic drives only this; drawing reads it.
#include <cstdint>
#include <vector>

namespace kx::nitro {

struct GaugeSprite {
  static constexpr float MinScale = 0, MaxScale = 100;
  float val = 0;
  int colorIndex = 0;
  bool heal = false;
  int brightness = 0;

  void SetVal(float v);
  void AddVal(float v);
  void SetColor(int index, bool healColor) { colorIndex = index, heal = healColor; }
  void ResetColor() { SetColor(0, false); }
  void SetBrightnessVal(int v) { brightness = v; }
  int CurrentBarValue() const { return static_cast<int>(val); }
};

class Lifegauge {
 public:
  static constexpr int MinHP = 0, MaxHP = 100;

  // The colour lists come with the template; an empty list blinks on colour 0.
  explicit Lifegauge(int damageColors = 1, int healColors = 1);

  GaugeSprite HpBar, BlinkBar, Frame;
  std::int16_t CurrentHp = 0;
  std::int16_t ConversionVal = 0;
  float onceConversionVal = 0;

  void SetHp(int hp);
  void InitHpBar(float v);
  void SetDamegeVal(int v);
  void SetHealVal(int v);
  void SetOnceConversionVal(int count);
  void UpdateBarByDamege() { BlinkBar.AddVal(-onceConversionVal); }
  void UpdateBarByHeal() { HpBar.AddVal(onceConversionVal); }
  void AddHp(float v) { HpBar.AddVal(v); }
  void SubHp(float v) { BlinkBar.AddVal(v); }
  void DamegeBlink(std::uint32_t i);
  void HealBlink(std::uint32_t i);
  void BlinkOff();
  void SetBrightnessVal(int v);

 private:
  int damageColors_, healColors_;
};

}  // namespace kx::nitro
