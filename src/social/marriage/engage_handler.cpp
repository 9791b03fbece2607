/*
 * Runs both ends of the engagement and registration handshakes: it puts up the confirmation rows,
 * sends the match messages and applies the server's answer to the local player. The other player's
 * reply comes in later through separate calls, so no method here waits for it. Both completions go
 * through UpdateData before any reward is shown. The overlay raised for an acceptance stays up
 * until the answer arrives, or comes down at once when the send fails. The class has no fields of
 * its own; pending requests live in the confirmation manager's rows.
 */
#include "social/marriage/engage_handler.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/marriage_records.hpp"
#include "protocol/op_code_const.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/marriage_town.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"
#include "content/in_game_color_const.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/characters/character.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

ConfirmationNotificationManager& Confirmations() { return ConfirmationNotificationManager::Instance(); }

// The user id is taken by value because SendRequest starts this and forgets it; a reference to the
// caller's string could end while the send is still suspended.
lv::engine::Task<void> SendProposal(std::int64_t opcode, std::string userId) {
  MarryProposal payload;
  payload.toUid = std::move(userId);
  std::string text = lv::json::WriteText(payload);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, opcode, std::move(text), std::string());
  (void)sent;  // an unanswered request ends by its row's time-out
}

// A null set means the answer carried no rewards and shows nothing.
void ShowRewards(const std::shared_ptr<RewardSetData>& rewardSetData) {
  if (!rewardSetData) return;
  // A set that gives nothing (a registration moves no item) opens no empty reward notice; its
  // wallet is still taken.
  if (!RewardSetDisplay::ShouldDisplayPopup(*rewardSetData)) {
    PlayerHub::TakeRewardWallet(*rewardSetData);
    return;
  }
  RewardSetDisplay::ShowRewardPopup(rewardSetData, {}, true, true, false);
}

}  // namespace

void EngageHandler::SendRequest(ConfirmationType keyword, FeatureType featureType, const std::string& userId,
                                std::int64_t opcode, const char* messageKey) {
  // Keyword, feature and player together name a request, so a waiting engagement does not block a
  // registration to the same player. Returning here means a second tap adds no row and sends no
  // message.
  if (Confirmations().IsConfirmRequestPending(keyword, featureType, userId)) return;
  UIConfirmProperty property;
  property.keyword = keyword;
  property.featureType = featureType;
  property.targetId = userId;
  property.message = LocalizationSystem::GetText(messageKey);
  property.duration = static_cast<float>(MarriageManager::WaitingResponeDuration);
  // The row is made before the message goes out, so a refusal that comes back finds a row to end.
  Confirmations().CreateUIWaittingResponse(property, {featureType});
  SendProposal(opcode, userId).Forget();
}

void EngageHandler::SendRequestEngage(ConfirmationType keyword, FeatureType featureType, const std::string& userId) {
  SendRequest(keyword, featureType, userId, Code(OpCodeConst::OpCodeMarryEngageRequest), "marriage_request");
}

// Takes the same path as the engagement with another opcode and text key; the feature passed in
// keeps its row apart from an engagement row to the same player.
void EngageHandler::SendRequestMarryRegister(ConfirmationType keyword, FeatureType featureType,
                                             const std::string& userId) {
  SendRequest(keyword, featureType, userId, Code(OpCodeConst::OpCodeMarryRegisterRequest), "marriage_registration");
}

void EngageHandler::OnReceiveEngageRequest(ConfirmationType keyword, const std::string& username,
                                           const std::string& senderUserId) {
  UIConfirmProperty property;
  property.keyword = keyword;
  property.featureType = FeatureType::engage;
  // An invited player's row is tied to the sender, where the requester's row fills targetId
  // instead.
  property.senderId = senderUserId;
  // The name is joined on by hand, so "Ann" gives "Ann " and then the translated text; the
  // registration row uses a format text that places the name itself.
  property.message = username + " " + LocalizationSystem::GetText("marriage_request");
  property.duration = static_cast<float>(MarriageManager::WaitingConfirmDuration);
  constexpr std::int64_t opcode = Code(OpCodeConst::OpCodeMarryEngageAccept);
  // The handler runs after this call has returned, so it holds its own copy of the sender's id;
  // opcode is a constant and needs no capture. An engagement is accepted with the role flag false.
  Confirmations().CreateUIWaittingConfirm(
      property, [senderUserId](UIConfirmationElement*) { SendAcceptRequest(senderUserId, opcode, false).Forget(); },
      {FeatureType::engage});
}

void EngageHandler::OnReceiveMarryRegisterRequest(ConfirmationType keyword, const std::string& username,
                                                  const std::string& senderUserId) {
  // The roles are read once, when the row is made, and captured; the acceptance sends that value
  // even if the inventory changes while the row is open.
  const bool reverse = IsReverseRole();
  UIConfirmProperty property;
  property.keyword = keyword;
  property.featureType = FeatureType::marry;
  property.senderId = senderUserId;
  property.message = LocalizationSystem::GetTextFormat("marriage_registration_together", username);
  property.duration = static_cast<float>(MarriageManager::WaitingConfirmDuration);
  constexpr std::int64_t opcode = Code(OpCodeConst::OpCodeMarryRegisterAccept);
  Confirmations().CreateUIWaittingConfirm(
      property,
      [senderUserId, reverse](UIConfirmationElement*) { SendAcceptRequest(senderUserId, opcode, reverse).Forget(); },
      {FeatureType::marry});
}

// One "from" item and no "to" item gives true; two "from" items, or one of each, give false.
bool EngageHandler::IsReverseRole() {
  return PlayerData::Inventory.GetItemAmount(Config::EngageFromItemId()) == 1 &&
         PlayerData::Inventory.GetItemAmount(Config::EngageToItemId()) == 0;
}

lv::engine::Task<void> EngageHandler::SendAcceptRequest(std::string userId, std::int64_t opcode, bool markReverseRole) {
  // Raised before the send, so the screen is already dimmed while the message is on its way.
  MarriageTown::Overlays().ShowAlphaOverlay();
  MarryProposalAccept payload;
  payload.fromUid = std::move(userId);
  payload.invertItem = markReverseRole;
  std::string text = lv::json::WriteText(payload);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, opcode, std::move(text), std::string());
  lv::engine::Debug::Log(std::string("onconfirm SendAcceptRequest : success: ") + (sent ? "True" : "False"));
  // Nothing went out: no answer will take the overlay down.
  if (!sent) MarriageTown::Overlays().HideAlphaOverlay();
}

void EngageHandler::OnReceiveSendRequestComplete() { Confirmations().OnSendConfirmRequestComplete(); }

lv::engine::Task<void> EngageHandler::OnAcceptComplete(std::shared_ptr<PlayerInfo> playerInfo,
                                                       std::shared_ptr<RewardSetData> rewardSetData) {
  // The overlay and the row are finished before the wait, so the player is not held behind them
  // while the marriage data is read. The rewards come last, on top of the updated record.
  MarriageTown::Overlays().HideAlphaOverlay();
  Confirmations().OnReceiveAcceptComplete();
  co_await UpdateData(playerInfo, rewardSetData);
  ShowRewards(rewardSetData);
}

lv::engine::Task<void> EngageHandler::OnRequestAccepted(ConfirmationType keyword, FeatureType featureType,
                                                        std::string senderName, std::string senderId,
                                                        std::string nofiticationKey,
                                                        std::shared_ptr<PlayerInfo> playerInfo,
                                                        std::shared_ptr<RewardSetData> rewardSetData) {
  // Built once and used for both the chat line and the popup. The key is chosen by the caller:
  // "engage_accept" or "marry_accept".
  const std::string message = LocalizationSystem::GetTextFormat(nofiticationKey, senderName);
  // Without a town chat only this line is skipped; the popup still tells the player.
  if (TownChat* chat = MarriageTown::Chat()) chat->SendSystemMessage(message);
  co_await UpdateData(playerInfo, rewardSetData);
  // The handler shares ownership of the reward set, which must live until the player presses the
  // button, long after this coroutine has ended.
  NavigatorState::ShowMessagePopup(message, [rewardSetData] { ShowRewards(rewardSetData); });
  // senderId is the accepter, the same player the own request was addressed to, so keyword,
  // feature and id match the row made by SendRequest.
  Confirmations().OnReceiveRequestAccepted(keyword, featureType, senderId);
}

lv::engine::Task<void> EngageHandler::UpdateData(std::shared_ptr<PlayerInfo> playerInfo,
                                                 std::shared_ptr<RewardSetData> rewardSetData) {
  // A null record leaves the player state as it is, but the marriage data is still read again
  // below.
  if (playerInfo) PlayerData::UpdatePlayerInfoData(*playerInfo, rewardSetData);
  co_await PlayerData::Marry.Initialize();
  // Runs after both updates so the NPC features are rebuilt on the new state; the empty id selects
  // the marriage NPCs as a group.
  MarriageManager::UpdateMarriageFeature("");
}

}  // namespace Lumaville
