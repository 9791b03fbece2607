#pragma once
// AddressableHelper: the game's one way into the content system: initialisation and catalogs, the
// tag and group names of the preload content, scene loads and unloads, instantiation of templates,
// and blocking loads under the content root whose handles are kept by path or by a caller's group
// key so that a second load is served from the kept handle. ResourcesHelper is the thin loader
// most features use over it.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/format.hpp"
#include "core/type_full_name.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "services/content/asset_reference.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

// How a loaded asset of kind T is handed to the game: the asset itself, or for T = GameObject the
// template object of a prefab asset.
template <class T>
struct ContentAsset {
  using Stored = T;
  using Result = std::shared_ptr<const T>;
  static Result From(const std::shared_ptr<const lv::services::content::Asset>& asset) {
    return std::dynamic_pointer_cast<const T>(asset);
  }
};
template <>
struct ContentAsset<lv::engine::GameObject> {
  using Stored = lv::services::content::PrefabAsset;
  using Result = lv::engine::GameObject*;
  static Result From(const std::shared_ptr<const lv::services::content::Asset>& asset) {
    auto prefab = std::dynamic_pointer_cast<const lv::services::content::PrefabAsset>(asset);
    return prefab ? prefab->Template() : nullptr;
  }
};

class AddressableHelper {
 public:
  using KeptHandle = lv::services::content::AssetHandle<lv::services::content::Asset>;
  using SceneHandle = lv::services::content::AsyncOperationHandle<lv::services::content::SceneInstance>;
  using SceneInstance = lv::services::content::SceneInstance;

  static constexpr std::string_view DefaultResourcePath = "Assets/QvResources/";
  static constexpr std::string_view SpriteExtension = ".png";
  static constexpr std::string_view PrefabExtension = ".prefab";
  static constexpr std::string_view MaterialExtension = ".mat";
  static constexpr std::string_view ModelExtension = ".fbx";
  static constexpr std::string_view AnimControllerExtension = ".controller";

  // ---- initialisation and catalogs
  // Awaits the content system's initialisation; its failure is thrown to the caller.
  static lv::engine::Task<void> Init();
  // The ids of the catalogs with an update (logs "complete check catalog").
  static lv::engine::Task<std::vector<std::string>> GetCatalogsNeedUpdate();
  static const std::vector<std::string>& PreloadTags();
  // Every "g_" removed; a rest of at least 3 characters gets its first character upper-cased.
  static std::string TagNameToGroupName(std::string_view tagName);
  // "g_" + the group name in lower case.
  static std::string GroupNameToTagName(std::string_view groupName);

  // ---- scenes
  // Single load, made the active scene; "Failed to load scene: " + key when it does not load.
  static lv::engine::Task<void> LoadSceneAsync(std::string key);
  // Single load, nothing else (the navigator's scene nodes).
  static lv::engine::Task<void> LoadSceneAsyncProgress(std::string key);
  // Additive load; a valid scene becomes the active one and its handle is kept under path.
  static lv::engine::Task<SceneInstance> LoadSceneAdditiveAsync(std::string path);
  // Unloads through the kept handle of path, else the given scene; failures are thrown.
  static lv::engine::Task<void> UnLoadSceneAsync(std::string path, SceneInstance scene,
                                                 lv::engine::Behaviour* runner = nullptr);

  // ---- instantiation (blocking)
  // The template at DefaultResourcePath + key + ".prefab" under parent, local placement.
  static lv::engine::GameObject* InstantiatePrefabSync(std::string_view key, lv::engine::Transform* parent);
  static lv::engine::GameObject* InstantiatePrefabSync(std::string_view key, lv::engine::Transform* parent,
                                                       const std::function<void(lv::engine::GameObject*)>& onFinish);
  // The template at key: from the content while a content system runs, otherwise from the factory
  // registered under key (PrefabRegistry); null when neither makes it.
  static lv::engine::GameObject* InstantiateTemplate(std::string_view key, lv::engine::Transform* parent);
  template <class T>
  static T* InstantiateSync(std::string_view key, lv::engine::Transform* parent) {
    lv::engine::GameObject* instance = InstantiatePrefabSync(key, parent);
    return instance == nullptr ? nullptr : instance->GetComponent<T>();
  }
  // An instance of the asset reference's prefab; "Can't instaintiate asset type <{0}>" is thrown
  // when it fails.
  template <class TAsset = lv::engine::GameObject>
  static lv::engine::Task<lv::engine::GameObject*> InstantiateAsync(lv::services::content::AssetReference assetRef,
                                                                    lv::engine::Vector3 position,
                                                                    lv::engine::Quaternion rotation,
                                                                    lv::engine::Transform* parent) {
    auto handle = assetRef.InstantiateAsync(position, rotation, parent);
    co_await handle.WhenDone();
    lv::engine::GameObject* instance = handle.Result().Get();
    if (!handle.Succeeded() || instance == nullptr) {
      handle.Release();
      throw std::runtime_error(lv::Format("Can't instaintiate asset type <{0}>", FullTypeName<TAsset>()));
    }
    co_return instance;
  }

  // ---- blocking loads with kept handles
  template <class T>
  static typename ContentAsset<T>::Result LoadAssetSyncWithExtension(const std::string& assetPath,
                                                                     const std::string& key, std::string_view extension,
                                                                     bool isKeepHandle);
  template <class T>
  static typename ContentAsset<T>::Result GetKeepHandle(const std::string& path, const std::string& key);
  // Keeps the handle unless the path already has one; true when it was kept.
  static bool KeepHandle(const std::string& path, const std::string& key, const KeptHandle& handle);

  // ---- releases
  // Releases the handle kept by path alone; nothing for "" or an unknown path.
  static void Release(std::string_view key);
  // Releases every handle kept under the group key, then forgets the key.
  static void ReleaseList(std::string_view key);
  static void Release(const lv::services::content::OperationHandle& handle);
  static void ReleaseObject(const std::shared_ptr<const lv::services::content::Asset>& object);
  static void ReleaseInstance(lv::engine::GameObject* instance);

  // ---- inspection and tests
  static bool HasKeptHandle(const std::string& path, const std::string& key = "");
  static std::size_t KeptHandleCount();
  static bool HasSceneHandle(const std::string& path);
  // Forgets every kept handle without releasing it (the content system of a test is gone).
  static void ResetForTests();

 private:
  static lv::services::content::ContentSystem& System() { return lv::services::content::ContentSystem::Get(); }
  static KeptHandle* FindKept(const std::string& path, const std::string& key);
  static void DropKept(const std::string& path, const std::string& key);

  static std::map<std::string, KeptHandle, std::less<>> keepHandleDict;
  static std::map<std::string, std::map<std::string, KeptHandle, std::less<>>, std::less<>> keepHandleKeyDict;
  static std::map<std::string, SceneHandle, std::less<>> sceneOperationHandle;
};

template <class T>
typename ContentAsset<T>::Result AddressableHelper::GetKeepHandle(const std::string& path, const std::string& key) {
  KeptHandle* kept = FindKept(path, key);
  if (kept == nullptr) return nullptr;
  if (!kept->IsValid()) {
    // Released elsewhere: forget it, the caller loads anew.
    DropKept(path, key);
    return nullptr;
  }
  return ContentAsset<T>::From(kept->Result());
}

template <class T>
typename ContentAsset<T>::Result AddressableHelper::LoadAssetSyncWithExtension(const std::string& assetPath,
                                                                               const std::string& key,
                                                                               std::string_view extension,
                                                                               bool isKeepHandle) {
  if (auto kept = GetKeepHandle<T>(assetPath, key)) return kept;
  const std::string address = std::string(DefaultResourcePath) + assetPath + std::string(extension);
  try {
    using Stored = typename ContentAsset<T>::Stored;
    auto handle = System().template LoadAsset<Stored>(address);
    const KeptHandle untyped(handle);
    const bool kept = isKeepHandle && KeepHandle(assetPath, key, untyped);
    typename ContentAsset<T>::Result result = nullptr;
    if (handle.Status() != lv::services::content::AsyncOperationStatus::Failed && handle.IsValid()) {
      handle.WaitForCompletion();
      result = ContentAsset<T>::From(untyped.Result());
    }
    if (!handle.Succeeded()) {
      // A failed load is neither kept nor left loaded.
      if (kept) DropKept(assetPath, key);
      handle.Release();
      if (!handle.ErrorText().empty()) {
        lv::engine::Debug::LogError("LoadAssetSyncWithExtension " + address + " : " + handle.ErrorText());
      }
      return nullptr;
    }
    // A handle nobody keeps is released once its asset is taken (the caller's pointer keeps the
    // asset); a template lives with its handle, so an unkept one stays loaded.
    if (!kept && !std::is_same_v<T, lv::engine::GameObject>) handle.Release();
    return result;
  } catch (const std::exception& e) {
    lv::engine::Debug::LogError("LoadAssetSyncWithExtension " + address + " : " + e.what());
    return nullptr;
  }
}

class ResourcesHelper {
 public:
  template <class T>
  static typename ContentAsset<T>::Result LoadWithExtension(const std::string& path, std::string_view extension,
                                                            const std::string& key = "", bool isKeepHandle = true) {
    return AddressableHelper::LoadAssetSyncWithExtension<T>(path, key, extension, isKeepHandle);
  }
  static lv::engine::GameObject* LoadPrefabGameObject(const std::string& path, const std::string& key = "",
                                                      bool isKeepHandle = true) {
    return LoadWithExtension<lv::engine::GameObject>(path, AddressableHelper::PrefabExtension, key, isKeepHandle);
  }
  template <class T>
  static T* LoadPrefab(const std::string& path, const std::string& key = "", bool isKeepHandle = true) {
    lv::engine::GameObject* templ = LoadPrefabGameObject(path, key, isKeepHandle);
    return templ == nullptr ? nullptr : templ->GetComponent<T>();
  }
};

}  // namespace Lumaville
