#pragma once
// An avatar's look in the client's working form: AvatarDataV2, one item id per slot in 28 named
// slots, value equality and a hash (the key of the icon cache), made from the protocol's AvatarData
// (the form that is stored, sent and read from local files).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "data/item/category_data.hpp"
#include "protocol/avatar_records.hpp"
#include "protocol/item_enums.hpp"

namespace Lumaville {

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

// For an avatar category: the skin (type skin), the appearance or costume under its subtype;
// none for any other category or type, or when the map has no entry.
std::optional<std::string> GetItemIdByCategoryData(const AvatarData& avatarData, const CategoryData& categoryData);

}  // namespace Lumaville

template <>
struct std::hash<::Lumaville::AvatarDataV2> {
  std::size_t operator()(const ::Lumaville::AvatarDataV2& data) const { return data.GetHashCode(); }
};
