#pragma once
// The option save, in the file's field order; Clear gives the defaults.
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct SAVE_OPTION {
  static constexpr std::string_view kSerialName = "Korvex::SAVE_OPTION";

  std::uint32_t Check_sum = 0;
  float bgm_volume = 0.7f;
  float se_volume = 0.7f;
  bool vibration_flag = false;
  bool skip_flag = false;  // skip already-read text
  std::int32_t fps = 60;   // 30 or 60

  template <class V>
  void Visit(V& v) {
    v("Check_sum", Check_sum);
    v("bgm_volume", bgm_volume);
    v("se_volume", se_volume);
    v("vibration_flag", vibration_flag);
    v("skip_flag", skip_flag);
    v("fps", fps);
  }

  void Clear() { *this = SAVE_OPTION{}; }
  // What a damaged or foreign file can hold and the game cannot use, each with a log line: a
  // volume outside 0..1 or not a number is replaced by its default; a rate other than 30 or
  // 60 stays in the record and the display runs at 60 (the boot's rate choice).
  void ReplaceUnusable();
  void CopyTo(SAVE_OPTION& d) const {
    d.Check_sum = Check_sum, d.bgm_volume = bgm_volume, d.se_volume = se_volume;
    d.vibration_flag = vibration_flag, d.skip_flag = skip_flag, d.fps = fps;
  }
};

}  // namespace kx::engine
