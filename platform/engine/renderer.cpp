/*
 * Works out the world boxes of the renderers and manages their material slots. A slot holds a
 * shared material until material() or materials() puts a copy there, and ownSlots_ records which
 * slots hold such copies, so later calls return the same ones. Assigning shared materials forgets
 * those records, so the next request copies afresh.
 */
#include "engine/renderer.hpp"

#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/sprite.hpp"
#include "engine/transform.hpp"

namespace lv::engine {

namespace {

// The world box around a local box under a transform.
Bounds WorldBounds(const Transform* t, const Bounds& local) {
  if (!t) return local;
  const Vector3 lo = local.min();
  const Vector3 hi = local.max();
  // Starts as a zero-size box on the lowest corner and grows over the other seven. All eight are
  // needed because a rotation can make any of them the extreme one. The bits of i choose the axes:
  // i = 5 (binary 101) takes hi.x, lo.y, hi.z.
  Bounds world(t->TransformPoint(lo), Vector3{0, 0, 0});
  for (int i = 1; i < 8; ++i) {
    world.Encapsulate(t->TransformPoint(Vector3{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  }
  return world;
}

Bounds MeshBounds(const Transform* t, const Mesh* mesh) {
  if (!mesh || mesh->vertices().empty()) return Bounds(t ? t->position() : Vector3{0, 0, 0}, Vector3{0, 0, 0});
  return WorldBounds(t, mesh->bounds());
}

}  // namespace

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  ownMaterial_.reset();
  ownSlots_.clear();
  if (sharedMaterials_.empty()) {
    sharedMaterials_.push_back(std::move(material));
  } else {
    sharedMaterials_.front() = std::move(material);
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  ownMaterial_.reset();
  ownSlots_.clear();
  sharedMaterials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::material() {
  if (ownMaterial_) return ownMaterial_;
  auto shared = sharedMaterial();
  if (!shared) return nullptr;
  ownMaterial_ = std::make_shared<Material>(*shared);
  ownMaterial_->name = shared->name + " (Instance)";
  sharedMaterials_.front() = ownMaterial_;
  // Slot 0 may be copied before materials() has ever sized the flags. Flags that exist already are
  // kept, since they mark other slots' copies.
  if (ownSlots_.empty()) ownSlots_.resize(sharedMaterials_.size(), false);
  ownSlots_.front() = true;
  return ownMaterial_;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  // Matches the flags to the slots; added ones start as not copied. Null slots stay null and
  // unflagged.
  ownSlots_.resize(sharedMaterials_.size(), false);
  for (std::size_t i = 0; i < sharedMaterials_.size(); ++i) {
    if (ownSlots_[i] || !sharedMaterials_[i]) continue;
    auto copy = std::make_shared<Material>(*sharedMaterials_[i]);
    copy->name = sharedMaterials_[i]->name + " (Instance)";
    sharedMaterials_[i] = copy;
    ownSlots_[i] = true;
    // Keeps material() and materials() agreeing on the copy in slot 0.
    if (i == 0) ownMaterial_ = copy;
  }
  return sharedMaterials_;
}

std::vector<std::shared_ptr<Material>> Renderer::ownMaterials() const {
  std::vector<std::shared_ptr<Material>> own;
  for (std::size_t i = 0; i < ownSlots_.size() && i < sharedMaterials_.size(); ++i) {
    if (ownSlots_[i] && sharedMaterials_[i]) own.push_back(sharedMaterials_[i]);
  }
  return own;
}

Bounds Renderer::bounds() const {
  const Transform* t = transform();
  return Bounds(t ? t->position() : Vector3{0, 0, 0}, Vector3{0, 0, 0});
}

Bounds MeshRenderer::bounds() const {
  const GameObject* go = gameObject();
  const MeshFilter* filter = go ? go->GetComponent<MeshFilter>() : nullptr;
  return MeshBounds(transform(), filter ? filter->sharedMesh.get() : nullptr);
}

Bounds SkinnedMeshRenderer::bounds() const { return MeshBounds(transform(), sharedMesh.get()); }

Bounds SpriteRenderer::bounds() const {
  const Transform* t = transform();
  const Vector2 drawn = size();
  // A flat box centred on the object's origin, with no depth before the transform is applied.
  return WorldBounds(t, Bounds(Vector3{0, 0, 0}, Vector3{drawn.x, drawn.y, 0}));
}

Vector2 SpriteRenderer::size() const {
  if (drawMode == SpriteDrawMode::Simple) return sprite ? sprite->boundsSize() : Vector2{0, 0};
  return size_;
}

}  // namespace lv::engine
