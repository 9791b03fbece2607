#pragma once
// The daily-mission screens: one board (daily_mission_components.hpp) as a list of mission cards
// above a milestone strip. A card submits its mission ("daily_mission_submit_v2") or rerolls it for
// moon after a confirmation ("daily_mission_reroll_v2"); the strip claims a reached milestone
// ("daily_mission_reward_claim_v2"). The day of the board is fixed when the screen is built: a
// submit or reroll after the daily reset sends nothing and shows the alert whose confirm restarts
// the game. DailyMissionPanel (node DailyMission) shows the general board and, with access, the
// rising-star board, with a button that swaps them or sells the access (pack "dailymss001" of shop
// "moon003"); HalloweenDailyMissionPanel (node HalloweenDailyMission) the seasonal board. Input is
// blocked from a request's start until its result is shown. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/items/base_login_reward_sub_panel.hpp"
#include "net/shared_request_records.hpp"
#include "protocol/daily_mission_records.hpp"
#include "protocol/shared_enums.hpp"
#include "quest/dailymission/daily_mission_components.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
}

namespace Lumaville {

struct MissionMasterData;
class NpcMiniAvatarIcon;
class NotiPoint;
namespace Store {
class ShowCurrency;
}

// The reroll's answer; "rewards" is not read.
struct DailyMissionRerollResponse : BaseRewardResponse {
  std::string newMissionId;
};
LV_JSON_STRUCT(DailyMissionRerollResponse, (BaseRewardResponse), (newMissionId))

class MissionCard : public lv::engine::Cloneable<MissionCard, lv::engine::ui::UIBehaviour> {
 public:
  using GetProgress = std::function<float(std::string_view missionId, std::int32_t& required, std::int32_t& owned, bool& locked)>;

  lv::engine::Ref<lv::engine::ui::Text> title;
  lv::engine::Ref<lv::engine::ui::Text> description;
  lv::engine::Ref<lv::engine::ui::Text>
      progressItem;  // "NAME OWNED/REQUIRED", "NAME is locked. OWNED/REQUIRED" when locked
  lv::engine::Ref<lv::engine::ui::Text> rewardText;    // the reward box: its title, rewards and state
  lv::engine::Ref<lv::engine::ui::Button> rewardModule;  // the reward box's claim button: the submit
  lv::engine::Ref<lv::engine::ui::Button> rerollButton;
  lv::engine::Ref<NpcMiniAvatarIcon> npcAvatar;
  lv::engine::Ref<lv::engine::GameObject> noti;

  std::function<void()> onClickSubmit;
  std::function<void(MissionCard&)> onClickReroll;

  void Initialize(const MissionMasterData& master, const GetProgress& progress, std::function<void()> submit,
                  std::function<void(MissionCard&)> reroll, bool isClaimedToday, bool submitAvailable,
                  bool isDisposeOnDisable);
  void SetRewardBox(const std::vector<BaseReward>& rewards, bool isClaimed, bool isMeetRequirement, bool submitAvailable,
                    bool isLocked, bool isDisposeOnDisable);
  void SetButtonAction(bool canReroll);

  const std::string& MissionId() const { return missionId_; }
  eRewardClaimState ClaimState() const { return claimState_; }
  float Progress() const { return progress_; }
  bool CanReroll() const;
  bool IsNotiShown() const;
  // The reward box's claim (only while canClaim) and the reroll button's click.
  void ClickSubmit();
  void ClickReroll();

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  std::string missionId_;
  eRewardClaimState claimState_ = eRewardClaimState::cannotClaim;
  float progress_ = 0.0f;
};

class BaseDailyMissionPanel : public NavigationScene {
 public:
  struct CommonDailyMissionUI {
    lv::engine::Ref<lv::engine::ui::Text> submitPerDayLabel;
    lv::engine::Ref<lv::engine::GameObject> noItemObject;
    lv::engine::Ref<lv::engine::Transform> scrollContent;
    lv::engine::Ref<lv::engine::ui::Text> milestoneRewardProgressText;
    lv::engine::Ref<lv::engine::ui::Text> milestoneStrip;  // the strip's cells as text ("" without a strip)
    lv::engine::Ref<lv::engine::Transform> milestoneCells;  // where the strip's cells are made
    lv::engine::Ref<Store::ShowCurrency> currency;
    lv::engine::Ref<lv::engine::ui::Text> expireDateLabel;
  };

  CommonDailyMissionUI uiModule;
  // The milestone strip: the login boards' reward strip, a cell per milestone labelled with its
  // points; the claimable cells are offered one after another.
  class MilestoneStrip : public BaseLoginRewardSubPanel {
   public:
    std::vector<std::string> labels;
    std::string GetRewardItemNumberText(std::int32_t index) const override {
      return index >= 0 && static_cast<std::size_t>(index) < labels.size() ? labels[static_cast<std::size_t>(index)]
                                                                             : std::string();
    }
  };
  // What a cell of the strip shows.
  struct MilestoneCell {
    BaseReward reward;
    std::string label;
    eRewardClaimState state = eRewardClaimState::cannotClaim;
  };
  MilestoneStrip milstoneRewardModule;
  std::int32_t maxProgressPoint = 0;
  lv::DateTimeOffset openPanelResetTime{};

  // The board's own widgets under `at`: the day's count, the empty marker, the cards' list, the
  // milestone strip with its cells and its progress text.
  void MakeBoardWidgets(lv::engine::Transform* at);
  // Built when the scene starts (NavigationScene's start sequence).
  void Initialize() override;
  // The board's badge refreshed, then the scene's close.
  void OnClose() override;
  virtual void SetComponent() = 0;
  virtual void SetOtherDisplay();
  virtual void CreateMissionCard(const std::string& missionId, bool submitAvailable, std::int32_t insertedIndex);
  virtual void UpdateMilestoneRewardProgress(const std::string& rewardId);

  void CreateMissionBoard();
  void CreateRewardMilestone();
  bool CheckIfPassDailyResetTime();
  static lv::engine::Task<void> RequestSubmit(lv::engine::Ref<BaseDailyMissionPanel> self, std::string missionId);
  static lv::engine::Task<void> RequestReroll(lv::engine::Ref<BaseDailyMissionPanel> self, std::string oldMissionId,
                                              std::string missionId);
  static lv::engine::Task<bool> RequestClaimMilestoneReward(lv::engine::Ref<BaseDailyMissionPanel> self, std::string rewardId);
  // The reroll confirmation of the card.
  void ConfirmReroll(MissionCard& card);

  BaseDailyMissionComponents* Components() const { return components_.get(); }
  // The cards in list order.
  std::vector<MissionCard*> Cards() const;
  MissionCard* FindCard(std::string_view missionId) const;
  // The strip's cells in order (none without milestones).
  std::vector<MilestoneCell> MilestoneCells() const;
  bool IsStripShown() const { return !milstoneRewardModule.rewardItems.empty(); }
  // A tap on the milestone's cell; false when the cell takes no tap now.
  bool TapMilestone(std::size_t index);
  // The fill of the milestone bar (0 to 1).
  float MilestoneFill() const { return milestoneFill_; }
  bool IsBusy() const { return busy_; }

 protected:
  std::unique_ptr<BaseDailyMissionComponents> components_;
  // Whether a card drops its reward icons when it is disabled (a board inside another screen keeps
  // them across hiding).
  bool cardDisposeOnDisable_ = true;
  float milestoneFill_ = 0.0f;
  bool busy_ = false;

  void ShowOverlay();
  void HideOverlay();
  void RenderStrip();
  static lv::engine::Task<void> RenderStripNextFrame(lv::engine::Ref<BaseDailyMissionPanel> self);
};

class DailyMissionPanel final : public BaseDailyMissionPanel {
 public:
  static constexpr std::string_view PremiumShopId = "moon003";
  static constexpr std::string_view TitleLocalizeKeyPremium = "menu_daily_mission_raising_star";
  static constexpr std::string_view TitleLocalizeKeyGeneral = "menu_daily_mission";

  lv::engine::Ref<lv::engine::GameObject> swapButtonParentObject;
  lv::engine::Ref<lv::engine::ui::Button> swapButton;
  lv::engine::Ref<lv::engine::ui::Text> swapButtonText;
  lv::engine::Ref<lv::engine::GameObject> premiumBoardPurchaseIcon;
  lv::engine::Ref<NotiPoint> swapButtonNoti;
  lv::engine::Ref<lv::engine::ui::Text> titlePopup;
  lv::engine::Ref<lv::engine::ui::Image> titleIcon;
  std::int32_t premiumPurchaseCost = 0;

  void Initialize() override;
  void SetComponent() override;
  void SetOtherDisplay() override;
  void SetupBoardUI();
  void SetupSwapButton();
  void OnClickSwapBoard();
  void ConfirmPurchasePremium();
  static lv::engine::Task<void> RequestPurchasePremium(lv::engine::Ref<DailyMissionPanel> self);

  DailyMissionComponents* Board() const { return static_cast<DailyMissionComponents*>(components_.get()); }

  // The daily-mission badge, independent of any open screen: a fresh general board's badge.
  static bool CheckNotiStatus();

  static void RegisterScene(lv::engine::SceneManager& scenes);
};

class HalloweenDailyMissionPanel final : public BaseDailyMissionPanel {
 public:
  void Initialize() override;
  void SetComponent() override;
  void SetOtherDisplay() override;

  static void RegisterScene(lv::engine::SceneManager& scenes);
};

}  // namespace Lumaville

