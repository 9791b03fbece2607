/*
 * Applies looks that arrive from the match. The local player's saved equipment is queued for the
 * main thread, read in two steps (envelope, then record), stored in PlayerData and then put on the
 * main character. Another player's look is handled directly in the call: it goes on that player's
 * character, or into the character manager's waiting table, from which CreateOnlineCharacter takes
 * it.
 */
#include "world/managers/avatar_op_code_execute.hpp"

#include <exception>
#include <memory>
#include <string>

#include "avatar/helpers/avatar_util.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "world/characters/character_animator.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/world_town.hpp"
#include "town/world_doors.hpp"

namespace Lumaville {

void AvatarOpCodeExecute::ExecuteApplyAvatarDataToMainPlayer(const ServerMessage& response) {
  // Copied because the queued job runs after this call has returned, when the response may no
  // longer exist.
  std::string text = response.data;
  lv::engine::MainThreadDispatcher::Enqueue([text] {
    std::optional<BaseResponse> envelope = BaseResponse::Read(text);
    if (!envelope || !envelope->Success || !envelope->Data) return;
    CommonResponse record;
    // Parse reports bad text by throwing; catching it here turns an unreadable record into a
    // warning and leaves the current look alone.
    try {
      record = lv::json::Parse<CommonResponse>(*envelope->Data);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning(std::string("The saved equipment does not read: ") + error.what());
      return;
    }
    if (!record.PlayerInfo.AvatarData) return;
    // Must precede SetAvatarData below, which reads the look back from PlayerData. It also runs
    // when no main character exists, so the saved look is kept either way.
    PlayerData::UpdateAvatarData(record.PlayerInfo.AvatarData);
    // The character keeps the look it wears: the saved one from now on (the way out of the onsen
    // and the next wardrobe start from it).
    MainGameCharacterManager* characters = WorldTown::Characters();
    PlayerCharacter* me = characters != nullptr ? characters->GetMainCharacter() : nullptr;
    if (me != nullptr) me->SetAvatarData(PlayerData::AvatarData);
    ::Orvenic::Hollowmere::Avatar::AvatarUtil::ApplyAvatarDataToPlayer(me != nullptr ? me->Animator() : nullptr,
                                                                       *record.PlayerInfo.AvatarData, {});
    if (WorldDoors* doors = WorldTown::Door<WorldDoors>())
      doors->RefreshOwnPersonality(record.PlayerInfo.PersonalityData());
  });
}

void AvatarOpCodeExecute::ExcuteApplyAvatarDataToOtherPlayer(const ServerMessage& push) {
  // A push without a sender becomes an empty id, which the check below turns away.
  const std::string senderId = push.senderUserId.value_or("");
  std::optional<Metadata> read = PlayerCharacter::ReadMetadataText(senderId, push.data);
  if (!read) return;
  const Metadata& metadata = *read;
  MainGameCharacterManager* manager = WorldTown::Characters();
  if (!manager || senderId.empty() || !metadata.AvatarData) return;
  PlayerCharacter* character = manager->GetPlayerCharacter(senderId);
  if (!character) {
    // The look waits under the sender's id. A second push before the character exists replaces the
    // first, so the newest look is the one put on.
    manager->AddAvatarDataToExecute(senderId, metadata.AvatarData);
    lv::engine::Debug::LogError("Cant Find User " + senderId);
    return;
  }
  // Recorded on the character before the animator is asked for, so the look is kept even without
  // one.
  character->SetAvatarData(metadata.AvatarData);
  if (CharacterAnimator* animator = character->Animator()) {
    animator->HideAvatarGraphic();
    animator->ApplyAvatarDataNewSkin(*metadata.AvatarData, {});
  }
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>())
    doors->RegisterPersonality(senderId, metadata.Personality.get());
}

}  // namespace Lumaville
