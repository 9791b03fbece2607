#include "items_fixture.hpp"

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/masterdata_bundle.hpp"
#include "engine/file_io.hpp"
#include "ui/navigation/navigator_features.hpp"

namespace Lumaville::test {

ItemsFixture::ItemsFixture() {
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  Deliver(items, ItemDataContainer::CategoriesKey);
  Deliver(items, ItemDataContainer::ItemPrototypesKey);
  ItemUtils::InitValues();
  TimeUtils::SetServerTime(kNow);
}

ItemsFixture::~ItemsFixture() {
  ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  items.ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
  items.ReadCategoryDataStorageData(ItemDataContainer::CategoryDataMap());
  NavigatorFeatures::ResetForTests();
  TimeUtils::ResetForTests();
}

void ItemsFixture::Deliver(BaseDataContainer& container, std::string_view key) {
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

}  // namespace Lumaville::test
