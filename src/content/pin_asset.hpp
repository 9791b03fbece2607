#pragma once
// Owning holders of content loads, so that features never keep raw handles: PinAsset<T> holds the
// load of one asset, PinAssetList<T> one load of the assets of several addresses, PinAssetsGroup<T>
// a PinAsset<T> per address, and InstantiateAsset<T> the location of one template and the
// instances made from it. The owner (as a rule a screen) disposes them when it closes; Dispose is
// safe to call again. T is a kind of content asset (Sprite, TextAsset, ...), or for
// InstantiateAsset a component type or GameObject.
#include <memory>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville::Orvenic::Hollowmere::Addressable {

namespace detail {
inline lv::services::content::ContentSystem& System() { return lv::services::content::ContentSystem::Get(); }

// Releases a lookup's handle once it has been read.
inline void ReleaseLookup(const lv::services::content::OperationHandle& handle) {
  if (handle.IsValid()) handle.Release();
}
}  // namespace detail

template <class T>
class PinAsset {
 public:
  using HandleType = lv::services::content::AssetHandle<T>;
  using Result = std::shared_ptr<const T>;

  PinAsset() = default;
  explicit PinAsset(HandleType handle) : handle(std::move(handle)) {}

  // A holder whose load of the address has started (not awaited).
  static PinAsset<T> LoadAssetAsync(std::string path) {
    return PinAsset<T>(detail::System().LoadAsset<T>(std::move(path)));
  }
  // A holder loading the address's location of exactly this kind; none when it has none.
  static lv::engine::Task<std::optional<PinAsset<T>>> TryLoadAssetAsync(std::string path) {
    auto lookup = detail::System().LoadResourceLocations(path, lv::services::content::AssetType::Any);
    co_await lookup.WhenDone();
    const std::vector<lv::services::content::ResourceLocation> locations = lookup.Result();
    detail::ReleaseLookup(lookup);
    for (const auto& location : locations) {
      if (location.resourceType == T::kType) {
        std::optional<PinAsset<T>> pin(PinAsset<T>(detail::System().LoadAsset<T>(location)));
        co_return pin;
      }
    }
    co_return std::nullopt;
  }
  // Whether the address has any location (of any kind).
  static lv::engine::Task<bool> IsExist(std::string path) {
    auto lookup = detail::System().LoadResourceLocations(path, lv::services::content::AssetType::Any);
    co_await lookup.WhenDone();
    const bool exists = !lookup.Result().empty();
    detail::ReleaseLookup(lookup);
    co_return exists;
  }

  const HandleType& Handle() const { return handle; }
  // Blocks until the load ends: the asset, or null when it failed.
  Result GetResult() const { return handle.WaitForCompletion(); }
  // Waits for the load (a failure does not throw): the asset, or null.
  lv::engine::Task<Result> GetResultOrDefaultAsync() const { return AwaitResult(handle); }
  void Dispose() {
    if (handle.IsValid()) handle.Release();
  }

  HandleType handle;

 private:
  static lv::engine::Task<Result> AwaitResult(HandleType h) {
    co_await h.WhenDone();
    Result result = h.Result();
    co_return result;
  }
};

template <class T>
class PinAssetList {
 public:
  using HandleType = lv::services::content::AssetListHandle<T>;

  PinAssetList() = default;
  explicit PinAssetList(HandleType handle) : handle(std::move(handle)) {}

  static PinAssetList<T> LoadAssetAsync(std::vector<std::string> paths) {
    return PinAssetList<T>(detail::System().LoadAssets<T>(std::move(paths), lv::services::content::MergeMode::Union));
  }
  const HandleType& Handle() const { return handle; }
  // The first loaded asset whose name occurs in path, in result order; read after the load.
  std::shared_ptr<const T> GetOrDefault(const std::string& path) const {
    for (const auto& asset : handle.Result()) {
      if (path.find(asset->name()) != std::string::npos) return asset;
    }
    return nullptr;
  }
  // Completes when the list's load has ended (not after a fixed time).
  lv::engine::Task<void> WhenAll() const { return handle.WhenDone(); }
  void Dispose() {
    if (handle.IsValid()) handle.Release();
  }

  HandleType handle;
};

template <class T>
class PinAssetsGroup {
 public:
  PinAssetsGroup() = default;
  explicit PinAssetsGroup(std::size_t capacity) { handles.Reserve(capacity); }

  std::size_t Count() const { return handles.Count(); }

  // False (and none) when the address is held already; else holds a new load of it.
  bool LoadSingleAssetAsync(const std::string& path, std::optional<PinAsset<T>>& pinAsset) {
    if (handles.ContainsKey(path)) {
      pinAsset.reset();
      return false;
    }
    pinAsset = handles.Set(path, PinAsset<T>::LoadAssetAsync(path));
    return true;
  }
  // The same for a group that may go while the load runs: `alive` tells whether it still stands
  // when the load ends; a gone group is not touched and the load is let go (false).
  static lv::engine::Task<bool> TryLoadSingleAssetAsync(PinAssetsGroup* group, std::function<bool()> alive,
                                                        std::string path) {
    if (group->handles.ContainsKey(path)) co_return true;
    std::optional<PinAsset<T>> pin = co_await PinAsset<T>::TryLoadAssetAsync(path);
    if (!alive()) {
      if (pin) pin->Dispose();
      co_return false;
    }
    if (!pin) co_return false;
    if (group->handles.ContainsKey(path)) {
      pin->Dispose();
      co_return true;
    }
    group->handles.Set(path, *pin);
    co_return true;
  }
  // True at once for a held address; else true when the address has a location of this kind.
  lv::engine::Task<bool> TryLoadSingleAssetAsync(std::string path) {
    if (handles.ContainsKey(path)) co_return true;
    std::optional<PinAsset<T>> pin = co_await PinAsset<T>::TryLoadAssetAsync(path);
    if (!pin) co_return false;
    if (handles.ContainsKey(path)) {
      pin->Dispose();  // another call held the address meanwhile
      co_return true;
    }
    handles.Set(path, *pin);
    co_return true;
  }
  void LoadAssetsAsync(const std::vector<std::string>& paths) {
    handles.Reserve(handles.Count() + paths.size());
    std::optional<PinAsset<T>> ignored;
    for (const std::string& path : paths) (void)LoadSingleAssetAsync(path, ignored);
  }
  // The held holder; an address not held throws std::out_of_range.
  const PinAsset<T>& Get(const std::string& path) const { return handles.At(path); }
  const PinAsset<T>* GetOrDefault(const std::string& path) const { return handles.Find(path); }
  bool TryGetValue(const std::string& path, PinAsset<T>& output) const {
    const PinAsset<T>* found = handles.Find(path);
    if (found == nullptr) return false;
    output = *found;
    return true;
  }
  // Completes when every held load has ended (failures do not throw).
  lv::engine::Task<void> WhenAll() const {
    std::vector<lv::services::content::OperationHandle> pending;
    for (const auto& [path, pin] : handles) pending.push_back(pin.handle);
    return AwaitAll(std::move(pending));
  }
  void Dispose() {
    for (auto& [path, pin] : handles) pin.Dispose();
    handles.Clear();
  }
  // Disposes stepCount holders in the first frame, then one holder a frame; clears the map after.
  lv::engine::Task<void> DisposeMultiStepAsync(int stepCount) {
    std::vector<PinAsset<T>> held;
    for (const auto& [path, pin] : handles) held.push_back(pin);
    int counter = 0;
    for (PinAsset<T>& pin : held) {
      pin.Dispose();
      ++counter;
      if (counter >= stepCount) co_await lv::engine::NextFrame();
    }
    handles.Clear();
  }

  lv::OrderedMap<std::string, PinAsset<T>> handles;

 private:
  static lv::engine::Task<void> AwaitAll(std::vector<lv::services::content::OperationHandle> pending) {
    for (const auto& h : pending) co_await h.WhenDone();
  }
};

template <class T>
class InstantiateAsset {
 public:
  using LocationsHandle =
      lv::services::content::AsyncOperationHandle<std::vector<lv::services::content::ResourceLocation>>;
  using InstanceHandle = lv::services::content::AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>>;

  explicit InstantiateAsset(LocationsHandle locations) : resourceLocationHandle(std::move(locations)) {
    const auto found = resourceLocationHandle.Result();
    if (!found.empty()) resourceLocation = found.front();
  }

  // The template's location; none for an empty path or a failed lookup.
  static lv::engine::Task<std::shared_ptr<InstantiateAsset<T>>> LoadLocationAsync(std::string path) {
    if (path.empty()) co_return nullptr;
    auto lookup = detail::System().LoadResourceLocations(path, lv::services::content::AssetType::Any);
    co_await lookup.WhenDone();
    if (!lookup.Succeeded()) {
      detail::ReleaseLookup(lookup);
      co_return nullptr;
    }
    std::shared_ptr<InstantiateAsset<T>> holder = std::make_shared<InstantiateAsset<T>>(lookup);
    co_return holder;
  }

  bool IsValid() const { return resourceLocation.has_value(); }

  // A new instance under container (local placement): the GameObject, or its component T (null
  // when it has none; the instance stays and goes with the others).
  lv::engine::Task<T*> InstantiateAsync(lv::engine::Transform* container) {
    if (!resourceLocation) co_return nullptr;
    InstanceHandle handle = detail::System().Instantiate(*resourceLocation, container, false);
    co_await handle.WhenDone();
    lv::engine::GameObject* instance = handle.Result().Get();
    if (!handle.Succeeded() || instance == nullptr) {
      handle.Release();
      co_return nullptr;
    }
    handles.push_back(handle);
    if constexpr (std::is_same_v<T, lv::engine::GameObject>) {
      co_return instance;
    } else {
      T* component = instance->GetComponent<T>();
      co_return component;
    }
  }
  // Destroys every instance whose handle is still valid.
  void ReleaseInstances() {
    for (auto& h : handles) {
      if (h.IsValid()) h.Release();
    }
    handles.clear();
  }
  void ReleaseHandle() {
    if (resourceLocationHandle.IsValid()) resourceLocationHandle.Release();
  }
  void Dispose() {
    ReleaseInstances();
    resourceLocation.reset();
    ReleaseHandle();
  }

  LocationsHandle resourceLocationHandle;
  std::optional<lv::services::content::ResourceLocation> resourceLocation;
  std::vector<InstanceHandle> handles;
};

}  // namespace Lumaville::Orvenic::Hollowmere::Addressable
