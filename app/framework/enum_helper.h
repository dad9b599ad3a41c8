#pragma once
// The number of values an enumeration declares. C++ cannot count them, so each enumeration
// that is asked states its count once: KX_ENUM_LENGTH(AppErrorType, 3).
namespace TellunTln {

template <class E>
struct EnumLength;  // no default: an enumeration without a stated count does not compile

class EnumHelper {
 public:
  template <class E>
  static constexpr int Length() { return EnumLength<E>::value; }
};

}  // namespace TellunTln

#define KX_ENUM_LENGTH(Type, N)                         \
  template <>                                           \
  struct TellunTln::EnumLength<Type> {                  \
    static constexpr int value = (N);                   \
  }
