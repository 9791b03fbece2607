// The premium store's refill tab opened over a shop of 300 store products: the cards made from the
// master data (each by the store's display rule, its texts and its in-app price) and their buttons
// built on the tab's page; the time of one opening of the tab (counter "cards").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "services/iap/local_iap_store.hpp"
#include "store/iap_purchases.hpp"
#include "store/premium/shop_stores.hpp"

namespace {

using namespace Lumaville;

// Size of the shop and the number of products World makes; the "cards" counter reports how many
// the store really held after an opening.
constexpr int kCards = 300;

// Builds the shop in the process-wide GameDatabase and IapPurchases, which outlive this object.
// `scenes` is constructed from `loop`, so `loop` has to stay declared first.
struct World {
  lv::engine::PlayerLoop loop{std::make_shared<lv::engine::VirtualClock>()};
  lv::engine::SceneManager scenes{loop};

  World() {
    StorePurchaseDataContainer::StoreProductMap products;
    lv::services::iap::LocalIapStoreSettings settings;
    for (int i = 0; i < kCards; ++i) {
      // One id serves as map key, pack id, limit key and store product id, which ties each master
      // record to its in-app price.
      const std::string id = "refill001_" + std::to_string(i);
      StoreProductRawData product;
      product.name = "Moon " + std::to_string(i);
      product.shopId = "refill001";
      product.package.packId = id;
      product.package.enabled = true;
      product.package.name = product.name;
      // Every third product (0, 3, 6 and so on, 100 of the 300) has a daily limit of 2; the others
      // carry "none" with -1.
      product.package.limitBy = i % 3 == 0 ? "day" : "none";
      product.package.limitKey = id;
      product.package.limitCount = i % 3 == 0 ? 2 : -1;
      product.package.rewards = std::vector<BaseReward>{BaseReward("currency", "currency02", 60 + i)};
      // A window from 2024 to 2099, because no server time is set here and the packs should be on
      // sale whenever the benchmark runs.
      product.package.startAt = lv::DateTimeOffset(2024, 1, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      product.package.endAt = lv::DateTimeOffset(2099, 1, 1, 0, 0, 0, lv::TimeSpan(7, 0, 0));
      products.Set(id, product);
      settings.products.push_back({id, product.name, 3500 + i * 100, "THB", ""});
    }
    GameDatabase::Instance().StorePurchaseContainer().InitStoreProducts(std::move(products));
    IapPurchases::Instance().SetStore(std::make_shared<lv::services::iap::LocalIapStore>(std::move(settings)));
  }
};

void BM_OpenRefillTabWith300Cards(benchmark::State& state) {
  World world;
  Store::RefillStore store;
  store.panel = lv::engine::GameObject::Create("Store_Refill");
  store.panel->AddComponent<lv::engine::RectTransform>();
  std::size_t cards = 0;
  for (auto _ : state) {
    store.OpenPanel(std::string());
    cards = store.Cards().size();
    benchmark::DoNotOptimize(cards);
    // Clearing the panel and running one frame stay outside the timing, so only the opening is
    // measured and each one starts from a cleared panel.
    state.PauseTiming();
    store.ClearPanel();
    world.loop.Tick(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(cards);
  // The purchases object outlives this function, so the store that World gave it is taken out
  // again.
  IapPurchases::Instance().SetStore(nullptr);
}
BENCHMARK(BM_OpenRefillTabWith300Cards)->Unit(benchmark::kMillisecond);

}  // namespace
