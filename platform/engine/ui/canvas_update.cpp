#include "engine/ui/canvas_update.hpp"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/event.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/hierarchy_changes.hpp"
#include "engine/object.hpp"
#include "engine/player_loop.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace lv::engine::ui {

namespace {

// What a canvas's last placement read and wrote: while the screen, the hierarchy and the values
// it left on the canvas's rectangle are the same, placing it again would change nothing.
struct Placement {
  const Canvas* canvas = nullptr;
  std::uint64_t hierarchy = 0;
  Vector2 screen, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector3 scale;
  Quaternion rotation;
  float scaleFactor = 0;
  // The world placement of the object above (a canvas is placed in world space).
  Vector3 parentPosition, parentScale;
  Quaternion parentRotation;
};

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

Placement PlacementOf(const Canvas* canvas, const RectTransform* rect, std::uint64_t hierarchy, Vector2 screen) {
  Placement p{canvas,
              hierarchy,
              screen,
              rect->anchorMin(),
              rect->anchorMax(),
              rect->pivot(),
              rect->anchoredPosition(),
              rect->sizeDelta(),
              rect->localScale(),
              rect->localRotation(),
              canvas->scaleFactor(),
              Vector3::zero(),
              Vector3::one(),
              Quaternion::identity()};
  if (const Transform* parent = rect->parent()) {
    p.parentPosition = parent->position();
    p.parentScale = parent->lossyScale();
    p.parentRotation = parent->rotation();
  }
  return p;
}

bool Same(const Placement& a, const Placement& b) {
  return a.canvas == b.canvas && a.hierarchy == b.hierarchy && Same(a.screen, b.screen) &&
         Same(a.anchorMin, b.anchorMin) && Same(a.anchorMax, b.anchorMax) && Same(a.pivot, b.pivot) &&
         Same(a.anchoredPosition, b.anchoredPosition) && Same(a.sizeDelta, b.sizeDelta) && Same(a.scale, b.scale) &&
         Same(a.rotation, b.rotation) && a.scaleFactor == b.scaleFactor && Same(a.parentPosition, b.parentPosition) &&
         Same(a.parentScale, b.parentScale) && Same(a.parentRotation, b.parentRotation);
}

// Objects marked for the pass, each once, in the order of their first mark. Where each was last
// put is indexed, so that a mark finds it without a walk of the list (an entry whose object is
// gone names none, whatever its address).
template <class T>
class MarkedList {
 public:
  void Add(T* item) {
    if (!item) return;
    const auto [it, added] = index_.try_emplace(item, list_.size());
    if (added || list_[it->second].Get() != item) {
      it->second = list_.size();
      list_.emplace_back(item);
    }
  }

  // Hands the marks to the pass (`out` comes empty and its room is kept for the next marks).
  void TakeInto(std::vector<Ref<T>>& out) {
    out.swap(list_);
    if (!index_.empty()) index_.clear();
  }

 private:
  std::vector<Ref<T>> list_;
  std::unordered_map<const T*, std::size_t> index_;
};

struct Registry {
  std::vector<Ref<Canvas>> canvases;
  // The last placement of each canvas the pass placed (dropped with the canvas's registration).
  std::vector<Placement> placements;
  // A canvas was registered or unregistered since the pass last dropped the placements of the
  // canvases gone.
  bool canvasesChanged = false;
  std::uint64_t graphicChanges = 0;
  std::vector<Ref<LayoutController>> controllers;
  MarkedList<RectTransform> dirtyLayouts;
  MarkedList<Graphic> dirtyGraphics;
  PlayerLoop* loop = nullptr;
  Connection connection;
  bool updating = false;
  // The pass's own lists, kept with their capacity from frame to frame (the pass does not nest).
  std::vector<Ref<Canvas>> passCanvases;
  std::vector<Ref<LayoutController>> passControllers;
  std::vector<Ref<RectTransform>> passMarked;
  std::vector<RectTransform*> passRoots;
  std::vector<Ref<RectTransform>> passRootRefs;
  std::vector<Ref<Graphic>> passGraphics;
};

Registry& registry() {
  static Registry r;
  return r;
}

// The pass runs in the LateUpdate phase of the current frame loop, after the behaviours'.
void EnsureHooked() {
  Registry& r = registry();
  PlayerLoop* loop = PlayerLoop::Current();
  if (!loop || (r.loop == loop && r.connection.Connected())) return;
  r.connection.Disconnect();
  r.connection = loop->AddPhaseHandler(LoopPhase::LateUpdate, [] { CanvasUpdateRegistry::PerformUpdate(); });
  r.loop = loop;
}

template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
  if (!item) return;
  for (const Ref<T>& r : list) {
    if (r.Get() == item) return;
  }
  list.emplace_back(item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return r.Get() == item || r == nullptr; });
}

// Whether one of the object's components of type T is active, walked in place (the pass asks it
// up the parents of every marked rectangle and of every root it lays out, each frame).
template <class T>
bool HasActiveLayoutPart(const Transform* t) {
  const GameObject* owner = t->gameObject();
  if (owner == nullptr) return false;
  for (int i = 0, n = owner->componentCount(); i < n; ++i) {
    if (auto* part = detail::CachedCast<T>(owner->GetComponentAt(i)); part != nullptr && part->IsActive()) return true;
  }
  return false;
}

bool HasEnabledLayoutGroup(const Transform* t) { return HasActiveLayoutPart<LayoutGroup>(t); }

bool HasEnabledController(const Transform* t) { return HasActiveLayoutPart<LayoutController>(t); }

RectTransform* LayoutRootOf(RectTransform* rect) {
  RectTransform* root = rect;
  for (Transform* p = rect->parent(); p; p = p->parent()) {
    // RectTransform is final: a compare of the type answers what a cast would.
    if (typeid(*p) != typeid(RectTransform)) break;
    auto* pr = static_cast<RectTransform*>(p);
    if (!HasEnabledLayoutGroup(pr)) break;
    root = pr;
  }
  return root;
}

int DepthOf(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

void CanvasUpdateRegistry::RegisterCanvas(Canvas* canvas) {
  AddUnique(registry().canvases, canvas);
  registry().canvasesChanged = true;
  EnsureHooked();
}

void CanvasUpdateRegistry::UnregisterCanvas(Canvas* canvas) {
  RemoveItem(registry().canvases, canvas);
  registry().canvasesChanged = true;
}

void CanvasUpdateRegistry::RegisterLayoutController(LayoutController* controller) {
  AddUnique(registry().controllers, controller);
  EnsureHooked();
}

void CanvasUpdateRegistry::UnregisterLayoutController(LayoutController* controller) {
  RemoveItem(registry().controllers, controller);
}

void CanvasUpdateRegistry::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->IsAlive()) return;
  registry().dirtyLayouts.Add(LayoutRootOf(rect));
  EnsureHooked();
}

void CanvasUpdateRegistry::MarkGraphicForRebuild(Graphic* graphic) {
  ++registry().graphicChanges;
  if (!graphic || !graphic->IsAlive()) return;
  registry().dirtyGraphics.Add(graphic);
  EnsureHooked();
}

std::uint64_t CanvasUpdateRegistry::GraphicChanges() { return registry().graphicChanges; }

bool CanvasUpdateRegistry::IsUpdating() { return registry().updating; }

void CanvasUpdateRegistry::PerformUpdate() {
  Registry& r = registry();
  if (r.updating) return;
  r.updating = true;
  struct Leave {
    Registry& r;
    ~Leave() { r.updating = false; }
  } leave{r};

  // Canvases first: the layouts below them depend on their size.
  if (std::erase_if(r.canvases, [](const Ref<Canvas>& c) { return c == nullptr; }) > 0) r.canvasesChanged = true;
  // A canvas whose screen, hierarchy, rectangle and parent's world placement are as its last
  // placement left them is not placed again (a nested canvas, which is not placed, is not asked
  // again either).
  const Vector2 screen = Canvas::ScreenSize();
  const std::uint64_t hierarchy = HierarchyChanges();
  if (r.canvasesChanged) {
    r.canvasesChanged = false;
    std::erase_if(r.placements, [&r](const Placement& p) {
      return std::none_of(r.canvases.begin(), r.canvases.end(), [&p](const Ref<Canvas>& c) { return c.Get() == p.canvas; });
    });
  }
  auto lastOf = [&r](const Canvas* c) {
    return std::find_if(r.placements.begin(), r.placements.end(), [c](const Placement& p) { return p.canvas == c; });
  };
  auto placed = [&](Canvas* c, RectTransform* rect) {
    const auto last = lastOf(c);
    return rect != nullptr && last != r.placements.end() && Same(*last, PlacementOf(c, rect, hierarchy, screen));
  };
  // The looks are reads only: while every canvas is as its placement left it, none is placed and
  // the list is not copied.
  const bool anyToPlace = std::any_of(r.canvases.begin(), r.canvases.end(), [&placed](const Ref<Canvas>& ref) {
    Canvas* c = ref.Get();
    return c != nullptr && c->IsActive() && !placed(c, c->rectTransform());
  });
  if (anyToPlace) {
    std::vector<Ref<Canvas>>& canvases = r.passCanvases;
    canvases.assign(r.canvases.begin(), r.canvases.end());
    for (const Ref<Canvas>& ref : canvases) {
      Canvas* c = ref.Get();
      if (!c || !c->IsActive()) continue;
      RectTransform* rect = c->rectTransform();
      if (placed(c, rect)) continue;
      try {
        c->UpdateScreenPlacement();
      } catch (const std::exception& e) {
        Debug::LogException(e);
        continue;
      }
      if (rect == nullptr) continue;
      const auto last = lastOf(c);
      if (last == r.placements.end()) {
        r.placements.push_back(PlacementOf(c, rect, hierarchy, screen));
      } else {
        *last = PlacementOf(c, rect, hierarchy, screen);
      }
    }
    canvases.clear();
  }

  // Layout roots: those marked dirty and those above controllers whose layout changed.
  std::vector<Ref<RectTransform>>& marked = r.passMarked;
  marked.clear();  // empty unless a pass before this one ended in an exception
  r.dirtyLayouts.TakeInto(marked);
  std::erase_if(r.controllers, [](const Ref<LayoutController>& c) { return c == nullptr; });
  std::vector<RectTransform*>& roots = r.passRoots;
  roots.clear();
  auto addRoot = [&roots](RectTransform* root) {
    if (root && root->gameObject()->activeInHierarchy() && HasEnabledController(root) &&
        std::find(roots.begin(), roots.end(), root) == roots.end()) {
      roots.push_back(root);
    }
  };
  for (const Ref<RectTransform>& m : marked) {
    if (RectTransform* rect = m.Get()) addRoot(LayoutRootOf(rect));
  }
  marked.clear();
  // Up to the rebuilds the pass only reads, so the controllers are walked in place.
  bool anyChanged = false;
  for (const Ref<LayoutController>& ref : r.controllers) {
    LayoutController* c = ref.Get();
    if (c && c->IsActive() && c->LayoutChangedSinceLastRebuild()) {
      anyChanged = true;
      if (RectTransform* rect = c->rectTransform()) addRoot(LayoutRootOf(rect));
    }
  }
  if (roots.empty()) {
    // Nothing to rebuild: only a controller that found a change has a state to remember (the
    // others' is the one they keep).
    if (anyChanged) {
      for (const Ref<LayoutController>& ref : r.controllers) {
        if (LayoutController* c = ref.Get(); c && c->IsActive()) c->RememberLayoutState();
      }
    }
  } else {
    // The rebuilds may add or remove controllers: the ones the pass found remember their state.
    std::vector<Ref<LayoutController>>& controllers = r.passControllers;
    controllers.assign(r.controllers.begin(), r.controllers.end());
    std::stable_sort(roots.begin(), roots.end(),
                     [](const RectTransform* a, const RectTransform* b) { return DepthOf(a) < DepthOf(b); });
    std::vector<Ref<RectTransform>>& rootRefs = r.passRootRefs;
    rootRefs.assign(roots.begin(), roots.end());
    roots.clear();
    for (const Ref<RectTransform>& root : rootRefs) {
      if (RectTransform* rect = root.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
    rootRefs.clear();
    for (const Ref<LayoutController>& ref : controllers) {
      if (LayoutController* c = ref.Get(); c && c->IsActive()) c->RememberLayoutState();
    }
    controllers.clear();
  }

  // Meshes of graphics marked dirty.
  std::vector<Ref<Graphic>>& graphics = r.passGraphics;
  graphics.clear();
  r.dirtyGraphics.TakeInto(graphics);
  for (const Ref<Graphic>& ref : graphics) {
    Graphic* g = ref.Get();
    if (!g || !g->IsActive()) continue;
    try {
      g->mesh();  // rebuilds when still dirty (or resized)
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  graphics.clear();
}

}  // namespace lv::engine::ui
