#pragma once
// CameraControl: the camera control of a segment, which takes the touches no world object took.
#include "engine/component.hpp"

namespace Lumaville {

class CameraControl : public lv::engine::Behaviour {
 public:
  // A touch began on the world with no object taking it (or on a tapped object).
  virtual void MouseDownCamera() {}
  // The touch that began outside the joystick ended.
  virtual void MouseUpCamera() {}
};

}  // namespace Lumaville
