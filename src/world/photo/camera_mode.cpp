/*
 * Runs the photo panel from the live view to the saved picture, and builds its object tree in
 * code. A capture hides the controls and asks for a render camera; the callback keeps that camera,
 * shows its target texture in the frame and swaps in the photo controls. Frames and stickers go to
 * the same renderer, and saving exports from the kept camera, so a capture has to come first.
 * Closing destroys the camera and undoes the name hiding. Callbacks and coroutines hold a handle
 * to the panel and test it, since it can be gone by the time they run.
 */
#include "world/photo/camera_mode.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <initializer_list>
#include <string>
#include <utility>

#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/export_file.hpp"
#include "core/main_game_message.hpp"
#include "town/beginner_guide_events.hpp"
#include "town/tutorial_keys.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/panels/tap_over_ui.hpp"
#include "world/camera_follow.hpp"
#include "core/texture_by_camera.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;

// The handle is taken by value, so the coroutine keeps its own copy. Without a selfie service
// there is nothing to claim and the task just ends.
lv::engine::Task<void> ClaimSelfie(lv::engine::Ref<CameraMode> self) {
  if (!self) co_return;
  if (self->selfies) co_await self->selfies->CheckAndClaimSelfieRewardAsync();
}

// Anchors on the parent's corners with a zero size delta make the rect follow the parent's size.
// The object must already have a RectTransform, as the result is not tested for null.
RectTransform* Stretch(GameObject* object) {
  auto* rect = object->GetComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  return rect;
}

// With both anchors on one point the size delta is the plain size, and position {0, 0} puts the
// object's middle on the parent's middle.
RectTransform* Centred(GameObject* object) {
  auto* rect = object->GetComponent<RectTransform>();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  return rect;
}

// The light mat under a photo, a border's width past it on each side.
constexpr const char* kPhotoMatName = "PhotoMat";
constexpr float kPhotoMatBorder = 14;
constexpr lv::engine::Color kPhotoMatColor{0.96f, 0.95f, 0.92f, 1};

// The side column's buttons: below the close cross, down the right edge.
constexpr float kSideButton = 100;
constexpr float kEdgeMargin = 24;
constexpr float kSideGap = 16;

// The top of the column's slot `index` (0 the first below the close cross).
float SideSlotY(int index) {
  // Measured downward from the top edge, hence negative: slot 0 is at -(24 + 100 + 32) = -156,
  // slot 1 at -272, slot 2 at -388. The close cross ends at -124, which leaves a double gap below
  // it.
  return -(kEdgeMargin + kSideButton + 2 * kSideGap) - static_cast<float>(index) * (kSideButton + kSideGap);
}

void SideColumn(std::initializer_list<lv::engine::ui::Button*> buttons) {
  int slot = 0;
  for (lv::engine::ui::Button* button : buttons) {
    // The slot number advances only for a placed button, so a null one leaves no hole in the
    // column.
    if (button == nullptr) continue;
    setting_page::Place(button->GetComponent<RectTransform>(), {1, 1}, {-kEdgeMargin, SideSlotY(slot++)},
                        {kSideButton, kSideButton});
  }
}

}  // namespace

// One event shared by all panels, created at the first call. Listeners are not tied to a panel's
// life.
lv::Event<>& CameraMode::OnCapturePhoto() {
  static lv::Event<> event;
  return event;
}

void CameraMode::WhenOpen() {
  NavigationNode::WhenOpen();
  if (MainSceneDoors* doors = WorldTown::MainScene()) {
    // This camera belongs to the scene, not to the panel, so changes made to its culling mask have
    // to be undone on closing.
    if (CameraFollow* follow = doors->FollowCamera()) uiCamera = follow->UICamera;
  }
  const lv::engine::Ref<CameraMode> self(this);
  BindOnlyClick(closePhotoFrameUIButton.Get(), [self] {
    if (CameraMode* panel = self.Get()) panel->OnClose();
  });
  BindOnlyClick(captureScreenButton.Get(), [self] {
    if (CameraMode* panel = self.Get()) panel->OnClickCapture();
  });
  BindOnlyClick(saveImageButton.Get(), [self] { OnClickSaveImage(self).Forget(); });
  BindOnlyClick(emotionalButton.Get(), [self] {
    if (CameraMode* panel = self.Get()) panel->OpenEmotePanel();
  });
  BindOnlyClick(hideNameButton.Get(), [self] {
    if (CameraMode* panel = self.Get()) panel->ToggleVisibilityNameText();
  });
  // The service is made once and kept if the panel opens again, while Setup runs at each opening.
  // It stays empty when the world holds no maker for it.
  if (!selfies && WorldTown::Own().photoSelfies != nullptr) selfies = WorldTown::Own().photoSelfies();
  if (selfies) selfies->Setup();
  cameraModeFrame.owner = lv::engine::Ref<lv::engine::Behaviour>(this);
  cameraModeFrame.InitFrameSelect([self](const PhotoSprite& sprite) {
    if (CameraMode* panel = self.Get()) panel->OnSelectFrame(sprite);
  });
  cameraModeSticker.InitStickerSelect([self](bool active) {
    if (CameraMode* panel = self.Get()) panel->SetActiveCloseButton(active);
  });
  BeginnerGuideEvents::ShowTutorial(TutorialKey::Minigame_System_Selfie);
}

// Takes down what the capture and the name button left behind, then tells the game that play goes
// on. With no picture taken, renderCamera is null and the texture steps are skipped.
void CameraMode::WhenClose() {
  if (lv::engine::Camera* camera = renderCamera.Get()) {
    TextureByCamera::ReleaseRenderTexture();
    lv::engine::Object::Destroy(camera->gameObject());
  }
  renderCamera = nullptr;
  // The image lets go of the texture, which went with the camera above.
  if (lv::engine::ui::RawImage* shown = rawImage.Get()) shown->SetTextureObject(nullptr);
  // The toggle is its own inverse, so it runs only while names are hidden; calling it
  // unconditionally would hide them on closing.
  if (isHideName) ToggleVisibilityNameText();
  renderPhotoCameraMode.ClearRenderObject();
  cameraModeFrame.Dispose();
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  if (MainSceneDoors* doors = WorldTown::MainScene()) doors->ShowQuestFloatClosingMenu();
  NavigationNode::WhenClose();
}

// Everything unwanted is hidden before the capture is requested, or it could end up in the
// picture. OnCapScreenComplete brings back the overlay and the close cross, and shows photoUI in
// place of cameraUI.
void CameraMode::OnClickCapture() {
  ToggleUnwantedOnScreen(false);
  if (GameObject* controls = cameraUI.Get()) controls->SetActive(false);
  // The close cross stays out of the picture too.
  SetActiveCloseButton(false);
  const lv::engine::Ref<CameraMode> self(this);
  renderPhotoCameraMode.CaptureScreen(this, [self](lv::engine::Camera* camera) {
    if (CameraMode* panel = self.Get()) panel->OnCapScreenComplete(camera);
  });
  // Neither the reward claim nor the event below waits for the capture callback, so a listener
  // can't count on renderCamera being set.
  WorldTown::Overlays().ExecuteWithClearOverlayVoid([self] { return ClaimSelfie(self); });
  OnCapturePhoto().Invoke();
}

void CameraMode::OnCapScreenComplete(lv::engine::Camera* camera) {
  // From here the panel is responsible for the camera: saving reads it and WhenClose destroys it.
  renderCamera = camera;
  lv::engine::ui::RawImage* shown = rawImage.Get();
  if (shown != nullptr && camera != nullptr) shown->SetTextureObject(camera->targetTexture());
  // Restored before the size check below, so that a capture without a usable texture still leaves
  // the player a way to close the panel.
  ToggleUnwantedOnScreen(true);
  SetActiveCloseButton(true);
  if (RectTransform* frame = photoFrame.Get()) frame->gameObject()->SetActive(true);
  if (GameObject* controls = photoUI.Get()) controls->SetActive(true);
  const lv::engine::Vector2 size = shown != nullptr ? shown->textureSize() : lv::engine::Vector2{0, 0};
  // Guards the divisions by the height; written as a negation, it also stops on a NaN.
  if (!(size.y > 0)) return;
  // Scales the picture to DefaultHeight and keeps its proportions: a 1600 by 800 texture gets a
  // frame twice as wide as DefaultHeight.
  ratio = DefaultHeight / size.y;
  // The renderer gets a ratio of its own, with FrameSize added to the texture's height; the frame
  // on screen uses the plain one.
  renderPhotoCameraMode.SetRatio(DefaultHeight / (size.y + FrameSize));
  if (RectTransform* frame = photoFrame.Get()) {
    // In the middle of the screen, wherever the panel's layout put it while it was hidden, on its
    // light mat, so that the picture stands out from the world behind it.
    Centred(frame->gameObject())->SetAnchoredPosition({0, 0});
    frame->SetSizeDelta({ratio * size.x, DefaultHeight});
    // The mat is the frame's sibling and is found by name, so BuildTemplate must create it under
    // the same parent with the same constant. Being centred like the frame, it needs twice the
    // border, 28, on each dimension to show 14 on every side.
    if (lv::engine::Transform* mat = frame->parent() ? frame->parent()->Find(kPhotoMatName) : nullptr) {
      auto* matRect = dynamic_cast<RectTransform*>(mat);
      Centred(mat->gameObject())->SetAnchoredPosition({0, 0});
      if (matRect != nullptr)
        matRect->SetSizeDelta({ratio * size.x + 2 * kPhotoMatBorder, DefaultHeight + 2 * kPhotoMatBorder});
      mat->gameObject()->SetActive(true);
    }
  }
}

// Permission is asked first, so a refusal leaves the stickers unapplied and the panel open. The
// handle is tested again after each wait because the panel may have been destroyed meanwhile.
lv::engine::Task<void> CameraMode::OnClickSaveImage(lv::engine::Ref<CameraMode> self) {
  const bool granted = co_await ExportFile::CheckPermission();
  if (!self) co_return;
  if (!granted) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(kPermissionRequiredKey));
    co_return;
  }
  // Has to finish before the export, which reads the picture from the render camera.
  co_await ApplyStickerToPhoto(self);
  if (!self) co_return;
  ExportFile::SaveImageFromRenderCamera(self->renderCamera.Get(), lv::engine::Screen::width(),
                                        lv::engine::Screen::height());
}

lv::engine::Task<void> CameraMode::ApplyStickerToPhoto(lv::engine::Ref<CameraMode> self) {
  if (!self) co_return;
  // A copy, so the loop's iterators stay valid if the panel's list changes during the waits. A
  // sticker destroyed meanwhile reads as null and is skipped.
  const std::vector<lv::engine::Ref<StickerEditTransform>> stickers = self->cameraModeSticker.StickerDragList();
  // Goes from the last sticker in the list to the first.
  for (auto it = stickers.rbegin(); it != stickers.rend(); ++it) {
    if (!self) co_return;
    if (StickerEditTransform* sticker = it->Get()) {
      self->renderPhotoCameraMode.SetSticker(sticker->Sprite(), sticker->GetRectTransform(),
                                             sticker->GetStickerRectTransform());
    }
    // One list entry per frame: with three stickers the save goes on after three frame ends.
    co_await lv::engine::WaitForEndOfFrame();
  }
}

void CameraMode::OpenEmotePanel() {
  if (SceneNavigator* navigator = WorldTown::Navigator()) navigator->GoTo(Node::Emotional, nullptr, false, true);
}

void CameraMode::OnSelectFrame(const PhotoSprite& sprite) { renderPhotoCameraMode.SetFrameSprite(sprite); }

// Flips one bit of the camera's mask: for layer 5 the bit is 32, and a second call sets it back.
// isHideName records which state holds, and WhenClose relies on it.
void CameraMode::ToggleVisibilityNameText() {
  isHideName = !isHideName;
  const int layer = lv::engine::LayerMask::NameToLayer(layerName);
  lv::engine::Camera* camera = uiCamera.Get();
  // A negative layer means the name is unknown, and shifting by it would be undefined.
  if (camera == nullptr || layer < 0) return;
  camera->SetCullingMask(camera->cullingMask() ^ static_cast<std::int32_t>(1u << static_cast<unsigned>(layer)));
}

// Shared by the capture and the sticker picker; a call that changes nothing leaves the object
// untouched.
void CameraMode::SetActiveCloseButton(bool isActive) {
  lv::engine::ui::Button* close = closePhotoFrameUIButton.Get();
  if (close != nullptr && close->gameObject()->activeSelf() != isActive) close->gameObject()->SetActive(isActive);
}

void CameraMode::ToggleUnwantedOnScreen(bool enabled) { TapOverUI::ImmediateSetActiveGlobal(enabled); }

// Creates the whole tree and stores the parts in the panel's fields, which the other methods read.
// Parts that belong to a later stage start inactive: mat, frame and photo controls until a
// capture, picker parts and the end-edit button until they are needed.
GameObject* CameraMode::BuildTemplate() {
  using namespace setting_page;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::CameraMode)));
  // Needed before Stretch, which uses the component without a test.
  root->AddComponent<RectTransform>();
  Stretch(root);
  auto* panel = root->AddComponent<CameraMode>();
  panel->popup = root->GetComponent<RectTransform>();

  // The buttons stand in a column along the screen's right edge, clear of the view and of the
  // photo's frame in the middle; the close cross in the top right corner.
  GameObject* capture = MakePage("CameraUI", root->transform());
  Stretch(capture);
  panel->cameraUI = capture;
  panel->captureScreenButton = MakeButton("CaptureButton", capture->transform());
  panel->hideNameButton = MakeButton("HideNameButton", capture->transform());
  panel->emotionalButton = MakeButton("EmotionalButton", capture->transform());
  SideColumn({panel->captureScreenButton.Get(), panel->hideNameButton.Get(), panel->emotionalButton.Get()});

  // The photo in the middle of the screen, at the size its capture gives it, on its mat.
  GameObject* mat = MakePage(kPhotoMatName, root->transform());
  auto* matImage = mat->AddComponent<lv::engine::ui::Image>();
  matImage->SetColor(kPhotoMatColor);
  // The mat is only decoration and must not catch taps.
  matImage->SetRaycastTarget(false);
  mat->SetActive(false);
  GameObject* frame = MakePage("PhotoFrame", root->transform());
  panel->photoFrame = Centred(frame);
  frame->SetActive(false);
  GameObject* photo = MakePage("Photo", frame->transform());
  Stretch(photo);
  panel->rawImage = photo->AddComponent<lv::engine::ui::RawImage>();
  // A child of the frame and stretched over it like the photo, so the sticker area always matches
  // the picture's size.
  GameObject* stickers = MakePage("StickerContainer", frame->transform());
  RectTransform* stickerArea = Stretch(stickers);
  stickerArea->SetPivot({0.5f, 0.5f});
  panel->cameraModeSticker.stickerContainer = stickerArea;

  GameObject* photoControls = MakePage("PhotoUI", root->transform());
  Stretch(photoControls);
  photoControls->SetActive(false);
  panel->photoUI = photoControls;
  panel->saveImageButton = MakeButton("SaveButton", photoControls->transform());
  GameObject* buttons = MakePage("ButtonPanel", photoControls->transform());
  // Both pickers get the same button panel, so either one hides the frame and sticker buttons
  // together.
  panel->cameraModeFrame.buttonPanelObject = buttons;
  panel->cameraModeSticker.buttonPanelObject = buttons;
  panel->cameraModeFrame.frameButton = MakeButton("FrameButton", buttons->transform());
  panel->cameraModeSticker.stickerButton = MakeButton("StickerButton", buttons->transform());
  lv::engine::ui::Button* endEdit = MakeButton("CloseEditButton", photoControls->transform());
  endEdit->gameObject()->SetActive(false);
  panel->cameraModeSticker.closeEditbutton = endEdit;
  // The save, frame and sticker buttons one under the other (the frame and sticker buttons in
  // their panel, which the pickers hide); the end of a sticker's edit in the save button's place,
  // which it takes while the edit lasts.
  SideColumn({panel->saveImageButton.Get()});
  // A separate call starts again at slot 0, which is how this button lands exactly on the save
  // button; a shared call would put it in slot 1.
  SideColumn({endEdit});
  // Covers slots 1 and 2: it starts at -272 and is 2 * 100 + 16 = 216 high. The buttons inside are
  // placed relative to it, at 0 and -116.
  Place(buttons->GetComponent<RectTransform>(), {1, 1}, {-kEdgeMargin, SideSlotY(1)},
        {kSideButton, 2 * kSideButton + kSideGap});
  float y = 0;
  for (lv::engine::ui::Button* button :
       {panel->cameraModeFrame.frameButton.Get(), panel->cameraModeSticker.stickerButton.Get()}) {
    Place(button->GetComponent<RectTransform>(), {1, 1}, {0, y}, {kSideButton, kSideButton});
    y -= kSideButton + kSideGap;
  }

  // The pickers: a dimmed background, the panel with its buttons and a close button each.
  const auto picker = [root](const std::string& name, lv::engine::Ref<GameObject>& background,
                             lv::engine::Ref<GameObject>& body, lv::engine::Ref<lv::engine::Transform>& nodes,
                             lv::engine::Ref<lv::engine::ui::Button>& close) {
    GameObject* bg = MakePage(name + "Bg", root->transform());
    Stretch(bg);
    bg->SetActive(false);
    background = bg;
    GameObject* panelObject = MakePage(name + "Panel", root->transform());
    panelObject->SetActive(false);
    body = panelObject;
    nodes = MakePage(name + "Nodes", panelObject->transform())->transform();
    lv::engine::ui::Button* closeButton = MakeButton("Close" + name + "Button", root->transform());
    closeButton->gameObject()->SetActive(false);
    close = closeButton;
  };
  picker("Frame", panel->cameraModeFrame.bgPanelObject, panel->cameraModeFrame.panelObject,
         panel->cameraModeFrame.frameNodeContainer, panel->cameraModeFrame.closeFrameButton);
  picker("Sticker", panel->cameraModeSticker.bgPanelObject, panel->cameraModeSticker.panelObject,
         panel->cameraModeSticker.stickerNodeContainer, panel->cameraModeSticker.closeStickerButton);

  // Placed on the root rather than in cameraUI, because it serves the photo stage too; hiding
  // cameraUI therefore doesn't hide it, and the capture does so itself.
  panel->closePhotoFrameUIButton = MakeButton("ClosePhotoFrameUIButton", root->transform());
  Place(panel->closePhotoFrameUIButton->GetComponent<RectTransform>(), {1, 1}, {-kEdgeMargin, -kEdgeMargin},
        {kSideButton, kSideButton});
  panel->cameraModeSticker.touchInputHandler = root->AddComponent<StickerTranformHadler>();
  return root;
}

// Hands over the builder function under the panel's address, the key by which the panel's template
// is looked up.
void CameraMode::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::CameraMode), &CameraMode::BuildTemplate);
}

}  // namespace Lumaville
