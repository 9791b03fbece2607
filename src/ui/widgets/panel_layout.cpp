// The builder kit's layout: placing by anchors and offsets, rows and columns, and the arrangement
// of a built panel's unplaced widgets.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/hierarchy_changes.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_update.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/rect_of.hpp"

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
// Once found it keeps being one (FlowHolder), after its place and size are set by an arrangement.
bool PlainDefaultHolder(const RectTransform* rect) {
  const lv::engine::GameObject* object = rect->gameObject();
  if (object->GetComponent<FlowHolder>() != nullptr) return true;
  return Centred(rect) && rect->sizeDelta() == kDefaultSize && object->GetComponent<lv::engine::ui::Graphic>() == nullptr;
}

// The scroll view whose content the rectangle is (its child, or its viewport's child); null if none.
const lv::engine::ui::ScrollRect* ScrollOfContent(const RectTransform* rect) {
  const lv::engine::Transform* up = rect->parent();
  for (int level = 0; level < 2 && up != nullptr; ++level, up = up->parent()) {
    const auto* scroll = up->gameObject()->GetComponent<lv::engine::ui::ScrollRect>();
    if (scroll != nullptr && scroll->content() == rect) return scroll;
  }
  return nullptr;
}

// A scroll view's content that takes its content's size grows from the view's top (scrolling
// down) or its start (scrolling across), not from its middle; the scroll position it has been
// moved to since is kept.
void PinScrollContent(RectTransform* content) {
  const lv::engine::ui::ScrollRect* scroll = ScrollOfContent(content);
  if (scroll == nullptr || !PlainDefaultHolder(content)) return;
  const bool down = scroll->vertical() || !scroll->horizontal();
  const Vector2 anchor = down ? Vector2{0.5f, 1} : Vector2{0, 0.5f};
  if (content->anchorMin() == anchor && content->anchorMax() == anchor && content->pivot() == anchor) return;
  content->SetAnchorMin(anchor);
  content->SetAnchorMax(anchor);
  content->SetPivot(anchor);
  content->SetAnchoredPosition(Vector2::zero());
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

// A widget a flow placed, and not moved since: it flows again with the widgets made after it.
bool PlacedByFlow(const RectTransform* rect) {
  const auto* placed = rect->gameObject()->GetComponent<FlowPlaced>();
  return placed != nullptr && rect->anchorMin() == Vector2{0.5f, 1} && rect->anchorMax() == Vector2{0.5f, 1} &&
         rect->pivot() == Vector2{0.5f, 0.5f} && rect->anchoredPosition() == placed->at;
}

void PlaceByFlow(RectTransform* rect, Vector2 centre) {
  PlaceAtTop(rect, centre);
  auto* placed = rect->gameObject()->GetComponent<FlowPlaced>();
  if (placed == nullptr) placed = rect->gameObject()->AddComponent<FlowPlaced>();
  placed->at = centre;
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
      PlaceByFlow(rect, {x + w / 2, -(top + row.height / 2)});
      x += w + spacing.spacing;
    }
    top += row.height + spacing.spacing;
    widest = std::max(widest, row.width);
  }
  const float height = rows.empty() ? 0 : top - start - spacing.spacing + spacing.padding;
  return {widest + 2 * spacing.padding, height};
}

// The longest a scroll view nobody sized grows along its scrolling direction.
constexpr float kLongestScrollView = 600;

// A scroll view nobody sized takes its content's size, up to kLongestScrollView along its
// scrolling direction (beyond it the content scrolls, clipped by the view).
void ShowScrollContent(RectTransform* rect) {
  const auto* scroll = rect->gameObject()->GetComponent<lv::engine::ui::ScrollRect>();
  RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
  if (content == nullptr || (scroll->viewport() != nullptr && scroll->viewport() != rect)) return;
  if (rect->anchorMin() != rect->anchorMax()) return;
  Vector2 size = content->rect().size();
  if (size.x <= 0 || size.y <= 0) return;
  const bool down = scroll->vertical() || !scroll->horizontal();
  if (down) size.y = std::min(size.y, kLongestScrollView);
  if (!down || scroll->horizontal()) size.x = std::min(size.x, kLongestScrollView * 2);
  rect->SetSizeDelta(size);
}

// `area` limits the flow of this rectangle's own children to a centred area of that size (none
// when zero); below it the rectangles use their whole widths.
void Arrange(RectTransform* rect, float available, Spacing spacing, Vector2 area = Vector2::zero()) {
  const bool holder = PlainDefaultHolder(rect);
  if (holder && rect->gameObject()->GetComponent<FlowHolder>() == nullptr) rect->gameObject()->AddComponent<FlowHolder>();
  const float width = holder ? available : rect->rect().width;
  const float flowWidth = area.x > 0 ? std::min(width, area.x) : width;
  const float start = area.y > 0 ? std::max(0.0f, (rect->rect().height - area.y) / 2) : 0;
  const std::vector<RectTransform*> children = RectChildren(rect);
  if (!Holds(rect)) {
    for (RectTransform* child : children) {
      Arrange(child, width, spacing);
      PinScrollContent(child);
    }
    if (holder) ShowScrollContent(rect);
    return;
  }
  // Which children flow is told by their sizes as built: a holder that grows to its content
  // below is still one widget among the others.
  const float own = rect->rect().width * rect->rect().height;
  // A hidden widget takes no place among the shown ones: the hidden ones flow in rows of their
  // own below them, where they appear when shown.
  std::vector<RectTransform*> shown, hidden;
  for (RectTransform* child : children) {
    if (!(Centred(child) || PlacedByFlow(child)) || lv::engine::ui::LayoutUtility::IgnoresLayout(child)) continue;
    const Vector2 size = child->sizeDelta();
    if (!holder && own > 0 && size.x * size.y >= kBackdropShare * own) continue;
    (child->gameObject()->activeSelf() ? shown : hidden).push_back(child);
  }
  // Holders inside take their sizes first; they fit within this one's width.
  for (RectTransform* child : children) {
    Arrange(child, std::max(0.0f, flowWidth - 2 * spacing.padding), spacing);
    PinScrollContent(child);
  }
  if (shown.size() + hidden.size() < 2) return;
  // A holder's own padding would add up along a nesting; only its spacing parts its widgets.
  const Spacing used = holder ? Spacing{spacing.spacing, 0} : spacing;
  if (shown.empty()) {
    // All hidden: they take turns (pages, of which one shows at a time), each in the place the
    // first row would have, the holder as large as the largest.
    Vector2 largest = Vector2::zero();
    for (RectTransform* one : hidden) {
      const Vector2 size = Flow({one}, flowWidth, used, start);
      largest = {std::max(largest.x, size.x), std::max(largest.y, size.y)};
    }
    if (holder) rect->SetSizeDelta(largest);
    return;
  }
  const Vector2 content = Flow(shown, flowWidth, used, start);
  if (!hidden.empty()) {
    // The hidden rows start a spacing below the shown rows' end (the content less its paddings).
    Flow(hidden, flowWidth, used, start + content.y - 2 * used.padding + used.spacing);
  }
  if (holder) rect->SetSizeDelta(content);
}

// A panel's picture this large counts as its sheet.
constexpr float kSheetShare = 0.5f;
// Below this opacity a picture shows nothing a sheet should hold (a tap catcher, a faded cover).
constexpr float kShownAlpha = 0.05f;

// The rectangle's corners in `space`'s local space, as a rectangle.
lv::engine::Rect RectIn(const RectTransform* rect, const lv::engine::Transform* space) {
  lv::engine::Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  for (int i = 0; i < 4; ++i) {
    const lv::engine::Vector3 p = space->InverseTransformPoint(corners[i]);
    xMin = i == 0 ? p.x : std::min(xMin, p.x);
    yMin = i == 0 ? p.y : std::min(yMin, p.y);
    xMax = i == 0 ? p.x : std::max(xMax, p.x);
    yMax = i == 0 ? p.y : std::max(yMax, p.y);
  }
  return lv::engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Whether the graphic shows anything now: active, enabled, not see-through, with a size, and a
// text with something to say.
bool Shows(const lv::engine::ui::Graphic* graphic) {
  if (!graphic->enabled() || !graphic->gameObject()->activeInHierarchy()) return false;
  if (graphic->color().a < kShownAlpha) return false;
  if (const auto* text = dynamic_cast<const lv::engine::ui::Text*>(graphic); text && text->text().empty()) {
    return false;
  }
  const auto* rect = dynamic_cast<const RectTransform*>(graphic->transform());
  return rect != nullptr && rect->rect().width > 0 && rect->rect().height > 0;
}

}  // namespace

void Place(RectTransform* rect, Vector2 anchor, Vector2 offset, Vector2 size) {
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
}

RectTransform* RectOf(lv::engine::Component* widget) {
  return widget != nullptr ? RectOf(widget->gameObject()) : nullptr;
}

RectTransform* RectOf(lv::engine::GameObject* object) {
  return object != nullptr ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

void PlacePart(lv::engine::Component* part, Vector2 anchor, Vector2 offset, Vector2 size) {
  if (RectTransform* rect = RectOf(part)) Place(rect, anchor, offset, size);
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

bool FillUnsizedRoot(RectTransform* root) {
  if (root == nullptr || !PlainDefaultHolder(root)) return false;
  Fill(root);
  return true;
}

namespace {

// A name without its trailing number ("Day12" -> "Day"): copies of one template share it.
std::string_view NameStem(std::string_view name) {
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.remove_suffix(1);
  return name;
}

}  // namespace

bool StackedCopies(const RectTransform* a, const RectTransform* b) {
  // Copies of one template stand in one place at one size under names that differ at most by a
  // number; the different parts a maker layers in one place (an icon over its loading picture)
  // are told apart by their names.
  return a->anchorMin() == b->anchorMin() && a->anchorMax() == b->anchorMax() && a->pivot() == b->pivot() &&
         a->anchoredPosition() == b->anchoredPosition() && a->sizeDelta() == b->sizeDelta() &&
         NameStem(a->gameObject()->name()) == NameStem(b->gameObject()->name());
}

void ArrangeLater::OnEnable() {
  framesLeft_ = kFrames;
  arranged_ = false;
  known_.clear();
  for (const RectTransform* rect : gameObject()->GetComponentsInChildren<RectTransform>(true)) known_.insert(rect);
}

void ArrangeLater::LateUpdate() {
  if (framesLeft_ <= 0) return;
  --framesLeft_;
  // What the arrangement and the naming read changes only with the hierarchy (a widget made or
  // moved into a holder, shown or hidden) and with the pictures: without either they would find
  // nothing to do.
  if (arranged_ && hierarchySeen_ == lv::engine::HierarchyChanges() &&
      graphicsSeen_ == lv::engine::ui::CanvasUpdateRegistry::GraphicChanges()) {
    return;
  }
  for (RectTransform* holder : gameObject()->GetComponentsInChildren<RectTransform>()) {
    if (!Holds(holder)) continue;
    std::vector<RectTransform*> made;
    for (RectTransform* child : RectChildren(holder)) {
      if (known_.count(child) == 0 && child->gameObject()->activeSelf() && !Centred(child)) made.push_back(child);
    }
    std::vector<bool> stacked(made.size(), false);
    for (std::size_t i = 0; i < made.size(); ++i) {
      for (std::size_t j = 0; j < made.size() && !stacked[i]; ++j) {
        stacked[i] = j != i && StackedCopies(made[i], made[j]);
      }
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (!stacked[i]) continue;
      // Back to the middle; the arrangement below flows it.
      made[i]->SetAnchorMin({0.5f, 0.5f});
      made[i]->SetAnchorMax({0.5f, 0.5f});
      made[i]->SetPivot({0.5f, 0.5f});
      made[i]->SetAnchoredPosition(Vector2::zero());
    }
  }
  ArrangeUnplaced(dynamic_cast<RectTransform*>(transform()), spacing, area);
  // Pictures made or cleared since show their objects' tiles as well.
  NameBlankPictures(dynamic_cast<RectTransform*>(transform()));
  arranged_ = true;
  hierarchySeen_ = lv::engine::HierarchyChanges();
  graphicsSeen_ = lv::engine::ui::CanvasUpdateRegistry::GraphicChanges();
}

lv::engine::ui::Image* GiveSheet(RectTransform* root, Vector2 area, float padding) {
  if (root == nullptr || area.x <= 0 || area.y <= 0) return nullptr;
  using lv::engine::Rect;
  const Rect own = root->rect();
  const Vector2 middle = own.center();
  float xMin = middle.x - area.x / 2, xMax = middle.x + area.x / 2;
  float yMin = middle.y - area.y / 2, yMax = middle.y + area.y / 2;
  for (const lv::engine::ui::Graphic* graphic : root->gameObject()->GetComponentsInChildren<lv::engine::ui::Graphic>()) {
    if (!Shows(graphic)) continue;
    const Rect r = RectIn(static_cast<const RectTransform*>(graphic->transform()), root);
    const bool picture = dynamic_cast<const lv::engine::ui::Image*>(graphic) != nullptr ||
                         dynamic_cast<const lv::engine::ui::RawImage*>(graphic) != nullptr;
    if (picture && graphic->color().a >= 0.5f && r.width * r.height >= kSheetShare * area.x * area.y) return nullptr;
    xMin = std::min(xMin, r.x - padding);
    yMin = std::min(yMin, r.y - padding);
    xMax = std::max(xMax, r.x + r.width + padding);
    yMax = std::max(yMax, r.y + r.height + padding);
  }
  // Within the screen the panel stands on.
  if (const auto* parent = dynamic_cast<const RectTransform*>(root->parent())) {
    const Rect screen = RectIn(parent, root);
    if (screen.width > 0 && screen.height > 0) {
      xMin = std::max(xMin, screen.x);
      yMin = std::max(yMin, screen.y);
      xMax = std::min(xMax, screen.x + screen.width);
      yMax = std::min(yMax, screen.y + screen.height);
    }
  }
  if (xMax <= xMin || yMax <= yMin) return nullptr;
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Sheet", root);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchoredPosition(Vector2{(xMin + xMax) / 2, (yMin + yMax) / 2} - middle);
  rect->SetSizeDelta({xMax - xMin, yMax - yMin});
  object->AddComponent<lv::engine::ui::LayoutElement>()->SetIgnoreLayout(true);
  rect->SetAsFirstSibling();
  auto* sheet = object->AddComponent<lv::engine::ui::Image>();
  sheet->SetColor(kSheetColor);
  return sheet;
}

lv::engine::ui::Image* CoverScreen(RectTransform* root) {
  if (root == nullptr) return nullptr;
  // The screen the panel stands on: its parent, or the root itself where it is the screen (a
  // scene's canvas).
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Sheet", root);
  auto* rect = object->AddComponent<RectTransform>();
  const auto* parent = dynamic_cast<const RectTransform*>(root->parent());
  const lv::engine::Rect around = parent != nullptr ? RectIn(parent, root) : lv::engine::Rect{};
  if (around.width > 0 && around.height > 0) {
    rect->SetAnchoredPosition(around.center() - root->rect().center());
    rect->SetSizeDelta({around.width, around.height});
  } else {
    // The root is the screen (a scene's canvas, sized to the screen as it shows): the sheet
    // follows it.
    Fill(rect);
  }
  object->AddComponent<lv::engine::ui::LayoutElement>()->SetIgnoreLayout(true);
  rect->SetAsFirstSibling();
  auto* sheet = object->AddComponent<lv::engine::ui::Image>();
  sheet->SetColor(kSheetColor);
  return sheet;
}

int NameBlankPictures(RectTransform* root) {
  if (root == nullptr) return 0;
  int named = 0;
  for (lv::engine::ui::Image* image : root->gameObject()->GetComponentsInChildren<lv::engine::ui::Image>(true)) {
    const lv::engine::GameObject* object = image->gameObject();
    if (!image->sprite().empty() || object->GetComponent<lv::engine::ui::Button>() != nullptr ||
        object->GetComponent<lv::engine::ui::Toggle>() != nullptr) {
      continue;
    }
    // A see-through tap catcher or a mask's shape shows nothing of its own.
    const lv::engine::Color c = image->color();
    if (c.r < 0.99f || c.g < 0.99f || c.b < 0.99f || c.a < kShownAlpha) continue;
    if (object->GetComponent<lv::engine::ui::Mask>() != nullptr) continue;
    image->SetSprite(object->name());
    ++named;
  }
  return named;
}

}  // namespace Lumaville::setting_page
