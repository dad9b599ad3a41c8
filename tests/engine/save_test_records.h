/*
 * Supplies records that describe themselves to a visitor: Visit hands over each stored name with a
 * reference to its field, so one function can serve reading as well as writing, and the order of
 * the calls is the order of the fields. Tiny is the building block that Rich holds directly, in an
 * array and behind pointers, while Chain and Node link to their own type. BusyRich fills a Rich
 * with edge values.
 */
#pragma once
// Small records in the stored-record convention, for the serializer's tests and fuzz seeds.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxtest {

struct Tiny {
  static constexpr std::string_view kSerialName = "Tiny";
  std::uint8_t a = 1;
  std::int16_t b = -2;
  bool c = true;
  template <class V>
  void Visit(V& v) {
    v("a", a), v("b", b), v("c", c);
  }
  bool operator==(const Tiny&) const = default;
};

// Each link owns the next and a null ends the chain, so its depth is set by the data alone.
struct Chain {
  static constexpr std::string_view kSerialName = "Chain";
  std::unique_ptr<Chain> next;
  template <class V>
  void Visit(V& v) {
    v("next", next);
  }
};

struct Node {
  static constexpr std::string_view kSerialName = "Node";
  std::int32_t id = 0;
  // Not owned: nodes may point at each other or at themselves, and whoever makes them keeps them
  // alive.
  Node* other = nullptr;
  template <class V>
  void Visit(V& v) {
    v("id", id), v("other", other);
  }
};

enum class Mood : std::uint8_t { Calm = 1, Tense = 7 };

// One field of every kind a stored record holds.
struct Rich {
  static constexpr std::string_view kSerialName = "Test::Rich";
  bool flag = false;
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  Mood mood = Mood::Calm;
  std::string text;
  std::array<std::uint16_t, 3> fixed{};
  // Starts with four elements, unlike open, which starts empty.
  std::vector<std::int32_t> sized = std::vector<std::int32_t>(4);
  std::vector<std::string> open;
  Tiny nested;
  std::array<Tiny, 2> records{};
  std::optional<std::string> name;
  std::unique_ptr<Tiny> owned;
  std::shared_ptr<Tiny> shared;
  template <class V>
  void Visit(V& v) {
    v("flag", flag), v("i8", i8), v("u8", u8), v("i16", i16), v("u16", u16), v("i32", i32), v("u32", u32);
    v("i64", i64), v("u64", u64), v("f", f), v("d", d), v("mood", mood), v("text", text), v("fixed", fixed);
    v("sized", sized), v("open", open), v("nested", nested), v("records", records), v("name", name);
    v("owned", owned), v("shared", shared);
  }
};

inline Rich BusyRich() {
  Rich r;
  r.flag = true;
  r.i8 = -128, r.u8 = 255, r.i16 = -32768, r.u16 = 65535;
  // The lowest int is written as a difference because 2147483648 doesn't fit an int.
  r.i32 = -2147483647 - 1, r.u32 = 0xDEADBEEF, r.i64 = -1234567890123LL, r.u64 = 0xFEDCBA9876543210ULL;
  r.f = -1.5f, r.d = 3.141592653589793;
  r.mood = Mood::Tense;
  // Holds a line break and a three-byte UTF-8 character.
  r.text = "line\n\xE2\x80\x9C";
  r.fixed = {1, 2, 0xFFFF};
  r.sized = {-1, 0, 1, 0x7FFFFFFF};
  r.open = {"a", "", "ccc"};
  r.nested = Tiny{9, 10, false};
  r.records = {Tiny{3, -3, true}, Tiny{4, -4, false}};
  r.name = "who";
  r.owned = std::make_unique<Tiny>(Tiny{5, 6, true});
  // Left null on purpose beside the filled owned, so both pointer states occur.
  r.shared = nullptr;
  return r;
}

}  // namespace kxtest
