#include "core/navigation_hooks.hpp"

#include <utility>

namespace Lumaville {

namespace {

NavigationHooks::NodeCloser& Installed() {
  static NavigationHooks::NodeCloser closer;
  return closer;
}

}  // namespace

void NavigationHooks::SetNodeCloser(NodeCloser closer) { Installed() = std::move(closer); }

void NavigationHooks::CloseCurrentNode() {
  if (const auto closer = Installed()) closer();
}

void NavigationHooks::ResetForTests() { Installed() = nullptr; }

}  // namespace Lumaville
