// The builder kit's layout: placing by anchors and offsets, rows and columns, and the arrangement
// of a built panel's unplaced widgets.
#include <algorithm>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "ui/widgets/panel_layout.hpp"

namespace Lumaville::setting_page {

using lv::engine::RectTransform;
using lv::engine::Vector2;

namespace {

// The size a new rectangle has until someone sets one.
constexpr Vector2 kDefaultSize{100, 100};
// A child covering this share of its parent's area is a sheet or a page: it stays where it is.
constexpr float kBackdropShare = 0.4f;

bool Centred(const RectTransform* rect) {
  const Vector2 middle{0.5f, 0.5f};
  return rect->anchorMin() == middle && rect->anchorMax() == middle && rect->pivot() == middle &&
         rect->anchoredPosition() == Vector2::zero();
}

bool Holds(const RectTransform* rect) {
  const lv::engine::GameObject* object = rect->gameObject();
  return object->GetComponent<lv::engine::ui::Selectable>() == nullptr &&
         object->GetComponent<lv::engine::ui::LayoutGroup>() == nullptr &&
         object->GetComponent<lv::engine::ui::ScrollRect>() == nullptr;
}

// A holder with nothing to show of its own that kept the default size: it takes its content's size.
bool PlainDefaultHolder(const RectTransform* rect) {
  return Centred(rect) && rect->sizeDelta() == kDefaultSize &&
         rect->gameObject()->GetComponent<lv::engine::ui::Graphic>() == nullptr;
}

std::vector<RectTransform*> RectChildren(const RectTransform* rect) {
  std::vector<RectTransform*> children;
  for (lv::engine::Transform* child : rect->children()) {
    if (auto* r = dynamic_cast<RectTransform*>(child)) children.push_back(r);
  }
  return children;
}

void PlaceAtTop(RectTransform* rect, Vector2 centre) {
  rect->SetAnchorMin({0.5f, 1});
  rect->SetAnchorMax({0.5f, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition(centre);
}

// Flows the rectangles in rows within `width` from `start` below the parent's top; returns the
// content's size (padding included).
Vector2 Flow(const std::vector<RectTransform*>& rects, float width, Spacing spacing, float start = 0) {
  const float inner = std::max(0.0f, width - 2 * spacing.padding);
  struct Row {
    std::vector<RectTransform*> rects;
    float width = 0, height = 0;
  };
  std::vector<Row> rows;
  for (RectTransform* rect : rects) {
    const Vector2 size = rect->sizeDelta();
    if (rows.empty() || (!rows.back().rects.empty() && rows.back().width + spacing.spacing + size.x > inner)) {
      rows.emplace_back();
    }
    Row& row = rows.back();
    row.width += (row.rects.empty() ? 0 : spacing.spacing) + size.x;
    row.height = std::max(row.height, size.y);
    row.rects.push_back(rect);
  }
  float top = start + spacing.padding;
  float widest = 0;
  for (const Row& row : rows) {
    float x = -row.width / 2;
    for (RectTransform* rect : row.rects) {
      const float w = rect->sizeDelta().x;
      PlaceAtTop(rect, {x + w / 2, -(top + row.height / 2)});
      x += w + spacing.spacing;
    }
    top += row.height + spacing.spacing;
    widest = std::max(widest, row.width);
  }
  const float height = rows.empty() ? 0 : top - start - spacing.spacing + spacing.padding;
  return {widest + 2 * spacing.padding, height};
}

// `area` limits the flow of this rectangle's own children to a centred area of that size (none
// when zero); below it the rectangles use their whole widths.
void Arrange(RectTransform* rect, float available, Spacing spacing, Vector2 area = Vector2::zero()) {
  const bool holder = PlainDefaultHolder(rect);
  const float width = holder ? available : rect->rect().width;
  const float flowWidth = area.x > 0 ? std::min(width, area.x) : width;
  const float start = area.y > 0 ? std::max(0.0f, (rect->rect().height - area.y) / 2) : 0;
  const std::vector<RectTransform*> children = RectChildren(rect);
  if (!Holds(rect)) {
    for (RectTransform* child : children) Arrange(child, width, spacing);
    return;
  }
  // Which children flow is told by their sizes as built: a holder that grows to its content
  // below is still one widget among the others.
  const float own = rect->rect().width * rect->rect().height;
  std::vector<RectTransform*> unplaced;
  for (RectTransform* child : children) {
    if (!Centred(child) || lv::engine::ui::LayoutUtility::IgnoresLayout(child)) continue;
    const Vector2 size = child->sizeDelta();
    if (!holder && own > 0 && size.x * size.y >= kBackdropShare * own) continue;
    unplaced.push_back(child);
  }
  // Holders inside take their sizes first; they fit within this one's width.
  for (RectTransform* child : children) Arrange(child, std::max(0.0f, flowWidth - 2 * spacing.padding), spacing);
  if (unplaced.size() < 2) return;
  // A holder's own padding would add up along a nesting; only its spacing parts its widgets.
  const Spacing used = holder ? Spacing{spacing.spacing, 0} : spacing;
  const Vector2 content = Flow(unplaced, flowWidth, used, start);
  if (holder) rect->SetSizeDelta(content);
}

}  // namespace

void Place(RectTransform* rect, Vector2 anchor, Vector2 offset, Vector2 size) {
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
}

void Fill(RectTransform* rect, float inset) {
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({-2 * inset, -2 * inset});
}

float Column(const std::vector<RectTransform*>& rects, Spacing spacing) {
  float top = spacing.padding;
  for (RectTransform* rect : rects) {
    const float h = rect->sizeDelta().y;
    PlaceAtTop(rect, {0, -(top + h / 2)});
    top += h + spacing.spacing;
  }
  return rects.empty() ? 2 * spacing.padding : top - spacing.spacing + spacing.padding;
}

float Row(const std::vector<RectTransform*>& rects, Spacing spacing) {
  float left = spacing.padding;
  for (RectTransform* rect : rects) {
    const float w = rect->sizeDelta().x;
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({left + w / 2, 0});
    left += w + spacing.spacing;
  }
  return rects.empty() ? 2 * spacing.padding : left - spacing.spacing + spacing.padding;
}

void ArrangeUnplaced(RectTransform* root, Spacing spacing) { ArrangeUnplaced(root, spacing, Vector2::zero()); }

void ArrangeUnplaced(RectTransform* root, Spacing spacing, Vector2 area) {
  if (root == nullptr) return;
  Arrange(root, root->rect().width, spacing, area);
}

}  // namespace Lumaville::setting_page
