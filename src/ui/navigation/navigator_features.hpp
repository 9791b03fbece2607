#pragma once
// NavigatorFeatures: the calls the navigator makes into features built above it (the main-game
// HUD, its chat, the tutorial and guide layers, item details, the channel-select popup, gathering
// minigames, avatar skins) and the questions it asks them, as one interface. The composition root
// installs the client's filler once; each function it does not override keeps the default here:
// a call is skipped with the log line "[SceneNavigator] No feature is registered for <name>;
// skipped" and a query answers what the navigator assumes without the feature. Main thread only.
//
// The functions are const: a filler holds no state of its own, it reaches the features it calls.
#include <functional>
#include <string>
#include <string_view>

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class SlotList;

class NavigationNode;

class NavigatorFeatures {
 public:
  NavigatorFeatures() = default;
  virtual ~NavigatorFeatures() = default;
  NavigatorFeatures(const NavigatorFeatures&) = delete;
  NavigatorFeatures& operator=(const NavigatorFeatures&) = delete;

  // ---- calls
  // The main-game HUD opens (the prompt chain's main-UI step once the main scene is ready).
  virtual void OpenMainGameUi() const;
  // Every chat box of the HUD's chat panel is refreshed.
  virtual void UpdateAllChatBoxes() const;
  // A panel closed: the item-icon skins of the avatar are released.
  virtual void ReleaseAllItemIconSkin() const;
  // The common item detail popup of an item or NPC id.
  virtual void ShowItemDetailPopup(const std::string& itemId) const;
  // The top panel, a gathering minigame, resized for the chat.
  virtual void SetMinigameNodeForChat(NavigationNode* panel, bool isOpen) const;
  // The guide layer: shows its focus on the target, hides, resets.
  virtual void ShowGuidePanel(lv::engine::GameObject* target, std::function<void()> onFinish, bool withArrow,
                              bool withFocusCircle) const;
  virtual void HideGuidePanel() const;
  virtual void ResetGuideUi() const;
  // The tutorial layer hides; without one nothing is there to hide, so nothing is logged.
  virtual void HideTutorial() const;
  // The channel-select popup closes as its close button does.
  virtual void CloseChannelSelectPopup() const;

  // ---- queries (the defaults answer false)
  // The main-scene controller exists / has finished its start-up.
  virtual bool MainGameControllerExists() const;
  virtual bool MainGameInitialized() const;
  // The HUD's chat panel is open.
  virtual bool IsChatOpen() const;
  // The guide layer shows.
  virtual bool GuidePanelShown() const;
  // The channel-select popup is open.
  virtual bool ChannelSelectOpen() const;

  // The filler the navigator calls; null restores the defaults. The filler outlives its install.
  static void Install(const NavigatorFeatures* features);
  // The installed filler, or the defaults.
  static const NavigatorFeatures& Current();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

 protected:
  // The log line of a call no feature fills.
  static void Skipped(std::string_view name);
};

}  // namespace Lumaville
