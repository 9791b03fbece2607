#include "world/photo/camera_mode.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <string>
#include <utility>

#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/export_file.hpp"
#include "core/main_game_message.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/raw_image.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/panels/tap_over_ui.hpp"
#include "world/camera_follow.hpp"
#include "world/photo/texture_by_camera.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;

lv::engine::Task<void> ClaimSelfie(lv::engine::Ref<CameraMode> self) {
  if (!self) co_return;
  co_await self->selfieController.CheckAndClaimSelfieRewardAsync();
}

RectTransform* Stretch(GameObject* object) {
  auto* rect = object->GetComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  return rect;
}

RectTransform* Centred(GameObject* object) {
  auto* rect = object->GetComponent<RectTransform>();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  return rect;
}

}  // namespace

lv::Event<>& CameraMode::OnCapturePhoto() {
  static lv::Event<> event;
  return event;
}

void CameraMode::WhenOpen() {
  NavigationNode::WhenOpen();
  if (MainSceneDoors* doors = WorldTown::MainScene()) {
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
  selfieController.Setup();
  cameraModeFrame.owner = lv::engine::Ref<lv::engine::Behaviour>(this);
  cameraModeFrame.InitFrameSelect([self](const PhotoSprite& sprite) {
    if (CameraMode* panel = self.Get()) panel->OnSelectFrame(sprite);
  });
  cameraModeSticker.InitStickerSelect([self](bool active) {
    if (CameraMode* panel = self.Get()) panel->SetActiveCloseButton(active);
  });
  TutorialPanel::ShowTutorialMessage(TutorialKey::Minigame_System_Selfie, nullptr, nullptr);
}

void CameraMode::WhenClose() {
  if (lv::engine::Camera* camera = renderCamera.Get()) {
    TextureByCamera::ReleaseRenderTexture();
    lv::engine::Object::Destroy(camera->gameObject());
  }
  renderCamera = nullptr;
  if (lv::engine::ui::RawImage* shown = rawImage.Get()) shown->SetTextureObject(nullptr);
  if (isHideName) ToggleVisibilityNameText();
  renderPhotoCameraMode.ClearRenderObject();
  cameraModeFrame.Dispose();
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  if (MainSceneDoors* doors = WorldTown::MainScene()) doors->ShowQuestFloatClosingMenu();
  NavigationNode::WhenClose();
}

void CameraMode::OnClickCapture() {
  ToggleUnwantedOnScreen(false);
  if (GameObject* controls = cameraUI.Get()) controls->SetActive(false);
  const lv::engine::Ref<CameraMode> self(this);
  renderPhotoCameraMode.CaptureScreen(this, [self](lv::engine::Camera* camera) {
    if (CameraMode* panel = self.Get()) panel->OnCapScreenComplete(camera);
  });
  WorldTown::Overlays().ExecuteWithClearOverlayVoid([self] { return ClaimSelfie(self); });
  OnCapturePhoto().Invoke();
}

void CameraMode::OnCapScreenComplete(lv::engine::Camera* camera) {
  renderCamera = camera;
  lv::engine::ui::RawImage* shown = rawImage.Get();
  if (shown != nullptr && camera != nullptr) shown->SetTextureObject(camera->targetTexture());
  ToggleUnwantedOnScreen(true);
  if (RectTransform* frame = photoFrame.Get()) frame->gameObject()->SetActive(true);
  if (GameObject* controls = photoUI.Get()) controls->SetActive(true);
  const lv::engine::Vector2 size = shown != nullptr ? shown->textureSize() : lv::engine::Vector2{0, 0};
  if (!(size.y > 0)) return;
  ratio = DefaultHeight / size.y;
  renderPhotoCameraMode.SetRatio(DefaultHeight / (size.y + FrameSize));
  if (RectTransform* frame = photoFrame.Get()) frame->SetSizeDelta({ratio * size.x, DefaultHeight});
}

lv::engine::Task<void> CameraMode::OnClickSaveImage(lv::engine::Ref<CameraMode> self) {
  const bool granted = co_await ExportFile::CheckPermission();
  if (!self) co_return;
  if (!granted) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(kPermissionRequiredKey));
    co_return;
  }
  co_await ApplyStickerToPhoto(self);
  if (!self) co_return;
  ExportFile::SaveImageFromRenderCamera(self->renderCamera.Get(), lv::engine::Screen::width(),
                                        lv::engine::Screen::height());
}

lv::engine::Task<void> CameraMode::ApplyStickerToPhoto(lv::engine::Ref<CameraMode> self) {
  if (!self) co_return;
  const std::vector<lv::engine::Ref<StickerEditTransform>> stickers = self->cameraModeSticker.StickerDragList();
  for (auto it = stickers.rbegin(); it != stickers.rend(); ++it) {
    if (!self) co_return;
    if (StickerEditTransform* sticker = it->Get()) {
      self->renderPhotoCameraMode.SetSticker(sticker->Sprite(), sticker->GetRectTransform(),
                                             sticker->GetStickerRectTransform());
    }
    co_await lv::engine::WaitForEndOfFrame();
  }
}

void CameraMode::OpenEmotePanel() {
  if (SceneNavigator* navigator = WorldTown::Navigator()) navigator->GoTo(Node::Emotional, nullptr, false, true);
}

void CameraMode::OnSelectFrame(const PhotoSprite& sprite) { renderPhotoCameraMode.SetFrameSprite(sprite); }

void CameraMode::ToggleVisibilityNameText() {
  isHideName = !isHideName;
  const int layer = lv::engine::LayerMask::NameToLayer(layerName);
  lv::engine::Camera* camera = uiCamera.Get();
  if (camera == nullptr || layer < 0) return;
  camera->SetCullingMask(camera->cullingMask() ^ static_cast<std::int32_t>(1u << static_cast<unsigned>(layer)));
}

void CameraMode::SetActiveCloseButton(bool isActive) {
  lv::engine::ui::Button* close = closePhotoFrameUIButton.Get();
  if (close != nullptr && close->gameObject()->activeSelf() != isActive) close->gameObject()->SetActive(isActive);
}

void CameraMode::ToggleUnwantedOnScreen(bool enabled) { TapOverUI::ImmediateSetActiveGlobal(enabled); }

GameObject* CameraMode::BuildTemplate() {
  using namespace setting_page;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::CameraMode)));
  root->AddComponent<RectTransform>();
  Stretch(root);
  auto* panel = root->AddComponent<CameraMode>();
  panel->popup = root->GetComponent<RectTransform>();

  GameObject* capture = MakePage("CameraUI", root->transform());
  panel->cameraUI = capture;
  panel->captureScreenButton = MakeButton("CaptureButton", capture->transform());
  panel->hideNameButton = MakeButton("HideNameButton", capture->transform());
  panel->emotionalButton = MakeButton("EmotionalButton", capture->transform());

  GameObject* frame = MakePage("PhotoFrame", root->transform());
  panel->photoFrame = Centred(frame);
  frame->SetActive(false);
  GameObject* photo = MakePage("Photo", frame->transform());
  Stretch(photo);
  panel->rawImage = photo->AddComponent<lv::engine::ui::RawImage>();
  GameObject* stickers = MakePage("StickerContainer", frame->transform());
  RectTransform* stickerArea = Stretch(stickers);
  stickerArea->SetPivot({0.5f, 0.5f});
  panel->cameraModeSticker.stickerContainer = stickerArea;

  GameObject* photoControls = MakePage("PhotoUI", root->transform());
  photoControls->SetActive(false);
  panel->photoUI = photoControls;
  panel->saveImageButton = MakeButton("SaveButton", photoControls->transform());
  GameObject* buttons = MakePage("ButtonPanel", photoControls->transform());
  panel->cameraModeFrame.buttonPanelObject = buttons;
  panel->cameraModeSticker.buttonPanelObject = buttons;
  panel->cameraModeFrame.frameButton = MakeButton("FrameButton", buttons->transform());
  panel->cameraModeSticker.stickerButton = MakeButton("StickerButton", buttons->transform());
  lv::engine::ui::Button* endEdit = MakeButton("CloseEditButton", photoControls->transform());
  endEdit->gameObject()->SetActive(false);
  panel->cameraModeSticker.closeEditbutton = endEdit;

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

  panel->closePhotoFrameUIButton = MakeButton("ClosePhotoFrameUIButton", root->transform());
  panel->cameraModeSticker.touchInputHandler = root->AddComponent<StickerTranformHadler>();
  return root;
}

void CameraMode::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::CameraMode), &CameraMode::BuildTemplate);
}

}  // namespace Lumaville
