/*
 * Holds one process-wide set of callbacks through which lower code reaches the navigator without
 * depending on it. The setters store or clear a callback, and the calling methods look it up at
 * the moment of the call, so installation has to come first for a call to have its effect.
 * OpenNode tries the named openers before the general one. AddSlots lets the slot list ask whether
 * the callbacks are installed and clear them again.
 */
#include "core/navigation_hooks.hpp"

#include "core/slot_list.hpp"

#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

namespace {

struct Hooks {
  NavigationHooks::NodeOpener opener;
  NavigationHooks::NodeCloser closer;
  NavigationHooks::Restarter restarter;
  NavigationHooks::MessagePopupShower popup;
  NavigationHooks::RestartProgressReader restartProgress;
  std::map<std::string, std::function<void()>, std::less<>> named;
};

// Built on the first call, so a setter that runs during static initialisation of another source
// file still finds a constructed object.
Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void NavigationHooks::SetNodeOpener(NodeOpener opener) { Installed().opener = std::move(opener); }

void NavigationHooks::SetNodeCloser(NodeCloser closer) { Installed().closer = std::move(closer); }

void NavigationHooks::SetRestarter(Restarter restarter) { Installed().restarter = std::move(restarter); }

void NavigationHooks::SetMessagePopupShower(MessagePopupShower shower) { Installed().popup = std::move(shower); }

void NavigationHooks::SetRestartProgressReader(RestartProgressReader reader) {
  Installed().restartProgress = std::move(reader);
}

void NavigationHooks::SetNamedOpener(const std::string& name, std::function<void()> opener) {
  // An empty function is erased rather than stored, since OpenNode calls a found entry without
  // testing it.
  if (opener) {
    Installed().named[name] = std::move(opener);
  } else {
    Installed().named.erase(name);
  }
}

void NavigationHooks::OpenNode(std::string name) {
  if (const auto named = Installed().named.find(name); named != Installed().named.end()) {
    // A copy, so the opener may replace or erase its own entry while it runs without destroying
    // the function being executed.
    const std::function<void()> opener = named->second;
    opener();
    return;
  }
  if (const auto opener = Installed().opener) {
    opener(std::move(name));
    return;
  }
  lv::engine::Debug::LogWarning("[NavigationHooks] No navigator to open the node " + name);
}

void NavigationHooks::CloseCurrentNode() {
  if (const auto closer = Installed().closer) closer();
}

void NavigationHooks::RestartGame() {
  if (const auto restarter = Installed().restarter) {
    restarter();
    return;
  }
  lv::engine::Debug::LogWarning("[NavigationHooks] No navigator to restart the game");
}

NavigationHooks::RestartProgress NavigationHooks::CurrentRestartProgress() {
  if (const auto reader = Installed().restartProgress) return reader();
  return RestartProgress{};
}

void NavigationHooks::ShowMessagePopup(UIAlertPopupData data) {
  if (const auto popup = Installed().popup) {
    popup(std::move(data));
    return;
  }
  lv::engine::Debug::LogWarning("[NavigationHooks] No navigator to show the popup: " + data.message);
}

void NavigationHooks::ResetForTests() { Installed() = Hooks{}; }

void NavigationHooks::AddSlots(SlotList& list) {
  list.Add(
      "`NavigationHooks` node opener and closer, restarter, restart progress, message popup", "core",
      "`SceneNavigator::InstallHooks();`",
      [] {
        // The five hooks count as one slot: with four set and one empty it still reads as not
        // installed.
        return Installed().opener && Installed().closer && Installed().restarter && Installed().restartProgress &&
               Installed().popup;
      },
      [] { Installed() = Hooks{}; });
  list.Add("`NavigationHooks` named opener \"StorePanel\"", "core", "`StorePanel::InstallOpeners();`",
           [] { return Installed().named.count("StorePanel") > 0; }, [] { Installed().named.erase("StorePanel"); });
}

}  // namespace Lumaville
