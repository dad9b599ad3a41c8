#pragma once
// Handles to nodes and components that game records keep across frames. A handle answers
// null as soon as its target is destroyed, that is from the Destroy call on (of the target or
// of a node above it), as lookups by name do; it never answers a freed object.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace plat {

// The part of a node or component that handles watch. A copy of its owner is a new target,
// so a copy does not share the original's lifetime.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  // Expires when the owner is freed. Made on first use: most objects are never watched.
  std::weak_ptr<const void> Watch() const {
    if (!token_) token_ = std::make_shared<char>();
    return token_;
  }

 private:
  mutable std::shared_ptr<char> token_;
};

// T is Node or a component type.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) : target_(target) {
    if (target != nullptr) life_ = target->lifetime().Watch();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Weak(const Weak<U>& other) : target_(other.target_), life_(other.life_) {}

  // The target, or nullptr once it is destroyed.
  T* Get() const {
    if (target_ == nullptr || life_.expired() || target_->IsDestroyed()) return nullptr;
    return target_;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  void Reset() { *this = Weak(); }
  // Same target, whether or not it still lives.
  friend bool operator==(const Weak& a, const Weak& b) { return a.target_ == b.target_; }

 private:
  template <class U>
  friend class Weak;
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace plat
