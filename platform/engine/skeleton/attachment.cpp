/*
 * Makes changed copies of attachments while leaving the original, and the region it shares with
 * other copies, untouched. The remapping picks the kind of clone first, then gives it a new region
 * and material, and last adjusts its size and pivot offset from the sprite.
 */
#include "engine/skeleton/attachment.hpp"

#include "engine/material.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"

namespace lv::engine::skeleton {

std::shared_ptr<MeshAttachment> MeshAttachment::NewLinkedMesh() const {
  auto linked = std::make_shared<MeshAttachment>(*this);
  auto self = std::make_shared<MeshAttachment>(*this);
  // The parent is a copy of this mesh, since a const method has no shared_ptr to itself to hand
  // out. Linking an already linked mesh reuses its parent, so links stay one level deep.
  linked->parentMesh = parentMesh ? parentMesh : std::shared_ptr<const MeshAttachment>(std::move(self));
  return linked;
}

std::shared_ptr<Attachment> GetRemappedClone(const Attachment& attachment, const std::shared_ptr<Sprite>& sprite,
                                             const Material& materialSource, const RemapOptions& options) {
  const auto* renderable = dynamic_cast<const RenderableAttachment*>(&attachment);
  if (!renderable || !sprite) return attachment.Copy();

  std::shared_ptr<RenderableAttachment> clone;
  if (const auto* mesh = dynamic_cast<const MeshAttachment*>(&attachment)) {
    clone = options.cloneMeshAsLinked ? mesh->NewLinkedMesh() : std::make_shared<MeshAttachment>(*mesh);
  } else {
    // The cast relies on region and mesh being the only renderable kinds; a new kind needs its own
    // branch before this one.
    auto region = std::make_shared<RegionAttachment>(static_cast<const RegionAttachment&>(attachment));
    if (!options.useOriginalRegionScale) {
      region->scaleX = 1;
      region->scaleY = 1;
    }
    clone = region;
  }
  auto material = std::make_shared<Material>(materialSource);
  material->SetMainTexture(sprite->texture());
  material->SetFloat("_StraightAlphaInput", options.premultiplyAlpha ? 0.f : 1.f);
  auto region = std::make_shared<AtlasRegion>();
  region->name = sprite->name;
  region->texture = sprite->texture();
  region->material = std::move(material);
  region->rect = sprite->rect();
  clone->region = std::move(region);
  if (!options.useOriginalRegionSize) {
    clone->width = sprite->rect().width;
    clone->height = sprite->rect().height;
  }
  if (options.pivotShiftsVertices) {
    const Vector2 centre{sprite->rect().width / 2, sprite->rect().height / 2};
    const Vector2 pivot = sprite->pivot();
    // A 100 x 60 sprite with its pivot at (50, 0) gives (0, -30).
    clone->pivotOffset = {pivot.x - centre.x, pivot.y - centre.y};
  }
  return clone;
}

}  // namespace lv::engine::skeleton
