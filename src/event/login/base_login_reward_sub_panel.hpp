#pragma once
// The reward boards: a strip of day cells (RewardLoginItem) showing the entries of one reward
// board, each claimed, claimable or not yet claimable, claimed one after another by taps.
// BaseLoginRewardSubPanel lays the cells out and runs the taps; CommonLoginRewardSubPanel is a login
// board with its check, claim payload and tab badge; EventLoginRewardPanel the board of one section
// event. The weekly, monthly and online boards of the login-reward screen derive from the common
// board. Main thread.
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
#include "data/section_event_type.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "protocol/login_reward_records.hpp"
#include "protocol/shared_enums.hpp"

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

class BaseLoginRewardSubPanel : public lv::core::WithLifetime {
 public:
  // Claims the entry of the key (a rewardId, or an achievement id); true when it was paid.
  using ClaimRequest = std::function<lv::engine::Task<bool>(std::string key)>;
  using CellAction = std::function<void(RewardLoginItem* cell, std::int32_t index)>;

  lv::engine::Ref<lv::engine::GameObject> panel;
  std::vector<lv::engine::Ref<RewardLoginItem>> rewardItems;
  CellAction OnFinishInitRewardItem;

  BaseLoginRewardSubPanel() = default;
  BaseLoginRewardSubPanel(const BaseLoginRewardSubPanel&) = default;
  BaseLoginRewardSubPanel& operator=(const BaseLoginRewardSubPanel&) = default;
  virtual ~BaseLoginRewardSubPanel() = default;

  virtual std::string RewardItemLocalizeKey() const { return "day_number_format"; }
  // The day text under cell i: the key's text with i + 1.
  virtual std::string GetRewardItemNumberText(std::int32_t index) const;
  virtual void Display(std::uint32_t tabId);
  virtual void Hide();

  std::int32_t RewardCount() const { return static_cast<std::int32_t>(rewardItems.size()); }

  // Shows the rewards in the cells (cells beyond the rewards are left as they are), each in its
  // state by the claimed index and the claimable entries, and gives the claimable cells their taps:
  // only the first is offered at first, each success offers the next in order.
  void InitializeRewards(const std::vector<BaseReward>& rewards, ClaimRequest claimRequest, std::int32_t lastClaimedIndex,
                         const std::map<std::int32_t, std::string>& receivingIndexDict, bool setNotiIfClaimable);
  static eRewardClaimState CheckClaimStatusByIndex(std::int32_t lastClaimedIndex, std::int32_t index,
                                                   const std::vector<std::int32_t>& claimableIndices);

 protected:
  void SetRewardDisplay(const std::vector<BaseReward>& rewards, std::int32_t lastClaimedIndex,
                        const std::vector<std::int32_t>& claimableIndices, bool setNotiIfClaimable);
  void SetRewardActionOnClaimed(ClaimRequest claimRequest, const std::vector<std::int32_t>& claimableIndices,
                                const std::map<std::int32_t, std::string>& receivingIndexDict);

 private:
  static lv::engine::Task<void> ClaimCell(lv::core::LifetimeToken alive, ClaimRequest claimRequest, std::string key,
                                          lv::engine::Ref<RewardLoginItem> cell, lv::engine::Ref<RewardLoginItem> next,
                                          std::shared_ptr<bool> claiming);
  std::shared_ptr<bool> claiming_ = std::make_shared<bool>(false);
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
