/*
 * Shows an item through the caller's sprite callback or as a skeleton icon, reusing the given icon
 * when its subtype matches and building a new one from a template otherwise. One static key,
 * shared by all callers, holds the current template path, so moving to another path first releases
 * the handle of the old one.
 */
#include "core/icon_spine_utils.hpp"

#include "core/content_hooks.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace Lumaville {
namespace {

std::string& CurrentKey() {
  static std::string key;
  return key;
}

void Dress(SpineIconBase* icon, const std::string& itemId, const SpineIconCategory& categoryData,
           const std::function<void()>& onFinish) {
  icon->AddQueueReplaceItemAvatar(itemId, categoryData, onFinish).Forget();
}

}  // namespace

const std::string& IconSpineUtils::currentSpineIconKey() { return CurrentKey(); }

SpineIconBase* IconSpineUtils::GetAndApplySpineIcon(SpineIconBase* icon, const std::string& itemId,
                                                    const SpineIconCategory& categoryData,
                                                    lv::engine::Transform* container,
                                                    const std::function<void()>& setIconSprite,
                                                    const std::function<void()>& onFinish) {
  // A sprite item without a callback falls through and is handled as a skeleton icon.
  if (setIconSprite && categoryData.useSpriteIcon) {
    setIconSprite();
    return nullptr;
  }
  if (icon) {
    if (icon->categoryData && icon->categoryData->subtype == categoryData.subtype) {
      if (!categoryData.isSkin) Dress(icon, itemId, categoryData, onFinish);
      return icon;
    }
    // The old icon goes before the new template is loaded, so a failed load still leaves the
    // caller without it; the returned pointer must replace the one passed in.
    lv::engine::Object::Destroy(icon->gameObject());
  }

  const std::string path = std::string(IconPrefabPath) + categoryData.iconSkeletonName;
  if (path != CurrentKey()) {
    // Must precede the assignment, because the release reads the path from the shared key.
    ReleaseIconSpine();
    CurrentKey() = path;
  }
  SpineIconBase* prefab = ContentHooks::LoadPrefab<SpineIconBase>(path, path, true);
  if (!prefab) {
    lv::engine::Debug::LogError("No skeleton icon template at \"" + path + "\" (item " + itemId + ")");
    return nullptr;
  }
  SpineIconBase* created = lv::engine::Object::Instantiate(prefab, container);
  if (!created) {
    lv::engine::Debug::LogError("The skeleton icon template at \"" + path + "\" could not be copied");
    return nullptr;
  }
  if (!categoryData.isSkin) {
    Dress(created, itemId, categoryData, onFinish);
  } else if (onFinish) {
    onFinish();
  }
  return created;
}

void IconSpineUtils::ReleaseIconSpine() {
  if (!CurrentKey().empty()) ContentHooks::Release(CurrentKey());
}

void IconSpineUtils::ResetForTests() { CurrentKey().clear(); }

}  // namespace Lumaville
