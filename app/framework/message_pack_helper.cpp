/*
 * Turns PackValue trees into MessagePack bytes and back, and undoes the mask and zlib compression
 * of packed input. Pack walks the tree recursively into one buffer. Unpack lets the library parse
 * under limits, checks that the whole input was used, and copies the objects into PackValues
 * through FromObject. Parser errors are turned into CorruptDataError, the type the other checks
 * here raise too. For compressed input, Uncompress runs first and its result goes to Unpack.
 */
#include "app/framework/message_pack_helper.h"

#include <msgpack.hpp>

#include <algorithm>
#include <string>

#include "platform/crypto/inflate.h"

using TellunTln::IO::CorruptDataError;

namespace {

void PackInto(msgpack::packer<msgpack::sbuffer>& pk, const PackValue& value) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // Each branch is compiled only for its own type. The last else takes the nested array, so
        // a new alternative in PackValue needs a branch of its own before it.
        if constexpr (std::is_same_v<T, std::monostate>) {
          pk.pack_nil();
        } else if constexpr (std::is_same_v<T, bool>) {
          x ? pk.pack_true() : pk.pack_false();
        } else if constexpr (std::is_same_v<T, int64_t>) {
          pk.pack_int64(x);  // the packer picks the shortest form
        } else if constexpr (std::is_same_v<T, uint64_t>) {
          pk.pack_uint64(x);
        } else if constexpr (std::is_same_v<T, double>) {
          pk.pack_double(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          // The length goes out first and the body must have exactly that many bytes, or a reader
          // would take the following values from the wrong place.
          pk.pack_str(static_cast<uint32_t>(x.size()));
          pk.pack_str_body(x.data(), static_cast<uint32_t>(x.size()));
        } else if constexpr (std::is_same_v<T, PackValue::Bin>) {
          pk.pack_bin(static_cast<uint32_t>(x.size()));
          pk.pack_bin_body(reinterpret_cast<const char*>(x.data()), static_cast<uint32_t>(x.size()));
        } else {
          pk.pack_array(static_cast<uint32_t>(x.size()));
          for (const PackValue& e : x) PackInto(pk, e);
        }
      },
      value.v);
}

// The object's depth is bounded by the unpack limit, so the recursion is too.
PackValue FromObject(const msgpack::object& o) {
  switch (o.type) {
    case msgpack::type::NIL: return PackValue();
    case msgpack::type::BOOLEAN: return PackValue(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
      // Positive numbers that fit become int64_t, so 5 has the same form as a small negative
      // number; from 2^63 upwards the value stays uint64_t.
      if (o.via.u64 <= static_cast<uint64_t>(INT64_MAX)) return PackValue(static_cast<int64_t>(o.via.u64));
      return PackValue(static_cast<uint64_t>(o.via.u64));
    case msgpack::type::NEGATIVE_INTEGER: return PackValue(static_cast<int64_t>(o.via.i64));
    case msgpack::type::FLOAT32:
    // The library holds both float widths as a double in f64.
    case msgpack::type::FLOAT64: return PackValue(o.via.f64);
    // Copied, because the object's memory belongs to the handle in Unpack and goes away with it.
    case msgpack::type::STR: return PackValue(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN: {
      PackValue v;
      v.v = PackValue::Bin(o.via.bin.ptr, o.via.bin.ptr + o.via.bin.size);
      return v;
    }
    case msgpack::type::ARRAY: {
      PackArray a;
      a.reserve(o.via.array.size);
      for (uint32_t i = 0; i < o.via.array.size; ++i) a.push_back(FromObject(o.via.array.ptr[i]));
      return PackValue(std::move(a));
    }
    default: throw CorruptDataError("MessagePack map or extension value where none is stored");
  }
}

}  // namespace

MessagePackHelper::Bytes MessagePackHelper::Pack(const PackValue& value) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> pk(buf);
  PackInto(pk, value);
  const auto* p = reinterpret_cast<const uint8_t*>(buf.data());
  return Bytes(p, p + buf.size());
}

std::optional<PackArray> MessagePackHelper::Unpack(std::span<const uint8_t> data) {
  if (data.size() > kLimits.totalBytes) throw CorruptDataError("MessagePack value too long");
  // Every element takes at least one byte, so no array of a genuine value is longer than the
  // input; the bound keeps a damaged length from making the reader allocate for it.
  const size_t arrays = std::min(kLimits.arraySize, data.size());
  // The zeros refuse maps and extension values while parsing. An empty map has no entries to
  // exceed the limit, so the type checks after parsing turn it away.
  const msgpack::unpack_limit limit(arrays, /*map=*/0, kLimits.textSize, kLimits.textSize, /*ext=*/0,
                                    kLimits.depth);
  msgpack::object_handle handle;
  size_t offset = 0;
  try {
    handle = msgpack::unpack(reinterpret_cast<const char*>(data.data()), data.size(), offset, nullptr, nullptr, limit);
  } catch (const std::exception& e) {
    throw CorruptDataError(std::string("MessagePack: ") + e.what());
  }
  // The parser stops after one value and leaves its end in offset. For the bytes 91 05 00, the
  // array [5] ends at offset 2 while the size is 3, so this throws.
  if (offset != data.size()) throw CorruptDataError("bytes after the MessagePack value");
  const msgpack::object& o = handle.get();
  if (o.type == msgpack::type::NIL) return std::nullopt;
  if (o.type != msgpack::type::ARRAY) throw CorruptDataError("MessagePack value is not an array");
  // The type check above makes the PackArray alternative certain, and the elements are copies that
  // outlive the handle.
  return std::move(std::get<PackArray>(FromObject(o).v));
}

MessagePackHelper::Bytes MessagePackHelper::Uncompress(std::span<const uint8_t> data) {
  if (data.empty()) throw CorruptDataError("compressed value without its flag byte");
  Bytes body(data.begin() + 1, data.end());
  // Exclusive-or with the same mask undoes itself: a stored A4 becomes 01. The flag byte is not
  // part of body and is compared as stored.
  for (uint8_t& b : body) b ^= kCompressMask;
  // This flag marks a body that is masked but not compressed: the input A5 A4 gives the single
  // byte 01 and never reaches the zlib reader.
  if (data[0] == kCompressMask) return body;
  std::optional<Bytes> out = plat::InflateZlib(body, kLimits.totalBytes);
  if (!out) throw CorruptDataError("damaged zlib stream");
  return *out;
}
