/*
 * Forwards the town's calls to the running HUD and the main scene's controller. Both are looked up
 * afresh on each call, so the class keeps no state and no pointer that could outlive a HUD.
 * Without a HUD, actions return early and queries answer false or null. LendHudToExternalGame and
 * ReturnHudFromExternalGame form a pair: the first moves the chat panel into an outside slot, the
 * second arranges its way back.
 */
#include "app/hud/hud_doors.hpp"

#include <vector>

#include "app/detail/small_buttons.hpp"
#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/handle_navigator_button.hpp"
#include "ui/widgets/ui_confirmation_controller.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "engine/game_object.hpp"
#include "world/input/character_control_panel.hpp"

namespace Lumaville {

bool HudDoors::MainSceneStarted() const {
  const MainGameController* controller = MainGameController::Instance();
  // A controller that exists but is not yet initialized still counts as not started.
  return controller != nullptr && controller->IsInitialized();
}

bool HudDoors::HasHud() const { return UiMainGame::Current() != nullptr; }

CameraFollow* HudDoors::FollowCamera() const {
  const MainGameController* controller = MainGameController::Instance();
  return controller != nullptr ? controller->GetCameraFollow() : nullptr;
}

void HudDoors::ShowMainGameUi(bool shown) {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return;
  if (shown) {
    hud->EnabledMainGameUi();
  } else {
    hud->DisabledMainGameUi();
  }
}

void HudDoors::LendHudToExternalGame(int chatSlot) {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return;
  hud->DisabledMainGameUi();
  hud->MigrateChatPanelToExternalUiSlot(chatSlot);
  // Comes last, so the HUD's active state is set after the main UI has been disabled and the chat
  // panel moved.
  hud->Active(true);
}

void HudDoors::ReturnHudFromExternalGame() {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return;
  // The chat panel is moved back by this callback, which is stored before EnabledMainGameUi so
  // that it is in place when the UI comes on. It looks the HUD up again instead of capturing
  // `hud`, so a HUD that is gone by then is not touched.
  hud->SetUIOnEnable = [] {
    if (UiMainGame* current = UiMainGame::Current()) current->MigrateChatPanelToMainGameUiSlot();
  };
  hud->EnabledMainGameUi();
}

void HudDoors::CloseChat() {
  if (UiMainGame* hud = UiMainGame::Current()) hud->ChatUiMainGameOf().TryCloseChat();
}

bool HudDoors::IsChatOpen() const {
  UiMainGame* hud = UiMainGame::Current();
  // The chat widget is tested as well as the HUD, so a HUD without one reads as a closed chat.
  return hud != nullptr && hud->chatUiMainGame && hud->chatUiMainGame->IsOpeningChat();
}

void HudDoors::LeavePrivateChat(const std::string& channelId) {
  if (UiMainGame* hud = UiMainGame::Current()) hud->ChatUiMainGameOf().LeavePrivateChat(channelId);
}

ChatPanel* HudDoors::ChatPanelOf() const {
  UiMainGame* hud = UiMainGame::Current();
  return hud != nullptr && hud->chatUiMainGame ? hud->chatUiMainGame->ChatPanelOf() : nullptr;
}

void HudDoors::LockSideButtons() {
  if (UiMainGame* hud = UiMainGame::Current()) hud->HandleNavigatorButtons().LockAllButton();
}

void HudDoors::UnlockSideButtons() {
  if (UiMainGame* hud = UiMainGame::Current()) hud->HandleNavigatorButtons().UnlockAllLockedButton();
}

void HudDoors::SetNodeButtonsVfx(Node node, std::string_view vfxPath, bool active) {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return;
  std::vector<GoToNavigationNodeButton*> buttons;
  if (!hud->HandleNavigatorButtons().TryGetNavigatorbuttons(node, buttons)) return;
  for (GoToNavigationNodeButton* button : buttons) {
    // Each button gets its own string made from the view, so the caller's path only has to live as
    // long as this call.
    if (button != nullptr) button->SetVfx(std::string(vfxPath), active);
  }
}

void HudDoors::RefreshIapRecommendButton() {
  if (UiMainGame* hud = UiMainGame::Current()) hud->SetIapRecommendButton();
}

void HudDoors::HideQuestFloat() {
  if (UiMainGame* hud = UiMainGame::Current()) hud->HideQuestFloat();
}

void HudDoors::RestoreQuestFloat() {
  if (UiMainGame* hud = UiMainGame::Current()) hud->RestoreQuestFloat();
}

void HudDoors::ShowQuestFloatClosingMenu() {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return;
  // The float is optional here: without it the menu is still closed.
  if (lv::engine::GameObject* questFloat = hud->questFloatPanel.Get()) questFloat->SetActive(true);
  hud->CloseMenuPanel();
}

CharacterControlPanel* HudDoors::InteractionPanel() const {
  UiMainGame* hud = UiMainGame::Current();
  return hud != nullptr ? hud->characterControlPanel.get() : nullptr;
}

lv::engine::GameObject* HudDoors::CharacterSelect() const {
  UiMainGame* hud = UiMainGame::Current();
  return hud != nullptr ? hud->characterSelect.Get() : nullptr;
}

void HudDoors::OverridePlayerName(const std::string& name) {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return;
  hud->CharacterInfo().SetOverrideNameInfo(name);
  hud->CharacterInfo().SetInfo();
}

bool HudDoors::RejectConfirmation(const std::string& id) {
  UiMainGame* hud = UiMainGame::Current();
  // False means either that no HUD runs or that the controller did not reject the id; the caller
  // cannot tell which.
  return hud != nullptr && hud->UiConfirmationController().RejectTargetElement(id);
}

}  // namespace Lumaville
