#pragma once
// The login-reward event pages: LoginRewardSubEvent hosts an event's login board (one reward a
// day along the section's reward sheet) and sends its claims; its subclasses differ only in the
// counters of the shared counter bar. OnlineRewardSectionEvent hosts an event's play-time board
// (EventOnlineRewardPanel: every entry whose required played time is reached since the last claim
// can be claimed) with the same claim. A claim is one request; on success the answer is merged and
// shown, an online claim saves the played time before the board is told, and the menu's badges
// are recomputed; a failed claim leaves the board as it was. Main thread.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/login/sub_event_reward_panels.hpp"

namespace Lumaville {
enum class eNetworkApi : std::int32_t;
}

namespace Lumaville::Event {

// A page's claim: the request, the merge and the reward display, the played time saved for an
// online claim, then onSuccess, the analytics event and the menu's badge refresh. False (logged
// "Cannot claim reward") without an answer.
lv::engine::Task<bool> RequestEventBoardClaim(lv::engine::Ref<BaseSectionEvent> page, eNetworkApi rpc, ClaimPayload payload,
                                              CommonLoginRewardSubPanel::OnClaimSuccess onSuccess);

// Where a page's login board puts its cells: rows of at most kMostColumns tiles of kCell, below
// a header of kHeader (the subtitle and the time left), so that a 30-day board fits the page.
struct BoardGrid {
  static constexpr int kMostColumns = 10;
  static constexpr lv::engine::Vector2 kCell{86, 112};
  static constexpr float kGap = 4;
  static constexpr float kHeader = 64;
  int columns = 1;
  int rows = 1;

  static BoardGrid For(int cells);
  // The upper left corner of cell `index` from the grid's upper left corner (y grows upwards).
  lv::engine::Vector2 CellPosition(int index) const;
  // The cells' extent.
  lv::engine::Vector2 Size() const;
};

// Sizes the board `panel` to the grid with its header, places `holder` below the header and the
// cells in it by the grid, and lays each cell out as one tile.
void LayOutBoard(lv::engine::GameObject* panel, lv::engine::GameObject* holder,
                 const std::vector<lv::engine::Ref<RewardLoginItem>>& cells, const BoardGrid& grid);

class LoginRewardSubEvent : public BaseSectionEvent {
 public:
  std::unique_ptr<SubEventLoginRewardPanel> rewardPanel;

  lv::engine::Task<void> ShowEvent() override;
  // Points the board at this page's section, gives it the claim, checks and displays it.
  void InitializePanel();
  lv::engine::Task<bool> RequestClaimReward(eNetworkApi rpc, ClaimPayload payload,
                                            CommonLoginRewardSubPanel::OnClaimSuccess onSuccess);
  void Dispose() override;
};

// Mint and moon in the counter bar.
class AnniversaryLoginReward : public LoginRewardSubEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};
class ThankyouLoginReward : public LoginRewardSubEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};
class WelcomeBackLoginReward : public LoginRewardSubEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};
// No counters (the bar is hidden).
class SchoolHolidaysLoginReward : public LoginRewardSubEvent {};

// The event board of played time: the reached entries since the last claim are claimable.
class EventOnlineRewardPanel : public EventLoginRewardPanel {
 public:
  void PrepareRewardData(std::uint32_t tabId) override;
  bool InitializeData() override;
  void UpdateNotiPoint() override {}
};

class OnlineRewardSectionEvent : public BaseSectionEvent {
 public:
  std::unique_ptr<EventOnlineRewardPanel> rewardPanel;

  lv::engine::Task<void> ShowEvent() override;
  void InitializePanel();
  lv::engine::Task<bool> RequestClaimReward(eNetworkApi rpc, ClaimPayload payload,
                                            CommonLoginRewardSubPanel::OnClaimSuccess onSuccess);
  void Dispose() override;
};

// The wonderland event's login and play-time pages: their bases with mint and moon in the counter bar.
class WonderlandLoginReward : public LoginRewardSubEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};
class WonderlandOnlineReward : public OnlineRewardSectionEvent {
 public:
  std::vector<std::any> DisplayObjects() const override;
};

// The page templates of the sample login and play-time sections (each with its board's cells).
struct LoginRewardPages {
  static void RegisterTemplates();
  // A login page's template for the section: the page makePage builds (named after the section)
  // with a board of that many cells.
  using PageMaker = std::function<LoginRewardSubEvent*(const std::string& name)>;
  static void RegisterLoginPage(SectionEventType section, int cells, PageMaker makePage);
};

}  // namespace Lumaville::Event
