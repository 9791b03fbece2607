#pragma once
// What the folders below the navigator ask of it: opening and closing a navigation node, the game
// restart, and (for core, below the alert state) a message in the alert popup. The navigator (ui)
// sits above them, so it installs these hooks at start-up (SceneNavigator::InstallHooks, from the
// composition root) and they call them; the folders above ui call the navigator directly.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/ui_alert_popup_data.hpp"

namespace Lumaville {

class SlotList;

class NavigationHooks {
 public:
  using NodeOpener = std::function<void(std::string name)>;
  using NodeCloser = std::function<void()>;
  using Restarter = std::function<void()>;
  using MessagePopupShower = std::function<void(UIAlertPopupData data)>;
  // Where the game's restart stands: whether one runs now, and a count that moves on when a
  // restart starts and again when it ends. A request begun at another count than the current one
  // belongs to a game that has since been sent back to the title.
  struct RestartProgress {
    bool restarting = false;
    std::uint64_t epoch = 0;
  };
  using RestartProgressReader = std::function<RestartProgress()>;

  // Installed on the main thread at start-up; an empty function removes the hook.
  static void SetNodeOpener(NodeOpener opener);
  static void SetNodeCloser(NodeCloser closer);
  static void SetRestarter(Restarter restarter);
  static void SetMessagePopupShower(MessagePopupShower shower);
  static void SetRestartProgressReader(RestartProgressReader reader);
  // The opener of a name that is a screen of a feature above ui rather than a node (the wallet's
  // "StorePanel": the premium store on its top-up tab); OpenNode asks it before the navigator.
  static void SetNamedOpener(const std::string& name, std::function<void()> opener);

  // Opens the node by name over the current one; without a navigator a warning is logged.
  static void OpenNode(std::string name);
  // Closes the current navigation node; nothing without a navigator.
  static void CloseCurrentNode();
  // Restarts the game at the splash scene; without a navigator a warning is logged.
  static void RestartGame();
  // The navigator's restart as it stands; without a navigator no restart runs, at count 0.
  static RestartProgress CurrentRestartProgress();
  // Shows the record in the navigator's alert popup; without a navigator a warning with the
  // message is logged.
  static void ShowMessagePopup(UIAlertPopupData data);

  // Removes the hooks (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
