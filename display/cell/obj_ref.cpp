/*
 * Answers what a reference points at by dispatching on its stored variant: the form a save writes,
 * the record number, the refusal name, or the bare address that equality compares.
 */
#include "display/cell/obj_ref.h"

namespace kx::nitro {

std::optional<ObjRef::SerialTargets> ObjRef::SerialTarget() const {
  // The number must be tried first, since a live numbered record is held as Opaque and would
  // otherwise count as unsaveable.
  if (number_) return SerialTargets(number_.get());
  return std::visit(
      [](const auto& t) -> std::optional<SerialTargets> {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, Opaque>) return std::nullopt;
        else return SerialTargets(t);
      },
      target_);
}

const ObjRecordNo* ObjRef::Number() const {
  if (number_) return number_.get();
  return Get<ObjRecordNo>();
}

std::string_view ObjRef::UnsavedName() const {
  const auto* o = std::get_if<Opaque>(&target_);
  return o ? o->what : std::string_view{};
}

const void* ObjRef::Address() const {
  return std::visit(
      [](const auto& t) -> const void* {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, Opaque>) return t.p;
        else return t;
      },
      target_);
}

}  // namespace kx::nitro
