// A picker of 2,000 avatar items sold in a costume shop: setting its data (the items ordered by the
// culture's collation of their ids) and building its shop-ordered button records (the empty item,
// then New, Hot and Sale items, each with its shop record and tags).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "avatar/panel/avatar_item_picker.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/shop_data_container.hpp"

namespace {

using namespace Lumaville;

constexpr int kItems = 2000;
constexpr const char* kShopId = "shop_cos_bench";

struct ShopWorld {
  RawItemList items;
  CategoryData hats{ItemCategory::avatar, ItemType::costume, ItemSubtype::hat};

  ShopWorld() {
    GameDatabase::Instance().ItemDataContainer().SetCategory("cht", hats);
    std::mt19937 random(7);
    ShopData shop;
    shop.npcId = "npc_tailor";
    shop.items.emplace();
    for (int i = 0; i < kItems; ++i) {
      char id[32];
      // Colour variants beside plain ids, in shuffled order, with one empty item.
      if (i % 4 == 3) {
        std::snprintf(id, sizeof id, "cht1%04d_%06x_", i / 4, static_cast<unsigned>(random() & 0xffffff));
      } else {
        std::snprintf(id, sizeof id, "cht%05d__", i == 0 ? 0 : 10000 + i);
      }
      auto raw = std::make_shared<RawItemData>();
      raw->itemId = id;
      raw->masterItem.categoryId = "cht";
      items.push_back(raw);
      ShopItemData sold;
      sold.itemId = id;
      sold.tag = ShopTagData{.hot = random() % 5 == 0, .new_ = random() % 7 == 0, .sale = random() % 3 == 0};
      shop.items->push_back(sold);
    }
    std::shuffle(items.begin(), items.end(), random);
    ShopDataContainer::ShopMap shops;
    shops.Set(kShopId, shop);
    GameDatabase::Instance().ShopDataContainer().ReadShopStorageData(std::move(shops));
  }
};

ShopWorld& World() {
  static ShopWorld world;
  return world;
}

void BM_PickerSetDataAndShopButtons(benchmark::State& state) {
  ShopWorld& world = World();
  for (auto _ : state) {
    AvatarItemPicker picker;
    picker.SetPickerData(world.items, world.hats, [](const UsableItemButtonDataPtr&) {}, true, "cht10001__", kShopId, "");
    const auto& buttons = picker.GetShopButtonDatas(false);
    benchmark::DoNotOptimize(buttons.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PickerSetDataAndShopButtons)->Unit(benchmark::kMillisecond);

// The two halves apart: the ordered data alone.
void BM_PickerSetData(benchmark::State& state) {
  ShopWorld& world = World();
  for (auto _ : state) {
    AvatarItemPicker picker;
    picker.SetPickerData(world.items, world.hats, [](const UsableItemButtonDataPtr&) {}, true, "", kShopId, "");
    benchmark::DoNotOptimize(picker.itemRawDataList.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PickerSetData)->Unit(benchmark::kMillisecond);

}  // namespace
