/*
 * Takes the match's marriage messages (requests, answers, acceptances, party moves), reads them
 * and passes them to the handshake and wedding handlers, and also runs the divorce and loads the
 * couple's record. One static state holds the last request, the partner's record and both
 * handlers. Requests and acceptances that do not read are logged and dropped, while an unreadable
 * answer to the own request counts as a refusal. Work started from a message is detached, so its
 * coroutines own their arguments. Couple lines and NPC features are refreshed only after the
 * player's record has been replaced.
 */
#include "social/marriage/marriage_manager.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <map>
#include <memory>
#include <vector>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/exception_text.hpp"
#include "ui/widgets/ui_confirmation_controller.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "net/network_api.hpp"
#include "net/realtime/chat_records.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/marriage_records.hpp"
#include "social/chat/chat_record_notice.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "social/marriage/engage_handler.hpp"
#include "social/marriage/marriage_town.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "core/config.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "player/player_hub.hpp"
#include "world/level/level_controller.hpp"
#include "world/npc_character.hpp"

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "room/interaction/editing_room.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/level/level_room.hpp"

namespace Lumaville {

LV_JSON_STRUCT(EngageRequest, (), (senderName, senderUserId))

namespace {

struct EngageRequestPayload {
  std::string toUid;
};
LV_JSON_STRUCT(EngageRequestPayload, (), (toUid))

struct EngageAnswer {
  // The defaults describe a refusal with no particular reason, which is what an answer that cannot
  // be read falls back to.
  bool ok = false;
  std::int32_t code = 0;
};
LV_JSON_STRUCT(EngageAnswer, (), (ok, code))

// The engagement request received last, the partner's record as last read and the handshakes.
struct MarriageState {
  EngageRequest lastRequest;
  ::Lumaville::Metadata partner;
  EngageHandler engage;
  WeddingController wedding;
};

// Made on first use and kept until the program ends, so references handed out by Engage, Wedding,
// Partner and LastEngageRequest stay valid.
MarriageState& State() {
  static MarriageState state;
  return state;
}

EngageRequest& LastRequest() { return State().lastRequest; }

}  // namespace

EngageHandler& MarriageManager::Engage() { return State().engage; }

// SendInvitation with the engage feature marks the requester's side; OnEngageRequestAccepted
// passes the same pair to find this row again.
void MarriageManager::SendRequestEngage(std::string targetUserId) {
  Engage().SendRequestEngage(ConfirmationType::SendInvitation, FeatureType::engage, targetUserId);
}

namespace {

// The push of a request (401, 403): its sender, or none (logged) when it does not read.
std::optional<EngageRequest> ReadRequestPush(const ServerMessage& push, const char* what) {
  EngageRequest request;
  // A parse error is caught here, so a malformed push ends in a log line and does not reach the
  // code that dispatched it.
  try {
    request = lv::json::Parse<EngageRequest>(push.data);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string(what) + " that does not read was dropped: " + e.what());
    return std::nullopt;
  }
  // The sender's id is what an acceptance is addressed to, so a row without it could not be
  // answered.
  if (request.senderUserId.empty()) {
    lv::engine::Debug::LogWarning(std::string(what) + " without its sender was dropped");
    return std::nullopt;
  }
  return request;
}

}  // namespace

// The view points at string literals, so it stays valid for any caller. An engagement refused with
// 402 gives "propose_notify_need_ring" and one with code 0 gives
// "propose_notify_target_not_available"; a registration tells only 404 apart, so 402 there gives
// "marriage_registration_no_spouse_2".
std::string_view MarriageManager::RefusalKey(FeatureType featureType, std::int32_t code) {
  // The world's codes: 402 the ring (or the price) is not held, 404 the other player is not in the match.
  constexpr std::int32_t kNotHeld = 402;
  constexpr std::int32_t kNotPresent = 404;
  if (featureType == FeatureType::marry) {
    return code == kNotPresent ? "marriage_registration_spouse_absent" : "marriage_registration_no_spouse_2";
  }
  if (code == kNotPresent) return "propose_notify_target_not_present";
  if (code == kNotHeld) return "propose_notify_need_ring";
  return "propose_notify_target_not_available";
}

namespace {

// The answer to the own request (401, 403): taken, or refused, which ends the feature's waiting row
// and tells the player why, by the world's code.
void OnRequestAnswered(const ServerMessage& response, FeatureType featureType) {
  EngageAnswer answer;
  try {
    answer = lv::json::Parse<EngageAnswer>(response.data);
  } catch (const std::exception&) {
    answer = EngageAnswer{};
  }
  // Called before the result is looked at, because the wait for the server is over whether it took
  // the request or refused it.
  MarriageManager::Engage().OnReceiveSendRequestComplete();
  // Taken by the server only means the other player has been asked; the waiting row stays until
  // that player answers or it times out.
  if (answer.ok) return;
  lv::engine::Debug::LogWarning("The marriage request was refused: " + response.data);
  // The answer carries only ok and code, no player id, so the row is picked by feature. The
  // controller can be null, and then only the notification is shown.
  if (UIConfirmationController* bar = ConfirmationHandler::UiController()) bar->ForceRejectWidthMatchesFeatureType(featureType);
  NavigatorState::ShowNotification(
      LocalizationSystem::GetText(std::string(MarriageManager::RefusalKey(featureType, answer.code))), true, true);
}

// The answer of an acceptance: {playerInfo, rewardSet}; none (logged) when it does not read.
std::optional<CommonResponse> ReadAnswer(const ServerMessage& message) {
  try {
    return lv::json::Parse<CommonResponse>(message.data);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("A marriage answer that does not read was dropped: ") + e.what());
    return std::nullopt;
  }
}

// Reads the marriage from the player's record, so it must run after UpdateData has put the new
// record in place; earlier it would check the old one. There is no manager outside the main scene,
// and then nothing is drawn.
void DrawOwnCoupleLine() {
  if (CouplePrivilegeManager* couples = CouplePrivilegeManager::Current()) {
    couples->CheckAndCreateEffect(PlayerData::UserId, MarriageManager::playerMarry());
  }
}

void PostNotice(NoticeType type, const std::string& accepterName) {
  TownChat* chat = MarriageTown::Chat();
  // The notice is dropped silently when there is no town chat or it has no open chat.
  if (chat == nullptr || !chat->HasChat()) return;
  std::vector<LogMessageArgs> args;
  // The order matters to the notice text: the local player, who made the request, comes first and
  // the accepter second.
  args.emplace_back(boost::json::value(PlayerData::Name), LogMessageType::Default);
  args.emplace_back(boost::json::value(accepterName), LogMessageType::Default);
  chat->SendNotice(type, std::move(args));
}

// The accepter's side. The line is drawn after the wait because OnAcceptComplete is what stores
// the new marriage record.
lv::engine::Task<void> CompleteAccept(std::shared_ptr<PlayerInfo> playerInfo, std::shared_ptr<RewardSetData> rewardSet) {
  co_await MarriageManager::Engage().OnAcceptComplete(playerInfo, rewardSet);
  DrawOwnCoupleLine();
}

// The requester's side of a registration. It alone sends the match message and the chat notice;
// CompleteAccept sends neither, so the couple is announced once and not by both clients.
lv::engine::Task<void> CompleteRegistration(std::string senderName, std::string senderId,
                                            std::shared_ptr<PlayerInfo> playerInfo,
                                            std::shared_ptr<RewardSetData> rewardSet) {
  co_await MarriageManager::Engage().OnRequestAccepted(ConfirmationType::SendInvitation, FeatureType::marry, senderName,
                                                        senderId, "marry_accept", playerInfo, rewardSet);
  DrawOwnCoupleLine();
  // The message names the local user, and goes out only after the own record and line have been
  // brought up to date.
  std::map<OperationHashKey, MatchValue> data;
  data.emplace(OperationHashKey::Value1, MatchValue::Of(PlayerData::UserId));
  NetworkService::SendMatchMessageStateData(MatchOperationCode::MarryRegis, std::move(data), std::string(), std::string())
      .Forget();
  PostNotice(NoticeType::Marriage, senderName);
}

std::string SenderNameOf(const ServerMessage& message) { return message.senderUserName.value_or(std::string()); }

}  // namespace

void MarriageManager::OnEngageRequestReceived(const ServerMessage& push) {
  std::optional<EngageRequest> request = ReadRequestPush(push, "An engagement request");
  if (!request) return;
  // Each engagement request replaces the one before it, so LastEngageRequest gives the newest, not
  // a queue. It is stored before the notification and the row appear.
  LastRequest() = *request;
  NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("propose_notify_received", request->senderName), true, true);
  Engage().OnReceiveEngageRequest(ConfirmationType::SendConfirmation, request->senderName, request->senderUserId);
}

// Unlike an engagement request, this one is not remembered and shows no notification; the row is
// its only sign.
void MarriageManager::OnMarryRegisRequestReceived(const ServerMessage& push) {
  std::optional<EngageRequest> request = ReadRequestPush(push, "A registration request");
  if (!request) return;
  Engage().OnReceiveMarryRegisterRequest(ConfirmationType::SendConfirmation, request->senderName, request->senderUserId);
}

void MarriageManager::OnEngageRequestAnswered(const ServerMessage& response) { OnRequestAnswered(response, FeatureType::engage); }

void MarriageManager::OnMarryRegisRequestAnswered(const ServerMessage& response) {
  OnRequestAnswered(response, FeatureType::marry);
}

void MarriageManager::OnAcceptMarryRegisComplete(const ServerMessage& response) {
  std::optional<CommonResponse> answer = ReadAnswer(response);
  // SendAcceptRequest left the overlay up for this answer. OnAcceptComplete normally lowers it,
  // but an unreadable answer never gets that far, so it must come down here or the screen would
  // stay dimmed.
  if (!answer) {
    MarriageTown::Overlays().HideAlphaOverlay();
    return;
  }
  // The response is only borrowed for this call, so the record is moved into a shared object that
  // the detached coroutine keeps alive.
  CompleteAccept(std::make_shared<PlayerInfo>(std::move(answer->PlayerInfo)), answer->RewardSetData).Forget();
}

void MarriageManager::OnEngageRequestAccepted(const ServerMessage& push) {
  std::optional<CommonResponse> answer = ReadAnswer(push);
  const std::string senderId = push.senderUserId.value_or(std::string());
  // Without the sender's id the waiting row cannot be found, so nothing of the push is applied.
  if (!answer || senderId.empty()) return;
  const std::string senderName = SenderNameOf(push);
  Engage()
      .OnRequestAccepted(ConfirmationType::SendInvitation, FeatureType::engage, senderName, senderId, "engage_accept",
                         std::make_shared<PlayerInfo>(std::move(answer->PlayerInfo)), answer->RewardSetData)
      .Forget();
  // Posted without waiting for the completion started above, whereas a registration posts its
  // notice after its completion has finished.
  PostNotice(NoticeType::Engage, senderName);
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::Marry,
                                     FirebaseAnalyticsManager::EventCountType::MarryEngageAccept);
}

void MarriageManager::OnMarryRegisRequestAccepted(const ServerMessage& push) {
  std::optional<CommonResponse> answer = ReadAnswer(push);
  const std::string senderId = push.senderUserId.value_or(std::string());
  if (!answer || senderId.empty()) return;
  // Goes through CompleteRegistration and not straight to the handler, since the couple line, the
  // match message and the notice have to follow the stored record.
  CompleteRegistration(SenderNameOf(push), senderId, std::make_shared<PlayerInfo>(std::move(answer->PlayerInfo)),
                       answer->RewardSetData)
      .Forget();
}

void MarriageManager::OnMarryAcceptError(const ServerMessage& error) {
  // The error's code is compared with the opcode of the acceptance: the engagement's opcode ends
  // engagement rows, and any other value is taken as a registration.
  const FeatureType feature =
      error.code == Code(OpCodeConst::OpCodeMarryEngageAccept) ? FeatureType::engage : FeatureType::marry;
  if (UIConfirmationController* bar = ConfirmationHandler::UiController()) bar->ForceRejectWidthMatchesFeatureType(feature);
}

// Answered at once, without a row or a question to the player: the acceptance goes back naming the
// sender. A push without a sender is ignored.
void MarriageManager::OnReceiveRequestNextstepWedding(const ServerMessage& push) {
  const std::string senderId = push.senderUserId.value_or(std::string());
  if (senderId.empty()) return;
  MarryProposalAccept payload;
  payload.fromUid = senderId;
  NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, Code(OpCodeConst::OpCodeWeddingAccept),
                                        lv::json::WriteText(payload), std::string())
      .Forget();
}

WeddingController& MarriageManager::Wedding() { return State().wedding; }

void MarriageManager::OnReceiveWeddingAccepted(const ServerMessage& push) {
  WeddingAccepted accepted;
  try {
    accepted = lv::json::Parse<WeddingAccepted>(push.data);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("A party move that does not read was dropped: ") + e.what());
    return;
  }
  // The match id is the whole content of the move; without one there is nowhere to travel to.
  if (accepted.newMatchId.empty()) {
    lv::engine::Debug::LogWarning("A party move without its match was dropped");
    return;
  }
  Wedding().OnReceiveTravelToParty(std::move(accepted.newMatchId));
}

void MarriageManager::OnReceiveWeddingAcceptedOffset(const ServerMessage&) { Wedding().OnReceiveAcceptedOffset(); }

namespace {

// Ends the requests the former partner had sent to this player. Row ids are built from type,
// feature and user, so with partner "u7" only the engagement and registration rows from "u7" are
// rejected, and requests from other players stay.
void ClearPartnerRequest(const std::string& oldPartner) {
  UIConfirmationController* bar = ConfirmationHandler::UiController();
  if (bar == nullptr) return;
  bar->RejectTargetElement(ConfirmationHandler::GetId(ConfirmationType::SendConfirmation, FeatureType::engage, oldPartner));
  bar->RejectTargetElement(ConfirmationHandler::GetId(ConfirmationType::SendConfirmation, FeatureType::marry, oldPartner));
}

}  // namespace

// Gives true only when the server returned a usable record; a failed call, a missing answer or an
// empty record gives false and leaves the player's state untouched. A cancellation is passed on to
// the caller.
lv::engine::Task<bool> MarriageManager::RequestDivorce() {
  MarriageTown::Overlays().ShowAlphaOverlay();
  // Copied before the call, because the record is replaced below and the former partner's id is
  // still needed afterwards to clear that player's requests.
  const PlayerMarryInfo marry = playerMarry();
  const std::string oldPartner = marry.PartnerUid;
  DivorceRequest request;
  request.groupId = marry.MarryUid;
  request.partnerUid = oldPartner;
  std::optional<CommonResponse> answer;
  std::exception_ptr failure;
  try {
    answer = co_await NetworkService::SendAndReceiveRpcAsync<std::optional<CommonResponse>>(eNetworkApi::RpcMarryDivorce, request);
  } catch (const lv::engine::OperationCanceled&) {
    // Cancellation is not a failed divorce, so it skips the warning and the false result.
    throw;
  } catch (...) {
    // Kept and handled after the try, so that an exception, a missing answer and an empty record
    // share one way out.
    failure = std::current_exception();
  }
  // An empty record must not get past here: it would be written over the player's own data.
  if (failure || !answer || answer->PlayerInfo.IsEmpty()) {
    if (failure) lv::engine::Debug::LogWarning("The divorce failed: " + lv::DescribeException(failure, "unknown error"));
    MarriageTown::Overlays().HideAlphaOverlay();
    co_return false;
  }
  PlayerData::UpdatePlayerInfoData(answer->PlayerInfo, answer->RewardSetData);
  // The marriage data is read again before the NPC features are rebuilt and the match is told, so
  // both follow the new state.
  co_await PlayerData::Marry.Initialize();
  if (answer->RewardSetData) RewardSetDisplay::ShowRewardFromData(*answer->RewardSetData);
  MarriageTown::Overlays().HideAlphaOverlay();
  ClearPartnerRequest(oldPartner);
  UpdateMarriageFeature("");
  // Lines are found by either owner, so the own id is enough to remove the couple's line.
  if (CouplePrivilegeManager* couples = CouplePrivilegeManager::Current()) couples->ClearEffectCouple(PlayerData::UserId);
  std::map<OperationHashKey, MatchValue> data;
  data.emplace(OperationHashKey::Value1, MatchValue::Of(PlayerData::UserId));
  // Tells the others in the match. It is not waited for, so a failed send does not change the
  // result: the server has already made the divorce.
  NetworkService::SendMatchMessageStateData(MatchOperationCode::Divorce, std::move(data), std::string(), std::string()).Forget();
  UIAlertPopupData alert;
  alert.message = LocalizationSystem::GetText("marriage_divorce_success");
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.canClose = false;
  NavigatorState::ShowAlertPopup(std::move(alert));
  FirebaseAnalyticsManager::LogEvent("Divorce");
  co_return true;
}

// A reference to the shared state, not a copy: the next engagement request changes what the caller
// sees through it.
const EngageRequest& MarriageManager::LastEngageRequest() { return LastRequest(); }

// The engagement handler is left alone because it has no fields to reset.
void MarriageManager::ResetForTests() {
  LastRequest() = EngageRequest();
  State().partner = ::Lumaville::Metadata();
  State().wedding.ResetForTests();
}

MaritalHouseManager& MaritalHouseManager::Instance() {
  static MaritalHouseManager instance;
  return instance;
}

// The couple's area id is the marriage id followed by MarryAreaTag, so with marriage "m1" only
// "m1" plus the tag passes. The empty check matters: without it an unmarried player would match an
// area id made of the tag alone.
bool MaritalHouseManager::CheckPermissionEditMyRoom(const std::string& areaId) {
  const std::string uid = PlayerData::Marry.Info().MarryUid;
  return !uid.empty() && uid + std::string(MarriageManager::MarryAreaTag) == areaId;
}

void MaritalHouseManager::SendEditingMaritalHouse() { EditingRoom::SendEditingRoom(SegmentType::MaritalHouse, true); }

void MaritalHouseManager::SendEndEditMaritalHouse() { EditingRoom::SendEditingRoom(SegmentType::MaritalHouse, false); }


// The storage key is the marriage id followed by MarryInfoTag. A missing record gives null, which
// callers must check; it is not an error.
lv::engine::Task<std::shared_ptr<MarryProfileInfo>> MarriageManager::GetMarryInfoAsync(std::string marriageUid) {
  std::string key = marriageUid + std::string(MarryInfoTag);
  std::optional<MarryProfileInfo> record = co_await NetworkService::ReadStorageObjectAsync<MarryProfileInfo>(
      std::string(MarryMetadataCollection), std::move(key), std::string());
  if (!record) co_return nullptr;
  co_return std::make_shared<MarryProfileInfo>(std::move(*record));
}

namespace {

// The display name of the user; a user that cannot be fetched faults.
lv::engine::Task<std::string> FetchedName(std::string userId) {
  std::optional<lv::services::gameserver::User> user = co_await NetworkService::GetUserById(userId);
  // Throwing keeps a half-built couple name from being returned; LoadCoupleRecord catches this and
  // carries on without a name.
  if (!user) throw std::runtime_error("The user " + userId + " could not be fetched");
  co_return user->DisplayName;
}

::Lumaville::Metadata& PartnerRecord() { return State().partner; }

bool IsMarriageNpc(std::string_view npcId) {
  return npcId == MarriageManager::Office_NpcId || npcId == MarriageManager::Nun_NpcId ||
         npcId == MarriageManager::Priest_Npc;
}

}  // namespace

// The users are fetched one after the other, and one that cannot be fetched faults the whole name.
// "Ann" and "Ben" give "Ann and Ben" where the text for the key is "and".
lv::engine::Task<std::string> MarriageManager::GetCoupleNameAsync(std::string ownerId1, std::string ownerId2) {
  std::string first = co_await FetchedName(std::move(ownerId1));
  std::string second = co_await FetchedName(std::move(ownerId2));
  co_return first + " " + LocalizationSystem::GetText("and") + " " + second;
}

// Returns a copy, so a caller can hold it across a wait while the player's record is being
// replaced.
PlayerMarryInfo MarriageManager::playerMarry() { return PlayerData::PlayerInfo.Marry; }

const std::string& MarriageManager::WeddingCreateRoomTicketId() { return Config::WeddingCreateRoomTicketId(); }

const ::Lumaville::Metadata& MarriageManager::Partner() { return PartnerRecord(); }

void MarriageManager::CheckNpcToUpdateMarriageInfo(std::string npcId) {
  // Other NPCs cause no network read.
  if (!IsMarriageNpc(npcId)) return;
  UpdateMarriageInfo(std::move(npcId)).Forget();
}

lv::engine::Task<void> MarriageManager::UpdateMarriageInfo(std::string npcId) {
  const PlayerMarryInfo marry = playerMarry();
  // Without a partner there is nothing to compare, and no request is made.
  if (marry.PartnerUid.empty()) co_return;
  ::Lumaville::Metadata partner = co_await NetworkService::GetPlayerInfoAsyncByUserId(marry.PartnerUid);
  PartnerRecord() = std::move(partner);
  const bool refreshed = co_await PlayerHub::RefreshPlayerInfo(true);
  // A failed refresh is only logged; the comparison below still works, as it rests on the
  // partner's record.
  if (!refreshed) lv::engine::Debug::LogWarning("The player's record was not taken again after the partner's read");
  // The features change only when the two records disagree: if the partner's record names "u9" or
  // nobody instead of this player, the NPC is rebuilt. When it still names this player, the NPC
  // keeps its features.
  if (PartnerRecord().Marry.PartnerUid != PlayerData::UserId) UpdateMarriageFeature(npcId);
}

// An empty id rebuilds the office, nun and priest NPCs; any other id rebuilds the first NPC that
// has it and stops there. Nothing happens while no level is loaded.
void MarriageManager::UpdateMarriageFeature(const std::string& npcId) {
  LevelController* level = MarriageTown::Level();
  if (level == nullptr) return;
  for (NpcCharacter* npc : level->Room().Npcs()) {
    if (npc == nullptr) continue;
    if (npcId.empty()) {
      if (IsMarriageNpc(npc->npcId())) npc->UpdateFeature();
    } else if (npc->npcId() == npcId) {
      npc->UpdateFeature();
      return;
    }
  }
}

lv::engine::Task<void> MarriageManager::LoadCoupleRecord() {
  MarryData& marry = PlayerData::Marry;
  if (marry.Uid.empty()) {
    // Clears what an earlier marriage left behind, so an unmarried player keeps no old record or
    // name.
    marry.SetCoupleRecord(nullptr, std::string());
    co_return;
  }
  std::shared_ptr<MarryProfileInfo> record = co_await GetMarryInfoAsync(marry.Uid);
  std::string coupleName;
  // The name needs two owners; with fewer, or without a record, it stays empty and the list is
  // never indexed past its end.
  if (record && record->Owners.size() >= 2) {
    std::exception_ptr failure;
    try {
      coupleName = co_await GetCoupleNameAsync(record->Owners[0], record->Owners[1]);
    } catch (const lv::engine::OperationCanceled&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    // The name is for display only, so failing to fetch it does not lose the record, which is
    // still stored below.
    if (failure) {
      coupleName.clear();
      lv::engine::Debug::LogWarning("The couple's name is left empty: " + lv::DescribeException(failure, "unknown error"));
    }
  }
  // Record and name are handed over together at the end, so the new record is not set beside the
  // former couple's name while the users are being fetched.
  marry.SetCoupleRecord(std::move(record), std::move(coupleName));
}

// Passes only at full stamina or above: with a capacity of 100, amounts of 100 and 120 pass, while
// 99 shows the alert and gives false.
bool MarriageManager::LoveActivityConfirmValidator::IsValidate() {
  const Stamina& stamina = PlayerHub::Stamina();
  if (stamina.CurrentStaminaAmount >= stamina.StaminaCapacity) return true;
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("couple_bed_activity_not_enough_stamina");
  data.confirm = LocalizationSystem::GetText("ok");
  NavigatorState::ShowAlertPopup(std::move(data));
  return false;
}

}  // namespace Lumaville
