#pragma once
// CameraMode: the photo mode, the panel of Node::CameraMode (its main-game message CameraMode;
// closing it sends Playing). The capture button takes a picture of the screen at the end of the
// frame: the picture is shown through the off-screen camera's render target, 900 units high with
// its width in proportion, and the selfie spots are checked behind the clear overlay. A frame and
// stickers decorate it; the save button, with the gallery's permission, copies the stickers onto
// the picture object (the last placed on top) and saves the camera's picture to the gallery. The
// names above the characters can be hidden while the mode is open. Every capture raises
// OnCapturePhoto. The render target of a capture goes back to the pool when the next capture
// takes one and when the mode closes. Main thread.
#include <memory>
#include <string_view>

#include "base/event.hpp"
#include "core/photo_sprite.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "world/photo/camera_mode_frame.hpp"
#include "world/photo/camera_mode_sticker.hpp"
#include "world/photo/photo_selfies.hpp"
#include "world/photo/render_photo_camera_mode.hpp"

namespace lv::engine {
class Camera;
class GameObject;
class RectTransform;
namespace ui {
class Button;
class RawImage;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class CameraMode : public NavigationNode {
 public:
  // The rendering layer of the name labels above the characters.
  static constexpr std::string_view layerName = "NameText";
  // The shown picture's height in interface units, and the frame border added to it in pixels.
  static constexpr float DefaultHeight = 900;
  static constexpr float FrameSize = 80;
  static constexpr std::string_view kPermissionRequiredKey = "popup_permission_required";

  lv::engine::Ref<lv::engine::ui::Button> captureScreenButton;
  lv::engine::Ref<lv::engine::ui::Button> saveImageButton;
  lv::engine::Ref<lv::engine::ui::Button> hideNameButton;
  lv::engine::Ref<lv::engine::ui::Button> emotionalButton;
  lv::engine::Ref<lv::engine::ui::Button> closePhotoFrameUIButton;
  lv::engine::Ref<lv::engine::ui::RawImage> rawImage;
  lv::engine::Ref<lv::engine::RectTransform> photoFrame;
  lv::engine::Ref<lv::engine::GameObject> cameraUI;
  lv::engine::Ref<lv::engine::GameObject> photoUI;
  // The selfie spots, made as the photo mode first opens; none when the world was handed no maker.
  std::unique_ptr<PhotoSelfies> selfies;
  RenderPhotoCameraMode renderPhotoCameraMode;
  CameraModeFrame cameraModeFrame;
  CameraModeSticker cameraModeSticker;
  lv::engine::Ref<lv::engine::Camera> renderCamera;
  lv::engine::Ref<lv::engine::Camera> uiCamera;
  // Interface units per screenshot pixel of the shown picture.
  float ratio = 1;
  bool isHideName = false;

  // Raised at every capture (the selfie quests listen).
  static lv::Event<>& OnCapturePhoto();

  MainGameMessage NodeMessage() const override { return MainGameMessage::CameraMode; }
  void WhenOpen() override;
  void WhenClose() override;

  void OnClickCapture();
  void OnCapScreenComplete(lv::engine::Camera* camera);
  // Started by the save button without waiting (a failure is an unobserved task failure).
  static lv::engine::Task<void> OnClickSaveImage(lv::engine::Ref<CameraMode> self);
  // Each placed sticker onto the picture object, from the last placed to the first, a frame each.
  static lv::engine::Task<void> ApplyStickerToPhoto(lv::engine::Ref<CameraMode> self);
  // The emote panel on top, so that the character can pose.
  void OpenEmotePanel();
  void OnSelectFrame(const PhotoSprite& sprite);
  // Hides or shows the name labels (the UI camera's "NameText" layer).
  void ToggleVisibilityNameText();
  void SetActiveCloseButton(bool isActive);
  // The global tap effects.
  void ToggleUnwantedOnScreen(bool enabled);

  static lv::engine::GameObject* BuildTemplate();
  // The panel's template (composition root).
  static void RegisterTemplate();
};

}  // namespace Lumaville
