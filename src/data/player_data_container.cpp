// The player container: stat rows by level, hot-spring outfits, colour palettes and the avatar
// animation table loaded at its initialisation.
#include "data/player_data_container.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "data/player_asset_hooks.hpp"
#include "data/default_animation.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// A local data file that gave nothing: an error line naming it, and false.
bool MissingFile(std::string_view key) {
  lv::engine::Debug::LogError("PlayerDataContainer: the local data file " + std::string(key) +
                              " is missing or unreadable");
  // Returning false lets InitAsync log the file and fail in a single co_return.
  return false;
}

}  // namespace

// Adds no request, since the tables come from local files that InitAsync reads.
void PlayerDataContainer::AddStaticStorageObjects(StorageRequestList&) {}

// The first three pairs of type and path repeat those InitAsync asks for; change them together.
void ReadLocalDataAhead(const PlayerDataContainer&) {
  DataResource::ReadAhead<std::vector<PlayerStatData>>(PlayerDataContainer::PlayerStatDataPath);
  DataResource::ReadAhead<lv::OrderedMap<Gender, AvatarData>>(PlayerDataContainer::OnsenAvatarDataPath);
  DataResource::ReadAhead<std::vector<ColorPalettetData>>(PlayerDataContainer::ColorPalettetDataPath);
  // The avatar animation table DefaultAnimation::InitDataAsync reads.
  DataResource::ReadAhead<AvatarAnimationsScriptObject>(DefaultAnimation::AvatarAnimationsKey);
}

lv::engine::Task<bool> PlayerDataContainer::InitAsync() {
  auto stats = co_await DataResource::GetDataAsync<std::vector<PlayerStatData>>(std::string(PlayerStatDataPath));
  if (!stats) co_return MissingFile(PlayerStatDataPath);
  auto onsen =
      co_await DataResource::GetDataAsync<lv::OrderedMap<Gender, AvatarData>>(std::string(OnsenAvatarDataPath));
  if (!onsen) co_return MissingFile(OnsenAvatarDataPath);
  auto palettes =
      co_await DataResource::GetDataAsync<std::vector<ColorPalettetData>>(std::string(ColorPalettetDataPath));
  if (!palettes) co_return MissingFile(ColorPalettetDataPath);

  // Reached only when all three files were read, so a missing file never leaves new stat rows
  // beside old palettes. A failure in the awaits further down comes after this point and does not
  // bring the old tables back.
  playerStatDatas = std::move(*stats);
  onsenAvatarData = std::move(*onsen);
  PaletteList shared;
  shared.reserve(palettes->size());
  // Each entry becomes a new shared record, so two file rows with equal content remain two
  // palettes.
  for (auto& palette : *palettes) shared.push_back(std::make_shared<const ColorPalettetData>(std::move(palette)));
  SplitColorPalettetType(shared);
  // The named colours come from content; a failure of theirs fails the initialisation.
  co_await PlayerAssetHooks::LoadInGameColors();
  // The avatar animation table; a table that never loaded fails the task.
  co_await DefaultAnimation::InitDataAsync();
  // Runs last, after the animation table is in place.
  co_await PlayerAssetHooks::LoadAvatarVfx();
  co_return true;
}

// The pointer leads into the table and holds until the next InitAsync replaces it.
const PlayerStatData* PlayerDataContainer::GetPlayerStatDataByLevel(std::int32_t level) const {
  if (!playerStatDatas || playerStatDatas->empty()) return nullptr;
  const auto& rows = *playerStatDatas;
  // Levels below 1 read the row of level 1: both 0 and -3 look for level 1.
  const std::int32_t wanted = std::max<std::int32_t>(1, level);
  // Compares with the number of rows, not with their level values: in a table of 50 rows, level 50
  // or 80 gives the last row without a search. The sign is tested first because a negative level
  // cast to size_t would become huge and pick the last row too.
  if (level >= 0 && static_cast<std::size_t>(level) >= rows.size()) return &rows.back();
  for (const auto& row : rows) {
    if (row.level == wanted) return &row;
  }
  return nullptr;
}

std::vector<std::int64_t> PlayerDataContainer::GetBaseExpArray() const {
  std::vector<std::int64_t> values;
  if (!playerStatDatas) return values;
  for (const auto& row : *playerStatDatas) values.push_back(row.baseExp);
  return values;
}

// The result can be shorter than the table, so a position in it need not match a row index. Rows
// of base and career values 0/0, 100/40 and 100/0 give 0 and 40; the third is left out because
// just one of its values is zero.
std::vector<std::int64_t> PlayerDataContainer::GetCareerExpArray() const {
  std::vector<std::int64_t> values;
  if (!playerStatDatas) return values;
  for (const auto& row : *playerStatDatas) {
    if (row.baseExp == row.careerExp || (row.baseExp != 0 && row.careerExp != 0)) values.push_back(row.careerExp);
  }
  return values;
}

const AvatarData* PlayerDataContainer::GetOnsenDataByGender(Gender gender) const {
  return onsenAvatarData.Find(gender);
}

// The new index is built aside and moved in at the end, so palettes missing from the list do not
// linger from an earlier call. Null entries are skipped.
void PlayerDataContainer::SplitColorPalettetType(const PaletteList& palettes) {
  PaletteIndex index;
  for (const auto& palette : palettes) {
    if (!palette) continue;
    auto& byType = index[palette->colorPaletteType];
    PaletteList* list = byType.Find(palette->type);
    // Comparing shared pointers compares addresses, so only the very same record is held back as a
    // duplicate.
    if (!list) {
      byType.Set(palette->type, PaletteList{palette});
    } else if (std::find(list->begin(), list->end(), palette) == list->end()) {
      list->push_back(palette);
    }
  }
  colorPalettetDataDict = std::move(index);
}

namespace {

// A member name in exact case, or a number (with an optional sign) of the enum's range.
std::optional<ColorPalettetType> ParsePaletteType(std::string_view text) {
  for (const auto& entry : lv::EnumEntries<ColorPalettetType>()) {
    if (entry.name == text) return entry.value;
  }
  std::string_view digits = text;
  // from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t number = 0;
  const auto* end = digits.data() + digits.size();
  const auto [ptr, error] = std::from_chars(digits.data(), end, number);
  // The whole text must be a number that fits: "3x", a lone "+" and a value too large for 32 bits
  // are all refused.
  if (digits.empty() || error != std::errc() || ptr != end) return std::nullopt;
  // The number need not belong to a named member.
  return static_cast<ColorPalettetType>(number);
}

}  // namespace

const PlayerDataContainer::PaletteList* PlayerDataContainer::GetColorPalettetDatasByItemType(std::string_view type,
                                                                                             ItemType itemType) const {
  // Only text that cannot be parsed falls back to Default. A number without palettes keeps its own
  // type and ends in null below.
  const ColorPalettetType paletteType = ParsePaletteType(type).value_or(ColorPalettetType::Default);
  const auto* byType = colorPalettetDataDict.Find(paletteType);
  if (!byType) return nullptr;
  return byType->Find(itemType);
}

}  // namespace Lumaville
