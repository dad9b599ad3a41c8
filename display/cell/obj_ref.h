#pragma once
// What an object work's two references (pPrt, pTgt) point at: another object work, a boxed
// 3-vector, a cell registration, a record its owner names by number (a demo's sound table or
// its running record), or a record that has no serial form (a secret lock's record, a 3D
// model, the chronicle work). A save writes the first three with the work and the numbered
// one as its number; a snapshot that reaches one of the others cannot be saved.
//
// A reference does not own what it points at, except a target it was given to keep (a box
// a program makes, or a record read back from a save).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "display/cell/cell_reg_info.h"
#include "display/nitro/fx_records.h"

namespace kx::nitro {

struct OBJ_WORK;

// A 3-vector behind a reference.
struct ObjVec3 {
  VecFx32 v;
  static constexpr std::string_view kSerialName = "VecFx32";
  template <class V>
  void Visit(V& f) {
    f("x", v.x);
    f("y", v.y);
    f("z", v.z);
  }
};

// A record the save names by number instead of writing it: a row of a fixed table, or a
// record of a running demo. Its owner numbers the records and finds them again from the
// number; a number read back from a save points at nothing until its owner does.
struct ObjRecordNo {
  std::uint16_t record = 0;
  std::uint32_t row = 0;
  static constexpr std::string_view kSerialName = "ObjRecordNo";
  template <class V>
  void Visit(V& f) {
    f("record", record);
    f("row", row);
  }
  friend bool operator==(const ObjRecordNo&, const ObjRecordNo&) = default;
};

class ObjRef {
 public:
  // The targets a save holds, by their index in the serial form.
  using SerialTargets = std::variant<std::monostate, OBJ_WORK*, ObjVec3*, VNS_CellRegInfo*, ObjRecordNo*>;

  ObjRef() = default;
  ObjRef(std::nullptr_t) {}
  ObjRef(OBJ_WORK* w) { if (w) target_ = w; }
  ObjRef(ObjVec3* v) { if (v) target_ = v; }
  ObjRef(VNS_CellRegInfo* c) { if (c) target_ = c; }
  ObjRef(ObjRecordNo* n) { if (n) target_ = n; }
  // A target the reference keeps alive (a box it owns, or a record read from a save).
  template <class T>
  static ObjRef Keep(std::shared_ptr<T> p) {
    ObjRef r(p.get());
    r.keep_ = std::move(p);
    return r;
  }
  // A record without a serial form; `what` names it when a save refuses it.
  template <class T>
  static ObjRef Unsaved(T* p, std::string_view what) {
    ObjRef r;
    if (p) r.target_ = Opaque{&kTag<T>, p, what};
    return r;
  }
  // A record its owner names by number `no`; a save writes the number.
  template <class T>
  static ObjRef Numbered(T* p, ObjRecordNo no) {
    ObjRef r;
    if (!p) return r;
    r.target_ = Opaque{&kTag<T>, p, "a numbered record"};
    r.number_ = std::make_shared<ObjRecordNo>(no);
    return r;
  }

  // The target when it is of type T, else none.
  template <class T>
  T* Get() const {
    if constexpr (std::is_same_v<T, OBJ_WORK> || std::is_same_v<T, ObjVec3> || std::is_same_v<T, VNS_CellRegInfo> ||
                  std::is_same_v<T, ObjRecordNo>) {
      auto* p = std::get_if<T*>(&target_);
      return p ? *p : nullptr;
    } else {
      const auto* o = std::get_if<Opaque>(&target_);
      return o && o->tag == &kTag<T> ? static_cast<T*>(o->p) : nullptr;
    }
  }
  OBJ_WORK* Obj() const { return Get<OBJ_WORK>(); }
  // The number of a numbered record, live or read back from a save; none for any other.
  const ObjRecordNo* Number() const;
  explicit operator bool() const { return !std::holds_alternative<std::monostate>(target_); }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.Address() == b.Address(); }
  friend bool operator==(const ObjRef& a, std::nullptr_t) { return !a; }

  // The serial side: the target a save writes, or none when it points at a record without a
  // serial form (UnsavedName then names it).
  std::optional<SerialTargets> SerialTarget() const;
  std::string_view UnsavedName() const;
  // A target read back from a save, kept alive by this reference.
  template <class T>
  void SetReadTarget(std::shared_ptr<T> p) {
    *this = Keep(std::move(p));
  }

 private:
  struct Opaque {
    const void* tag;
    void* p;
    std::string_view what;
  };
  template <class T>
  static constexpr char kTag = 0;
  const void* Address() const;

  std::variant<std::monostate, OBJ_WORK*, ObjVec3*, VNS_CellRegInfo*, ObjRecordNo*, Opaque> target_;
  std::shared_ptr<void> keep_;
  std::shared_ptr<ObjRecordNo> number_;  // a numbered Opaque's number
};

}  // namespace kx::nitro
