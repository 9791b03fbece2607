#pragma once
// Intrusive doubly-linked lists and an indexed binary heap for the task scheduler's waits. The nodes
// live inside coroutine frames, so registering and withdrawing a wait allocates nothing and a node can
// unlink itself from whatever list holds it (its destructor does).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace lv::engine::detail {

struct ListHook {
  ListHook* prev = nullptr;
  ListHook* next = nullptr;

  ListHook() = default;
  ListHook(const ListHook&) = delete;
  ListHook& operator=(const ListHook&) = delete;

  bool IsLinked() const noexcept { return next != nullptr; }
  void Unlink() noexcept {
    if (next == nullptr) return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
  }
  void LinkBefore(ListHook* pos) noexcept {
    prev = pos->prev;
    next = pos;
    pos->prev->next = this;
    pos->prev = this;
  }
  void LinkAfter(ListHook* pos) noexcept { LinkBefore(pos->next); }
};

// A circular list around a sentinel. Not movable: nodes point at the sentinel.
class IntrusiveList {
 public:
  IntrusiveList() noexcept { head_.prev = head_.next = &head_; }
  IntrusiveList(const IntrusiveList&) = delete;
  IntrusiveList& operator=(const IntrusiveList&) = delete;
  ~IntrusiveList() { Clear(); }

  bool Empty() const noexcept { return head_.next == &head_; }
  ListHook* Front() noexcept { return Empty() ? nullptr : head_.next; }
  ListHook* End() noexcept { return &head_; }
  void PushBack(ListHook* node) noexcept { node->LinkBefore(&head_); }
  ListHook* PopFront() noexcept {
    if (Empty()) return nullptr;
    ListHook* node = head_.next;
    node->Unlink();
    return node;
  }
  // Moves every node to the back of `to`, in order.
  void MoveAllTo(IntrusiveList& to) noexcept {
    if (Empty()) return;
    ListHook* first = head_.next;
    ListHook* last = head_.prev;
    ListHook* tail = to.head_.prev;
    tail->next = first;
    first->prev = tail;
    last->next = &to.head_;
    to.head_.prev = last;
    head_.prev = head_.next = &head_;
  }
  std::size_t Size() const noexcept {
    std::size_t n = 0;
    for (const ListHook* p = head_.next; p != &head_; p = p->next) ++n;
    return n;
  }
  // Unlinks every node (they no longer point at this list).
  void Clear() noexcept {
    while (PopFront() != nullptr) {
    }
  }

 private:
  ListHook head_;
};

inline constexpr std::size_t kNotInHeap = std::numeric_limits<std::size_t>::max();

// A binary min-heap of (key, seq) -> node; each node keeps its position in `heapIndex`, so a wait can
// be withdrawn in O(log n). Equal keys come out in seq order (first in, first out).
template <class Key, class Node>
class WaitHeap {
 public:
  bool Empty() const noexcept { return entries_.empty(); }
  std::size_t Size() const noexcept { return entries_.size(); }
  Node* Top() const noexcept { return entries_.front().node; }
  const Key& TopKey() const noexcept { return entries_.front().key; }
  std::uint64_t TopSeq() const noexcept { return entries_.front().seq; }

  void Push(Node* node, Key key, std::uint64_t seq) {
    entries_.push_back(Entry{key, seq, node});
    node->heapIndex = entries_.size() - 1;
    SiftUp(entries_.size() - 1);
  }
  void Pop() noexcept { Erase(entries_.front().node); }
  void Erase(Node* node) noexcept {
    const std::size_t i = node->heapIndex;
    if (i == kNotInHeap) return;
    node->heapIndex = kNotInHeap;
    const std::size_t last = entries_.size() - 1;
    if (i != last) {
      entries_[i] = entries_[last];
      entries_[i].node->heapIndex = i;
      entries_.pop_back();
      if (!SiftUp(i)) SiftDown(i);
    } else {
      entries_.pop_back();
    }
  }
  // Takes every node out (shutdown); calls f on each.
  template <class F>
  void Drain(F f) {
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) {
      e.node->heapIndex = kNotInHeap;
      f(e.node);
    }
  }

 private:
  struct Entry {
    Key key;
    std::uint64_t seq;
    Node* node;
  };
  static bool Less(const Entry& a, const Entry& b) noexcept {
    return a.key < b.key || (a.key == b.key && a.seq < b.seq);
  }
  void Place(std::size_t i, const Entry& e) noexcept {
    entries_[i] = e;
    e.node->heapIndex = i;
  }
  bool SiftUp(std::size_t i) noexcept {
    const Entry e = entries_[i];
    const std::size_t start = i;
    while (i > 0) {
      const std::size_t parent = (i - 1) / 2;
      if (!Less(e, entries_[parent])) break;
      Place(i, entries_[parent]);
      i = parent;
    }
    Place(i, e);
    return i != start;
  }
  void SiftDown(std::size_t i) noexcept {
    const Entry e = entries_[i];
    const std::size_t n = entries_.size();
    for (;;) {
      std::size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && Less(entries_[child + 1], entries_[child])) ++child;
      if (!Less(entries_[child], e)) break;
      Place(i, entries_[child]);
      i = child;
    }
    Place(i, e);
  }

  std::vector<Entry> entries_;
};

}  // namespace lv::engine::detail
