#pragma once
// ScratchCard: the scratch-card lottery page (a sub-event page). Buying a card spends the gacha
// "songkran_scratch_card"'s ticket; the world draws the prize like any gacha pull and the page
// deals a card that shows it (ScratchCardDeal), covered until the player has scratched it five
// times; at the fifth the winning line lights up and the prize is shown. The answer's player record
// and wallet are taken when it arrives and shown at the reveal; closing the page writes no wallet
// of an earlier answer over a newer one. Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_sub_event.hpp"
#include "event/games/scratch_card_deal.hpp"
#include "net/gacha_response.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/gacha_records.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {
class MiniRewardItem;
struct GachaCostData;
}  // namespace Lumaville

namespace Lumaville::Event {

// A cell of the card.
class CardPatternNode : public lv::engine::Behaviour {
 public:
  static constexpr const char* BingoVfxName = "085_frame_scratch_card";
  lv::engine::Ref<lv::engine::ui::Image> icon;
  lv::engine::Ref<lv::engine::ui::Image> bgHighlight;
  lv::engine::Ref<lv::engine::GameObject> vfxObj;

  void SetRewardGraphic();
  void ClearRewardGraphic();
  bool IsHighlighted() const { return highlighted; }

 private:
  bool highlighted = false;
};

// The card: its nine cells, the cover and the five scratches.
class ScratchCardGenerate : public lv::engine::Behaviour {
 public:
  static constexpr int MaxNode = 9;
  static constexpr int MaxPatternNode = 3;
  static constexpr int TotalGridSpace = 20;
  static constexpr int MaxScratchCount = 5;

  lv::engine::Ref<lv::engine::Transform> nodeContainer;
  lv::engine::Ref<lv::engine::ui::Image> coverImage;
  lv::engine::Ref<lv::engine::ui::Button> scratchButton;
  lv::engine::Ref<lv::engine::Transform> cardContainer;
  lv::engine::Ref<lv::engine::Transform> cardTransform;
  lv::engine::Ref<lv::engine::GameObject> overlayTransform;

  std::vector<lv::engine::Ref<CardPatternNode>> cardPatternNodes;
  std::vector<std::function<void()>> OnScratchComplete;

  // The master rewards, kept in reverse order (gachaRewards[j] has pattern j + 1).
  void SetGachaRewardAmounts(const std::vector<BaseReward>& rewards);
  void SetCardUI();
  // Deals a covered card for the reward drawn.
  void SetCard(const BaseReward& reward);
  // One tap on the cover.
  void ChangeScratchImage();

  int ScratchCount() const { return scratchCount; }
  int CardPatternShown() const { return gachaCardPattern; }
  const ScratchCardDeal& LastDeal() const { return deal; }
  const std::vector<BaseReward>& GachaRewards() const { return gachaRewards; }

 private:
  std::vector<BaseReward> gachaRewards;
  ScratchCardDeal deal;
  std::vector<int> rewardNodes;
  int scratchCount = 0;
  int gachaCardPattern = 0;
  bool uiSet = false;
};

class ScratchCard : public BaseSubEvent {
 public:
  static constexpr const char* GachaId = "songkran_scratch_card";
  // The sub-event the page is the frame of (the schedule's sub-event 53).
  static constexpr SubEventType SubEvent = SubEventType::subevent00052;

  // One ticket-paid pull of the scratch card's gacha.
  static GachaPullRequest DrawRequest() { return GachaPullRequest{GachaId, 1, true}; }
  // The pull's answer: the common answer, the prize and its tier.
  using ScratchCardResponse = GachaResponse;

  lv::engine::Ref<lv::engine::ui::Text> scratchButtonText;
  lv::engine::Ref<lv::engine::ui::Text> scratchRewardText;
  lv::engine::Ref<lv::engine::ui::Text> tapHereText;
  lv::engine::Ref<lv::engine::ui::Text> ticketText;  // the tickets owned, beside the currency bar
  lv::engine::Ref<lv::engine::ui::Button> randomButton;
  lv::engine::Ref<ScratchCardGenerate> cardGenerate;
  lv::engine::Ref<lv::engine::Transform> rewardDetail;  // the prize list's rows
  std::vector<lv::engine::Ref<MiniRewardItem>> rewardRows;

  lv::engine::Task<void> ShowEvent() override;
  void Dispose() override;

  // The buy button: the confirmation popup.
  void ShowConfirmScratchCard();
  lv::engine::Task<void> SendRequestGacha();
  bool IsEnoughTicket() const;
  std::int64_t CurrentTicketAmount() const { return currentTicketAmount; }
  int RequestsSent() const { return requestsSent; }

  // The sample page's template.
  static void RegisterTemplate();

 private:
  void SetupUI();
  void GeneracteCardRewards(const std::vector<BaseReward>& rewards);
  void RefreshTicketText();
  void UpdateDataAndCurrency(std::shared_ptr<RewardSetData> rewardSet);
  static lv::engine::Task<void> RunSend(lv::engine::Ref<ScratchCard> self);

  std::optional<std::string> ticketItemId;
  std::int32_t ticketAmount = 1;
  std::int64_t currentTicketAmount = 0;
  int requestsSent = 0;
};

}  // namespace Lumaville::Event
