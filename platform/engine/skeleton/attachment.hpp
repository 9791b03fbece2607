#pragma once
// Attachments of the skeletal animation runtime: what a slot shows. Region and mesh attachments
// draw a rectangle of a texture with a material (their region); point attachments mark a place
// (effects and held objects follow them). Attachments are shared between skins; a change goes
// through a copy.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine {
class Material;
class Sprite;
class Texture2D;
}  // namespace lv::engine

namespace lv::engine::skeleton {

enum class AttachmentType { Region = 0, Mesh = 1, Point = 2 };

// Where a renderable attachment's pixels come from: a rectangle of a texture, in pixels, drawn with
// a material. A region of template data has no texture until one is given.
struct AtlasRegion {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<Material> material;
  Rect rect;
};

class Attachment {
 public:
  virtual ~Attachment() = default;
  const std::string& name() const { return name_; }
  virtual AttachmentType type() const = 0;
  // A copy with its own fields (the region is shared).
  virtual std::shared_ptr<Attachment> Copy() const = 0;
  bool IsRenderable() const { return type() != AttachmentType::Point; }

 protected:
  explicit Attachment(std::string name) : name_(std::move(name)) {}
  Attachment(const Attachment&) = default;

 private:
  std::string name_;
};

class RenderableAttachment : public Attachment {
 public:
  std::string path;
  Color color = Color::white();
  float width = 0;
  float height = 0;
  std::shared_ptr<AtlasRegion> region;
  // Set by remapping onto a sprite whose pivot is off centre: how far (in pixels) the picture's
  // pivot lies from its centre.
  Vector2 pivotOffset{0, 0};

 protected:
  using Attachment::Attachment;
  RenderableAttachment(const RenderableAttachment&) = default;
};

class RegionAttachment final : public RenderableAttachment {
 public:
  explicit RegionAttachment(std::string name) : RenderableAttachment(std::move(name)) {}
  AttachmentType type() const override { return AttachmentType::Region; }
  std::shared_ptr<Attachment> Copy() const override { return std::make_shared<RegionAttachment>(*this); }
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

class MeshAttachment final : public RenderableAttachment {
 public:
  explicit MeshAttachment(std::string name) : RenderableAttachment(std::move(name)) {}
  AttachmentType type() const override { return AttachmentType::Mesh; }
  std::shared_ptr<Attachment> Copy() const override { return std::make_shared<MeshAttachment>(*this); }
  // A linked copy: shares the parent's vertices and triangles, keeps its own region.
  std::shared_ptr<MeshAttachment> NewLinkedMesh() const;

  std::vector<float> vertices;
  std::vector<float> uvs;  // pairs in 0..1 of the region
  std::vector<int> triangles;
  // The mesh whose geometry a linked mesh uses; null for a mesh of its own.
  std::shared_ptr<const MeshAttachment> parentMesh;
};

class PointAttachment final : public Attachment {
 public:
  explicit PointAttachment(std::string name) : Attachment(std::move(name)) {}
  AttachmentType type() const override { return AttachmentType::Point; }
  std::shared_ptr<Attachment> Copy() const override { return std::make_shared<PointAttachment>(*this); }
  float x = 0, y = 0, rotation = 0;
};

// How a remapped clone takes over a sprite.
struct RemapOptions {
  bool premultiplyAlpha = false;
  // A mesh is cloned as a linked mesh of the template (else as a full copy).
  bool cloneMeshAsLinked = true;
  // Keep the template's width and height (else the sprite's own size in pixels).
  bool useOriginalRegionSize = false;
  // An off-centre pivot shifts the clone (pivotOffset).
  bool pivotShiftsVertices = true;
  // Keep the template's region scale (else the region attachment's scale becomes 1).
  bool useOriginalRegionScale = false;
};

// A clone of a template attachment showing the sprite: its region is the sprite's rectangle of the
// sprite's texture, drawn with a copy of `materialSource` whose "_MainTex" is that texture. A point
// attachment (or a null sprite) gives a plain copy.
std::shared_ptr<Attachment> GetRemappedClone(const Attachment& attachment, const std::shared_ptr<Sprite>& sprite,
                                             const Material& materialSource, const RemapOptions& options = {});

}  // namespace lv::engine::skeleton
