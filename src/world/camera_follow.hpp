#pragma once
// CameraFollow: the main scene's follow camera. A camera with its rig follows the local
// character; a second camera (UICamera) renders the HUD. Made once under the main-scene controller
// from the template "Prefabs/CameraFollow" and bound again to each new character.
#include "engine/component.hpp"

namespace lv::engine {
class Camera;
class Transform;
class VirtualCamera;
}  // namespace lv::engine

namespace Lumaville {

class CameraFollow : public lv::engine::Behaviour {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/CameraFollow";

  lv::engine::Camera* mainCamera = nullptr;
  lv::engine::Camera* UICamera = nullptr;
  lv::engine::VirtualCamera* virtualCamera = nullptr;

  // Binds the rig to the character: it follows it from its next frame, without damping at first.
  void Init(lv::engine::Transform* mainCharacter);
  // The character the camera follows (null before Init).
  lv::engine::Transform* Target() const;

  // The template under kTemplatePath (composition root).
  static void RegisterTemplate();
};

}  // namespace Lumaville
