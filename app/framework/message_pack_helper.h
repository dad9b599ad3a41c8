#pragma once
// The MessagePack front end. Unpacking is bounded (MessagePackHelper::kLimits): a damaged
// or hostile file raises CorruptDataError and never makes the reader allocate without end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/framework/corrupt_data_error.h"
#include "app/framework/pack_value.h"

class MessagePackHelper {
 public:
  using Bytes = std::vector<uint8_t>;

  struct Limits {
    size_t totalBytes;  // the packed input
    size_t depth;       // nested arrays
    size_t arraySize;   // elements in one array (never more than the input has bytes)
    size_t textSize;    // bytes in one text or binary value
  };
  // The largest save holds one element per byte of its record graph; these leave room for
  // many times that.
  static constexpr Limits kLimits{16u << 20, 16, 16u << 20, 1u << 20};

  // One value, shortest encodings. Maps and extension types do not occur in stored files.
  static Bytes Pack(const PackValue& value);

  // nullopt for nil; the array's elements otherwise. Anything else at the top (wrong type),
  // a damaged or truncated value, bytes after it, a map, an extension type or a value past
  // the limits raises CorruptDataError.
  static std::optional<PackArray> Unpack(std::span<const uint8_t> data);

  // Byte 0 is a flag, the rest is combined with kCompressMask by exclusive-or; unless the
  // flag equals the mask, that body is a zlib stream and the result is its contents.
  // Raises CorruptDataError for empty input, a damaged stream or contents past the limit.
  static Bytes Uncompress(std::span<const uint8_t> data);
  static constexpr uint8_t kCompressMask = 0xA5;

  // A new T filled by its Parse with Unpack's result.
  template <class T>
  static T Parse(std::span<const uint8_t> data) {
    T t{};
    std::optional<PackArray> objs = Unpack(data);
    static_cast<IMessagePackParsable&>(t).Parse(objs ? &*objs : nullptr);
    return t;
  }
  // One new T per element, given that element as an array (null when it is not one).
  template <class T>
  static std::vector<T> ParseArrayList(const PackArray& objs) {
    std::vector<T> out;
    out.reserve(objs.size());
    for (const PackValue& v : objs) {
      T t{};
      static_cast<IMessagePackParsable&>(t).Parse(v.AsArray());
      out.push_back(std::move(t));
    }
    return out;
  }
  template <class T>
  static T UncompressAndParse(std::span<const uint8_t> data) {
    return Parse<T>(Uncompress(data));
  }
};
