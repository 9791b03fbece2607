/*
 * Holds the shop's product tables and answers lookups by product, pack and shop id.
 * ReadIapProducts takes one storage document and splits it into moon-shop packs, store products
 * and the catalog; the first two also get per-shop lists of pointers into their maps. InitAsync
 * separately loads two local tables keyed by product id, the special conditions and the dynamic
 * display data. Because the lists and most query results point into these maps, a new load
 * invalidates pointers handed out earlier.
 */
#include "data/store_purchase_data_container.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/master_data_error.hpp"

LV_JSON_INSTANTIATE(Lumaville::IapStoreCatalogEntry, Lumaville::IapShopsStorageRawData)

namespace Lumaville {

namespace {

// Reads a local table of records keyed by productId: rows with an empty productId are skipped; a
// missing or unreadable table, and a product id given twice, throw.
template <class Row>
lv::engine::Task<lv::OrderedMap<std::string, Row>> LoadProductTable(std::string_view key) {
  // The rows are optional so that a null entry in the table can be read and then skipped below.
  std::optional<std::vector<std::optional<Row>>> rows =
      co_await DataResource::GetDataAsync<std::vector<std::optional<Row>>>(std::string(key));
  if (!rows) {
    throw MasterDataError("StorePurchaseDataContainer: the local table " + std::string(key) +
                          " is missing or not readable");
  }
  lv::OrderedMap<std::string, Row> table;
  for (auto& row : *rows) {
    if (!row || row->productId.empty()) continue;
    // Copied before the row is moved from, as the key must survive the move and is needed again in
    // the error text.
    std::string productId = row->productId;
    if (!table.TryAdd(productId, std::move(*row))) {
      throw MasterDataError("StorePurchaseDataContainer: the local table " + std::string(key) + " lists " + productId +
                            " twice");
    }
  }
  co_return table;
}

}  // namespace

// ---- StoreDataExtension

bool StoreDataExtension::IsPackageAvailableByDate(const StorePackageData& package) {
  return TimeUtils::IsNowInRange(package.startAt, package.endAt);
}

bool StoreDataExtension::IsPackageExpire(const StorePackageData& package) {
  // Looks at endAt alone, so the answer says nothing about whether the package has started.
  return TimeUtils::IsTimePassed(package.endAt, TimeUtils::ClientNowOrOverride());
}

// ---- loading

void StorePurchaseDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<IapShopsStorageRawData>>(
      std::string(StorageKey),
      [this](std::optional<IapShopsStorageRawData> document) { return ReadIapProducts(std::move(document)); }));
}

// The result reports only the moon-shop packs: a document without them returns false although its
// store products and catalog have already been taken over. A null document empties both product
// tables and their shop lists.
bool StorePurchaseDataContainer::ReadIapProducts(std::optional<IapShopsStorageRawData> document) {
  if (!document) {
    InitMoonShopPacks(std::nullopt);
    InitStoreProducts(std::nullopt);
    return false;
  }
  InitStoreProducts(std::move(document->StoreProducts));
  storeCatalog_ = document->StoreCatalog ? std::move(*document->StoreCatalog) : lv::OrderedMap<std::string, IapStoreCatalogEntry>{};
  return InitMoonShopPacks(std::move(document->MoonShopPacks));
}

bool StorePurchaseDataContainer::InitMoonShopPacks(std::optional<ProductMap> products) {
  // The map is moved into the member first, so that the pointers collected below lead to the
  // stored products and not into the parameter.
  moonShopPackDict_ = std::move(products);
  // Cleared before the early return, otherwise the lists would keep pointers into the map just
  // replaced.
  moonProductDictByShopId_ = {};
  if (!moonShopPackDict_) return false;
  for (const auto& [packId, product] : *moonShopPackDict_) moonProductDictByShopId_[product.shopId].push_back(&product);
  return true;
}

// Rebuilds the map, the flat list and the per-shop lists together, since both lists point into the
// map. Adding or removing map entries elsewhere would need the same rebuild.
void StorePurchaseDataContainer::InitStoreProducts(std::optional<StoreProductMap> products) {
  storeProductDict_ = products ? std::move(*products) : StoreProductMap{};
  allStoreProducts_.clear();
  storeProductDictByShopId_ = {};
  for (auto& [productId, product] : storeProductDict_) {
    // The map key is the authority for the id and overwrites whatever the record carried.
    product.ProductId = productId;
    allStoreProducts_.push_back(&product);
    storeProductDictByShopId_[product.shopId].push_back(&product);
  }
}

// The row types and keys repeat those LoadProductTable asks for in the two loaders below; keep
// them in step when a table changes.
void ReadLocalDataAhead(const StorePurchaseDataContainer&) {
  DataResource::ReadAhead<std::vector<std::optional<PackageConditionData>>>(StorePurchaseDataContainer::SpecialPackageConditionKey);
  DataResource::ReadAhead<std::vector<std::optional<PackageDynamicDisplayData>>>(StorePurchaseDataContainer::PackageDynamicDisplayKey);
}

// The tables load one after the other. A failure leaves as a MasterDataError, not as false, and if
// the first table throws, the second is not requested.
lv::engine::Task<bool> StorePurchaseDataContainer::InitAsync() {
  co_await LoadSpecialPackageCondition();
  co_await LoadDynamicDisplayList();
  co_return true;
}

lv::engine::Task<void> StorePurchaseDataContainer::LoadSpecialPackageCondition() {
  // The assignment runs only after the whole table was read, so a throw keeps the previous
  // dictionary.
  specialPackageConditionDict_ = co_await LoadProductTable<PackageConditionData>(SpecialPackageConditionKey);
}

lv::engine::Task<void> StorePurchaseDataContainer::LoadDynamicDisplayList() {
  dynamicDisplayDict_ = co_await LoadProductTable<PackageDynamicDisplayData>(PackageDynamicDisplayKey);
}

// ---- queries

const InGameProductRawData* StorePurchaseDataContainer::FindProduct(std::string_view packId) const {
  // Null both for an unknown pack and while no pack map is stored.
  return moonShopPackDict_ ? moonShopPackDict_->Find(packId) : nullptr;
}

const std::vector<const InGameProductRawData*>* StorePurchaseDataContainer::GetMoonProductsByShopId(
    std::string_view shopId) const {
  return moonProductDictByShopId_.Find(shopId);
}

bool StorePurchaseDataContainer::GetIapProductsByShopId(std::string_view shopId,
                                                        const std::vector<const StoreProductRawData*>*& products) const {
  // The output is overwritten even on a miss, when it becomes null.
  products = storeProductDictByShopId_.Find(shopId);
  return products != nullptr;
}

const StoreProductRawData* StorePurchaseDataContainer::FindStoreProduct(std::string_view productId) const {
  return storeProductDict_.Find(productId);
}

bool StorePurchaseDataContainer::GetMoonProductsByShopId(
    std::string_view shopId, const std::vector<const InGameProductRawData*>*& products) const {
  products = GetMoonProductsByShopId(shopId);
  return products != nullptr;
}

const std::vector<BaseReward>* StorePurchaseDataContainer::GetPackRewards(std::string_view packId) const {
  const InGameProductRawData* product = FindProduct(packId);
  // A moon-shop pack settles the answer: if it has no rewards the result is null, and a store
  // product with the same id is not consulted.
  if (product) return product->package.rewards ? &*product->package.rewards : nullptr;
  const StoreProductRawData* storeProduct = FindStoreProduct(packId);
  if (!storeProduct || !storeProduct->package.rewards) return nullptr;
  return &*storeProduct->package.rewards;
}

bool StorePurchaseDataContainer::TryGetDisplayConditionByProductId(std::string_view productId,
                                                                   eStorePackageLimitBy& limitBy,
                                                                   std::int32_t& limitCount) const {
  const StorePackageData* package = nullptr;
  // Store products come first here and in GetLimitKey, whereas GetPackRewards and GetPackageData
  // try the moon-shop packs first. The order matters for an id present in both tables.
  if (const StoreProductRawData* storeProduct = FindStoreProduct(productId)) {
    package = &storeProduct->package;
  } else if (const InGameProductRawData* product = FindProduct(productId)) {
    package = &product->package;
  }
  // A disabled package is reported like an unknown id: None, -1 and false. A disabled store
  // product does not fall back to a pack of the same id.
  if (package && package->enabled) {
    limitBy = package->LimitBy();
    limitCount = package->limitCount;
    return true;
  }
  limitBy = eStorePackageLimitBy::None;
  limitCount = -1;
  return false;
}

bool StorePurchaseDataContainer::TryGetSpecialConditionByProductId(std::string_view productId,
                                                                   const PackageConditionData*& conditions) const {
  // Reset first, so the caller holds null and no stale pointer when the table has not been loaded.
  conditions = nullptr;
  if (!specialPackageConditionDict_) return false;
  conditions = specialPackageConditionDict_->Find(productId);
  return conditions != nullptr;
}

std::optional<std::string> StorePurchaseDataContainer::GetLimitKey(std::string_view productId) const {
  if (const StoreProductRawData* storeProduct = FindStoreProduct(productId)) return storeProduct->package.limitKey;
  const InGameProductRawData* product = FindProduct(productId);
  if (!product) return std::nullopt;
  return product->package.limitKey;
}

const PackageDynamicDisplayData* StorePurchaseDataContainer::GetDynamicDisplayData(std::string_view productId) const {
  return dynamicDisplayDict_ ? dynamicDisplayDict_->Find(productId) : nullptr;
}

// Returns a copy, which stays valid across reloads; an unknown id gives a default package.
StorePackageData StorePurchaseDataContainer::GetPackageData(std::string_view productId) const {
  if (const InGameProductRawData* product = FindProduct(productId)) return product->package;
  const StoreProductRawData* storeProduct = FindStoreProduct(productId);
  return storeProduct ? storeProduct->package : StorePackageData{};
}

// An unknown id is not reported separately: here and in IsPackageExpire it is judged by the dates
// of a default StorePackageData.
bool StorePurchaseDataContainer::IsPackageRelease(std::string_view id) const {
  return StoreDataExtension::IsPackageAvailableByDate(GetPackageData(id));
}

bool StorePurchaseDataContainer::IsPackageExpire(std::string_view id) const {
  return StoreDataExtension::IsPackageExpire(GetPackageData(id));
}

}  // namespace Lumaville
