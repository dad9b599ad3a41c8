#pragma once
// Colour effects on objects and the composite effects on the story picture, the speaking
// character and the courtroom desk. An object keeps its effect by the name of its operation
// ("CLUT_To_Monochrome", "CLUT_To_Sepia", "CLUT_To_NegaPosi") so that it can be applied again
// when its animation changes and saved with it; a name outside these three (a damaged save)
// is logged and ignored. The engine object takes this in as a base.
#include <cstdint>
#include <string>
#include <string_view>

#include "display/graphics/color_effect_targets.h"
#include "display/nitro/korvex_system_layer.h"

namespace kx::nitro {

struct ColorFields {
  std::uint16_t* Bg256_no = nullptr;         // the story background's number
  OBJ_WORK** pPlayerWk = nullptr;            // the speaking character, may hold none
  std::uint8_t* slock_be = nullptr;          // SLOCK_CTRL.be: 1 while a secret lock display is shown
  std::uint8_t* guruguru_status = nullptr;   // GURUGURU_WORK.status: not 0 while a swirl runs
};

class KorvexColor : public ColorEffectTargets {
 public:
  static constexpr std::string_view kMonochrome = "CLUT_To_Monochrome";
  static constexpr std::string_view kSepia = "CLUT_To_Sepia";
  static constexpr std::string_view kNegaPosi = "CLUT_To_NegaPosi";
  static constexpr std::uint32_t BE_OPTION = 0x40000, BE_TRANS = 0x20000000, BE_ALIVE_OR_TRANS = 0x30000000;

  // Every field must be bound (the player's pointer may hold none); std::invalid_argument otherwise.
  KorvexColor(KorvexSystemLayer& layer, ColorFields fields);

  // Object operations; nothing when the object's cell control has no drawer.
  static void CLUT_To_Monochrome(OBJ_WORK& w, std::uint32_t level, std::uint32_t mode);
  static void CLUT_To_Sepia(OBJ_WORK& w, std::uint32_t level, std::uint32_t mode);
  static void CLUT_To_NegaPosi(OBJ_WORK& w, std::uint32_t level, std::uint32_t mode);

  // Applies the operation called name and keeps the name (forgotten at level 0). Nothing for
  // no work; an unknown name is logged and changes nothing.
  void ModulateObjColor(OBJ_WORK* w, std::uint8_t level, std::uint8_t mode, std::string_view name);
  // Every work of the ordering lists whose be_flag holds all of flags.
  void ModulateObjColorB(std::uint32_t flags, std::uint8_t level, std::uint8_t mode, std::string_view name);
  static bool IsKnownEffect(std::string_view name);

  void Bg256_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) override;
  void Bg256_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) override;
  void Bg256_NegaPosi(std::uint16_t level, std::uint16_t no) override;
  void Char_monochrome(std::uint16_t level, std::uint16_t mode) override;
  void Char_sepia(std::uint16_t level, std::uint16_t mode) override;
  void Char_NegaPosi(std::uint16_t level) override;
  void Table_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode) override;
  void Table_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode) override;
  void Table_NegaPosi(std::uint16_t level) override;
  void OBJ_monochrome(std::uint16_t, std::uint16_t) {}
  void OBJ_sepia(std::uint16_t, std::uint16_t) {}
  bool IsPlayerVisible() const;

 private:
  KorvexSystemLayer& layer_;
  ColorFields f_;
};

}  // namespace kx::nitro
