#include "core/navigation_hooks.hpp"

#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct Hooks {
  NavigationHooks::PopupShower shower;
  NavigationHooks::NodeCloser closer;
};

Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void NavigationHooks::SetPopupShower(PopupShower shower) { Installed().shower = std::move(shower); }

void NavigationHooks::SetNodeCloser(NodeCloser closer) { Installed().closer = std::move(closer); }

void NavigationHooks::ShowMessagePopup(const UIAlertPopupData& data) {
  if (const auto shower = Installed().shower) {
    shower(data);
    return;
  }
  lv::engine::Debug::LogWarning("[NavigationHooks] No navigator to show the popup: " + data.message);
}

void NavigationHooks::CloseCurrentNode() {
  if (const auto closer = Installed().closer) closer();
}

void NavigationHooks::ResetForTests() { Installed() = Hooks{}; }

}  // namespace Lumaville
