/*
 * Places the interface avatar in a panel and sizes its skeleton graphic in two separate steps.
 * Make creates a stretched holder under the frame and instantiates the avatar in it; Fit later
 * finds that avatar under a root and lays out its graphic. SizeToFit works out a size with the
 * figure's proportions that suits Fit's size argument.
 */
#include "avatar/ui/ui_figure.hpp"

#include <string>

#include "avatar/avatar_templates.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"

namespace Orvenic::Hollowmere::Avatar::ui_figure {

lv::engine::Vector2 SizeToFit(lv::engine::Vector2 frame) {
  // Also keeps a zero height out of the division below.
  if (frame.x <= 0 || frame.y <= 0) return {0, 0};
  // A 200 x 100 frame has ratio 2, so height is the limit and the figure is 65.5 x 100. A 100 x
  // 200 frame has ratio 0.5, so width is the limit and the figure is 100 x about 152.7.
  if (frame.x / frame.y > kFigureAspect) return {frame.y * kFigureAspect, frame.y};
  return {frame.x, frame.x / kFigureAspect};
}

AvatarUiManager* Make(lv::engine::Transform* frame) {
  if (frame == nullptr || !lv::engine::PrefabRegistry::Contains(AvatarTemplates::UiAvatarAddress)) return nullptr;
  // The figure stands at the pivot of the rectangle it is made in (the avatar's own objects have no
  // rectangle to anchor): a place over the whole frame, pivoted at its middle, whatever the frame's
  // pivot.
  auto* place = lv::engine::GameObject::Create("FigurePlace", frame)->AddComponent<lv::engine::RectTransform>();
  // Anchors on opposite corners with a zero size delta make the place exactly as large as the
  // frame.
  place->SetAnchorMin({0, 0});
  place->SetAnchorMax({1, 1});
  place->SetPivot({0.5f, 0.5f});
  place->SetAnchoredPosition({0, 0});
  place->SetSizeDelta({0, 0});
  lv::engine::GameObject* copy = lv::engine::PrefabRegistry::Instantiate(AvatarTemplates::UiAvatarAddress, place);
  return copy != nullptr ? copy->GetComponent<AvatarUiManager>() : nullptr;
}

AvatarUiManager* Fit(lv::engine::GameObject* root, lv::engine::Ref<AvatarUiManager>& known, lv::engine::Vector2 size,
                     lv::engine::Vector2 pivot, const char* who) {
  // The caller's reference is filled in here, so later calls skip the search while it still holds.
  if (!known && root != nullptr) known = root->GetComponentInChildren<AvatarUiManager>(true);
  AvatarUiManager* avatar = known.Get();
  if (avatar == nullptr) {
    lv::engine::Debug::LogWarning(std::string("[") + who + "] There is no figure to show");
    return nullptr;
  }
  // Without a graphic yet, the avatar is returned unsized and without a warning, so a caller has
  // to call Fit again once it exists.
  if (lv::engine::skeleton::SkeletonGraphic* figure = avatar->skeletonGraphic.Get()) {
    lv::engine::RectTransform* rect = figure->rectTransform();
    // Both anchors sit on one point, which makes the size delta below the graphic's actual size.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(size);
    figure->SetRaycastTarget(false);
  }
  return avatar;
}

}  // namespace Orvenic::Hollowmere::Avatar::ui_figure
