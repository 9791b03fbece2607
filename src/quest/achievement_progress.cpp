#include "quest/achievement_progress.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/time_utils.hpp"
#include "data/achievement_data_container.hpp"
#include "data/game_database.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

constexpr std::array<std::pair<std::string_view, AchievementCategory>, 12> kCategoryNames = {{
    {"Player", AchievementCategory::Player},
    {"Club", AchievementCategory::Club},
    {"Marry", AchievementCategory::Marry},
    {"EventTreasurehunt2506", AchievementCategory::EventTreasurehunt2506},
    {"EventGoldenPie2506", AchievementCategory::EventGoldenPie2506},
    {"EventFightpirate250604", AchievementCategory::EventFightpirate250604},
    {"EventRefill0306", AchievementCategory::EventRefill0306},
    {"EventChefOfParadise", AchievementCategory::EventChefOfParadise},
    {"EventSpendMoon0107", AchievementCategory::EventSpendMoon0107},
    {"EventRefill0107", AchievementCategory::EventRefill0107},
    {"EventOctopusGame2507", AchievementCategory::EventOctopusGame2507},
    {"Subscribe291024", AchievementCategory::Subscribe291024},
}};

}  // namespace

std::vector<AchievementManager::ActiveAchievement> AchievementManager::GetActiveAchievementProgressByCategory(
    AchievementCategory category) const {
  std::vector<ActiveAchievement> active;
  const AchievementDataContainer& container = GameDatabase::Instance().AchievementDataContainer();
  const std::vector<AchievementPrototypeData>& pool =
      serverWide_ ? container.GetServerRawAchievements() : container.GetEventPersonalRawAchievements();
  const std::vector<AchievementType> types = AchievementCategory::DefineByType(category);
  for (const AchievementPrototypeData& prototype : pool) {
    const AchievementType type(AchievementType::GetValueByString(prototype.categoryId));
    if (std::find(types.begin(), types.end(), type) == types.end()) continue;
    active.push_back({prototype.id, prototype.requestAmount, prototype.requestItemId});
  }
  std::sort(active.begin(), active.end(), [](const ActiveAchievement& a, const ActiveAchievement& b) { return a.id < b.id; });
  return active;
}

std::int32_t AchievementManager::GetStat(std::string_view statId) const {
  if (serverWide_) {
    const std::int32_t* count = serverStats_.Find(statId);
    return count ? *count : 0;
  }
  const auto& quest = PlayerData::PlayerInfo.Quest;
  if (!quest || !quest->AchievementStats) return 0;
  const std::int32_t* count = quest->AchievementStats->Find(statId);
  return count ? *count : 0;
}

lv::engine::Task<void> AchievementManager::RefeshData() { co_return; }

AchievementManager& AchievementManager::Event() {
  static AchievementManager manager(false);
  return manager;
}

AchievementManager& AchievementManager::Server() {
  static AchievementManager manager(true);
  return manager;
}

AchievementCategory AchievementManager::GetCategoryString(std::string_view text) {
  for (const auto& [name, category] : kCategoryNames) {
    if (name == text) return category;
  }
  return AchievementCategory::Player;
}

std::string_view AchievementManager::CategoryName(AchievementCategory category) {
  for (const auto& [name, value] : kCategoryNames) {
    if (value == category) return name;
  }
  return {};
}

void AchievementManager::CheckAndResetPeriodicStats(lv::OrderedMap<std::string, std::int32_t>* stats,
                                                    const lv::DateTimeOffset& lastActivityAt) {
  // Without the server's clock there is no day to compare with: nothing is reset.
  if (stats == nullptr || !TimeUtils::IsServerTimeSynced() || !(lastActivityAt < TimeUtils::ResetTimeDaily())) return;
  const bool weekly = lastActivityAt < TimeUtils::ResetTimeWeekly();
  const bool monthly = lastActivityAt < TimeUtils::ResetTimeMonthly();
  for (auto& [key, value] : *stats) {
    if (key.find("daily") != std::string::npos || (weekly && key.find("weekly") != std::string::npos) ||
        (monthly && key.find("monthly") != std::string::npos)) {
      value = 0;
    }
  }
}

}  // namespace Lumaville
