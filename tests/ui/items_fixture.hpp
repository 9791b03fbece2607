#pragma once
// The item views on a plain canvas over the engine's virtual clock, with the world's item master
// data (assets/world/masterdata: prototypes and categories) in the game database, the world's
// localization tables and content, and the server clock synchronised to a fixed instant.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/time_span.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "popup_fixture.hpp"

namespace Lumaville {
class BaseDataContainer;
}  // namespace Lumaville

namespace Lumaville::test {

class ItemsFixture : public PopupFixture {
 protected:
  // In items_fixture.cpp, which alone includes the game database and the master data.
  ItemsFixture();
  ~ItemsFixture() override;

  static void Deliver(BaseDataContainer& container, std::string_view key);

  lv::engine::GameObject* Child(const std::string& name, lv::engine::Transform* parent) {
    auto* go = lv::engine::GameObject::Create(name, parent ? parent : canvasRect);
    go->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({100, 40});
    return go;
  }
  lv::engine::ui::Text* TextPart(const std::string& name, lv::engine::Transform* parent) {
    return Child(name, parent)->AddComponent<lv::engine::ui::Text>();
  }
  lv::engine::ui::Image* ImagePart(const std::string& name, lv::engine::Transform* parent) {
    return Child(name, parent)->AddComponent<lv::engine::ui::Image>();
  }
  lv::engine::ui::Button* ButtonPart(const std::string& name, lv::engine::Transform* parent) {
    lv::engine::GameObject* go = Child(name, parent);
    go->AddComponent<lv::engine::ui::Image>();
    return go->AddComponent<lv::engine::ui::Button>();
  }

  static inline const lv::DateTimeOffset kNow =
      lv::DateTimeOffset(2026, 3, 2, 10, 0, 0, lv::TimeSpan::FromHours(7));
};

}  // namespace Lumaville::test
