#pragma once
// MessagePack values as the records see them, and the interfaces of records stored as
// MessagePack arrays.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct PackValue;
using PackArray = std::vector<PackValue>;

struct PackValue {
  using Bin = std::vector<uint8_t>;
  // Integers above INT64_MAX are the only ones kept as uint64_t.
  std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Bin, PackArray> v;

  PackValue() = default;
  PackValue(std::nullptr_t) {}
  PackValue(bool b) : v(b) {}
  PackValue(int i) : v(static_cast<int64_t>(i)) {}
  PackValue(int64_t i) : v(i) {}
  PackValue(uint64_t u) : v(u) {}
  PackValue(double d) : v(d) {}
  PackValue(std::string s) : v(std::move(s)) {}
  PackValue(const char* s) : v(std::string(s)) {}
  PackValue(PackArray a) : v(std::move(a)) {}

  bool IsNil() const { return std::holds_alternative<std::monostate>(v); }
  const PackArray* AsArray() const { return std::get_if<PackArray>(&v); }
  bool operator==(const PackValue&) const = default;
};

// Conversions of a stored element; each throws TellunTln::IO::CorruptDataError for a value
// that has none (a text, an array, a number out of range). Nil converts to 0 and false.
int32_t PackToInt32(const PackValue& value);
bool PackToBoolean(const PackValue& value);  // numbers: non-zero is true

// A record stored as a MessagePack array of its values.
class IMessagePackSerializable {
 public:
  virtual ~IMessagePackSerializable() = default;
  virtual PackArray Pack() const = 0;
  // list is null when the stored element is absent or not an array. Throws
  // CorruptDataError and changes nothing when the stored values do not fit.
  virtual void Unpack(const PackArray* list) = 0;
};

// A record filled from an unpacked value (null for nil).
class IMessagePackParsable {
 public:
  virtual ~IMessagePackParsable() = default;
  virtual void Parse(const PackArray* objs) = 0;
};
