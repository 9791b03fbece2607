#include "core/navigation_hooks.hpp"

#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct Hooks {
  NavigationHooks::NodeCloser closer;
  NavigationHooks::MessagePopupShower popup;
};

Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void NavigationHooks::SetNodeCloser(NodeCloser closer) { Installed().closer = std::move(closer); }

void NavigationHooks::SetMessagePopupShower(MessagePopupShower shower) { Installed().popup = std::move(shower); }

void NavigationHooks::CloseCurrentNode() {
  if (const auto closer = Installed().closer) closer();
}

void NavigationHooks::ShowMessagePopup(UIAlertPopupData data) {
  if (const auto popup = Installed().popup) {
    popup(std::move(data));
    return;
  }
  lv::engine::Debug::LogWarning("[NavigationHooks] No navigator to show the popup: " + data.message);
}

void NavigationHooks::ResetForTests() { Installed() = Hooks{}; }

}  // namespace Lumaville
