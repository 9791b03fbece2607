/*
 * Loads templates through the installed content loader, or builds them from the engine's registry
 * when none is installed. Registry templates live under one inactive holder, and the kept ones are
 * found again by path and key. The holder and the kept templates sit in one static state, created
 * on first use.
 */
#include "core/prefab_loader_hook.hpp"

#include <exception>
#include <map>
#include <utility>

#include "core/content_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/object.hpp"
#include "engine/prefab_registry.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;

namespace {

struct LoaderState {
  Ref<GameObject> holder;  // inactive: templates under it never wake
  // Holds references, not ownership: a template destroyed elsewhere reads as empty and is built
  // again on the next load. The key is part of the identity, so one path under two keys gives two
  // templates.
  std::map<std::pair<std::string, std::string>, Ref<GameObject>, std::less<>> kept;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

// Makes the holder on first use and again if it was destroyed. It is deactivated before it is
// handed out, so no template is ever built under an active parent.
GameObject* Holder() {
  LoaderState& s = State();
  if (!s.holder) {
    GameObject* holder = GameObject::Create("(prefabTemplates)");
    holder->SetActive(false);
    lv::engine::Object::DontDestroyOnLoad(holder);
    s.holder = holder;
  }
  return s.holder.Get();
}

}  // namespace

// The loader itself is the content hook's: one installation serves every synchronous template load.
void PrefabLoaderHook::SetLoader(Loader loader) { ContentHooks::SetPrefabLoader(std::move(loader)); }

GameObject* PrefabLoaderHook::LoadPrefabGameObject(std::string_view path, std::string_view key, bool isKeepHandle) {
  try {
    if (ContentHooks::HasPrefabLoader()) return ContentHooks::LoadPrefabGameObject(path, key, isKeepHandle);
    return LoadFromRegistry(path, key, isKeepHandle);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError("LoadAssetSyncWithExtension " + std::string(path) + " : " + error.what());
  } catch (...) {
    lv::engine::Debug::LogError("LoadAssetSyncWithExtension " + std::string(path) + " : Unknown exception");
  }
  return nullptr;
}

GameObject* PrefabLoaderHook::LoadFromRegistry(std::string_view path, std::string_view key, bool isKeepHandle) {
  LoaderState& s = State();
  const std::pair<std::string, std::string> id{std::string(path), std::string(key)};
  if (isKeepHandle) {
    if (const auto it = s.kept.find(id); it != s.kept.end()) {
      if (it->second) return it->second.Get();
      s.kept.erase(it);
    }
  }
  // An unknown address gives null without a log; the caller reports it.
  if (!lv::engine::PrefabRegistry::Contains(path)) return nullptr;
  GameObject* prefab = lv::engine::PrefabRegistry::Instantiate(path, Holder()->transform());
  if (prefab == nullptr) return nullptr;
  if (isKeepHandle) {
    s.kept[id] = prefab;
  } else {
    lv::engine::Object::Destroy(prefab);
  }
  return prefab;
}

void PrefabLoaderHook::ResetForTests() {
  State() = LoaderState{};
  ContentHooks::SetPrefabLoader({});
}

}  // namespace Lumaville
