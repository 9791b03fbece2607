// The achievement container: sorting the prototypes by category and the tag extras.
#include "data/achievement_data_container.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/color_utils.hpp"
#include "data/data_resource.hpp"
#include "data/data_resource_read_ahead.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

// The cases are category numbers, which do not run parallel to the type numbers: category 5 holds
// type 20, EventGoldenPie2506. GetCategory and GetMasterdataByType both rest on this mapping, so a
// new type has to be listed here to be sorted or found.
std::vector<AchievementType> AchievementCategory::DefineByType(AchievementCategory category) {
  switch (category.type) {
    case 1:
      return {AchievementType::Growth, AchievementType::Etc, AchievementType::Daily, AchievementType::Weekly,
              AchievementType::Monthly};
    case 2:
      return {AchievementType::ClubGrowth, AchievementType::ClubEtc, AchievementType::ClubDaily,
              AchievementType::ClubWeekly, AchievementType::ClubMonthly};
    case 3:
      return {AchievementType::MarryEtc};
    case 4:
      return {AchievementType::EventTreasurehunt2506};
    case 5:
      return {AchievementType::EventGoldenPie2506};
    case 6:
      return {AchievementType::EventFightpirate250604};
    case 7:
      return {AchievementType::EventRefill0306};
    case 8:
      return {AchievementType::EventChefOfParadise};
    case 9:
      return {AchievementType::EventSpendMoon0107};
    case 10:
      return {AchievementType::EventRefill0107};
    case 11:
      return {AchievementType::EventOctopusGame2507};
    case 12:
      return {AchievementType::Subscribe291024};
    case 13:
      return {AchievementType::EventDetective2505};
    case 14:
      return {AchievementType::EventWonderland2503};
    default:
      return {};
  }
}

// Searches the lists of DefineByType from category 1 upwards, and the first that holds the type
// wins. Type 9 (ClubDaily) is not among Player's types 1 to 5 but is among Club's 7 to 11, so the
// result is Club. Types 0 and 19 are in no list and end as Player.
AchievementCategory AchievementCategory::GetCategory(AchievementType type) {
  for (std::uint32_t category = 1; category <= Total; ++category) {
    for (AchievementType member : DefineByType(AchievementCategory(category))) {
      if (member == type) return AchievementCategory(category);
    }
  }
  return Player;
}

lv::engine::Color AchievementExtra::TagColor() const {
  const lv::engine::Color zero(0, 0, 0, 0);
  auto same = [](lv::engine::Color a, lv::engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  // All zero marks a colour not parsed yet, so a text that fails to parse is tried again on each
  // call. After a success, later changes to tagColor are not seen.
  if (same(cachedTagColor_, zero)) {
    lv::engine::Color parsed;
    if (ColorUtils::TryGetRGBColor(tagColor, parsed)) cachedTagColor_ = parsed;
  }
  return cachedTagColor_;
}

lv::engine::Color AchievementExtra::LabelColor() const {
  const lv::engine::Color zero(0, 0, 0, 0);
  auto same = [](lv::engine::Color a, lv::engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  // Derived from TagColor once and then kept, so tagColor has to be filled in before the first
  // call.
  if (same(cachedLabelColor_, zero)) cachedLabelColor_ = ColorUtils::GetBlackOrWhiteByInvertedLuma(TagColor());
  return cachedLabelColor_;
}

namespace {

// A local data file that gave nothing: an error line naming it, and false.
bool MissingFile(std::string_view key) {
  lv::engine::Debug::LogError("AchievementDataContainer: the local data file " + std::string(key) +
                              " is missing or unreadable");
  return false;
}

}  // namespace

void AchievementDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  // The callback holds a plain pointer to this container, which therefore has to outlive the
  // request.
  storageInitializeObjects.push_back(MakeRequest<std::optional<AchievementStorageData>>(
      std::string(StorageKey),
      [this](std::optional<AchievementStorageData> data) { return ReadStorageData(std::move(data)); }));
}

bool AchievementDataContainer::ReadStorageData(std::optional<AchievementStorageData> storageData) {
  // The checks come before anything is assigned, which keeps the earlier arrays when one throws. A
  // list that is present but empty passes and empties its arrays.
  if (!storageData) throw std::invalid_argument("Achievements: the storage value is empty");
  if (!storageData->RawAchievementMasterDatas) throw std::invalid_argument("Achievements: no \"achievements\" list");
  if (!storageData->RawServerAchievementMasterDatas) {
    throw std::invalid_argument("Achievements: no \"serverAchievements\" list");
  }
  InitializeMasterdatas(*storageData);
  return true;
}

void AchievementDataContainer::InitializeMasterdatas(const AchievementStorageData& storageData) {
  // Works on copies, because GetMasterdataByType moves entries out of the pool it is given while
  // storageData is const.
  std::vector<AchievementPrototypeData> pool =
      storageData.RawAchievementMasterDatas.value_or(std::vector<AchievementPrototypeData>{});
  std::vector<AchievementPrototypeData> serverPool =
      storageData.RawServerAchievementMasterDatas.value_or(std::vector<AchievementPrototypeData>{});
  auto common =
      GetMasterdataByType(pool, {AchievementCategory::Player, AchievementCategory::Club, AchievementCategory::Marry});
  // Picks from what the first call left in the pool. Entries no call selects are dropped: an
  // "event_goldenpie_2506" entry in the personal list reaches no array, since that category is
  // taken from the server list alone.
  auto events =
      GetMasterdataByType(pool, {AchievementCategory::Subscribe291024, AchievementCategory::EventTreasurehunt2506,
                                 AchievementCategory::EventRefill0306, AchievementCategory::EventChefOfParadise,
                                 AchievementCategory::EventSpendMoon0107, AchievementCategory::EventRefill0107,
                                 AchievementCategory::EventOctopusGame2507, AchievementCategory::EventDetective2505,
                                 AchievementCategory::EventWonderland2503});
  auto server = GetMasterdataByType(
      serverPool, {AchievementCategory::EventGoldenPie2506, AchievementCategory::EventFightpirate250604});
  // Assigned only after all three selections are complete, so an exception during sorting leaves
  // the members untouched.
  commonPersonalAchievements = std::move(common);
  eventPersonalAchievements = std::move(events);
  serverAchievements = std::move(server);
}

// Flattens the categories into one list of types, then splits the pool in a single pass. With
// categories {Player} and a pool of "daily", "club_daily", "weekly", it returns "daily" and
// "weekly" and leaves "club_daily".
std::vector<AchievementPrototypeData> AchievementDataContainer::GetMasterdataByType(
    std::vector<AchievementPrototypeData>& pool, const std::vector<AchievementCategory>& categories) {
  std::vector<AchievementType> types;
  for (AchievementCategory category : categories) {
    for (AchievementType type : AchievementCategory::DefineByType(category)) types.push_back(type);
  }
  std::vector<AchievementPrototypeData> selected;
  std::vector<AchievementPrototypeData> rest;
  for (auto& entry : pool) {
    // An unknown categoryId gives type 0, which no category lists, so the entry stays in the pool.
    const AchievementType type{AchievementType::GetValueByString(entry.categoryId)};
    if (std::find(types.begin(), types.end(), type) != types.end()) {
      selected.push_back(std::move(entry));
    } else {
      rest.push_back(std::move(entry));
    }
  }
  // Entries selected above are moved-from shells in the old pool; replacing it removes them and
  // keeps the order of the others.
  pool = std::move(rest);
  return selected;
}

// The argument only selects the overload. The value types and paths are the same as in InitAsync
// and should change together with it.
void ReadLocalDataAhead(const AchievementDataContainer&) {
  DataResource::ReadAhead<std::vector<AchievementExtraDetailData>>(AchievementDataContainer::ExtraDetailDataPath);
  DataResource::ReadAhead<lv::OrderedMap<AchievementTag, AchievementExtra>>(AchievementDataContainer::ExtraDataPath);
}

lv::engine::Task<bool> AchievementDataContainer::InitAsync() {
  auto details =
      co_await DataResource::GetDataAsync<std::vector<AchievementExtraDetailData>>(std::string(ExtraDetailDataPath));
  auto extras =
      co_await DataResource::GetDataAsync<lv::OrderedMap<AchievementTag, AchievementExtra>>(std::string(ExtraDataPath));
  // Checked only after both loads have finished; when both files fail, only the detail file is
  // logged.
  if (!details) co_return MissingFile(ExtraDetailDataPath);
  if (!extras) co_return MissingFile(ExtraDataPath);
  achievementExtraList = std::move(*details);
  extraDataDict = std::move(*extras);
  // achievementIds is not among the JSON members of AchievementExtra, so it is built here from the
  // details, in file order and with duplicates kept. A detail whose tag has no extra is skipped.
  // Repeating InitAsync does not double the ids, as the dictionary was just replaced.
  for (const AchievementExtraDetailData& detail : achievementExtraList) {
    if (AchievementExtra* extra = extraDataDict.Find(detail.tag)) extra->achievementIds.push_back(detail.achievementId);
  }
  co_return true;
}

// The first matching detail decides alone: if its tag has no extra the result is null, even when a
// later detail repeats the id with another tag.
const AchievementExtra* AchievementDataContainer::TryGetExtraData(std::string_view achievementId) const {
  for (const auto& detail : achievementExtraList) {
    if (detail.achievementId == achievementId) return TryGetExtraData(detail.tag);
  }
  return nullptr;
}

// The pointer refers into extraDataDict, so it must not be kept across another InitAsync, which
// replaces the dictionary.
const AchievementExtra* AchievementDataContainer::TryGetExtraData(AchievementTag tag) const {
  return extraDataDict.Find(tag);
}

}  // namespace Lumaville
