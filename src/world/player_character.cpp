#include "world/player_character.hpp"

namespace Lumaville {

void CharacterControl::SetCharacterPosition(lv::engine::Vector3 position, std::int32_t flags) {
  static_cast<void>(flags);
  if (auto character = Character()) character->SetPosition(position);
}

void LocalCharacterControl::ReceiveMatchStateMessage(MatchOperationCode operationCode,
                                                     const MessageStateData& matchData) {
  static_cast<void>(operationCode);
  static_cast<void>(matchData);
}

void OnlineCharacterControl::ReceiveMatchStateMessage(MatchOperationCode operationCode,
                                                      const MessageStateData& matchData) {
  if (!Character()) return;
  ++appliedCount_;
  lastApplied_[operationCode] = matchData;
}

std::shared_ptr<PlayerCharacter> PlayerCharacter::Create(Kind kind, std::string userId, std::string userName) {
  std::shared_ptr<PlayerCharacter> character(new PlayerCharacter(kind, std::move(userId), std::move(userName)));
  if (kind == Kind::Local) {
    character->control_ = std::make_shared<LocalCharacterControl>(character);
  } else {
    character->control_ = std::make_shared<OnlineCharacterControl>(character);
  }
  character->control_->SetUserId(character->userId_);
  return character;
}

}  // namespace Lumaville
