#pragma once
// Renderers: how an object is drawn among the others (enabled flag, sorting layer and order) and
// with which materials. Headless: nothing is drawn; what would be drawn stays readable as data.
//
// Materials: `sharedMaterials()` are the materials as assigned (shared with whoever else uses
// them); `material()` gives the renderer's own copy of the first one, made on first use and kept;
// `materials()` the renderer's own copies of every slot, likewise.
//
// Bounds: the world box around what the renderer draws: a MeshRenderer's mesh is its object's
// MeshFilter's, a SkinnedMeshRenderer has its own, a SpriteRenderer's is its drawn size around
// its object. Nothing to draw gives a box of size zero at the object's position.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/mesh.hpp"

namespace lv::engine {

class Material;
class Sprite;

class Renderer : public Component {
 public:
  bool enabled = true;
  int sortingLayerID = 0;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The renderer's own copy of the first shared material (null when there is none); made once and
  // assigned in place of the shared one.
  std::shared_ptr<Material> material();
  bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
  // The renderer's own copies of every shared material, made once (for the slots not copied yet)
  // and assigned in their place.
  std::vector<std::shared_ptr<Material>> materials();
  // The copies materials() and material() made so far, in slot order.
  std::vector<std::shared_ptr<Material>> ownMaterials() const;

  virtual Bounds bounds() const;

 protected:
  Renderer() = default;
  Renderer(const Renderer&) = default;

 private:
  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  std::shared_ptr<Material> ownMaterial_;
  std::vector<bool> ownSlots_;
};

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer final : public Cloneable<SpriteRenderer, Renderer> {
 public:
  SpriteRenderer() = default;
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // The drawn size in world units; in Simple mode it follows the sprite.
  Vector2 size() const;
  void SetSize(Vector2 size) { size_ = size; }
  Bounds bounds() const override;

 private:
  Vector2 size_{0, 0};
};

class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
  Bounds bounds() const override;
};

// A renderer of a mesh that a skeleton deforms (headless: drawn as its mesh stands).
class SkinnedMeshRenderer final : public Cloneable<SkinnedMeshRenderer, Renderer> {
 public:
  SkinnedMeshRenderer() = default;
  std::shared_ptr<Mesh> sharedMesh;
  Bounds bounds() const override;
};

}  // namespace lv::engine
