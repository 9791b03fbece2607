#pragma once
// MultiTierCache<K,V>: values in use are reference counted (t1); a value whose last holder returns
// it stays idle in an LRU tier (t2) for quick reuse, and only values evicted from that tier are
// released through onExpel. Main-thread type: no lock.
#include <functional>
#include <stdexcept>
#include <utility>

#include "core/key_value_reference_count_cache.hpp"
#include "core/lru_cache.hpp"

namespace Lumaville {

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class MultiTierCache {
 public:
  using ExpelCallback = std::function<void(const K& key, V value)>;

  // onExpel is required (it releases the values): a missing one, like an idle capacity below 1, is
  // refused with std::invalid_argument.
  MultiTierCache(int lruCapacity, ExpelCallback onExpel)
      : t1([this](const K& key, V value) { t2.Add(key, std::move(value)); }),
        t2(lruCapacity, onExpel),
        onExpel(std::move(onExpel)) {
    if (!this->onExpel) throw std::invalid_argument("MultiTierCache needs an onExpel callback");
  }
  // The in-use tier calls back into this object.
  MultiTierCache(const MultiTierCache&) = delete;
  MultiTierCache& operator=(const MultiTierCache&) = delete;

  // Adds the value in use with a count of 1: the caller holds the first reference. A key in use
  // throws like KeyValueReferenceCountCache::Add. An idle value left under the same key is stale
  // now: it is taken out of the idle tier and released through onExpel.
  void Add(const K& key, V value) {
    t1.Add(key, std::move(value));
    V stale{};
    if (t2.TryGetDeleteValueWithoutExpel(key, stale)) onExpel(key, std::move(stale));
  }

  // A value in use is borrowed once more; an idle value moves back in use with a count of 1.
  bool TryBorrow(const K& key, V& value) {
    if (t1.TryBorrow(key, value)) return true;
    if (t2.TryGetDeleteValueWithoutExpel(key, value)) {
      t1.Add(key, value);
      return true;
    }
    return false;  // value holds V's default
  }

  // Gives one reference back; the last return makes the value the most recently used idle value.
  // A key not in use throws like KeyValueReferenceCountCache::Return.
  void Return(const K& key) { t1.Return(key); }

 private:
  KeyValueReferenceCountCache<K, V, Hash, KeyEqual> t1;
  LRUCache<K, V, Hash, KeyEqual> t2;
  ExpelCallback onExpel;
};

}  // namespace Lumaville
