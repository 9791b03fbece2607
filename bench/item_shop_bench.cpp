// The item shop's data model over a large catalogue: a shop of 2,000 rows (some repeated, some of
// the other gender, some Hot) over 10,000 items of 20 subtypes, built into its menu tree, badges and
// items; then one subtype's cells in shop order (the picker's records, the empty item, New, Hot and
// Sale first).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "avatar/panel/base_item_picker.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"

namespace {

using namespace Lumaville;

constexpr int kItems = 10000;
constexpr int kRows = 2000;
constexpr int kSubtypes = 20;

struct Catalogue {
  std::vector<ShopItemData> rows;
  CategoryData first{ItemCategory::furniture, ItemType::indoor, static_cast<ItemSubtype>(1)};

  Catalogue() {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    std::vector<std::string> codes;
    for (int s = 0; s < kSubtypes; ++s) {
      char code[8];
      std::snprintf(code, sizeof code, "b%02d", s);
      codes.emplace_back(code);
      items.SetCategory(code, CategoryData(ItemCategory::furniture, ItemType::indoor, static_cast<ItemSubtype>(s + 1)));
    }
    first = CategoryData(ItemCategory::furniture, ItemType::indoor, static_cast<ItemSubtype>(1));
    ItemDataContainer::ItemDataMap map;
    std::mt19937 random(11);
    for (int i = 0; i < kItems; ++i) {
      char id[32];
      std::snprintf(id, sizeof id, "%s%05d__", codes[i % kSubtypes].c_str(), i);
      RawItemData raw;
      raw.itemId = id;
      raw.masterItemId = std::string(id).substr(0, 8);
      raw.masterItem.categoryId = codes[i % kSubtypes];
      raw.masterItem.gender = i % 9 == 0 ? Gender::female : Gender::all;
      map.Set(id, std::move(raw));
    }
    items.ReadItemDataStorageData(std::move(map));
    for (int r = 0; r < kRows; ++r) {
      // Every tenth row repeats an earlier item.
      const int item = r % 10 == 9 ? static_cast<int>(random() % (r + 1)) * 5 % kItems : r * 5 % kItems;
      char id[32];
      std::snprintf(id, sizeof id, "%s%05d__", codes[item % kSubtypes].c_str(), item);
      ShopItemData row;
      row.itemId = id;
      row.tag = ShopTagData{.hot = random() % 6 == 0, .new_ = random() % 8 == 0, .sale = random() % 4 == 0};
      rows.push_back(std::move(row));
    }
  }
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

void BM_GenerateDataByShopData(benchmark::State& state) {
  Catalogue& catalogue = TheCatalogue();
  for (auto _ : state) {
    BaseShopUIAndItemData data("shop_bench", Gender::male);
    data.ShopDatas = catalogue.rows;
    data.Load();
    data.GenerateDataByShopData();
    benchmark::DoNotOptimize(data.RawShopItemDatas.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GenerateDataByShopData)->Unit(benchmark::kMillisecond);

void BM_OneSubtypesCells(benchmark::State& state) {
  Catalogue& catalogue = TheCatalogue();
  BaseShopUIAndItemData data("shop_bench", Gender::male);
  data.ShopDatas = catalogue.rows;
  data.Load();
  data.GenerateDataByShopData();
  for (auto _ : state) {
    RawItemDataPickerData picked;
    picked.RawItemlist = data.GetShopRawItemDatas(catalogue.first);
    picked.CategoryData = catalogue.first;
    picked.OnItemSelect = [](const UsableItemButtonDataPtr&) {};
    picked.ShopId = "shop_bench";
    BaseItemPicker picker;
    picker.SetPickerData(picked);
    const auto& cells = picker.GetShopButtonDatas(false);
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(BM_OneSubtypesCells)->Unit(benchmark::kMicrosecond);

}  // namespace
