#include "engine/ui/canvas_update.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include "base/event.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/player_loop.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace lv::engine::ui {

namespace {

struct Registry {
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<LayoutController>> controllers;
  std::vector<Ref<RectTransform>> dirtyLayouts;
  std::vector<Ref<Graphic>> dirtyGraphics;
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
    auto* pr = dynamic_cast<RectTransform*>(p);
    if (!pr || !HasEnabledLayoutGroup(pr)) break;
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
  EnsureHooked();
}

void CanvasUpdateRegistry::UnregisterCanvas(Canvas* canvas) { RemoveItem(registry().canvases, canvas); }

void CanvasUpdateRegistry::RegisterLayoutController(LayoutController* controller) {
  AddUnique(registry().controllers, controller);
  EnsureHooked();
}

void CanvasUpdateRegistry::UnregisterLayoutController(LayoutController* controller) {
  RemoveItem(registry().controllers, controller);
}

void CanvasUpdateRegistry::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->IsAlive()) return;
  AddUnique(registry().dirtyLayouts, LayoutRootOf(rect));
  EnsureHooked();
}

void CanvasUpdateRegistry::MarkGraphicForRebuild(Graphic* graphic) {
  if (!graphic || !graphic->IsAlive()) return;
  AddUnique(registry().dirtyGraphics, graphic);
  EnsureHooked();
}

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
  std::erase_if(r.canvases, [](const Ref<Canvas>& c) { return c == nullptr; });
  std::vector<Ref<Canvas>>& canvases = r.passCanvases;
  canvases.assign(r.canvases.begin(), r.canvases.end());
  for (const Ref<Canvas>& ref : canvases) {
    Canvas* c = ref.Get();
    if (!c || !c->IsActive()) continue;
    try {
      c->UpdateScreenPlacement();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  canvases.clear();

  // Layout roots: those marked dirty and those above controllers whose layout changed.
  std::vector<Ref<RectTransform>>& marked = r.passMarked;
  marked.clear();  // empty unless a pass before this one ended in an exception
  marked.swap(r.dirtyLayouts);
  std::erase_if(r.controllers, [](const Ref<LayoutController>& c) { return c == nullptr; });
  std::vector<Ref<LayoutController>>& controllers = r.passControllers;
  controllers.assign(r.controllers.begin(), r.controllers.end());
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
  for (const Ref<LayoutController>& ref : controllers) {
    LayoutController* c = ref.Get();
    if (c && c->IsActive() && c->LayoutChangedSinceLastRebuild()) {
      if (RectTransform* rect = c->rectTransform()) addRoot(LayoutRootOf(rect));
    }
  }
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

  // Meshes of graphics marked dirty.
  std::vector<Ref<Graphic>>& graphics = r.passGraphics;
  graphics.clear();
  graphics.swap(r.dirtyGraphics);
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
