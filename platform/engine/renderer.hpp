#pragma once
// Renderers: how an object is drawn among the others (enabled flag, sorting layer and order) and
// with which materials. Headless: nothing is drawn; what would be drawn stays readable as data.
//
// Materials: `sharedMaterials()` are the materials as assigned (shared with whoever else uses
// them); `material()` gives the renderer's own copy of the first one, made on first use and kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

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

 protected:
  Renderer() = default;
  Renderer(const Renderer&) = default;

 private:
  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  std::shared_ptr<Material> ownMaterial_;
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

 private:
  Vector2 size_{0, 0};
};

class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
};

}  // namespace lv::engine
