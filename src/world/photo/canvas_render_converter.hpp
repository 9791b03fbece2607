#pragma once
// CanvasRenderConverter: puts its object's canvas into a render mode when it starts (overlay, the
// screen through a camera, or the world) and switches it on request. The camera of the screen
// mode is the default camera: the one set, else the camera of the object named cameraName, else
// the main camera. A switch to the mode the canvas is in already changes nothing.
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/canvas.hpp"

namespace lv::engine {
class Camera;
}  // namespace lv::engine

namespace Lumaville {

class CanvasRenderConverter : public lv::engine::Cloneable<CanvasRenderConverter, lv::engine::Behaviour> {
 public:
  lv::engine::ui::RenderMode defaultRenderMode = lv::engine::ui::RenderMode::ScreenSpaceOverlay;
  std::string cameraName;
  lv::engine::Ref<lv::engine::Camera> defaultCamera;
  float defaultDistance = 10;
  lv::engine::Ref<lv::engine::ui::Canvas> canvas;

  void ChangeToScreenSpaceOverlay();
  // Nothing when the canvas shows the screen through a camera already.
  void ChangeToScreenSpaceCamera(lv::engine::Camera* targetCamera, float distance);
  void ChangeToWorldSpace();
  void SetToDefaultRenderMode();

 protected:
  void Start() override;
};

}  // namespace Lumaville
