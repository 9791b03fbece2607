#pragma once
// One slot per interface for the player folder's service registries: each holds the installed
// implementation, or the interface's own default (which does nothing or fails clearly).
#include <memory>
#include <utility>

namespace Lumaville::detail {

template <class I>
std::shared_ptr<I>& ServiceSlot() {
  static std::shared_ptr<I> slot = std::make_shared<I>();
  return slot;
}

// Installs impl; none restores the default.
template <class I>
void AssignService(std::shared_ptr<I> impl) {
  ServiceSlot<I>() = impl ? std::move(impl) : std::make_shared<I>();
}

}  // namespace Lumaville::detail
