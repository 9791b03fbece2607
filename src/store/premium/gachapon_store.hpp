#pragma once
// GachaponStore: the premium store's Gacha tab, the pooled gachapon "iap_{gender}_pool_05". One or
// ten pulls (the toggle), paid with moon or the gacha's free tickets; every reward cell shows how
// many of it the player's pool still holds. A pull asks for confirmation (a warning when it asks
// for more than the pool holds), covers the buttons and blocks the screen, runs the roulette over
// the cells and ends on the won rewards, then shows the reward popup; its confirm updates the pool
// counts (and says so when the pool was refilled). The cells list a copy of the gacha's rewards
// shuffled with a fixed seed, so every device shows the same order while the master order stays.
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/base_reward.hpp"
#include "data/gacha_data_container.hpp"
#include "player/player_json.hpp"
#include "engine/tasks.hpp"
#include "store/premium/shop_stores.hpp"

namespace lv::engine::ui {
class Button;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville::Store {

// A reward cell: the reward, its pool label "{left}/{max}" and its highlight.
class GachaStoreRewardItem {
 public:
  lv::engine::Ref<lv::engine::GameObject> object;
  lv::engine::Ref<lv::engine::ui::Text> label;
  lv::engine::Ref<lv::engine::ui::Text> poolLabelText;
  lv::engine::Ref<lv::engine::GameObject> vfxGachaFinal;
  std::optional<GachaReward> GachaRewardData;

  static constexpr int RandomDuration = 450;  // milliseconds

  void Init(const GachaReward* input);
  void SetPoolAmount(std::int32_t available, std::int32_t max);
  void PlayGachaFinalEffect();
  void ClearGachaEffect();
  bool Highlighted() const;
  std::string ItemId() const { return GachaRewardData && GachaRewardData->Reward ? GachaRewardData->Reward->itemId : std::string(); }
};

class GachaponStore : public BaseShopStore, public lv::core::WithLifetime {
 public:
  static constexpr const char* GachaPoolIdFormat = "iap_{0}_pool_{1}";
  static constexpr const char* GachaId = "05";
  static constexpr std::int32_t IapGachaOrderRandomizerSeed = 1234;
  static constexpr std::int32_t SinglePull = 1;
  static constexpr std::int32_t MultiplePulls = 10;

  ~GachaponStore() override;

  ShopPanelType PanelType() const override { return ShopPanelType::Gacha; }
  void InitPanel(const std::string& focusItemId) override;
  void ClearPanel() override;
  // The wallet and the gacha's tickets owned.
  void GetPlayerWalletAndTickets(lv::OrderedMap<CurrencyType, std::int64_t>& wallet,
                                 std::optional<lv::OrderedMap<std::string, std::int64_t>>& tickets) const override;

  // "iap_male_pool_05" for the gender.
  static std::string GachaIdFor(Gender gender);
  // The cells' order: a copy of the rewards shuffled with the fixed seed.
  static std::vector<GachaReward> DisplayOrder(const std::vector<GachaReward>& rewards);

  void SetMultiplePull(bool tenPulls);
  std::int32_t GetPullNumber() const { return tenPulls_ ? MultiplePulls : SinglePull; }
  // The confirmation of a pull: the warning text when the pull asks for more than the pool holds.
  void AskConfirmPull(bool useTicket);
  void UpdatePoolNumbers();
  // Opens the guarantee list (node GuaranteeDetail) of the gacha.
  void OpenGuaranteeDetail();
  // The reset alert after a pull: shown when the pool of the gacha is gone or the pull exceeded it.
  bool ShouldAlertCounterReset(const SharedTextMap<TextMap<std::int32_t>>& pools) const;
  // The won rewards whose gacha reward is of tier above 3 and an item: the world's notices.
  std::vector<std::string> NoticeItems(const std::vector<BaseReward>& won) const;
  // A random tick's cell: one of the first N - 1 cells whose item is a candidate and that is not the
  // previous tick's; the previous cell again when no other qualifies; -1 for no cell at all.
  std::int32_t ChooseRandomCell(const std::vector<std::string>& candidates, std::int32_t previous);
  // The cell of the won item: the first reward of the display order with that item id; -1 when
  // the cells do not show it.
  std::int32_t CellOf(const std::string& itemId) const;

  const std::string& gachaIdText() const { return gachaId_; }
  const std::string& TicketLabel() const { return ticketLabel_; }
  const std::string& MoonLabel() const { return moonLabel_; }
  const std::vector<GachaReward>& GachaDataList() const { return gachaDataList_; }
  std::vector<GachaStoreRewardItem>& RewardItems() { return rewardItems_; }
  bool Interactable() const { return interactable_; }
  bool IsFilled() const { return isInit_; }
  bool SkipCheckDepletedPool() const { return skipCheckDepletedPool_; }
  const std::string& GuaranteeRewardItemId() const { return guaranteeRewardItemId_; }
  // The last pull's line ("Gachapon: won ... ; pool 42/48"), for the script's report.
  std::string lastReport;
  // The roulette's waits are skipped (tests).
  bool instantRoulette = false;

 private:
  void SetInteractable(bool value);
  void TicketPull();
  void MoonPull();
  static lv::engine::Task<void> Pull(GachaponStore* self, lv::core::LifetimeToken alive, std::int32_t pulls, bool useTicket);
  static lv::engine::Task<bool> StartRandomGachaEffect(GachaponStore* self, lv::core::LifetimeToken alive,
                                                       std::vector<BaseReward> won, lv::engine::CancellationToken token);
  void OnRestartGame();
  std::string PoolLine() const;

  bool isInit_ = false;
  bool tenPulls_ = false;
  bool interactable_ = true;
  bool skipCheckDepletedPool_ = false;
  std::vector<GachaReward> gachaDataList_;
  std::string gachaId_;
  std::string ticketItemId_;
  std::int32_t freeTicketCost_ = 0;
  std::string guaranteeRewardItemId_;
  std::int64_t moonCost_ = 0;
  std::string ticketLabel_;
  std::string moonLabel_;
  std::vector<GachaStoreRewardItem> rewardItems_;
  std::unique_ptr<lv::engine::CancellationTokenSource> cancelTokenSource_;
  std::uint64_t restartHandler_ = 0;
  std::mt19937 tickRandom_{std::random_device{}()};
  lv::engine::Ref<lv::engine::ui::Button> ticketPullButton_;
  lv::engine::Ref<lv::engine::ui::Button> moonPullButton_;
};

}  // namespace Lumaville::Store
