#pragma once
// LoginReward: the login-reward screen (node LoginReward) and the login claims. A column of tabs
// (the "connection" group with the weekly and monthly boards, the online board, and an "event"
// group with a tab per running section event without an event-menu page that has a login board)
// beside the selected board. Each claim is one request under the screen's blocker; the answer is
// merged and shown, and the board moves its cells on. The daily board has no tab: the start-up
// claims it with RequestClaimDailyReward. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/login/base_login_reward_sub_panel.hpp"
#include "net/network_api.hpp"
#include "protocol/login_reward_records.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

namespace LeftCategory {
class CategoryButtonsModule;
}

class LoginReward : public NavigationNode {
 public:
  using eLoginRewardType = ::Lumaville::eLoginRewardType;
  using LoginPayload = ClaimDailyRewardRequest;

  // The tab column's groups.
  static constexpr std::uint32_t kConnectionGroup = 0;
  static constexpr std::uint32_t kEventGroup = 3;

  struct LoginCategoryAndPanel {
    std::uint32_t tabId = 0;
    eLoginRewardType rewardType = eLoginRewardType::Weekly;
    CommonLoginRewardSubPanel* panel = nullptr;
  };

  lv::engine::Ref<lv::engine::GameObject> blockPanel;
  lv::engine::Ref<LeftCategory::CategoryButtonsModule> categoryButtonsModule;
  std::unique_ptr<WeeklyLoginRewardPanel> weeklyPanel;
  std::unique_ptr<MonthlyLoginRewardPanel> monthlyPanel;
  std::unique_ptr<OnlineLoginRewardPanel> onlinePanel;
  std::unique_ptr<EventLoginRewardPanel> eventLoginPrototype30Days;
  std::unique_ptr<EventLoginRewardPanel> eventLoginPrototype7Days;
  std::map<std::uint32_t, LoginCategoryAndPanel> panelCategoryDict;
  CommonLoginRewardSubPanel* activePanel = nullptr;

  void WhenOpen() override;
  // The manager's full refresh (the claimable kinds and the reward badge), then the base closing.
  void WhenClose() override;

  // Shows the board of the tab (every other board hidden); nothing for an unknown tab.
  void SetActiveSubPanel(std::uint32_t tabId);
  // The event boards made for this opening, in tab order.
  const std::vector<std::unique_ptr<EventLoginRewardPanel>>& EventPanels() const { return eventPanels_; }

  // Claims the daily board's next entry with "claim_daily_reward" (the start-up's claim while the
  // board's Claimed is 0). True when the world paid it; without an answer (or with a board that has
  // nothing left) logs "Cannot get daily reward" and gives false.
  static lv::engine::Task<bool> RequestClaimDailyReward();
  // A board's claim under the blocker: the request, the merge and the reward display, for the
  // online board the played time saved at once, then onSuccess and the analytics event. False
  // (logged "Cannot claim reward") without an answer; the blocker comes down on every ending.
  static lv::engine::Task<bool> RequestClaimReward(lv::engine::Ref<LoginReward> self, eNetworkApi rpc, ClaimPayload payload,
                                                   CommonLoginRewardSubPanel::OnClaimSuccess onSuccess);

  // The screen's template under its node's address (composition root).
  static void RegisterTemplate();

 private:
  void InitGeneralTabs();
  void InitEventTabs();
  void SelectInitialTab();
  void Register(std::uint32_t tabId, eLoginRewardType type, CommonLoginRewardSubPanel* panel);
  CommonLoginRewardSubPanel::RequestClaimCallback ClaimCallback();

  std::vector<std::unique_ptr<EventLoginRewardPanel>> eventPanels_;
};

}  // namespace Lumaville
