#pragma once
// An avatar's look: AvatarData, the form that is stored, sent and read from local files (maps of
// item ids by subtype, the skin, the gender), and AvatarDataV2, the working form with one item id
// per slot in 28 named slots, value equality and a hash (the key of the icon cache).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "data/item/category_data.hpp"
#include "data/item_enums.hpp"

namespace Lumaville {

class AvatarDataV2;

class AvatarData {
 public:
  struct Info {
    // Written and read by member name.
    ::Lumaville::Gender gender = ::Lumaville::Gender::all;
  };

  // Item id worn in each costume slot / used for each appearance slot, in insertion order; in
  // JSON objects keyed by subtype member names.
  lv::OrderedMap<ItemSubtype, std::string> costumes;
  Info info;
  lv::OrderedMap<ItemSubtype, std::string> appearances;
  std::string skin;

  // True when both records written as JSON give the same text (entry order counts); false for
  // an absent record.
  bool Equals(const AvatarData* other) const;
  // A copy of the record. The copy owns its maps: changing it leaves this record as it is.
  AvatarData Clone() const { return *this; }
  // Empties both maps, resets the gender to all and the skin to "".
  void Clear();
  // AvatarDataV2::From(*this).
  AvatarDataV2 ToV2() const;
  // For an avatar category: the skin (type skin), the appearance or costume under its subtype;
  // none for any other category or type, or when the map has no entry.
  std::optional<std::string> GetItemIdByCategoryData(const CategoryData& categoryData) const;
  // True when itemId is one of the values of costumes or appearances (the skin is not looked at).
  bool IsEquipped(std::string_view itemId) const;
};
LV_JSON_STRUCT(AvatarData::Info, (), (gender))
LV_JSON_STRUCT(AvatarData, (), (costumes, info, appearances, skin))

class AvatarDataV2 {
 public:
  using Slot = std::optional<std::string>;

  // One slot of the enumeration.
  struct DataPair {
    ItemSubtype Subtype = ItemSubtype::head;
    Slot ItemId;

    DataPair() = default;
    DataPair(ItemSubtype subtype, Slot itemId) : Subtype(subtype), ItemId(std::move(itemId)) {}
    friend bool operator==(const DataPair&, const DataPair&) = default;
  };

  static constexpr std::int32_t ItemCount = 28;

  ::Lumaville::Gender Gender = ::Lumaville::Gender::all;
  Slot Skin, Bag, Hat, Flag, Tail, Lower, RingL, RingR, Shoes, ToolL, ToolR, Upper, Earring, Facelow, Glasses, Necklace,
      Wing, Spirit, Eyes, Hair, Nose, Brush, Mouth, Eyebrow, Eyeliner, Hairback, Mustache, Eyeshadow;

  // The 28 slot subtypes in enumeration (and comparison) order.
  static const std::array<ItemSubtype, 28>& SlotOrder();

  // A new record: gender and skin from avatarData; each costume slot from costumes and each
  // appearance slot from appearances under its subtype (others are not carried over).
  static AvatarDataV2 From(const AvatarData& avatarData);

  std::int32_t Count() const { return ItemCount; }

  // The slot of the subtype; a subtype without a slot (eyewhite, neck, ...) throws
  // InvalidOperationError "Invalid Subtype {0}" with the member name (its number when unnamed).
  Slot& operator[](ItemSubtype subtype);
  const Slot& operator[](ItemSubtype subtype) const;
  // False (and none / nothing changed) for a subtype without a slot.
  bool TryGetItemIdBySubtype(ItemSubtype subtype, Slot& itemId) const;
  bool TrySetItemIdBySubtype(ItemSubtype subtype, Slot itemId);

  // The 28 pairs in SlotOrder, absent ids included.
  std::array<DataPair, 28> Pairs() const;

  // Same gender and all 28 slots equal as texts (an absent slot differs from ""); false for none.
  bool Equals(const AvatarDataV2* other) const;
  friend bool operator==(const AvatarDataV2& a, const AvatarDataV2& b) { return a.Equals(&b); }
  // Bitwise OR of the gender's number and the text hash of every present slot.
  std::size_t GetHashCode() const;

 private:
  Slot* SlotOf(ItemSubtype subtype);
};

}  // namespace Lumaville

template <>
struct std::hash<::Lumaville::AvatarDataV2> {
  std::size_t operator()(const ::Lumaville::AvatarDataV2& data) const { return data.GetHashCode(); }
};

LV_JSON_EXTERN(Lumaville::AvatarData::Info, Lumaville::AvatarData)
