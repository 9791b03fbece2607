#pragma once
// The small shared types of the content service: asset kinds, resource locations, the state of an
// operation and of a download.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/json.hpp"

namespace lv::services::content {

// What an address holds. Any matches every kind in lookups and loads.
enum class AssetType {
  Any,
  TextAsset,
  DataAsset,
  Sprite,
  SpriteAtlas,
  Prefab,
  Scene,
  AudioClip,
  AudioMixer,
  SkeletonData,
  Model,
  Mesh,
  Texture,
  Material,
  AnimatorController,
};
LV_JSON_ENUM_NAMES(AssetType, Any, TextAsset, DataAsset, Sprite, SpriteAtlas, Prefab, Scene, AudioClip, AudioMixer,
                   SkeletonData, Model, Mesh, Texture, Material, AnimatorController)

// One place an asset can be loaded from: the key it was found by, the catalog address, the kind,
// the bundle holding it and, for a sprite of an atlas ("UI[icon]"), the sprite's name.
struct ResourceLocation {
  std::string primaryKey;
  std::string internalId;
  AssetType resourceType = AssetType::Any;
  std::string bundle;
  std::string subObject;
};

enum class AsyncOperationStatus { None, Succeeded, Failed };

// Progress of the bundle downloads of one operation.
struct DownloadStatus {
  std::int64_t totalBytes = 0;
  std::int64_t downloadedBytes = 0;
  bool isDone = false;
  // 1 once done; otherwise downloaded / total (0 while the total is unknown).
  float Percent() const {
    if (isDone) return 1.0f;
    if (totalBytes <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes));
  }
  bool operator==(const DownloadStatus&) const = default;
};

// How several keys combine in one load of assets.
enum class MergeMode { UseFirst, Union, Intersection };

// The operations a fault can be injected into (ContentSystem::InjectFault).
enum class ContentOperation {
  CheckForCatalogUpdates,
  UpdateCatalogs,
  GetDownloadSize,
  DownloadDependencies,
  LoadAsset,
  LoadScene,
  Instantiate,
};

}  // namespace lv::services::content
