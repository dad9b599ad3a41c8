/*
 * Builds the whole serial form in one growing byte buffer by walking the graph depth first. Record
 * writes a header and passes the writer to the record's Visit, which calls back once per field;
 * Value then picks the encoding from the field's static type and goes back into Record for nested
 * records and references. The field count, the depth and the path of open references are shared by
 * the whole walk, so each level must put them back when it finishes. A failure throws out of the
 * walk, and the caller gets no partial buffer.
 */
#pragma once
// Writes a record graph in the serial form (serial_form.h), driven by each record's Visit.
// A reference is written with the record it points to; a cycle of references, or a typed
// reference to a record without a serial form, cannot be written and fails with
// SaveFormatError (Unserialisable).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/save/save_format_error.h"
#include "engine/save/serial_traits.h"

namespace kx::serial {

class Writer {
 public:
  using Bytes = std::vector<std::uint8_t>;

  template <SerialRecord T>
  static Bytes Write(const T& root) {
    Writer w;
    // Room for 64 KiB spares early regrowth; it is not a limit.
    w.out_.reserve(1 << 16);
    w.out_.insert(w.out_.end(), std::begin(kMark), std::end(kMark));
    w.Record(root);
    return std::move(w.out_);
  }

  // One field of the record being written, as the record's Visit names it.
  template <class T>
  void operator()(std::string_view name, const T& value) {
    // The length goes into a single byte, so a longer name would be cut and misread.
    if (name.size() > 0xFF) Fail("field name longer than 255 bytes: " + std::string(name.substr(0, 32)));
    Put(static_cast<std::uint8_t>(name.size()));
    PutBytes(name);
    Value(value);
    // Counted after the value, when a nested Record has already put this record's own count back.
    ++fields_;
  }

 private:
  Writer() = default;

  [[noreturn]] static void Fail(const std::string& what) {
    throw SaveFormatError(SaveFormatErrorKind::Unserialisable, what);
  }

  void Put(std::uint8_t b) { out_.push_back(b); }
  void PutBytes(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
  // Lowest byte first whatever the host's byte order: 0x1234 goes out as 34 12.
  template <class U>
  void PutLe(U v) {
    std::uint8_t b[sizeof(U)];
    for (std::size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    out_.insert(out_.end(), b, b + sizeof(U));
  }
  void PutCount(std::size_t n) {
    if (n > 0xFFFFFFFFu) Fail("array longer than 2^32 elements");
    PutLe(static_cast<std::uint32_t>(n));
  }

  template <SerialRecord T>
  void Record(const T& record) {
    // The root enters at depth 0, so 48 levels pass and the 49th fails. The reader has the same
    // limit.
    if (depth_ >= kMaxDepth) Fail(std::string(T::kSerialName) + ": records nested too deep");
    const std::string_view type = T::kSerialName;
    Put(kRecord);
    PutLe(static_cast<std::uint16_t>(type.size()));
    PutBytes(type);
    // The field count is known only after Visit, so two zero bytes hold its place. An index is
    // kept, not a pointer, because the buffer may move as it grows.
    const std::size_t countAt = out_.size();
    PutLe(std::uint16_t{0});
    const std::size_t outer = fields_;
    fields_ = 0;
    ++depth_;
    // Visit only reads through the writer.
    const_cast<T&>(record).Visit(*this);
    --depth_;
    if (fields_ > 0xFFFF) Fail(std::string(type) + ": more than 65535 fields");
    // Low byte first, as PutLe would write it: 15 fields become 0F 00.
    out_[countAt] = static_cast<std::uint8_t>(fields_);
    out_[countAt + 1] = static_cast<std::uint8_t>(fields_ >> 8);
    fields_ = outer;
  }

  // Only references still being written are on path_, so a record reached by two sibling
  // references is written twice and read back as two separate records. The root and records nested
  // by value are not on it; a loop through them is caught when one of its references comes up
  // again.
  template <class R>
  void Reference(const R* target) {
    if (target == nullptr) return Put(kNull);
    const void* key = target;
    if (std::find(path_.begin(), path_.end(), key) != path_.end())
      Fail(std::string(R::kSerialName) + ": a reference back to a record being written");
    path_.push_back(key);
    Put(kPresent);
    Record(*target);
    path_.pop_back();
  }

  template <SerialTypedRef T>
  void TypedReference(const T& ref) {
    const auto target = ref.SerialTarget();
    // No value means a target that cannot be stored, which is an error; index 0 means no target,
    // which is stored as null.
    if (!target) Fail(std::string(ref.UnsavedName()) + ": a reference to a record without a serial form");
    if (target->index() == 0) return Put(kNull);
    Put(kUInt8);
    // Index 2 gives the bytes 03 02, then Reference adds 10 and the record.
    Put(static_cast<std::uint8_t>(target->index()));
    std::visit(
        [this](auto p) {
          // Lets the visit compile for an alternative that is not a pointer, such as the one
          // standing for none.
          if constexpr (std::is_pointer_v<decltype(p)>) Reference(p);
        },
        *target);
  }

  template <class T>
  void Value(const T& v) {
    using namespace detail;
    if constexpr (kIsScalar<T>) {
      Put(ScalarTag<T>());
      if constexpr (std::is_enum_v<T>) {
        PutLe(static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(v));
      } else if constexpr (std::is_same_v<T, bool>) {
        Put(v ? 1 : 0);
      } else if constexpr (std::is_same_v<T, float>) {
        std::uint32_t bits;
        // Copying the bits keeps negative zero and NaN payloads. 1.0f is 0x3F800000, stored as 0A
        // 00 00 80 3F.
        std::memcpy(&bits, &v, 4);
        PutLe(bits);
      } else if constexpr (std::is_same_v<T, double>) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        PutLe(bits);
      } else {
        // Going through the unsigned type keeps the two's complement bits: a 16-bit -2 is stored
        // as 04 FE FF.
        PutLe(static_cast<std::make_unsigned_t<T>>(v));
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      Put(kText);
      PutCount(v.size());
      PutBytes(v);
    } else if constexpr (IsStdArray<T>::value || IsVector<T>::value) {
      static_assert(!std::is_same_v<T, std::vector<bool>>, "std::vector<bool> is not stored; use bytes");
      Put(kArray);
      // A fixed array's length is written too, so that the reader can refuse one that differs from
      // its own.
      PutCount(v.size());
      for (const auto& e : v) Value(e);
    } else if constexpr (IsOptional<T>::value) {
      if (!v) return Put(kNull);
      Put(kPresent);
      Value(*v);
    } else if constexpr (IsUniquePtr<T>::value || IsSharedPtr<T>::value) {
      static_assert(SerialRecord<typename T::element_type>, "a reference to a record without a serial form");
      Reference(v.get());
    } else if constexpr (SerialTypedRef<T>) {
      TypedReference(v);
    } else if constexpr (std::is_pointer_v<T>) {
      static_assert(SerialRecord<std::remove_cv_t<std::remove_pointer_t<T>>>,
                    "a reference to a record without a serial form");
      Reference(v);
    } else {
      // A record held by value has no presence byte; its kRecord tag follows the field name
      // directly.
      static_assert(SerialRecord<T>, "a stored field of a type the serializer does not hold");
      Record(v);
    }
  }

  Bytes out_;
  // Fields written so far in the innermost open record.
  std::size_t fields_ = 0;
  int depth_ = 0;
  std::vector<const void*> path_;
};

// The serial form of a record graph; SaveFormatError (Unserialisable) when it has none.
template <SerialRecord T>
std::vector<std::uint8_t> Serialize(const T& root) {
  return Writer::Write(root);
}

}  // namespace kx::serial
