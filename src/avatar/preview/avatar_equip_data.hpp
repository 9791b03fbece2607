#pragma once
// AvatarEquipData: the record of a try-on preview: the look it starts from (the local player's), the
// items tried on (one per subtype) and the whole look shown (the start look overlaid with the tries).
// Nothing of it is saved or sent; the shop reads the tries to know what to buy.
#include <optional>
#include <string>

#include "base/json/ordered_map.hpp"
#include "data/item/category_data.hpp"
#include "data/records/avatar_data.hpp"

namespace Lumaville {
class BaseItemPicker;
}

namespace Lumaville::ShopAndExchange {

// The colour part of an item id: the text between the first and the second "_"; empty without one.
std::string ItemColorPart(const std::string& itemId);
// The grid id of a coloured skin or appearance id: its master part + "__".
std::string ColourlessItemId(const std::string& itemId);
// The two hair subtypes, which wear one colour.
constexpr bool IsHairSubtype(ItemSubtype subtype) { return subtype == ItemSubtype::hair || subtype == ItemSubtype::hairback; }
// Skin and appearance ids carry their colour; their grids list colourless ids.
constexpr bool IsColouredType(ItemType type) { return type == ItemType::skin || type == ItemType::appearance; }

using SubtypeItems = lv::OrderedMap<ItemSubtype, std::string>;
using WholeLook = lv::OrderedMap<ItemType, SubtypeItems>;

// A whole look with its three maps, in the order costume, appearance, skin.
WholeLook NewWholeLook();
// Every non-empty costume and appearance id of the record into the whole look.
void CopyWornItems(const AvatarData& look, WholeLook& whole);
// The record's skin into the whole look, under head.
void CopySkin(const AvatarData& look, WholeLook& whole);

class AvatarEquipData {
 public:
  using SubtypeItems = ShopAndExchange::SubtypeItems;

  std::optional<AvatarData> StartAvatarData;
  // The tries: skin and appearance ids carry their colour, costume ids stay as selected.
  SubtypeItems NewEquipItemDict;
  // costume, appearance and skin: the whole look being shown.
  WholeLook equipItemByCategoryDataDict;

  void InitEquipItems();
  // The player's record when there is none yet.
  void InitStartAvatarData();
  // The player's record, always.
  void SetStartAvatarData();
  // The tries emptied; the player's record when there is none yet.
  void RefreshData();
  void CopySaveEquipSkin();
  // Every costume and appearance of the start look, and its skin under head, as tries.
  void AddStartToNewDatas();
  // The whole look's item of the category's slot; empty when there is none.
  std::string GetEquipItemId(const CategoryData& categoryData) const;
  std::optional<std::string> GetStartAvatarItem(const CategoryData& categoryData) const;
  bool TryGetPreviousNewItemId(ItemSubtype subtype, std::string& itemId) const;
  // Both hair and back hair are tried.
  bool IsOtherHairEquip() const;
  void AddNewEquip(ItemSubtype subtype, const std::string& itemId);
  void RemoveNewEquipItem(ItemSubtype subtype);
  // Adds or replaces the slot in the whole look.
  void UpdateEquipData(const CategoryData& categoryData, const std::string& itemId);
  // The picker forgets the selection of every try (skin and appearance by their grid ids).
  void DeselectNewItems(BaseItemPicker& picker, const CategoryData& categoryData) const;
  void ClaerNewEquipItems() { NewEquipItemDict = {}; }
  // The colour part of the start look's hair; empty without one.
  std::string GetCurrentHairColor() const;
};

}  // namespace Lumaville::ShopAndExchange
