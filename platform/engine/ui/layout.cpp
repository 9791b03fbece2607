/*
 * Works out layout sizes and writes rectangles from them in two phases, widths then heights,
 * followed by a walk that records the result for change detection. In a phase VisitActive goes
 * from parents to children and RunControllers runs an object's controllers, self controllers
 * first; these ask LayoutUtility for sizes, which can recurse through the layout groups below.
 * Each phase has its own cache, reached through the global g_cache that CacheScope sets; outside a
 * phase the pointer is null and sizes are worked out afresh. Setters mark the rectangle dirty in
 * CanvasUpdateRegistry, and AspectRatioFitter also fits at once.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/debug.hpp"
#include "engine/ui/canvas_update.hpp"

namespace lv::engine::ui {

namespace {

// Sizes already worked out during the current rebuild phase.
struct LayoutCache {
  std::unordered_map<const RectTransform*, std::array<std::optional<float>, 6>> sizes;  // kind * 2 + axis
  // Keyed by group, not rectangle: one miss fills the minimum, preferred and flexible totals of an
  // axis together, so the three getters of a group share one walk over its children.
  std::unordered_map<const LayoutGroup*, std::array<std::optional<LayoutGroup::Totals>, 2>> inputs;
};
// Null outside a rebuild phase, otherwise the cache of the innermost CacheScope. It is a plain
// global without a lock, so layout has to stay on one thread.
LayoutCache* g_cache = nullptr;

// Installs a fresh cache for its lifetime and puts the previous one back, also when an exception
// unwinds. A rebuild started from inside a controller therefore gets its own cache and leaves the
// outer one in place. It can't be copied because g_cache points into the object.
class CacheScope {
 public:
  CacheScope() : saved_(g_cache) { g_cache = &cache_; }
  ~CacheScope() { g_cache = saved_; }
  CacheScope(const CacheScope&) = delete;
  CacheScope& operator=(const CacheScope&) = delete;

 private:
  LayoutCache cache_;
  LayoutCache* saved_;
};

enum SizeKind { kMin = 0, kPreferred = 1, kFlexible = 2 };

// Returns the remembered size for this rectangle, kind and axis, or computes and keeps it. Without
// a cache, or for a null rectangle, it computes directly, and LayoutProperty then gives 0 for
// null.
template <class Fn>
float Cached(const RectTransform* rect, SizeKind kind, int axis, Fn&& compute) {
  if (!g_cache || !rect) return compute();
  std::optional<float>& slot =
      g_cache->sizes[rect][(static_cast<std::size_t>(kind) * 2) + static_cast<std::size_t>(axis)];
  // compute() may recurse and insert other rectangles into the same map. The slot reference
  // survives that, since unordered_map keeps references to its elements valid when it rehashes.
  if (!slot) slot = compute();
  return *slot;
}

// A component that is not a behaviour has no enabled state and counts as enabled.
bool Enabled(const Component* c) {
  const auto* b = c->AsBehaviour();
  return !b || b->isActiveAndEnabled();
}

using Selector = float (*)(const ILayoutElement&);

// Picks one value from the object's enabled layout elements: the highest priority that has a value
// wins, and among equal priorities the largest value. With 80 at priority 0 and 30 at priority 1
// the result is 30; if priority 1 reports -1, it is 80. With no value at all the default is
// returned.
float LayoutProperty(const RectTransform* rect, Selector select, float defaultValue) {
  if (!rect) return 0;
  const GameObject* go = rect->gameObject();
  float best = defaultValue;
  int maxPriority = INT_MIN;
  for (int i = 0; i < go->componentCount(); ++i) {
    Component* c = go->GetComponentAt(i);
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e || !Enabled(c)) continue;
    const int priority = e->layoutPriority();
    if (priority < maxPriority) continue;
    const float value = select(*e);
    // Skipped before maxPriority is raised, so an unset value at a high priority doesn't hide a
    // set one at a lower priority, whatever the component order.
    if (!(value >= 0)) continue;  // negative (or NaN): no value
    if (priority > maxPriority) {
      best = value;
      maxPriority = priority;
    } else if (value > best) {
      best = value;
    }
  }
  return best;
}

// Clamped conversion of a cell count.
int CountFrom(double value) {
  // Written as a negated test so that NaN also gives 1. The cap comes before the cast because
  // converting a double beyond the int range is undefined.
  if (!(value > 1)) return 1;
  return value >= INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Rounds up without forming count + per - 1, which would overflow when per is INT_MAX, the value
// used for an unlimited cell count. 7 items at 3 per line give 2 + 1 = 3 lines, and any positive
// count at INT_MAX gives 1.
int CeilDiv(int count, int per) { return per <= 0 ? count : count / per + (count % per > 0 ? 1 : 0); }

}  // namespace

// ---- LayoutUtility ----------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return Cached(rect, kMin, axis, [&] {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
  });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  return Cached(rect, kPreferred, axis, [&] {
    const float preferred =
        axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                  : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // A component may report a preferred size below the minimum, and the group code interpolates
    // from minimum to preferred. The nested call uses its own cache slot.
    return std::max(GetMinSize(rect, axis), preferred);
  });
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return Cached(rect, kFlexible, axis, [&] {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
  });
}

// One enabled ignorer that says yes is enough; layout priority plays no part here. Null counts as
// ignored.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  if (!rect) return true;
  const GameObject* go = rect->gameObject();
  for (int i = 0; i < go->componentCount(); ++i) {
    Component* c = go->GetComponentAt(i);
    auto* ignorer = dynamic_cast<ILayoutIgnorer*>(c);
    if (ignorer && Enabled(c) && ignorer->ignoreLayout()) return true;
  }
  return false;
}

// ---- LayoutElement ----------------------------------------------------------------------------

void LayoutElement::Change(float& field, float value) {
  // An unchanged value must not queue a rebuild, or code that sets the same size every frame would
  // cause a layout every frame.
  if (field == value) return;
  field = value;
  SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
  if (ignoreLayout_ == value) return;
  ignoreLayout_ = value;
  SetDirty();
}

void LayoutElement::SetLayoutPriority(int value) {
  if (layoutPriority_ == value) return;
  layoutPriority_ = value;
  SetDirty();
}

// On an object with a plain Transform this does nothing, as there is no rectangle to lay out.
void LayoutElement::SetDirty() {
  if (auto* rect = dynamic_cast<RectTransform*>(transform())) CanvasUpdateRegistry::MarkLayoutForRebuild(rect);
}

// ---- LayoutController -------------------------------------------------------------------------

void LayoutController::SetDirty() {
  if (auto* rect = dynamic_cast<RectTransform*>(transform())) CanvasUpdateRegistry::MarkLayoutForRebuild(rect);
}

void LayoutController::OnEnable() {
  CanvasUpdateRegistry::RegisterLayoutController(this);
  // No rectangle of non-negative size equals (-1, -1), so the next LayoutChangedSinceLastRebuild
  // reports a change even if nothing moved while the controller was disabled.
  lastSize_ = {-1, -1};
  SetDirty();
}

void LayoutController::OnDisable() {
  CanvasUpdateRegistry::UnregisterLayoutController(this);
  // Still needed after unregistering: LayoutProperty skips disabled components, so the sizes this
  // object reports to a group above it may have changed.
  SetDirty();
}

namespace {

// Collects ids in hierarchy order. The filter must stay the same as in the
// LayoutChangedSinceLastRebuild loop; if the two differed, the lists might never match and the
// controller would look changed in every pass.
void ActiveChildIds(const Transform* t, std::vector<std::int64_t>& out) {
  out.clear();
  for (const Transform* c : t->children()) {
    if (c->gameObject()->activeSelf()) out.push_back(c->GetInstanceID());
  }
}

}  // namespace

// The order of the children counts as well as their number: with kept ids 5, 9 the current ids 9,
// 5 differ at the first step.
bool LayoutController::LayoutChangedSinceLastRebuild() const {
  const auto* rect = dynamic_cast<const RectTransform*>(transform());
  if (!rect) return false;
  if (!(rect->rect().size() == lastSize_)) return true;
  // The active children against the kept ids, in order, without a list of their own (the pass
  // asks this of every controller every frame).
  std::size_t i = 0;
  for (const Transform* c : rect->children()) {
    if (!c->gameObject()->activeSelf()) continue;
    if (i >= lastChildren_.size() || lastChildren_[i] != c->GetInstanceID()) return true;
    ++i;
  }
  // Catches children missing from the end: kept ids 5, 9 against a current 5 leave i at 1 and the
  // size at 2.
  return i != lastChildren_.size();
}

// Has to run after both phases. Recorded any earlier, the sizes that the rebuild itself sets would
// show up as changes and queue another one.
void LayoutController::RememberLayoutState() {
  const auto* rect = dynamic_cast<const RectTransform*>(transform());
  if (!rect) return;
  lastSize_ = rect->rect().size();
  ActiveChildIds(rect, lastChildren_);
}

// ---- LayoutGroup ------------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  const Transform* t = transform();
  if (!t) return out;
  for (Transform* c : t->children()) {
    auto* r = dynamic_cast<RectTransform*>(c);
    // Tests activeInHierarchy, so a group under an inactive parent has no children to place, while
    // change detection looks at activeSelf.
    if (!r || !r->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(r)) continue;
    out.push_back(r);
  }
  return out;
}

// The totals stay fixed for the rest of the phase even when children are resized in it. The height
// phase starts with an empty cache, which a flexible grid relies on because its row count comes
// from the width just set.
LayoutGroup::Totals LayoutGroup::LayoutInput(int axis) const {
  if (!g_cache) return CalculateLayoutInput(axis);
  std::optional<Totals>& slot = g_cache->inputs[this][static_cast<std::size_t>(axis)];
  if (!slot) slot = CalculateLayoutInput(axis);
  return *slot;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // The alignments go row by row, three to a row: the column is across, the row down.
  const int a = static_cast<int>(childAlignment_);
  // MiddleRight is 5: column 2 and row 1, so 1 across and 0.5 down. This depends on the
  // declaration order of TextAnchor.
  const int column = a % 3;
  const int row = a / 3;
  return static_cast<float>(axis == 0 ? column : row) * 0.5f;
}

// Leading padding plus the aligned share of the spare room. With width 200, padding 10 on both
// sides and content 100, the surplus is 80 and centred content starts at 10 + 40 = 50. The surplus
// may be negative: centred content of 240 starts at 10 - 30 = -20 and sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float requiredSpace =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const RectTransform* rect = dynamic_cast<const RectTransform*>(transform());
  const float available = rect ? rect->rect().size()[axis] : 0;
  const float surplus = available - requiredSpace;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
  if (!child) return;
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({0, 1});
  Vector2 sizeDelta = child->sizeDelta();
  // With both anchors at one point the size delta is the size itself; the other axis keeps its
  // value.
  sizeDelta[axis] = size;
  child->SetSizeDelta(sizeDelta);
  Vector2 position = child->anchoredPosition();
  const float pivot = child->pivot()[axis];
  // pos runs from the parent's left or top edge to the child's, while anchoredPosition places the
  // pivot and y grows upwards, hence the negated form and 1 - pivot. With pos 10, size 40, pivot
  // 0.25 and scale 1, x is 20 and y is -40.
  position[axis] = axis == 0 ? pos + size * pivot * scale : -pos - size * (1 - pivot) * scale;
  child->SetAnchoredPosition(position);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos, float scale) {
  if (!child) return;
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis], scale);
}

// ---- HorizontalOrVerticalLayoutGroup ----------------------------------------------------------

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform* child, int axis, bool controlSize, bool forceExpand) const {
  ChildSizes s{};
  // A child whose size the group doesn't control has its current size as both minimum and
  // preferred, so it can't be squeezed. Force expand can still make its cell flexible; the child
  // then keeps its size inside a larger cell.
  if (!controlSize) {
    s.min = child->sizeDelta()[axis];
    s.preferred = s.min;
    s.flexible = 0;
  } else {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) const {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
  const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  // True across the stacking direction, that is for the height of a horizontal group or the width
  // of a vertical one. There the largest child decides; along the stacking direction the sizes add
  // up.
  const bool alongOtherAxis = isVertical != (axis == 1);
  Totals t{combinedPadding, combinedPadding, 0};
  const std::vector<RectTransform*> children = rectChildren();
  for (const RectTransform* child : children) {
    ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
    if (useScale) {
      const float scale = child->localScale()[axis];
      s.min *= scale;
      s.preferred *= scale;
      s.flexible *= scale;
    }
    if (alongOtherAxis) {
      t.min = std::max(s.min + combinedPadding, t.min);
      t.preferred = std::max(s.preferred + combinedPadding, t.preferred);
      t.flexible = std::max(s.flexible, t.flexible);
    } else {
      t.min += s.min + spacing_;
      t.preferred += s.preferred + spacing_;
      t.flexible += s.flexible;
    }
  }
  // The loop adds one spacing per child, one more than there are gaps. Three children of 20 with
  // spacing 5 and padding 10 give 10 + 75 - 5 = 80. An empty group added none, so its total stays
  // the bare padding.
  if (!alongOtherAxis && !children.empty()) {
    t.min -= spacing_;
    t.preferred -= spacing_;
  }
  // Negative scales can reverse the order of the two sums, and SetChildrenAlongAxis divides by
  // preferred minus minimum.
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* rect = dynamic_cast<const RectTransform*>(transform());
  if (!rect) return;
  const float size = rect->rect().size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
  const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());

  std::vector<RectTransform*> children = rectChildren();
  // Affects the main axis alone, since across it a child's place doesn't depend on the others.
  if (reverseArrangement_) std::reverse(children.begin(), children.end());

  if (alongOtherAxis) {
    const float innerSize = size - combinedPadding;
    for (RectTransform* child : children) {
      const ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
      const float scale = useScale ? child->localScale()[axis] : 1.f;
      // A flexible child fills the inner size, any other stops at its preferred size, and neither
      // goes below its minimum. With size 100 and padding 20, a preferred 50 gets 50, a flexible
      // child gets 80, and a minimum of 90 gets 90 and overflows the padding.
      const float requiredSpace = Mathf::Clamp(innerSize, s.min, s.flexible > 0 ? size : s.preferred);
      const float startOffset = GetStartOffset(axis, requiredSpace * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, startOffset, requiredSpace, scale);
      } else {
        // The child keeps its size and is aligned within the cell: a child of 50 in a cell of 80,
        // centred, moves by 15.
        const float offsetInCell = (requiredSpace - child->sizeDelta()[axis]) * alignmentOnAxis;
        SetChildPositionAlongAxis(child, axis, startOffset + offsetInCell, scale);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
  float itemFlexibleMultiplier = 0;
  const Totals totals = LayoutInput(axis);
  // Spare room goes to the flexible children if there are any, otherwise to the alignment. With
  // size 200, preferred 140 and flexible weights 1 and 2, the multiplier is 60 / 3 = 20 and the
  // children grow by 20 and 40.
  const float surplus = size - totals.preferred;
  if (surplus > 0) {
    if (totals.flexible == 0) {
      // GetStartOffset adds the padding itself, so it is taken out of the total first.
      pos = GetStartOffset(axis, totals.preferred - combinedPadding);
    } else if (totals.flexible > 0) {
      itemFlexibleMultiplier = surplus / totals.flexible;
    }
  }
  float minMaxLerp = 0;
  // Between the two totals the children shrink in step: size 100 with minimum 60 and preferred 140
  // gives 0.5, so each is halfway between its own sizes. Below the minimum the factor is 0 and the
  // row overflows. The test avoids a division by zero; when the totals are equal, factor 0 gives
  // the same sizes.
  if (totals.min != totals.preferred) minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));

  for (RectTransform* child : children) {
    const ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
    const float scale = useScale ? child->localScale()[axis] : 1.f;
    float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp);
    childSize += s.flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
      SetChildPositionAlongAxis(child, axis, pos + offsetInCell, scale);
    }
    // childSize is before scaling, so the step applies the scale: 40 at scale 0.5 with spacing 5
    // advances by 25.
    pos += childSize * scale + spacing_;
  }
}

// ---- GridLayoutGroup --------------------------------------------------------------------------

LayoutGroup::Totals GridLayoutGroup::CalculateLayoutInput(int axis) const {
  const int count = static_cast<int>(rectChildren().size());
  const RectOffset pad = padding();
  if (axis == 0) {
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
      // The 0.001 keeps a quotient rounded slightly above a whole number from adding a column: 6
      // children in 3 rows give ceil(1.999) = 2, and 7 give ceil(2.332) = 3.
      minColumns = preferredColumns = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else {
      minColumns = 1;
      // Prefers a roughly square block: 10 children ask for ceil(3.16) = 4 columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float step = cellSize_.x + spacing_.x;
    // The flexible value -1 means no value, so LayoutProperty passes over it and a grid claims no
    // spare room by itself.
    return {static_cast<float>(pad.horizontal()) + step * static_cast<float>(minColumns) - spacing_.x,
            static_cast<float>(pad.horizontal()) + step * static_cast<float>(preferredColumns) - spacing_.x, -1};
  }
  int minRows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    // Uses the current width, so the answer is right only once the width phase has set it.
    const RectTransform* rect = dynamic_cast<const RectTransform*>(transform());
    const float width = rect ? rect->rect().width : 0;
    const float step = cellSize_.x + spacing_.x;
    const int cellCountX =
        step <= 0 ? INT_MAX
                  : std::max(1, CountFrom(std::floor((width - pad.horizontal() + spacing_.x + 0.001) / step)));
    minRows = CeilDiv(count, cellCountX);
  }
  const float height = static_cast<float>(pad.vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
  return {height, height, -1};
}

// Gives the capacity of the grid, not the cells in use: a flexible count comes from the rectangle
// alone and is INT_MAX when the step isn't positive, which also avoids dividing by zero. ShapeFor
// cuts it down to the children.
void GridLayoutGroup::CellCounts(int count, int& cellCountX, int& cellCountY) const {
  const RectTransform* rect = dynamic_cast<const RectTransform*>(transform());
  const Vector2 size = rect ? rect->rect().size() : Vector2::zero();
  const RectOffset pad = padding();
  cellCountX = 1;
  cellCountY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellCountX = constraintCount_;
    if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellCountY = constraintCount_;
    if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
  } else {
    const float stepX = cellSize_.x + spacing_.x;
    const float stepY = cellSize_.y + spacing_.y;
    cellCountX = stepX <= 0 ? INT_MAX
                            : std::max(1, CountFrom(std::floor((size.x - pad.horizontal() + spacing_.x + 0.001) / stepX)));
    cellCountY = stepY <= 0 ? INT_MAX
                            : std::max(1, CountFrom(std::floor((size.y - pad.vertical() + spacing_.y + 0.001) / stepY)));
  }
}

namespace {

struct GridShape {
  int cellsPerMainAxis = 1;
  int actualX = 0;
  int actualY = 0;
};

// cellsPerMainAxis is where the filling wraps to the next line; actualX and actualY are the block
// that gets aligned. For 2 children and 3 columns, filled by rows, the wrap stays 3 but actualX is
// 2, so the alignment ignores the empty column.
GridShape ShapeFor(int count, int cellCountX, int cellCountY, bool horizontalFirst) {
  GridShape s;
  // Must come first: std::clamp with a lower bound of 1 and an upper bound of 0 is undefined.
  if (count <= 0) return s;
  if (horizontalFirst) {
    s.cellsPerMainAxis = cellCountX;
    s.actualX = std::clamp(cellCountX, 1, count);
    s.actualY = std::clamp(cellCountY, 1, CeilDiv(count, s.cellsPerMainAxis));
  } else {
    s.cellsPerMainAxis = cellCountY;
    s.actualY = std::clamp(cellCountY, 1, count);
    s.actualX = std::clamp(cellCountX, 1, CeilDiv(count, s.cellsPerMainAxis));
  }
  return s;
}

}  // namespace

int GridLayoutGroup::ColumnCount() const {
  const int count = static_cast<int>(rectChildren().size());
  int x = 1, y = 1;
  CellCounts(count, x, y);
  return ShapeFor(count, x, y, startAxis_ == Axis::Horizontal).actualX;
}

int GridLayoutGroup::RowCount() const {
  const int count = static_cast<int>(rectChildren().size());
  int x = 1, y = 1;
  CellCounts(count, x, y);
  return ShapeFor(count, x, y, startAxis_ == Axis::Horizontal).actualY;
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const std::vector<RectTransform*> children = rectChildren();
  if (axis == 0) {
    // Sizes only: the positions need both cell counts and come with the vertical pass.
    for (RectTransform* child : children) {
      child->SetAnchorMin({0, 1});
      child->SetAnchorMax({0, 1});
      child->SetSizeDelta(cellSize_);
    }
    return;
  }
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  int cellCountX = 1, cellCountY = 1;
  CellCounts(count, cellCountX, cellCountY);
  const bool horizontalFirst = startAxis_ == Axis::Horizontal;
  const GridShape shape = ShapeFor(count, cellCountX, cellCountY, horizontalFirst);
  // Bit 0 of the corner selects right and bit 1 selects lower, so LowerRight, 3, sets both.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  const Vector2 requiredSpace{
      static_cast<float>(shape.actualX) * cellSize_.x + static_cast<float>(shape.actualX - 1) * spacing_.x,
      static_cast<float>(shape.actualY) * cellSize_.y + static_cast<float>(shape.actualY - 1) * spacing_.y};
  const Vector2 startOffset{GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y)};
  for (int i = 0; i < count; ++i) {
    int posX, posY;
    if (horizontalFirst) {
      // Child 4 with 3 cells to a row lands in column 1 of row 1; filling by columns swaps the
      // roles.
      posX = i % shape.cellsPerMainAxis;
      posY = i / shape.cellsPerMainAxis;
    } else {
      posX = i / shape.cellsPerMainAxis;
      posY = i % shape.cellsPerMainAxis;
    }
    // Mirrors within the used block, so in a 3 by 2 block started from LowerRight the first child
    // goes from (0, 0) to (2, 1).
    if (cornerX == 1) posX = shape.actualX - 1 - posX;
    if (cornerY == 1) posY = shape.actualY - 1 - posY;
    // Sets x as well as y, as the width pass left positions alone. Scale is passed as 1: a child's
    // local scale doesn't affect its cell.
    SetChildAlongAxis(children[static_cast<std::size_t>(i)], 0,
                      startOffset.x + (cellSize_.x + spacing_.x) * static_cast<float>(posX), cellSize_.x, 1);
    SetChildAlongAxis(children[static_cast<std::size_t>(i)], 1,
                      startOffset.y + (cellSize_.y + spacing_.y) * static_cast<float>(posY), cellSize_.y, 1);
  }
}

// ---- ContentSizeFitter ------------------------------------------------------------------------

void ContentSizeFitter::Fit(int axis) {
  const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
  if (fit == FitMode::Unconstrained) return;
  RectTransform* rect = rectTransform();
  if (!rect) return;
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                             : LayoutUtility::GetPreferredSize(rect, axis);
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---- AspectRatioFitter ------------------------------------------------------------------------

void AspectRatioFitter::SetAspectMode(AspectMode value) {
  if (aspectMode_ == value) return;
  aspectMode_ = value;
  SetDirty();
  if (IsActive()) Fit();
}

void AspectRatioFitter::SetAspectRatio(float value) {
  if (aspectRatio_ == value) return;
  aspectRatio_ = value;
  SetDirty();
  if (IsActive()) Fit();
}

void AspectRatioFitter::OnEnable() {
  // The base call registers the controller and marks it dirty; the direct fit avoids waiting for
  // the next pass.
  LayoutController::OnEnable();
  Fit();
}

void AspectRatioFitter::Fit() {
  if (aspectMode_ == AspectMode::None) return;
  RectTransform* rect = rectTransform();
  if (!rect) return;
  const Vector2 room = rect->ParentRect().size();
  Vector2 size = Vector2::zero();
  if (room.x > 0 && room.y > 0 && aspectRatio_ > 0 && std::isfinite(aspectRatio_)) {
    const bool inside = aspectMode_ == AspectMode::FitInParent;
    const bool wider = aspectRatio_ > room.x / room.y;
    // Chooses which side of the parent to match. In a 200 by 100 parent, ratio 4 gives 200 by 50
    // inside or 400 by 100 enveloping, and ratio 1 gives 100 by 100 inside or 200 by 200
    // enveloping.
    size = wider == inside ? Vector2{room.x, room.x / aspectRatio_} : Vector2{room.y * aspectRatio_, room.y};
  } else {
    size = room;
  }
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetAnchoredPosition({0, 0});
  // With anchors stretched over the parent, the size is the parent's plus this delta: 200 by 50 in
  // 200 by 100 needs (0, -50).
  rect->SetSizeDelta(size - room);
}

// ---- LayoutRebuilder --------------------------------------------------------------------------

namespace {

// Pre-order over the active subtree (children as they are when their parent is visited).
void VisitActive(RectTransform* rect, const std::function<void(RectTransform*)>& visit) {
  if (!rect || !rect->IsAlive() || !rect->gameObject()->activeInHierarchy()) return;
  Ref<RectTransform> keep(rect);
  visit(rect);
  // The visit may destroy the rectangle, so the handle is tested before its children are read.
  if (!keep) return;
  // A copy, because visiting a child can change the list; a child destroyed meanwhile gives null
  // and is skipped.
  std::vector<Ref<Transform>> children(rect->children().begin(), rect->children().end());
  for (const Ref<Transform>& c : children) {
    if (auto* r = dynamic_cast<RectTransform*>(c.Get())) VisitActive(r, visit);
  }
}

void RunControllers(RectTransform* rect, bool horizontal) {
  std::vector<Ref<LayoutController>> self, others;
  for (auto* c : rect->GetComponents<LayoutController>()) {
    if (!c->IsActive()) continue;
    (c->IsSelfController() ? self : others).emplace_back(c);
  }
  // Self controllers come first so that a group reads the size its fitter has just set. The
  // handles and the second IsActive test cover controllers that an earlier one destroyed or
  // disabled.
  for (auto* list : {&self, &others}) {
    for (const Ref<LayoutController>& ref : *list) {
      LayoutController* c = ref.Get();
      if (!c || !c->IsActive()) continue;
      try {
        if (horizontal) {
          c->SetLayoutHorizontal();
        } else {
          c->SetLayoutVertical();
        }
      } catch (const std::exception& e) {
        // A failing controller is logged and the remaining ones still run.
        Debug::LogException(e);
      }
    }
  }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect || !rect->IsAlive()) return;
  {
    // Each phase needs its own scope: a height cached during the width phase could rest on a width
    // not yet set.
    CacheScope widths;
    VisitActive(rect, [](RectTransform* r) { RunControllers(r, true); });
  }
  {
    CacheScope heights;
    VisitActive(rect, [](RectTransform* r) { RunControllers(r, false); });
  }
  VisitActive(rect, [](RectTransform* r) {
    for (auto* c : r->GetComponents<LayoutController>()) {
      if (c->IsActive()) c->RememberLayoutState();
    }
  });
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) { CanvasUpdateRegistry::MarkLayoutForRebuild(rect); }

}  // namespace lv::engine::ui
