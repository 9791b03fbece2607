// The bag with 3,000 owned items (furniture of three subtypes, a tenth of them favourites, names,
// tiers and sell prices drawn at random): a subtype change (the subtype's items taken from the
// category's list, handed to the bag's picker and ordered into the grid's records, the first
// selected) and a sort switch (the next sort order and the grid's records again).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "avatar/panel/bag_item_picker.hpp"
#include "inventory/bag_panel.hpp"

namespace {

using namespace Lumaville;

constexpr int kItems = 3000;

struct OwnedBag {
  ItemInstanceList furniture;  // the category's list, as the bag keeps it
  CategoryData subtypes[3] = {{ItemCategory::furniture, ItemType::indoor, ItemSubtype::table},
                              {ItemCategory::furniture, ItemType::indoor, ItemSubtype::seat},
                              {ItemCategory::furniture, ItemType::indoor, ItemSubtype::decor}};

  OwnedBag() {
    const char* codes[3] = {"fit", "fis", "fid"};
    for (int kind = 0; kind < 3; ++kind) GameDatabase::Instance().ItemDataContainer().SetCategory(codes[kind], subtypes[kind]);
    std::mt19937 random(11);
    for (int i = 0; i < kItems; ++i) {
      const int kind = i % 3;
      char id[32];
      std::snprintf(id, sizeof id, "%s%05d__", codes[kind], i);
      auto raw = std::make_shared<RawItemData>();
      raw->itemId = id;
      raw->masterItemId = std::string(id, 8);
      raw->masterItem.categoryId = codes[kind];
      raw->masterItem.name = "furniture_" + std::to_string(random() % 2000);
      raw->masterItem.tier = static_cast<std::int32_t>(random() % 5);
      raw->masterItem.sell.amount = static_cast<std::int64_t>(random() % 500);
      auto owned = std::make_shared<ItemInstance>(id);
      owned->rawItemData = raw;
      owned->amount = 1 + static_cast<std::int32_t>(random() % 9);
      owned->isFavorite = random() % 10 == 0;
      furniture.push_back(owned);
    }
  }

  // What the bag does when a subtype's tab is chosen.
  void ShowSubtype(BagItemPicker& picker, int index) const {
    int selectedIndex = -1;
    ItemInstancePickerData data;
    data.ItemInstanceList = BagPanel::GetItemDictionaryBySubtype(furniture, subtypes[index].subtype, selectedIndex, "");
    data.CategoryData = subtypes[index];
    data.OnItemSelect = [](const UsableItemButtonDataPtr&) {};
    picker.SetPickerData(data);
    picker.GetButtonData(true);
  }
};

OwnedBag& Bag() {
  static OwnedBag bag;
  return bag;
}

void BM_BagSubtypeChange(benchmark::State& state) {
  OwnedBag& bag = Bag();
  BagItemPicker picker;
  int index = 0;
  for (auto _ : state) {
    bag.ShowSubtype(picker, index);
    benchmark::DoNotOptimize(picker.usableItemDatas.data());
    index = (index + 1) % 3;
  }
  state.SetItemsProcessed(state.iterations() * kItems / 3);
}
BENCHMARK(BM_BagSubtypeChange)->Unit(benchmark::kMillisecond);

void BM_BagSortSwitch(benchmark::State& state) {
  OwnedBag& bag = Bag();
  BagItemPicker picker;
  bag.ShowSubtype(picker, 0);
  for (auto _ : state) {
    picker.SwitchCurrentSort();
    benchmark::DoNotOptimize(picker.RefreshData().data());
  }
  state.SetItemsProcessed(state.iterations() * kItems / 3);
}
BENCHMARK(BM_BagSortSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
