/*
 * Builds the mesh of a drawable widget and answers whether it can be seen and hit. Changes mark
 * the mesh dirty and queue an active widget; Rebuild lets OnPopulateMesh fill a VertexHelper,
 * passes it through the mesh modifiers on the same object and stores the result, and mesh()
 * triggers that on demand when the stored one is out of date. Visibility and raycasts are worked
 * out by walking up the parents on each call.
 */
#include "engine/ui/graphic.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_update.hpp"

namespace lv::engine::ui {

// ---- VertexHelper -----------------------------------------------------------------------------

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  vertices_.push_back(v);
}

void VertexHelper::AddTriangle(int i0, int i1, int i2) {
  indices_.push_back(i0);
  indices_.push_back(i1);
  indices_.push_back(i2);
}

// The two triangles share the first and third corners: with 4 vertices already present they are 4,
// 5, 6 and 6, 7, 4.
void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
  const int start = currentVertCount();
  for (int i = 0; i < 4; ++i) vertices_.push_back(quad[i]);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  const int start = currentVertCount();
  for (const UIVertex& v : stream) vertices_.push_back(v);
  // A tail of one or two vertices is stored but gets no triangle: 7 vertices give two triangles.
  for (int i = 0; i + 2 < static_cast<int>(stream.size()); i += 3) AddTriangle(start + i, start + i + 1, start + i + 2);
}

// Undoes the sharing of vertices: a quad with 4 vertices and 6 indices comes out as 6 vertices.
// Indices outside the vertex list are skipped, as AddTriangle does not check them.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  for (int index : indices_) {
    if (index >= 0 && index < currentVertCount()) stream.push_back(vertices_[static_cast<std::size_t>(index)]);
  }
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int index) const {
  if (index < 0 || index >= currentVertCount()) {
    throw std::out_of_range("vertex index " + std::to_string(index) + " outside 0.." +
                            std::to_string(currentVertCount()));
  }
  vertex = vertices_[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
  if (index < 0 || index >= currentVertCount()) {
    throw std::out_of_range("vertex index " + std::to_string(index) + " outside 0.." +
                            std::to_string(currentVertCount()));
  }
  vertices_[static_cast<std::size_t>(index)] = vertex;
}

void QuadOver(const Rect& r, Color32 color, UIVertex out[4]) {
  const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                              {r.xMax(), r.yMin(), 0}};
  const Vector4 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    out[i] = UIVertex{};
    out[i].position = corners[i];
    out[i].color = color;
    out[i].uv0 = uvs[i];
  }
}

// ---- Graphic ----------------------------------------------------------------------------------

Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other),
      color_(other.color_),
      rendererColor_(other.rendererColor_),
      raycastTarget_(other.raycastTarget_),
      material_(other.material_) {}

void Graphic::SetColor(Color value) {
  // The color goes into the vertices, so a change costs a rebuild; an equal value is dropped here.
  if (color_.r == value.r && color_.g == value.g && color_.b == value.b && color_.a == value.a) return;
  color_ = value;
  SetVerticesDirty();
}

void Graphic::SetMaterial(std::string name) {
  if (material_ == name) return;
  material_ = std::move(name);
  SetMaterialDirty();
}

// The target applies at once, whatever the duration. The renderer color is kept outside the mesh,
// so no rebuild is queued; VisibleAlpha multiplies it in.
void Graphic::CrossFadeAlpha(float alpha, float, bool) { rendererColor_.a = alpha; }

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
  rendererColor_.r = target.r;
  rendererColor_.g = target.g;
  rendererColor_.b = target.b;
  if (useAlpha) rendererColor_.a = target.a;
}

Canvas* Graphic::canvas() const {
  for (const Transform* t = transform(); t; t = t->parent()) {
    if (auto* c = t->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

float Graphic::VisibleAlpha() const {
  if (!IsActive()) return 0;
  bool underCanvas = false;
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (const Canvas* c : t->GetComponents<Canvas>()) {
      // A disabled canvas at any level above hides the graphic, not just the nearest one.
      if (!c->enabled()) return 0;
      underCanvas = true;
    }
  }
  if (!underCanvas) return 0;
  return color_.a * rendererColor_.a * CanvasGroup::AlphaAt(transform());
}

bool Graphic::IsVisible() const { return VisibleAlpha() > 0; }

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
}

void Graphic::SetLayoutDirty() {
  if (auto* rect = dynamic_cast<RectTransform*>(transform())) CanvasUpdateRegistry::MarkLayoutForRebuild(rect);
}

void Graphic::SetVerticesDirty() {
  // The flag is set for an inactive graphic too, so its mesh is rebuilt the next time mesh() is
  // asked for.
  meshDirty_ = true;
  if (IsActive()) CanvasUpdateRegistry::MarkGraphicForRebuild(this);
}

void Graphic::Rebuild() {
  VertexHelper vh;
  OnPopulateMesh(vh);
  GameObject* go = gameObject();
  // Collected as Refs before any runs, since a modifier may add or destroy components. They run in
  // component order, each working on the previous one's result; after one throws a standard
  // exception, the next goes on with the vertices as it left them.
  std::vector<Ref<Component>> modifiers;
  for (int i = 0; i < go->componentCount(); ++i) {
    Component* c = go->GetComponentAt(i);
    if (!dynamic_cast<IMeshModifier*>(c)) continue;
    if (auto* b = c->AsBehaviour(); b && !b->isActiveAndEnabled()) continue;
    modifiers.emplace_back(c);
  }
  for (const Ref<Component>& ref : modifiers) {
    Component* c = ref.Get();
    if (!c) continue;
    try {
      dynamic_cast<IMeshModifier*>(c)->ModifyMesh(vh);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  vh.FillMesh(mesh_);
  const RectTransform* rect = dynamic_cast<const RectTransform*>(transform());
  // Remembered so mesh() can tell when the rectangle has changed since, even if nothing marked the
  // graphic dirty.
  builtRect_ = rect ? rect->rect() : Rect::zero();
  meshDirty_ = false;
  ++meshBuilds_;
}

const UiMesh& Graphic::mesh() {
  const RectTransform* rect = dynamic_cast<const RectTransform*>(transform());
  const Rect now = rect ? rect->rect() : Rect::zero();
  if (meshDirty_ || !(now == builtRect_)) Rebuild();
  return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vertices) {
  vertices.Clear();
  const RectTransform* rect = dynamic_cast<const RectTransform*>(transform());
  UIVertex quad[4];
  QuadOver(rect ? rect->rect() : Rect::zero(), Color32(color_), quad);
  vertices.AddUIVertexQuad(quad);
}

// Asks the filters on the object and its parents whether the point may hit; it does not test the
// rectangle itself. Above an object with a group that ignores parent groups, further groups are
// skipped, but other filters there can still reject the point.
bool Graphic::Raycast(Vector2 screenPoint, const Ref<Camera>& eventCamera) const {
  bool groupsDone = false;
  for (const Transform* t = transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    bool stopGroups = false;
    for (int i = 0; i < go->componentCount(); ++i) {
      Component* c = go->GetComponentAt(i);
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
      if (!filter) continue;
      if (auto* b = c->AsBehaviour(); b && !b->enabled()) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        if (groupsDone) continue;
        if (!group->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        // Takes effect after this object's loop, so another group on the same object is still
        // asked.
        stopGroups = stopGroups || group->ignoreParentGroups();
        continue;
      }
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
    groupsDone = groupsDone || stopGroups;
  }
  return true;
}

void Graphic::OnEnable() {
  meshDirty_ = true;
  SetAllDirty();
}

void Graphic::OnDisable() {
  meshDirty_ = true;
  SetLayoutDirty();
}

// ---- BaseMeshEffect ---------------------------------------------------------------------------

void BaseMeshEffect::OnEnable() {
  // Turning an effect on or off changes which modifiers Rebuild collects, so the mesh has to be
  // made again.
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace lv::engine::ui
