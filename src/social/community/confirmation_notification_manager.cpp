/*
 * Creates the waiting rows of player-to-player requests in the HUD's bar and ends them when an
 * answer, a withdrawal or a departure arrives. The manager passes outgoing requests to the sender
 * and incoming ones to the receiver; both build a row whose id joins keyword, feature and the
 * other player. Later messages carry no row reference, so the same id is computed again to find
 * the row. The bar is looked up anew for each use and may be null. The dimming overlay is raised
 * with the sender's row and lowered by the completion calls, by a rejection from the dispatcher or
 * by players leaving.
 */
#include "social/community/confirmation_notification_manager.hpp"

#include <map>
#include <utility>

#include "core/main_game_message.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "social/community/community_town.hpp"
#include "town/confirmation_bar_doors.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/ui_confirmation_controller.hpp"
#include "world/match/main_game_match_manager.hpp"

namespace Lumaville {

namespace {

// RejectConfirm or RejectRequest with the feature type in State, to that player of the current match.
void SendRejection(MatchOperationCode code, FeatureType featureType, const std::string& userId) {
  std::map<OperationHashKey, MatchValue> data;
  // The feature travels as a 64-bit integer under State, the form ReadFeature checks and turns
  // back into the enum on the other side.
  data.emplace(OperationHashKey::State, MatchValue::Of(static_cast<std::int64_t>(featureType)));
  // The send is not awaited, so the row callbacks that lead here return at once.
  NetworkService::SendMatchMessageStateData(code, std::move(data), userId, "").Forget();
}

// A feature type read from a message; none for a number outside the enum.
std::optional<FeatureType> ReadFeature(std::optional<std::int64_t> value) {
  // The range is tested on the 64-bit value before the cast, so a large number cannot wrap into a
  // valid member. The bounds rely on unknown being the lowest member and coupleBed the highest; a
  // member placed after coupleBed would be turned away here.
  if (!value || *value < static_cast<std::int64_t>(FeatureType::unknown) ||
      *value > static_cast<std::int64_t>(FeatureType::coupleBed)) {
    return std::nullopt;
  }
  return static_cast<FeatureType>(*value);
}

}  // namespace

// ---- the handlers

UIConfirmationController* ConfirmationHandler::UiController() {
  // The door is asked for on each call and nothing is cached, so callers must test the result
  // every time and not keep it across a wait.
  const ConfirmationBarDoors* bars = CommunityTown::Door<ConfirmationBarDoors>();
  return bars != nullptr ? bars->ConfirmationBar() : nullptr;
}

std::string ConfirmationHandler::KeywordName(ConfirmationType keyword) {
  switch (keyword) {
    case ConfirmationType::unknown: return "unknown";
    case ConfirmationType::SendInvitation: return "SendInvitation";
    case ConfirmationType::SendConfirmation: return "SendConfirmation";
    case ConfirmationType::CoupleActivity: return "CoupleActivity";
    case ConfirmationType::CancelInvitation: return "CancelInvitation";
  }
  // Reached only by a value outside the listed members; its number takes the place of the name, so
  // the id still differs by keyword.
  return std::to_string(static_cast<std::int32_t>(keyword));
}

std::string ConfirmationHandler::FeatureName(FeatureType featureType) {
  const std::string_view name = FeatureTypeName(featureType);
  return name.empty() ? std::to_string(static_cast<std::int32_t>(featureType)) : std::string(name);
}

// Every row is created and looked up through this one function, so a change of format keeps both
// sides in step. Keyword SendInvitation, a feature named F and user u7 give "SendInvitationFu7".
std::string ConfirmationHandler::GetId(ConfirmationType keyword, FeatureType featureType, const std::string& userId) {
  return KeywordName(keyword) + FeatureName(featureType) + userId;
}

// The userId is always the other player: the target on the sender's side, the sender on the
// receiver's side. The callbacks and the validator are left for the caller to set.
CreateElementRequest ConfirmationHandler::RowRequest(const UIConfirmProperty& property, const std::string& userId,
                                                     std::vector<FeatureType> rejectFeature) {
  CreateElementRequest request;
  request.id = GetId(property.keyword, property.featureType, userId);
  request.userId = userId;
  request.message = property.message;
  request.featureType = property.featureType;
  request.keyword = property.keyword;
  request.rejectFeature = std::move(rejectFeature);
  request.waitingDuration = property.duration;
  return request;
}

void ConfirmationSender::CreateWaittingUI(const UIConfirmProperty& property, std::vector<FeatureType> rejectFeature) {
  CreateElementRequest request = RowRequest(property, property.targetId, std::move(rejectFeature));
  // Only onReject is set, because this side merely waits: it has nothing to confirm, and no
  // time-out answer is sent from here.
  request.onReject = &ConfirmationSender::OnReject;
  if (UIConfirmationController* bar = UiController()) {
    bar->CreateWaitingResponseElement(std::move(request));
  } else {
    // The request is moved only in the other branch, so its id is still intact for the log.
    lv::engine::Debug::LogWarning("No confirmation bar: the waiting row of " + request.id + " is not shown");
  }
  // Shown even when there is no bar, so the matching hide call is needed in both cases.
  CommunityTown::Overlays().ShowAlphaOverlay();
}

// Static, and working only from the element's own request, so the callback holds no pointer to the
// sender object.
void ConfirmationSender::OnReject(UIConfirmationElement* element) {
  if (!element) return;
  SendRejection(MatchOperationCode::RejectRequest, element->Request().featureType, element->Request().userId);
}

void ConfirmationReceiver::OnReceiveRequest(const UIConfirmProperty& property, ConfirmCallback onConfirm,
                                            std::vector<FeatureType> rejectFeature) {
  // The state is tested before any row is built, so a busy player's refusal leaves nothing in the
  // bar to clean up.
  const MainGameMessage state = MainGameMessageState::CurrentMessage();
  if (state != MainGameMessage::Playing && state != MainGameMessage::Panel) {
    SendRejection(MatchOperationCode::RejectConfirm, property.featureType, property.senderId);
    return;
  }
  CreateElementRequest request = RowRequest(property, property.senderId, std::move(rejectFeature));
  request.onConfirm = std::move(onConfirm);
  request.onTimeout = &ConfirmationReceiver::OnTimeout;
  request.onReject = &ConfirmationReceiver::OnReject;
  request.confirmValidator = property.validator;
  if (UIConfirmationController* bar = UiController()) {
    bar->CreateWaittingRequestElement(std::move(request));
  } else {
    // Without the bar the player cannot answer: the request is refused as from a busy player.
    lv::engine::Debug::LogWarning("No confirmation bar: the request " + request.id + " is refused");
    // Uses property, not request, and sends the same code as a cancel, so the waiting side ends
    // its row in the same way for every refusal.
    SendRejection(MatchOperationCode::RejectConfirm, property.featureType, property.senderId);
  }
}

void ConfirmationReceiver::OnReject(UIConfirmationElement* element) {
  if (!element) return;
  SendRejection(MatchOperationCode::RejectConfirm, element->Request().featureType, element->Request().userId);
}

// A time-out sends the same message as a cancel; the other player cannot tell the two apart.
void ConfirmationReceiver::OnTimeout(UIConfirmationElement* element) { OnReject(element); }

// ---- the manager

void ConfirmationNotificationManager::Init() {
  // Without a match module only the subscription is skipped; creating and ending rows by message
  // does not depend on it.
  MainGameMatchManager* match = CommunityTown::Match();
  if (!match) {
    lv::engine::Debug::LogWarning("No main-game match module: confirmations do not follow players leaving");
    return;
  }
  // The connection is kept in a member, since the handler captures this and should stay connected
  // no longer than the manager exists.
  userLeave_ = match->MatchPlayerManager().JoinLeaveMatch().OnUserLeave.Add(
      [this](const std::vector<std::string>& userIds) { OnUserLeaveMatch(userIds); });
}

void ConfirmationNotificationManager::CreateUIWaittingResponse(const UIConfirmProperty& property,
                                                               std::vector<FeatureType> rejectFeature) {
  sender.CreateWaittingUI(property, std::move(rejectFeature));
}

void ConfirmationNotificationManager::CreateUIWaittingConfirm(const UIConfirmProperty& property,
                                                              ConfirmationReceiver::ConfirmCallback onConfirm,
                                                              std::vector<FeatureType> rejectFeature) {
  receiver.OnReceiveRequest(property, std::move(onConfirm), std::move(rejectFeature));
}

bool ConfirmationNotificationManager::IsConfirmRequestPending(ConfirmationType keyword, FeatureType featureType,
                                                              const std::string& userId) const {
  UIConfirmationController* bar = ConfirmationHandler::UiController();
  // With no bar there can be no row, so the answer is false.
  return bar && bar->IsExisted(ConfirmationHandler::GetId(keyword, featureType, userId));
}

void ConfirmationNotificationManager::OnReceiveRequestAccepted(ConfirmationType keyword, FeatureType featureType,
                                                               const std::string& senderId) {
  if (UIConfirmationController* bar = ConfirmationHandler::UiController()) {
    bar->MarkAcceppted(ConfirmationHandler::GetId(keyword, featureType, senderId), true);
  }
}

// The keyword must be the one the local row was created with, not one describing the message; with
// another keyword the id names a different row.
void ConfirmationNotificationManager::OnReceiveRejectConfirm(ConfirmationType keyword, FeatureType featureType,
                                                             const std::string& senderId) {
  if (UIConfirmationController* bar = ConfirmationHandler::UiController()) {
    bar->MarkRejected(ConfirmationHandler::GetId(keyword, featureType, senderId));
  }
}

void ConfirmationNotificationManager::OnReceiveRejectRequest(const MessageStateData& message,
                                                             const std::string& senderId) {
  // A message without State is dropped silently, while one whose State cannot be read as a feature
  // is dropped with a warning.
  if (!message.data.count(OperationHashKey::State)) return;
  std::optional<FeatureType> feature = ReadFeature(MessageStateData::TryGetInt64(message.data, OperationHashKey::State));
  if (!feature) {
    lv::engine::Debug::LogWarning("A RejectRequest whose State is no feature type was dropped");
    return;
  }
  // A withdrawal ends the row on the receiving side, hence SendConfirmation. The overlay is not
  // touched on this path, unlike in OnRejectRequestMessage.
  OnReceiveRejectConfirm(ConfirmationType::SendConfirmation, *feature, senderId);
}

void ConfirmationNotificationManager::OnSendConfirmRequestComplete() { CommunityTown::Overlays().HideAlphaOverlay(); }

void ConfirmationNotificationManager::OnReceiveAcceptComplete() { CommunityTown::Overlays().HideAlphaOverlay(); }

void ConfirmationNotificationManager::OnMainPlayerLeaveMatch() {
  if (UIConfirmationController* bar = ConfirmationHandler::UiController()) bar->Clear();
}

void ConfirmationNotificationManager::OnUserLeaveMatch(std::vector<std::string> userIds) {
  // The ids are moved into the task because it runs later, when the caller's list may be gone. The
  // bar is looked up inside the task, so both the lookup and the marking happen on the main thread
  // and see the HUD of that moment.
  lv::engine::MainThreadDispatcher::Enqueue([ids = std::move(userIds)] {
    if (UIConfirmationController* bar = ConfirmationHandler::UiController()) {
      for (const std::string& id : ids) bar->MarkRejectedWidthMatchesUserId(id);
    }
    CommunityTown::Overlays().HideAlphaOverlay();
  });
}

void ConfirmationNotificationManager::OnRejectConfirmMessage(std::optional<std::int64_t> featureType,
                                                             const std::string& senderId) {
  // The receiver refused, so the row to end is the one this player made as the sender, kept under
  // SendInvitation. A refusal from u7 for feature F ends the row "SendInvitationFu7".
  Instance().OnRejectionMessage(ConfirmationType::SendInvitation, featureType, senderId, "RejectConfirm");
}

void ConfirmationNotificationManager::OnRejectRequestMessage(std::optional<std::int64_t> featureType,
                                                             const std::string& senderId) {
  // The sender withdrew, so the row to end is this player's receiving one, kept under
  // SendConfirmation.
  Instance().OnRejectionMessage(ConfirmationType::SendConfirmation, featureType, senderId, "RejectRequest");
}

void ConfirmationNotificationManager::OnRejectionMessage(ConfirmationType keyword,
                                                         std::optional<std::int64_t> featureType,
                                                         const std::string& senderId, const char* what) {
  // Checked before anything else, so a message with a bad feature changes neither the row nor the
  // overlay.
  std::optional<FeatureType> feature = ReadFeature(featureType);
  if (!feature) {
    lv::engine::Debug::LogWarning(std::string("A ") + what + " whose State is no feature type was dropped");
    return;
  }
  OnReceiveRejectConfirm(keyword, *feature, senderId);
  // Runs even when no bar or row was found, so a rejection does not leave the screen dimmed.
  OnReceiveAcceptComplete();
}

}  // namespace Lumaville
