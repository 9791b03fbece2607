#pragma once
// How core loads a scene-object template by its path synchronously (the object pools' preload by
// path). Loading belongs to the content system, which sits above core: it installs its loader
// here at start-up. Until then the templates come from the engine's PrefabRegistry: the path is
// the registry address, and the instance built from it is the template, kept inactive (so it never
// wakes) under a hidden object that survives scene loads.
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"

namespace Lumaville {

class PrefabLoaderHook {
 public:
  PrefabLoaderHook() = delete;

  // Gives the template at `path` (below the game's asset root, without extension), or null for a
  // template that does not exist or failed to load. With isKeepHandle the load is kept under
  // (path, key): a later load of the same path and key gives the same template.
  using Loader = std::function<lv::engine::GameObject*(std::string_view path, std::string_view key, bool isKeepHandle)>;

  // The content system's loader (the same slot as ContentHooks::SetPrefabLoader), installed on the
  // main thread at start-up; an empty function restores the registry loader.
  static void SetLoader(Loader loader);

  // The template through the installed loader (or the registry loader). A loader that throws is
  // logged as the error "LoadAssetSyncWithExtension " + path + " : " + the error's text, and
  // gives null.
  static lv::engine::GameObject* LoadPrefabGameObject(std::string_view path, std::string_view key, bool isKeepHandle);

  // The registry loader: a template kept without isKeepHandle is destroyed at the end of the
  // frame, so it serves only the caller's synchronous use.
  static lv::engine::GameObject* LoadFromRegistry(std::string_view path, std::string_view key, bool isKeepHandle);

  // Removes the installed loader and forgets the kept templates (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
