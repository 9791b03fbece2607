/*
 * Turns a screen's settings into calls on one recycling list and on the grid of its content. The
 * list reaches loopScrollRect and startInfiniteLoop through SetScrollRect, which the two
 * directional classes call from SetupScroll with their own list. Until a list is bound, Content
 * gives null, no template is applied and SetContentGridSize changes nothing.
 */
#include "ui/lists/base_loop_scroll_controller.hpp"

#include <cmath>

#include "engine/debug.hpp"
#include "engine/ui/layout.hpp"

namespace Lumaville {

lv::engine::RectTransform* BaseLoopScrollController::Content() const {
  const lv::engine::ui::LoopScrollRect* list = loopScrollRect.Get();
  return list ? list->content() : nullptr;
}

void BaseLoopScrollController::SetScrollRect(lv::engine::ui::LoopScrollRect* list) {
  if (!list) return;
  loopScrollRect = list;
  startInfiniteLoop.SetLoopScrollRect(list);
}

void BaseLoopScrollController::SetPrefab(lv::engine::GameObject* prefab) {
  // A null template replaces the kept one here, yet the list goes on with its earlier source, as
  // the overload skips null.
  prefabGameObject = prefab;
  SetPrefab();
}

void BaseLoopScrollController::SetPrefab() {
  lv::engine::ui::LoopScrollRect* list = loopScrollRect.Get();
  lv::engine::GameObject* prefab = prefabGameObject.Get();
  if (list && prefab) list->SetPrefabSource(prefab);
}

void BaseLoopScrollController::InitializeScrollAndGridSize(float gridHeight, float widthPaddingSize,
                                                           lv::engine::GameObject* prefab) {
  // This binds the list that SetPrefab and Content read next, so it has to come first.
  SetupScroll();
  SetPrefab(prefab);
  lv::engine::RectTransform* content = Content();
  auto* grid = content ? content->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>() : nullptr;
  if (!grid) {
    lv::engine::Debug::LogError("InitializeScrollAndGridSize not found GridLayoutGroup.");
    return;
  }
  grid->SetCellSize({content->rect().width - widthPaddingSize, gridHeight});
}

void BaseLoopScrollController::SetContentGridSize(float itemButtonWidthSize, int itemPerRow, float itemSpaceHeight) {
  lv::engine::RectTransform* content = Content();
  auto* grid = content ? content->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>() : nullptr;
  if (!grid || itemPerRow < 1) return;
  const float width = content->rect().width;
  const float cells = static_cast<float>(itemPerRow) * itemButtonWidthSize;
  if (width <= cells) return;
  // Three cells have four gaps: left, two between, right. Width 1000 with three cells of 299
  // leaves 103, and 103 / 4 = 25.75 becomes 25, since the padding takes whole units.
  const int gap = static_cast<int>(std::trunc((width - cells) / static_cast<float>(itemPerRow + 1)));
  lv::engine::ui::RectOffset padding = grid->padding();
  padding.left = gap;
  padding.right = gap;
  grid->SetPadding(padding);
  grid->SetSpacing({static_cast<float>(gap), itemSpaceHeight});
}

void HorizontalScrollController::SetupScroll() {
  SetScrollRect(loopHorizontalScrollRect.Get());
  SetPrefab();
}

void HorizontalScrollController::TryResetScroll() {
  if (lv::engine::ui::LoopScrollRect* list = loopHorizontalScrollRect.Get()) list->SetHorizontalNormalizedPosition(0);
}

void VerticalScrollController::SetupScroll() {
  SetScrollRect(loopVerticalScrollRect.Get());
  SetPrefab();
}

void VerticalScrollController::TryResetScroll() {
  if (lv::engine::ui::LoopScrollRect* list = loopVerticalScrollRect.Get()) list->SetVerticalNormalizedPosition(0);
}

}  // namespace Lumaville
