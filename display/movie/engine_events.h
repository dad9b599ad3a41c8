#pragma once
// The engine's update event (raised by the frame driver once before each logical frame) and
// its application-pause event. One pair per host run, so a host started after another has no
// listeners left over.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class EngineEvent {
 public:
  using Token = uint64_t;
  Token Add(std::function<void(Args...)> fn) {
    listeners_.push_back({++last_, std::move(fn)});
    return last_;
  }
  void Remove(Token t) {
    std::erase_if(listeners_, [t](const Listener& l) { return l.token == t; });
  }
  // A listener removed while the event runs is not called after its removal.
  void Raise(Args... args) {
    std::vector<Token> order;
    order.reserve(listeners_.size());
    for (const Listener& l : listeners_) order.push_back(l.token);
    for (Token t : order)
      for (Listener& l : listeners_)
        if (l.token == t) {
          auto fn = l.fn;
          fn(args...);
          break;
        }
  }
  size_t Count() const { return listeners_.size(); }

 private:
  struct Listener {
    Token token;
    std::function<void(Args...)> fn;
  };
  std::vector<Listener> listeners_;
  Token last_ = 0;
};

struct EngineEvents {
  EngineEvent<> UpdateEvent;
  EngineEvent<bool> AppPausedEvent;  // true on pause, false on resume

  // The running host's events.
  static EngineEvents& Current();
};
