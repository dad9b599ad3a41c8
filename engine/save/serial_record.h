#pragma once
// How a record takes part in the save files. A stored record declares its type name and
// visits its stored fields in the file's order; the writer and the schema-driven reader
// are both visitors, so one list keeps the two in step:
//
//   struct SAVE_SYS {
//     static constexpr std::string_view kSerialName = "Korvex::SAVE_SYS";
//     template <class V> void Visit(V& v) {
//       v("Check_sum", Check_sum);
//       v("save_title", save_title);
//       ...
//     }
//   };
//
// A derived record visits its base's fields first (GLOBAL_WK calls RoutineNo::Visit).
// Fields left out of the files are simply not visited. Field types a visitor takes: bool,
// 8- to 64-bit integers, float, double, std::string, std::array and std::vector of these
// or of records, nested records, pointers to records (a reference, possibly null,
// written with the record it points to) and typed references (SerialTypedRef).
#include <concepts>
#include <optional>
#include <string_view>

namespace kx::serial {

template <class T>
concept SerialRecord = requires {
  { T::kSerialName } -> std::convertible_to<std::string_view>;
};

// A reference that may point at records of several types (an object work's pPrt and pTgt):
// none, one of the records of its SerialTargets variant (index 0 is none), or a record without
// a serial form, which SerialTarget gives as nullopt and UnsavedName names.
template <class T>
concept SerialTypedRef = requires(const T& t) {
  typename T::SerialTargets;
  { t.SerialTarget() } -> std::same_as<std::optional<typename T::SerialTargets>>;
  { t.UnsavedName() } -> std::convertible_to<std::string_view>;
};

}  // namespace kx::serial
