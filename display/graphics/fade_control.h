#pragma once
// The two fade channels (story screen, touch screen), the special-effect controller and the
// quake's end. Everything is driven by numbers of the global work record, bound here field by
// field, and executed once a logical frame on the register record: FadeControl, FadeControl2
// and SFX_Control, in that order, after the background update.
//
// The engine object takes this in as a base. What it needs of the message works, the
// sub-window work, the swirl and the colour effects comes through FadeLinks.
#include <array>
#include <cstdint>

#include "display/graphics/color_effect_targets.h"
#include "display/nitro/reg_wk.h"

namespace kx::nitro {

struct OBJ_WORK;

// One channel's fields of the global work record.
struct FadeChannelFields {
  std::uint16_t* Fade_object = nullptr;
  std::uint16_t* Fade_status = nullptr;
  std::int16_t* Fade_timer = nullptr;  // the accumulator's tick counter
  std::uint8_t* Fade_time = nullptr;
  std::uint8_t* Fade_speed = nullptr;
  float* FFade_timer = nullptr;  // the accumulator's call counter
};

struct FadeFields {
  FadeChannelFields story, touch;
  std::uint16_t* SpEf_status = nullptr;
  std::uint16_t* SpEf_sw = nullptr;
  std::uint16_t* SpEf_timer = nullptr;
  std::uint8_t* SpEf_time = nullptr;
  std::uint8_t* SpEf_speed = nullptr;
  std::uint32_t* Status_flag0 = nullptr;  // bit 0: screen quake running
  std::int8_t* Quake_x = nullptr;
  std::int8_t* Quake_y = nullptr;
  std::uint16_t* Quake_timer = nullptr;
  std::uint16_t* Bg256_no = nullptr;  // the story background's number
  OBJ_WORK** pPlayerWk = nullptr;     // the speaking character, may hold none
};

// The background offsets the active message work saved when the quake started.
struct QuakeKeep {
  std::uint8_t mes_type = 0;  // not 0: the event window on the touch screen
  std::array<std::uint16_t, 4> keep_h{}, keep_v{};
};

// The colour effects the ramps drive come with the links.
class FadeLinks : public ColorEffectTargets {
 public:
  virtual ~FadeLinks() = default;
  virtual std::uint32_t ActiveMessStatus2() { return 0; }
  virtual std::uint8_t ItemWinStatus() { return 0; }  // the main message work's
  virtual bool SwirlRunning() { return false; }
  virtual std::uint8_t ScanFlag() { return 0; }       // the sub-window work's Scan.flag
  virtual std::uint8_t MosaicBase() { return 0; }     // the main message work's all_work[0]
  virtual QuakeKeep ActiveQuakeKeep() { return {}; }
  virtual int Random255() = 0;                        // uniform 0..254
};

class KorvexFade {
 public:
  static constexpr std::uint16_t SET_NO_FADE = 0, SET_FADE_IN = 1, SET_FADE_OUT = 2, SET_WFADE_IN = 3,
                                 SET_WFADE_OUT = 4, SET_WFADE_OUT_ONE = 5, SET_WFADE_IN2 = 6, SET_MFADE_IN = 7,
                                 SET_MFADE_OUT = 8, SET_MWFADE_IN = 9, SET_MWFADE_OUT = 10;
  static constexpr std::uint16_t SPEFF_MOZAIC_RET = 1, SPEFF_MOZAIC_ON = 2, SPEFF_MONO_ALL = 3,
                                 SPEFF_MONO_ALL_RET = 4, SPEFF_RED_FADEIN = 5, SPEFF_RED_FADEOUT = 6,
                                 SPEFF_MONO_BG = 7, SPEFF_MONO_BG_RET = 8, SPEFF_MONO_OBJ = 9,
                                 SPEFF_MONO_OBJ_RET = 10, SPEFF_BLACK_OBJ = 11, SPEFF_BLACK_OBJ_RET = 12,
                                 SPEFF_SEPIA_BG = 13, SPEFF_SEPIA_BG_RET = 14, SPEFF_SEPIA_ALL = 15,
                                 SPEFF_SEPIA_ALL_RET = 16, SPEFF_SEPIA_OBJ = 17, SPEFF_SEPIA_OBJ_RET = 18,
                                 SPEFF_MOSAIC_CHAR = 19, SPEFF_BLACK_IN = 20, SPEFF_MONO_CHAR = 21,
                                 SPEFF_MONO_CHAR_RET = 22, SPEFF_NEGAPOSI_ALL = 23, SPEFF_NEGAPOSI_ALL_RET = 24;
  static constexpr std::uint16_t SPEFF_STAT_NEGAPOSI = 0xFFFB, SPEFF_STAT_SEPIA = 0xFFFC,
                                 SPEFF_STAT_MONO = 0xFFFD, SPEFF_STAT_REDFADE = 0xFFFE,
                                 SPEFF_STAT_MOSAIC = 0xFFFF;
  static constexpr std::int16_t FADE_TIMER_ENDED = 0x7FFF;
  static constexpr std::uint32_t BE_PALET_MONO = 0x400;

  // Every field must be bound (the player's pointer may hold none); std::invalid_argument otherwise.
  KorvexFade(REG_WK& reg, FadeLinks& links, FadeFields fields);

  void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object);
  void Fade_set2(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object);
  void Fade_fix(int screen);
  void FadeControl();
  void FadeControl2();
  // One call of the step accumulator; true on the tick the fade ends.
  static bool Fade_UpdateBLDY(std::uint8_t time, std::uint16_t& level, std::int16_t& tick, float& calls, int speed);
  static bool Fade_UpdateBRIGHT(std::uint8_t time, std::int16_t& level, std::int16_t& tick, float& calls, int speed,
                                int end);

  void Mosaic_set(std::uint16_t state, std::uint8_t time, std::uint8_t speed);
  void Monochrome_set(std::uint16_t state, std::uint8_t time, std::uint8_t speed);
  void Monochrome_set2(std::uint16_t state, std::uint8_t time, std::uint8_t speed, std::uint16_t mode);
  void SFX_Control();
  void Quake_off();

 private:
  void SetChannel(const FadeChannelFields& c, int screen, std::uint32_t kind, std::uint32_t time,
                  std::uint32_t speed, std::uint32_t object);
  bool StepChannel(const FadeChannelFields& c, std::uint16_t& bldy, std::int16_t& bright);
  void SpEfStep(std::uint16_t state);
  bool PlayerVisible() const;

  REG_WK& reg_;
  FadeLinks& links_;
  FadeFields f_;
};

}  // namespace kx::nitro
