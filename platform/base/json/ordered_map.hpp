#pragma once
// OrderedMap<K, V>: a map that keeps its entries in insertion order, the order JSON objects are
// read and written in. Replacing a value keeps its position; removing an entry keeps the order of
// the rest. Small maps are searched linearly; from kIndexFrom entries on, a hash index is kept up
// to date on every change, so lookups through a const map never modify it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace lv {

namespace detail {

template <class K>
struct OrderedMapHash {
  std::size_t operator()(const K& key) const { return std::hash<K>{}(key); }
};

template <>
struct OrderedMapHash<std::string> {
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

}  // namespace detail

template <class K, class V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using size_type = std::size_t;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  static constexpr std::size_t kIndexFrom = 16;

  OrderedMap() = default;
  // A key given twice keeps its first position and its last value.
  OrderedMap(std::initializer_list<value_type> items) {
    Reserve(items.size());
    for (const auto& [key, value] : items) Set(key, value);
  }

  iterator begin() noexcept { return entries_.begin(); }
  iterator end() noexcept { return entries_.end(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }
  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }

  std::size_t Count() const noexcept { return entries_.size(); }

  // The value under `key`, or nullptr.
  template <class Q>
  V* Find(const Q& key) {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  template <class Q>
  const V* Find(const Q& key) const {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }

  template <class Q>
  bool ContainsKey(const Q& key) const {
    return IndexOf(key) != npos;
  }

  // The value under `key`; throws std::out_of_range when there is none.
  template <class Q>
  V& At(const Q& key) {
    if (V* v = Find(key)) return *v;
    throw std::out_of_range("OrderedMap: no such key");
  }
  template <class Q>
  const V& At(const Q& key) const {
    if (const V* v = Find(key)) return *v;
    throw std::out_of_range("OrderedMap: no such key");
  }

  // The value under `key`, appending a default-constructed one at the end when there is none.
  V& operator[](const K& key) {
    const std::size_t i = IndexOf(key);
    if (i != npos) return entries_[i].second;
    return Append(K(key), V()).second;
  }

  // Adds the entry at the end unless the key is present; returns whether it was added.
  bool TryAdd(K key, V value) {
    if (IndexOf(key) != npos) return false;
    Append(std::move(key), std::move(value));
    return true;
  }

  // Replaces the value in place when the key is present, otherwise appends the entry.
  V& Set(K key, V value) {
    const std::size_t i = IndexOf(key);
    if (i != npos) {
      entries_[i].second = std::move(value);
      return entries_[i].second;
    }
    return Append(std::move(key), std::move(value)).second;
  }

  // Removes the entry; the others keep their order. Returns whether there was one.
  template <class Q>
  bool Remove(const Q& key) {
    const std::size_t i = IndexOf(key);
    if (i == npos) return false;
    Erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }

  iterator Erase(const_iterator it) {
    const auto at = entries_.erase(it);
    RebuildIndex();
    return at;
  }

  void Clear() noexcept {
    entries_.clear();
    slots_.clear();
  }

  void Reserve(std::size_t n) { entries_.reserve(n); }

  // Bulk filling with keys known to be new and distinct (the keys of one JSON object): each
  // AppendNew adds an entry without looking the key up or indexing it; the guard's end indexes
  // them all at once. Until then lookups do not see the new entries.
  class BulkAppend {
   public:
    explicit BulkAppend(OrderedMap& map) noexcept : map_(&map) {}
    BulkAppend(const BulkAppend&) = delete;
    BulkAppend& operator=(const BulkAppend&) = delete;
    ~BulkAppend() { map_->RebuildIndex(); }
    V& AppendNew(K key, V value) { return map_->entries_.emplace_back(std::move(key), std::move(value)).second; }
    // A value made in its place, to be filled.
    V& AppendNew(K key) {
      return map_->entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::tuple<>())
          .second;
    }

   private:
    OrderedMap* map_;
  };

  // Equal when both hold the same entries in the same order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  template <class Q>
  static std::size_t HashOf(const Q& key) {
    return detail::OrderedMapHash<K>{}(key);
  }

  template <class Q>
  std::size_t IndexOf(const Q& key) const {
    if (slots_.empty()) {
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) return i;
      }
      return npos;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = HashOf(key) & mask;; s = (s + 1) & mask) {
      const std::uint32_t slot = slots_[s];
      if (slot == 0) return npos;
      if (entries_[slot - 1].first == key) return slot - 1;
    }
  }

  value_type& Append(K key, V value) {
    entries_.emplace_back(std::move(key), std::move(value));
    if (slots_.empty()) {
      if (entries_.size() >= kIndexFrom) RebuildIndex();
    } else if (entries_.size() * 2 > slots_.size()) {
      RebuildIndex();
    } else {
      Place(entries_.size() - 1);
    }
    return entries_.back();
  }

  // Slot i holds entry position + 1, 0 when free; at most half the slots are used.
  void Place(std::size_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = HashOf(entries_[position].first) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(position + 1);
  }

  void RebuildIndex() {
    slots_.clear();
    if (entries_.size() < kIndexFrom) return;
    std::size_t capacity = 64;
    while (capacity < entries_.size() * 4) capacity *= 2;
    slots_.assign(capacity, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Place(i);
  }

  std::vector<value_type> entries_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace lv
