#pragma once
// An engine event: handlers added and removed at any time, raised in the order added.
#include <functional>
#include <map>

template <class... Args>
class KorvexEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    handlers_[next_] = std::move(h);
    return next_++;
  }
  void Remove(int id) { handlers_.erase(id); }
  bool IsSet() const { return !handlers_.empty(); }
  // A copy: a handler may add or remove others.
  void Invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, h] : copy) h(args...);
  }

 private:
  std::map<int, Handler> handlers_;
  int next_ = 1;
};
