#pragma once
// The shop and store-package records: purchase requests, package conditions and display settings,
// package items, the start cost of an auction, and the two text-backed kinds eStorePackageLimitBy
// and Store::ShopPanelType.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/item_enums.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

struct BasePurchaseItem {
  std::string itemId;
};
LV_JSON_STRUCT(BasePurchaseItem, (), (itemId))

struct PurchaseItem : BasePurchaseItem {
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(PurchaseItem, (BasePurchaseItem), (amount))

struct BasePurchaseRequest {
  std::string shopId;
};
LV_JSON_STRUCT(BasePurchaseRequest, (), (shopId))

struct PurchaseRequest : BasePurchaseRequest {
  std::vector<PurchaseItem> items;
};
LV_JSON_STRUCT(PurchaseRequest, (BasePurchaseRequest), (items))

struct PackageConditionData {
  std::string productId;
  ePackageSpecialCondition conditionType = ePackageSpecialCondition::None;
  std::string value;
};
LV_JSON_STRUCT(PackageConditionData, (), (productId, conditionType, value))

// Four anchors of a rectangle: minX, minY, maxX, maxY.
struct RectAnchors {
  float minX = 0;
  float minY = 0;
  float maxX = 0;
  float maxY = 0;

  friend bool operator==(const RectAnchors&, const RectAnchors&) = default;
};

struct PackageDynamicDisplayData {
  std::string productId;
  std::int32_t priceFontSize = 0;
  // Four numbers minX, minY, maxX, maxY separated by ",".
  std::string priceRectAnchors;
  bool showDiscount = false;
  std::int32_t order = 0;

  // ConvertRectAnchors(priceRectAnchors).
  RectAnchors PriceRectAnchors() const { return ConvertRectAnchors(priceRectAnchors); }
  // (0, 0, 0, 0) for an empty text; otherwise the parts split at "," fill minX, minY, maxX, maxY in
  // turn (missing parts stay 0, extra parts are ignored). A part that is not a number throws
  // lv::FormatError.
  static RectAnchors ConvertRectAnchors(std::string_view text);
};
LV_JSON_STRUCT(PackageDynamicDisplayData, (), (productId, priceFontSize, priceRectAnchors, showDiscount, order))

struct PackageItemData {
  std::string productId;
  std::string itemType;
  std::string itemId;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(PackageItemData, (), (productId, itemType, itemId, amount))

// A value type over an unsigned number with a text per value: "none", "user", "day", "week",
// "month".
struct eStorePackageLimitBy {
  std::uint32_t type = 0;

  static constexpr std::array<std::string_view, 5> Texts = {"none", "user", "day", "week", "month"};
  static const eStorePackageLimitBy None;
  static const eStorePackageLimitBy User;
  static const eStorePackageLimitBy Day;
  static const eStorePackageLimitBy Week;
  static const eStorePackageLimitBy Month;

  constexpr eStorePackageLimitBy() = default;
  constexpr eStorePackageLimitBy(std::uint32_t type_) : type(type_) {}  // NOLINT: converts freely
  // The value whose text equals `text` exactly; None when none does.
  explicit eStorePackageLimitBy(std::string_view text);
  constexpr operator std::uint32_t() const { return type; }  // NOLINT: converts freely

  // The number of texts, 5.
  static constexpr std::uint32_t Total() { return static_cast<std::uint32_t>(Texts.size()); }
  // The text of `type`; "" for a type of 5 or more.
  std::string ToString() const;

  friend constexpr bool operator==(eStorePackageLimitBy, eStorePackageLimitBy) = default;
};
inline constexpr eStorePackageLimitBy eStorePackageLimitBy::None{0};
inline constexpr eStorePackageLimitBy eStorePackageLimitBy::User{1};
inline constexpr eStorePackageLimitBy eStorePackageLimitBy::Day{2};
inline constexpr eStorePackageLimitBy eStorePackageLimitBy::Week{3};
inline constexpr eStorePackageLimitBy eStorePackageLimitBy::Month{4};

namespace Auction {

// The start cost of an auction: "amount", "itemId", "rewardClass".
class AuctionStartCost {
 public:
  static constexpr std::string_view CurrencyClass = "currency";

  std::int64_t Amount = 0;
  std::string ItemId;
  std::string RewardClass;

  // For the reward class "currency": ItemId read as a CurrencyType member name (exact case) or the
  // number of a member, worked out on the first read and kept (later changes of ItemId do not
  // change it). An ItemId that names no member throws lv::ArgumentError and nothing is kept. Any
  // other reward class gives currency00.
  ::Lumaville::CurrencyType CurrencyType() const;

 private:
  mutable ::Lumaville::CurrencyType currencyType_ = ::Lumaville::CurrencyType::currency00;
  mutable bool isCurrencyTypeInitialized_ = false;

 public:
  LV_JSON_CLASS(AuctionStartCost, (), (Amount, ItemId, RewardClass), (), ())
};
LV_JSON_RENAME(AuctionStartCost, {"Amount", "amount"}, {"ItemId", "itemId"}, {"RewardClass", "rewardClass"})

}  // namespace Auction

namespace Store {

// A value type over an unsigned number with a text per value (the empty text for None).
struct ShopPanelType {
  std::uint32_t type = 0;

  static constexpr std::array<std::string_view, 10> Texts = {
      "",        "Promotion", "Refill",         "RefillSun",      "RefillShop",
      "Package", "Shop",      "EventRefill001", "EventRefill002", "Gacha"};
  static const ShopPanelType None;
  static const ShopPanelType Promotion;
  static const ShopPanelType Refill;
  static const ShopPanelType RefillSun;
  static const ShopPanelType RefillShop;
  static const ShopPanelType Package;
  static const ShopPanelType Shop;
  static const ShopPanelType EventRefill001;
  static const ShopPanelType EventRefill002;
  static const ShopPanelType Gacha;
  // The number of texts, 10.
  static constexpr std::uint32_t Total = static_cast<std::uint32_t>(Texts.size());

  constexpr ShopPanelType() = default;
  constexpr ShopPanelType(std::uint32_t type_) : type(type_) {}  // NOLINT: converts freely
  // The first value whose text equals `text` exactly (so "" gives None); Promotion when none does.
  explicit ShopPanelType(std::string_view text);
  constexpr operator std::uint32_t() const { return type; }  // NOLINT: converts freely

  // The text of `type`; "" for a type of 10 or more.
  std::string ToString() const;

  friend constexpr bool operator==(ShopPanelType, ShopPanelType) = default;
};
inline constexpr ShopPanelType ShopPanelType::None{0};
inline constexpr ShopPanelType ShopPanelType::Promotion{1};
inline constexpr ShopPanelType ShopPanelType::Refill{2};
inline constexpr ShopPanelType ShopPanelType::RefillSun{3};
inline constexpr ShopPanelType ShopPanelType::RefillShop{4};
inline constexpr ShopPanelType ShopPanelType::Package{5};
inline constexpr ShopPanelType ShopPanelType::Shop{6};
inline constexpr ShopPanelType ShopPanelType::EventRefill001{7};
inline constexpr ShopPanelType ShopPanelType::EventRefill002{8};
inline constexpr ShopPanelType ShopPanelType::Gacha{9};

}  // namespace Store
}  // namespace Lumaville

// In JSON both text-backed kinds are their number; a text is also read, as the text constructor
// reads it.
template <>
struct lv::json::JsonConverter<::Lumaville::eStorePackageLimitBy> {
  static void Read(const boost::json::value& json, ::Lumaville::eStorePackageLimitBy& out, ReadContext& ctx);
  static void Write(const ::Lumaville::eStorePackageLimitBy& in, boost::json::value& out, WriteContext& ctx);
};
template <>
struct lv::json::JsonConverter<::Lumaville::Store::ShopPanelType> {
  static void Read(const boost::json::value& json, ::Lumaville::Store::ShopPanelType& out, ReadContext& ctx);
  static void Write(const ::Lumaville::Store::ShopPanelType& in, boost::json::value& out, WriteContext& ctx);
};

LV_JSON_EXTERN(Lumaville::BasePurchaseItem, Lumaville::PurchaseItem, Lumaville::BasePurchaseRequest,
               Lumaville::PurchaseRequest, Lumaville::PackageConditionData, Lumaville::PackageDynamicDisplayData,
               Lumaville::PackageItemData, Lumaville::Auction::AuctionStartCost)
