#include "world/player_character.hpp"

#include <exception>
#include <utility>

#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "ui/navigation/scene_navigator.hpp"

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

std::optional<::Lumaville::Metadata> PlayerCharacter::ReadMetadataText(const std::string& userId,
                                                                      const std::string& text) {
  if (text.empty()) return ::Lumaville::Metadata();
  try {
    return lv::json::Parse<::Lumaville::Metadata>(text);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning("The record of player " + userId + " does not read: " + error.what());
    return std::nullopt;
  }
}

std::shared_ptr<PlayerCharacter> PlayerCharacter::Make(Kind kind, std::string userId, std::string userName,
                                                       std::string templateName) {
  std::shared_ptr<PlayerCharacter> character(new PlayerCharacter(kind, std::move(userId), std::move(userName)));
  character->templateName_ = std::move(templateName);
  if (kind == Kind::Local) {
    character->control_ = std::make_shared<LocalPlayerControl>(character);
  } else {
    character->control_ = std::make_shared<OnlinePlayerControl>(character);
  }
  character->control_->SetUserId(character->userId_);
  return character;
}

std::shared_ptr<PlayerCharacter> PlayerCharacter::Create(Kind kind, std::string userId, std::string userName) {
  return Make(kind, std::move(userId), std::move(userName), "");
}

std::shared_ptr<PlayerCharacter> PlayerCharacter::CreateFromTemplate(Kind kind, std::string templateName) {
  return Make(kind, "", "", std::move(templateName));
}

lv::engine::Task<void> PlayerCharacter::InitAsync() {
  moveEvents_ = MoveEvents::None;
  co_await InitAvatarData();
  control_->SetUserId(userId_);
  animator_.ResetAnimationState();
  // The look goes on; the local player's look ends the loading screen that covered the start-up
  // or the travel.
  const ::Lumaville::AvatarData look = avatarData_ ? avatarData_->Clone() : ::Lumaville::AvatarData{};
  std::function<void()> onApplied;
  if (!IsOnlinePlayer()) onApplied = [] { SceneNavigator::FadeOutLoadingAndShowUI(); };
  animator_.ApplyAvatarDataNewSkin(look, onApplied);
  SetNameText();
}

lv::engine::Task<void> PlayerCharacter::InitAvatarData() {
  if (!IsOnlinePlayer()) {
    metadata_ = PlayerData::Metadata;
    avatarData_ = PlayerData::AvatarData;
    co_return;
  }
  const std::string userId = userId_;
  std::optional<lv::services::gameserver::User> user = co_await NetworkService::GetUserById(userId);
  if (!user) {
    // No record: the name and the look handed over stay, the record is empty.
    lv::engine::Debug::LogWarning("No server record for player " + userId + "; the character keeps its name");
    metadata_ = ::Lumaville::Metadata();
    co_return;
  }
  if (!user->DisplayName.empty() && user->DisplayName != userName_) {
    userName_ = user->DisplayName;
    SetNameText();
  }
  metadata_ = ReadMetadataText(userId, user->Metadata).value_or(::Lumaville::Metadata());
  if (metadata_.AvatarData) avatarData_ = metadata_.AvatarData;
}

std::string PlayerCharacter::PopularIconName() const {
  if (!IsOnlinePlayer()) return PlayerSocial::Popular().CurrentPopSpriteName;
  if (metadata_.IsGameMaster) return std::string(Popular::GameMasterPopSpriteName);
  if (metadata_.IsCustomerService) return std::string(Popular::CustomerServicePopSpriteName);
  if (!metadata_.Profile.Pop.empty()) return metadata_.Profile.Pop;
  const std::string step =
      GameDatabase::Instance().CharacterProfileDataContainer().GetCurrentPopularId(metadata_.Profile.PopularPoint);
  return step.empty() ? std::string() : "icon_" + step;
}

void PlayerCharacter::SetNameText() {
  nameText_ = userName_;
  popImage_ = PopularIconName();
}

void PlayerCharacter::UpdateAndSetNameText() {
  userName_ = PlayerData::Name;
  SetNameText();
}

void PlayerCharacter::SetVisible(bool isVisible) {
  if (isVisible_ == isVisible) return;
  isVisible_ = isVisible;
  if (!IsOnlinePlayer() && PlayerData::Metadata.IsGameMaster) return;
  graphicShown_ = isVisible;
}

void PlayerCharacter::AddEventMove(bool isOnline) { moveEvents_ = isOnline ? MoveEvents::Online : MoveEvents::Local; }

bool PlayerCharacter::ExecuteInteraction() { return true; }

}  // namespace Lumaville
