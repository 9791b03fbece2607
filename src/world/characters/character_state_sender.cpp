/*
 * Turns the local character's position and facing into a movement record, stores it as JSON in a
 * reused map and hands that map to the network service; other messages go the same way with their
 * own data.
 */
#include "world/characters/character_state_sender.hpp"

#include "net/realtime/network_service.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

void CharacterControlStateSender::SendPositionDataAsync(lv::engine::Vector3 position, FacingDirection currentFacingDirection,
                                                        bool isStop, std::string receiveUserId, MoveType moveType) {
  if (!character_) return;
  const UnitMoveComponent record =
      UnitMoveComponent::GetUnitMoveComponent(position, *character_, currentFacingDirection, isStop, moveType);
  // The entry is replaced, so the map holds just the latest record; Send takes the map by value,
  // so a later record cannot change one still being sent.
  positionDataDict_.insert_or_assign(OperationHashKey::Value1, MatchValue::FromJson(record.ToJson()));
  Send(MatchOperationCode::UnitMove, positionDataDict_, std::move(receiveUserId)).Forget();
}

void CharacterControlStateSender::SendMessage(MatchOperationCode code, std::map<OperationHashKey, MatchValue> data,
                                              std::string targetUserId) {
  static_cast<void>(targetUserId);
  Send(code, std::move(data), std::string()).Forget();
}

lv::engine::Task<void> CharacterControlStateSender::Send(MatchOperationCode code, std::map<OperationHashKey, MatchValue> data,
                                                         std::string receiveUserId) {
  co_await NetworkService::SendMatchMessageStateData(code, std::move(data), std::move(receiveUserId), std::string());
}

}  // namespace Lumaville
