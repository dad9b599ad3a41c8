#pragma once
// The composite colour effects on the story picture, the speaking character and the courtroom
// desk, as the ramps and the set-background sequence call them. Levels are 0..31 (32 full).
#include <cstdint>

namespace kx::nitro {

class ColorEffectTargets {
 public:
  virtual ~ColorEffectTargets() = default;
  virtual void Bg256_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) = 0;
  virtual void Bg256_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) = 0;
  virtual void Bg256_NegaPosi(std::uint16_t level, std::uint16_t no) = 0;
  virtual void Char_monochrome(std::uint16_t level, std::uint16_t mode) = 0;
  virtual void Char_sepia(std::uint16_t level, std::uint16_t mode) = 0;
  virtual void Char_NegaPosi(std::uint16_t level) = 0;
  virtual void Table_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode) = 0;
  virtual void Table_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode) = 0;
  virtual void Table_NegaPosi(std::uint16_t level) = 0;
};

}  // namespace kx::nitro
