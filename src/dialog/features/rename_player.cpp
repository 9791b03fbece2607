/*
 * Builds and runs the dialog that renames a player or a club. Opening it initialises the name
 * field, wires the buttons once and caches the ticket state, which sets the cost label and later
 * decides whether the wallet is checked. Confirming goes through Rename, CanRename, the request
 * and OnRenameSuccess, with an overlay shown while the request and its follow-up run. RenameClub
 * reuses that flow and overrides the ticket, the cost, the same-name test, the request and the
 * success step. The success steps differ in order: the player's refreshes the account before
 * merging the answer, while the club's merges at once and refreshes after the alert is confirmed.
 */
#include "dialog/features/rename_player.hpp"

#include <exception>
#include <utility>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/main_game_message.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/item_instance.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "protocol/rename_records.hpp"
#include "social/club/club_manager.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

namespace {

// An empty onConfirm is allowed, as the same-name alert passes null. The success alerts pass
// canClose as false because their confirm callback carries the follow-up work.
void ShowRenameAlert(std::string_view title, std::string message, std::function<void()> onConfirm, bool canClose) {
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText(title);
  popup.message = std::move(message);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.OnConfirm = std::move(onConfirm);
  popup.canClose = canClose;
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// Applies the world's answer: its player record and its reward set (the spent ticket leaves the
// bag, the paid currency the wallet).
void ApplyRenameAnswer(const CommonResponse& result) {
  PlayerData::UpdatePlayerInfoDataPartial(result.PlayerInfo);
  // The reward set is optional in the answer, so the wallet is touched only when one came.
  if (result.RewardSetData) RewardSetDisplay::UpdateWallet(*result.RewardSetData);
}

// One builder serves both nodes. The club flag picks the component and the title key; the layout
// is shared, so moving a widget moves it on both screens.
lv::engine::GameObject* BuildRenameTemplate(Node node, bool club) {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(node)));
  root->AddComponent<lv::engine::RectTransform>();
  // Held as the base type because the fields filled below belong to RenamePlayer. RenameClub adds
  // none of its own.
  RenamePlayer* screen = club ? static_cast<RenamePlayer*>(root->AddComponent<RenameClub>()) : root->AddComponent<RenamePlayer>();
  lv::engine::Transform* at = root->transform();
  screen->popup = root->GetComponent<lv::engine::RectTransform>();
  // A dialog in the screen's middle: the title at its top, the new name's field under it, what the
  // rename costs, and the cancel and confirm buttons along its bottom.
  lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", club ? "rename_club" : "rename_player", at, 40);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(setting_page::RectOf(title), {0.5f, 0.5f}, {0, 190}, {760, 70});
  screen->nameInput.nameInputText = setting_page::MakeInput("NameInput", at);
  setting_page::Place(setting_page::RectOf(screen->nameInput.nameInputText.Get()), {0.5f, 0.5f}, {0, 70}, {700, 90});
  screen->costDisplay = setting_page::MakeText("Cost", at);
  screen->costDisplay->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  setting_page::Place(setting_page::RectOf(screen->costDisplay.Get()), {0.5f, 0.5f}, {0, -40}, {700, 50});
  screen->cancelButton = setting_page::MakeLabelledButton("Cancel", "cancel", at);
  // The two buttons sit at -170 and 170 and are 280 wide, which leaves a gap of 60 between them.
  setting_page::Place(setting_page::RectOf(screen->cancelButton.Get()), {0.5f, 0.5f}, {-170, -170}, {280, 90});
  screen->okButton = setting_page::MakeLabelledButton("Ok", "ok", at);
  setting_page::Place(setting_page::RectOf(screen->okButton.Get()), {0.5f, 0.5f}, {170, -170}, {280, 90});
  return root;
}

}  // namespace

const std::optional<BaseReward>& RenamePlayer::renameTicket() const { return Config::RenameTicket(); }
const std::optional<BaseReward>& RenamePlayer::renameCost() const { return Config::RenameCost(); }

// The comparison is exact, so a change of case alone counts as a new name.
bool RenamePlayer::CheckNameNotChange(const std::string& newName) const { return newName == PlayerData::Name; }

lv::engine::Task<std::optional<CommonResponse>> RenamePlayer::SendRequestRenameAsync(std::string newName) {
  RenamePlayerRequest payload{std::move(newName)};
  RpcOutcome<CommonResponse> answer = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(api(), payload, true);
  // A failure becomes an empty optional, which TryRenameAysnc takes as the sign to skip the
  // success step and leave the screen open.
  if (!answer.success) co_return std::nullopt;
  co_return std::optional<CommonResponse>(std::move(answer.result));
}

lv::engine::Task<void> RenamePlayer::OnRenameSuccess(CommonResponse result, std::string newName) {
  // The alert's callback can run long after this coroutine has ended, so it holds a Ref and tests
  // it instead of capturing a bare this.
  lv::engine::Ref<RenamePlayer> self(this);
  // These steps are awaited in turn: the account and connection first, then the username, and only
  // then the answer's record and the alert.
  co_await NetworkService::nakamaService().RefreshAccountAndConnection();
  co_await PlayerHub::UpdateUsername(true);
  ApplyRenameAnswer(result);
  ShowRenameAlert("rename_player", LocalizationSystem::GetTextFormat("rename_player_success", newName),
                  [self] {
                    if (self) self->RejoinMatch();
                  },
                  false);
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::RenamePlayer));
  lv::engine::Debug::Log("[RenamePlayer] The player is now " + PlayerData::Name);
}

void RenamePlayer::WhenOpen() {
  NavigationNode::WhenOpen();
  // The name field is initialised on each opening, while SetupButtons returns early after the
  // first. SetupUI also runs each time, so the ticket state and label follow the bag.
  nameInput.Init();
  SetupButtons();
  SetupUI();
}

void RenamePlayer::SetupButtons() {
  // Guards against wiring twice when the same node is opened again.
  if (buttonsSet_) return;
  buttonsSet_ = true;
  lv::engine::Ref<RenamePlayer> self(this);
  if (cancelButton) {
    // Existing listeners are dropped first so that one click leads to one call.
    cancelButton->onClick.RemoveAllListeners();
    cancelButton->onClick.AddListener([self] {
      if (self) self->OnClose();
    });
  }
  if (okButton) {
    okButton->onClick.RemoveAllListeners();
    okButton->onClick.AddListener([self] {
      if (self) self->Rename();
    });
  }
}

// A missing reward or an empty item id gives an empty label. Only the class "currency" puts the
// amount first without the "x"; any other class is written as an item count.
std::string RenamePlayer::CostLabel(const std::optional<BaseReward>& reward) {
  if (!reward || reward->itemId.empty()) return std::string();
  if (reward->rewardClass == "currency") return std::to_string(reward->amount) + " " + reward->itemId;
  return "x" + std::to_string(reward->amount) + " " + reward->itemId;
}

void RenamePlayer::SetupUI() {
  // HasRenameTicket also sets isTicketLocked, so this one call refreshes both flags that Rename
  // and CanRename read later.
  hasTicket = HasRenameTicket();
  if (costDisplay) costDisplay->SetText(CostLabel(hasTicket ? renameTicket() : renameCost()));
}

bool RenamePlayer::HasRenameTicket() {
  // Reset before the early return, so a missing ticket configuration cannot leave an old lock in
  // place.
  isTicketLocked = false;
  const std::optional<BaseReward>& ticket = renameTicket();
  if (!ticket || ticket->itemId.empty()) return false;
  const std::shared_ptr<ItemInstance> item = PlayerData::Inventory.GetItemInstanceById(ticket->itemId);
  isTicketLocked = item && item->isLocked;
  // A locked ticket still counts as held, unlike in the marriage registration. The label then
  // shows the ticket, and Rename stops with the locked message instead of charging the currency.
  return PlayerData::Inventory.GetItemAmount(ticket->itemId) > 0;
}

void RenamePlayer::Rename() {
  // Tested before the name is read, so a locked ticket is reported even when the field is empty.
  if (isTicketLocked) {
    PopupManager::ShowMessagePopup(PopupMessageType::ItemLocked);
    return;
  }
  TryRenameAysnc().Forget();
}

lv::engine::Task<void> RenamePlayer::TryRenameAysnc() {
  std::string newName;
  // All local checks come before the overlay, so a refused name never shows it and needs no
  // clean-up.
  if (!CanRename(newName)) co_return;
  lv::engine::Ref<RenamePlayer> self(this);
  DialogTown::Overlays().ShowAlphaOverlay();
  // The exception is kept rather than left to escape, so that the overlay is hidden on success,
  // failure and throw alike before it is thrown on.
  std::exception_ptr error;
  try {
    std::optional<CommonResponse> answer = co_await SendRequestRenameAsync(newName);
    // The node may have gone while the request was pending, and OnRenameSuccess is a member call,
    // so both the answer and the node are tested. The node is tested again after the second wait.
    if (answer && self) {
      co_await OnRenameSuccess(std::move(*answer), newName);
      if (self) self->OnCloseSilent();
    }
  } catch (...) {
    error = std::current_exception();
  }
  DialogTown::Overlays().HideAlphaOverlay();
  if (error) std::rethrow_exception(error);
}

// Fills newName from the field and checks in order: a valid name, a changed name, then the means
// to pay. newName may already be filled when this returns false, so callers must go by the result.
bool RenamePlayer::CanRename(std::string& newName) {
  if (!nameInput.TryGetNameText(newName)) return false;
  if (CheckNameNotChange(newName)) {
    ShowRenameAlert("rename_player", LocalizationSystem::GetText("rename_player_same_name"), nullptr, true);
    return false;
  }
  // A ticket replaces the cost entirely. For example, with one ticket and an empty wallet the
  // rename still goes ahead.
  if (hasTicket) return true;
  const std::optional<BaseReward>& cost = renameCost();
  // With neither a ticket nor a configured cost the rename is refused, not treated as free.
  if (!cost) return false;
  CurrencyType currency{};
  return PlayerHub::Wallet().IsEnoughWallet(*cost, currency, true);
}

void RenamePlayer::RejoinMatch() {
  lv::engine::Ref<RenamePlayer> self(this);
  // The callback tests the Ref because the screen may be gone by the time the travel ends.
  TravelController::RejoinCurrentMap(false, [self] {
    if (self) self->OnCloseSilent();
  }).Forget();
}

void RenamePlayer::RegisterTemplates() {
  // What is registered is a factory, so the widgets are built only when it is called. The address
  // comes from the same node value that the builder uses for the root's name.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::RenamePlayer),
                                       [] { return BuildRenameTemplate(Node::RenamePlayer, false); });
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::RenameClub),
                                       [] { return BuildRenameTemplate(Node::RenameClub, true); });
}

// ---- the club

const std::optional<BaseReward>& RenameClub::renameTicket() const { return Config::ClubRenameTicket(); }
const std::optional<BaseReward>& RenameClub::renameCost() const { return Config::ClubRenameCost(); }

bool RenameClub::CheckNameNotChange(const std::string& newName) const {
  return newName == DialogTown::Clubs().PlayerClub().Name;
}

lv::engine::Task<std::optional<CommonResponse>> RenameClub::SendRequestRenameAsync(std::string newName) {
  // The club id is read when the request is built, not when the screen opened. Without a club
  // record an empty id is sent.
  RenameClubRequest payload{std::move(newName), PlayerData::ClubInfo() ? PlayerData::ClubInfo()->ClubUid : std::string()};
  RpcOutcome<CommonResponse> answer = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(api(), payload, true);
  if (!answer.success) co_return std::nullopt;
  co_return std::optional<CommonResponse>(std::move(answer.result));
}

namespace {

lv::engine::Task<void> RefreshClubAfterRename() {
  // While the main message is an error, neither the refresh nor the clearing of panels takes
  // place.
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Error) co_return;
  // Awaited before the panels are cleared, so the screens beneath appear after the club refresh
  // has finished.
  co_await ClubManager::RefreshMyClub();
  SceneNavigator::ClearAllPanel();
}

}  // namespace

lv::engine::Task<void> RenameClub::OnRenameSuccess(CommonResponse result, std::string newName) {
  // The record is merged as well as the wallet, so that a spent ticket leaves the bag at once.
  ApplyRenameAnswer(result);
  ShowRenameAlert("rename_club", LocalizationSystem::GetTextFormat("rename_club_success", newName),
                  [] { RefreshClubAfterRename().Forget(); }, false);
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::RenameClub));
  co_return;
}

}  // namespace Lumaville
