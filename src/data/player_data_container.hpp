#pragma once
// PlayerDataContainer: the player-wide tables of the game content (no storage key): stat rows by
// level, the hot-spring outfit by gender, the colour palettes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/color_palette_data.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/avatar_data.hpp"
#include "data/records/level_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class PlayerDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view PlayerStatDataPath = "Data/PlayerLoadedStatData";
  static constexpr std::string_view OnsenAvatarDataPath = "Data/Avatar/OnsenAvatarData";
  static constexpr std::string_view ColorPalettetDataPath = "Data/Avatar/ColorPalette";

  // Palette entries are shared records, told apart by identity.
  using PaletteList = std::vector<std::shared_ptr<const ColorPalettetData>>;
  using PaletteIndex = lv::OrderedMap<ColorPalettetType, lv::OrderedMap<ItemType, PaletteList>>;

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Loads the three files (a missing or unreadable one is false, and the tables stay as they were),
  // replaces the tables, then awaits the in-game colours (PlayerAssetHooks) and the avatar
  // animation table (DefaultAnimation::InitDataAsync); an error of either fails the task.
  lv::engine::Task<bool> InitAsync() override;

  // The last row for a level at or past the row count; otherwise the first row whose level is
  // max(1, level), or none. None on an empty table.
  const PlayerStatData* GetPlayerStatDataByLevel(std::int32_t level) const;
  // Every row's baseExp, in table order.
  std::vector<std::int64_t> GetBaseExpArray() const;
  // The careerExp of the rows whose two values are equal or both non-zero, in table order.
  std::vector<std::int64_t> GetCareerExpArray() const;
  // The outfit of a gender, or none.
  const AvatarData* GetOnsenDataByGender(Gender gender) const;
  // Rebuilds the palette index from the entries, in order; an entry already in its list is not
  // added again.
  void SplitColorPalettetType(const PaletteList& palettes);
  // The palettes of a palette type (a member name in exact case or a number; anything else is
  // Default) and an item type; none when either has no entry.
  const PaletteList* GetColorPalettetDatasByItemType(std::string_view type, ItemType itemType) const;

  // Absent until the first initialisation.
  const std::optional<std::vector<PlayerStatData>>& PlayerStatDatas() const { return playerStatDatas; }

 private:
  std::optional<std::vector<PlayerStatData>> playerStatDatas;
  lv::OrderedMap<Gender, AvatarData> onsenAvatarData;
  PaletteIndex colorPalettetDataDict;
};

}  // namespace Lumaville
