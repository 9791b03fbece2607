#pragma once
// CallbackEvent<Args...>: a multicast list of Callback<Args...> that works like a delegate event:
// the same callback may be added several times, Remove takes away its last addition, and a raise
// calls the list as it stood when the raise began (callbacks added or removed meanwhile count from
// the next raise). Main-thread type: no locking.
#include <cstddef>
#include <utility>
#include <vector>

#include "core/callback.hpp"

namespace Lumaville {

template <class... Args>
class CallbackEvent {
 public:
  void Add(Callback<Args...> callback) {
    if (callback) callbacks_.push_back(std::move(callback));
  }
  // Removes the last addition equal to `callback`; false when there is none.
  bool Remove(const Callback<Args...>& callback) {
    for (std::size_t i = callbacks_.size(); i-- > 0;) {
      if (callbacks_[i] == callback) {
        callbacks_.erase(callbacks_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  CallbackEvent& operator+=(Callback<Args...> callback) {
    Add(std::move(callback));
    return *this;
  }
  CallbackEvent& operator-=(const Callback<Args...>& callback) {
    Remove(callback);
    return *this;
  }
  void Clear() { callbacks_.clear(); }

  std::size_t Count() const { return callbacks_.size(); }
  bool HasSubscribers() const { return !callbacks_.empty(); }
  // How many times `callback` is in the list.
  std::size_t CountOf(const Callback<Args...>& callback) const {
    std::size_t n = 0;
    for (const auto& c : callbacks_) n += c == callback ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) const {
    const std::vector<Callback<Args...>> snapshot = callbacks_;
    for (const auto& c : snapshot) c.Invoke(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<Callback<Args...>> callbacks_;
};

}  // namespace Lumaville
