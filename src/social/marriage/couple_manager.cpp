/*
 * Carries a shared couple activity from request to firework through match messages. Received
 * messages are queued to the main thread and sorted by their State: a request puts up a
 * confirmation row, an acceptance starts the activity on the asker's side, and a play or stop
 * changes what this player sees. SetupCoupleBed is the asker's timeline and sends both play and
 * stop, so the other clients run no timer of their own. The static coroutines reach the bed and
 * its callbacks through Instance(), reading them when needed because they can change during a
 * wait.
 */
#include "social/marriage/couple_manager.hpp"

#include <map>
#include <memory>
#include <utility>

#include <boost/json.hpp>

#include "social/marriage/marriage_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/ui_confirmation_controller.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/transform.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/marriage_records.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

using MatchData = std::map<OperationHashKey, MatchValue>;

ConfirmationNotificationManager& CoupleConfirmations() { return ConfirmationNotificationManager::Instance(); }

// Read afresh from the local player's marriage record at each call. An empty result means there is
// no partner, and callers test for that or compare it with an id already known not to be empty.
std::string CouplePartnerId() { return PlayerData::Marry.Info().PartnerUid; }

void ShowCoupleAlert(const char* messageKey) {
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetText(messageKey, true);
  popup.confirm = LocalizationSystem::GetText("ok", true);
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// The couple of a play or stop message: two user ids, nothing when the text is not that.
std::optional<std::vector<std::string>> CoupleIdsOf(const std::string& text) {
  // The error code form reports malformed text without throwing, so a bad message from another
  // client ends as nullopt. The number of ids is not checked here; ExecuteActivityType does that.
  boost::system::error_code error;
  const boost::json::value parsed = boost::json::parse(text, error);
  if (error || !parsed.is_array()) return std::nullopt;
  std::vector<std::string> couple;
  for (const boost::json::value& id : parsed.as_array()) {
    // One entry that is not a string rejects the whole list, since skipping it would shift the
    // remaining ids.
    if (!id.is_string()) return std::nullopt;
    couple.emplace_back(id.as_string());
  }
  return couple;
}

PlayerCharacter* CoupleCharacterOf(const std::string& userId) {
  MainGameCharacterManager* characters = MarriageTown::Characters();
  // Unlike CoupleEffect::CharacterOf, this has no fallback to the main character, so the local
  // player's own character is fetched through MainCharacterControl where it is needed.
  return characters != nullptr && !userId.empty() ? characters->GetPlayerCharacter(userId) : nullptr;
}

}  // namespace

CoupleManager& CoupleManager::Instance() {
  // Created at the first call and kept until the program ends, which lets queued work hold a plain
  // this pointer to it.
  static CoupleManager manager;
  return manager;
}

void CoupleManager::SetEventOnCoupleBedActivity(FurnitureInteraction* bed, std::function<void()> onAction,
                                                std::function<void()> onStopped) {
  bed_ = bed;
  // A null bed drops both callbacks even if some were passed, so steps belonging to a bed the
  // player has left cannot run later.
  onAction_ = bed ? std::move(onAction) : nullptr;
  onStopped_ = bed ? std::move(onStopped) : nullptr;
}

lv::engine::Task<bool> CoupleManager::SendMessageRequestCoupleActivity(CoupleActivityType activityType,
                                                                       FeatureType featureType, std::string message) {
  const std::string partner = CouplePartnerId();
  if (partner.empty()) co_return false;
  // Counted once a partner is known but before the send, so a send that fails is still counted.
  ++requests_;
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(static_cast<std::int64_t>(MessageState::Request));
  // Value1 holds the activity and Value2 the feature, the same keys Dispatch reads on the
  // partner's side. A bed request therefore travels as State 1 with Value1 0.
  data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(activityType));
  data[OperationHashKey::Value2] = MatchValue::Of(static_cast<std::int64_t>(featureType));
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::CoupleActivity, std::move(data), partner,
                                                     std::string());
  UIConfirmProperty property;
  property.keyword = ConfirmationType::SendInvitation;
  property.featureType = featureType;
  property.targetId = partner;
  property.message = std::move(message);
  property.duration = static_cast<float>(MarriageManager::WaitingConfirmDuration);
  // The waiting row is more than display: ReceiveAcceptRequestCoupleActivity drops an acceptance
  // when no such invitation to its sender is pending.
  CoupleConfirmations().CreateUIWaittingResponse(property, {featureType});
  co_return true;
}

void CoupleManager::ExecuteCoupleActivity(const MessageStateData& message) {
  // The message is captured by value because the lambda runs later, when the caller's object may
  // no longer exist.
  lv::engine::MainThreadDispatcher::Enqueue([this, message] { Dispatch(message); });
}

void CoupleManager::Dispatch(const MessageStateData& message) {
  const std::optional<std::int64_t> state = MessageStateData::TryGetInt64(message.data, OperationHashKey::State);
  const std::string sender = message.SenderUserId.value_or(std::string());
  // A missing sender was turned into an empty string and is dropped here. That matters for a
  // player without a partner, whose empty partner id would otherwise equal it in the check below.
  if (!state || sender.empty()) return;
  // A State outside the three values matches no case and is ignored.
  switch (static_cast<MessageState>(*state)) {
    case MessageState::Request:
    case MessageState::Accept: {
      // Only the partner asks or answers: anyone else's request or acceptance is dropped.
      if (sender != CouplePartnerId()) {
        lv::engine::Debug::LogWarning("A couple activity message of " + sender + ", who is not the partner, was dropped");
        return;
      }
      // A missing activity becomes -1 because 0 is CoupleBed; defaulting to 0 would turn an
      // incomplete message into a bed request.
      const std::int64_t activity = MessageStateData::TryGetInt64(message.data, OperationHashKey::Value1).value_or(-1);
      if (*state == static_cast<std::int64_t>(MessageState::Request)) {
        const std::int64_t feature = MessageStateData::TryGetInt64(message.data, OperationHashKey::Value2).value_or(0);
        ReceiveRequestCoupleActivity(sender, activity, feature).Forget();
      } else {
        ReceiveAcceptRequestCoupleActivity(sender, activity);
      }
      return;
    }
    // Not held to the partner check, because players outside the couple receive these too.
    // ExecuteActivityType checks the sender against the couple named in the message instead.
    case MessageState::PlayOrStop: ExecuteActivityType(message); return;
  }
}

lv::engine::Task<void> CoupleManager::ReceiveRequestCoupleActivity(std::string senderId, std::int64_t activityType,
                                                                   std::int64_t featureType) {
  // An activity this client does not know ends here, without a row or a reply.
  if (activityType != static_cast<std::int64_t>(CoupleActivityType::CoupleBed)) co_return;
  const std::string name = co_await NetworkService::GetUserDisplayNameFromUserId(senderId);
  const std::string title = name + LocalizationSystem::GetText("couple_bed_activity_request", true);
  Instance().CreateConfirmElement(senderId, title, static_cast<FeatureType>(featureType), activityType);
}

void CoupleManager::CreateConfirmElement(const std::string& senderId, const std::string& title, FeatureType featureType,
                                         std::int64_t activityType) {
  // Each row gets a new validator, and the member keeps a shared hold on the latest one beside the
  // row's property.
  confirmValidator_ = std::make_shared<MarriageManager::LoveActivityConfirmValidator>();
  UIConfirmProperty property;
  property.keyword = ConfirmationType::SendConfirmation;
  property.featureType = featureType;
  property.senderId = senderId;
  property.message = title;
  property.duration = static_cast<float>(MarriageManager::WaitingConfirmDuration);
  property.validator = confirmValidator_;
  CoupleConfirmations().CreateUIWaittingConfirm(
      property,
      [senderId, activityType](UIConfirmationElement*) {
        SendMessageConfirmRequestCoupleActivity(senderId, activityType).Forget();
      },
      {featureType});
  // Without a remembered bed the player is told why, and the row just created is rejected through
  // its id, so the request does not stay open. The partner's id serves for the sender's because
  // Dispatch let only the partner through.
  if (bed_.Get() != nullptr) return;
  ShowCoupleAlert("you_are_not_on_bed");
  if (UIConfirmationController* rows = ConfirmationHandler::UiController()) {
    rows->RejectTargetElement(
        ConfirmationHandler::GetId(ConfirmationType::SendConfirmation, FeatureType::coupleBed, CouplePartnerId()));
  }
}

lv::engine::Task<void> CoupleManager::SendMessageConfirmRequestCoupleActivity(std::string targetUid,
                                                                              std::int64_t activityType) {
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(static_cast<std::int64_t>(MessageState::Accept));
  data[OperationHashKey::Value1] = MatchValue::Of(activityType);
  // A request carries its feature under this key, but for an acceptance Dispatch reads just the
  // State and Value1.
  data[OperationHashKey::Value2] = MatchValue::Of(true);
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::CoupleActivity, std::move(data),
                                                     std::move(targetUid), std::string());
}

void CoupleManager::ReceiveAcceptRequestCoupleActivity(const std::string& senderId, std::int64_t activityType) {
  // An acceptance counts only while this player's request to that partner waits.
  if (!CoupleConfirmations().IsConfirmRequestPending(ConfirmationType::SendInvitation, FeatureType::coupleBed, senderId)) {
    lv::engine::Debug::LogWarning("A couple activity acceptance of " + senderId + " without a request to it; dropped");
    return;
  }
  // The waiting row is settled before the activity is looked at, so an acceptance naming an
  // unknown activity still closes it.
  CoupleConfirmations().OnReceiveRequestAccepted(ConfirmationType::SendInvitation, FeatureType::coupleBed, senderId);
  if (activityType != static_cast<std::int64_t>(CoupleActivityType::CoupleBed)) return;
  SetupCoupleBed(senderId).Forget();
}

// Runs on the asker's side once the partner has accepted: record the activity, announce the play,
// hide the couple, wait 5000 ms, announce the stop, show the couple. A refused record does not
// shorten this; success false still plays the full five seconds and withholds just the firework
// and the analytics event.
lv::engine::Task<void> CoupleManager::SetupCoupleBed(std::string partnerId) {
  // Built once so that play and stop name the same two ids. The local player comes first, and
  // PlayCoupleBedActivity sets off the firework at the first id.
  const std::vector<std::string> couple{PlayerData::UserId, CouplePartnerId()};
  boost::json::array coupleArray;
  for (const std::string& id : couple) coupleArray.emplace_back(id);
  const std::string coupleText = boost::json::serialize(coupleArray);
  FurnitureInteraction* bed = Instance().bed_.Get();
  const BaseFurnitureObject* furniture = bed != nullptr ? bed->Furniture() : nullptr;
  // The player may have left the bed before the acceptance came; then nothing is recorded or
  // announced. Both raw pointers are used only up to the first wait, since the furniture could be
  // gone after it.
  if (furniture == nullptr) co_return;
  const bool success = co_await SendMessageRpcCoupleActivity(partnerId, furniture->UniqueId);
  co_await SendMessagCoupleBedActivity(true, coupleText, success);
  // The callback is copied before it is called, so it may clear or replace the stored one while it
  // runs. Reading it after the waits means a bed cleared meanwhile has no callback left to call.
  if (auto onAction = Instance().onAction_) onAction();
  Instance().PlayCoupleBedActivity(true, couple, success);
  co_await lv::engine::Delay(kActivityMs);
  co_await SendMessagCoupleBedActivity(false, coupleText, success);
  if (auto onStopped = Instance().onStopped_) onStopped();
  Instance().PlayCoupleBedActivity(false, couple, success);
  // Puts the couple's line back if it is missing; CreateEffectCouple does nothing when one already
  // exists for this player. There may be no manager at this point, hence the check.
  if (CouplePrivilegeManager* couples = CouplePrivilegeManager::Current()) {
    couples->CheckAndCreateEffect(PlayerData::UserId, PlayerData::Marry.Info());
  }
  if (success) {
    FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::Marry,
                                       FirebaseAnalyticsManager::EventCountType::LoveActivity);
  }
}

lv::engine::Task<bool> CoupleManager::SendMessageRpcCoupleActivity(std::string partnerId, std::string furnitureId) {
  MarryLoveActivity request{PlayerData::Marry.Info().MarryUid, std::move(partnerId), std::move(furnitureId)};
  const RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, MarryLoveActivity>(eNetworkApi::RpcMarryLoveActivity,
                                                                                      std::move(request), true);
  // Both are required: a call that succeeds but answers with an error counts as not recorded.
  co_return outcome.success && outcome.error == ResponseErrorType::None;
}

lv::engine::Task<void> CoupleManager::SendMessagCoupleBedActivity(bool isPlay, std::string coupleText, bool success) {
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(static_cast<std::int64_t>(MessageState::PlayOrStop));
  data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(CoupleActivityType::CoupleBed));
  data[OperationHashKey::Value2] = MatchValue::Of(isPlay);
  data[OperationHashKey::Value3] = MatchValue::Of(coupleText);
  data[OperationHashKey::Value4] = MatchValue::Of(success);
  // The ids are gathered before the first send because each send can suspend, and the character
  // list may change during that time.
  std::vector<std::string> users;
  if (MainGameCharacterManager* characters = MarriageTown::Characters()) {
    for (const auto& [name, userId] : characters->GetActiveUser(true)) users.push_back(userId);
  }
  for (const std::string& userId : users) {
    // The data is passed without std::move, since the next recipient needs it again. The sends run
    // one after another, so play or stop reaches the last player after the first.
    co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::CoupleActivity, data, userId, std::string());
  }
}

void CoupleManager::ExecuteActivityType(const MessageStateData& message) {
  if (MessageStateData::TryGetInt64(message.data, OperationHashKey::Value1).value_or(-1) != static_cast<std::int64_t>(CoupleActivityType::CoupleBed)) {
    return;
  }
  const std::optional<bool> isPlay = MessageStateData::TryGetBool(message.data, OperationHashKey::Value2);
  const std::optional<std::string> text = MessageStateData::TryGetText(message.data, OperationHashKey::Value3);
  const std::optional<std::vector<std::string>> couple = text ? CoupleIdsOf(*text) : std::nullopt;
  // Without a readable play flag or couple there is nothing to act on, so the message is dropped.
  // A missing success flag is milder: it counts as false below and costs only the firework.
  if (!isPlay || !couple) {
    lv::engine::Debug::LogWarning("A couple activity's play or stop that does not read was dropped");
    return;
  }
  // A player hides and shows only a couple it belongs to.
  const std::string sender = message.SenderUserId.value_or(std::string());
  // The size is tested first, which makes the two index reads valid. For a couple of "a" and "b",
  // a message from "c" is dropped and one from either partner passes.
  if (couple->size() != 2 || ((*couple)[0] != sender && (*couple)[1] != sender)) {
    lv::engine::Debug::LogWarning("A couple activity of " + sender + " for another couple was dropped");
    return;
  }
  PlayCoupleBedActivity(*isPlay, *couple, MessageStateData::TryGetBool(message.data, OperationHashKey::Value4).value_or(false));
}

void CoupleManager::PlayCoupleBedActivity(bool isPlay, const std::vector<std::string>& couple, bool success) {
  playing_ = isPlay;
  if (isPlay) {
    SetVisableCharacter(couple, false);
    PlayerHub::RefreshPlayerInfo(true).Forget();
    return;
  }
  SetVisableCharacter(couple, true);
  // The characters are already visible again at this point, whatever the result; only the firework
  // depends on success. The empty check protects couple[0].
  if (!success || couple.empty()) return;
  if (PlayerCharacter* first = CoupleCharacterOf(couple[0])) {
    ParticleFactory::GenerateParticle(kFireworkName, first->transform()->position(), nullptr,
                                      lv::engine::Vector3{0.5f, 0.5f, 0.5f}, false);
  }
}

void CoupleManager::SetVisableCharacter(const std::vector<std::string>& couple, bool isVisable) {
  // The characters are hidden, not switched off: their controls go on receiving the match's
  // messages, the stop among them.
  const bool own = !couple.empty() && (couple[0] == PlayerData::UserId || (couple.size() > 1 && couple[1] == PlayerData::UserId));
  // The local player's own couple also gets the alpha overlay, and its characters are found
  // through the main character and the marriage record. For other couples just the two characters
  // change.
  if (own) {
    if (isVisable) {
      MarriageTown::Overlays().HideAlphaOverlay();
    } else {
      MarriageTown::Overlays().ShowAlphaOverlay();
    }
    if (Character* self = MainCharacterControl::MainGameCharacter()) self->SetVisible(isVisable);
    if (PlayerCharacter* partner = CoupleCharacterOf(CouplePartnerId())) partner->SetVisible(isVisable);
    return;
  }
  for (const std::string& userId : couple) {
    if (PlayerCharacter* character = CoupleCharacterOf(userId)) character->SetVisible(isVisable);
  }
}

void CoupleManager::OnLeaveInteract() {
  // Shown before the partner is looked up, so a player whose partner id is empty still becomes
  // visible again.
  if (Character* self = MainCharacterControl::MainGameCharacter()) self->SetVisible(true);
  const std::string partner = CouplePartnerId();
  if (partner.empty()) return;
  if (PlayerCharacter* character = CoupleCharacterOf(partner)) character->SetVisible(true);
}

// The single instance outlives each test, so a bed, callback or count left by one would otherwise
// carry over to the next.
void CoupleManager::ResetForTests() {
  bed_ = nullptr;
  onAction_ = nullptr;
  onStopped_ = nullptr;
  confirmValidator_.reset();
  requests_ = 0;
  playing_ = false;
}

}  // namespace Lumaville
