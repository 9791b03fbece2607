#pragma once
// StartInfiniteLoop: the one object through which a screen drives a recycling scroll list. The
// screen attaches the list and hands it data lists; the wrapper sets the list's cell template,
// its item count and its data, and tells it to refill, refresh, clear or scroll. A cell shows its
// item through IInfiniteScrollCell<T>::InitInfiniteScrollView, called on a component of the cell
// whenever the list shows the cell (refill, refresh, or scrolled into view).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/loop_scroll_rect.hpp"

namespace Lumaville {

// The cell contract: a component of every cell template used with StartInfiniteLoop<T>.
template <class T>
class IInfiniteScrollCell {
 public:
  virtual ~IInfiniteScrollCell() = default;
  virtual void InitInfiniteScrollView(const T& item) = 0;
};

namespace Qv {

class StartInfiniteLoop {
 public:
  // The item-button template that InitItemButton loads.
  static constexpr const char* kItemButtonPath = "Prefabs/UI/ItemButton/ItemButton";

  lv::engine::ui::LoopScrollRect* loopScrollRect() const { return loopScrollRect_.Get(); }
  void SetLoopScrollRect(lv::engine::ui::LoopScrollRect* list) { loopScrollRect_ = list; }

  // Keeps the list's current template; does nothing at all when the list has none.
  template <class T>
  void Init(std::vector<T> data) {
    lv::engine::ui::LoopScrollRect* list = Attached("Init");
    if (!list || !list->prefabSource()) return;
    SetData(std::move(data));
    list->RefillCells();
  }
  template <class T>
  void Init(std::vector<T> data, lv::engine::GameObject* prefab) {
    lv::engine::ui::LoopScrollRect* list = Attached("Init");
    if (!list) return;
    list->SetPrefabSource(prefab);
    SetData(std::move(data));
    list->RefillCells();
  }
  // Refills from the start, then FocusOnIndex with the template's height.
  template <class T>
  void Init(std::vector<T> data, lv::engine::GameObject* prefab, int focusIndex, float focusScrollSpeed) {
    const int count = static_cast<int>(data.size());
    Init(std::move(data), prefab);
    FocusOnIndex(count, focusIndex, focusScrollSpeed, TemplateHeight(prefab));
  }
  // The last item ends the view.
  template <class T>
  void InitFromEnd(std::vector<T> data, lv::engine::GameObject* prefab) {
    lv::engine::ui::LoopScrollRect* list = Attached("InitFromEnd");
    if (!list) return;
    list->SetPrefabSource(prefab);
    SetData(std::move(data));
    list->RefillCellsFromEnd();
  }
  // Init with the item-button template, focused at speed 1.
  template <class T>
  void InitItemButton(std::vector<T> data, int focusIndex) {
    Init(std::move(data), ItemButtonTemplate(), focusIndex, 1.0f);
  }
  // The screen's own tile when its list has one, else the shared item-button template.
  template <class T>
  void InitOwnOrItemButton(std::vector<T> data) {
    const lv::engine::ui::LoopScrollRect* list = loopScrollRect_.Get();
    if (list != nullptr && list->prefabSource() != nullptr) {
      Init(std::move(data));
    } else {
      InitItemButton(std::move(data), -1);
    }
  }
  // Count and data; the cells show them at once when `refresh`, else at the next refill or scroll.
  template <class T>
  void RefreshData(std::vector<T> data, bool refresh) {
    lv::engine::ui::LoopScrollRect* list = Attached("RefreshData");
    if (!list) return;
    SetData(std::move(data));
    if (refresh) list->RefreshCells();
  }
  // Sets the list's count and data provider (no refill).
  template <class T>
  void SetData(std::vector<T> data) {
    lv::engine::ui::LoopScrollRect* list = Attached("SetData");
    if (!list) return;
    list->SetTotalCount(static_cast<int>(data.size()));
    list->SetDataProvider(Provider<T>(std::make_shared<const std::vector<T>>(std::move(data))));
  }

  // With no list attached, nothing.
  void ClearCells();
  void RefreshCells();
  void RefillCells();
  // Scrolls to focusIndex at focusIndex x modifiedSpeed x itemHeightVertical units per second when
  // 1 <= focusIndex < count; anything else (0, the -1 of "no focus", past the end) does nothing.
  template <class T>
  void FocusOnIndex(const std::vector<T>& data, int focusIndex, float modifiedSpeed, float itemHeightVertical) {
    FocusOnIndex(static_cast<int>(data.size()), focusIndex, modifiedSpeed, itemHeightVertical);
  }
  void FocusOnIndex(int count, int focusIndex, float modifiedSpeed, float itemHeightVertical);

 private:
  // The list, or null with an error line naming the operation.
  lv::engine::ui::LoopScrollRect* Attached(const char* operation) const;
  static float TemplateHeight(const lv::engine::GameObject* prefab);
  lv::engine::GameObject* ItemButtonTemplate();
  static void LogMissingCell(const lv::engine::GameObject* cell);
  static void LogPastTheEnd(int index, std::size_t count);

  // Hands item i to the cell's InitInfiniteScrollView; a cell without one and an index past the
  // data are logged (once per data list) and the cell is left as it is.
  template <class T>
  static lv::engine::ui::LoopScrollRect::CellProvider Provider(std::shared_ptr<const std::vector<T>> data) {
    auto warned = std::make_shared<bool>(false);
    return [data, warned](lv::engine::GameObject* cell, int index) {
      if (index < 0 || static_cast<std::size_t>(index) >= data->size()) {
        if (!*warned) LogPastTheEnd(index, data->size());
        *warned = true;
        return;
      }
      auto* view = cell->GetComponent<IInfiniteScrollCell<T>>();
      if (!view) view = cell->GetComponentInChildren<IInfiniteScrollCell<T>>(true);
      if (!view) {
        if (!*warned) LogMissingCell(cell);
        *warned = true;
        return;
      }
      view->InitInfiniteScrollView((*data)[static_cast<std::size_t>(index)]);
    };
  }

  lv::engine::Ref<lv::engine::ui::LoopScrollRect> loopScrollRect_;
  lv::engine::Ref<lv::engine::GameObject> itemButtonTemplate_;
};

}  // namespace Qv
}  // namespace Lumaville
