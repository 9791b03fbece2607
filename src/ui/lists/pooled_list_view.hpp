#pragma once
// Pooled list views: a long list of data items shown through a few item views that are recycled
// while the player drags. The scroll view moves the drag area (sized to the whole list: every
// recorded item size plus spacing plus padding); the list moves the content (the live views under
// a layout group) in step with it by hand, and moves a view between the content's first and last
// place when it leaves the view, at most one per value-changed event (one row for the grid). Item
// sizes are recorded once per item, so the position tests never measure views.
//
// PooledListViewVertical is the base; a content pivot at y = 0 makes it a list that grows from the
// bottom, as a chat does. PooledListViewHorizontal scrolls along x; PooledListViewGrid shows rows
// of equal cells that scroll vertically. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/lists/list_view_item_pool.hpp"

namespace Lumaville {

class PooledListViewVertical : public lv::engine::Cloneable<PooledListViewVertical> {
 public:
  using Callback = std::function<void(const ListItemData&)>;

  PooledListViewVertical() = default;
  // A copy keeps the template settings and starts empty.
  PooledListViewVertical(const PooledListViewVertical& other);
  ~PooledListViewVertical() override;

  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  lv::engine::Ref<ListViewItemPool> itemPool;
  lv::engine::Ref<lv::engine::RectTransform> dragDetectionT;
  lv::engine::Ref<lv::engine::RectTransform> contentT;
  int bufferSize = 5;  // live views kept besides the 3 spare ones
  bool isSymmetry = false;

  // Appends the item (unless skipAddData) and, while enabled, measures it and gives it a view when
  // there is room.
  virtual void AddItemModel(const ListItemData& data, bool skipAddData = false, Callback callback = {});
  // Removes the first item equal to data and shows the live views' items again; onFinish after.
  void RemoveItemModel(const ListItemData& data, const std::function<void()>& onFinish = {});
  // Returns every view and forgets every item.
  void Clear();
  // Scrolls so that the item comes to the top ("Couldn't find the specified data in pool list
  // items" when it is not in the list).
  void FocusAtTop(const ListItemData& data);
  // The recorded sizes again from the live views, and the drag area resized.
  void RecalculateContentRectSize();
  int Count() const { return static_cast<int>(datas.size()); }

  // How far the content has scrolled past the first live view, in items.
  virtual int TopItemOutOfView() const;
  // Recycles at most one view (one row for the grid) when the view has moved far enough.
  virtual void UpdateContentBuffer();
  virtual void MoveFromFirstToLast(lv::engine::Vector2 oldSize, lv::engine::Vector2 newSize);
  virtual void MoveFromLastToFirst(lv::engine::Vector2 oldSize, lv::engine::Vector2 newSize);
  virtual void ResetContentPosition();
  // The drag area sized to the recorded items along the scroll axis (the grid: by rows).
  virtual void UpdateContentRectSize();
  virtual void OnDragDetectionPositionChange(lv::engine::Vector2 dragNormalizePos);
  virtual void OnBeginDrag(const lv::engine::ui::PointerEventData& eventData);

  // State, readable by the item views and by tests.
  float dragDetectionAnchorPreviousValue = 0;
  bool isAdding = false;
  bool isDownToTop = false;
  bool isEnable = false;
  int dataHead = 0;
  int dataTail = 0;
  int offsetItem = 3;
  std::vector<ListItemData> datas;
  int processDataCount = 0;
  std::vector<lv::engine::Vector2> sizeDatas;

 protected:
  void Awake() override { SetUp(); }
  void OnEnable() override;
  void OnDisable() override;

  // Set-up when the object is created: the scroll view's events, the layout, the direction.
  virtual void SetUp();
  // 1 (y) for the vertical list and the grid, 0 (x) for the horizontal one.
  virtual int ScrollAxis() const { return 1; }
  // Moves the content by the larger size along the axis; direction 1 after a view went from the
  // first place to the last, -1 after the reverse.
  void ShiftContent(lv::engine::Vector2 oldSize, lv::engine::Vector2 newSize, int direction);
  // The distance from the list's start to the item at `index` along the scroll axis.
  virtual float OffsetOf(std::size_t index) const;
  // The layout's spacing along the scroll axis and its padding.
  virtual float Spacing() const;
  virtual lv::engine::ui::RectOffset Padding() const;
  // Gives the item a view at the end of the content and returns the view's size.
  lv::engine::Vector2 AddPoolingItem(const ListItemData& data, const Callback& callback);
  void SetupView(lv::engine::GameObject* view, int index, const Callback& callback);
  void RebuildContent();
  lv::engine::GameObject* FirstView() const;
  lv::engine::GameObject* LastView() const;
  static lv::engine::Vector2 SizeOf(const lv::engine::GameObject* view);
  bool IsInRange(int index) const { return index >= 0 && index < Count(); }

  lv::engine::Ref<lv::engine::ui::VerticalLayoutGroup> layoutGroup;

 private:
  lv::engine::Task<void> AddWhenReady(lv::engine::CancellationToken token);

  std::unique_ptr<lv::engine::CancellationTokenSource> enableRoutine_;
  lv::Connection valueChanged_;
  lv::Connection beginDrag_;
};

// Scrolls along x: the base's operations work on the x axis (no bottom-up form); items are not
// measured while the list's object is inactive.
class PooledListViewHorizontal : public lv::engine::Cloneable<PooledListViewHorizontal, PooledListViewVertical> {
 protected:
  void SetUp() override;
  int ScrollAxis() const override { return 0; }
  float Spacing() const override;
  lv::engine::ui::RectOffset Padding() const override;

  lv::engine::Ref<lv::engine::ui::HorizontalLayoutGroup> horizontalLayoutGroup;
};

class PooledListViewGrid : public lv::engine::Cloneable<PooledListViewGrid, PooledListViewVertical> {
 public:
  int columnAmount = 1;

  void AddItemModel(const ListItemData& data, bool skipAddData = false, Callback callback = {}) override;
  void UpdateContentBuffer() override;
  void UpdateContentRectSize() override;

 protected:
  void SetUp() override;
  float Spacing() const override;
  lv::engine::ui::RectOffset Padding() const override;
  float OffsetOf(std::size_t index) const override;

  lv::engine::Ref<lv::engine::ui::GridLayoutGroup> gridLayoutGroup;
};

}  // namespace Lumaville
