#pragma once
// AchievementDataContainer: the prototypes of "Static"/"Achievements" sorted by category into common
// personal, event personal and server-wide achievements, and the tag extras of two local files.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "data/achievement_records.hpp"
#include "data/base_data_container.hpp"
#include "engine/tasks.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class AchievementDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kAchievements;
  static constexpr std::string_view ExtraDetailDataPath = "Data/AchievementExtraDetailLoadedData";
  static constexpr std::string_view ExtraDataPath = "Data/AchievementExtraData";

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Loads both extra files (both loads always run); true only when both gave a value. Nothing is
  // replaced unless both did.
  lv::engine::Task<bool> InitAsync() override;

  // Sorts the two lists into the three arrays; true. A value that is absent or lacks either list
  // throws std::invalid_argument (the load fails) and leaves the arrays as they were. Worker thread.
  bool ReadStorageData(std::optional<AchievementStorageData> storageData);
  void InitializeMasterdatas(const AchievementStorageData& storageData);

  // Takes out of `pool`, in pool order, every entry whose type (its categoryId's key text, exact)
  // belongs to one of `categories`, and returns them.
  static std::vector<AchievementPrototypeData> GetMasterdataByType(std::vector<AchievementPrototypeData>& pool,
                                                                   const std::vector<AchievementCategory>& categories);

  const std::vector<AchievementPrototypeData>& GetCommonPersonalRawAchievements() const {
    return commonPersonalAchievements;
  }
  const std::vector<AchievementPrototypeData>& GetEventPersonalRawAchievements() const {
    return eventPersonalAchievements;
  }
  const std::vector<AchievementPrototypeData>& GetServerRawAchievements() const { return serverAchievements; }

  // The extra of the first detail entry naming the achievement (exact id), or none.
  const AchievementExtra* TryGetExtraData(std::string_view achievementId) const;
  // The extra of a tag, or none.
  const AchievementExtra* TryGetExtraData(AchievementTag tag) const;

  const std::vector<AchievementExtraDetailData>& AchievementExtraList() const { return achievementExtraList; }

 private:
  std::vector<AchievementPrototypeData> commonPersonalAchievements;
  std::vector<AchievementPrototypeData> eventPersonalAchievements;
  std::vector<AchievementPrototypeData> serverAchievements;
  std::vector<AchievementExtraDetailData> achievementExtraList;
  lv::OrderedMap<AchievementTag, AchievementExtra> extraDataDict;
};

}  // namespace Lumaville
