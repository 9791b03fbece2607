// The receiver of match messages and the dispatch of the server's answers.
#include "net/realtime/match_message_receiver.hpp"

#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/network_service.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using C = OpCodeConst;

// Incoming match messages enter at ReceiveMatchStateMessage, which filters them by match id and
// splits them: client-to-client ones go to the client dispatcher, the rest to ExecuteOpCodeRpc.
// There the message type picks one of three switches over the code, for a success, a push or an
// error. A code with its own case runs a plant or feature step, a popup, an analytics event or the
// receiver registered in the dispatch tables. The external game and the board game are then
// offered the successes, with one exception, and the pushes that have no case. The manager
// registers the receiver with the network service and adds or removes client listeners on it.
bool IsPlotCode(std::int64_t code) {
  switch (static_cast<C>(code)) {
    case C::OpCodePlantSeed:
    case C::OpCodePlantWater:
    case C::OpCodePlantHarvest:
    case C::OpCodePlantClear:
    case C::OpCodePlantSystemHarvest:
    case C::OpCodeSweepLeaves: return true;
    default: return false;
  }
}

// The club-disband and game-master-kick popup: the message of the key, not closable; its confirm runs
// the feature's step for the push (the travel to the own room).
void ShowLeaveMatchPopup(const ServerMessage& push, std::string_view messageKey) {
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetText(messageKey);
  popup.canClose = false;
  popup.confirm = LocalizationSystem::GetText("ok");
  // The lambda holds its own copy of push: the confirm can come long after this call has returned,
  // when the message it was given no longer exists.
  popup.OnConfirm = [push] { RunServerReceiver(push); };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

}  // namespace

// ---- the server's answers

void OpCodeRpcExecute::ExecuteOpCodeRpc(const MatchMessageData& data) {
  // The raw opcode is split here into its type and its code, and the switches below work on the
  // code alone. ErrorHandle also gets the raw message, because its popup shows the undivided
  // opcode.
  ServerMessage message{data.GetOpCodeType(), data.OpcodeConst(), data.Data, data.SenderUserId, data.SenderUserName};
  switch (message.type) {
    case OpCodeType::ServerResponse: ExecuteSuccessResponse(message); return;
    case OpCodeType::RpcError: ErrorHandle(data, message); return;
    case OpCodeType::ServerPush: ExecuteServerPush(message); return;
    default: return;
  }
}

void OpCodeRpcExecute::ExecuteSuccessResponse(const ServerMessage& response) {
  const std::int64_t code = response.code;
  // Cases end in break, not return, so that a handled response still reaches the games at the
  // bottom. A new case that returns would hide its response from them, as OpCodePlantFinishAll
  // does on purpose.
  switch (static_cast<C>(code)) {
    case C::OpCodeUpdateEquipment:
    case C::OpCodeDoMinigame:
    case C::OpCodeMarryEngageRequest:
    case C::OpCodeMarryRegisterRequest: RunServerReceiver(response); break;
    case C::OpCodePurchaseAppearance:
    case C::OpCodePurchaseAppearanceColor: featureOpCodeExecute_.ExecuteAppearancePurchase(response); break;
    case C::OpCodePurchaseGachaAppearance: featureOpCodeExecute_.ExecuteAppearanceGachaPurchase(response); break;
    case C::OpCodePurchaseGachaMachine: featureOpCodeExecute_.ExecuteGachaMachine(response); break;
    case C::OpCodePlantSeed:
    case C::OpCodePlantWater:
    case C::OpCodePlantHarvest:
    case C::OpCodePlantClear:
    case C::OpCodePlantSystemHarvest:
    case C::OpCodeSweepLeaves:
    // One call serves all seven plot codes above, so the code is handed over beside the response.
    case C::OpCodePlantFinish: plantOpCodeExecute_.ExecuteWaitingPlantFurniture(code, response); break;
    case C::OpCodePlantWaterAll: plantOpCodeExecute_.ExecuteWaitingWaterAll(response); break;
    case C::OpCodePlantHarvestAll: plantOpCodeExecute_.ExecuteWaitingHarvestAll(response); break;
    case C::OpCodeFurnitureStateSave: featureOpCodeExecute_.ExecuteSaveFurnitureInteract(response); break;
    case C::OpCodeFurnitureStateLoad: featureOpCodeExecute_.ExecuteLoadFurnitureInteract(response); break;
    case C::OpCodePlantFinishAll: RunServerReceiver(response); return;  // not passed on
    case C::OpCodeOnsen:
    case C::OpCodeOnsenVip: featureOpCodeExecute_.ExecuteResponseStayOnsen(response); break;
    case C::OpCodeMarryEngageAccept:
    case C::OpCodeMarryRegisterAccept: featureOpCodeExecute_.OnAcceptMarryRegisComplete(response); break;
    default: break;
  }
  ExecutePartygameServerResponse(code, response.data);
}

void OpCodeRpcExecute::ExecuteServerPush(const ServerMessage& push) {
  // The opposite of the responses: a push with a case ends in that case, and only default reaches
  // the games. A push of OpCodePlantWater has no case and goes to the games alone, while a
  // response with the same code runs the plant step first and is then passed on.
  switch (static_cast<C>(push.code)) {
    case C::OpCodeAreaInfo:
    case C::OpCodeUpdateEquipment:
    case C::OpCodeDoMinigame:
    case C::OpCodeAreaPlant:
    case C::OpCodePlantSeed:
    case C::OpCodePlantFinish:
    case C::OpCodePlantFinishAll:
    case C::OpCodeMarryEngageRequest:
    case C::OpCodeMarryEngageAccept:
    case C::OpCodeMarryRegisterRequest:
    case C::OpCodeMarryRegisterAccept:
    case C::OpCodeWeddingRequest:
    case C::OpCodeWeddingAcceptedOffset:
    case C::OpCodeWeddingHostUpdateOffset: RunServerReceiver(push); return;
    case C::OpCodeWeddingAccept:
      FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::Marry,
                                         FirebaseAnalyticsManager::EventCountType::WeddingAccept);
      return;
    case C::OpCodePlantWaterAll: plantOpCodeExecute_.ExecuteWaterAll(push); return;
    case C::OpCodeClubDisband: ShowLeaveMatchPopup(push, "club_log_disband"); return;
    case C::OpCodeGmKick:
      NavigatorState::HideAlphaOverlay();
      ShowLeaveMatchPopup(push, "gm_kick");
      return;
    default: break;
  }
  // A push without a sender is passed on with an empty target.
  ExecutePartygameServerPush(push.code, push.data, push.senderUserId.value_or(""));
}

void OpCodeRpcExecute::ErrorHandle(const MatchMessageData& data, const ServerMessage& error) {
  // This comes before any case is chosen, so errors that end silently below, such as the
  // love-activity ones, also take the overlay down.
  NavigatorState::HideClearOverlay();
  const std::int64_t code = error.code;
  // Plot errors share one handler, which gets neither the code nor the text. OpCodePlantFinish and
  // the two bulk codes, water-all and harvest-all, are not plot codes here, so their errors go on
  // to the table lookup and the popup.
  if (IsPlotCode(code)) {
    plantOpCodeExecute_.OnGetErrorPlant();
    return;
  }
  switch (static_cast<C>(code)) {
    case C::OpCodePurchaseGachaAppearance: featureOpCodeExecute_.AppearanceGachaPurchaseError(); return;
    case C::OpCodeMarryEngageAccept:
    case C::OpCodeMarryRegisterAccept: featureOpCodeExecute_.HandleMarryErrorResponse(error); return;
    case C::OpCodeLoveActivityJoin:
    case C::OpCodeLoveActivityLeave:
    case C::OpCodeLoveActivityMakeLove: return;
    default: break;
  }
  // A receiver registered for this error code replaces the default handling: once one is found,
  // neither the popup nor onError runs.
  if (const ServerMessageReceiver* step = MatchDispatchTables::FindServerReceiver(OpCodeType::RpcError, code)) {
    (*step)(error);
    return;
  }
  // The external game can veto the popup, and onError then stays silent too. The text is the raw
  // opcode and the server's body, so opcode 12 with body "full" shows "12:full".
  if (IsExternalGameAllowToShowPopup(data, static_cast<int>(code))) {
    NetworkService::ShowErrorPopup(std::to_string(data.Opcode) + ":" + data.Data);
    if (onError) onError();
  }
}

bool OpCodeRpcExecute::IsExternalGameAllowToShowPopup(const MatchMessageData& response, std::int64_t code) {
  IServerMessagePassOn* game = MatchDispatchTables::GetPassOn(PassOnKind::ExternalGame);
  // With no external game registered, the popup is allowed.
  return game ? game->IsAllowShowErrorPopup(response, code) : true;
}

void OpCodeRpcExecute::ExecutePartygameServerResponse(std::int64_t code, const std::string& response) {
  // The two lookups are independent: with both games registered, both get the response, the
  // external game first.
  if (IServerMessagePassOn* game = MatchDispatchTables::GetPassOn(PassOnKind::ExternalGame)) {
    game->OnServerResponse(code, response);
  }
  if (IServerMessagePassOn* board = MatchDispatchTables::GetPassOn(PassOnKind::BoardGame)) {
    board->OnServerResponse(code, response);
  }
}

// Here target is the id of the push's sender, or empty; the order of the two games is the same as
// for responses.
void OpCodeRpcExecute::ExecutePartygameServerPush(std::int64_t code, const std::string& response,
                                                  const std::string& target) {
  if (IServerMessagePassOn* game = MatchDispatchTables::GetPassOn(PassOnKind::ExternalGame)) {
    game->OnServerPush(code, response, target);
  }
  if (IServerMessagePassOn* board = MatchDispatchTables::GetPassOn(PassOnKind::BoardGame)) {
    board->OnServerPush(code, response, target);
  }
}

// ---- the receiver

MatchMessageReceiver::MatchMessageReceiver(MatchContext context)
    : isCurrentMatch_(context.isCurrentMatch ? std::move(context.isCurrentMatch)
                                             : std::function<bool(const std::string&)>([](const std::string& id) {
                                                 // The joined-match record is read anew for each
                                                 // message, so a join or a leave takes effect with
                                                 // the next message and the receiver need not be
                                                 // rebuilt.
                                                 const Match::JoinMatchData& match = Match::JoinedMatch::Data;
                                                 return match.IsInMatch() && match.MatchId() == id;
                                               })),
      opCodeClientExecute_(std::move(context.localUserId)) {}

void MatchMessageReceiver::ReceiveMatchStateMessage(const MatchMessageData& message) {
  // Late traffic of a match the client left, and anything outside a match, is not applied.
  if (!isCurrentMatch_(message.MatchId)) {
    lv::engine::Debug::Log("A match message of no current match was dropped: " + message.ToString());
    return;
  }
  // Server answers run under rpcLock_ and client messages under clientLock_, so two of the same
  // kind cannot overlap, while one of each can. Neither mutex is recursive: a step must not feed a
  // message of its own kind back into this method on the same thread.
  if (message.GetOpCodeType() != OpCodeType::ClientToClient) {
    std::lock_guard lock(rpcLock_);
    opCodeRpcExecute_.ExecuteOpCodeRpc(message);
    return;
  }
  // An empty body counts as blank too, since nothing is found in it. Server answers are not tested
  // this way, so one with an empty body still reaches its step.
  if (message.Data.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return;
  std::lock_guard lock(clientLock_);
  opCodeClientExecute_.ExecuteOpCodeClient(message);
}

// ---- the manager

MatchMessageManager::MatchMessageManager(MatchContext context)
    : receiver_(std::make_shared<MatchMessageReceiver>(std::move(context))) {
  // The handler captures a shared pointer and not the manager, so a message delivered after the
  // manager is gone still finds a live receiver.
  std::shared_ptr<MatchMessageReceiver> receiver = receiver_;
  NetworkService::AddEventReceiveMatchStateMessage(
      [receiver](const MatchMessageData& message) { receiver->ReceiveMatchStateMessage(message); });
}

void MatchMessageManager::InitSenderAndRecieverForCharacter(std::shared_ptr<IMessageReceiver> characterControl,
                                                            std::string userId) {
  // A null control is ignored. The id is set before the control is added, so the dispatcher gets
  // it with its id in place; InitSenderAndReciever leaves that to its caller.
  if (!characterControl) return;
  characterControl->SetUserId(std::move(userId));
  receiver_->GetOpCodeClientExecute().AddReceiver(std::move(characterControl));
}

void MatchMessageManager::InitSenderAndReciever(std::shared_ptr<IMessageReceiver> listener) {
  receiver_->GetOpCodeClientExecute().AddReceiver(std::move(listener));
}

// The same call as in RemoveReciever: the id alone decides what is removed, not whether it was
// added as a character or as a listener.
void MatchMessageManager::RemoveRecieverForCharacter(const std::string& userId) {
  receiver_->GetOpCodeClientExecute().TryRemoveReceiver(userId);
}

void MatchMessageManager::RemoveReciever(const std::string& userId) {
  receiver_->GetOpCodeClientExecute().TryRemoveReceiver(userId);
}

}  // namespace Lumaville
