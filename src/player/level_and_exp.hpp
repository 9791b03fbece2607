#pragma once
// LevelAndExp: the local player's base level and experience and the job level of each career, as
// the server's record gives them, with the HUD's change notification and the level helpers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "data/records/level_records.hpp"
#include "engine/math.hpp"
#include "player/player_json.hpp"

namespace Lumaville {

class LevelAndExp {
 public:
  static constexpr std::string_view startCareerId = "car_0001";

  lv::engine::Vector3 vfxOffsetPosition{0.0f, 2.3f, 0.0f};
  lv::engine::Vector3 vfxScale{1.5f, 1.5f, 1.5f};

  std::uint8_t Level() const { return baseExpData.Level; }
  std::uint32_t ExpAmount() const { return baseExpData.Exp; }
  const SharedTextMap<ExpData>& JobExpDataDict() const { return jobExpDataDict; }

  // Takes over the record's levels: base level 0 clears the experience; no job levels leave the
  // single career "car_0001" at level 0. A changed number of careers raises
  // OnUnlockedCareersChanged (the career and work-board badges listen); a changed base level or
  // experience raises the update event.
  void Init(const ExpData& baseLevel, const SharedTextMap<ExpData>& jobLevels);
  // Experience over the current base level's requirement in the level table of the master data;
  // 0 without experience or without a (non-zero) requirement for the level.
  float GetRatioExpToNextLevel() const;

  // Raised by Init when a career was unlocked or removed.
  lv::Event<> OnUnlockedCareersChanged;

  lv::Connection SubscribeOnBaseLevelAndExpUpdate(std::function<void(std::uint8_t, float)> listener) {
    return onBaseLevelAndExpUpdate.Add(std::move(listener));
  }
  void UnsubscribeOnBaseLevelAndExpUpdate(lv::Connection& connection) { onBaseLevelAndExpUpdate.Remove(connection); }
  void ClearOnBaseLevelAndExpUpdateCallbacks() { onBaseLevelAndExpUpdate.Clear(); }

  // `percent` of the current base level's requirement, rounded down; 0 without a requirement.
  std::int64_t GetCurrentLevelBaseExpByPercent(float percent) const;
  // The same for the active career's job level (the job-level table of the master data).
  std::int64_t GetCurrentLevelJobExpByPercent(float percent) const;

  static std::int32_t GetLevelIndex(std::int32_t level);
  bool TryGetJobExpDataByCareerId(std::string_view careerId, ExpData& expData) const;
  std::vector<std::string> GetUnlockCareerIds() const;
  // The careers at the maximum job level of the career master data, in the map's order.
  std::vector<std::string> GetMaxLeveledCareerIds() const;

 private:
  ExpData baseExpData;
  lv::Event<std::uint8_t, float> onBaseLevelAndExpUpdate;
  SharedTextMap<ExpData> jobExpDataDict;
};

}  // namespace Lumaville
