/*
 * Lays root canvases over the screen, finds which canvas decides sorting and event camera, and
 * combines group settings up the hierarchy. Answers that depend on ancestors are found by climbing
 * the parents on each call, so reparenting or disabling a canvas shows in the next call. A change
 * in CanvasScaler goes through Handle to UpdateScreenPlacement, which asks ScaleFor for the factor
 * and then sizes, scales and centres the rectangle. The layer list and the screen size source are
 * shared by all canvases.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/canvas_update.hpp"

namespace lv::engine::ui {

namespace {

std::vector<std::string>& layers() {
  static std::vector<std::string> names{"Default", "UI"};
  return names;
}

// A function-local static is built on first use, so a source can be installed even during static
// initialisation.
std::function<Vector2()>& screenSource() {
  static std::function<Vector2()> source;
  return source;
}

// The nearest enabled canvas strictly above the transform.
// Walks the components in place: the placement asks this of every canvas every frame, and a list
// of each ancestor's canvases would be made and dropped each time.
Canvas* EnabledCanvasAbove(const Transform* t) {
  for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) {
    const GameObject* owner = p->gameObject();
    if (owner == nullptr) continue;
    for (int i = 0, n = owner->componentCount(); i < n; ++i) {
      if (auto* c = detail::CachedCast<Canvas>(owner->GetComponentAt(i)); c != nullptr && c->enabled()) return c;
    }
  }
  return nullptr;
}

}  // namespace

// ---- SortingLayers ----------------------------------------------------------------------------

void SortingLayers::SetLayers(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Layers() { return layers(); }

int SortingLayers::ValueOf(std::string_view name) {
  const auto& names = layers();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// ---- Canvas -----------------------------------------------------------------------------------

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  if (IsActive()) UpdateScreenPlacement();
}

void Canvas::SetSortingLayerName(std::string name) {
  if (SortingLayers::ValueOf(name) < 0) {
    Debug::LogWarning("Canvas '" + this->name() + "': unknown sorting layer '" + name +
                      "'; it sorts as \"Default\".");
  }
  sortingLayerName_ = std::move(name);
}

// Looked up by name on each call, so a later SetLayers that adds or moves the layer takes effect
// without touching the canvas.
int Canvas::sortingLayerValue() const { return std::max(0, SortingLayers::ValueOf(sortingLayerName_)); }

void Canvas::SetScaleFactor(float value) {
  // The negated comparison also refuses NaN, which a plain value <= 0 would let through.
  // UpdateScreenPlacement divides by this factor.
  if (!(value > 0) || !std::isfinite(value)) {
    Debug::LogWarning("Canvas '" + name() + "': a scale factor must be a positive number; it stays " +
                      std::to_string(scaleFactor_) + ".");
    return;
  }
  scaleFactor_ = value;
  if (IsActive()) UpdateScreenPlacement();
}

bool Canvas::isRootCanvas() const { return EnabledCanvasAbove(transform()) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Canvas* c = EnabledCanvasAbove(transform()); c; c = EnabledCanvasAbove(c->transform())) root = c;
  return root;
}

const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // Climbs until a canvas overrides sorting or has no enabled canvas above it. With root A,
  // overriding B below it and plain C below B, C gives B.
  while (!c->overrideSorting_) {
    const Canvas* above = EnabledCanvasAbove(c->transform());
    if (!above) break;
    c = above;
  }
  return c;
}

Ref<Camera> Canvas::EventCamera() const {
  // The root's mode and camera decide; those set on a nested canvas are not consulted.
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root->worldCamera_;
}

void Canvas::UpdateScreenPlacement() {
  if (!IsScreenSpace() || !isRootCanvas()) return;
  RectTransform* rect = rectTransform();
  if (!rect) return;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    const float s = scaler->ScaleFor(ScreenSize());
    // Written straight to the field, because SetScaleFactor would call this method again on an
    // active canvas and recurse without end. A zero, negative or non-finite result leaves the
    // previous factor in place.
    if (s > 0 && std::isfinite(s)) scaleFactor_ = s;
  }
  Vector2 screen = ScreenSize();
  screen.x = std::max(0.f, screen.x);
  screen.y = std::max(0.f, screen.y);
  const float s = scaleFactor_;
  // With both anchors on one point, the size delta is the whole size: a 1920 x 1080 screen at
  // factor 1.5 gives 1280 x 720 units.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(screen / s);
  rect->SetRotation(Quaternion::identity());
  Vector3 scale{s, s, s};
  if (const Transform* parent = rect->parent()) {
    const Vector3 ps = parent->lossyScale();
    // Cancels the parent's world scale so that the canvas ends up at s: under a parent scaled by
    // 2, s = 1.5 needs a local 0.75. An axis the parent has flattened to 0 cannot be cancelled and
    // takes s itself.
    for (int i = 0; i < 3; ++i) scale[i] = ps[i] != 0 ? s / ps[i] : s;
  }
  rect->SetLocalScale(scale);
  // The pivot is the centre, so half the screen size puts the lower left corner at the world
  // origin.
  rect->SetPosition({screen.x / 2, screen.y / 2, 0});
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

void Canvas::SetScreenSizeSource(std::function<Vector2()> source) { screenSource() = std::move(source); }

Vector2 Canvas::ScreenSize() {
  const auto& source = screenSource();
  if (!source) return {1920, 1080};
  return source();
}

void Canvas::OnEnable() {
  CanvasUpdateRegistry::RegisterCanvas(this);
  UpdateScreenPlacement();
}

void Canvas::OnDisable() { CanvasUpdateRegistry::UnregisterCanvas(this); }

// ---- CanvasScaler -----------------------------------------------------------------------------

float CanvasScaler::ScaleFor(Vector2 screen) const {
  switch (uiScaleMode_) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor_;
    case ScaleMode::ScaleWithScreenSize: {
      const Vector2 ref = referenceResolution_;
      // Keeps zero, negative and NaN sizes away from the divisions and logarithms below.
      if (!(screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)) return 1;
      const float sx = screen.x / ref.x;
      const float sy = screen.y / ref.y;
      switch (screenMatchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Mixing logarithms makes doubling and halving balance: ratios 2 and 0.5 at match 0.5
          // give logs 1 and -1, mean 0, so factor 1, where a plain average would give 1.25.
          const float logWidth = std::log2(sx);
          const float logHeight = std::log2(sy);
          return std::pow(2.f, Mathf::LerpUnclamped(logWidth, logHeight, matchWidthOrHeight_));
        }
        case ScreenMatchMode::Expand:
          // The smaller ratio keeps the canvas at least as large as the reference on both axes;
          // Shrink below keeps it no larger. An 1600 x 600 screen against 800 x 600 gives 1 here
          // (1600 x 600 units) and 2 there (800 x 300).
          return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
          return std::max(sx, sy);
      }
      return 1;
    }
    case ScaleMode::ConstantPhysicalSize:
      return defaultSpriteDPI_ > 0 && fallbackScreenDPI_ > 0 ? fallbackScreenDPI_ / defaultSpriteDPI_ : 1;
  }
  return 1;
}

void CanvasScaler::Handle() {
  if (!IsActive()) return;
  if (auto* canvas = GetComponent<Canvas>()) {
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    // The factor is not passed along; the canvas fetches it through ScaleFor during its placement.
    if (canvas->IsActive()) canvas->UpdateScreenPlacement();
  }
}

void CanvasScaler::OnDisable() {
  // The canvas stores the factor it took, so without this reset it would outlive the scaler.
  if (auto* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1);
}

// ---- CanvasGroup ------------------------------------------------------------------------------

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Ref<Camera>&) const { return blocksRaycasts_; }

namespace {

// Visits the enabled groups from the object upwards, stopping after an object whose group ignores
// its parents. visit returns false to stop.
template <class Fn>
void VisitGroups(const Transform* t, Fn&& visit) {
  for (; t; t = t->parent()) {
    bool stop = false;
    for (const CanvasGroup* g : t->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // Only noted here, so the object's remaining groups are still visited before the climb ends.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

bool CanvasGroup::InteractableAt(const Transform* t) {
  bool result = true;
  // The assignment is intended: it records the flag and also returns it, so the climb ends at the
  // first false. With no enabled group the result stays true.
  VisitGroups(t, [&](const CanvasGroup& g) { return result = g.interactable(); });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform* t) {
  bool result = true;
  VisitGroups(t, [&](const CanvasGroup& g) { return result = g.blocksRaycasts(); });
  return result;
}

float CanvasGroup::AlphaAt(const Transform* t) {
  float alpha = 1;
  VisitGroups(t, [&](const CanvasGroup& g) {
    alpha *= g.alpha();
    // Goes on even at alpha 0, since each group contributes: 0.5 under 0.5 gives 0.25.
    return true;
  });
  return alpha;
}

}  // namespace lv::engine::ui
