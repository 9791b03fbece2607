#pragma once
// Disposable: wraps an action as a disposable object, for code that releases something through a
// dispose step (a loaded picture handed to a load action, for instance).
#include <functional>
#include <utility>

#include "base/errors.hpp"

namespace Lumaville {

class Disposable {
 public:
  std::function<void()> onDispose;

  // The action must be set (lv::ArgumentError otherwise).
  explicit Disposable(std::function<void()> action) : onDispose(std::move(action)) {
    if (!onDispose) throw lv::ArgumentError("Disposable: onDispose must not be empty");
  }

  // Runs onDispose; every call runs it again.
  void Dispose() const {
    if (onDispose) onDispose();
  }
};

}  // namespace Lumaville
