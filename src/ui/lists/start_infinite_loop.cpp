/*
 * Passes a screen's requests on to the attached scroll list. Refresh, refill and focus get the
 * list through Attached, which logs the operation's name when there is none. The header's
 * templates supply the data and use the template, height and logging helpers here.
 */
#include "ui/lists/start_infinite_loop.hpp"

#include "content/addressable_helper.hpp"
#include "engine/rect_transform.hpp"

namespace Lumaville::Qv {

lv::engine::ui::LoopScrollRect* StartInfiniteLoop::Attached(const char* operation) const {
  lv::engine::ui::LoopScrollRect* list = loopScrollRect_.Get();
  if (!list) lv::engine::Debug::LogError(std::string("StartInfiniteLoop.") + operation + ": no scroll list is attached");
  return list;
}

void StartInfiniteLoop::ClearCells() {
  // Reads the handle directly, so clearing with no list attached logs nothing.
  if (lv::engine::ui::LoopScrollRect* list = loopScrollRect_.Get()) list->ClearCells();
}

void StartInfiniteLoop::RefreshCells() {
  if (lv::engine::ui::LoopScrollRect* list = Attached("RefreshCells")) list->RefreshCells();
}

void StartInfiniteLoop::RefillCells() {
  if (lv::engine::ui::LoopScrollRect* list = Attached("RefillCells")) list->RefillCells(0);
}

void StartInfiniteLoop::FocusOnIndex(int count, int focusIndex, float modifiedSpeed, float itemHeightVertical) {
  // Tested before Attached, so a "no focus" call stays silent even without a list.
  if (focusIndex < 1 || focusIndex >= count) return;
  lv::engine::ui::LoopScrollRect* list = Attached("FocusOnIndex");
  if (!list) return;
  // Speed grows with distance: item 10 at speed 1 and height 100 gives 1000 units per second,
  // about one second for ten such rows without spacing.
  list->ScrollToCell(focusIndex, static_cast<float>(focusIndex) * modifiedSpeed * itemHeightVertical);
}

float StartInfiniteLoop::TemplateHeight(const lv::engine::GameObject* prefab) {
  const auto* rect = prefab ? prefab->GetComponent<lv::engine::RectTransform>() : nullptr;
  return rect ? rect->rect().height : 0;
}

lv::engine::GameObject* StartInfiniteLoop::ItemButtonTemplate() {
  // Loaded on first use and kept; an empty handle is loaded again on the next call.
  if (!itemButtonTemplate_) itemButtonTemplate_ = ResourcesHelper::LoadPrefabGameObject(kItemButtonPath, "", true);
  return itemButtonTemplate_.Get();
}

void StartInfiniteLoop::LogMissingCell(const lv::engine::GameObject* cell) {
  lv::engine::Debug::LogWarning("The list cell '" + cell->name() + "' has no InitInfiniteScrollView for its items");
}

void StartInfiniteLoop::LogPastTheEnd(int index, std::size_t count) {
  lv::engine::Debug::LogWarning("The list asked for item " + std::to_string(index) + " of " + std::to_string(count) +
                                " items: the cell is left as it is");
}

}  // namespace Lumaville::Qv
