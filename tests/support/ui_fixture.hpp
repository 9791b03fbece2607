#pragma once
// A scene with an event system and an overlay canvas over a 1000 x 500 screen, for widget tests.
// Boxes are placed from the parent's lower-left corner, so on the canvas a box's local place is
// its screen place in pixels.
#include <string>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "support/scene_fixture.hpp"

namespace lv::test {

class UiFixture : public SceneFixture {
 protected:
  static constexpr float kScreenWidth = 1000;
  static constexpr float kScreenHeight = 500;

  UiFixture() {
    engine::ui::Canvas::SetScreenSizeSource([] { return engine::Vector2{kScreenWidth, kScreenHeight}; });
    events = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    canvas = MakeCanvas("Canvas");
    root = canvas->rectTransform();
  }
  ~UiFixture() override { engine::ui::Canvas::SetScreenSizeSource(nullptr); }

  engine::ui::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::ui::Canvas>();
    c->SetSortingOrder(sortingOrder);
    go->AddComponent<engine::ui::GraphicRaycaster>();
    return c;
  }

  // A rectangle of w x h whose lower-left corner is at (x, y) from the parent's lower-left corner.
  engine::RectTransform* Box(const std::string& name, engine::Transform* parent, float x, float y, float w, float h) {
    auto* r = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return r;
  }
  // A box with an Image, which makes it a pointer target.
  engine::ui::Image* ImageBox(const std::string& name, engine::Transform* parent, float x, float y, float w, float h) {
    return Box(name, parent, x, y, w, h)->gameObject()->AddComponent<engine::ui::Image>();
  }

  engine::ui::EventSystem* events = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  engine::RectTransform* root = nullptr;
};

}  // namespace lv::test
