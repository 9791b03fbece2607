#pragma once
// KeyValueReferenceCountCache<K,V>: values in use, each with a count of holders; a value leaves the
// cache, through onExpel, when its last holder returns it. Main-thread type: no lock.
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "core/value_text.hpp"

namespace Lumaville {

template <class V>
struct CacheItem {
  int Count = 0;  // the number of holders
  V Value;
};

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class KeyValueReferenceCountCache {
 public:
  using ExpelCallback = std::function<void(const K& key, V value)>;

  explicit KeyValueReferenceCountCache(ExpelCallback onExpel = {}) : onExpel(std::move(onExpel)) {}

  // Inserts with a count of 1: the adder holds the first reference. A present key throws
  // std::logic_error "Key {0} already exist" and changes nothing.
  void Add(const K& key, V value) {
    if (cacheMap.contains(key))
      throw std::logic_error(fmt::format("Key {} already exist", detail::ValueText(key)));
    cacheMap.emplace(key, CacheItem<V>{1, std::move(value)});
  }

  // A hit raises the count by 1 and copies the value out; a miss gives V's default.
  bool TryBorrow(const K& key, V& value) {
    auto it = cacheMap.find(key);
    if (it == cacheMap.end()) {
      value = V{};
      return false;
    }
    ++it->second.Count;
    value = it->second.Value;
    return true;
  }

  // The value with its count raised by 1, or V's default when absent.
  V Borrow(const K& key) {
    V value{};
    TryBorrow(key, value);
    return value;
  }

  // Lowers the count by 1; at 0 removes the entry and calls onExpel(key, value). An absent key
  // throws std::out_of_range "Key {0} not exist" and changes nothing.
  void Return(const K& key) {
    if (!TryReturn(key)) throw std::out_of_range(fmt::format("Key {} not exist", detail::ValueText(key)));
  }

  // As Return, but answers false for an absent key.
  bool TryReturn(const K& key) {
    auto it = cacheMap.find(key);
    if (it == cacheMap.end()) return false;
    if (--it->second.Count > 0) return true;
    K expelledKey = it->first;
    V value = std::move(it->second.Value);
    cacheMap.erase(it);
    if (onExpel) onExpel(expelledKey, std::move(value));
    return true;
  }

  bool ContainsKey(const K& key) const { return cacheMap.contains(key); }
  // The number of holders of the key; 0 when absent.
  int ReferenceCount(const K& key) const {
    auto it = cacheMap.find(key);
    return it == cacheMap.end() ? 0 : it->second.Count;
  }
  // The number of values in use.
  int Count() const { return static_cast<int>(cacheMap.size()); }

 private:
  ExpelCallback onExpel;
  std::unordered_map<K, CacheItem<V>, Hash, KeyEqual> cacheMap;
};

}  // namespace Lumaville
