#pragma once
// A bounded cache from keys to values with least-recently-used eviction. Values are
// nullable handles (pointers, shared_ptr, optional); an absent value answers as none.
// A derived cache releases what an item holds in DisposeItem.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/gc.h"

namespace TellunTln {

namespace detail {

template <class T>
bool IsPresent(const T& v) {
  if constexpr (std::is_constructible_v<bool, const T&>) return static_cast<bool>(v);
  else return true;
}

template <class T>
std::string ToText(const T& v) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(v));
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(v);
  } else if constexpr (std::is_pointer_v<T>) {
    return v == nullptr ? std::string() : ToText(*v);
  } else if constexpr (requires { v.get(); *v; }) {
    return v ? ToText(*v) : std::string();  // smart pointers
  } else if constexpr (requires { v.has_value(); *v; }) {
    return v ? ToText(*v) : std::string();
  } else {
    std::ostringstream s;
    s << v;
    return s.str();
  }
}

}  // namespace detail

template <class K, class V>
class TlnLRUCache {
 public:
  struct CacheItem {
    CacheItem(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}
    K Key;
    V Value;
  };

  explicit TlnLRUCache(uint32_t capacity) : capacity_(capacity) {}
  virtual ~TlnLRUCache() = default;  // derived caches call Dispose themselves
  TlnLRUCache(const TlnLRUCache&) = delete;
  TlnLRUCache& operator=(const TlnLRUCache&) = delete;

  uint32_t capacity() const { return capacity_; }
  size_t Count() const { return lruList_.size(); }

  // All values in the order their keys were first stored (not recency order).
  std::vector<V> Values() const {
    std::vector<const Slot*> slots;
    for (auto& [k, s] : cacheMap_) slots.push_back(&s);
    std::sort(slots.begin(), slots.end(), [](const Slot* a, const Slot* b) { return a->order < b->order; });
    std::vector<V> out;
    for (const Slot* s : slots) out.push_back(s->item->Value);
    return out;
  }

  // The value, or none; a hit becomes the most recent item.
  V Get(const K& key) {
    auto it = cacheMap_.find(key);
    if (it == cacheMap_.end()) return V{};
    lruList_.splice(lruList_.end(), lruList_, it->second.item);
    return it->second.item->Value;
  }

  // Get: a hit refreshes too, and a key stored with no value answers false.
  bool Exist(const K& key) { return detail::IsPresent(Get(key)); }

  void Add(const K& key, V value) {
    Remove(key, true);  // replacing a key never evicts another item
    if (capacity_ == 0) {
      // Nothing can be kept: release the value at once.
      CacheItem item(key, std::move(value));
      DisposeItem(item);
      return;
    }
    if (lruList_.size() >= capacity_) RemoveFirstItem();
    lruList_.emplace_back(key, std::move(value));
    cacheMap_.emplace(key, Slot{std::prev(lruList_.end()), nextOrder_++});
  }

  V operator[](const K& key) { return Get(key); }

  void Remove(const K& key, bool bDestroy) {
    auto it = cacheMap_.find(key);
    if (it == cacheMap_.end()) return;
    if (bDestroy) DisposeItem(*it->second.item);
    lruList_.erase(it->second.item);
    cacheMap_.erase(it);
    plat::CollectGarbage();
  }

  void RemoveFirstItem() {
    if (lruList_.empty()) return;
    auto first = lruList_.begin();
    DisposeItem(*first);
    cacheMap_.erase(first->Key);
    lruList_.erase(first);
    plat::CollectGarbage();
  }

  void Clear() {
    for (auto& item : lruList_) DisposeItem(item);
    lruList_.clear();
    cacheMap_.clear();
    plat::CollectGarbage();
  }

  void Dispose() { Clear(); }

  std::string Dump() const {
    std::string s = "now/capacity = " + std::to_string(cacheMap_.size()) + "/" + std::to_string(capacity_) + "\n";
    for (auto& item : lruList_) s += "\t" + detail::ToText(item.Key) + " : " + detail::ToText(item.Value) + "\n";
    return s;
  }

 protected:
  virtual void DisposeItem(CacheItem& /*item*/) {}

 private:
  struct Slot {
    typename std::list<CacheItem>::iterator item;
    uint64_t order;  // when the key was stored, for Values
  };
  uint32_t capacity_;
  std::unordered_map<K, Slot> cacheMap_;
  std::list<CacheItem> lruList_;  // least recent first
  uint64_t nextOrder_ = 0;
};

}  // namespace TellunTln
