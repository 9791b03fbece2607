#pragma once
// ClientNavigatorFeatures: the client's filler of the navigator's calls and questions into the
// features above it. The composition root installs it (WireClient) and removes it (UnwireClient);
// each entry reaches its feature directly. The entries whose feature is not built yet keep the
// navigator's defaults (a skipped call with its log line, a query answering false). Main thread
// only.
#include <string>

#include "ui/navigation/navigator_features.hpp"

namespace Lumaville {

class ClientNavigatorFeatures final : public NavigatorFeatures {
 public:
  // The HUD that exists opens (UiMainGame::OpenUiMainGame).
  void OpenMainGameUi() const override;
  // The chat boxes of the HUD's chat panel (ChatPanel::UpdateAllChatBoxes); none without a HUD.
  void UpdateAllChatBoxes() const override;
  // The avatar's item-icon skins (SpineSkinManager::ReleaseAllItemIconSkin).
  void ReleaseAllItemIconSkin() const override;
  // The canvas's item detail popup (ItemDetail::ShowCommonItemDetailPopup).
  void ShowItemDetailPopup(const std::string& itemId) const override;
  // The canvas's channel-select popup closes as its close button does (UiChannelSelectPopup::OnClose).
  void CloseChannelSelectPopup() const override;
  // The open gathering minigame's panel narrows for the chat panel, or widens again
  // (GatheringMinigamePanels::SetMinigameNodeForChat).
  void SetMinigameNodeForChat(NavigationNode* panel, bool isOpen) const override;
  // The guide layer is the UI guide popup (UiGuidePopup); the tutorial layer the tutorial panel.
  void ShowGuidePanel(lv::engine::GameObject* target, std::function<void()> onFinish, bool withArrow,
                      bool withFocusCircle) const override;
  void HideGuidePanel() const override;
  void ResetGuideUi() const override;
  void HideTutorial() const override;
  bool GuidePanelShown() const override;

  // The main scene's controller exists / has finished its start-up (MainGameController).
  bool MainGameControllerExists() const override;
  bool MainGameInitialized() const override;
  // The HUD's chat panel is on show (ChatUiMainGame::IsOpeningChat); false without a HUD.
  bool IsChatOpen() const override;
  // The canvas's channel-select popup is open (UiChannelSelectPopup::IsOpen).
  bool ChannelSelectOpen() const override;
};

}  // namespace Lumaville
