#pragma once
// How core loads content: the content system sits above core, so the composition root installs
// its loader here and core's helpers (the object pools' preload by path, the spine icons) load
// scene-object templates and release their kept load handles through it. Until a loader is
// installed the templates come from the engine's PrefabRegistry: the path is the registry address,
// and the instance built from it is the template, kept inactive (so it never wakes) under a hidden
// object that survives scene loads.
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"

namespace Lumaville {

class SlotList;

class ContentHooks {
 public:
  ContentHooks() = delete;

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
  static bool HasHandleReleaser();

  // The template at `path` through the installed loader, else the registry loader; null when it
  // is missing (without a loader, with the error "No content loader is installed: cannot load
  // \"<path>\""). A loader that throws is logged as the error "LoadAssetSyncWithExtension " + path
  // + " : " + the error's text, and gives null.
  static lv::engine::GameObject* LoadPrefabGameObject(std::string_view path, std::string_view key, bool keepHandle);
  // The template's component of type T, or null when the template is missing or has none.
  template <class T>
  static T* LoadPrefab(std::string_view path, std::string_view key, bool keepHandle) {
    lv::engine::GameObject* prefab = LoadPrefabGameObject(path, key, keepHandle);
    return prefab ? prefab->GetComponent<T>() : nullptr;
  }
  static void Release(std::string_view key);

  // The registry loader: a template kept without keepHandle is destroyed at the end of the frame,
  // so it serves only the caller's synchronous use.
  static lv::engine::GameObject* LoadFromRegistry(std::string_view path, std::string_view key, bool keepHandle);

  // Removes both hooks and forgets the registry's kept templates (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
