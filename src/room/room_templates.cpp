/*
 * Hands out template objects by path, from the content system whenever one is current and
 * otherwise from a fallback that instantiates the path through the prefab registry. The fallback
 * keeps what it made under one inactive holder and returns the same object for later requests.
 * Holder and map belong to one scene manager and are replaced together when the current one
 * changes.
 */
#include "room/room_templates.hpp"

#include <map>

#include "content/addressable_helper.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

namespace {

struct RegistryTemplates {
  lv::engine::SceneManager* owner = nullptr;
  lv::engine::Ref<lv::engine::GameObject> holder;
  std::map<std::string, lv::engine::Ref<lv::engine::GameObject>, std::less<>> byPath;
};

RegistryTemplates& Kept() {
  static RegistryTemplates kept;
  return kept;
}

lv::engine::GameObject* FromRegistry(const std::string& path) {
  RegistryTemplates& kept = Kept();
  lv::engine::SceneManager* current = lv::engine::SceneManager::Current();
  if (current == nullptr) return nullptr;
  if (kept.owner != current || kept.holder == nullptr) {
    kept.byPath.clear();
    lv::engine::GameObject* holder = lv::engine::GameObject::Create("(room templates)");
    holder->SetActive(false);
    lv::engine::Object::DontDestroyOnLoad(holder);
    kept.holder = holder;
    kept.owner = current;
  }
  // An entry whose object has gone counts as a miss; insert_or_assign below then overwrites it,
  // where a plain insert would keep the dead reference.
  if (auto it = kept.byPath.find(path); it != kept.byPath.end() && it->second != nullptr) return it->second.Get();
  lv::engine::GameObject* made = lv::engine::PrefabRegistry::Instantiate(path, kept.holder->transform());
  // A failed build is not kept, so the next request tries the registry again.
  if (made != nullptr) kept.byPath.insert_or_assign(path, lv::engine::Ref<lv::engine::GameObject>(made));
  return made;
}

}  // namespace

lv::engine::GameObject* RoomTemplates::Load(const std::string& path) {
  if (lv::services::content::ContentSystem::Current() != nullptr) return ResourcesHelper::LoadPrefabGameObject(path);
  lv::engine::GameObject* made = FromRegistry(path);
  if (made == nullptr) lv::engine::Debug::LogError("No room template at " + path);
  return made;
}

}  // namespace Lumaville
