#pragma once
// NavigatorFeatures: the calls the navigator makes into features built above it (the main-game
// HUD, chat, tutorial and guide layers, item details, profiles, gathering minigames, avatar skins),
// by key. The composition root registers each feature's entry once the feature exists;
// a call whose entry is not registered is skipped with a log line, and a query without an entry
// answers its fallback. Main thread only.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumaville {

class NavigatorFeatures {
 public:
  using Arguments = std::vector<std::any>;
  using Call = std::function<void(const Arguments& arguments)>;
  using Query = std::function<bool()>;

  // ---- calls
  // The main-game HUD opens (UiMainGame.OpenUiMainGame).
  static constexpr std::string_view kOpenMainGameUi = "OpenUiMainGame";
  // Every chat box of the HUD's chat panel is refreshed.
  static constexpr std::string_view kUpdateAllChatBoxes = "UpdateAllChatBoxes";
  // A panel closed: the item-icon skins of the avatar are released.
  static constexpr std::string_view kReleaseAllItemIconSkin = "ReleaseAllItemIconSkin";
  // The common item detail popup: (std::string itemId).
  static constexpr std::string_view kShowItemDetailPopup = "ShowCommonItemDetailPopup";
  // The top panel, a gathering minigame, resized for the chat: (NavigationNode* panel, bool isOpen).
  static constexpr std::string_view kSetMinigameNodeForChat = "SetMinigameNodeForChat";
  // The guide layer: show (lv::engine::GameObject* target, std::function<void()> onFinish, bool
  // withArrow, bool withFocusCircle), hide, reset; the tutorial layer hides.
  static constexpr std::string_view kShowGuidePanel = "ShowGuidePanel";
  static constexpr std::string_view kHideGuidePanel = "HideGuidePanel";
  static constexpr std::string_view kResetGuideUi = "ResetGuideUi";
  static constexpr std::string_view kHideTutorial = "HideTutorial";
  // The channel-select popup: (std::string locationId, the popup's finish action).
  static constexpr std::string_view kShowChannelSelectPopup = "ShowChannelSelectPopup";
  static constexpr std::string_view kCloseChannelSelectPopup = "CloseChannelSelectPopup";

  // ---- queries
  // The main-scene controller exists / has finished its start-up / the HUD's chat is open / the
  // guide layer shows / the channel-select popup is open.
  static constexpr std::string_view kMainGameControllerExists = "MainGameControllerExists";
  static constexpr std::string_view kMainGameInitialized = "MainGameInitialized";
  static constexpr std::string_view kChatIsOpen = "ChatIsOpen";
  static constexpr std::string_view kGuidePanelShown = "GuidePanelShown";
  static constexpr std::string_view kChannelSelectOpen = "ChannelSelectOpen";

  NavigatorFeatures() = delete;

  // An empty function removes the entry.
  static void SetCall(std::string_view key, Call call);
  static void SetQuery(std::string_view key, Query query);
  static bool HasCall(std::string_view key);
  static bool HasQuery(std::string_view key);

  // Runs the entry; false (and a log line) when there is none.
  static bool Invoke(std::string_view key, const Arguments& arguments = {});
  // The entry's answer, or the fallback when there is none.
  static bool Ask(std::string_view key, bool fallback);

  // Drops every entry (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
