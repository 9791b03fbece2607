#pragma once
// The reward boards, each a strip of day cells over BaseLoginRewardSubPanel (src/ui/items), which
// lays the cells out and runs the taps: CommonLoginRewardSubPanel is a login board with its check,
// claim payload and tab badge; EventLoginRewardPanel the board of one section event. The weekly,
// monthly and online boards of the login-reward screen derive from the common board. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/base_reward.hpp"
#include "data/reward_data_container.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "protocol/login_reward_records.hpp"
#include "protocol/shared_enums.hpp"
#include "ui/items/base_login_reward_sub_panel.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace lv::engine

namespace Lumaville {

class NotiPoint;
class RewardLoginItem;
struct PlayerInfo;
enum class eNetworkApi : std::int32_t;

// The kinds of login boards; their member names are the claimable kinds of RewardManager.
enum class eLoginRewardType : std::int32_t { Weekly = 0, Monthly = 1, Online = 2, Event = 3 };
const char* LoginRewardTypeName(eLoginRewardType type);

// What a board hands to its claim callback: a login claim's {rewardId, boardId}, or the
// achievement id of an achievement-driven track.
struct ClaimPayload {
  std::string AchievementId;
  std::optional<ClaimDailyRewardRequest> LoginPayload;
};

class CommonLoginRewardSubPanel : public BaseLoginRewardSubPanel {
 public:
  using OnClaimSuccess = std::function<void(const PlayerInfo&)>;
  using RequestClaimCallback = std::function<lv::engine::Task<bool>(eNetworkApi, ClaimPayload, OnClaimSuccess)>;

  lv::engine::Ref<lv::engine::ui::Text> subtitleLabel;  // optional
  lv::engine::Ref<NotiPoint> notiPoint;                 // optional
  std::int32_t lastClaimedIndex = -1;
  std::map<std::int32_t, std::string> claimingIdDict;
  std::vector<RewardDataContainer::RewardEntry> rewards;
  bool isInitialized = false;
  RequestClaimCallback requestClaimCallback;

  virtual bool ReInitialRewardWhenDisplay() const { return false; }
  virtual NotiCategory GetNotiCategory() const { return NotiCategory::reward; }
  virtual eLoginRewardType LoginType() const { return eLoginRewardType::Weekly; }
  virtual std::string boardId() const { return std::string(); }
  virtual void PrepareRewardData(std::uint32_t) {}
  virtual ClaimPayload GetPayload(const std::string& rewardId) const;
  // Runs the board's check into lastClaimedIndex, claimingIdDict and rewards, sets the tab badge.
  virtual bool InitializeData() { return false; }
  // After a claim: the tab badge off, the kind out of the manager's list, the category's badge by
  // what is left.
  virtual void UpdateNotiPoint();

  // Prepares the cells at the first display (every display when ReInitialRewardWhenDisplay).
  void Display(std::uint32_t tabId) override;
  void SetRequestClaimRpc(RequestClaimCallback callback) { requestClaimCallback = std::move(callback); }
  // An online entry's time (from 1 second) as the cell's name, in the long duration form.
  static void SetDayLabel(const RewardDataContainer::RewardEntry& entry, RewardLoginItem* cell);

 protected:
  // Lays the cells out with the board's own claim (rpc and the success step).
  void LayOutCells(eNetworkApi rpc, OnClaimSuccess onSuccess);
  void SetBadge(bool on);
};

class WeeklyLoginRewardPanel : public CommonLoginRewardSubPanel {
 public:
  eLoginRewardType LoginType() const override { return eLoginRewardType::Weekly; }
  std::string boardId() const override { return std::string(RewardDataContainer::BoardIdWeekly); }
  bool InitializeData() override;
  void PrepareRewardData(std::uint32_t tabId) override;
};

class MonthlyLoginRewardPanel : public CommonLoginRewardSubPanel {
 public:
  eLoginRewardType LoginType() const override { return eLoginRewardType::Monthly; }
  std::string boardId() const override { return std::string(RewardDataContainer::BoardIdMonthly); }
  bool InitializeData() override;
  void PrepareRewardData(std::uint32_t tabId) override;
  // The page number as the subtitle shows it: English ordinals ("1st", "12th", "111st"), the plain
  // number in other languages.
  static std::string PageNumberText(std::int32_t pageNumber, bool english);
};

class OnlineLoginRewardPanel : public CommonLoginRewardSubPanel {
 public:
  eLoginRewardType LoginType() const override { return eLoginRewardType::Online; }
  std::string boardId() const override { return std::string(RewardDataContainer::BoardIdOnline); }
  bool InitializeData() override;
  void PrepareRewardData(std::uint32_t tabId) override;
};

class EventLoginRewardPanel : public CommonLoginRewardSubPanel {
 public:
  static constexpr std::uint32_t EventMultiplier = 10000;

  lv::engine::Ref<lv::engine::ui::Text> timeText;  // optional
  SectionEventType selectedEventId{};

  std::unique_ptr<EventLoginRewardPanel> Clone() const { return std::make_unique<EventLoginRewardPanel>(*this); }
  void SetCategoryEventId(std::uint32_t tabId) { selectedEventId = GetEventId(tabId); }
  static SectionEventType GetEventId(std::uint32_t tabId) {
    return static_cast<SectionEventType>(static_cast<std::int32_t>(tabId % EventMultiplier));
  }
  static std::uint32_t GetCategoryFromEventId(SectionEventType eventId) {
    return static_cast<std::uint32_t>(eLoginRewardType::Event) * EventMultiplier + static_cast<std::uint32_t>(eventId);
  }

  bool ReInitialRewardWhenDisplay() const override { return true; }
  eLoginRewardType LoginType() const override { return eLoginRewardType::Event; }
  std::string boardId() const override;
  bool InitializeData() override;
  void PrepareRewardData(std::uint32_t tabId) override;
};

}  // namespace Lumaville
