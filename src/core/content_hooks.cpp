/*
 * Serves template loads through an installed loader, or through a fallback that builds instances
 * from the engine's prefab registry. Two function-local statics hold the state: the installed
 * hooks, and the registry's holder object with its kept templates. LoadPrefabGameObject picks the
 * route and turns exceptions into a logged error and null. Release reaches the installed releaser
 * alone, so templates kept by the fallback stay until ResetForTests.
 */
#include "core/content_hooks.hpp"

#include "core/slot_list.hpp"

#include <exception>
#include <map>
#include <utility>

#include "engine/debug.hpp"
#include "engine/object.hpp"
#include "engine/prefab_registry.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;

namespace {

struct Hooks {
  ContentHooks::PrefabLoader loader;
  ContentHooks::HandleReleaser releaser;
};

Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

// The registry loader's templates.
struct RegistryState {
  Ref<GameObject> holder;  // inactive: templates under it never wake
  std::map<std::pair<std::string, std::string>, Ref<GameObject>, std::less<>> kept;
};

RegistryState& Registry() {
  static RegistryState state;
  return state;
}

// Creates the holder on first use, and again if the stored reference has become empty. It is
// deactivated before anything is placed under it, which is what keeps new instances from waking.
GameObject* Holder() {
  RegistryState& s = Registry();
  if (!s.holder) {
    GameObject* holder = GameObject::Create("(prefabTemplates)");
    holder->SetActive(false);
    lv::engine::Object::DontDestroyOnLoad(holder);
    s.holder = holder;
  }
  return s.holder.Get();
}

}  // namespace

void ContentHooks::SetPrefabLoader(PrefabLoader loader) { Installed().loader = std::move(loader); }

void ContentHooks::SetHandleReleaser(HandleReleaser releaser) { Installed().releaser = std::move(releaser); }

bool ContentHooks::HasPrefabLoader() { return static_cast<bool>(Installed().loader); }

bool ContentHooks::HasHandleReleaser() { return static_cast<bool>(Installed().releaser); }

GameObject* ContentHooks::LoadPrefabGameObject(std::string_view path, std::string_view key, bool keepHandle) {
  const Hooks& hooks = Installed();
  try {
    // An installed loader has the final word: when it returns null, the registry is not tried.
    if (hooks.loader) return hooks.loader(path, key, keepHandle);
    GameObject* prefab = LoadFromRegistry(path, key, keepHandle);
    if (prefab == nullptr) {
      lv::engine::Debug::LogError("No content loader is installed: cannot load \"" + std::string(path) + "\"");
    }
    return prefab;
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError("LoadAssetSyncWithExtension " + std::string(path) + " : " + error.what());
  } catch (...) {
    lv::engine::Debug::LogError("LoadAssetSyncWithExtension " + std::string(path) + " : Unknown exception");
  }
  return nullptr;
}

void ContentHooks::Release(std::string_view key) {
  const Hooks& hooks = Installed();
  if (hooks.releaser && !key.empty()) hooks.releaser(key);
}

GameObject* ContentHooks::LoadFromRegistry(std::string_view path, std::string_view key, bool keepHandle) {
  RegistryState& s = Registry();
  // Path and key together identify a kept template, so the same path under two keys gives two
  // separate instances.
  const std::pair<std::string, std::string> id{std::string(path), std::string(key)};
  // Without keepHandle the lookup is skipped, and a fresh instance is built even if one is already
  // kept under this id.
  if (keepHandle) {
    if (const auto it = s.kept.find(id); it != s.kept.end()) {
      if (it->second) return it->second.Get();
      // The stored reference no longer leads to an object, so the entry is dropped and the
      // template is built again below.
      s.kept.erase(it);
    }
  }
  if (!lv::engine::PrefabRegistry::Contains(path)) return nullptr;
  GameObject* prefab = lv::engine::PrefabRegistry::Instantiate(path, Holder()->transform());
  if (prefab == nullptr) return nullptr;
  if (keepHandle) {
    s.kept[id] = prefab;
  } else {
    // The pointer is still returned after this call because Destroy takes effect later, not at
    // once.
    lv::engine::Object::Destroy(prefab);
  }
  return prefab;
}

void ContentHooks::ResetForTests() {
  Installed() = Hooks{};
  // This also empties the holder reference, so the next registry load creates a new holder.
  Registry() = RegistryState{};
}

void ContentHooks::AddSlots(SlotList& list) {
  list.Add("`ContentHooks` template loader", "core",
           "`ContentHooks::SetPrefabLoader(&LoadPrefabFromContent);` (`AddressableHelper::LoadAssetSyncWithExtension`)",
           &HasPrefabLoader, [] { SetPrefabLoader(nullptr); });
  list.Add("`ContentHooks` handle releaser", "core", "`ContentHooks::SetHandleReleaser(... AddressableHelper::Release ...);`",
           &HasHandleReleaser, [] { SetHandleReleaser(nullptr); });
}

}  // namespace Lumaville
