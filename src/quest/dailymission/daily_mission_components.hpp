#pragma once
// The daily-mission boards: each day the world assigns the player missions on a board (a category
// id); a mission asks for an amount of one item, and submitting it gives rewards and board points
// that fill the board's milestone strip. The board objects read everything fresh on each call: the
// player's board record (PlayerActivityInfo::DailyMissions), the missions and milestones of the
// master data (DailyMissionDataContainer), the configuration's dailyMission section and the bag.
// Boards: the general "daily_mission" and the premium "daily_mission_risingstar" (one object that
// swaps between them; the premium board is open while the access skill of pack "dailymss001" runs),
// the seasonal "daily_mission_halloween" and event boards named by their page. Main thread.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "data/daily_mission_data_container.hpp"

namespace Lumaville {

struct PlayerAssignedDailyMission;
class NotiPoint;

class BaseDailyMissionComponents {
 public:
  static constexpr std::string_view PlayerDailyMissionGenericCategory = "daily_mission";
  static constexpr std::string_view PlayerDailyMissionPremiumCategory = "daily_mission_risingstar";
  static constexpr std::string_view PlayerDailyMissionHalloweenCategory = "daily_mission_halloween";

  virtual ~BaseDailyMissionComponents() = default;

  virtual bool IsUpdateCurrencyUI() const = 0;
  virtual bool RefreshNotiStatus() = 0;
  virtual std::int32_t GetMaxSubmitCount() const = 0;
  virtual std::string GetCategoryId() const = 0;
  // The board's milestones in stored order; none when the master data has none for the board.
  virtual const DailyMissionDataContainer::MilestoneMap* GetMilestoneRewards() const;

  // Config::DailyMissionAppearPerDay, Config::DailyMissionRerollCost.
  static std::int32_t MaxShowCount();
  static std::int32_t RerollMoonCost();
  static const DailyMissionDataContainer& Container();

  // The board's record of the player; null without one.
  const PlayerAssignedDailyMission* Record() const;
  // Today's mission ids in display order; none (null) without a record.
  const std::vector<std::string>* GetPlayerDailyMissionIds() const;
  std::vector<std::string> GetPlayerFinishedDailyMissions() const;
  bool IsDailyMissionClaimed(std::string_view missionId) const;
  bool CheckCanMakeMoreSubmissionToday() const;
  // owned / required of the mission's item (a locked item counts). A mission the master data lacks
  // gives 0 with required 0, and a log line.
  float GetProgress(std::string_view missionId, std::int32_t& required, std::int32_t& owned, bool& locked) const;
  bool CheckSubmitableByMissionId(std::string_view missionId) const;
  bool CheckAnySubmitableMission() const;
  std::int32_t GetPlayerTotalDailyMissionPoint() const;
  std::int32_t GetPlayerClaimedPoint() const;
  // Every milestone with accumulated >= its amount > claimed, by its position among all the board's
  // milestones; false (and an empty map) for a board without milestones.
  bool CheckClaimableMilestoneRewards(std::map<std::int32_t, std::string>& claimable) const;
  // A submittable mission or a claimable milestone.
  bool HasSomethingToDo() const;
};

class DailyMissionComponents final : public BaseDailyMissionComponents {
 public:
  static constexpr std::string_view PremiumPackId = "dailymss001";

  bool IsOnSpecialBoard = false;
  lv::DateTimeOffset PremiumAccessExpireTime{};
  bool HasAccessToPremiumBoard = false;
  // The badge on the swap button; may be absent.
  NotiPoint* SwapButtonNoti = nullptr;

  bool IsUpdateCurrencyUI() const override { return true; }
  // The daily-mission badge over both boards; also sets the category dailyMission and the swap
  // button's badge (the board not on display).
  bool RefreshNotiStatus() override;
  // DailyMissionSubmitLimit, plus the DailyMissionCap effect on the general board.
  std::int32_t GetMaxSubmitCount() const override;
  std::string GetCategoryId() const override;

  void CheckAccessToPremiumBoard();
  // The badge's value without setting anything: general, or premium with access.
  bool EvaluateNotiStatus(bool* general = nullptr, bool* premium = nullptr);
};

class HalloweenMissionComponents final : public BaseDailyMissionComponents {
 public:
  bool IsUpdateCurrencyUI() const override { return true; }
  bool RefreshNotiStatus() override { return false; }
  std::int32_t GetMaxSubmitCount() const override;
  std::string GetCategoryId() const override { return std::string(PlayerDailyMissionHalloweenCategory); }
};

class EventMissionComponents : public BaseDailyMissionComponents {
 public:
  explicit EventMissionComponents(std::string categoryId) : _categoryId(std::move(categoryId)) {}
  bool IsUpdateCurrencyUI() const override { return false; }
  bool RefreshNotiStatus() override { return HasNoti(); }
  std::int32_t GetMaxSubmitCount() const override;
  std::string GetCategoryId() const override { return _categoryId; }
  bool HasNoti() const { return HasSomethingToDo(); }

 private:
  std::string _categoryId;
};

}  // namespace Lumaville
