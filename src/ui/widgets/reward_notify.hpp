#pragma once
// RewardNotify: the panel of the node RewardNotify that lists what the player has just received:
// base and job experience, currency gains against the wallet, and items (rented ones by their
// seconds). Its one open parameter shows the celebration effect. OnConfirm is the follow-up work of
// the panel: it runs exactly once, on the confirm button in manual mode or when the panel closes.
// RewardNotifyDisplay is the reward display the composition root gives the player's reward popups.
// Main thread.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine::ui {
class Button;
class LoopScrollRect;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class Wallet;

class RewardNotify : public NavigationNode {
 public:
  using Entry = std::shared_ptr<const BaseReward>;
  static constexpr int TierCount = 9;
  // The wait before a job level-up plays after the panel's follow-up work.
  static constexpr int JobLevelUpDelayMs = 2500;

  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> grid;
  std::array<lv::engine::Ref<lv::engine::GameObject>, TierCount> tierEffects;
  lv::engine::Ref<lv::engine::GameObject> effect;
  lv::engine::Ref<lv::engine::ui::Text> titleText;
  bool manualMode = false;
  Qv::StartInfiniteLoop infiniteLoop;
  std::function<void()> OnConfirm;

  void WhenOpen() override;
  void Init();
  // Exactly one parameter: the effect shows when its text form is true; two or more leave it.
  void InitParameters();
  // Without manualMode the navigator goes back; with it OnConfirm runs once and is cleared.
  void OnConfirmButtonClick();
  void SetData(const std::vector<BaseReward>& rewards);
  void SetData(const RewardSetData& rewards, bool allowToSeeDetail);
  void SetTitle(const std::string& text);
  void ShowEffectByFinalRewards(const std::vector<BaseReward>& finalResult);
  void ResetTierEffects();
  // The tier effects off, then OnConfirm once.
  void WhenClose() override;
  // Appends work to OnConfirm, after what it holds.
  void AppendOnConfirm(std::function<void()> action);

  // The list a reward set gives against the wallet, in the panel's order.
  static std::vector<BaseReward> BuildEntries(const RewardSetData& rewards, const Wallet& wallet, bool allowToSeeDetail);
  const std::vector<Entry>& Entries() const { return entries_; }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  void Fill(const std::vector<BaseReward>& rewards);
  static lv::engine::Task<void> PlayJobLevelUp();

  std::vector<Entry> entries_;
};

// Opens the reward notice for the player's reward popups: the set with detail allowed, the
// follow-up appended to OnConfirm, the effect as the open parameter.
class RewardNotifyDisplay : public IRewardDisplay {
 public:
  void ShowRewardPopup(const std::shared_ptr<RewardSetData>& set, std::function<void()> onConfirm, bool isPurchaseTitle,
                       bool isAdditive, bool showVfx) override;
};

}  // namespace Lumaville
