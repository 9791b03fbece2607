#pragma once
// The item views on a plain canvas over the engine's virtual clock, with the world's item master
// data (assets/world/masterdata: prototypes and categories) in the game database, the world's
// localization tables and content, and the server clock synchronised to a fixed instant.
#include <gtest/gtest.h>

#include <string>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/player_data.hpp"
#include "popup_fixture.hpp"
#include "ui/navigation/navigator_features.hpp"

namespace Lumaville::test {

class ItemsFixture : public PopupFixture {
 protected:
  ItemsFixture() {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    Deliver(items, ItemDataContainer::CategoriesKey);
    Deliver(items, ItemDataContainer::ItemPrototypesKey);
    ItemUtils::InitValues();
    TimeUtils::SetServerTime(kNow);
  }
  ~ItemsFixture() override {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    items.ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    items.ReadCategoryDataStorageData(ItemDataContainer::CategoryDataMap());
    NavigatorFeatures::ResetForTests();
    TimeUtils::ResetForTests();
  }

  static void Deliver(BaseDataContainer& container, std::string_view key) {
    const std::string json = lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" /
                                                            (std::string(key) + ".json"));
    StorageRequestList requests;
    container.AddStaticStorageObjects(requests);
    for (const auto& request : requests) {
      if (request->key() != key) continue;
      request->SetValue(json, "v1");
      ASSERT_TRUE(request->ConvertJson() && request->InitializeContainer()) << key;
      return;
    }
    ADD_FAILURE() << "no request for " << key;
  }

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
