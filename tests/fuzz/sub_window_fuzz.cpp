// Fuzz target: arbitrary bytes as a saved sub-window work (every level, button, cursor and
// spare field), restored as a loaded save restores the work, then two seconds of frames with
// touches, keys and requests from the bytes that follow. Nothing may read outside a table,
// hang or fail.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/korvex.h"
#include "platform/log.h"
#include "subwindow/install.h"
#include "tests/support/game_engine.h"

namespace {

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Fills a record field by field, in its stored order, from the input; zeros once it runs out.
struct Filler {
  const std::uint8_t* p;
  std::size_t n;

  std::uint8_t Next() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  template <class T>
  void operator()(const char*, T& v) {
    Fill(v);
  }
  template <class T>
  void Fill(T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      v = Next() & 1;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      std::uint64_t x = 0;
      for (std::size_t i = 0; i < sizeof(T); ++i) x |= std::uint64_t{Next()} << (8 * i);
      v = static_cast<T>(x);
    } else if constexpr (std::is_floating_point_v<T>) {
      v = static_cast<T>(static_cast<std::int8_t>(Next()));
    } else if constexpr (IsArray<T>::value) {
      for (auto& e : v) Fill(e);
    } else if constexpr (IsVector<T>::value) {
      v.resize(Next() % 4);
      for (auto& e : v) Fill(e);
    } else {
      v.Visit(*this);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    return true;
  }();
  (void)quiet;
  // On the heap: the engine is too large for the fuzzer's stack.
  const auto engine = kxtest::MakeEngine();
  Korvex& k = *engine;
  kx::subwindow::Install(k);
  Filler f{data, size};
  // The sub-window step of a restore: the saved work copied in, one level lower, no request.
  kx::engine::SUB_WINDOW_WK saved;
  f.Fill(saved);
  saved.CopyTo(k.SwWk);
  --k.SwWk.stack;
  k.SwWk.req = 0;
  k.Restore().sw_bg_return(k.SwWk, k.SwWk.stack);
  for (int frame = 0; frame < 120; ++frame) {
    const std::uint8_t a = f.Next(), b = f.Next(), c = f.Next();
    kx::engine::TPData touch;
    touch.touch = a & 1;
    touch.x = static_cast<std::uint16_t>(b);
    touch.y = static_cast<std::uint16_t>(c % 192);
    k.TP_Step(touch);
    k.Joy.trg = k.Joy.on = static_cast<std::uint16_t>((a >> 1) & 0x70F);
    k.Mess.status = (a & 0x80) ? Korvex::MES_ST_RT_WAIT : 0;
    if (a & 0x40) k.Sub_window_req(c);
    if ((a & 0x30) == 0x30) k.SwWk.bar_req = b;
    k.Gwk.System_timer = static_cast<std::uint32_t>(frame);
    k.Sub_window_main();
  }
  return 0;
}
