/*
 * Parses message text into enums, holds the choices of a rock-paper-scissors round, and passes
 * invitations in both directions. A received invitation is filtered, then stored with its callback
 * until it is accepted; a sent one fills the same keys that the filter reads.
 */
#include "games/arcade/action_game.hpp"
#include "ui_state/navigator_state.hpp"

#include <charconv>

#include "engine/tasks.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

// The position in names becomes the enum value, so the list must follow the enumerators from 0
// without gaps. A decimal index is accepted too: with four names, "paper" in third place and "2"
// both give 2, while "4" gives nothing.
template <class E>
std::optional<E> ParseEnum(const std::string& text, std::initializer_list<const char*> names) {
  int index = 0;
  for (const char* name : names) {
    if (text == name) return static_cast<E>(index);
    ++index;
  }
  int number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Comparing end with the end of the text rejects trailing characters such as "2x"; ec catches
  // text that is no number or overflows int.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && number >= 0 &&
      number < static_cast<int>(names.size())) {
    return static_cast<E>(number);
  }
  return std::nullopt;
}

}  // namespace

std::optional<FeatureType> ParseFeatureType(const std::string& text) {
  return ParseEnum<FeatureType>(text, {"unknown", "engage", "marry", "wedding", "rps", "coupleBed"});
}

std::optional<RpsStateEnum> ParseRpsState(const std::string& text) {
  return ParseEnum<RpsStateEnum>(text, {"none", "selectAnswer", "showAnswer", "battleResult"});
}

std::optional<RpsChoice> ParseRpsChoice(const std::string& text) {
  return ParseEnum<RpsChoice>(text, {"none", "rock", "paper", "scissors"});
}

void RpsCharacterController::StartPlayRpsForOpponent(Character* opponentCharacter) { opponent_ = opponentCharacter; }

lv::engine::Task<void> RpsCharacterController::StarShowRpsAnswer(RpsChoice opponentChoice) {
  opponentChoice_ = opponentChoice;
  // The lambda captures this, so the controller must outlive the wait.
  co_await lv::engine::WaitUntil([this] { return answerPhase_; });
  // selectChoice is read after the wait, so a pick changed meanwhile still counts. The opponent's
  // choice comes first in the pair.
  shownAnswer_ = std::make_pair(opponentChoice, selectChoice);
}

void RpsCharacterController::StartShowRpsAnswerOpponent(RpsChoice choice, RpsChoice mainPlayerChoice) {
  countdown_ = 3;
  shownAnswer_ = std::make_pair(choice, mainPlayerChoice);
}

void ActionGameCharacterController::Initialize() {
  rpsBattleController = RpsCharacterController();
  initialized_ = true;
}

void ActionGameCharacterController::ResetActions() {
  // Assigning over the member returns it to its default state in place, so references to it stay
  // valid.
  rpsBattleController = RpsCharacterController();
  ++resetCount_;
}

InvitationControl& InvitationControl::Instance() {
  static InvitationControl instance;
  return instance;
}

void InvitationControl::OnAcceptInviteComplete(const std::map<OperationHashKey, MatchValue>& data,
                                               const std::string& receiver) {
  static_cast<void>(data);
  acceptedReceiver_ = receiver;
}

void InvitationControl::OnReceiveInviteRequest(const std::map<OperationHashKey, MatchValue>& data,
                                               std::function<void()> onConfirm) {
  const std::optional<std::string> state = MessageStateData::TryGetText(data, OperationHashKey::State);
  // A missing or unknown state leaves feature empty, which never equals rps, so the player check
  // below applies to rps alone.
  const std::optional<FeatureType> feature = state ? ParseFeatureType(*state) : std::nullopt;
  if (feature == FeatureType::rps) {
    const std::optional<std::string> first = MessageStateData::TryGetText(data, OperationHashKey::Value1);
    const std::optional<std::string> second = MessageStateData::TryGetText(data, OperationHashKey::Value2);
    // An absent id is an empty optional and matches no user; the invitation is dropped unless one
    // of the two ids is this player's.
    if (first != PlayerData::UserId && second != PlayerData::UserId) return;
  }
  // A newer invitation replaces the stored one together with its callback.
  shown_ = data;
  onConfirm_ = std::move(onConfirm);
}

void InvitationControl::AcceptShownInvitation() {
  // The callback runs from a local, so it stays alive even if it replaces the stored one. An empty
  // callback is skipped.
  if (std::function<void()> confirm = std::move(onConfirm_)) confirm();
  onConfirm_ = nullptr;
}

void RpsInvitationController::SendRpsRequest(std::string userId) {
  lastInvitedUserId_ = userId;
  std::map<OperationHashKey, MatchValue> data;
  data[OperationHashKey::State] = MatchValue::Of("rps");
  // Receiver and sender ids fill the two values that OnReceiveInviteRequest compares with the
  // local player.
  data[OperationHashKey::Value1] = MatchValue::Of(userId);
  data[OperationHashKey::Value2] = MatchValue::Of(PlayerData::UserId);
  data[OperationHashKey::Value3] = MatchValue::Of(PlayerData::Name);
  // The send is not awaited, so the notification below does not confirm delivery.
  NetworkService::SendMatchMessageStateData(MatchOperationCode::SendInvitation, std::move(data), userId, std::string())
      .Forget();
  NavigatorState::ShowNotification(LocalizationSystem::GetText("rps_request"), true, false);
}

// Overwrites the singleton in place, so references from Instance() remain valid.
void InvitationControl::ResetForTests() { *this = InvitationControl(); }

}  // namespace Lumaville
