#pragma once
// Image: a sprite by name, tinted, possibly filled; a graphic as data (RawImage is in raw_image.hpp).
// A filled image trims its quad along the fill for the horizontal and vertical methods; the radial
// methods keep the whole quad (only the fill amount is kept for them).
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/raw_image.hpp"

namespace lv::engine::ui {

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins by method (the int fillOrigin takes these values).
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin180 { Bottom, Left, Top, Right };
  enum class Origin360 { Bottom, Right, Top, Left };

  // The sprite's name (a content address or an atlas entry "{atlas}[{sprite}]"); empty for none.
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name);
  bool hasSprite() const { return !sprite_.empty(); }

  Type type() const { return type_; }
  void SetType(Type value);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod value);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int value);
  // Clamped to [0, 1].
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float value);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool value);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);

 protected:
  void OnPopulateMesh(VertexHelper& vertices) override;

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
};

}  // namespace lv::engine::ui
