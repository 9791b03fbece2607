/*
 * Forwards the navigator's calls to the HUD, popups, minigame panels and main scene controller.
 * The object keeps no state: the HUD, the channel-select popup and the controller are looked up
 * again on each call, so they may be destroyed and rebuilt between calls. While one of those three
 * is missing, a command aimed at it does nothing and a question about it answers false. The
 * remaining entries go straight to static functions of their feature.
 */
#include "app/client_navigator_features.hpp"

#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "avatar/ui/avatar_icon_manager.hpp"
#include "dialog/tutorial_controller.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "inventory/item_detail.hpp"
#include "minigame/gathering/gathering_minigame.hpp"
#include "social/chat/chat_panel.hpp"

namespace Lumaville {

void ClientNavigatorFeatures::OpenMainGameUi() const {
  if (UiMainGame* hud = UiMainGame::Current()) hud->OpenUiMainGame();
}

// The HUD and its chat panel are checked separately, because ChatPanelOf can give null even when
// the HUD exists.
void ClientNavigatorFeatures::UpdateAllChatBoxes() const {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return;
  if (ChatPanel* panel = hud->ChatUiMainGameOf().ChatPanelOf()) panel->UpdateAllChatBoxes();
}

// The leading :: starts the lookup at the global namespace, so a nested namespace of the same name
// cannot be picked instead.
void ClientNavigatorFeatures::ReleaseAllItemIconSkin() const {
  ::Orvenic::Hollowmere::Avatar::SpineSkinManager::ReleaseAllItemIconSkin();
}

void ClientNavigatorFeatures::ShowItemDetailPopup(const std::string& itemId) const {
  ItemDetail::ShowCommonItemDetailPopup(itemId, nullptr);
}

// Calls OnClose on the popup whenever it exists, without asking IsOpen first.
void ClientNavigatorFeatures::CloseChannelSelectPopup() const {
  if (UiChannelSelectPopup* popup = UiChannelSelectPopup::Canvas()) popup->OnClose();
}

void ClientNavigatorFeatures::SetMinigameNodeForChat(NavigationNode* panel, bool isOpen) const {
  GatheringMinigamePanels::SetMinigameNodeForChat(panel, isOpen);
}

void ClientNavigatorFeatures::ShowGuidePanel(lv::engine::GameObject* target, std::function<void()> onFinish,
                                             bool withArrow, bool withFocusCircle) const {
  UiGuidePopup::ShowGuidePanel(target, std::move(onFinish), withArrow, withFocusCircle);
}

void ClientNavigatorFeatures::HideGuidePanel() const { UiGuidePopup::HideGuidePanel(); }

void ClientNavigatorFeatures::ResetGuideUi() const { UiGuidePopup::Reset(); }

void ClientNavigatorFeatures::HideTutorial() const { TutorialPanel::Hide(); }

bool ClientNavigatorFeatures::GuidePanelShown() const { return UiGuidePopup::IsShown(); }

bool ClientNavigatorFeatures::MainGameControllerExists() const { return MainGameController::Instance() != nullptr; }

// False covers both no controller and one that has not finished starting; MainGameControllerExists
// tells the two apart.
bool ClientNavigatorFeatures::MainGameInitialized() const {
  const MainGameController* controller = MainGameController::Instance();
  return controller != nullptr && controller->IsInitialized();
}

bool ClientNavigatorFeatures::IsChatOpen() const {
  const UiMainGame* hud = UiMainGame::Current();
  return hud != nullptr && hud->ChatUiMainGameOf().IsOpeningChat();
}

bool ClientNavigatorFeatures::ChannelSelectOpen() const {
  const UiChannelSelectPopup* popup = UiChannelSelectPopup::Canvas();
  return popup != nullptr && popup->IsOpen();
}

}  // namespace Lumaville
