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
// or of records, nested records, and pointers to records (a reference, possibly null,
// written with the record it points to).
#include <concepts>
#include <string_view>

namespace kx::serial {

template <class T>
concept SerialRecord = requires {
  { T::kSerialName } -> std::convertible_to<std::string_view>;
};

}  // namespace kx::serial
