/*
 * Opens the rename screen through the navigator, types the name, presses the ok button and prints
 * what the game shows in return. One coroutine serves the player and the club, and the club flag
 * picks the node, the ticket and the wording. The waits for the screen to open and to close ask
 * the same helper again in each frame, and all the waits share one deadline.
 */
#include "driver/script_rename_actions.hpp"

#include <utility>

#include "app/hud/ui_main_game.hpp"
#include "core/config.hpp"
#include "dialog/features/rename_player.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "social/club/club_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using RenameClock = std::chrono::steady_clock;

// Null means both "not open yet" and "already closed": the screen counts while its node is the
// current one, and the waits below use both readings.
RenamePlayer* OpenRenameScreen(bool club) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  const Node node = club ? Node::RenameClub : Node::RenamePlayer;
  if (navigator->GetCurrentNode().node != node) return nullptr;
  return dynamic_cast<RenamePlayer*>(navigator->GetCurrentNode().nodeObject);
}

// With 20 moon and no tickets held this reads "moon 20, tickets 0"; the ticket part is dropped
// when no ticket is configured or its item id is empty.
std::string RenameWalletLine(bool club) {
  const std::optional<BaseReward>& ticket = club ? Config::ClubRenameTicket() : Config::RenameTicket();
  std::string line = "moon " + std::to_string(PlayerHub::Wallet().Moon());
  if (ticket && !ticket->itemId.empty()) line += ", tickets " + std::to_string(PlayerData::Inventory.GetItemAmount(ticket->itemId));
  return line;
}

}  // namespace

lv::engine::Task<void> RunRenameAction(ScriptPrint print, bool club, std::string name, std::chrono::seconds limit) {
  const auto until = RenameClock::now() + limit;
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    print("No navigator to open the rename screen");
    co_return;
  }
  navigator->GoTo(club ? Node::RenameClub : Node::RenamePlayer);
  while (RenameClock::now() < until && OpenRenameScreen(club) == nullptr) co_await lv::engine::NextFrame();
  lv::engine::Ref<RenamePlayer> screen(OpenRenameScreen(club));
  if (!screen) {
    print("The rename screen did not open");
    co_return;
  }
  print(std::string(club ? "Club rename" : "Rename") + " cost: " + (screen->costDisplay ? screen->costDisplay->text() : std::string()));
  if (auto* field = screen->nameInput.nameInputText.Get()) field->SetText(name);
  // The popup test follows with no frame in between, so a refusal raised inside this press is told
  // apart from the world's later answer.
  screen->okButton->onClick.Invoke();
  // A refused name, cost or locked ticket shows its popup at once and the screen stays open.
  if (NavigatorState::IsPopupShowing()) {
    print(std::string(club ? "Club rename" : "Rename") + " refused: " + NavigatorState::AlertPopup().alertPopupData().message);
    while (RenameClock::now() < until && NavigatorState::IsPopupShowing()) co_await lv::engine::NextFrame();
    if (screen) screen->OnCloseSilent();
    co_return;
  }
  // The world's answer: the screen closes on success behind its popup.
  std::string shown;
  while (RenameClock::now() < until && OpenRenameScreen(club) != nullptr) {
    // The latest message is kept because the popup may be gone by the time the screen has closed.
    if (NavigatorState::IsPopupShowing()) shown = NavigatorState::AlertPopup().alertPopupData().message;
    co_await lv::engine::NextFrame();
  }
  // The wait ends on closing or on the deadline; asking once more tells which it was.
  if (OpenRenameScreen(club) != nullptr) {
    print(std::string(club ? "Club rename" : "Rename") + " failed: the screen is still open");
    if (screen) screen->OnCloseSilent();
    co_return;
  }
  // A popup that came in the same frame as the closing was not seen inside the loop, so it is read
  // here.
  if (NavigatorState::IsPopupShowing()) shown = NavigatorState::AlertPopup().alertPopupData().message;
  std::string hudName;
  if (UiMainGame* hud = UiMainGame::Current()) {
    if (auto* text = hud->CharacterInfo().usernameText.Get()) hudName = text->text();
  }
  if (club) {
    print("Club renamed: " + shown + " (" + RenameWalletLine(true) + ")");
  } else {
    print("Renamed: " + PlayerData::Name + ", HUD shows " + hudName + ", " + RenameWalletLine(false) + " (" + shown + ")");
  }
  // Confirmed last, so the name, the wallet and the HUD text are printed before anything the
  // popup's button sets off.
  if (NavigatorState::IsPopupShowing()) NavigatorState::ConfirmPopup();
}

}  // namespace Lumaville
