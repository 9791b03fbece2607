#pragma once
// Graphic, the base of the drawn widgets (Image, RawImage, Text): a colour, a material name, a
// pointer-target flag and a mesh kept as data. The mesh is built by OnPopulateMesh and then passed
// through every enabled mesh modifier on the object (BaseMeshEffect), in component order; nothing
// is drawn, but a test can read the vertices a modifier produced.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine::ui {

class Canvas;

// One vertex of a widget mesh.
struct UIVertex {
  Vector3 position;
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0, uv1, uv2, uv3;

  static UIVertex simpleVert() { return {}; }
};

// A built mesh: vertices and the triangles' vertex indices (three per triangle).
struct UiMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

// The builder a graphic fills and its modifiers rewrite.
class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  void AddVert(Vector3 position, Color32 color, Vector4 uv0);
  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  void AddTriangle(int i0, int i1, int i2);
  // Four corners in order; two triangles (0, 1, 2) and (2, 3, 0).
  void AddUIVertexQuad(const UIVertex quad[4]);
  // Three vertices per triangle, appended as they are.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
  // Every triangle's three vertices in index order (the stream a modifier rewrites).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  // Throws std::out_of_range for an index outside [0, currentVertCount).
  void PopulateUIVertex(UIVertex& vertex, int index) const;
  void SetUIVertex(const UIVertex& vertex, int index);
  void FillMesh(UiMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
  }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

// A component that rewrites the mesh of the graphic on its object.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vertices) = 0;
};

class Graphic : public UIBehaviour {
 public:
  Color color() const { return color_; }
  void SetColor(Color value);
  // Whether pointer raycasts can hit this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // The material by name (a built-in path such as "Shaders/UIGrayscale"); empty for the default.
  const std::string& material() const { return material_; }
  void SetMaterial(std::string name);

  // The renderer's own tint and alpha (what Toggle and the transitions fade), kept apart from
  // color(); changes are immediate (there is no fade over time).
  void CrossFadeAlpha(float alpha, float duration = 0, bool ignoreTimeScale = true);
  void CrossFadeColor(Color target, float duration = 0, bool ignoreTimeScale = true, bool useAlpha = false);
  float canvasRendererAlpha() const { return rendererColor_.a; }
  Color canvasRendererColor() const { return rendererColor_; }

  // The nearest canvas above (or on) this object, or null.
  Canvas* canvas() const;
  // What a viewer would see: active and enabled under enabled canvases, with an alpha above zero
  // once the colour, the renderer alpha and the canvas groups' alpha are multiplied.
  float VisibleAlpha() const;
  bool IsVisible() const;

  // Marks the mesh and the layout around the graphic for the next UI pass.
  void SetAllDirty();
  void SetLayoutDirty();
  void SetVerticesDirty();
  void SetMaterialDirty() { SetVerticesDirty(); }

  // Builds the mesh now: OnPopulateMesh, then each enabled modifier on the object in order.
  void Rebuild();
  // The mesh, rebuilt first when it was marked dirty or the rectangle changed since it was built.
  const UiMesh& mesh();
  // Number of times the mesh was built.
  int meshBuildCount() const { return meshBuilds_; }

  // Whether a pointer at the screen point may hit this graphic: every raycast filter above it
  // (canvas groups up to one that ignores its parents, masks) lets it through.
  virtual bool Raycast(Vector2 screenPoint, const Ref<Camera>& eventCamera) const;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other);

  // Fills the builder with the graphic's geometry: by default one quad over the rectangle in the
  // graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vertices);
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_ = Color::white();
  Color rendererColor_ = Color::white();
  bool raycastTarget_ = true;
  std::string material_;
  UiMesh mesh_;
  Rect builtRect_;
  bool meshDirty_ = true;
  int meshBuilds_ = 0;
};

// A mesh modifier that is enabled and disabled like any behaviour; the graphic rebuilds when
// either happens.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
 public:
  Graphic* graphic() const { return GetComponent<Graphic>(); }

 protected:
  BaseMeshEffect() = default;
  BaseMeshEffect(const BaseMeshEffect&) = default;
  void OnEnable() override;
  void OnDisable() override;
};

// Sets a rectangle's four corners in local space: lower-left, upper-left, upper-right, lower-right.
void QuadOver(const Rect& r, Color32 color, UIVertex out[4]);

}  // namespace lv::engine::ui
