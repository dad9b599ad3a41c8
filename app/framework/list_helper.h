#pragma once
// A list used as a queue or a stack. The empty answer is the element type's default value.
#include <vector>

namespace TellunTln {

class ListHelper {
 public:
  template <class C>
  static bool IsEmpty(const C& c) { return c.size() <= 0; }
  template <class T>
  static T Last(const std::vector<T>& list) { return list.empty() ? T{} : list.back(); }
  template <class T, class U>
  static void Enqueue(std::vector<T>& list, U&& item) { list.push_back(std::forward<U>(item)); }
  template <class T, class U>
  static void Push(std::vector<T>& list, U&& item) { list.push_back(std::forward<U>(item)); }
  template <class T>
  static T Dequeue(std::vector<T>& list) {
    if (list.empty()) return T{};
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
  }
  template <class T>
  static T Pop(std::vector<T>& list) {
    if (list.empty()) return T{};
    T last = std::move(list.back());
    list.pop_back();
    return last;
  }
};

}  // namespace TellunTln
