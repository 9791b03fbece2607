/*
 * Carries party-game peer messages in both directions and holds back the local character's moves
 * while it may not move. A sender packs a level, a code and an optional payload into one map; the
 * receiver reads the level first, takes the payload out and passes both to the handler for that
 * level, where the code is read. The warp is the one command handled here, sent as JSON text and
 * parsed back into a position. Both kinds of character share the same way of reseating their
 * navigation agent.
 */
#include "games/party/party_game_character_control.hpp"

#include <exception>

#include "engine/debug.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/tasks/awaiters.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace en = lv::engine;

PartyGameMessage CreatePartyGameMessage(PartyGameOpCodeState targetState, std::int64_t code,
                                        std::optional<MatchValue> message) {
  PartyGameMessage data;
  data[OperationHashKey::State] = MatchValue::Of(static_cast<std::int64_t>(targetState));
  data[OperationHashKey::Value1] = MatchValue::Of(code);
  // Without a payload the key is left out, not stored empty. DeserializeValue relies on this to
  // tell a bare command from one with data.
  if (message) data[OperationHashKey::Value2] = std::move(*message);
  return data;
}

namespace {

// The agent off, then on again at the end of the frame.
en::Task<void> ReseatAgent(en::Ref<en::NavMeshAgent> agent) {
  if (!agent) co_return;
  agent->SetEnabled(false);
  co_await en::WaitForEndOfFrame();
  // The agent may be gone by the end of the frame, so the reference is tested again after the
  // wait. It is taken by value so that the suspended coroutine holds its own copy.
  if (agent) agent->SetEnabled(true);
}

}  // namespace

namespace PartyGame {

void PartyGameLocalCharacterControl::MoveToDirection(en::Vector3 direction, FacingDirection facingDirection,
                                                     const std::string& animationId) {
  if (!movementable()) return;
  LocalCharacterControl::MoveToDirection(direction, facingDirection, animationId);
}

void PartyGameLocalCharacterControl::MoveToPosition(en::Vector3 position, std::function<void(en::Vector3)> onPathValidate,
                                                    std::function<void(bool)> onStopMove,
                                                    std::optional<MoveAnimationData> moveAnimationData,
                                                    bool isManualStopMove) {
  static_cast<void>(moveAnimationData);
  // A dropped move calls neither callback, so a caller must not wait for onStopMove while movement
  // is off.
  if (!movementable()) return;
  LocalCharacterControl::MoveToPosition(position, std::move(onPathValidate), std::move(onStopMove), std::nullopt,
                                        isManualStopMove);
}

en::Task<void> PartyGameLocalCharacterControl::ResetDetectNavMesh() { return ReseatAgent(NavAgent()); }

void PartyGameLocalCharacterControl::WarpToPosition(en::Vector3 targetPosition) {
  // The local character is not moved here. The position travels as JSON text in Value2, and the
  // send is not awaited, so the caller learns nothing of its outcome.
  const PartyGameWarpToPositionMessage warp{PlayerData::UserId, targetPosition.x, targetPosition.y, targetPosition.z};
  PartyGameMessage data = CreateClientGameMessage(PartyGameOpCodeState::All,
                                                  static_cast<std::int64_t>(PartyGameMatchOpCode::warpPosition),
                                                  MatchValue::Of(lv::json::WriteText(warp)));
  NetworkService::SendMatchMessageStateData(MatchOperationCode::PartyGameMsg, std::move(data), std::string(),
                                            std::string())
      .Forget();
}

}  // namespace PartyGame

void PartyGameOnlineCharacterControl::ReceivePartyGameMsg(MatchOperationCode code, const MatchData& data,
                                                          const std::string& targetUserId) {
  static_cast<void>(code);
  static_cast<void>(targetUserId);
  ExecuteMessage(data);
}

void PartyGameOnlineCharacterControl::ExecuteMessage(const PartyGameMessage& data) {
  const std::optional<std::string> stateText = MessageStateData::TryGetText(data, OperationHashKey::State);
  const std::optional<PartyGameOpCodeState> state =
      stateText ? ParsePartyGameOpCodeState(*stateText) : std::optional<PartyGameOpCodeState>();
  if (!state) {
    en::Debug::LogError("A party-game message without a level that reads: " + stateText.value_or("(none)"));
    return;
  }
  const std::optional<MatchValue> payload = DeserializeValue(data);
  // The handlers, including those of the derived games, parse data from another client. An
  // exception derived from std::exception ends only this message with a log line and does not
  // reach the code that delivers messages.
  try {
    switch (*state) {
      case PartyGameOpCodeState::All:
        ExecuteCommnad(data, payload);
        break;
      case PartyGameOpCodeState::Lobby:
        ExecuteLobbyCommand(data, payload);
        break;
      case PartyGameOpCodeState::Game:
        ExecuteGameCommand(data, payload);
        break;
    }
  } catch (const std::exception& e) {
    en::Debug::LogError(std::string("A party-game message failed: ") + e.what());
  }
}

void PartyGameOnlineCharacterControl::ExecuteCommnad(const PartyGameMessage& msgDict,
                                                     const std::optional<MatchValue>& data) {
  const std::optional<std::string> codeText = MessageStateData::TryGetText(msgDict, OperationHashKey::Value1);
  // A missing code and a code other than the warp are both ignored without a log line, unlike an
  // unreadable level.
  if (!codeText || ParsePartyGameMatchOpCode(*codeText) != PartyGameMatchOpCode::warpPosition) return;
  ReceiveWarpPosition(msgDict, data);
}

void PartyGameOnlineCharacterControl::ReceiveWarpPosition(const PartyGameMessage& msgDict,
                                                          const std::optional<MatchValue>& data) {
  static_cast<void>(msgDict);
  if (!data) return;
  // Text that fails to parse with an exception leaves the character where it is, since the
  // position is set only afterwards; ExecuteMessage logs the failure.
  const auto warp = lv::json::Parse<PartyGameWarpToPositionMessage>(data->Text());
  SetCharacterPosition(en::Vector3{warp.x, warp.y, warp.z}, std::nullopt, FacingDirection::ForwardRight);
}

std::optional<MatchValue> PartyGameOnlineCharacterControl::DeserializeValue(const PartyGameMessage& data) {
  const auto it = data.find(OperationHashKey::Value2);
  if (it == data.end()) return std::nullopt;
  return it->second;
}

en::Task<void> PartyGameOnlineCharacterControl::ResetDetectNavMesh() { return ReseatAgent(NavAgent()); }

}  // namespace Lumaville
