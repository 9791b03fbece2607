/*
 * Carries a rock-paper-scissors challenge from one player to another and starts the local duel on
 * both sides once it is accepted. Incoming match messages are queued to the main thread, checked
 * for completeness and feature type, then handed to the invitation controller. That controller
 * keeps the request rows in step and sends its own messages through NetworkService. Message fields
 * follow one layout: Value1 names the player addressed, Value2 the one sending. A challenge from A
 * to B therefore carries B, A and A's name, and B's acceptance carries A, B.
 */
#include "games/arcade/arcade_town.hpp"
#include "games/arcade/duel/rps_duel.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "town/request_row_doors.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville {

namespace {

using MatchData = std::map<OperationHashKey, MatchValue>;

// The confirmation bar's rows of the duel's requests (none while no client runs them).
RequestRowDoors* Rows() { return ArcadeTown::Door<RequestRowDoors>(); }

// Gives nothing when the text can't be read; both queued handlers then drop the whole message
// without a log.
std::optional<std::string> Text(const MatchData& data, OperationHashKey key) { return MessageStateData::TryGetText(data, key); }

}  // namespace

// The function-local static is built on the first call and lives until the program exits, so the
// queued lambdas can capture this.
InvitationControl& InvitationControl::Instance() {
  static InvitationControl instance;
  return instance;
}

void InvitationControl::OnReceiveInviteRequest(const MatchData& data, std::function<void()> onConfirm) {
  // The lambda owns copies of its inputs because it runs after the caller's reference may be gone.
  // It is mutable so that onConfirm can be moved onwards.
  lv::engine::MainThreadDispatcher::Enqueue([this, data, onConfirm = std::move(onConfirm)]() mutable {
    const std::optional<std::string> state = Text(data, OperationHashKey::State);
    const std::optional<std::string> receiver = Text(data, OperationHashKey::Value1);
    const std::optional<std::string> sender = Text(data, OperationHashKey::Value2);
    const std::optional<std::string> name = Text(data, OperationHashKey::Value3);
    if (!state || !receiver || !sender || !name) return;
    const std::optional<FeatureType> type = ParseFeatureType(*state);
    if (!type) return;
    OnReceiveInviteRequest(*type, *name, *sender, *receiver, std::move(onConfirm));
  });
}

void InvitationControl::OnAcceptInviteComplete(const MatchData& data, const std::string& receiver) {
  static_cast<void>(receiver);
  lv::engine::MainThreadDispatcher::Enqueue([this, data] {
    const std::optional<std::string> state = Text(data, OperationHashKey::State);
    const std::optional<std::string> inviter = Text(data, OperationHashKey::Value1);
    const std::optional<std::string> accepter = Text(data, OperationHashKey::Value2);
    if (!state || !inviter || !accepter) return;
    // Confirmations between two other players end here. The accepter is what goes on, since the
    // challenger's waiting row is keyed by the challenged player's id.
    if (*inviter != PlayerData::UserId && *accepter != PlayerData::UserId) return;
    const std::optional<FeatureType> type = ParseFeatureType(*state);
    if (!type) return;
    OnAcceptInviteComplete(*type, *accepter);
  });
}

void InvitationControl::OnReceiveInviteRequest(FeatureType type, const std::string& senderName,
                                               const std::string& senderUserId, const std::string& receiverUserId,
                                               std::function<void()> onConfirm) {
  if (type != FeatureType::rps) return;
  rpsInvitationController.OnReceiveRpsRequest(senderName, senderUserId, receiverUserId, std::move(onConfirm));
}

void InvitationControl::OnAcceptInviteComplete(FeatureType type, const std::string& senderId) {
  if (type != FeatureType::rps) return;
  rpsInvitationController.OnAcceptRpsComplete(senderId);
}

void InvitationControl::OnSendInviteRequestComplete(FeatureType type) {
  if (type == FeatureType::rps) rpsInvitationController.OnSendRpsRequestComplete();
}

void InvitationControl::ResetForTests() { rpsInvitationController = RpsInvitationController(); }

// ---- RpsInvitationController

void RpsInvitationController::SendRpsRequest(std::string userId) {
  lastInvitedUserId_ = userId;
  // The send is started and not awaited, so the waiting row does not depend on its outcome. The id
  // is copied, as the row below needs it too.
  SendRpsRequestAsync(userId).Forget();
  if (RequestRowDoors* rows = Rows()) {
    rows->ShowSentRequest(FeatureType::rps, userId, LocalizationSystem::GetText("rps_request"), RpsRequestDuration);
  }
  ArcadeTown::Overlays().HideAlphaOverlay();
}

// Takes the id by value so that the coroutine keeps its own copy while it is suspended; a
// reference could outlive the caller's string.
lv::engine::Task<void> RpsInvitationController::SendRpsRequestAsync(std::string selectedUserId) {
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(std::string(FeatureTypeName(FeatureType::rps)));
  data[OperationHashKey::Value1] = MatchValue::Of(selectedUserId);
  data[OperationHashKey::Value2] = MatchValue::Of(PlayerData::UserId);
  data[OperationHashKey::Value3] = MatchValue::Of(PlayerData::Name);
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::SendInvitation, std::move(data), std::string(),
                                                     std::string());
}

void RpsInvitationController::OnReceiveRpsRequest(const std::string& senderName, const std::string& senderUserId,
                                                  const std::string& receiverUserId, std::function<void()> onConfirm) {
  // Every other player of the match hears the challenge; only the challenged one answers it.
  if (receiverUserId != PlayerData::UserId) return;
  RequestRowDoors* rows = Rows();
  if (rows == nullptr) return;
  // The button's callback may run much later, so it copies the id and onConfirm instead of holding
  // references to the parameters.
  rows->ShowReceivedRequest(FeatureType::rps, senderUserId,
                            senderName + " " + LocalizationSystem::GetText("rps_request"), RpsRequestDuration,
                            [senderUserId, onConfirm] { SendAcceptRequest(senderUserId, onConfirm).Forget(); });
}

lv::engine::Task<void> RpsInvitationController::SendAcceptRequest(std::string senderUserId, std::function<void()> onConfirm) {
  ArcadeTown::Overlays().ShowAlphaOverlay();
  MatchData data;
  data[OperationHashKey::State] = MatchValue::Of(std::string(FeatureTypeName(FeatureType::rps)));
  data[OperationHashKey::Value1] = MatchValue::Of(senderUserId);
  data[OperationHashKey::Value2] = MatchValue::Of(PlayerData::UserId);
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::ConfirmInvitation, std::move(data),
                                                     std::string(), std::string());
  // Reached only after the awaited send has finished, so the overlay stays up during it.
  ArcadeTown::Overlays().HideAlphaOverlay();
  // The local duel must start before onConfirm: the mirror it starts is accepted only while the
  // local duel against that player waits for a choice.
  if (RpsCharacterController* local = LocalRpsController()) local->StartPlayRps(senderUserId);
  // An empty std::function throws when called, hence the test.
  if (onConfirm) onConfirm();
}

// Here senderUserId is the player who accepted, the same id SendRpsRequest gave the row. If A
// challenged B, A looks for a pending row under B.
void RpsInvitationController::OnAcceptRpsComplete(const std::string& senderUserId) {
  // Only the player this client challenged, while the challenge waits, starts a duel here.
  RequestRowDoors* rows = Rows();
  // With no rows available nothing can be confirmed as pending, so the acceptance is dropped just
  // like an unexpected one.
  if (rows == nullptr || !rows->IsRequestPending(FeatureType::rps, senderUserId)) {
    lv::engine::Debug::LogWarning("A duel acceptance of " + senderUserId + " without a challenge to it; dropped");
    return;
  }
  rows->AcceptRequest(FeatureType::rps, senderUserId);
  if (RpsCharacterController* local = LocalRpsController()) local->StartPlayRps(senderUserId);
}

void RpsInvitationController::OnSendRpsRequestComplete() { ArcadeTown::Overlays().HideAlphaOverlay(); }

}  // namespace Lumaville
