/*
 * Wraps the content system's operations in tasks and blocking calls, and keeps the handles that
 * must be released later. Handles without a group key are kept by path in keepHandleDict, grouped
 * ones by key and then path in keepHandleKeyDict, and additive scenes by path in
 * sceneOperationHandle. An additive load stores the handle that the matching unload uses, so both
 * must be given the same path.
 */
#include "content/addressable_helper.hpp"

#include <cctype>

#include "content/preload_bundle.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"

namespace Lumaville {

namespace content = lv::services::content;
using lv::engine::Debug;

// The transparent comparator lets a string_view be looked up without building a string first.
std::map<std::string, AddressableHelper::KeptHandle, std::less<>> AddressableHelper::keepHandleDict;
std::map<std::string, std::map<std::string, AddressableHelper::KeptHandle, std::less<>>, std::less<>>
    AddressableHelper::keepHandleKeyDict;
std::map<std::string, AddressableHelper::SceneHandle, std::less<>> AddressableHelper::sceneOperationHandle;

lv::engine::Task<void> AddressableHelper::Init() {
  auto handle = System().Initialize();
  co_await handle.ToTask();
  handle.Release();
}

lv::engine::Task<std::vector<std::string>> AddressableHelper::GetCatalogsNeedUpdate() {
  std::vector<std::string> catalogs;
  auto handle = System().CheckForCatalogUpdates(true);
  std::vector<std::string> ids = co_await handle.ToTask();
  Debug::Log("complete check catalog");
  catalogs.insert(catalogs.end(), ids.begin(), ids.end());
  co_return catalogs;
}

const std::vector<std::string>& AddressableHelper::PreloadTags() { return PreloadBundle::SubGroups; }

// Drops each "g_" wherever it stands, then capitalises the first letter: "g_costume" becomes
// "Costume". A rest shorter than three characters is returned as it is, so "g_ab" gives "ab"; this
// also keeps rest[0] from being read on an empty string.
std::string AddressableHelper::TagNameToGroupName(std::string_view tagName) {
  std::string rest;
  for (std::size_t i = 0; i < tagName.size();) {
    if (tagName.substr(i, 2) == "g_") {
      i += 2;
    } else {
      rest += tagName[i++];
    }
  }
  if (rest.size() < 3) return rest;
  return lv::Format("{0}{1}", std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])))),
                    rest.substr(1));
}

// Lower-cases the whole name, so capitals inside it are lost on the way back: "MyRoom" gives
// "g_myroom", which TagNameToGroupName turns into "Myroom".
std::string AddressableHelper::GroupNameToTagName(std::string_view groupName) {
  std::string tag = "g_";
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char c : groupName) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tag;
}

lv::engine::Task<void> AddressableHelper::LoadSceneAsync(std::string key) {
  auto handle = System().LoadScene(key, lv::engine::LoadSceneMode::Single, true, 100);
  co_await handle.WhenDone();
  const SceneInstance scene = handle.Result();
  if (scene.IsValid()) {
    if (auto* scenes = lv::engine::SceneManager::Current()) scenes->SetActiveScene(scene.scene);
  } else {
    Debug::LogError("Failed to load scene: " + key);
  }
}

// Only waits for the load: unlike LoadSceneAsync, it neither makes the scene active nor logs an
// invalid result.
lv::engine::Task<void> AddressableHelper::LoadSceneAsyncProgress(std::string key) {
  auto handle = System().LoadScene(key, lv::engine::LoadSceneMode::Single, true, 100);
  co_await handle.WhenDone();
}

lv::engine::Task<AddressableHelper::SceneInstance> AddressableHelper::LoadSceneAdditiveAsync(std::string path) {
  auto handle = System().LoadScene(path, lv::engine::LoadSceneMode::Additive, true, 100);
  co_await handle.WhenDone();
  const SceneInstance scene = handle.Result();
  if (scene.IsValid()) {
    auto it = sceneOperationHandle.find(path);
    if (it != sceneOperationHandle.end()) {
      // The replaced handle's scene stays; only its hold on the content goes.
      if (it->second.IsValid() && !(it->second == handle)) it->second.Release();
      it->second = handle;
    } else {
      sceneOperationHandle.emplace(path, handle);
    }
    if (auto* scenes = lv::engine::SceneManager::Current()) scenes->SetActiveScene(scene.scene);
  } else {
    Debug::LogError("Failed to load scene: " + path);
    // A failed load keeps no handle; the caller receives the invalid scene and can test it with
    // IsValid.
    handle.Release();
  }
  co_return scene;
}

lv::engine::Task<void> AddressableHelper::UnLoadSceneAsync(std::string path, SceneInstance scene,
                                                           lv::engine::Behaviour* /*runner*/) {
  content::AsyncOperationHandle<std::monostate> unload;
  auto it = sceneOperationHandle.find(path);
  const bool kept = it != sceneOperationHandle.end();
  // The handle kept by the additive load is preferred; the scene passed in serves only when none
  // is stored for the path.
  if (kept) {
    unload = System().UnloadScene(it->second);
  } else {
    unload = System().UnloadScene(scene);
  }
  co_await unload.WhenDone();
  // The error is read before the handle is released and thrown after it, so a failed unload still
  // gives its handle back. The kept scene handle is erased only on success and stays available for
  // another attempt.
  const std::exception_ptr error = unload.OperationException();
  unload.Release();
  if (error) std::rethrow_exception(error);
  if (kept) sceneOperationHandle.erase(path);
}

lv::engine::GameObject* AddressableHelper::InstantiatePrefabSync(std::string_view key, lv::engine::Transform* parent) {
  const std::string address = std::string(DefaultResourcePath) + std::string(key) + std::string(PrefabExtension);
  auto handle = System().Instantiate(address, parent, false);
  // Blocks until the instance exists. Only a failed operation's handle is released here.
  lv::engine::GameObject* instance = handle.WaitForCompletion().Get();
  if (instance == nullptr) {
    Debug::LogError("InstantiatePrefabSync " + address + " : " + handle.ErrorText());
    handle.Release();
  }
  return instance;
}

lv::engine::GameObject* AddressableHelper::InstantiateTemplate(std::string_view key, lv::engine::Transform* parent) {
  // The two routes take different addresses: the content system gets the key with the resource
  // path and the prefab extension added, the registry gets the bare key.
  if (content::ContentSystem::Current() != nullptr) return InstantiatePrefabSync(key, parent);
  return lv::engine::PrefabRegistry::Instantiate(std::string(key), parent);
}

lv::engine::GameObject* AddressableHelper::InstantiatePrefabSync(
    std::string_view key, lv::engine::Transform* parent, const std::function<void(lv::engine::GameObject*)>& onFinish) {
  lv::engine::GameObject* instance = InstantiatePrefabSync(key, parent);
  // The callback also runs after a failure, with a null instance, so it must test its argument.
  if (onFinish) onFinish(instance);
  return instance;
}

// An empty key selects the ungrouped map. The returned pointer leads into the map and is valid
// only until that entry is erased.
AddressableHelper::KeptHandle* AddressableHelper::FindKept(const std::string& path, const std::string& key) {
  if (key.empty()) {
    auto it = keepHandleDict.find(path);
    return it == keepHandleDict.end() ? nullptr : &it->second;
  }
  auto group = keepHandleKeyDict.find(key);
  if (group == keepHandleKeyDict.end()) return nullptr;
  auto it = group->second.find(path);
  return it == group->second.end() ? nullptr : &it->second;
}

// Removes the entry without calling Release on its handle. A group that becomes empty is removed
// as well.
void AddressableHelper::DropKept(const std::string& path, const std::string& key) {
  if (key.empty()) {
    keepHandleDict.erase(path);
    return;
  }
  auto group = keepHandleKeyDict.find(key);
  if (group == keepHandleKeyDict.end()) return;
  group->second.erase(path);
  if (group->second.empty()) keepHandleKeyDict.erase(group);
}

// Returns false when the path is already kept under that key; the earlier handle stays and the new
// one is not stored.
bool AddressableHelper::KeepHandle(const std::string& path, const std::string& key, const KeptHandle& handle) {
  if (key.empty()) return keepHandleDict.emplace(path, handle).second;
  auto group = keepHandleKeyDict.find(key);
  if (group == keepHandleKeyDict.end()) {
    keepHandleKeyDict[key].emplace(path, handle);
    return true;
  }
  return group->second.emplace(path, handle).second;
}

void AddressableHelper::Release(std::string_view key) {
  if (key.empty()) return;
  auto it = keepHandleDict.find(key);
  if (it == keepHandleDict.end()) return;
  KeptHandle handle = it->second;
  // The entry goes before the release, so a release that throws leaves no used-up handle in the
  // map.
  keepHandleDict.erase(it);
  if (handle.IsValid()) handle.Release();
}

void AddressableHelper::ReleaseList(std::string_view key) {
  auto group = keepHandleKeyDict.find(key);
  if (group == keepHandleKeyDict.end()) return;
  // The group is moved out and erased first, so the loop runs over a local map that nothing called
  // during a release can change.
  auto handles = std::move(group->second);
  keepHandleKeyDict.erase(group);
  for (auto& [path, handle] : handles) {
    try {
      if (handle.IsValid()) handle.Release();
    } catch (const std::exception&) {
      // One failing release must not keep the others.
    }
  }
}

void AddressableHelper::Release(const content::OperationHandle& handle) {
  if (handle.IsValid()) handle.Release();
}

void AddressableHelper::ReleaseObject(const std::shared_ptr<const content::Asset>& object) {
  if (object) System().ReleaseAsset(object);
}

void AddressableHelper::ReleaseInstance(lv::engine::GameObject* instance) {
  if (instance != nullptr) System().ReleaseInstance(instance);
}

bool AddressableHelper::HasKeptHandle(const std::string& path, const std::string& key) {
  return FindKept(path, key) != nullptr;
}

// Counts the ungrouped and grouped handles; scene handles are not included.
std::size_t AddressableHelper::KeptHandleCount() {
  std::size_t n = keepHandleDict.size();
  for (const auto& [key, group] : keepHandleKeyDict) n += group.size();
  return n;
}

bool AddressableHelper::HasSceneHandle(const std::string& path) { return sceneOperationHandle.contains(path); }

void AddressableHelper::ResetForTests() {
  keepHandleDict.clear();
  keepHandleKeyDict.clear();
  sceneOperationHandle.clear();
}

}  // namespace Lumaville
