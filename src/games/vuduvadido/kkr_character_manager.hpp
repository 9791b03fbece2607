#pragma once
// KKRCharacterManager: the players' characters of a VuduvAdido match: the local player's (the
// VuduvAdido local control with its interaction system) and one for every other player of the match
// (the VuduvAdido online control, tagged "Player" for the revive search). Each is bound to the
// round's manager, which applies the world's pushes to it, starts with the default stats in the
// default room and is forgotten when it goes. The two templates are registered under
// "Partygames/VuduvAdido/Prefabs/Characters/".
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/transform.hpp"
#include "world/managers/external_game_character_manager.hpp"

namespace Lumaville {

class KKRGameManager;
class PlayerCharacter;

class KKRCharacterManager final : public ExternalGameCharacterManager {
 public:
  static constexpr const char* kPrefabPath = "Partygames/VuduvAdido/Prefabs/Characters/";
  static constexpr const char* kLocalPlayer = "VuduvAdidoLocalPlayer";
  static constexpr const char* kOnlinePlayer = "VuduvAdidoOnlinePlayer";
  // The room every character starts a round in.
  static constexpr const char* kDefaultRoom = "1";
  // The layers of the house's furniture and of the players, which the interaction system searches.
  static constexpr int kFurnitureLayer = 9;
  static constexpr int kPlayerLayer = 0;

  explicit KKRCharacterManager(KKRGameManager& game) : game_(game) {}

  std::string prefabPath() const override { return kPrefabPath; }
  std::string localCharacterPrefabName() const override { return kLocalPlayer; }
  std::string onlineCharacterPrefabName() const override { return kOnlinePlayer; }

  // Where the characters are placed: under the game's scene object, so they go with its scene.
  lv::engine::Ref<lv::engine::Transform> group;
  lv::engine::Transform* parent() const override { return group.Get(); }

  // The two templates in the prefab registry.
  static void RegisterTemplates();

  // Made once a match is joined (the match layer asks for it); the round's screen then takes it
  // through onLocalCharacterReady: the main panel's controls and the camera follow it.
  lv::engine::Task<void> OnCreateAndInitlocalCharater() override;
  std::function<void(PlayerCharacter&)> onLocalCharacterReady;
  lv::engine::Task<PlayerCharacter*> CreateOnlineCharacter(std::string userId, std::string username) override;
  void DespawnCharacter(const std::string& userId) override;
  lv::engine::Task<void> DespawnCharacterAsync(std::string userId) override;
  using CharacterManager::DespawnCharacterAsync;

 private:
  void Bind(PlayerCharacter& character);
  void Forget(const std::string& userId);

  KKRGameManager& game_;
};

// A VuduvAdido player template: every copy builds its character with the game's control when it wakes.
class KKRPlayerCharacterBuilder final : public lv::engine::Cloneable<KKRPlayerCharacterBuilder> {
 public:
  bool isOnlinePlayer = false;
  std::string templateName;

 protected:
  void Awake() override;
};

}  // namespace Lumaville
