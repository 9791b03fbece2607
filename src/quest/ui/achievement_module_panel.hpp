#pragma once
// AchievementModulePanel: the achievement module of the quest screen. It lists the player's active
// achievements (the couple's while married, the club's while in one) under a tab per achievement
// type, grouped by category; a tab's rows are ordered by progress (highest first), then tag (tagged
// first), then uid. It remembers the last four rows shown, so that coming back from the quest module
// returns the list to about the same place. AchievementRow is what a row shows of its record.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "engine/math.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class AchievementManager;
class AchievementMasterData;
class AchievementData;
struct AchievementExtra;

// One achievement row: texts, the amounts ("have" = target x progress, truncated), the claim state
// and the rewards.
struct AchievementRow {
  std::uint32_t uid = 0;
  std::string achievementId;
  std::string title;
  std::string description;
  std::int32_t have = 0;
  std::int32_t target = 0;
  float progress = 0.f;
  eRewardClaimState state = eRewardClaimState::cannotClaim;
  std::vector<BaseReward> rewards;

  static AchievementRow Of(const AchievementMasterData& master, const AchievementData* record, const AchievementManager& manager);
};

class AchievementModulePanel {
 public:
  static constexpr std::size_t DisplayQueueLength = 4;
  static constexpr const char* TitleLocalizeKey = "achievement";

  // A tab's tag as it shows: its text key and colours; none when hidden.
  struct TabTag {
    std::string textKey;  // "tag_event"
    lv::engine::Color tagColor;
    lv::engine::Color labelColor;
  };

  std::uint32_t SelectedCategory = 0;
  std::uint32_t FocusDataId = 0;

  // The manager (and a new, empty queue of shown rows): each time the panel opens.
  void InitializeModule(AchievementManager* manager);
  // The active achievements the panel lists, afresh.
  void LoadProgressList();
  bool HasMasterData() const { return !masters_.empty(); }
  // The types of the listed achievements, ascending, each once.
  std::vector<std::uint32_t> Types() const;
  // The rows of a type (the first type when none is listed of it; SelectedCategory follows).
  std::vector<AchievementRow> GetFilteredDataListByType(std::uint32_t type);
  // The achievement was claimed: its row leaves the list. False when it was not listed.
  bool TryRemoveData(std::uint32_t uid);
  // Records a shown row: FocusDataId becomes the oldest of the last four.
  void SetCurrentAchievementDataId(std::uint32_t uid);

  // The tab's label key: the type text after its first "_" (the whole text without one).
  static std::string GetCategoryTextKeyByType(std::uint32_t type);
  static std::uint32_t GetParentCategoryByType(std::uint32_t type);
  // The tag of a tab's achievements: the first tag's, shown while in its window or when its
  // out-of-window option is not HideOnlyTag.
  std::optional<TabTag> CategoryTag(std::uint32_t type) const;

  const std::vector<std::shared_ptr<AchievementMasterData>>& Masters() const { return masters_; }

 private:
  AchievementManager* manager_ = nullptr;
  std::vector<std::shared_ptr<AchievementMasterData>> masters_;
  std::vector<std::shared_ptr<AchievementData>> records_;
  std::deque<std::uint32_t> displayQueue_;
};

}  // namespace Lumaville
