/*
 * Registers the templates of the local and the online player and ties each created character to
 * the running round. A template's copy builds its own character when it wakes; once the base
 * manager has created one, Bind gives its control the game manager, the stats and the default
 * room, and registers it under the user id. Despawning runs the other way: the registration goes
 * first, then the base manager takes the character away.
 */
#include "games/vuduvadido/kkr_character_manager.hpp"

#include <exception>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tags.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_interaction_system.hpp"
#include "games/vuduvadido/kkr_rooms.hpp"
#include "world/characters/character_template.hpp"
#include "work/skill_and_effect.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

// Gives null when the character's control does not implement this game's interface; Bind relies on
// that to skip such a character.
IKKRCharacterController* ControllerOf(PlayerCharacter& character) {
  return dynamic_cast<IKKRCharacterController*>(character.Control());
}

void RegisterKKRTemplate(const std::string& name, bool isOnlinePlayer) {
  // The lambda captures the name and the flag by value, since it can run after this function has
  // returned.
  lv::engine::PrefabRegistry::Register(std::string(KKRCharacterManager::kPrefabPath) + name, [name, isOnlinePlayer] {
    lv::engine::GameObject* root = lv::engine::GameObject::Create(name);
    auto* builder = root->AddComponent<KKRPlayerCharacterBuilder>();
    builder->isOnlinePlayer = isOnlinePlayer;
    builder->templateName = name;
    return root;
  });
}

}  // namespace

void KKRPlayerCharacterBuilder::Awake() {
  lv::engine::GameObject* root = gameObject();
  PlayerCharacter* character = nullptr;
  try {
    if (isOnlinePlayer) {
      character = CharacterTemplate::Build<PlayerCharacter, VuduvAdidoOnlineCharacterControl>(root);
      root->SetTag(lv::engine::Tags::Player);
    } else {
      character = CharacterTemplate::Build<PlayerCharacter, VuduvAdidoLocalCharacterControl>(root);
      // The collider the house's doors answer.
      root->SetTag(lv::engine::Tags::NameToTag(VuduvAdidoRoomManager::kLocalPlayerTag));
      auto* system = root->AddComponent<KKRInteractionSystem>();
      // Each mask holds one bit per layer: layer 9 gives 1u << 9 = 512 and layer 0 gives 1.
      system->furnitureMask = 1u << KKRCharacterManager::kFurnitureLayer;
      system->onlinePlayerMask = 1u << KKRCharacterManager::kPlayerLayer;
      if (auto* control = dynamic_cast<VuduvAdidoLocalCharacterControl*>(character->Control())) {
        control->interactionSystem = system;
      }
    }
  } catch (const std::exception& error) {
    // A failed build ends here with a log line instead of throwing out of Awake; character may
    // still be null, so the settings below must not run.
    lv::engine::Debug::LogError("The VuduvAdido character template " + templateName + " could not be built: " + error.what());
    return;
  }
  root->SetLayer(KKRCharacterManager::kPlayerLayer);
  character->isOnlinePlayer = isOnlinePlayer;
  character->SetTemplateName(templateName);
  character->ZoomOffset = root;
}

void KKRCharacterManager::RegisterTemplates() {
  RegisterKKRTemplate(kLocalPlayer, false);
  RegisterKKRTemplate(kOnlinePlayer, true);
}

void KKRCharacterManager::Bind(PlayerCharacter& character) {
  IKKRCharacterController* controller = ControllerOf(character);
  if (controller == nullptr) return;
  if (auto* local = dynamic_cast<VuduvAdidoLocalCharacterControl*>(character.Control())) {
    // The manager has to be set before InitStats and ResetAll below, which read it.
    local->game = &game_;
    if (local->interactionSystem) local->interactionSystem->Init(local);
  } else if (auto* online = dynamic_cast<VuduvAdidoOnlineCharacterControl*>(character.Control())) {
    online->game = &game_;
  }
  controller->EnableSystem(true);
  // Only the walking speed carries the player's world skills into the game.
  Stats defaults = game_.DefaultPlayerStats;
  // A multiplier of 0.1 turns a default speed of 3 into 3.3. Only this copy changes, so the next
  // character starts from the game's own defaults again.
  defaults.moveSpeed *= 1 + PartyGameMovementSpeedMultiplier(character.Metadata());
  // Must come before ResetAll: without a stats handler the local control would reset to the game's
  // plain defaults and lose the multiplied speed.
  controller->InitStats(defaults);
  controller->SetArriveRoomId(kDefaultRoom, false);
  controller->ResetAll();
  game_.RegisterCharacter(character.UserId, controller);
}

void KKRCharacterManager::Forget(const std::string& userId) {
  // The lookup needs the character to be listed still, so both despawn methods call Forget before
  // the base manager's removal. An unknown id does nothing.
  if (PlayerCharacter* character = GetOnlineCharacter(userId)) game_.UnregisterCharacter(userId, ControllerOf(*character));
}

Task<void> KKRCharacterManager::OnCreateAndInitlocalCharater() {
  co_await ExternalGameCharacterManager::OnCreateAndInitlocalCharater();
  PlayerCharacter* local = MainCharacter();
  if (local == nullptr) co_return;
  Bind(*local);
  if (onLocalCharacterReady) onLocalCharacterReady(*local);
}

Task<PlayerCharacter*> KKRCharacterManager::CreateOnlineCharacter(std::string userId, std::string username) {
  PlayerCharacter* character = co_await ExternalGameCharacterManager::CreateOnlineCharacter(std::move(userId), std::move(username));
  if (character != nullptr) Bind(*character);
  co_return character;
}

void KKRCharacterManager::DespawnCharacter(const std::string& userId) {
  Forget(userId);
  ExternalGameCharacterManager::DespawnCharacter(userId);
}

Task<void> KKRCharacterManager::DespawnCharacterAsync(std::string userId) {
  Forget(userId);
  co_await ExternalGameCharacterManager::DespawnCharacterAsync(std::move(userId));
}

}  // namespace Lumaville
