#pragma once
// The engine's one mini-game work slot: it owns the running game's record, and each game reads
// it as its own record type. Nothing in it is saved: a game's work lives from its set-up to its
// exit.
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/log.h"

namespace kx::engine {

// Base of every record the slot holds.
struct SubwWork {
  virtual ~SubwWork() = default;
};

class SubwSlot {
 public:
  // The record when it is a T (or derived from one); none otherwise, also when empty.
  template <class T>
  T* As() const {
    // Games read their work many times a frame: the exact type is a pointer compare.
    if (work_ && typeid(*work_) == typeid(T)) return static_cast<T*>(work_.get());
    return dynamic_cast<T*>(work_.get());
  }
  // Stores the record (none empties the slot); a live record of another type is dropped with a
  // log line, since a game that did not free its work has lost it.
  template <class T>
  T* Put(std::unique_ptr<T> work) {
    T* held = work.get();
    if (work_ && held && typeid(*work_) != typeid(*held))
      plat::LogInfo(std::string("mini-game slot: a live ") + typeid(*work_).name() + " is replaced by a " +
                    typeid(*held).name());
    work_ = std::move(work);
    return held;
  }
  void Reset() { work_.reset(); }
  bool Empty() const { return work_ == nullptr; }

 private:
  std::unique_ptr<SubwWork> work_;
};

}  // namespace kx::engine
