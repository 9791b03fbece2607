/*
 * Shows a long data list through a small window of borrowed views that change ends as the list
 * scrolls. datas holds the items, sizeDatas their recorded lengths, and the items from dataHead up
 * to but excluding dataTail are the ones that have views. Adding an item records its size and
 * lengthens the drag area. Scroll events pass the drag area's movement on to the content, and
 * UpdateContentBuffer then carries a view from one end to the other. The horizontal list swaps the
 * layout group, and the grid works in whole rows. SetUp comes before adding, since spacing and
 * direction are read there.
 */
#include "ui/lists/pooled_list_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Vector2;

// ---- the vertical list (the base) ---------------------------------------------------------------

PooledListViewVertical::PooledListViewVertical(const PooledListViewVertical& other)
    : Cloneable(other),
      scrollRect(other.scrollRect),
      itemPool(other.itemPool),
      dragDetectionT(other.dragDetectionT),
      contentT(other.contentT),
      bufferSize(other.bufferSize),
      isSymmetry(other.isSymmetry) {}

PooledListViewVertical::~PooledListViewVertical() {
  if (enableRoutine_) enableRoutine_->Cancel();
  valueChanged_.Disconnect();
  beginDrag_.Disconnect();
}

void PooledListViewVertical::SetUp() {
  const lv::engine::Ref<PooledListViewVertical> self(this);
  if (ui::ScrollRect* view = scrollRect.Get()) {
    valueChanged_ = view->onValueChanged.AddListener([self](Vector2 position) {
      if (PooledListViewVertical* list = self.Get()) list->OnDragDetectionPositionChange(position);
    });
    beginDrag_ = view->onBeginDrag.AddListener([self](const ui::PointerEventData& eventData) {
      if (PooledListViewVertical* list = self.Get()) list->OnBeginDrag(eventData);
    });
  }
  if (lv::engine::RectTransform* content = contentT.Get()) {
    layoutGroup = content->gameObject()->GetComponent<ui::VerticalLayoutGroup>();
    isDownToTop = content->pivot().y == 0;
  }
  // UpdateContentBuffer compares the count from TopItemOutOfView with this: above it the window
  // moves on, below it the window moves back, and at exactly this count nothing changes.
  offsetItem = isDownToTop ? 0 : 3;
}

float PooledListViewVertical::Spacing() const {
  const ui::VerticalLayoutGroup* group = layoutGroup.Get();
  return group ? group->spacing() : 0;
}

ui::RectOffset PooledListViewVertical::Padding() const {
  const ui::VerticalLayoutGroup* group = layoutGroup.Get();
  return group ? group->padding() : ui::RectOffset{};
}

void PooledListViewVertical::OnEnable() {
  isEnable = true;
  if (enableRoutine_) enableRoutine_->Cancel();
  // The old source is cancelled before it is replaced, so a quick disable and enable cannot leave
  // two waiting loops that would both add the same items.
  enableRoutine_ = std::make_unique<lv::engine::CancellationTokenSource>();
  AddWhenReady(enableRoutine_->Token()).Forget();
}

void PooledListViewVertical::OnDisable() {
  isEnable = false;
  if (enableRoutine_) {
    enableRoutine_->Cancel();
    enableRoutine_.reset();
  }
}

// Cancelled when the list is disabled or destroyed; the token is checked after every frame wait.
lv::engine::Task<void> PooledListViewVertical::AddWhenReady(lv::engine::CancellationToken token) {
  while (true) {
    const ListViewItemPool* pool = itemPool.Get();
    if (pool && pool->IsReady()) break;
    co_await lv::engine::NextFrame();
    if (token.IsCancellationRequested()) co_return;
  }
  // processDataCount is the number of items already measured, so with five items and two of them
  // processed this resumes at index 2. The data is already in datas, hence skipAddData: appending
  // it again would raise Count() on each pass and the loop would not end.
  for (int i = processDataCount; i < Count(); ++i) AddItemModel(datas[static_cast<std::size_t>(i)], true, {});
}

// The order of the children is the order of the items, so outside an update the first child shows
// item dataHead.
GameObject* PooledListViewVertical::FirstView() const {
  const lv::engine::RectTransform* content = contentT.Get();
  return content && content->childCount() > 0 ? content->GetChild(0)->gameObject() : nullptr;
}

GameObject* PooledListViewVertical::LastView() const {
  const lv::engine::RectTransform* content = contentT.Get();
  return content && content->childCount() > 0 ? content->GetChild(content->childCount() - 1)->gameObject() : nullptr;
}

Vector2 PooledListViewVertical::SizeOf(const GameObject* view) {
  const auto* rect = view ? view->GetComponent<lv::engine::RectTransform>() : nullptr;
  return rect ? rect->rect().size() : Vector2{};
}

// The callers read a view's size straight afterwards, so the layout has to be done now; a deferred
// pass would leave them with the size from before the change.
void PooledListViewVertical::RebuildContent() {
  if (lv::engine::RectTransform* content = contentT.Get()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

void PooledListViewVertical::SetupView(GameObject* view, int index, const Callback& callback) {
  if (!view || !IsInRange(index)) return;
  if (auto* item = view->GetComponent<IPoolingItem>()) {
    item->Setup(datas[static_cast<std::size_t>(index)], this, index + 1, callback);
  }
}

// Returns the view's size after layout. When no view can be borrowed the size is zero and dataTail
// stays, so the window does not claim an item without a view.
Vector2 PooledListViewVertical::AddPoolingItem(const ListItemData& data, const Callback& callback) {
  ListViewItemPool* pool = itemPool.Get();
  GameObject* view = pool ? pool->ItemBorrow() : nullptr;
  if (!view) return {};
  view->transform()->SetParent(contentT.Get(), false);
  view->SetActive(true);
  view->transform()->SetLocalScale(lv::engine::Vector3::one());
  if (auto* item = view->GetComponent<IPoolingItem>()) item->Setup(data, this, dataTail + 1, callback);
  ++dataTail;
  RebuildContent();
  return SizeOf(view);
}

void PooledListViewVertical::AddItemModel(const ListItemData& data, bool skipAddData, Callback callback) {
  if (!skipAddData) datas.push_back(data);
  // An item added while the list is disabled is only stored; the loop started by OnEnable measures
  // and shows it later.
  if (!isEnable) return;
  const int axis = ScrollAxis();
  if (axis == 0 && !gameObject()->activeInHierarchy()) return;
  ++processDataCount;
  // With bufferSize 5 and dataHead 0 the limit is 8, so items 0 to 7 keep their views and item 8
  // finds no room.
  const bool room = dataTail < bufferSize + dataHead + 3;
  Vector2 size;
  if (isDownToTop && axis == 1) {
    size = AddPoolingItem(data, callback);
    // The window follows the newest item: with items 0 to 7 shown, adding item 8 gives back the
    // view of item 0 and leaves 1 to 8.
    if (!room) {
      ++dataHead;
      if (ListViewItemPool* pool = itemPool.Get()) pool->ItemReturn(FirstView());
    }
    isAdding = true;
  } else if (isSymmetry) {
    // Items of equal size need no view for measuring once the window is full, so the first
    // recorded size stands in for the new one.
    if (room || sizeDatas.empty()) {
      size = AddPoolingItem(data, callback);
      isAdding = true;
    } else {
      size = sizeDatas.front();
      // Recorded sizes include the spacing, which is added again below. A record of 110 with
      // spacing 10 becomes 100 here and 110 once more when stored.
      size[axis] -= Spacing();
    }
  } else {
    // Sizes may differ here, so a view is borrowed even without room, just to measure the item. It
    // then goes back to the pool, and dataTail returns to its former value.
    size = AddPoolingItem(data, callback);
    if (!room) {
      --dataTail;
      if (ListViewItemPool* pool = itemPool.Get()) pool->ItemReturn(LastView());
    }
    isAdding = true;
  }
  size[axis] += Spacing();
  sizeDatas.push_back(size);
  UpdateContentRectSize();
}

// The drag area's length along the scroll axis: the recorded sizes plus the padding.
void PooledListViewVertical::UpdateContentRectSize() {
  lv::engine::RectTransform* drag = dragDetectionT.Get();
  if (!drag) return;
  const int axis = ScrollAxis();
  float length = 0;
  // Each entry already carries its spacing: three items of 100 with spacing 10 and a total padding
  // of 10 give 330 + 10 = 340.
  for (const Vector2& size : sizeDatas) length += size[axis];
  const ui::RectOffset padding = Padding();
  Vector2 delta = drag->sizeDelta();
  delta[axis] = length + static_cast<float>(axis == 1 ? padding.top + padding.bottom : padding.left + padding.right);
  drag->SetSizeDelta(delta);
}

// The sign test reads the content's y on both axes, so a horizontal list (whose y never moves)
// always counts forward.
int PooledListViewVertical::TopItemOutOfView() const {
  const lv::engine::RectTransform* content = contentT.Get();
  if (sizeDatas.empty() || !content) return 0;
  const int axis = ScrollAxis();
  const float y = content->anchoredPosition().y;
  // The distance counts from the window's first view, not from the start of the data, because
  // ShiftContent takes out the length of each view that changes ends.
  float r = std::fabs(content->anchoredPosition()[axis]);
  int count = 0;
  // Only the item at the bottom is tested, so count is at most 1. If its size is 100, y = -120
  // gives -1, which lets UpdateContentBuffer bring back an older item.
  if (isDownToTop && axis == 1) {
    const int last = dataTail - 1;
    if (last >= 0 && static_cast<std::size_t>(last) < sizeDatas.size() &&
        r >= sizeDatas[static_cast<std::size_t>(last)].y) {
      count = 1;
      r -= sizeDatas[static_cast<std::size_t>(last)].y;
    }
  } else {
    while (static_cast<std::size_t>(dataHead + count) < sizeDatas.size() &&
           r >= sizeDatas[static_cast<std::size_t>(dataHead + count)][axis]) {
      r -= sizeDatas[static_cast<std::size_t>(dataHead + count)][axis];
      ++count;
    }
  }
  if (y < 0) return -count;
  // An item scrolled partly out counts as well. With entries of 110, a distance of 350 takes off
  // three, leaves 20 and gives 4, which is above an offsetItem of 3.
  return count + (r > 0 ? 1 : 0);
}

void PooledListViewVertical::UpdateContentBuffer() {
  const int t = TopItemOutOfView();
  if (t > offsetItem && dataTail < Count()) {
    GameObject* view = FirstView();
    if (!view) return;
    // Taken before the view is bound again, as the new item may give it another size.
    const Vector2 oldSize = SizeOf(view);
    view->transform()->SetAsLastSibling();
    // dataTail is still the index of the first item after the window, so it is raised only after
    // binding. With items 4 to 11 shown, the view of item 4 now shows item 12 and the window
    // becomes 5 to 12.
    SetupView(view, dataTail, {});
    RebuildContent();
    MoveFromFirstToLast(oldSize, SizeOf(view));
    ++dataHead;
    ++dataTail;
  } else if (t < offsetItem && dataHead > 0) {
    GameObject* view = LastView();
    if (!view) return;
    const Vector2 oldSize = SizeOf(view);
    view->transform()->SetAsFirstSibling();
    // Going back, the index must drop before binding, since the revealed item is the one just
    // before the old window.
    --dataHead;
    --dataTail;
    SetupView(view, dataHead, {});
    RebuildContent();
    MoveFromLastToFirst(oldSize, SizeOf(view));
  }
}

// A view moved from the first place to the last shifts the others back by its pitch: the content
// moves the other way (down the list's y, along the list's x) to keep them where they were.
void PooledListViewVertical::MoveFromFirstToLast(Vector2 oldSize, Vector2 newSize) { ShiftContent(oldSize, newSize, 1); }

void PooledListViewVertical::MoveFromLastToFirst(Vector2 oldSize, Vector2 newSize) { ShiftContent(oldSize, newSize, -1); }

void PooledListViewVertical::ShiftContent(Vector2 oldSize, Vector2 newSize, int direction) {
  lv::engine::RectTransform* content = contentT.Get();
  if (!content) return;
  const int axis = ScrollAxis();
  const float m = std::max(oldSize[axis], newSize[axis]);
  Vector2 position = content->anchoredPosition();
  // On the vertical axis, sizes of 100 and 120 give m = 120, so a forward move takes y from 350 to
  // 230. A move back has direction -1 and adds the 120 instead.
  position[axis] += (axis == 1 ? -m : m) * static_cast<float>(direction);
  content->SetAnchoredPosition(position);
}

void PooledListViewVertical::ResetContentPosition() {
  lv::engine::RectTransform* content = contentT.Get();
  if (!content) return;
  Vector2 position = content->anchoredPosition();
  position[ScrollAxis()] = 0;
  content->SetAnchoredPosition(position);
}

void PooledListViewVertical::OnBeginDrag(const ui::PointerEventData&) {
  if (const lv::engine::RectTransform* drag = dragDetectionT.Get()) {
    // Movement is measured from this baseline. Taking it anew at the start of a drag keeps earlier
    // shifts of the drag area out of the first step.
    dragDetectionAnchorPreviousValue = drag->anchoredPosition()[ScrollAxis()];
  }
}

void PooledListViewVertical::OnDragDetectionPositionChange(Vector2) {
  // Adding an item resizes the drag area, which can raise a position event without a drag, so one
  // event after an add is dropped. It is a flag and not a count: several adds in a row still drop
  // a single event. The baseline is left alone, so the skipped movement is part of the next
  // difference unless a new drag starts first.
  if (isAdding) {
    isAdding = false;
    return;
  }
  lv::engine::RectTransform* drag = dragDetectionT.Get();
  lv::engine::RectTransform* content = contentT.Get();
  if (!drag || !content) return;
  const int axis = ScrollAxis();
  const float now = drag->anchoredPosition()[axis];
  Vector2 position = content->anchoredPosition();
  // The content takes the difference and not the position itself, because ShiftContent moves it
  // independently of the drag area. If the drag area goes from 400 to 430, content at 250 goes to
  // 280; copying 430 would undo the earlier shifts.
  position[axis] += now - dragDetectionAnchorPreviousValue;
  content->SetAnchoredPosition(position);
  UpdateContentBuffer();
  dragDetectionAnchorPreviousValue = now;
}

void PooledListViewVertical::RemoveItemModel(const ListItemData& data, const std::function<void()>& onFinish) {
  // onFinish does not run for a disabled or empty list, but it does run when the data is not
  // found.
  if (!isEnable || datas.empty()) return;
  const auto found = std::find(datas.begin(), datas.end(), data);
  // Items are compared by identity, and an object that was added twice loses only its first entry.
  if (found != datas.end()) datas.erase(found);
  UpdateContentRectSize();
  // A view is given back only when the window reaches past the shortened data. With eight items
  // all shown, removing one leaves 7 < 8; with twenty items and a window of 0 to 7, all the views
  // stay in use.
  if (Count() < dataTail) {
    if (ListViewItemPool* pool = itemPool.Get()) pool->ItemReturn(FirstView());
    --dataTail;
  }
  if (const lv::engine::RectTransform* content = contentT.Get()) {
    // Every shown view is bound again, because the items after the removed one move up a place and
    // their ids change with them. Callbacks passed to AddItemModel are not passed again.
    for (int k = 0; k < content->childCount() && dataHead + k < dataTail; ++k) {
      SetupView(content->GetChild(k)->gameObject(), dataHead + k, {});
    }
  }
  if (onFinish) onFinish();
}

void PooledListViewVertical::Clear() {
  ListViewItemPool* pool = itemPool.Get();
  while (GameObject* view = FirstView()) {
    if (!pool || pool->head() == 0) {
      // Views the pool did not lend (or no pool): detach them so the loop ends.
      view->transform()->SetParent(nullptr, false);
      lv::engine::Object::Destroy(view);
      continue;
    }
    // Returning reparents the view to the pool, so the next child becomes the first and the loop
    // advances.
    pool->ItemReturn(view);
  }
  dataHead = dataTail = 0;
  sizeDatas.clear();
  datas.clear();
  processDataCount = 0;
  dragDetectionAnchorPreviousValue = 0;
  if (lv::engine::RectTransform* drag = dragDetectionT.Get()) drag->SetSizeDelta({0, 0});
  ResetContentPosition();
  lv::engine::RectTransform* drag = dragDetectionT.Get();
  const lv::engine::RectTransform* content = contentT.Get();
  // Follows ResetContentPosition, so that the drag area and the content start level again.
  if (drag && content) drag->SetAnchoredPosition(content->anchoredPosition());
}

// Builds one record per view under the content, so the records match the items only while every
// item has a view. The last one gets no spacing: three views of 100 with spacing 10 give 110, 110
// and 100.
void PooledListViewVertical::RecalculateContentRectSize() {
  sizeDatas.clear();
  const int axis = ScrollAxis();
  const float spacing = Spacing();
  if (const lv::engine::RectTransform* content = contentT.Get()) {
    const int n = content->childCount();
    for (int i = 0; i < n; ++i) {
      Vector2 size = SizeOf(content->GetChild(i)->gameObject());
      if (i + 1 < n) size[axis] += spacing;
      sizeDatas.push_back(size);
    }
  }
  UpdateContentRectSize();
}

float PooledListViewVertical::OffsetOf(std::size_t index) const {
  const int axis = ScrollAxis();
  float s = 0;
  // Sums the entries before the index, so item 2 after two entries of 110 starts at 220. The
  // smaller bound keeps items that have no record yet from reading past the end.
  for (std::size_t i = 0; i < std::min(index, sizeDatas.size()); ++i) s += sizeDatas[i][axis];
  return s;
}

void PooledListViewVertical::FocusAtTop(const ListItemData& data) {
  UpdateContentRectSize();
  const auto found = std::find(datas.begin(), datas.end(), data);
  if (found == datas.end()) {
    lv::engine::Debug::LogWarning("Couldn't find the specified data in pool list items");
    return;
  }
  const int axis = ScrollAxis();
  const float s = OffsetOf(static_cast<std::size_t>(found - datas.begin()));
  const lv::engine::RectTransform* drag = dragDetectionT.Get();
  ui::ScrollRect* view = scrollRect.Get();
  const float length = drag ? drag->rect().size()[axis] : 0;
  // A drag area without length would mean dividing by zero, so the scroll position is then left as
  // it is.
  if (view && length > 0) {
    if (axis == 1) {
      view->SetVerticalNormalizedPosition(s / length);
    } else {
      view->SetHorizontalNormalizedPosition(s / length);
    }
  }
  UpdateContentBuffer();
}

// ---- the horizontal list ------------------------------------------------------------------------

void PooledListViewHorizontal::SetUp() {
  PooledListViewVertical::SetUp();
  if (lv::engine::RectTransform* content = contentT.Get()) {
    horizontalLayoutGroup = content->gameObject()->GetComponent<ui::HorizontalLayoutGroup>();
  }
}

// The base looks for a vertical layout group, which a horizontal list's content does not have, so
// spacing and padding are read from the group found in SetUp.
float PooledListViewHorizontal::Spacing() const {
  const ui::HorizontalLayoutGroup* group = horizontalLayoutGroup.Get();
  return group ? group->spacing() : 0;
}

ui::RectOffset PooledListViewHorizontal::Padding() const {
  const ui::HorizontalLayoutGroup* group = horizontalLayoutGroup.Get();
  return group ? group->padding() : ui::RectOffset{};
}

// ---- the grid ------------------------------------------------------------------------------------

void PooledListViewGrid::SetUp() {
  PooledListViewVertical::SetUp();
  isSymmetry = true;
  lv::engine::RectTransform* content = contentT.Get();
  if (!content) return;
  gridLayoutGroup = content->gameObject()->GetComponent<ui::GridLayoutGroup>();
  if (const ui::GridLayoutGroup* grid = gridLayoutGroup.Get()) {
    const float step = grid->cellSize().x + grid->spacing().x;
    const float room = content->rect().width - static_cast<float>(grid->padding().left + grid->padding().right);
    // A content width of 720 with 10 of padding on each side leaves 700; cells of 100 with spacing
    // 10 make a step of 110, and 700 / 110 is cut to 6 columns.
    columnAmount = step > 0 ? static_cast<int>(std::trunc(room / step)) : 1;
  }
  // OffsetOf and UpdateContentRectSize divide by this, so it must not be zero.
  if (columnAmount < 1) columnAmount = 1;
}

float PooledListViewGrid::Spacing() const {
  const ui::GridLayoutGroup* grid = gridLayoutGroup.Get();
  return grid ? grid->spacing().y : 0;
}

ui::RectOffset PooledListViewGrid::Padding() const {
  const ui::GridLayoutGroup* grid = gridLayoutGroup.Get();
  return grid ? grid->padding() : ui::RectOffset{};
}

void PooledListViewGrid::AddItemModel(const ListItemData& data, bool skipAddData, Callback callback) {
  if (!skipAddData) datas.push_back(data);
  if (!isEnable) return;
  ++processDataCount;
  const bool room = dataTail <= columnAmount * (bufferSize + 3);
  const Vector2 spacing = gridLayoutGroup ? gridLayoutGroup->spacing() : Vector2{};
  Vector2 size;
  if (room || sizeDatas.empty()) {
    size = AddPoolingItem(data, callback);
    isAdding = true;
  } else {
    size = sizeDatas.front() - spacing;
  }
  sizeDatas.push_back(size + spacing);
  UpdateContentRectSize();
}

float PooledListViewGrid::OffsetOf(std::size_t index) const {
  const float pitch = sizeDatas.empty() ? 0 : sizeDatas.front().y;
  // The whole-number division gives the row: with three columns item 7 is in row 2, and a pitch of
  // 110 puts it at 220.
  return static_cast<float>(index / static_cast<std::size_t>(columnAmount)) * pitch;
}

// Rows of the first recorded pitch: the recorded entries by columnAmount, rounded up.
void PooledListViewGrid::UpdateContentRectSize() {
  lv::engine::RectTransform* drag = dragDetectionT.Get();
  if (!drag) return;
  // Seven entries in three columns give (7 + 2) / 3 = 3 rows, while six give 8 / 3 = 2.
  const int rows = (static_cast<int>(sizeDatas.size()) + columnAmount - 1) / columnAmount;
  const float pitch = sizeDatas.empty() ? 0 : sizeDatas.front().y;
  const ui::RectOffset padding = Padding();
  drag->SetSizeDelta({drag->sizeDelta().x, pitch * static_cast<float>(rows) + static_cast<float>(padding.top + padding.bottom)});
}

void PooledListViewGrid::UpdateContentBuffer() {
  // Each grid entry holds the pitch of a row, so this counts rows and not items.
  const int t = TopItemOutOfView();
  if (sizeDatas.empty()) return;
  const Vector2 pitch = sizeDatas.front();
  if (t > offsetItem) {
    if (dataTail >= Count()) return;
    // A whole row changes ends at once; moving fewer views would shift the remaining items into
    // other columns.
    for (int k = 0; k < columnAmount; ++k) {
      GameObject* view = FirstView();
      if (!view) return;
      view->transform()->SetAsLastSibling();
      view->SetActive(dataTail < Count());
      // Rises for blank cells too, since their views have also left the front. With ten items,
      // three columns and dataTail 9, one view shows item 9, two go inactive, dataHead rises by 3
      // and dataTail by 1.
      ++dataHead;
      if (dataTail != Count()) {
        SetupView(view, dataTail, {});
        ++dataTail;
      }
    }
    RebuildContent();
    MoveFromFirstToLast(pitch, pitch);
  } else if (t < offsetItem && dataHead >= 1) {
    for (int k = 0; k < columnAmount && dataHead >= 1; ++k) {
      GameObject* view = LastView();
      if (!view) return;
      const bool wasActive = view->activeSelf();
      view->transform()->SetAsFirstSibling();
      view->SetActive(true);
      --dataHead;
      // An inactive view showed no item, so dataTail stays for it. Undoing the move of a last row
      // with one item and two blanks lowers dataHead by 3 but dataTail by 1.
      if (wasActive) --dataTail;
      SetupView(view, dataHead, {});
    }
    RebuildContent();
    MoveFromLastToFirst(pitch, pitch);
  }
}

}  // namespace Lumaville
