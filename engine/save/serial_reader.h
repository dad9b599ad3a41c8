#pragma once
// Reads the serial form (serial_form.h) into a fresh record, driven by the live record types'
// Visit: only the expected root type is accepted, and every record must hold exactly the known
// field names in their order, with the expected value types and array lengths. Every count is
// checked against the bytes left before anything is allocated for it. Any departure raises
// SaveFormatError; the caller's records are never touched, since the result is a new record.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/save/save_format_error.h"
#include "engine/save/serial_traits.h"

namespace kx::serial {

class Reader {
 public:
  // Records read through plain pointers are kept alive here; without a keeper such a
  // reference is refused.
  using Keeper = std::vector<std::shared_ptr<void>>;

  template <SerialRecord T>
  static std::unique_ptr<T> Read(std::span<const std::uint8_t> bytes, Keeper* keeper = nullptr) {
    Reader r(bytes, keeper);
    if (bytes.size() < sizeof kMark || std::memcmp(bytes.data(), kMark, sizeof kMark) != 0)
      throw SaveFormatError(SaveFormatErrorKind::Foreign, "no serial form mark");
    r.pos_ = sizeof kMark;
    auto root = std::make_unique<T>();
    r.Record(*root);
    if (r.pos_ != bytes.size())
      r.Fail(SaveFormatErrorKind::TrailingBytes, std::to_string(bytes.size() - r.pos_) + " bytes after the record");
    return root;
  }

  // One field of the record being read: its name must come next in the input.
  template <class T>
  void operator()(std::string_view name, T& value) {
    const std::size_t at = pos_;
    const std::size_t n = Get();
    const std::string_view got = GetText(n);
    if (got != name)
      Fail(SaveFormatErrorKind::WrongField, "field " + Printable(got) + " where " + std::string(name) + " belongs", at);
    Value(value);
  }

 private:
  Reader(std::span<const std::uint8_t> in, Keeper* keeper) : in_(in), keeper_(keeper) {}

  [[noreturn]] void Fail(SaveFormatErrorKind kind, const std::string& what) const { Fail(kind, what, pos_); }
  [[noreturn]] void Fail(SaveFormatErrorKind kind, const std::string& what, std::size_t at) const {
    std::string where = context_.empty() ? std::string("root") : std::string(context_);
    throw SaveFormatError(kind, where + " at byte " + std::to_string(at) + ": " + what);
  }
  static std::string Printable(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 40)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out + "\"";
  }

  std::size_t Left() const { return in_.size() - pos_; }
  void Need(std::size_t n) const {
    if (n > Left()) Fail(SaveFormatErrorKind::Truncated, "ends " + std::to_string(n - Left()) + " bytes early");
  }
  std::uint8_t Get() {
    Need(1);
    return in_[pos_++];
  }
  template <class U>
  U GetLe() {
    Need(sizeof(U));
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(in_[pos_ + i]) << (8 * i));
    pos_ += sizeof(U);
    return v;
  }
  std::string_view GetText(std::size_t n) {
    Need(n);
    std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  void Expect(Tag tag, const char* what) {
    const std::size_t at = pos_;
    const std::uint8_t got = Get();
    if (got != tag)
      Fail(SaveFormatErrorKind::WrongType, std::string("value of tag ") + std::to_string(got) + " where " + what +
                                               " (tag " + std::to_string(tag) + ") belongs", at);
  }
  // Null or present; anything else is a value of the wrong type.
  bool Presence() {
    const std::size_t at = pos_;
    const std::uint8_t got = Get();
    if (got == kNull) return false;
    if (got == kPresent) return true;
    Fail(SaveFormatErrorKind::WrongType, "tag " + std::to_string(got) + " where a reference or null belongs", at);
  }

  template <SerialRecord T>
  void Record(T& record) {
    if (depth_ >= kMaxDepth) Fail(SaveFormatErrorKind::TooDeep, "records nested deeper than " + std::to_string(kMaxDepth));
    const std::size_t at = pos_;
    Expect(kRecord, "a record");
    const std::string_view type = GetText(GetLe<std::uint16_t>());
    if (type != T::kSerialName)
      Fail(SaveFormatErrorKind::WrongType, "record " + Printable(type) + " where " + std::string(T::kSerialName) +
                                               " belongs", at);
    const std::size_t count = GetLe<std::uint16_t>();
    const std::size_t expected = detail::FieldCount(record);
    if (count != expected)
      Fail(SaveFormatErrorKind::WrongLength, std::string(T::kSerialName) + " with " + std::to_string(count) +
                                                 " fields where it has " + std::to_string(expected), at);
    const std::string_view outer = context_;
    context_ = T::kSerialName;
    ++depth_;
    record.Visit(*this);
    --depth_;
    context_ = outer;
  }

  std::size_t Count() {
    Expect(kArray, "an array");
    const std::size_t n = GetLe<std::uint32_t>();
    // Each element takes a byte at least.
    if (n > Left()) Fail(SaveFormatErrorKind::Truncated, std::to_string(n) + " elements in " + std::to_string(Left()) + " bytes");
    return n;
  }

  template <class R>
  void Owned(std::unique_ptr<R>& p) {
    if (!Presence()) return p.reset();
    auto fresh = std::make_unique<R>();
    Record(*fresh);
    p = std::move(fresh);
  }
  template <class R>
  void Owned(std::shared_ptr<R>& p) {
    if (!Presence()) return p.reset();
    auto fresh = std::make_shared<R>();
    Record(*fresh);
    p = std::move(fresh);
  }

  // The target of kind I or later that `kind` names, read into a record the reference keeps.
  template <class Targets, std::size_t I = 1, class Ref>
  void TypedTarget(Ref& ref, std::size_t kind, std::size_t at) {
    if constexpr (I >= std::variant_size_v<Targets>) {
      Fail(SaveFormatErrorKind::BadValue, "reference kind " + std::to_string(kind), at);
    } else {
      if (kind != I) return TypedTarget<Targets, I + 1>(ref, kind, at);
      using R = std::remove_pointer_t<std::variant_alternative_t<I, Targets>>;
      if (!Presence()) Fail(SaveFormatErrorKind::BadValue, "a typed reference of kind " + std::to_string(kind) + " without its record");
      auto fresh = std::make_shared<R>();
      Record(*fresh);
      ref.SetReadTarget(std::move(fresh));
    }
  }

  template <class T>
  void Value(T& v) {
    using namespace detail;
    if constexpr (kIsScalar<T>) {
      Expect(ScalarTag<T>(), "a scalar");
      if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(GetLe<std::make_unsigned_t<std::underlying_type_t<T>>>());
      } else if constexpr (std::is_same_v<T, bool>) {
        const std::uint8_t b = Get();
        if (b > 1) Fail(SaveFormatErrorKind::BadValue, "bool of " + std::to_string(b));
        v = b == 1;
      } else if constexpr (std::is_same_v<T, float>) {
        const std::uint32_t bits = GetLe<std::uint32_t>();
        std::memcpy(&v, &bits, 4);
      } else if constexpr (std::is_same_v<T, double>) {
        const std::uint64_t bits = GetLe<std::uint64_t>();
        std::memcpy(&v, &bits, 8);
      } else {
        v = static_cast<T>(GetLe<std::make_unsigned_t<T>>());
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      Expect(kText, "a text");
      const std::size_t n = GetLe<std::uint32_t>();
      v = std::string(GetText(n));
    } else if constexpr (IsStdArray<T>::value) {
      const std::size_t at = pos_;
      const std::size_t n = Count();
      if (n != v.size())
        Fail(SaveFormatErrorKind::WrongLength, "array of " + std::to_string(n) + " where " + std::to_string(v.size()) +
                                                   " belong", at);
      for (auto& e : v) Value(e);
    } else if constexpr (IsVector<T>::value) {
      const std::size_t at = pos_;
      const std::size_t n = Count();
      // A vector made with its record has its length; one made empty takes what was stored.
      if (!v.empty() && n != v.size())
        Fail(SaveFormatErrorKind::WrongLength, "array of " + std::to_string(n) + " where " + std::to_string(v.size()) +
                                                   " belong", at);
      if (!v.empty()) {
        for (auto& e : v) Value(e);
      } else {
        // Grown as elements arrive, so a hostile count never allocates ahead of the input.
        for (std::size_t i = 0; i < n; ++i) Value(v.emplace_back());
      }
    } else if constexpr (IsOptional<T>::value) {
      if (!Presence()) return v.reset();
      v.emplace();
      Value(*v);
    } else if constexpr (IsUniquePtr<T>::value || IsSharedPtr<T>::value) {
      Owned(v);
    } else if constexpr (SerialTypedRef<T>) {
      const std::size_t at = pos_;
      const std::uint8_t tag = Get();
      if (tag == kNull) {
        v = T{};
        return;
      }
      if (tag != kUInt8) Fail(SaveFormatErrorKind::WrongType, "tag " + std::to_string(tag) + " where a typed reference belongs", at);
      TypedTarget<typename T::SerialTargets>(v, Get(), at);
    } else if constexpr (std::is_pointer_v<T>) {
      using R = std::remove_cv_t<std::remove_pointer_t<T>>;
      if (!Presence()) {
        v = nullptr;
        return;
      }
      if (keeper_ == nullptr) Fail(SaveFormatErrorKind::WrongType, "a reference where this read takes none");
      auto fresh = std::make_shared<R>();
      Record(*fresh);
      keeper_->push_back(fresh);
      v = fresh.get();
    } else {
      Record(v);
    }
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  Keeper* keeper_;
  std::string_view context_;
};

// A new root record read from its serial form; SaveFormatError for anything else.
template <SerialRecord T>
std::unique_ptr<T> Deserialize(std::span<const std::uint8_t> bytes, Reader::Keeper* keeper = nullptr) {
  return Reader::Read<T>(bytes, keeper);
}

}  // namespace kx::serial
