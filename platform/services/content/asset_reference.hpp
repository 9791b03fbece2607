#pragma once
// AssetReference: a serialisable reference to one addressable asset (its address), as templates
// hold them in their fields; it loads or instantiates through the current content system.
#include <string>
#include <utility>

#include "engine/math.hpp"
#include "services/content/content_system.hpp"

namespace lv::services::content {

class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string address) : address_(std::move(address)) {}

  const std::string& address() const { return address_; }
  bool RuntimeKeyIsValid() const { return !address_.empty(); }

  // An instance of the referenced prefab at a world position and rotation under parent.
  AsyncOperationHandle<lv::engine::Ref<lv::engine::GameObject>> InstantiateAsync(lv::engine::Vector3 position,
                                                                                 lv::engine::Quaternion rotation,
                                                                                 lv::engine::Transform* parent) const {
    return ContentSystem::Get().Instantiate(address_, position, rotation, parent);
  }
  template <class T>
  AssetHandle<T> LoadAssetAsync() const {
    return ContentSystem::Get().LoadAsset<T>(address_);
  }

 private:
  std::string address_;
};

}  // namespace lv::services::content
