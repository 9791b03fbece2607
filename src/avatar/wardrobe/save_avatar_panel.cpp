/*
 * Builds an off-screen capture scene when the panel opens and takes it apart when it closes.
 * WhenOpen binds the buttons and starts InitFrameAvatar, which makes the avatar, loads the frame
 * sprites, puts both before the capture camera and shows the camera's target texture in the edit
 * view. The button handlers and WhenClose share renderCamera, characterAnimator and frame;
 * renderCamera stays null until the frame load has ended. The tasks hold the panel through a Ref
 * and test it again after each wait, because the panel can go away meanwhile.
 */
#include "avatar/wardrobe/save_avatar_panel.hpp"
#include "avatar/avatar_doors.hpp"
#include "avatar/avatar_town.hpp"
#include "ui_state/navigator_state.hpp"

#include <cstdlib>
#include <exception>
#include <functional>
#include <utility>

#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/emotes/emotional_panel.hpp"
#include "avatar/view/avatar_figure.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "content/addressable_helper.hpp"
#include "core/export_file.hpp"
#include "data/default_animation.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/graphics.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/renderer.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/raw_image.hpp"
#include "player/player_data.hpp"
#include "services/content/content_system.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "core/texture_by_camera.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using ::Orvenic::Hollowmere::Avatar::AvatarManager;
using ::Orvenic::Hollowmere::Avatar::AvatarTemplates;

void PlayForwardIdle(AvatarFigure& animator) {
  const std::string idle = DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None);
  // An empty id means there is no default idle to play; the figure then keeps whatever it is
  // doing.
  if (!idle.empty()) animator.PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Skipped, true, false);
}

// The frame sprites of the content keys that loaded, in the order of the keys.
lv::engine::Task<std::vector<PhotoSprite>> LoadFrames(lv::engine::Ref<SaveAvatarPanel> self) {
  std::vector<PhotoSprite> sprites;
  if (!self) co_return sprites;
  // Without a content system the list comes back empty, and the picture is later shown without a
  // frame.
  if (lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("The avatar frames cannot load: no content system");
    co_return sprites;
  }
  const std::vector<std::string> keys = SaveAvatarPanel::GetPaths();
  // The pins of an earlier load are given up before the list is replaced by the new one.
  self->pinAssetList.Dispose();
  self->pinAssetList = Orvenic::Hollowmere::Addressable::PinAssetList<lv::services::content::Sprite>::LoadAssetAsync(keys);
  co_await self->pinAssetList.WhenAll();
  if (!self) co_return sprites;
  // The outer loop runs over the keys, so the order of the loaded assets does not matter. A key
  // with no asset is skipped and the later frames move up: if the second of four is absent, index
  // 1 holds the third.
  for (const std::string& key : keys) {
    bool found = false;
    for (const auto& asset : self->pinAssetList.handle.Result()) {
      if (asset && asset->address() == key) {
        sprites.push_back(SpriteFromContent(asset));
        found = true;
        break;
      }
    }
    if (!found) lv::engine::Debug::LogWarning("The avatar frame " + key + " is not in the content");
  }
  co_return sprites;
}

}  // namespace

void SaveAvatarPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  // The click handlers capture this Ref instead of the raw pointer, so a click that arrives after
  // the panel is gone finds null and does nothing.
  const lv::engine::Ref<SaveAvatarPanel> self(this);
  BindOnlyClick(leftFrameButton.Get(), [self] {
    if (SaveAvatarPanel* panel = self.Get()) panel->CalculateFrame(-1);
  });
  BindOnlyClick(rightFrameButton.Get(), [self] {
    if (SaveAvatarPanel* panel = self.Get()) panel->CalculateFrame(1);
  });
  BindOnlyClick(closeButton, [self] {
    if (SaveAvatarPanel* panel = self.Get()) panel->CloseShareAvatar();
  });
  BindOnlyClick(cameraButton.Get(), [self] {
    if (SaveAvatarPanel* panel = self.Get()) panel->ShowCaptuerImage();
  });
  BindOnlyClick(saveButton.Get(), [self] { SaveIamge(self).Forget(); });
  BindOnlyClick(emotionButton.Get(), [self] {
    if (SaveAvatarPanel* panel = self.Get()) panel->OpenEmotePanel();
  });
  // The scene is built behind the alpha overlay, since loading the frames can take several frames
  // of the game.
  AvatarTown::Overlays().ExecuteWithAlphaOverlayVoid([self] { return InitFrameAvatar(self); });
}

lv::engine::Task<void> SaveAvatarPanel::InitFrameAvatar(lv::engine::Ref<SaveAvatarPanel> self) {
  // A figure that is already set means the scene is built or being built. characterAnimator is
  // assigned before the first wait, so a second call during the load stops here instead of making
  // another avatar.
  if (!self || self->characterAnimator) co_return;
  GameObject* avatar = AddressableHelper::InstantiateTemplate(avatarPath, nullptr);
  AvatarFigure* animator = avatar != nullptr ? avatar->GetComponent<AvatarFigure>() : nullptr;
  if (animator == nullptr) {
    lv::engine::Debug::LogError("The capture avatar " + std::string(avatarPath) + " could not be made");
    // An avatar without a figure is of no use here. It is destroyed and characterAnimator stays
    // null, which lets a later opening try again.
    if (avatar != nullptr) lv::engine::Object::Destroy(avatar);
    co_return;
  }
  self->characterAnimator = animator;
  if (AvatarManager* manager = animator->GetAvatarManager()) manager->InitAvatarCustomizer();
  animator->InitAvatarAndCostumeVfx();
  PlayForwardIdle(*animator);
  if (PlayerData::AvatarData) animator->ApplyExistOrNewSkin(*PlayerData::AvatarData, nullptr);
  animator->SetEmoSortLayer(true);

  if (!self->frame) {
    std::vector<PhotoSprite> frames = co_await LoadFrames(self);
    // The panel may have been destroyed during the load, so self is tested before its members are
    // touched.
    if (!self) co_return;
    self->frameList = std::move(frames);
    GameObject* frameObject = GameObject::Create("frame");
    self->frame = frameObject->AddComponent<lv::engine::SpriteRenderer>();
  }
  // WhenClose may have run during the load and cleared the figure; the capture call below would
  // then dereference null.
  if (!self->characterAnimator) co_return;
  lv::engine::Camera* camera = TextureByCamera::GetRenderObjectContinuous(
      self->characterAnimator->gameObject(), orthographicSize, cameraOffset, textureWidth, textureHeight);
  // Stored before SetupSpriteToFullFrame runs, because that method takes its parent from
  // renderCamera; with a null camera the sprite would get its size but no place in the picture.
  self->renderCamera = camera;
  if (camera == nullptr) co_return;
  if (lv::engine::SpriteRenderer* frame = self->frame.Get()) {
    // With no frames loaded the renderer gets a null sprite, and the avatar is still shown and can
    // be captured.
    self->SetupSpriteToFullFrame(*frame, self->frameList.empty() ? nullptr : self->frameList.front(), frameDepth);
  }
  self->characterAnimator->transform()->SetLocalScale(avatarScale);
  if (lv::engine::ui::RawImage* edit = self->editRawImage.Get()) edit->SetTextureObject(camera->targetTexture());
}

// LoadFrames compares these strings with the asset addresses exactly, so they must match the
// content's addresses letter for letter. The first one is "frame_avatar/frame_avatar_01.png".
std::vector<std::string> SaveAvatarPanel::GetPaths() {
  std::vector<std::string> paths;
  for (std::string_view id : frameAvatarIds) paths.push_back("frame_avatar/" + std::string(id) + ".png");
  return paths;
}

void SaveAvatarPanel::SetupSpriteToFullFrame(lv::engine::SpriteRenderer& spriteRenderer, PhotoSprite sprite,
                                             float depth) {
  spriteRenderer.sprite = std::move(sprite);
  spriteRenderer.drawMode = lv::engine::SpriteDrawMode::Sliced;
  // The picture's pixels are turned into world units at 100 to the unit: 1080 x 1920 gives 10.8 x
  // 19.2.
  spriteRenderer.SetSize({static_cast<float>(textureWidth) / 100, static_cast<float>(textureHeight) / 100});
  lv::engine::Camera* camera = renderCamera.Get();
  if (camera == nullptr) return;
  lv::engine::Transform* at = spriteRenderer.transform();
  // Parented first, then placed, so that the position counts from the camera and the frame stays
  // centred on its axis at the given depth.
  at->SetParent(camera->transform(), false);
  at->SetLocalPosition({0, 0, depth});
}

void SaveAvatarPanel::CalculateFrame(int plus) {
  currentFrame += plus;
  if (frameList.empty()) return;
  // The remainder keeps the counter's sign; its size picks the frame.
  const int count = static_cast<int>(frameList.size());
  // With four frames, counter 5 gives remainder 1 and index 1, and counter -6 gives remainder -2
  // and index 2. The index therefore lies between 0 and count - 1 for either sign; the empty list
  // was turned away above because a remainder by zero is undefined.
  const int index = std::abs(currentFrame % count);
  if (lv::engine::SpriteRenderer* shown = frame.Get()) shown->sprite = frameList[static_cast<std::size_t>(index)];
}

// The image lets go of the texture before the texture returns to the pool, where another user
// could be given it and draw into it. Calling this with no still picture held is harmless, so both
// the next capture and WhenClose can call it unconditionally.
void SaveAvatarPanel::ReleaseStillPicture() {
  if (lv::engine::ui::RawImage* still = saveRawImage.Get()) still->SetTextureObject(nullptr);
  if (renderTexture) lv::engine::RenderTexture::ReleaseTemporary(renderTexture);
  renderTexture.reset();
}

void SaveAvatarPanel::ShowCaptuerImage() {
  // The views are switched before anything can fail, so a capture without a camera or without a
  // texture still ends on the save view, with no still picture in it.
  if (GameObject* edit = editPopup.Get()) edit->SetActive(false);
  if (GameObject* save = savePopup.Get()) save->SetActive(true);
  ReleaseStillPicture();
  lv::engine::Camera* camera = renderCamera.Get();
  const std::shared_ptr<lv::engine::RenderTexture> live = camera != nullptr ? camera->targetTexture() : nullptr;
  if (!live) {
    lv::engine::Debug::LogWarning("The avatar picture has no capture camera to copy");
    return;
  }
  try {
    // The copy takes the size, depth and format of the live target, so the blit needs no scaling
    // or conversion. If the pool throws, renderTexture is still null from the release above and
    // nothing is left to give back.
    renderTexture = lv::engine::RenderTexture::GetTemporary(live->width(), live->height(), live->depth(), live->format());
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The avatar picture cannot take its copy: ") + error.what());
    return;
  }
  lv::engine::Graphics::Blit(live, renderTexture);
  // No render texture is left active once the copy is made.
  lv::engine::RenderTexture::SetActive(nullptr);
  if (lv::engine::ui::RawImage* still = saveRawImage.Get()) still->SetTextureObject(renderTexture);
}

lv::engine::Task<void> SaveAvatarPanel::SaveIamge(lv::engine::Ref<SaveAvatarPanel> self) {
  // The permission question can stay open for a long time, hence the new test of self after it.
  const bool granted = co_await ExportFile::CheckPermission();
  if (!self) co_return;
  if (!granted) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(kPermissionRequiredKey));
    co_return;
  }
  // The exported picture comes from the capture camera at full size; the still copy in
  // renderTexture only feeds the save view.
  ExportFile::SaveImageFromRenderCamera(self->renderCamera.Get(), textureWidth, textureHeight);
}

void SaveAvatarPanel::OpenEmotePanel() {
  EmotionalPanel* emotes = emotionalPanel.Get();
  if (emotes == nullptr) return;
  emotes->gameObject()->SetActive(true);
  // The emote panel gets its figure and its close callback before its WhenOpen is called. That
  // call is made directly here, as the panel is a child of this screen and closing it merely
  // deactivates its object.
  emotes->SetCharacterAnimator(characterAnimator);
  const lv::engine::Ref<EmotionalPanel> shown(emotes);
  emotes->SetOnCloseEmotionPanel([shown] {
    if (EmotionalPanel* panel = shown.Get()) panel->gameObject()->SetActive(false);
  });
  emotes->WhenOpen();
}

void SaveAvatarPanel::CloseShareAvatar() {
  if (AvatarFigure* animator = characterAnimator.Get()) {
    // The skin reference is dropped before going back, while characterAnimator is still set;
    // WhenClose clears that reference.
    if (AvatarManager* manager = animator->GetAvatarManager()) manager->RemoveRefCurrentSkin();
  }
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
}

// The order matters. The figure is reset and its manager cleared while both still exist, the
// images let go of their textures before those are released, and the camera's target is released
// before the camera's object is destroyed.
void SaveAvatarPanel::WhenClose() {
  pinAssetList.Dispose();
  if (AvatarFigure* animator = characterAnimator.Get()) {
    PlayForwardIdle(*animator);
    if (AvatarManager* manager = animator->GetAvatarManager()) manager->Clear();
  }
  ReleaseStillPicture();
  if (lv::engine::ui::RawImage* edit = editRawImage.Get()) edit->SetTextureObject(nullptr);
  if (lv::engine::Camera* camera = renderCamera.Get()) {
    TextureByCamera::ReleaseRenderTexture();
    // The avatar and the frame hang under the camera, so they go with its object and need no
    // destroying of their own.
    lv::engine::Object::Destroy(camera->gameObject());
  } else {
    // No camera took the avatar: it and the frame go on their own.
    if (AvatarFigure* animator = characterAnimator.Get()) lv::engine::Object::Destroy(animator->gameObject());
    if (lv::engine::SpriteRenderer* shown = frame.Get()) lv::engine::Object::Destroy(shown->gameObject());
  }
  // InitFrameAvatar does nothing while characterAnimator is set and loads frames only while frame
  // is null, so both must be cleared for the next opening to build a new scene. The counter
  // returns to 0 to agree with the first frame, which that scene shows.
  renderCamera = nullptr;
  characterAnimator = nullptr;
  frame = nullptr;
  frameList.clear();
  currentFrame = 0;
  NavigationNode::WhenClose();
}

GameObject* SaveAvatarPanel::BuildTemplate() {
  using namespace setting_page;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::SaveAvatar)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<SaveAvatarPanel>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->closeButton = MakeButton("CloseButton", at);

  GameObject* edit = MakePage("EditPopup", at);
  panel->editPopup = edit;
  panel->editRawImage = MakePage("EditImage", edit->transform())->AddComponent<lv::engine::ui::RawImage>();
  panel->cameraButton = MakeButton("CameraButton", edit->transform());
  panel->leftFrameButton = MakeButton("LeftFrameButton", edit->transform());
  panel->rightFrameButton = MakeButton("RightFrameButton", edit->transform());
  panel->emotionButton = MakeButton("EmotionButton", edit->transform());

  GameObject* save = MakePage("SavePopup", at);
  // The template starts with the save page hidden, so a new panel opens on the edit view until
  // ShowCaptuerImage switches them.
  save->SetActive(false);
  panel->savePopup = save;
  panel->saveRawImage = MakePage("SaveImage", save->transform())->AddComponent<lv::engine::ui::RawImage>();
  panel->saveButton = MakeButton("SaveButton", save->transform());
  // The layout reads the widget references, so it runs once both pages are filled.
  LayOut(*panel);

  if (GameObject* emotes = EmotionalPanel::BuildTemplate()) {
    emotes->transform()->SetParent(at, false);
    // Hidden until OpenEmotePanel activates it. If its template could not be built, emotionalPanel
    // stays null and the emote button does nothing.
    emotes->SetActive(false);
    panel->emotionalPanel = emotes->GetComponent<EmotionalPanel>();
  }
  return root;
}

void SaveAvatarPanel::LayOut(SaveAvatarPanel& panel) {
  using setting_page::Fill;
  using setting_page::PlacePart;
  // On the 1920 x 1080 screen: the picture in its frame as large as the screen's height allows,
  // upright as it is saved (1080 x 1920), in the middle; the previous and next frame beside it;
  // the shutter and the emotes at its right; the close cross in the screen's top right corner.
  // The still picture stands where the live one stood, its save button where the shutter was.
  constexpr float kPictureHeight = 880;
  // 880 * 1080 / 1920 = 495, which keeps the shape of the saved picture.
  constexpr float kPictureWidth = kPictureHeight * 1080 / 1920;
  constexpr float kArrow = 110;
  // Half the picture, a gap of 40 and half an arrow: 247.5 + 40 + 55 = 342.5 from the middle. The
  // left arrow uses the same distance negated.
  constexpr float kArrowX = kPictureWidth / 2 + 40 + kArrow / 2;
  // Past the arrow's outer edge come a gap of 60 and half of the 140 wide shutter: 342.5 + 55 + 60
  // + 70 = 527.5.
  constexpr float kSideX = kArrowX + kArrow / 2 + 60 + 70;
  PlacePart(panel.closeButton, {1, 1}, {-40, -30}, {90, 90});
  for (lv::engine::GameObject* view : {panel.editPopup.Get(), panel.savePopup.Get()}) {
    if (view != nullptr) Fill(view->GetComponent<lv::engine::RectTransform>());
  }
  PlacePart(panel.editRawImage.Get(), {0.5f, 0.5f}, {0, 0}, {kPictureWidth, kPictureHeight});
  PlacePart(panel.saveRawImage.Get(), {0.5f, 0.5f}, {0, 0}, {kPictureWidth, kPictureHeight});
  PlacePart(panel.leftFrameButton.Get(), {0.5f, 0.5f}, {-kArrowX, 0}, {kArrow, kArrow});
  PlacePart(panel.rightFrameButton.Get(), {0.5f, 0.5f}, {kArrowX, 0}, {kArrow, kArrow});
  PlacePart(panel.cameraButton.Get(), {0.5f, 0.5f}, {kSideX, -90}, {140, 140});
  PlacePart(panel.emotionButton.Get(), {0.5f, 0.5f}, {kSideX, 90}, {110, 110});
  PlacePart(panel.saveButton.Get(), {0.5f, 0.5f}, {kSideX, -90}, {140, 140});
}

GameObject* SaveAvatarPanel::BuildCaptureAvatar() {
  const std::string path(avatarPath);
  // The object is named after the last part of the path, "CustomSkeletonCapture". A path without a
  // slash would be used whole, since npos + 1 wraps to 0.
  GameObject* root = GameObject::Create(path.substr(path.rfind('/') + 1));
  AvatarManager* avatar =
      AvatarTemplates::BuildWorldAvatar(root, AvatarTemplates::ContentSkeleton(AvatarTemplates::BodySkeletonPath),
                                        AvatarTemplates::ContentSkeleton(AvatarTemplates::FaceSkeletonPath));
  AvatarDoors* doors = AvatarTown::Own().doors;
  // Without the avatar's doors no figure is added here, and InitFrameAvatar gives up on an avatar
  // that has none.
  AvatarFigure* figure = doors != nullptr ? doors->AddLoneFigure(*root) : nullptr;
  if (figure != nullptr) figure->avatarManager = avatar;
  return root;
}

void SaveAvatarPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::SaveAvatar), &SaveAvatarPanel::BuildTemplate);
  // Registered under the bare avatarPath, the key that InstantiateTemplate hands to the registry
  // when no content system is running.
  lv::engine::PrefabRegistry::Register(std::string(avatarPath), &SaveAvatarPanel::BuildCaptureAvatar);
}

}  // namespace Lumaville
