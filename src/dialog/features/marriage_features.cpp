/*
 * Decides which marriage and wedding entries an NPC offers, whether a chosen one may run, and what
 * it then opens. IsRelease filters the entry, CheckAvailable gives a yes or no with an optional
 * text, and Process acts. The answers come from MarriageManager's records, read afresh on each
 * call, and for some entries from the partner's character being in the current match. Registration
 * is the exception that carries state: its CheckAvailable sets canRegister_, which Process then
 * follows. Registration, divorce and ceremony ask through an alert whose confirm callback starts
 * the work, while the other two go straight to a screen.
 */
#include "dialog/features/marriage_features.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/config.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/marriage_records.hpp"
#include "protocol/op_code_const.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/engage_handler.hpp"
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

// Used both as the text of an available answer (a single player at registration) and of a refusal
// (divorce and wedding), so a change of this key reaches all three features.
constexpr const char* kNoSpouse = "marriage_registration_no_spouse_2";
constexpr const char* kManualPage = "manual033";

MarryState OwnState() { return MarriageManager::playerMarry().MarryState(); }

// The partner's record, as the NPC's dialog last read it, names the player.
bool PartnerPointsBack() {
  // Both sides must agree. If player A's record names B, this holds only while B's record names A;
  // a B record naming C, or none, gives false. The empty test comes first so that a player without
  // a partner never matches.
  const PlayerMarryInfo marry = MarriageManager::playerMarry();
  return !marry.PartnerUid.empty() && MarriageManager::Partner().Marry.PartnerUid == PlayerData::UserId;
}

// The partner's character in the current match, or null.
PlayerCharacter* PartnerCharacter() {
  // Null covers three cases alike: no partner, no character manager, and a partner who is not in
  // this match. Callers read it simply as absent.
  const std::string partner = MarriageManager::playerMarry().PartnerUid;
  MainGameCharacterManager* characters = DialogTown::Characters();
  if (partner.empty() || characters == nullptr) return nullptr;
  return characters->GetPlayerCharacter(partner);
}

lv::engine::Color OtherFeatureColor() { return InGameColor::InGameColorConst::DialogLabelOtherFeature(); }

void GoTo(Node node) {
  // Without a navigator the request is dropped silently.
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->GoToNode(node, nullptr);
}

}  // namespace

// ---- registration

lv::engine::Color MarriageRegistorFeature::LabelColor() const { return OtherFeatureColor(); }

bool MarriageRegistorFeature::IsRelease() const { return OwnState() != MarryState::Married; }

DialogFeatureAvailability MarriageRegistorFeature::CheckAvailable() {
  // Cleared first so that an earlier success on this same object cannot send a later Process to
  // the registration alert, for example after the partner has left.
  canRegister_ = false;
  switch (OwnState()) {
    // Available although nothing can be registered: canRegister_ stays false, so Process opens the
    // manual suggestion instead.
    case MarryState::Single: return {true, LocalizationSystem::GetText(kNoSpouse)};
    case MarryState::Engaged:
      if (PartnerCharacter() != nullptr) {
        canRegister_ = true;
        return {true, std::string()};
      }
      return {false, LocalizationSystem::GetText("marriage_registration_spouse_absent")};
    // Married and any other state are refused without a text.
    default: return {false, std::string()};
  }
}

void MarriageRegistorFeature::Process(NpcDialog*) {
  // Relies on CheckAvailable having run on this object beforehand; without it the flag is still
  // false and the manual suggestion opens.
  if (canRegister_) {
    OpenMarriageRegister();
  } else {
    OpenSuggestManualPage();
  }
}

// The result and isLocked together tell three cases apart: true means a usable ticket, false with
// isLocked set means a locked one, and false with it clear means none. An empty configured id
// counts as none and skips the inventory.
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
  // The partner may have left since CheckAvailable, so the name falls back to the user id rather
  // than reading a null character.
  const std::string spouseName = spouse != nullptr ? spouse->CharacterName : partner;
  bool isLocked = false;
  const bool withTicket = HasTicket(isLocked);
  // A locked ticket ends the attempt here instead of falling through to the moon price.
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
  // The alert stays up after a choice, so both callbacks hide it themselves. That lets a failed
  // wallet check keep it open.
  data.hidePopupOnSelectChoice = false;
  // Everything is captured by value, so the callback does not need this feature object, and the
  // price checked is the price shown. The wallet is tested on confirming, not on opening, and is
  // skipped with a ticket.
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
  // The lock result is not used here: a locked ticket makes HasTicket false, so the text names the
  // moon price.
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
  // The own state is not tested here, because an engagement and a marriage both pass IsRelease and
  // both can be ended.
  if (PartnerPointsBack()) return {true, std::string()};
  return {false, LocalizationSystem::GetText(kNoSpouse)};
}

// Process cannot wait, so the task is started and left to finish by itself.
void MarriageDivorceFeature::Process(NpcDialog*) { OpenConfirmDivorce().Forget(); }

lv::engine::Task<void> MarriageDivorceFeature::OpenConfirmDivorce() {
  // State and partner id are read before the name request suspends, so the wording fits the moment
  // the entry was chosen.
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
    // A failed check returns before the request and before the hide, so the alert stays open. The
    // same request serves a divorce and a broken engagement.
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
  // Stricter than the divorce: an engaged pair whose records name each other is still refused.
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
  // Permission is asked again although IsRelease has tested it, since it may change while the menu
  // is open. This refusal has no text; an absent partner gets one.
  if (!MarriageManager::Wedding().CheckPermissionForWedding(PlayerData::UserId)) return {false, std::string()};
  if (PartnerCharacter() != nullptr) return {true, std::string()};
  return {false, LocalizationSystem::GetText("wedding_ceremony_spouse_absent")};
}

void WeddingCeremonyFeature::Process(NpcDialog*) {
  // The last permission test before the question; if it fails, nothing is shown.
  if (MarriageManager::Wedding().CheckPermissionForWedding(PlayerData::UserId)) RequestWeddingCeremony();
}

void WeddingCeremonyFeature::RequestWeddingCeremony() {
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("alert_begin_wedding_ceremony");
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  // Nothing is sent until the player confirms, and no cancel callback is set because declining has
  // nothing to undo.
  data.OnConfirm = [] { MarriageManager::Wedding().RequestBeginCeremony(); };
  NavigatorState::ShowAlertPopup(std::move(data));
}

}  // namespace Lumaville
