#pragma once
// MasterItemData: an item's master record (prices, function, furniture size, tier ...) with its
// parts CostData, EffectData and FurnitureData; AssetData3D, the 3D asset record of a master id.
#include <cstdint>
#include <memory>
#include <string>

#include "base/json/json.hpp"
#include "data/item/item_function.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/personality_data.hpp"

namespace Lumaville {

struct CostData {
  std::int64_t amount = 0;
  CurrencyType currency = CurrencyType::currency00;

  // The member name of `currency` ("currency01" for 1); not part of the JSON.
  std::string CurrencyId() const;
};
LV_JSON_STRUCT(CostData, (), (amount, currency))

struct EffectData {
  std::string effectId;
  std::string sound;
  std::int32_t value = 0;
  std::string vfx;
};
LV_JSON_STRUCT(EffectData, (), (effectId, sound, value, vfx))

struct FurnitureData {
  std::string actionId;
  std::string emoticonId;
  // The footprint in grid cells and the height.
  std::int32_t sizeHeight = 0;
  std::int32_t sizeLong = 0;
  std::int32_t sizeWidth = 0;
};
LV_JSON_STRUCT(FurnitureData, (), (actionId, emoticonId, sizeHeight, sizeLong, sizeWidth))

class MasterItemData {
 public:
  CostData buy;
  CostData sell;
  CareerType career = CareerType::car_0000;
  // The three-letter code of the item's category record.
  std::string categoryId;
  std::string description;
  EffectData effect;
  // The function text (main[-sub][-value]...).
  std::string functionId;
  FurnitureData furniture;
  ::Lumaville::Gender gender = ::Lumaville::Gender::all;
  bool giftable = false;
  bool isActiveAreaCenter = false;
  bool isForceWalkable = false;
  std::int32_t level = 0;
  std::string license;
  std::string name;
  PersonalityData personality;
  std::int32_t rentDurationSeconds = 0;
  SourceItemType source1 = SourceItemType::source000;
  SourceItemType source2 = SourceItemType::source000;
  SourceItemType source3 = SourceItemType::source000;
  // Index of the tier colours (0 to 8).
  std::int32_t tier = 0;

  // The parsed function of functionId, made on the first read and kept: later reads give the same
  // object. Copies of the record share it. Not part of the JSON. Safe from any thread.
  const Function::ItemFunction& ItemFunction() const;

 private:
  mutable std::shared_ptr<const Function::ItemFunction> itemFunction;
};
LV_JSON_STRUCT(MasterItemData, (),
               (buy, sell, career, categoryId, description, effect, functionId, furniture, gender, giftable,
                isActiveAreaCenter, isForceWalkable, level, license, name, personality, rentDurationSeconds, source1,
                source2, source3, tier))

// The value of storage key "Asset3Ds", keyed by master item id.
struct AssetData3D {
  std::string itemId;
  std::string texture;
  std::string model;
};
LV_JSON_STRUCT(AssetData3D, (), (itemId, texture, model))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::CostData, Lumaville::EffectData, Lumaville::FurnitureData, Lumaville::MasterItemData,
               Lumaville::AssetData3D)
