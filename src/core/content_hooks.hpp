#pragma once
// How core loads content: the content system sits above core, so it installs these hooks at
// start-up and core's helpers load scene-object templates and release their kept load handles
// through them. Without a loader every load answers none, with an error line.
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"

namespace Lumaville {

class ContentHooks {
 public:
  // Loads the template at `path` (below the game's asset root, without extension) synchronously
  // and, when keepHandle is set, keeps its load handle under (path, key); a template loaded before
  // under the same path and key is answered again. Null when the template is missing or the load
  // failed (the loader logs why).
  using PrefabLoader =
      std::function<lv::engine::GameObject*(std::string_view path, std::string_view key, bool keepHandle)>;
  // Releases the load handle kept under `key` and forgets it; an empty or unknown key does nothing.
  using HandleReleaser = std::function<void(std::string_view key)>;

  // Installed on the main thread at start-up; an empty function restores the default.
  static void SetPrefabLoader(PrefabLoader loader);
  static void SetHandleReleaser(HandleReleaser releaser);
  static bool HasPrefabLoader();

  // The template at `path`, or null.
  static lv::engine::GameObject* LoadPrefabGameObject(std::string_view path, std::string_view key, bool keepHandle);
  // The template's component of type T, or null when the template is missing or has none.
  template <class T>
  static T* LoadPrefab(std::string_view path, std::string_view key, bool keepHandle) {
    lv::engine::GameObject* prefab = LoadPrefabGameObject(path, key, keepHandle);
    return prefab ? prefab->GetComponent<T>() : nullptr;
  }
  static void Release(std::string_view key);

  // Removes both hooks (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
