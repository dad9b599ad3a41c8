/*
 * Sorts a stored field's static type into the kinds the serial form knows and works out the tag
 * byte and size of a scalar, all at compile time. The writer and the reader both branch on these
 * same traits, so a type is encoded and decoded by one rule; changing an answer here changes the
 * file layout for both. Only the field count needs a record at run time.
 */
#pragma once
// What the serializer makes of a field's type; shared by the writer and the reader.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/save/serial_form.h"
#include "engine/save/serial_record.h"

namespace kx::serial::detail {

template <class T> struct IsStdArray : std::false_type {};
template <class E, std::size_t N> struct IsStdArray<std::array<E, N>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class E> struct IsOptional<std::optional<E>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class E> struct IsUniquePtr<std::unique_ptr<E>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class E> struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};

template <class T>
inline constexpr bool kIsScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// The tag of a bool, integer, enumeration (by its underlying type) or floating value.
template <class T>
constexpr Tag ScalarTag() {
  // Enumerations come first because they are not integral types and would fail the assertion
  // below; one over std::uint8_t gets kUInt8.
  if constexpr (std::is_enum_v<T>) {
    return ScalarTag<std::underlying_type_t<T>>();
  } else if constexpr (std::is_same_v<T, bool>) {
    return kBool;
  } else if constexpr (std::is_same_v<T, float>) {
    return kFloat;
  } else if constexpr (std::is_same_v<T, double>) {
    return kDouble;
  } else {
    // long double passes kIsScalar but is stopped here.
    static_assert(std::is_integral_v<T> && sizeof(T) <= 8, "a stored field of a type the serializer does not hold");
    constexpr bool s = std::is_signed_v<T>;
    // Width and signedness choose the tag, not the type's name, so long is stored as kInt32 or
    // kInt64 depending on the platform.
    if constexpr (sizeof(T) == 1) return s ? kInt8 : kUInt8;
    else if constexpr (sizeof(T) == 2) return s ? kInt16 : kUInt16;
    else if constexpr (sizeof(T) == 4) return s ? kInt32 : kUInt32;
    else return s ? kInt64 : kUInt64;
  }
}

template <class T>
constexpr std::size_t ScalarSize() {
  if constexpr (std::is_same_v<T, bool>) return 1;
  else return sizeof(T);
}

// Counts the fields a record visits.
struct FieldCounter {
  std::size_t count = 0;
  template <class T>
  void operator()(std::string_view, T&) { ++count; }
};

// Runs Visit with a visitor that only counts, so no value is read or changed. An array or a nested
// record counts as one field: SlockData gives 15.
template <SerialRecord T>
std::size_t FieldCount(T& record) {
  FieldCounter c;
  record.Visit(c);
  return c.count;
}

}  // namespace kx::serial::detail
