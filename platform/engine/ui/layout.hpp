#pragma once
// Automatic layout. Layout elements report minimum, preferred and flexible sizes per axis (a
// LayoutElement's own values, a Text's text, a layout group's children); layout controllers set
// rectangles from them: HorizontalLayoutGroup, VerticalLayoutGroup and GridLayoutGroup place their
// active children, ContentSizeFitter sizes its own rectangle.
//
// A rebuild (LayoutRebuilder::ForceRebuildLayoutImmediate, or the UI pass for dirty layouts) works
// on a rectangle and its active descendants: widths first (each object's fitter, then its group,
// parents before children), then heights in the same order, so a height may depend on a width.
// Outside a rebuild sizes are worked out afresh on each read; during one, each object's sizes are
// worked out once per phase (nothing a phase changes feeds the sizes it reads later). A laid-out child is anchored at its parent's
// upper-left corner (anchors (0, 1)), its sizeDelta and anchoredPosition set by the group.
#include <cstdint>
#include <vector>

#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

// Where content sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// Padding in whole units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Sizes a component reports for layout; a negative value means "no value".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  // Among several elements on one object, the highest priority with a value wins.
  virtual int layoutPriority() const = 0;
};

// An element that can leave its object out of its parent's layout group.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

// Reads the combined layout values of an object.
class LayoutUtility {
 public:
  // Axis 0 is horizontal, 1 vertical. Minimum and flexible default to 0; preferred is at least
  // the minimum.
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
  // True when an enabled ILayoutIgnorer on the object ignores layout.
  static bool IgnoresLayout(const RectTransform* rect);
};

// Explicit layout values for its object. -1 leaves a value unset.
class LayoutElement : public Cloneable<LayoutElement, UIBehaviour>, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool value);
  float minWidth() const override { return minWidth_; }
  void SetMinWidth(float value) { Change(minWidth_, value); }
  float minHeight() const override { return minHeight_; }
  void SetMinHeight(float value) { Change(minHeight_, value); }
  float preferredWidth() const override { return preferredWidth_; }
  void SetPreferredWidth(float value) { Change(preferredWidth_, value); }
  float preferredHeight() const override { return preferredHeight_; }
  void SetPreferredHeight(float value) { Change(preferredHeight_, value); }
  float flexibleWidth() const override { return flexibleWidth_; }
  void SetFlexibleWidth(float value) { Change(flexibleWidth_, value); }
  float flexibleHeight() const override { return flexibleHeight_; }
  void SetFlexibleHeight(float value) { Change(flexibleHeight_, value); }
  int layoutPriority() const override { return layoutPriority_; }
  void SetLayoutPriority(int value);

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Change(float& field, float value);
  void SetDirty();

  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

// A component that sets rectangles during a rebuild. Enabled controllers are watched by the UI
// pass: one whose rectangle size or list of active children changed since it was last laid out
// is rebuilt (with the layout root above it).
class LayoutController : public UIBehaviour {
 public:
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Self controllers (ContentSizeFitter) size their own rectangle and run before the object's
  // other controllers.
  virtual bool IsSelfController() const { return false; }

  // Queues the layout root above this object for the next UI pass.
  void SetDirty();
  // Whether the rectangle size or the active children differ from the last layout.
  bool LayoutChangedSinceLastRebuild() const;
  void RememberLayoutState();

 protected:
  LayoutController() = default;
  LayoutController(const LayoutController& other) : UIBehaviour(other) {}
  void OnEnable() override;
  void OnDisable() override;
  template <class T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

 private:
  Vector2 lastSize_{-1, -1};
  std::vector<std::int64_t> lastChildren_;
};

// Lays out its active children (those not ignoring layout), in hierarchy order.
class LayoutGroup : public LayoutController, public ILayoutElement {
 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset value) { Change(padding_, value); }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor value) { Change(childAlignment_, value); }

  // The children the group places.
  std::vector<RectTransform*> rectChildren() const;

  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  // The group's own layout values along an axis, from its children and padding.
  virtual Totals CalculateLayoutInput(int axis) const = 0;

  float minWidth() const override { return LayoutInput(0).min; }
  float preferredWidth() const override { return LayoutInput(0).preferred; }
  float flexibleWidth() const override { return LayoutInput(0).flexible; }
  float minHeight() const override { return LayoutInput(1).min; }
  float preferredHeight() const override { return LayoutInput(1).preferred; }
  float flexibleHeight() const override { return LayoutInput(1).flexible; }
  int layoutPriority() const override { return 0; }

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;

  // CalculateLayoutInput, worked out once per axis and rebuild phase while a rebuild runs.
  Totals LayoutInput(int axis) const;
  // 0, 0.5 or 1 along the axis for the child alignment (0 is left / top).
  float GetAlignmentOnAxis(int axis) const;
  // Where content of the given size (without padding) starts along the axis.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Anchors the child at the upper-left corner and sets its position (and size) along the axis.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale = 1);
  // The same, keeping the child's size.
  static void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos, float scale = 1);

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float value) { Change(spacing_, value); }
  // Whether the group sets its children's sizes (from their layout values) or keeps them.
  bool childControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool value) { Change(childControlWidth_, value); }
  bool childControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool value) { Change(childControlHeight_, value); }
  // Whether every child counts as flexible (at least 1) and so shares the spare room.
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool value) { Change(childForceExpandWidth_, value); }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool value) { Change(childForceExpandHeight_, value); }
  // Whether the children's local scale counts in their size.
  bool childScaleWidth() const { return childScaleWidth_; }
  void SetChildScaleWidth(bool value) { Change(childScaleWidth_, value); }
  bool childScaleHeight() const { return childScaleHeight_; }
  void SetChildScaleHeight(bool value) { Change(childScaleHeight_, value); }
  // Lays the children out last to first.
  bool reverseArrangement() const { return reverseArrangement_; }
  void SetReverseArrangement(bool value) { Change(reverseArrangement_, value); }

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
  Totals CalcAlongAxis(int axis, bool isVertical) const;
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand) const;

  float spacing_ = 0;
  bool childControlWidth_ = true;
  bool childControlHeight_ = true;
  bool childForceExpandWidth_ = true;
  bool childForceExpandHeight_ = true;
  bool childScaleWidth_ = false;
  bool childScaleHeight_ = false;
  bool reverseArrangement_ = false;
};

// Children side by side from the left.
class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  Totals CalculateLayoutInput(int axis) const override { return CalcAlongAxis(axis, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// Children one below the other from the top.
class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  Totals CalculateLayoutInput(int axis) const override { return CalcAlongAxis(axis, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner value) { Change(startCorner_, value); }
  // The axis filled first: Horizontal fills rows.
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis value) { Change(startAxis_, value); }
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 value) { Change(cellSize_, value); }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 value) { Change(spacing_, value); }
  // Flexible: as many columns as fit the width. Fixed counts take constraintCount (at least 1).
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint value) { Change(constraint_, value); }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int value) { Change(constraintCount_, value < 1 ? 1 : value); }

  Totals CalculateLayoutInput(int axis) const override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  // The columns and rows used for the current rectangle and children.
  int ColumnCount() const;
  int RowCount() const;

 private:
  void SetCellsAlongAxis(int axis);
  void CellCounts(int count, int& cellCountX, int& cellCountY) const;

  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Sizes its own rectangle to the minimum or preferred size of its content, per axis.
class ContentSizeFitter : public Cloneable<ContentSizeFitter, LayoutController> {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode value) { Change(horizontalFit_, value); }
  FitMode verticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode value) { Change(verticalFit_, value); }

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool IsSelfController() const override { return true; }

 private:
  void Fit(int axis);

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

// Keeps its own rectangle at an aspect ratio (width / height) in its parent's rectangle: the
// largest such rectangle inside it (FitInParent) or the smallest that covers it (EnvelopeParent),
// anchored over the whole parent with its pivot on the parent's matching point (centred for a
// centred pivot), so that the UI pass fits it again whenever the parent's size changes. It fits
// at once when enabled or given a new mode or ratio. Under a parent without an area (or with a
// ratio that is not a positive number) it covers the parent exactly until it can fit. None
// leaves the rectangle alone.
class AspectRatioFitter : public Cloneable<AspectRatioFitter, LayoutController> {
 public:
  enum class AspectMode { None, FitInParent, EnvelopeParent };

  AspectMode aspectMode() const { return aspectMode_; }
  void SetAspectMode(AspectMode value);
  float aspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float value);

  void SetLayoutHorizontal() override { Fit(); }
  void SetLayoutVertical() override { Fit(); }
  bool IsSelfController() const override { return true; }

 protected:
  void OnEnable() override;

 private:
  void Fit();

  AspectMode aspectMode_ = AspectMode::None;
  float aspectRatio_ = 1;
};

class LayoutRebuilder {
 public:
  // Lays out the rectangle and its active descendants now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Queues the layout root above the rectangle for the next UI pass.
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace lv::engine::ui
