#pragma once
// ItemUtils: item id texts (canonical form, master part, format tests, extraction), item tier colours,
// and the category menus of the bag, room editor and appearance screens from local data files.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "protocol/item_enums.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/math.hpp"

namespace Lumaville {

class ItemUtils {
 public:
  // The local data files of the category menus.
  static constexpr std::string_view BagCategoryDataPath = "Data/Item/Category/CategoryUIData";
  static constexpr std::string_view DevBagCategoryDataPath = "Data/Item/Category/DevCategoryUIData";
  static constexpr std::string_view RoomEditorCategoryDataPath = "Data/Item/Category/RoomEditorUIData";
  static constexpr std::string_view AppearanceCategoryDataPath = "Data/Item/Category/AppearanceUIData";
  static constexpr std::string_view CommunityCategoryDataPath = "Data/Item/Category/CommunityUIData";

  // Border and background colour codes of the tiers 0 to 8 (tier 7 repeats the border of tier 5),
  // and of rewards that are not items (tier -1).
  static constexpr std::array<std::string_view, 9> defineCodeTierBorderColor = {
      "cccccc", "2dc455", "5585e5", "7622c6", "e2991a", "f70059", "00cccc", "f70059", "f400c6"};
  static constexpr std::array<std::string_view, 9> defineCodeTierBgColor = {
      "EDEDED", "E4FBE7", "AFD4E8", "DECBF4", "F9DBAF", "FFBBD7", "B9EAE9", "FFFFB0", "FFBDFA"};
  static constexpr std::string_view nonItemCodeTierBorderColor = "FFFF00";
  static constexpr std::string_view nonItemCodeTierBgColor = "FFFFDD";
  static constexpr std::int32_t nonItemTier = -1;

  // The accepted item id shapes, tried in this order by IsInItemFormat.
  static constexpr std::array<std::string_view, 3> itemFormats = {
      "^[a-z]{3}[0-9]{5}$", "^[a-z]{3}[0-9]{5}__$", "^[a-z]{3}[0-9]{5}_([a-z0-9]{6}|)_$"};

  // A list of item ids the game sets and reads as a whole.
  struct BlockIndexData {
    std::string itemIds;
  };

  // The menus: item types with their subtypes per category, in the order of the data file.
  using TypeMenu = std::vector<std::pair<ItemType, std::vector<ItemSubtype>>>;
  using CategoryMenu = std::vector<std::pair<ItemCategory, TypeMenu>>;
  // The community panel's tabs: its categories with their subtype tabs, in the order of the file.
  using CommunityMenu = std::vector<std::pair<CommunityCategory, std::vector<CommunitySubtype>>>;

  // ---- tier colours ----
  // Builds the tier colour maps anew: tiers 0 to 8 from their codes (through
  // ColorUtils::TryGetRGBColor, so each code is cached with "#"), then tier -1 with the non-item
  // colours. The item container calls it at every load.
  static void InitValues();
  // (border, background) of the tier; opaque white for both when a map lacks it (tier -1 gives
  // the non-item colours once InitValues has run).
  static std::pair<lv::engine::Color, lv::engine::Color> GetItemTierColor(std::int32_t tier);
  // (border, background) of tier -1; before InitValues has run it throws InvalidOperationError.
  static std::pair<lv::engine::Color, lv::engine::Color> GetNonItemColor();
  // (border code, background code) of tiers 0 to 8; any other tier gives the border code of tier 0
  // in both places.
  static std::pair<std::string, std::string> GetItemTierColorCode(std::int32_t tier);
  // ("FFFF00", "FFFFDD").
  static std::pair<std::string, std::string> GetNonItemColorCode();
  // "<color=#" + border code of the tier (GetItemTierColorCode) + ">" + the item's localized name
  // + "</color>".
  static std::string GetItemNameTextWithColorTier(std::string_view itemId, std::int32_t tier);
  // The same for an item prototype: its itemId and its master record's tier.
  template <class RawItem>
    requires requires(const RawItem& item) {
      item.itemId;
      item.masterItem.tier;
    }
  static std::string GetItemNameTextWithColorTier(const RawItem& rawItemData) {
    return GetItemNameTextWithColorTier(rawItemData.itemId, rawItemData.masterItem.tier);
  }

  // ---- item ids ----
  // The canonical id: "" for an empty id; else the master part (before the first "_") + "_" +
  // colour + "_" + pattern, an empty colour or pattern written as empty ("shd10001__"). A colour
  // and pattern already in `id` are replaced.
  static std::string ConvertToNewItemId(std::string_view id, std::string_view colorId = {},
                                        std::string_view patternId = {});
  // The part before the first "_" (the whole text when there is none).
  static std::string ItemIdToMasterId(std::string_view itemId);
  // True when the id matches one of itemFormats: a master id, a canonical id without colour and
  // pattern, or one with a colour of six lowercase letters or digits and no pattern.
  static bool IsInItemFormat(std::string_view itemId);
  // Finds the first occurrence of prefix + five digits + "__" anywhere in input; result is the
  // text found, or empty. The prefix is matched as plain text.
  static bool ExtractItemId(std::string_view prefix, std::string_view input, std::string& result);

  // ---- the list of block-index item ids (starts absent) ----
  static std::optional<std::vector<std::string>> BlockIndexItemIds();
  static void SetBlockIndexItemIds(std::optional<std::vector<std::string>> itemIds);

  // ---- category menus ----
  // The bag menu (LoadUIData, then its cache; nothing while the file gives nothing).
  static std::optional<CategoryMenu> GetCategoryUIData();
  // The bag menu's entry of a category, or nothing.
  static std::optional<TypeMenu> GetCategoryUIDataByCategory(ItemCategory category);
  // While the cache is absent: reads DevBagCategoryDataPath for a developer account
  // (PlayerStateHooks::IsDeveloper), else BagCategoryDataPath, and caches what it gives. The menu
  // files are local data files read through the text assets (DataResource::AddressOf). The cache is never cleared: the first
  // successful read of the run decides the file.
  static void LoadUIData();
  // The room editor's menu (item type -> subtypes), read anew on every call.
  static std::optional<TypeMenu> GetFurnitureUIDataByCategory();
  // The appearance menu (same shape as the bag menu), read anew on every call.
  static std::optional<CategoryMenu> GetAppearanceUIDataByCategory();

  // Reads a menu file's JSON text: an object of member names (or numbers) of the enumerations.
  // Nothing for a text that is not valid JSON or not of that shape.
  // The community menu file (CommunityCategoryDataPath): {category: [subtype, ...]} with the JSON
  // names of the enumerations ("friend") or their numbers. Nothing, logged, when it is missing or
  // does not read.
  static std::optional<CommunityMenu> GetCommunityUIData();
  static std::optional<CommunityMenu> ParseCommunityMenu(std::string_view json);
  static std::optional<CategoryMenu> ParseCategoryMenu(std::string_view json);
  static std::optional<TypeMenu> ParseTypeMenu(std::string_view json);

  // Forgets the tier colours, the bag menu cache and the block-index list (tests).
  static void ResetForTests();
};

BOOST_DESCRIBE_STRUCT(ItemUtils::BlockIndexData, (), (itemIds))

}  // namespace Lumaville
