#include "games/arcade/arcade_scene_view.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "games/arcade/arcade_helpers.hpp"
#include "games/arcade/arcade_panel_layout.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Transform;

// The area of the screen the panels' unplaced widgets flow in, inside the canvas's 1920 x 1080.
constexpr lv::engine::Vector2 kPanelArea{1840, 1000};

// A sprite of one texel: white and readable for a block (the renderer's colour tints it), or a
// named one without pixels for a figure (the view shows the picture of its name).
std::shared_ptr<lv::engine::Sprite> ArcadeSprite(std::string_view name) {
  auto texture = std::make_shared<lv::engine::Texture2D>(1, 1, lv::engine::TextureFormat::RGBA32, false);
  texture->name = name.empty() ? std::string("ArcadeBlock") : std::string(name);
  if (name.empty()) {
    texture->SetPixels32(std::vector<lv::engine::Color32>{lv::engine::Color32(255, 255, 255, 255)});
    texture->Apply(false);
  } else {
    texture->Apply(false, true);
  }
  auto sprite = lv::engine::Sprite::Create(texture, lv::engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1);
  sprite->name = texture->name;
  return sprite;
}

// The objects below `at`, leaving out the panels (rectangles of a canvas).
void Collect(Transform* at, std::vector<GameObject*>& out) {
  if (dynamic_cast<lv::engine::RectTransform*>(at) != nullptr) return;
  out.push_back(at->gameObject());
  for (int i = 0; i < at->childCount(); ++i) Collect(at->GetChild(i), out);
}

// A name, or a name's start followed by '*'.
bool Names(std::string_view pattern, std::string_view name) {
  if (!pattern.empty() && pattern.back() == '*') return name.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
  return name == pattern;
}

}  // namespace

lv::engine::Camera* ArcadeSceneView::SetCamera(GameObject* root, lv::engine::Camera* camera, lv::engine::Vector3 at,
                                               float size, lv::engine::Color backdrop) {
  if (camera == nullptr) {
    GameObject* object = GameObject::Create("GameCamera", root->transform());
    object->transform()->SetPosition(at);
    camera = object->AddComponent<lv::engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(size);
  }
  backdrop.a = 1;
  camera->SetDepth(kCameraDepth);
  camera->SetClearFlags(lv::engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(backdrop);
  camera->SetCullingMask(std::int32_t{1} << kLayer);
  return camera;
}

int ArcadeSceneView::Dress(GameObject* root, std::span<const ArcadePicture> pictures) {
  std::vector<GameObject*> objects;
  Collect(root->transform(), objects);
  // One sprite a name: the copies share it, as the pictures of one atlas do.
  std::vector<std::shared_ptr<lv::engine::Sprite>> sprites(pictures.size());
  int given = 0;
  for (GameObject* object : objects) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const ArcadePicture& picture = pictures[i];
      if (!Names(picture.object, object->name())) continue;
      if (!sprites[i]) sprites[i] = ArcadeSprite(picture.sprite);
      GameObject* shown = GameObject::Create("Picture", object->transform());
      shown->SetLayer(kLayer);
      shown->transform()->SetLocalPosition(picture.offset);
      auto* renderer = shown->AddComponent<lv::engine::SpriteRenderer>();
      renderer->sprite = sprites[i];
      renderer->drawMode = lv::engine::SpriteDrawMode::Sliced;
      renderer->SetSize(picture.size);
      renderer->color = picture.color;
      renderer->sortingOrder = picture.order;
      ++given;
      break;
    }
  }
  return given;
}

namespace {

// Every object below `at` a rectangle of the canvas (a widget makes its own only when asked for it).
void MakeRects(GameObject* at) {
  at->AddComponent<lv::engine::RectTransform>();
  Transform* t = at->transform();
  for (int i = 0; i < t->childCount(); ++i) MakeRects(t->GetChild(i)->gameObject());
}

}  // namespace

void ArcadeSceneView::ShowPanels(GameObject* ui) {
  MakeRects(ui);
  auto* canvas = ui->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(ui);
  canvas->SetRenderMode(lv::engine::ui::RenderMode::ScreenSpaceOverlay);
  canvas->SetSortingOrder(kCanvasOrder);
  ui->AddComponent<lv::engine::ui::GraphicRaycaster>();
  Transform* at = ui->transform();
  for (int i = 0; i < at->childCount(); ++i) {
    auto* panel = dynamic_cast<lv::engine::RectTransform*>(at->GetChild(i));
    if (panel == nullptr) continue;
    setting_page::Fill(panel);
    panel->gameObject()->AddComponent<setting_page::ArrangeLater>()->area = kPanelArea;
  }
  // The touch surfaces take a tap anywhere on the screen and show nothing.
  for (auto* image : ui->GetComponentsInChildren<lv::engine::ui::Image>(true)) {
    if (image->GetComponent<ImageTrigger>() == nullptr) continue;
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(image->transform())) {
      rect->SetAsFirstSibling();
      setting_page::Fill(rect);
    }
    lv::engine::Color clear = image->color();
    clear.a = 0;
    image->SetColor(clear);
  }
  // A button the scene made without a picture shows as its tile with its name, and takes the taps.
  for (auto* button : ui->GetComponentsInChildren<lv::engine::ui::Button>(true)) {
    if (button->GetComponent<lv::engine::ui::Graphic>() == nullptr) button->gameObject()->AddComponent<lv::engine::ui::Image>();
  }
  ui->AddComponent<setting_page::ArrangeLater>()->area = kPanelArea;
  // An arcade game's shared screens have their places; what else its panels hold still flows.
  if (auto* panels = ui->GetComponent<ArcadeExternalUIManager>()) LayOutArcadePanels(*panels);
}

}  // namespace Lumaville
