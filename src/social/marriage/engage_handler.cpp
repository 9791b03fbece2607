#include "social/marriage/engage_handler.hpp"
#include "social/marriage/marriage_features.hpp"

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
#include "ui_state/navigator_state.hpp"
#include "content/in_game_color_const.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "dialog/manual/manual_panel.hpp"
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

lv::engine::Task<void> SendProposal(std::int64_t opcode, std::string userId) {
  MarryProposal payload;
  payload.toUid = std::move(userId);
  std::string text = lv::json::WriteText(payload);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, opcode, std::move(text), std::string());
  (void)sent;  // an unanswered request ends by its row's time-out
}

void ShowRewards(const std::shared_ptr<RewardSetData>& rewardSetData) {
  if (rewardSetData) RewardSetDisplay::ShowRewardPopup(rewardSetData, {}, true, true, false);
}

}  // namespace

void EngageHandler::SendRequest(ConfirmationType keyword, FeatureType featureType, const std::string& userId,
                                std::int64_t opcode, const char* messageKey) {
  if (Confirmations().IsConfirmRequestPending(keyword, featureType, userId)) return;
  UIConfirmProperty property;
  property.keyword = keyword;
  property.featureType = featureType;
  property.targetId = userId;
  property.message = LocalizationSystem::GetText(messageKey);
  property.duration = static_cast<float>(MarriageManager::WaitingResponeDuration);
  Confirmations().CreateUIWaittingResponse(property, {featureType});
  SendProposal(opcode, userId).Forget();
}

void EngageHandler::SendRequestEngage(ConfirmationType keyword, FeatureType featureType, const std::string& userId) {
  SendRequest(keyword, featureType, userId, Code(OpCodeConst::OpCodeMarryEngageRequest), "marriage_request");
}

void EngageHandler::SendRequestMarryRegister(ConfirmationType keyword, FeatureType featureType,
                                             const std::string& userId) {
  SendRequest(keyword, featureType, userId, Code(OpCodeConst::OpCodeMarryRegisterRequest), "marriage_registration");
}

void EngageHandler::OnReceiveEngageRequest(ConfirmationType keyword, const std::string& username,
                                           const std::string& senderUserId) {
  UIConfirmProperty property;
  property.keyword = keyword;
  property.featureType = FeatureType::engage;
  property.senderId = senderUserId;
  property.message = username + " " + LocalizationSystem::GetText("marriage_request");
  property.duration = static_cast<float>(MarriageManager::WaitingConfirmDuration);
  constexpr std::int64_t opcode = Code(OpCodeConst::OpCodeMarryEngageAccept);
  Confirmations().CreateUIWaittingConfirm(
      property, [senderUserId](UIConfirmationElement*) { SendAcceptRequest(senderUserId, opcode, false).Forget(); },
      {FeatureType::engage});
}

void EngageHandler::OnReceiveMarryRegisterRequest(ConfirmationType keyword, const std::string& username,
                                                  const std::string& senderUserId) {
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

bool EngageHandler::IsReverseRole() {
  return PlayerData::Inventory.GetItemAmount(Config::EngageFromItemId()) == 1 &&
         PlayerData::Inventory.GetItemAmount(Config::EngageToItemId()) == 0;
}

lv::engine::Task<void> EngageHandler::SendAcceptRequest(std::string userId, std::int64_t opcode, bool markReverseRole) {
  NavigatorState::ShowAlphaOverlay();
  MarryProposalAccept payload;
  payload.fromUid = std::move(userId);
  payload.invertItem = markReverseRole;
  std::string text = lv::json::WriteText(payload);
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, opcode, std::move(text), std::string());
  lv::engine::Debug::Log(std::string("onconfirm SendAcceptRequest : success: ") + (sent ? "True" : "False"));
  // Nothing went out: no answer will take the overlay down.
  if (!sent) NavigatorState::HideAlphaOverlay();
}

void EngageHandler::OnReceiveSendRequestComplete() { Confirmations().OnSendConfirmRequestComplete(); }

lv::engine::Task<void> EngageHandler::OnAcceptComplete(std::shared_ptr<PlayerInfo> playerInfo,
                                                       std::shared_ptr<RewardSetData> rewardSetData) {
  NavigatorState::HideAlphaOverlay();
  Confirmations().OnReceiveAcceptComplete();
  co_await UpdateData(playerInfo, rewardSetData);
  ShowRewards(rewardSetData);
}

lv::engine::Task<void> EngageHandler::OnRequestAccepted(ConfirmationType keyword, FeatureType featureType,
                                                        std::string senderName, std::string senderId,
                                                        std::string nofiticationKey,
                                                        std::shared_ptr<PlayerInfo> playerInfo,
                                                        std::shared_ptr<RewardSetData> rewardSetData) {
  const std::string message = LocalizationSystem::GetTextFormat(nofiticationKey, senderName);
  if (TownChat* chat = MarriageTown::Chat()) chat->SendSystemMessage(message);
  co_await UpdateData(playerInfo, rewardSetData);
  NavigatorState::ShowMessagePopup(message, [rewardSetData] { ShowRewards(rewardSetData); });
  Confirmations().OnReceiveRequestAccepted(keyword, featureType, senderId);
}

lv::engine::Task<void> EngageHandler::UpdateData(std::shared_ptr<PlayerInfo> playerInfo,
                                                 std::shared_ptr<RewardSetData> rewardSetData) {
  if (playerInfo) PlayerData::UpdatePlayerInfoData(*playerInfo, rewardSetData);
  co_await PlayerData::Marry.Initialize();
  MarriageManager::UpdateMarriageFeature("");
}

// ---- the marriage NPCs' dialog features


namespace {

constexpr const char* kNoSpouse = "marriage_registration_no_spouse_2";
constexpr const char* kManualPage = "manual033";

MarryState OwnState() { return MarriageManager::playerMarry().MarryState(); }

// The partner's record, as the NPC's dialog last read it, names the player.
bool PartnerPointsBack() {
  const PlayerMarryInfo marry = MarriageManager::playerMarry();
  return !marry.PartnerUid.empty() && MarriageManager::Partner().Marry.PartnerUid == PlayerData::UserId;
}

// The partner's character in the current match, or null.
PlayerCharacter* PartnerCharacter() {
  const std::string partner = MarriageManager::playerMarry().PartnerUid;
  MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (partner.empty() || characters == nullptr) return nullptr;
  return characters->GetPlayerCharacter(partner);
}

lv::engine::Color OtherFeatureColor() { return InGameColor::InGameColorConst::DialogLabelOtherFeature(); }

void GoTo(Node node) {
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoToNode(node, nullptr);
}

}  // namespace

// ---- registration

lv::engine::Color MarriageRegistorFeature::LabelColor() const { return OtherFeatureColor(); }

bool MarriageRegistorFeature::IsRelease() const { return OwnState() != MarryState::Married; }

DialogFeatureAvailability MarriageRegistorFeature::CheckAvailable() {
  canRegister_ = false;
  switch (OwnState()) {
    case MarryState::Single: return {true, LocalizationSystem::GetText(kNoSpouse)};
    case MarryState::Engaged:
      if (PartnerCharacter() != nullptr) {
        canRegister_ = true;
        return {true, std::string()};
      }
      return {false, LocalizationSystem::GetText("marriage_registration_spouse_absent")};
    default: return {false, std::string()};
  }
}

void MarriageRegistorFeature::Process(NpcDialog*) {
  if (canRegister_) {
    OpenMarriageRegister();
  } else {
    OpenSuggestManualPage();
  }
}

bool MarriageRegistorFeature::HasTicket(bool& isLocked) {
  isLocked = false;
  const std::string& ticket = Config::MarriageRegisterTicket();
  if (ticket.empty()) return false;
  std::int32_t amount = 0;
  const bool available = PlayerData::Inventory.IsItemAvailable(ticket, amount, isLocked, true, false);
  return available && !isLocked;
}

void MarriageRegistorFeature::OpenMarriageRegister() {
  const std::string partner = MarriageManager::playerMarry().PartnerUid;
  PlayerCharacter* spouse = PartnerCharacter();
  const std::string spouseName = spouse != nullptr ? spouse->CharacterName : partner;
  bool isLocked = false;
  const bool withTicket = HasTicket(isLocked);
  if (isLocked) return;
  const std::int32_t cost = Config::MarriageRegisterCost();
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("marriage_registration");
  data.message = withTicket ? LocalizationSystem::GetTextFormat("marriage_registration_confirm_ticket", spouseName,
                                                                LocalizationSystem::GetItemName(Config::MarriageRegisterTicket()))
                            : LocalizationSystem::GetTextFormat("marriage_registration_confirm", spouseName, cost);
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  data.canClose = false;
  data.hidePopupOnSelectChoice = false;
  data.OnConfirm = [withTicket, cost, partner] {
    if (!withTicket && !PlayerHub::Wallet().CheckEnoughMoon(static_cast<float>(cost))) return;
    MarriageManager::Engage().SendRequestMarryRegister(ConfirmationType::SendInvitation, FeatureType::marry, partner);
    NavigatorState::HideAlertPopup();
  };
  data.OnCancel = [] { NavigatorState::HideAlertPopup(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

void MarriageRegistorFeature::OpenSuggestManualPage() {
  bool isLocked = false;
  const bool withTicket = HasTicket(isLocked);
  UIAlertPopupData data;
  data.message = withTicket ? LocalizationSystem::GetTextFormat("marriage_registration_no_spouse_3_ticket",
                                                                LocalizationSystem::GetItemName(Config::MarriageRegisterTicket()))
                            : LocalizationSystem::GetTextFormat("marriage_registration_no_spouse_3_moon",
                                                                Config::MarriageRegisterCost());
  data.confirm = LocalizationSystem::GetText("marriage_registration_no_spouse_4");
  data.OnConfirm = [] { ManualPanel::OpenManual(kManualPage); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

// ---- divorce

lv::engine::Color MarriageDivorceFeature::LabelColor() const { return OtherFeatureColor(); }

bool MarriageDivorceFeature::IsRelease() const {
  const MarryState state = OwnState();
  return state == MarryState::Engaged || state == MarryState::Married;
}

DialogFeatureAvailability MarriageDivorceFeature::CheckAvailable() {
  if (PartnerPointsBack()) return {true, std::string()};
  return {false, LocalizationSystem::GetText(kNoSpouse)};
}

void MarriageDivorceFeature::Process(NpcDialog*) { OpenConfirmDivorce().Forget(); }

lv::engine::Task<void> MarriageDivorceFeature::OpenConfirmDivorce() {
  const bool married = OwnState() == MarryState::Married;
  const std::string partner = MarriageManager::playerMarry().PartnerUid;
  const std::string name = co_await NetworkService::GetUserDisplayNameFromUserId(partner);
  const std::int32_t cost = Config::DivorceCost();
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("marriage_divorce");
  data.message = LocalizationSystem::GetTextFormat(
      married ? "marriage_divorce_confirm" : "marriage_break_off_engagement_confirm", name, cost);
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  data.canClose = false;
  data.hidePopupOnSelectChoice = false;
  data.OnConfirm = [cost] {
    if (!PlayerHub::Wallet().CheckEnoughMoon(static_cast<float>(cost))) return;
    MarriageManager::RequestDivorce().Forget();
    NavigatorState::HideAlertPopup();
  };
  data.OnCancel = [] { NavigatorState::HideAlertPopup(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

// ---- weddings

lv::engine::Color WeddingHoldFeature::LabelColor() const { return OtherFeatureColor(); }

bool WeddingHoldFeature::IsRelease() const { return OwnState() == MarryState::Married; }

DialogFeatureAvailability WeddingHoldFeature::CheckAvailable() {
  if (OwnState() == MarryState::Married && PartnerPointsBack()) return {true, std::string()};
  return {false, LocalizationSystem::GetText(kNoSpouse)};
}

void WeddingHoldFeature::Process(NpcDialog*) { GoTo(Node::WeddingRegistration); }

lv::engine::Color WeddingAttendFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelSpecial(); }

void WeddingAttendFeature::Process(NpcDialog*) { GoTo(Node::WeddingLobbyBrowse); }

// ---- the ceremony

lv::engine::Color WeddingCeremonyFeature::LabelColor() const { return OtherFeatureColor(); }

bool WeddingCeremonyFeature::IsRelease() const {
  return MarriageManager::Wedding().CheckPermissionForWedding(PlayerData::UserId);
}

DialogFeatureAvailability WeddingCeremonyFeature::CheckAvailable() {
  if (!MarriageManager::Wedding().CheckPermissionForWedding(PlayerData::UserId)) return {false, std::string()};
  if (PartnerCharacter() != nullptr) return {true, std::string()};
  return {false, LocalizationSystem::GetText("wedding_ceremony_spouse_absent")};
}

void WeddingCeremonyFeature::Process(NpcDialog*) {
  if (MarriageManager::Wedding().CheckPermissionForWedding(PlayerData::UserId)) RequestWeddingCeremony();
}

void WeddingCeremonyFeature::RequestWeddingCeremony() {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("alert_begin_wedding_ceremony");
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  data.OnConfirm = [] { MarriageManager::Wedding().RequestBeginCeremony(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

}  // namespace Lumaville
