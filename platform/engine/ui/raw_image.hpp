#pragma once
// RawImage: a graphic that shows a texture, either by name (a content texture the picture source
// resolves) or as a texture object the game made: a render target a camera draws into, or a
// picture (Texture2D). One of the two is shown at a time: setting either forgets the other. The
// object is shared, not copied, so what a camera renders into its target later is what the image
// shows then.
#include <memory>
#include <string>

#include "engine/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace lv::engine::ui {

class RawImage : public Cloneable<RawImage, Graphic> {
 public:
  // The texture's name; empty for none (and while a texture object is shown).
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string name);

  // The texture object shown; null for none (and while a name is shown).
  const std::shared_ptr<Texture>& textureObject() const { return textureObject_; }
  void SetTextureObject(std::shared_ptr<Texture> texture);
  bool hasTexture() const { return textureObject_ != nullptr || !texture_.empty(); }
  // The texture object's size in pixels; (0, 0) without one.
  Vector2 textureSize() const;

  // The part of the texture shown, in texture coordinates.
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect value);

 protected:
  void OnPopulateMesh(VertexHelper& vertices) override;

 private:
  std::string texture_;
  std::shared_ptr<Texture> textureObject_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace lv::engine::ui
