#pragma once
// IconSpineUtils: shows an item's icon either as a sprite (through the caller's callback) or as an
// animated skeleton icon dressed with the item. Core knows the skeleton icon only through
// SpineIconBase, which the avatar layer's icon component derives from, and an item's category only
// through SpineIconCategory, which the layer that owns the item records fills in.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

// What the icon helper reads of an item's category record.
struct SpineIconCategory {
  // The category's item subtype (its enumeration value): icons of one subtype share a skeleton.
  std::int32_t subtype = 0;
  // The category's item type is skin: the skeleton itself shows the item; nothing is dressed.
  bool isSkin = false;
  // The item shows a sprite icon rather than a skeleton.
  bool useSpriteIcon = false;
  // The icon skeleton's name, "Icon_{type code}_{subtype name}" ("" for types without one).
  std::string iconSkeletonName;
};

// The skeleton-icon component of an item icon (implemented by the avatar layer).
class SpineIconBase : public lv::engine::Behaviour {
 public:
  // The category of the item it shows; none until it has shown one.
  std::optional<SpineIconCategory> categoryData;

  // Cancels the running skin load, loads the item's look onto the icon skeleton, then calls
  // onFinish (when set).
  virtual lv::engine::Task<void> AddQueueReplaceItemAvatar(std::string itemId, SpineIconCategory categoryData,
                                                           std::function<void()> onFinish) = 0;

 protected:
  SpineIconBase() = default;
  SpineIconBase(const SpineIconBase&) = default;
};

class IconSpineUtils {
 public:
  static constexpr std::string_view IconPrefabPath = "Prefabs/UI/SpineIcon/";

  // The path of the skeleton-icon template loaded last ("" at start).
  static const std::string& currentSpineIconKey();

  // The icon now shown, or null:
  //  - a sprite item with setIconSprite given: setIconSprite runs, null (an existing icon stays);
  //  - an existing icon of the same subtype is dressed again (skins are not dressed) and returned;
  //    an icon of another subtype, or with no category, is destroyed;
  //  - otherwise the template IconPrefabPath + iconSkeletonName is loaded (keeping its handle under
  //    its path; the previous path's handle is released when the path changes), an instance is
  //    made under container and dressed (a skin calls onFinish at once). A template that cannot be
  //    loaded gives null with an error line.
  // The dressing is started, not awaited.
  static SpineIconBase* GetAndApplySpineIcon(SpineIconBase* icon, const std::string& itemId,
                                             const SpineIconCategory& categoryData, lv::engine::Transform* container,
                                             const std::function<void()>& setIconSprite,
                                             const std::function<void()>& onFinish);
  // Releases the handle kept under currentSpineIconKey (the key stays remembered).
  static void ReleaseIconSpine();

  // Forgets the current key (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
