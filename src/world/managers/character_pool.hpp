#pragma once
// The character templates and their pools. A template is a scene-object template named after its
// character kind ("PlayerV2", "OnlinePlayerV2", a party game's own) and found under its path
// ("Prefabs/CharacterBase/" + name) through the content loader; a pool is a `Pooling` pool named
// after its template and shared by every manager that uses the name. Idle characters wait inactive
// on a stack, the one returned last is taken first; a take from an empty pool makes a new copy, so
// the pool never refuses. Pools never shrink. Main thread only.
#include <cstdint>
#include <string>

#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class PlayerCharacter;

class CharacterTemplates {
 public:
  // The main game's two templates: the local player's and another player's.
  static constexpr const char* kPrefabPath = "Prefabs/CharacterBase/";
  static constexpr const char* kLocalPlayer = "PlayerV2";
  static constexpr const char* kOnlinePlayer = "OnlinePlayerV2";

  // The template under path + name, its load handle kept (the pool copies it whenever it grows);
  // null (the loader logs why) when there is none.
  static lv::engine::GameObject* Load(const std::string& path, const std::string& name);
};

class CharacterPools {
 public:
  // Creates the pool with `amount` idle copies of the template, unless a pool of that name exists.
  static void InitObjectPool(const std::string& poolName, const lv::engine::GameObject* characterTemplate,
                             std::int32_t amount);
  static bool CheckPoolIsLoad(const std::string& poolName);
  // An idle character (activated under the parent), else a new copy of the template. A pool the
  // take finds missing is created. A missing template throws.
  static PlayerCharacter* GetObject(const std::string& poolName, const lv::engine::GameObject* characterTemplate,
                                    lv::engine::Transform* parent);
  // Deactivates the character and puts it on top of the pool's stack; a character already idle
  // there is not put twice.
  static void ReturnObject(const std::string& poolName, PlayerCharacter* character);
  static std::int32_t IdleCount(const std::string& poolName);
  // How many copies the pool's template has made (preloaded and grown).
  static std::int32_t MadeCount(const std::string& poolName);
  static void ResetForTests();
};

}  // namespace Lumaville
