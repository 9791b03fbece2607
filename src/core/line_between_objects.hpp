#pragma once
// LineBetweenObjects: an image stretched as a line between two rectangles of the same parent.
// Every frame (LateUpdate, after the ends have moved) the line's rectangle is centred between the
// ends, as long as their distance and `sizeWidth` thick, turned about z towards the second end;
// while an end is missing or inactive the image is disabled and the line stays where it was.
// All three rectangles are read and written in local coordinates.
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"

namespace Lumaville::Tools {

class LineBetweenObjects : public lv::engine::Cloneable<LineBetweenObjects> {
 public:
  lv::engine::Ref<lv::engine::RectTransform> object1;
  lv::engine::Ref<lv::engine::RectTransform> object2;
  // The line's image; only its enabled flag is used, so any behaviour (the image widget) will do.
  lv::engine::Ref<lv::engine::Behaviour> image;
  // The line's rectangle; the rectangle of this object when not set.
  lv::engine::Ref<lv::engine::RectTransform> rectTransform;
  float sizeWidth = 5;

  // One frame's work (see the header note).
  void UpdateLine();

  // The rotation about z, in degrees, of the line from `from` to `to`: atan(dy / dx), so swapped
  // ends give the same line; 90 for a vertical line (dx = 0); 0 when both ends are one point.
  static float AngleDegrees(lv::engine::Vector3 from, lv::engine::Vector3 to);

 protected:
  void LateUpdate() override { UpdateLine(); }
};

}  // namespace Lumaville::Tools
