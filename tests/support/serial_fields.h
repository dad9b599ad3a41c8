#pragma once
// Stored records seen through their Visit lists: every stored field flattened to a path and
// a printed value, so two records can be compared field by field with the path of each
// difference, and the field names a record stores, in order.
#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/save/serial_record.h"

namespace kxtest {

struct FieldValue {
  std::string path;
  std::string value;
};

// Pointers to records are written as "null" or "->" followed by the record's fields under
// the pointer's path; a chain of pointers is followed at most `depth` levels.
class FieldFlattener {
 public:
  explicit FieldFlattener(std::vector<FieldValue>& out, std::string prefix = {}, int depth = 2)
      : out_(out), prefix_(std::move(prefix)), depth_(depth) {}

  template <class T>
  void operator()(std::string_view name, T& field) {
    Put(Join(prefix_, name), field);
  }

 private:
  static std::string Join(const std::string& a, std::string_view b) {
    return a.empty() ? std::string(b) : a + "." + std::string(b);
  }
  void Emit(const std::string& path, std::string v) { out_.push_back({path, std::move(v)}); }

  template <class T>
  void Put(const std::string& path, T& f) {
    if constexpr (std::is_same_v<T, bool>) {
      Emit(path, f ? "true" : "false");
    } else if constexpr (std::is_integral_v<T>) {
      Emit(path, std::to_string(static_cast<long long>(f)));
    } else if constexpr (std::is_floating_point_v<T>) {
      std::ostringstream s;
      s.precision(17);
      s << f;
      Emit(path, s.str());
    } else if constexpr (std::is_same_v<T, std::string>) {
      Emit(path, "\"" + f + "\"");
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      Emit(path, f ? "\"" + *f + "\"" : "null");
    } else if constexpr (IsArray<T>::value) {
      for (std::size_t i = 0; i < f.size(); ++i) Put(path + "[" + std::to_string(i) + "]", f[i]);
    } else if constexpr (IsVector<T>::value) {
      Emit(path + ".size", std::to_string(f.size()));
      for (std::size_t i = 0; i < f.size(); ++i) Put(path + "[" + std::to_string(i) + "]", f[i]);
    } else if constexpr (kx::serial::SerialTypedRef<T>) {
      const auto target = f.SerialTarget();
      if (!target) {
        Emit(path, "->(no serial form: " + std::string(f.UnsavedName()) + ")");
        return;
      }
      std::visit(
          [&](auto p) {
            if constexpr (std::is_pointer_v<decltype(p)>) Put(path, p);
            else Emit(path, "null");
          },
          *target);
    } else if constexpr (std::is_pointer_v<T> || IsShared<T>::value) {
      if (!f) {
        Emit(path, "null");
      } else if (depth_ == 0) {
        Emit(path, "->(not followed)");
      } else {
        Emit(path, "->");
        FieldFlattener inner(out_, path, depth_ - 1);
        f->Visit(inner);
      }
    } else {
      static_assert(kx::serial::SerialRecord<T>, "a visited field must be a stored record");
      FieldFlattener inner(out_, path, depth_);
      f.Visit(inner);
    }
  }

  template <class T>
  struct IsArray : std::false_type {};
  template <class T, std::size_t N>
  struct IsArray<std::array<T, N>> : std::true_type {};
  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};
  template <class T>
  struct IsShared : std::false_type {};
  template <class T>
  struct IsShared<std::shared_ptr<T>> : std::true_type {};

  std::vector<FieldValue>& out_;
  std::string prefix_;
  int depth_;
};

template <class R>
std::vector<FieldValue> Flatten(R& record) {
  std::vector<FieldValue> out;
  FieldFlattener f(out);
  record.Visit(f);
  return out;
}

// The differences between two records of one type, one line each: "path: a != b".
template <class R>
std::vector<std::string> CompareFields(R& a, R& b) {
  const auto fa = Flatten(a), fb = Flatten(b);
  std::vector<std::string> diff;
  const std::size_t n = fa.size() < fb.size() ? fa.size() : fb.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (fa[i].path != fb[i].path) {
      diff.push_back("layout differs at " + fa[i].path + " / " + fb[i].path);
      return diff;
    }
    if (fa[i].value != fb[i].value) diff.push_back(fa[i].path + ": " + fa[i].value + " != " + fb[i].value);
  }
  if (fa.size() != fb.size()) diff.push_back("field counts differ");
  return diff;
}

// The names a record visits at its own level, in order.
struct FieldNameCollector {
  std::vector<std::string> names;
  template <class T>
  void operator()(std::string_view name, T&) {
    names.emplace_back(name);
  }
};

template <class R>
std::vector<std::string> FieldNames(R& record) {
  FieldNameCollector c;
  record.Visit(c);
  return c.names;
}

}  // namespace kxtest
