#pragma once
// The character templates and their pools. A template is named ("PlayerV2", "OnlinePlayerV2", a
// party game's own) and found under its path ("Prefabs/CharacterBase/" + name); a pool is named
// after its template and shared by every manager that uses the name. Idle characters wait on a
// stack, the one returned last is taken first; a take from an empty pool makes a new copy, so the
// pool never refuses. Pools never shrink. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumaville {

class PlayerCharacter;

// A template: makes a new copy of its character each call.
using PlayerCharacterFactory = std::function<std::shared_ptr<PlayerCharacter>()>;

class CharacterTemplates {
 public:
  // The main game's two templates: the local player's and another player's.
  static constexpr const char* kPrefabPath = "Prefabs/CharacterBase/";
  static constexpr const char* kLocalPlayer = "PlayerV2";
  static constexpr const char* kOnlinePlayer = "OnlinePlayerV2";

  // The template under path + name: a registered one, else one of the main game's two; none
  // (with an error line) when there is neither.
  static PlayerCharacterFactory Load(const std::string& path, const std::string& name);
  // A game's own template under its path (a later one replaces the earlier).
  static void Register(std::string fullPath, PlayerCharacterFactory characterTemplate);
  static void ResetForTests();
};

class CharacterPools {
 public:
  // Creates the pool with `amount` idle copies of the template, unless a pool of that name exists.
  static void InitObjectPool(const std::string& poolName, const PlayerCharacterFactory& characterTemplate,
                             std::int32_t amount);
  static bool CheckPoolIsLoad(const std::string& poolName);
  // An idle character (activated), else a new copy of the template. A pool the take finds missing
  // is created. A missing template throws.
  static std::shared_ptr<PlayerCharacter> GetObject(const std::string& poolName,
                                                    const PlayerCharacterFactory& characterTemplate);
  // Deactivates the character and puts it on top of the pool's stack; a character already idle
  // there is not put twice.
  static void ReturnObject(const std::string& poolName, const std::shared_ptr<PlayerCharacter>& character);
  static std::int32_t IdleCount(const std::string& poolName);
  // How many copies the pool's template has made (preloaded and grown).
  static std::int32_t MadeCount(const std::string& poolName);
  static void ResetForTests();
};

}  // namespace Lumaville
