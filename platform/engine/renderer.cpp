#include "engine/renderer.hpp"

#include "engine/material.hpp"
#include "engine/sprite.hpp"

namespace lv::engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  ownMaterial_.reset();
  if (sharedMaterials_.empty()) {
    sharedMaterials_.push_back(std::move(material));
  } else {
    sharedMaterials_.front() = std::move(material);
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  ownMaterial_.reset();
  sharedMaterials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::material() {
  if (ownMaterial_) return ownMaterial_;
  auto shared = sharedMaterial();
  if (!shared) return nullptr;
  ownMaterial_ = std::make_shared<Material>(*shared);
  ownMaterial_->name = shared->name + " (Instance)";
  sharedMaterials_.front() = ownMaterial_;
  return ownMaterial_;
}

Vector2 SpriteRenderer::size() const {
  if (drawMode == SpriteDrawMode::Simple) return sprite ? sprite->boundsSize() : Vector2{0, 0};
  return size_;
}

}  // namespace lv::engine
