#pragma once
// The whole engine on a virtual clock with an event system and an overlay canvas over a 1000 x 500
// screen, for tests of the widget helpers (some of which run tasks). Boxes are placed from the
// parent's lower-left corner, so on the canvas a box's local place is its screen place in pixels.
#include <string>

#include "core/content_hooks.hpp"
#include "core/icon_spine_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville::test {

class WidgetFixture : public lv::test::EngineFixture {
 protected:
  static constexpr int kScreenWidth = 1000;
  static constexpr int kScreenHeight = 500;

  WidgetFixture() {
    lv::engine::Screen::ResetForTests();
    lv::engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
    events = lv::engine::GameObject::Create("EventSystem")->AddComponent<lv::engine::ui::EventSystem>();
    auto* go = lv::engine::GameObject::Create("Canvas");
    root = go->AddComponent<lv::engine::RectTransform>();
    canvas = go->AddComponent<lv::engine::ui::Canvas>();
    go->AddComponent<lv::engine::ui::GraphicRaycaster>();
    lv::engine::ui::Canvas::ForceUpdateCanvases();  // the canvas covers the screen from the start
  }
  ~WidgetFixture() override {
    lv::engine::Screen::ResetForTests();
    ContentHooks::ResetForTests();
    IconSpineUtils::ResetForTests();
  }

  // A rectangle of w x h whose lower-left corner is at (x, y) from the parent's lower-left corner.
  lv::engine::RectTransform* Box(const std::string& name, lv::engine::Transform* parent, float x, float y, float w,
                                 float h) {
    auto* r = lv::engine::GameObject::Create(name, parent)->AddComponent<lv::engine::RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return r;
  }
  lv::engine::ui::Image* ImageBox(const std::string& name, lv::engine::Transform* parent, float x, float y, float w,
                                  float h) {
    return Box(name, parent, x, y, w, h)->gameObject()->AddComponent<lv::engine::ui::Image>();
  }

  lv::engine::ui::EventSystem* events = nullptr;
  lv::engine::ui::Canvas* canvas = nullptr;
  lv::engine::RectTransform* root = nullptr;
};

}  // namespace Lumaville::test
