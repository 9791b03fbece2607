// The item shop's data model over a large catalogue: a shop of 2,000 rows (some repeated, some of
// the other gender, some Hot) over 10,000 items of 20 subtypes, built into its menu tree, badges and
// items; then one subtype's cells in shop order (the picker's records, the empty item, New, Hot and
// Sale first). And a store page's cards of 500 in-game products (the display rule of each, its texts,
// price and original price, the sort).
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
#include "data/store_purchase_data_container.hpp"
#include "data/store_records.hpp"
#include "store/premium/store_item_display_parameter.hpp"
#include "store/premium/store_utils.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"

namespace {

using namespace Lumaville;

constexpr int kItems = 10000;
// Raising this needs a look at kItems: plain rows step through the items by fives, so the last
// one, row 1998, names item 9990, just below the wrap at 10,000.
constexpr int kRows = 2000;
constexpr int kSubtypes = 20;

// Building a Catalogue also fills the item container of the shared GameDatabase, so the rows held
// here are meaningful only together with that global state.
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
      // Subtype numbers start at 1 while codes start at b00, so b00 is subtype 1 and b19 is
      // subtype 20. The member first therefore stands for the items coded b00.
      items.SetCategory(code, CategoryData(ItemCategory::furniture, ItemType::indoor, static_cast<ItemSubtype>(s + 1)));
    }
    first = CategoryData(ItemCategory::furniture, ItemType::indoor, static_cast<ItemSubtype>(1));
    ItemDataContainer::ItemDataMap map;
    // The fixed seed gives the same repeats and tags in each run, which keeps timings comparable.
    std::mt19937 random(11);
    for (int i = 0; i < kItems; ++i) {
      char id[32];
      // An id is the code, five digits and two underscores: item 25 has code b05 and becomes
      // b0500025__. Its first eight characters, b0500025, serve as the master id. The row and
      // product loops rebuild ids with this same pattern, so a change here must be made there too.
      std::snprintf(id, sizeof id, "%s%05d__", codes[i % kSubtypes].c_str(), i);
      RawItemData raw;
      raw.itemId = id;
      raw.masterItemId = std::string(id).substr(0, 8);
      raw.masterItem.categoryId = codes[i % kSubtypes];
      // Every ninth item is female, while the benchmarks build their shop for Gender::male, so the
      // data includes items of the other gender.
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
      // The three tags are drawn independently, so a row may carry several; about 55 in 100 carry
      // none. Braced initialisers run left to right, which fixes the order of the draws.
      row.tag = ShopTagData{.hot = random() % 6 == 0, .new_ = random() % 8 == 0, .sale = random() % 4 == 0};
      rows.push_back(std::move(row));
    }
  }
};

// The static is built on the first call and shared afterwards. Callers fetch it before their timed
// loop, so filling the database is not measured.
Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

void BM_GenerateDataByShopData(benchmark::State& state) {
  Catalogue& catalogue = TheCatalogue();
  for (auto _ : state) {
    BaseShopUIAndItemData data("shop_bench", Gender::male);
    // Each pass starts from a new object, so copying the 2,000 rows is part of the measured time,
    // along with Load and the generation.
    data.ShopDatas = catalogue.rows;
    data.Load();
    data.GenerateDataByShopData();
    benchmark::DoNotOptimize(data.RawShopItemDatas.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GenerateDataByShopData)->Unit(benchmark::kMillisecond);

// The shop is loaded and generated once, ahead of the loop; a pass covers just fetching one
// subtype's items, filling the picker and making its cells.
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
    // A new picker per pass keeps cells of the previous pass from being reused. The cells are
    // bound by reference, so they are read while the picker still lives.
    BaseItemPicker picker;
    picker.SetPickerData(picked);
    const auto& cells = picker.GetShopButtonDatas(false);
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(BM_OneSubtypesCells)->Unit(benchmark::kMicrosecond);

constexpr int kProducts = 500;

// The 500 products of one store shop: every limit kind in turn, one to three rewards of the
// catalogue each, every third with a price in mint.
std::vector<const InGameProductRawData*> TheProducts() {
  // Called for its side effect: the rewards below name items that the catalogue puts into the
  // database.
  TheCatalogue();
  StorePurchaseDataContainer& store = GameDatabase::Instance().StorePurchaseContainer();
  // The library may call a benchmark function several times while it settles the iteration count;
  // once the 500 products are in place, later calls reuse them.
  if (!store.MoonShopPackDict() || store.MoonShopPackDict()->size() != static_cast<std::size_t>(kProducts)) {
    static constexpr const char* kLimits[] = {"none", "user", "day", "week", "month"};
    StorePurchaseDataContainer::ProductMap products;
    for (int p = 0; p < kProducts; ++p) {
      char id[16];
      std::snprintf(id, sizeof id, "bpk%05d", p);
      InGameProductRawData product;
      product.shopId = "bench_store";
      product.cost.amount = 10 + p % 90;
      product.cost.currency = p % 3 == 0 ? CurrencyType::currency01 : CurrencyType::currency02;
      product.package.packId = id;
      product.package.enabled = true;
      product.package.limitBy = kLimits[p % 5];
      product.package.limitKey = id;
      // Products whose p % 5 is 0 have the limit kind "none" and get -1 as their count; the other
      // kinds get 3.
      product.package.limitCount = p % 5 == 0 ? -1 : 3;
      product.package.startAt = lv::DateTimeOffset(2024, 1, 1 + p % 7, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      product.package.endAt = lv::DateTimeOffset(2099, 12, 31, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      std::vector<BaseReward> rewards;
      // Product 5 has 5 % 3 = 2 and so gets three rewards, items 35, 36 and 37 in amounts 1, 2 and
      // 3; the first id is b1500035__.
      for (int r = 0; r <= p % 3; ++r) {
        char item[32];
        const int index = (p * 7 + r) % kItems;
        std::snprintf(item, sizeof item, "b%02d%05d__", index % kSubtypes, index);
        rewards.emplace_back("item", item, 1 + r);
      }
      product.package.rewards = std::move(rewards);
      products.Set(id, std::move(product));
    }
    store.InitMoonShopPacks(std::move(products));
  }
  std::vector<const InGameProductRawData*> list;
  // The list points at products owned by the store's dictionary, so it must not outlive the next
  // refill of that container.
  for (const auto& [id, product] : *store.MoonShopPackDict()) list.push_back(&product);
  return list;
}

void BM_ConvertToStoreItemDisplayBulk(benchmark::State& state) {
  const std::vector<const InGameProductRawData*> products = TheProducts();
  for (auto _ : state) {
    std::vector<StoreItemDisplayParameter> cards = StoreUtils::ConvertToStoreItemDisplayBulk(products);
    benchmark::DoNotOptimize(cards.data());
  }
  state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_ConvertToStoreItemDisplayBulk)->Unit(benchmark::kMillisecond);

}  // namespace
