#pragma once
// MainGameCharacterManager: the main scene's characters by user id, over the templates "PlayerV2"
// (the local player's) and "OnlinePlayerV2" (another player's) of "Prefabs/CharacterBase/", with
// 19 idle online characters preloaded. The local player's character is made once and kept across
// matches; each match's initialisation reads its record and look again, puts it at the segment's
// spawn point (unless a rejoin keeps it where it stands) and tells the main game it is playing.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/math.hpp"
#include "world/managers/character_manager.hpp"

namespace Lumaville {

class Character;

class MainGameCharacterManager : public CharacterManager {
 public:
  MainGameCharacterManager();
  ~MainGameCharacterManager() override;
  // The main scene's manager now alive (the newest), or null.
  static MainGameCharacterManager* Current();

  std::string onlineCharacterPrefabName() const override { return CharacterTemplates::kOnlinePlayer; }
  std::string localCharacterPrefabName() const override { return CharacterTemplates::kLocalPlayer; }
  std::string prefabPath() const override { return CharacterTemplates::kPrefabPath; }
  // The current level's play area.
  lv::engine::Transform* parent() const override;

  // Whether the next main-character initialisation moves the character to the spawn point; a
  // rejoin clears it for one initialisation, which sets it again.
  static inline bool IsResetPosition = true;

  // The local character of PlayerData's user, made on the first call (the templates are loaded
  // first when the module was not initialised); each call initialises it again (its record and
  // look: once the look is on, the navigator's loading screen fades out and the HUD opens), places
  // it and sends Playing.
  lv::engine::Task<void> OnCreateAndInitlocalCharater() override;
  // At the current segment's spawn point (the zero vector without one), facing the viewer.
  void SetLocalCharacterPosition();
  void SetLocalCharacterPositionByPostion(lv::engine::Vector3 positon);
  // Where the local character appears in the current segment.
  static lv::engine::Vector3 CurrentSpawnPointPosition();

  // The main scene's follow camera put on the local character in the current segment after each
  // initialisation, given by the main scene that holds the camera (none: no camera).
  void SetFollowCamera(std::function<void(Character* localCharacter)> follow) { followCamera_ = std::move(follow); }

 private:
  std::function<void(Character*)> followCamera_;
};

}  // namespace Lumaville
