#pragma once
// The main game's two player templates ("PlayerV2", "OnlinePlayerV2" under "Prefabs/CharacterBase/")
// for tests, registered for the scope's life: characters with their controls, navigation agents and
// overhead canvases but without an avatar, so that a look counts as applied at once (the tests
// build no skins). The pools and the kept templates are forgotten at both ends. Needs a scene
// manager while characters are made.
#include <string>

#include "core/content_hooks.hpp"
#include "engine/prefab_registry.hpp"
#include "world/managers/character_pool.hpp"
#include "world/player_character.hpp"

namespace Lumaville::test {

class TestPlayerTemplates {
 public:
  TestPlayerTemplates() {
    Forget();
    PlayerCharacterBuilder::Register(Address(CharacterTemplates::kLocalPlayer), false, nullptr, nullptr, false);
    PlayerCharacterBuilder::Register(Address(CharacterTemplates::kOnlinePlayer), true, nullptr, nullptr, false);
  }
  ~TestPlayerTemplates() {
    Forget();
    lv::engine::PrefabRegistry::Unregister(Address(CharacterTemplates::kLocalPlayer));
    lv::engine::PrefabRegistry::Unregister(Address(CharacterTemplates::kOnlinePlayer));
  }
  TestPlayerTemplates(const TestPlayerTemplates&) = delete;
  TestPlayerTemplates& operator=(const TestPlayerTemplates&) = delete;

  static std::string Address(const char* name) { return std::string(CharacterTemplates::kPrefabPath) + name; }

 private:
  static void Forget() {
    CharacterPools::ResetForTests();
    ContentHooks::ResetForTests();
  }
};

}  // namespace Lumaville::test
