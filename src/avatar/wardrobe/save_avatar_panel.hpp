#pragma once
// SaveAvatarPanel (node SaveAvatar, opened from the wardrobe's share button): the player's avatar
// full size in one of four picture frames. A capture avatar hangs under the off-screen capture
// camera (TextureByCamera) with the frame in front of it; the edit view shows the camera's live
// picture, the left and right buttons cycle the frames, the emote panel inside the screen poses the
// capture avatar alone, the camera button copies the live picture into a still one, and the save
// button writes the camera's 1080 x 1920 picture to the gallery once the gallery allows it. The
// still picture of a capture goes back to the pool at the next capture and when the panel closes,
// as does the camera's target, whose object (the avatar and the frame with it) goes at closing.
// Main thread.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/pin_asset.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "core/photo_sprite.hpp"

class EmotionalPanel;

namespace lv::engine {
class Camera;
class RenderTexture;
class SpriteRenderer;
}  // namespace lv::engine

namespace Lumaville {

class AvatarFigure;

class SaveAvatarPanel : public NavigationNode {
 public:
  // The template of the capture avatar.
  static constexpr std::string_view avatarPath = "Prefabs/CharacterAnimator/CustomSkeletonCapture";
  // The avatar's local position relative to the capture camera.
  static constexpr lv::engine::Vector3 cameraOffset{-0.25f, -6.1f, 1};
  static constexpr float orthographicSize = 9;
  // The picture's width and height in pixels.
  static constexpr int textureWidth = 1080;
  static constexpr int textureHeight = 1920;
  static constexpr lv::engine::Vector3 avatarScale{2.2f, 2.2f, 2.2f};
  // The frame lies this far in front of the camera.
  static constexpr float frameDepth = 2;
  static constexpr std::array<std::string_view, 4> frameAvatarIds = {"frame_avatar_01", "frame_avatar_02",
                                                                      "frame_avatar_03", "frame_avatar_04"};
  static constexpr std::string_view kPermissionRequiredKey = "popup_permission_required";

  lv::engine::Ref<lv::engine::ui::Button> cameraButton;
  lv::engine::Ref<lv::engine::ui::Button> leftFrameButton;
  lv::engine::Ref<lv::engine::ui::Button> rightFrameButton;
  lv::engine::Ref<lv::engine::ui::Button> saveButton;
  lv::engine::Ref<lv::engine::ui::Button> emotionButton;
  lv::engine::Ref<lv::engine::ui::RawImage> editRawImage;
  lv::engine::Ref<lv::engine::ui::RawImage> saveRawImage;
  lv::engine::Ref<lv::engine::GameObject> editPopup;
  lv::engine::Ref<lv::engine::GameObject> savePopup;
  lv::engine::Ref<EmotionalPanel> emotionalPanel;
  lv::engine::Ref<lv::engine::Camera> renderCamera;
  // The still picture of the last capture (a pooled temporary).
  std::shared_ptr<lv::engine::RenderTexture> renderTexture;
  lv::engine::Ref<lv::engine::SpriteRenderer> frame;
  int currentFrame = 0;
  std::vector<PhotoSprite> frameList;
  // The capture avatar's figure.
  lv::engine::Ref<AvatarFigure> characterAnimator;
  Orvenic::Hollowmere::Addressable::PinAssetList<lv::services::content::Sprite> pinAssetList;

  void WhenOpen() override;
  void WhenClose() override;

  // Builds the capture scene once: the capture avatar in the player's look on its forward idle, the
  // frames loaded, the avatar under the capture camera and the first frame in front of it.
  static lv::engine::Task<void> InitFrameAvatar(lv::engine::Ref<SaveAvatarPanel> self);
  // "frame_avatar/" + id + ".png" for each frame id, in order.
  static std::vector<std::string> GetPaths();
  // The sprite drawn sliced over the whole picture, under the capture camera at the depth.
  void SetupSpriteToFullFrame(lv::engine::SpriteRenderer& spriteRenderer, PhotoSprite sprite, float depth);
  // Moves the counter and shows the frame at |counter mod frames|.
  void CalculateFrame(int plus);
  // The saving view with a still copy of the camera's picture.
  void ShowCaptuerImage();
  // With the gallery's permission, the camera's picture into the gallery (not awaited by its button).
  static lv::engine::Task<void> SaveIamge(lv::engine::Ref<SaveAvatarPanel> self);
  // The emote panel inside the screen, playing on the capture avatar.
  void OpenEmotePanel();
  void CloseShareAvatar();

  static lv::engine::GameObject* BuildTemplate();
  // The capture avatar's template: the world avatar with the world's lone figure beside it (the
  // avatar's doors), on no character.
  static lv::engine::GameObject* BuildCaptureAvatar();
  // The panel's and the capture avatar's templates (composition root).
  static void RegisterTemplate();

 private:
  void ReleaseStillPicture();
  // Stands the template's widgets where the screen shows them.
  static void LayOut(SaveAvatarPanel& panel);
};

}  // namespace Lumaville
