/*
 * Keeps the record of a try-on in three layers: the start look cloned from the player's record,
 * the tries by subtype, and the whole look by type and subtype. The layers are written separately:
 * AddNewEquip changes the tries alone and UpdateEquipData the whole look alone, so a caller that
 * equips an item must do both. InitEquipItems rebuilds the whole look from the start look, which
 * therefore has to be taken first.
 */
#include "avatar/preview/avatar_equip_data.hpp"

#include "avatar/panel/base_item_picker.hpp"
#include "data/item_utils.hpp"
#include "player/player_data.hpp"

namespace Lumaville::ShopAndExchange {

namespace {

// An empty record stands in when the player has none, so StartAvatarData holds a value after
// either setter.
AvatarData PlayersRecord() { return PlayerData::AvatarData ? PlayerData::AvatarData->Clone() : AvatarData{}; }

}  // namespace

// "123_ff0000_" gives "ff0000", "123_ff0000" gives the same because a missing second "_" takes the
// rest, and "123__" gives an empty string.
std::string ItemColorPart(const std::string& itemId) {
  const auto first = itemId.find('_');
  if (first == std::string::npos) return {};
  const auto second = itemId.find('_', first + 1);
  return itemId.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string ColourlessItemId(const std::string& itemId) { return ItemUtils::ItemIdToMasterId(itemId) + "__"; }

WholeLook NewWholeLook() {
  WholeLook whole;
  whole.Set(ItemType::costume, {});
  whole.Set(ItemType::appearance, {});
  whole.Set(ItemType::skin, {});
  return whole;
}

// Slots with an empty id get no entry here, whereas AddStartToNewDatas copies empty ids as well.
void CopyWornItems(const AvatarData& look, WholeLook& whole) {
  for (const auto& [subtype, id] : look.costumes) {
    if (!id.empty()) whole[ItemType::costume].Set(subtype, id);
  }
  for (const auto& [subtype, id] : look.appearances) {
    if (!id.empty()) whole[ItemType::appearance].Set(subtype, id);
  }
}

void CopySkin(const AvatarData& look, WholeLook& whole) { whole[ItemType::skin].Set(ItemSubtype::head, look.skin); }

// Starts from three empty maps, so earlier UpdateEquipData changes are lost; the tries stay as
// they are.
void AvatarEquipData::InitEquipItems() {
  equipItemByCategoryDataDict = NewWholeLook();
  if (StartAvatarData) CopyWornItems(*StartAvatarData, equipItemByCategoryDataDict);
  CopySaveEquipSkin();
}

void AvatarEquipData::CopySaveEquipSkin() {
  if (StartAvatarData) CopySkin(*StartAvatarData, equipItemByCategoryDataDict);
}

void AvatarEquipData::InitStartAvatarData() {
  if (!StartAvatarData) StartAvatarData = PlayersRecord();
}

void AvatarEquipData::SetStartAvatarData() { StartAvatarData = PlayersRecord(); }

// A start look already taken is kept, and the whole look is not rebuilt here.
void AvatarEquipData::RefreshData() {
  ClaerNewEquipItems();
  InitStartAvatarData();
}

void AvatarEquipData::AddStartToNewDatas() {
  if (!StartAvatarData) return;
  for (const auto& [subtype, id] : StartAvatarData->costumes) NewEquipItemDict.Set(subtype, id);
  for (const auto& [subtype, id] : StartAvatarData->appearances) NewEquipItemDict.Set(subtype, id);
  NewEquipItemDict.Set(ItemSubtype::head, StartAvatarData->skin);
}

std::string AvatarEquipData::GetEquipItemId(const CategoryData& categoryData) const {
  const SubtypeItems* items = equipItemByCategoryDataDict.Find(categoryData.type);
  const std::string* id = items ? items->Find(categoryData.subtype) : nullptr;
  return id ? *id : std::string();
}

std::optional<std::string> AvatarEquipData::GetStartAvatarItem(const CategoryData& categoryData) const {
  if (!StartAvatarData) return std::nullopt;
  return GetItemIdByCategoryData(*StartAvatarData, categoryData);
}

// On false, itemId keeps the value the caller gave it.
bool AvatarEquipData::TryGetPreviousNewItemId(ItemSubtype subtype, std::string& itemId) const {
  const std::string* found = NewEquipItemDict.Find(subtype);
  if (found == nullptr) return false;
  itemId = *found;
  return true;
}

// PreviewAvatar asks this while the hair part being taken off is still among the tries, so true
// then means that the other part is tried too.
bool AvatarEquipData::IsOtherHairEquip() const {
  return NewEquipItemDict.ContainsKey(ItemSubtype::hair) && NewEquipItemDict.ContainsKey(ItemSubtype::hairback);
}

void AvatarEquipData::AddNewEquip(ItemSubtype subtype, const std::string& itemId) { NewEquipItemDict.Set(subtype, itemId); }

void AvatarEquipData::RemoveNewEquipItem(ItemSubtype subtype) { NewEquipItemDict.Remove(subtype); }

void AvatarEquipData::UpdateEquipData(const CategoryData& categoryData, const std::string& itemId) {
  equipItemByCategoryDataDict[categoryData.type].Set(categoryData.subtype, itemId);
}

void AvatarEquipData::DeselectNewItems(BaseItemPicker& picker, const CategoryData& categoryData) const {
  for (const auto& [subtype, id] : NewEquipItemDict) {
    picker.DeselectData(IsColouredType(categoryData.type) ? ColourlessItemId(id) : id);
  }
}

// Reads the front hair of the start look; tries and back hair play no part.
std::string AvatarEquipData::GetCurrentHairColor() const {
  if (!StartAvatarData) return {};
  const std::string* hair = StartAvatarData->appearances.Find(ItemSubtype::hair);
  return hair ? ItemColorPart(*hair) : std::string();
}

}  // namespace Lumaville::ShopAndExchange
