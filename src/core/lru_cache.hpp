#pragma once
// LRUCache<K,V>: a bounded map that evicts its least recently used entry when full and reports each
// eviction to onExpel. Main-thread type: no lock.
#include <functional>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Lumaville {

template <class K, class V>
struct LRUCacheItem {
  K key;
  V value;
};

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class LRUCache {
 public:
  using ExpelCallback = std::function<void(const K& key, V value)>;

  // A capacity below 1 is refused with std::invalid_argument.
  explicit LRUCache(int capacity, ExpelCallback onExpel = {}) : capacity(capacity), onExpel(std::move(onExpel)) {
    if (capacity < 1) throw std::invalid_argument("LRUCache capacity must be at least 1");
  }

  // The value, or V's default when absent. A hit makes the entry the most recently used.
  V Get(const K& key) {
    V value{};
    TryGetValue(key, value);
    return value;
  }

  // A hit copies the value out and makes the entry the most recently used; a miss gives V's default.
  bool TryGetValue(const K& key, V& value) {
    auto it = cacheMap.find(key);
    if (it == cacheMap.end()) {
      value = V{};
      return false;
    }
    lruList.splice(lruList.end(), lruList, it->second);
    value = it->second->value;
    return true;
  }

  // A hit removes the entry and hands its value out, without onExpel; a miss gives V's default.
  bool TryGetDeleteValueWithoutExpel(const K& key, V& value) {
    auto it = cacheMap.find(key);
    if (it == cacheMap.end()) {
      value = V{};
      return false;
    }
    auto node = it->second;
    cacheMap.erase(it);
    value = std::move(node->value);
    lruList.erase(node);
    return true;
  }

  // Does not change the order.
  bool ContainsKey(const K& key) const { return cacheMap.contains(key); }

  // Inserts the entry as the most recently used. A present key has its old value dropped without
  // onExpel; otherwise a full cache first evicts its least recently used entry.
  void Add(const K& key, V val) {
    auto it = cacheMap.find(key);
    if (it != cacheMap.end()) {
      lruList.erase(it->second);
      cacheMap.erase(it);
    } else if (Count() >= capacity) {
      RemoveFirst();
    }
    lruList.push_back(LRUCacheItem<K, V>{key, std::move(val)});
    cacheMap.emplace(key, std::prev(lruList.end()));
  }

  // Evicts the least recently used entry and reports it to onExpel; an empty cache does nothing.
  void RemoveFirst() {
    if (lruList.empty()) return;
    LRUCacheItem<K, V> first = std::move(lruList.front());
    lruList.pop_front();
    cacheMap.erase(first.key);
    if (onExpel) onExpel(first.key, std::move(first.value));
  }

  int Count() const { return static_cast<int>(cacheMap.size()); }

 private:
  using List = std::list<LRUCacheItem<K, V>>;

  int capacity;
  ExpelCallback onExpel;
  std::unordered_map<K, typename List::iterator, Hash, KeyEqual> cacheMap;
  List lruList;  // least recently used at the front
};

}  // namespace Lumaville
