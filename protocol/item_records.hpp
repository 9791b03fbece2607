#pragma once
// The item catalogue of the master data as the world reads it: "Static"/"ItemPrototypes" (item id
// -> prototype) and "Static"/"Categories" (category id -> category). The members here are the ones
// the world acts on; the others are the client's and ignored when the world reads (JSON keys: the
// member names).
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// A price or sale value: an amount in a currency (its number: 1 currency01, 2 currency02, ...).
struct ItemPriceRecord {
  std::int64_t amount = 0;
  std::int32_t currency = 0;
};
LV_JSON_STRUCT(ItemPriceRecord, (), (amount, currency))

// The master record of an item: its category, what it costs, what using it does (its function
// text: "bag-10", "box-<gacha id>", ...), its tier, whether a friend may be sent it, and the gender
// it is made for ("male", "female"; anything else is for all).
struct MasterItemRecord {
  std::string categoryId;
  std::optional<ItemPriceRecord> buy;
  std::optional<ItemPriceRecord> sell;
  std::string functionId;
  std::int64_t tier = 0;
  bool giftable = false;
  std::string gender;
};
LV_JSON_STRUCT(MasterItemRecord, (), (categoryId, buy, sell, functionId, tier, giftable, gender))

// An item of "Static"/"ItemPrototypes"; an entry without a master record is no item the world
// knows.
struct ItemPrototypeRecord {
  std::string itemId;
  std::string masterItemId;
  std::optional<MasterItemRecord> masterItem;
};
LV_JSON_STRUCT(ItemPrototypeRecord, (), (itemId, masterItemId, masterItem))

// What a category's items may do in the bag.
struct CategoryBagRecord {
  bool consumable = false;
  bool deletable = false;
  bool stackable = false;
  bool tradable = false;
};
LV_JSON_STRUCT(CategoryBagRecord, (), (consumable, deletable, stackable, tradable))

// A category of "Static"/"Categories": its kind ("furniture", "avatar", ...), its type
// ("appearance", "costume", ...) and subtype ("hair", ...).
struct CategoryRecord {
  std::string categoryId;
  std::string category;
  std::string type;
  std::string subtype;
  CategoryBagRecord bag;
};
LV_JSON_STRUCT(CategoryRecord, (), (categoryId, category, type, subtype, bag))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ItemPriceRecord, Lumaville::MasterItemRecord, Lumaville::ItemPrototypeRecord,
               Lumaville::CategoryBagRecord, Lumaville::CategoryRecord)
