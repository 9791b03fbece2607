/*
 * Keeps two static records of additive scenes by address: loading while a load is awaited,
 * loadedSceneInstance once it has finished. An address in either one is refused a second load, and
 * unloading looks only at the finished ones.
 */
#include "content/additive_scene_handler.hpp"

#include "content/addressable_helper.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

std::map<std::string, lv::services::content::SceneInstance> AdditiveSceneHandler::loadedSceneInstance;
std::set<std::string> AdditiveSceneHandler::loading;

lv::engine::Task<void> AdditiveSceneHandler::LoadAddressableScene(std::string path) {
  if (loadedSceneInstance.contains(path) || loading.contains(path)) {
    lv::engine::Debug::LogWarning("Scene <" + path + "> is aready load and actived");
    co_return;
  }
  loading.insert(path);
  // The exception is held back so that the address leaves loading on failure too; otherwise every
  // later load of it would be refused as already under way.
  std::exception_ptr error;
  lv::services::content::SceneInstance scene;
  try {
    const lv::services::content::SceneInstance loaded = co_await AddressableHelper::LoadSceneAdditiveAsync(path);
    scene = loaded;
  } catch (...) {
    error = std::current_exception();
  }
  loading.erase(path);
  if (error) std::rethrow_exception(error);
  loadedSceneInstance[path] = scene;
}

lv::engine::Task<void> AdditiveSceneHandler::UnLoadAddressableScene(std::string path, lv::engine::Behaviour* runner) {
  auto it = loadedSceneInstance.find(path);
  if (it == loadedSceneInstance.end()) {
    lv::engine::Debug::LogError("Scene <" + path + "> is not load or actived");
    co_return;
  }
  // Copied before the wait, and the entry is later erased by path, because the map can change
  // while the unload is pending and the iterator may then be stale.
  const lv::services::content::SceneInstance scene = it->second;
  co_await AddressableHelper::UnLoadSceneAsync(path, scene, runner);
  loadedSceneInstance.erase(path);
}

void AdditiveSceneHandler::ClearInstacneSceneData() {
  loadedSceneInstance.clear();
  loading.clear();
}

}  // namespace Lumaville
