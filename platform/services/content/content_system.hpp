#pragma once
// ContentSystem: the addressable content of the client. A catalog names every address (its kind,
// bundle and labels); bundles come from a content host over HTTP (libcurl) and are kept in a
// cache under the persistent data folder, checked by size and SHA-256. On top of that: catalog
// update check and update, the download size of a key (address or label), the download of a key's
// bundles with progress, loads of assets by address or location (reference counted), one load of
// the assets of several keys, instantiation of prefabs (the engine's PrefabRegistry factories),
// single and additive scene loads (the SceneManager's registered scenes), releases, and the
// clearing of a key's cached bundles.
//
// Operations start at once and finish on the main thread: local work in the frame after the call
// (or at once in WaitForCompletion), transfers on the system's own transfer thread. One system is
// current per frame loop (Current()); the game reaches it through that.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene.hpp"
#include "services/content/assets.hpp"
#include "services/content/bundle_keep.hpp"
#include "services/content/catalog.hpp"
#include "services/content/content_types.hpp"
#include "services/content/operation_handle.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace lv::services::web {
class InProcessHost;
}  // namespace lv::services::web

namespace lv::services::content {

struct ContentSettings {
  // The content host, "http://127.0.0.1:8080/content/" (a missing final "/" is added). It is a
  // setting of the game, never derived from content.
  std::string remoteUrl;
  // The catalog and its SHA-256 text on the host, relative to remoteUrl.
  std::string catalogFile = "catalog.json";
  std::string catalogHashFile = "catalog.hash";
  // The local cache; empty: PersistentDataPath() + "/content".
  std::filesystem::path cacheFolder;
  long connectTimeoutSeconds = 10;
  long lowSpeedTimeSeconds = 30;
  // The content host when it runs in this process: its addresses are answered there, without a
  // connection (web::InProcessHost). Null: every fetch goes over the network.
  web::InProcessHost* inProcessHost = nullptr;
};

// Counters for tests and diagnostics.
struct ContentStats {
  int assetLoads = 0;       // asset objects made from bundles
  int bundleLoads = 0;      // bundles read into memory
  int bundleDownloads = 0;  // bundle files fetched and stored
  std::int64_t downloadedBytes = 0;
  int catalogDownloads = 0;
  int liveOperations = 0;  // operations with unreleased handles
};

class ContentSystem {
 public:
  ContentSystem(ContentSettings settings, lv::engine::PlayerLoop& loop);
  // Stops the transfer thread (a transfer in flight is aborted). Operations not done are left
  // unfinished; handles read invalid afterwards.
  ~ContentSystem();
  ContentSystem(const ContentSystem&) = delete;
  ContentSystem& operator=(const ContentSystem&) = delete;

  // The system made most recently and still alive, or null; Get() throws std::logic_error then.
  static ContentSystem* Current();
  static ContentSystem& Get();

  const ContentSettings& Settings() const;

  // ---- catalogs
  // Reads the cached catalog (none yet: an empty catalog until the first update; a damaged one is
  // dropped with a warning).
  AsyncOperationHandle<std::monostate> Initialize();
  bool IsInitialized() const;
  // The ids of the catalogs whose host copy differs from the cached one (empty when up to date).
  // With autoReleaseHandle the handle releases itself when done (its task still gives the ids).
  AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates(bool autoReleaseHandle = true);
  // Fetches the host's catalog when it differs from the cached one, checks it against its hash,
  // stores and uses it; with cleanBundleCache, cached bundles the new catalog does not name are
  // deleted. Gives the ids of the catalogs updated.
  AsyncOperationHandle<std::vector<std::string>> UpdateCatalogs(bool cleanBundleCache = true,
                                                                bool autoReleaseHandle = true);
  // The catalog in use.
  const Catalog& CurrentCatalog() const;
  std::string CatalogId() const;

  // ---- downloads
  // Bytes still to download for the key's bundles (0 when all are cached). An unknown key fails.
  AsyncOperationHandle<std::int64_t> GetDownloadSize(std::string key);
  // Downloads the key's bundles that are not cached, one after the other, with progress.
  AsyncOperationHandle<std::monostate> DownloadDependencies(std::string key, bool autoReleaseHandle = false);
  // Deletes the cached files of the key's bundles (those loaded stay usable in memory). Gives
  // whether every file is gone.
  AsyncOperationHandle<bool> ClearDependencyCache(std::string key, bool autoReleaseHandle = true);
  // Rewrites every URL the system fetches (the host's address scheme); empty restores none.
  void SetUrlTransform(std::function<std::string(const std::string&)> transform);

  // ---- lookups and loads
  AsyncOperationHandle<std::vector<ResourceLocation>> LoadResourceLocations(std::string key,
                                                                            AssetType type = AssetType::Any);
  template <class T>
  AssetHandle<T> LoadAsset(std::string key) {
    return AssetHandle<T>(LoadAssetRecord(std::move(key), std::nullopt, T::kType));
  }
  template <class T>
  AssetHandle<T> LoadAsset(const ResourceLocation& location) {
    return AssetHandle<T>(LoadAssetRecord(location.primaryKey, location, T::kType));
  }
  template <class T>
  AssetListHandle<T> LoadAssets(std::vector<std::string> keys, MergeMode mode = MergeMode::Union) {
    return AssetListHandle<T>(LoadAssetsRecord(std::move(keys), mode, T::kType));
  }

  // ---- instances
  // Instantiates the prefab at the key under parent (local placement unless worldSpace) once its
  // bundles are there; releasing the handle destroys the instance.
  AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>> Instantiate(std::string key,
                                                                            lv::engine::Transform* parent = nullptr,
                                                                            bool worldSpace = false);
  AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>> Instantiate(const ResourceLocation& location,
                                                                            lv::engine::Transform* parent = nullptr,
                                                                            bool worldSpace = false);
  // At a world position and rotation, under parent.
  AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>> Instantiate(std::string key,
                                                                            lv::engine::Vector3 position,
                                                                            lv::engine::Quaternion rotation,
                                                                            lv::engine::Transform* parent);
  // Destroys an instance made by Instantiate and releases its handle; false (and nothing
  // destroyed) for any other object.
  bool ReleaseInstance(lv::engine::GameObject* instance);

  // ---- scenes
  // Loads the scene at the key through the current SceneManager (the scene the catalog's bundle
  // names). activateOnLoad false is accepted: scenes of this engine are active when loaded.
  AsyncOperationHandle<SceneInstance> LoadScene(std::string key,
                                                lv::engine::LoadSceneMode mode = lv::engine::LoadSceneMode::Single,
                                                bool activateOnLoad = true, int priority = 100);
  // Unloads the scene of a load handle; the load handle is released when the unload ends.
  AsyncOperationHandle<std::monostate> UnloadScene(const AsyncOperationHandle<SceneInstance>& handle);
  // Unloads a loaded scene (and releases the load handle that made it, if any).
  AsyncOperationHandle<std::monostate> UnloadScene(SceneInstance scene);

  // ---- releases
  void Release(const OperationHandle& handle) { handle.Release(); }
  // Releases one handle of the load that gave this asset; false when no load holds it.
  bool ReleaseAsset(const std::shared_ptr<const Asset>& asset);

  // ---- keeping bundles
  // Keeps the bundles read from now on in memory after their last release, until the keep (and
  // every other) ends (services/content/bundle_keep.hpp).
  [[nodiscard]] BundleKeep KeepReleasedBundles();

  // ---- diagnostics
  ContentStats Stats() const;
  // How many times each bundle was read from its file into memory, by bundle name, in the order
  // of their first reads.
  std::vector<std::pair<std::string, int>> BundleReads() const;
  // Unreleased handles of asset loads of the address (any kind).
  int ReferenceCount(std::string_view address) const;
  bool IsBundleLoaded(std::string_view bundle) const;
  bool IsBundleCached(std::string_view bundle) const;
  // The cache file of a bundle of the current catalog ("" for an unknown bundle).
  std::filesystem::path BundleCachePath(std::string_view bundle) const;

  // ---- faults on demand
  // The next `times` operations of that kind (every one when times < 0) whose key contains
  // keyFilter fail with a ContentException of that message.
  void InjectFault(ContentOperation operation, std::string message, int times = 1, std::string keyFilter = "");
  void ClearFaults();

 private:
  std::shared_ptr<detail::HandleRecord> LoadAssetRecord(std::string key, std::optional<ResourceLocation> location,
                                                        AssetType type);
  std::shared_ptr<detail::HandleRecord> LoadAssetsRecord(std::vector<std::string> keys, MergeMode mode, AssetType type);

  std::shared_ptr<detail::SystemCore> core_;
  ContentSystem* previous_ = nullptr;
};

}  // namespace lv::services::content
