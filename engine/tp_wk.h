#pragma once
// The emulated touch panel: the filtered touch point in 256 x 192 units, its four-state
// machine, and the 32 touch-check rectangles, which hold their handler by name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

struct TP_CHECK_INFO {
  std::uint8_t flag = 0;  // bit 0: slot in use
  std::uint8_t x = 0, y = 0, w = 0, h = 0;
  std::optional<std::string> func;  // the handler's name; none when no handler
  std::uint8_t type = 0;            // 0 click, 1 on, 2 off
  std::array<std::uint8_t, 2> dmy{};

  static constexpr std::string_view kSerialName = "TP_CHECK_INFO";
  template <class V>
  void Visit(V& v) {
    v("flag", flag);
    v("x", x);
    v("y", y);
    v("w", w);
    v("h", h);
    v("func", func);
    v("type", type);
    v("dmy", dmy);
  }

  void Clear() { *this = TP_CHECK_INFO{}; }
  void CopyTo(TP_CHECK_INFO& d) const {
    d.flag = flag, d.x = x, d.y = y, d.w = w, d.h = h, d.func = func, d.type = type;
  }
};

struct TP_WK {
  static constexpr std::uint8_t TP_IDLE = 0, TP_HOLD = 1, TP_RELEASE = 2, TP_TOUCH = 4;
  static constexpr int CHECK_NUM = 32;

  std::uint8_t state = 0;
  std::uint16_t x = 0, y = 0;
  std::uint16_t touch_time = 0;
  std::uint16_t click_x = 0, click_y = 0;
  std::int16_t off_x = 0, off_y = 0;
  std::array<TP_CHECK_INFO, CHECK_NUM> TpCheckInfo;
  std::uint8_t sample_time = 0;
  std::uint16_t count = 0;
  std::uint8_t first_touch = 0;
  std::uint8_t sampling = 0;
  std::uint16_t prev_x = 0, prev_y = 0;
  std::int16_t vec_x = 0, vec_y = 0;
  std::int32_t fake_flag = 0;
  std::int32_t full_x = 0, full_y = 0;  // unclamped; neither saved nor copied

  // The unclamped position stays out of the files.
  static constexpr std::string_view kSerialName = "TP_WK";
  template <class V>
  void Visit(V& v) {
    v("state", state);
    v("x", x);
    v("y", y);
    v("touch_time", touch_time);
    v("click_x", click_x);
    v("click_y", click_y);
    v("off_x", off_x);
    v("off_y", off_y);
    v("TpCheckInfo", TpCheckInfo);
    v("sample_time", sample_time);
    v("count", count);
    v("first_touch", first_touch);
    v("sampling", sampling);
    v("prev_x", prev_x);
    v("prev_y", prev_y);
    v("vec_x", vec_x);
    v("vec_y", vec_y);
    v("fake_flag", fake_flag);
  }

  void Clear();
  void CopyTo(TP_WK& d) const;
};

struct TPData {
  std::uint16_t x = 0, y = 0, touch = 0, validity = 3;
  std::int32_t full_x = 0, full_y = 0;
};

// What the shell hands the engine each frame: the touch in the lower screen's units (1024 x
// 768, y downward), not clamped, so a press in the side frames beside that screen lies below 0
// or past 1023.
struct TouchSample {
  bool touched = false;
  float x = 0, y = 0;
};

struct TPCalibrateParam {
  std::int16_t x0 = 0, y0 = 0, xDotSize = 0, yDotSize = 0;
};

}  // namespace kx::engine
