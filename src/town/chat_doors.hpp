#pragma once
// ChatDoors: the doors of the chat into the world and the features above it: whether a line's
// sender's profile opens (the world's game mode), the owner of the place the player is in (the
// world's last travel), the chat effect the player wears (the work's effects), the player's club
// read again after a club line changed it, and an avatar's static icon from the avatar loader. The
// application implements them; the composition root hands them into the town
// (`ChatTown::Door<ChatDoors>()`). Main thread.
#include <memory>
#include <optional>
#include <string>

#include "data/records/chat_effect_data.hpp"
#include "engine/tasks.hpp"

namespace lv::engine {
class RenderTexture;
}  // namespace lv::engine

namespace Lumaville {

class AvatarDataV2;

class ChatDoors {
 public:
  virtual ~ChatDoors() = default;

  // Whether a chat line's sender's profile opens from the chat: in the main game or a feature
  // event's game, not in an external game.
  virtual bool SenderProfilesOpen() const = 0;
  // The owner of the place the last travel entered ("" before any travel).
  virtual std::string PlaceOwnerId() const = 0;
  // The chat effect the player's own lines carry, none without one.
  virtual std::optional<ChatEffectData> ActiveChatEffect() const = 0;
  // The player's club's data read again from the world.
  virtual lv::engine::Task<void> RefreshPlayerClub() = 0;
  // An avatar's static icon (none without an avatar loader or once cancelled), and its return once
  // the line that showed it lets it go.
  virtual lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> LoadStaticIcon(
      AvatarDataV2 key, lv::engine::CancellationToken token) = 0;
  virtual void ReturnStaticIcon(AvatarDataV2 key) = 0;
};

}  // namespace Lumaville
