#include "world/player_character.hpp"

namespace Lumaville {

void PlayerControl::SetCharacterPosition(lv::engine::Vector3 position, std::int32_t flags) {
  static_cast<void>(flags);
  if (auto character = Character()) character->SetPosition(position);
}

void LocalPlayerControl::ReceiveMatchStateMessage(MatchOperationCode operationCode,
                                                     const MessageStateData& matchData) {
  static_cast<void>(operationCode);
  static_cast<void>(matchData);
}

void OnlinePlayerControl::ReceiveMatchStateMessage(MatchOperationCode operationCode,
                                                      const MessageStateData& matchData) {
  if (!Character()) return;
  ++appliedCount_;
  lastApplied_[operationCode] = matchData;
}

std::shared_ptr<PlayerCharacter> PlayerCharacter::Create(Kind kind, std::string userId, std::string userName) {
  std::shared_ptr<PlayerCharacter> character(new PlayerCharacter(kind, std::move(userId), std::move(userName)));
  if (kind == Kind::Local) {
    character->control_ = std::make_shared<LocalPlayerControl>(character);
  } else {
    character->control_ = std::make_shared<OnlinePlayerControl>(character);
  }
  character->control_->SetUserId(character->userId_);
  return character;
}

}  // namespace Lumaville
