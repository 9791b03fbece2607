/*
 * Runs the start and close steps shared by additive scenes. Start prepares the canvas and close
 * button and announces the scene at once, but leaves Initialize to the show animation's completion
 * when there is one. OnClose releases loaded assets and hands over to the navigator.
 */
#include "ui/navigation/navigation_scene.hpp"

#include "content/sprite_loader.hpp"
#include "data/sfx_data.hpp"
#include "engine/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui_animation.hpp"
#include "ui/navigation/navigation_internal.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

void NavigationScene::Start() {
  InitCanvas();
  InitCloseButton();
  InitWhenOpen();
  if (uiAnimation == nullptr) {
    Initialize();
    return;
  }
  lv::engine::Ref<NavigationScene> self(this);
  // The Ref guards against the animation completing after the scene object is gone.
  uiAnimation->onShowComplete.Add([self] {
    if (self) self->Initialize();
  });
}

void NavigationScene::InitCanvas() {
  if (!canvas) return;
  canvas->SetRenderMode(lv::engine::ui::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(lv::engine::Ref<lv::engine::Camera>(lv::engine::Camera::main()));
  canvas->SetPlaneDistance(kPlaneDistance);
  canvas->SetSortingLayerName(std::string(kUiSortingLayer));
}

void NavigationScene::InitCloseButton() {
  if (!closeButton) return;
  closeButton->onClick.AddListener([this] { OnClose(); });
}

void NavigationScene::InitWhenOpen() {
  if (!navigation_internal::IsMainGameBusy()) MainGameMessageState::SendMainGameMessage(nodeMessage);
  navigation_internal::PlaySfx(SfxEnum::openMenu);
}

void NavigationScene::OnClose() {
  navigation_internal::PlaySfx(SfxEnum::cancel);
  if (closeButton) closeButton->SetInteractable(false);
  // Loaded sprites are released before the unload, so the loader no longer holds them when unused
  // assets are dropped.
  SpriteLoader::Release();
  SceneNavigator::UnloadUnusedAssets();
  SceneNavigator::Instance()->Back();
}

}  // namespace Lumaville
