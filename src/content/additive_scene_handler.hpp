#pragma once
// AdditiveSceneHandler: the registry of the scenes loaded on top of the main scene (arcade, party
// and board games): each address is loaded once, remembered, and unloaded by the same address.
#include <map>
#include <set>
#include <string>

#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

class AdditiveSceneHandler {
 public:
  // Loads the scene additively unless it is registered (or its load is under way): then only the
  // warning "Scene <path> is aready load and actived".
  static lv::engine::Task<void> LoadAddressableScene(std::string path);
  // Unloads the registered scene; an unknown address only logs "Scene <path> is not load or
  // actived". Failures of the unload are thrown and leave the registration.
  static lv::engine::Task<void> UnLoadAddressableScene(std::string path, lv::engine::Behaviour* runner = nullptr);
  // Forgets every registration without unloading anything (the navigator's restart).
  static void ClearInstacneSceneData();

  static bool IsRegistered(const std::string& path) { return loadedSceneInstance.contains(path); }
  static std::size_t Count() { return loadedSceneInstance.size(); }

 private:
  static std::map<std::string, lv::services::content::SceneInstance> loadedSceneInstance;
  static std::set<std::string> loading;
};

}  // namespace Lumaville
