#pragma once
// ICharacterManager: the character manager of player characters that the match layer drives: the
// main game's, or the running external game's character module. Characters are scene objects the
// manager owns through its pools: a pointer it gives is good while the character is listed.
#include <memory>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

class PlayerCharacter;
class AvatarData;

class ICharacterManager {
 public:
  virtual ~ICharacterManager() = default;

  // The local player's character, or none.
  virtual PlayerCharacter* GetMainCharacter() const = 0;
  // The active character of that user (the local one included), or none.
  virtual PlayerCharacter* GetPlayerCharacter(const std::string& userId) const = 0;
  // Creates the local player's character when there is none and initialises it.
  virtual lv::engine::Task<void> OnCreateAndInitlocalCharater() = 0;
  // A character of another player; an earlier one of the same user is replaced by it. None when
  // the character was despawned while it was set up.
  virtual lv::engine::Task<PlayerCharacter*> CreateOnlineCharacter(std::string userId, std::string userName) = 0;
  // Takes the user out of the table at once; the character's reset and its return to the pool
  // follow in a later frame.
  virtual void DespawnCharacter(const std::string& userId) = 0;
  // Removes that user's character; nothing when there is none.
  virtual lv::engine::Task<void> DespawnCharacterAsync(std::string userId) = 0;
  // Removes every character but the main one.
  virtual lv::engine::Task<void> ClearAllRemainCharacterAsync() = 0;
  // Keeps (adds or replaces) the look to apply to that user's character when it is created.
  virtual void AddAvatarDataToExecute(std::string userId, std::shared_ptr<AvatarData> avatarData) = 0;
};

}  // namespace Lumaville
