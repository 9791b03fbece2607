#pragma once
// Event<Args...>: a multicast callback list. Add returns a Connection that can remove its handler;
// ScopedConnection removes it when it goes out of scope. Raising is re-entrant: a handler may add or
// remove handlers (itself included) while the event is being raised; handlers added during a raise
// are first called by the next raise. Main-thread type: no locking.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lv {

namespace detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// A handle to one added handler. Copyable; Disconnect is idempotent and safe after the event died.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
  void Disconnect() {
    if (auto c = core_.lock()) c->Remove(id_);
    core_.reset();
  }
  bool Connected() const { return !core_.expired() && id_ != 0; }

 private:
  std::weak_ptr<detail::EventCore> core_;
  std::uint64_t id_ = 0;
};

// Removes its handler when destroyed or reassigned. Move-only.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit by design
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::exchange(o.c_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.Disconnect(); }
  void Disconnect() { c_.Disconnect(); }
  Connection Release() { return std::exchange(c_, {}); }

 private:
  Connection c_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  Connection Add(Handler h) {
    auto id = ++core_->nextId;
    core_->slots.push_back(std::make_shared<Slot>(Slot{id, std::move(h), true}));
    return Connection(core_, id);
  }
  // C#-style spelling for code that reads like "evt += handler".
  Connection operator+=(Handler h) { return Add(std::move(h)); }
  void Remove(Connection& c) { c.Disconnect(); }

  void Invoke(Args... args) const {
    auto core = core_;  // keeps the list alive if a handler destroys the event's owner
    const std::size_t n = core->slots.size();
    ++core->depth;
    struct Leave {
      Core& c;
      ~Leave() {
        if (--c.depth == 0 && c.dirty) c.Compact();
      }
    } leave{*core};
    // A slot stays in the list until the outermost raise has ended (Compact waits for depth 0), and
    // the list itself is held above, so a slot outlives its call even when it removes itself.
    for (std::size_t i = 0; i < n && i < core->slots.size(); ++i) {
      Slot& s = *core->slots[i];
      if (s.alive) s.fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  void Clear() {
    for (auto& s : core_->slots) s->alive = false;
    core_->dirty = true;
    if (core_->depth == 0) core_->Compact();
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (auto& s : core_->slots) n += s->alive ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Slot {
    std::uint64_t id;
    Handler fn;
    bool alive;
  };
  struct Core final : detail::EventCore {
    std::vector<std::shared_ptr<Slot>> slots;
    std::uint64_t nextId = 0;
    int depth = 0;
    bool dirty = false;
    void Remove(std::uint64_t id) override {
      for (auto& s : slots) {
        if (s->id == id && s->alive) {
          s->alive = false;
          dirty = true;
        }
      }
      if (depth == 0) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
      dirty = false;
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace lv
