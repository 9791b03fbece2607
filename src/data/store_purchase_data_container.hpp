#pragma once
// StorePurchaseDataContainer: the store's packages ("Static"/"IapShops") by store shop, with the local
// special-condition and display tables; StoreDataExtension's release and expiry tests of a package.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/records/shop_records.hpp"
#include "data/store_records.hpp"
#include "engine/tasks.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class StoreDataExtension {
 public:
  StoreDataExtension() = delete;

  // startAt <= now <= endAt, both ends included.
  static bool IsPackageAvailableByDate(const StorePackageData& package);
  // endAt <= now.
  static bool IsPackageExpire(const StorePackageData& package);
};

// A product of the in-app store's catalog: its price in hundredths of the currency.
struct IapStoreCatalogEntry {
  std::string title;
  std::int64_t price = 0;
  std::string currency;  // ISO 4217, "THB"
};
LV_JSON_STRUCT(IapStoreCatalogEntry, (), (title, price, currency))

// The converted store document.
struct IapShopsStorageRawData {
  std::optional<lv::OrderedMap<std::string, InGameProductRawData>> MoonShopPacks;  // JSON "iapShops"
  std::optional<lv::OrderedMap<std::string, StoreProductRawData>> StoreProducts;   // JSON "storeProducts"
  // What the in-app store sells, by product id (JSON "storeCatalog").
  std::optional<lv::OrderedMap<std::string, IapStoreCatalogEntry>> StoreCatalog;
};
LV_JSON_STRUCT(IapShopsStorageRawData, (), (MoonShopPacks, StoreProducts, StoreCatalog))
LV_JSON_RENAME(IapShopsStorageRawData, {"MoonShopPacks", "iapShops"}, {"StoreProducts", "storeProducts"},
               {"StoreCatalog", "storeCatalog"})

class StorePurchaseDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kIapShops;
  static constexpr std::string_view SpecialPackageConditionKey = "Data/SpecialPackageConditionData";
  static constexpr std::string_view PackageDynamicDisplayKey = "Data/PackageDynamicDisplayData";
  using ProductMap = lv::OrderedMap<std::string, InGameProductRawData>;
  using StoreProductMap = lv::OrderedMap<std::string, StoreProductRawData>;

  // One request: "Static"/"IapShops" as IapShopsStorageRawData, to ReadIapProducts.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // InitMoonShopPacks of the document's products; false for no document. Worker thread.
  bool ReadIapProducts(std::optional<IapShopsStorageRawData> document);
  // Stores the products (none too) and groups them by shopId in document order; false for none.
  bool InitMoonShopPacks(std::optional<ProductMap> products);
  // Loads both local tables, in this order. A table that cannot be loaded or read, or that lists a
  // product id twice, throws MasterDataError. Main thread.
  lv::engine::Task<bool> InitAsync() override;
  lv::engine::Task<void> LoadSpecialPackageCondition();
  lv::engine::Task<void> LoadDynamicDisplayList();

  // The store shop's products in document order, or null.
  const std::vector<const InGameProductRawData*>* GetMoonProductsByShopId(std::string_view shopId) const;
  bool GetMoonProductsByShopId(std::string_view shopId,
                               const std::vector<const InGameProductRawData*>*& products) const;
  // Stores the store products (their ProductId set from their keys) and groups them by shopId.
  void InitStoreProducts(std::optional<StoreProductMap> products);
  // The store shop's store products in document order; false (and null) when the shop has none.
  bool GetIapProductsByShopId(std::string_view shopId, const std::vector<const StoreProductRawData*>*& products) const;
  // Every store product in document order.
  const std::vector<const StoreProductRawData*>& AllStoreProducts() const { return allStoreProducts_; }
  // The in-app store's catalog in document order.
  const lv::OrderedMap<std::string, IapStoreCatalogEntry>& StoreCatalog() const { return storeCatalog_; }
  // The store product of that id, or null.
  const StoreProductRawData* FindStoreProduct(std::string_view productId) const;

  // The package's rewards (in-game products first, then store products), or null (unknown product,
  // or a package without rewards).
  const std::vector<BaseReward>* GetPackRewards(std::string_view packId) const;
  // For a known product whose package is enabled (store products first): its limit and count, true. Otherwise None, -1,
  // false.
  bool TryGetDisplayConditionByProductId(std::string_view productId, eStorePackageLimitBy& limitBy,
                                         std::int32_t& limitCount) const;
  // The product's special condition; false (and null) before InitAsync or for none.
  bool TryGetSpecialConditionByProductId(std::string_view productId, const PackageConditionData*& conditions) const;
  // The package's limit key (store products first); none for an unknown product.
  std::optional<std::string> GetLimitKey(std::string_view productId) const;
  // The product's display settings, or null.
  const PackageDynamicDisplayData* GetDynamicDisplayData(std::string_view productId) const;
  // The product's package (an in-game or a store product), or the empty package record.
  StorePackageData GetPackageData(std::string_view productId) const;
  // The date tests on GetPackageData(id): an unknown id is never released and always expired.
  bool IsPackageRelease(std::string_view id) const;
  bool IsPackageExpire(std::string_view id) const;

  // The products by pack id; none after a document without "iapShops".
  const std::optional<ProductMap>& MoonShopPackDict() const { return moonShopPackDict_; }
  const std::optional<lv::OrderedMap<std::string, PackageConditionData>>& specialPackageConditionDict() const {
    return specialPackageConditionDict_;
  }
  const std::optional<lv::OrderedMap<std::string, PackageDynamicDisplayData>>& dynamicDisplayDict() const {
    return dynamicDisplayDict_;
  }

 private:
  const InGameProductRawData* FindProduct(std::string_view packId) const;

  std::optional<ProductMap> moonShopPackDict_ = ProductMap{};
  lv::OrderedMap<std::string, std::vector<const InGameProductRawData*>> moonProductDictByShopId_;
  std::optional<lv::OrderedMap<std::string, PackageConditionData>> specialPackageConditionDict_;
  std::optional<lv::OrderedMap<std::string, PackageDynamicDisplayData>> dynamicDisplayDict_;
  StoreProductMap storeProductDict_;
  lv::OrderedMap<std::string, IapStoreCatalogEntry> storeCatalog_;
  std::vector<const StoreProductRawData*> allStoreProducts_;
  lv::OrderedMap<std::string, std::vector<const StoreProductRawData*>> storeProductDictByShopId_;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::IapStoreCatalogEntry, Lumaville::IapShopsStorageRawData)
