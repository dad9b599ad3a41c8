#pragma once
// Records that belong to one library but live as long as the engine: the engine holds them
// without knowing their types, each library reaches its own through Get. A record is made
// (value-initialised) on its first use and dropped with the engine; none is saved.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace kx::engine {

class LibraryStates {
 public:
  template <class T>
  T& Get() {
    static const std::size_t index = NextIndex();
    if (index >= held_.size()) held_.resize(index + 1);
    std::unique_ptr<Base>& slot = held_[index];
    if (!slot) slot = std::make_unique<Held<T>>();
    return static_cast<Held<T>*>(slot.get())->value;
  }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <class T>
  struct Held : Base {
    T value{};
  };
  static std::size_t NextIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
  }
  std::vector<std::unique_ptr<Base>> held_;
};

}  // namespace kx::engine
