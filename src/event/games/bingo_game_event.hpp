#pragma once
// BingoGameEvent: the Valentine bingo page (section 28). The world deals the player a table of
// numbers; a draw spends a point and the world reveals one of them and grants the reward rows of
// the lines it completes. The page shows the dealt table, the newest number, the revealed cells and
// the claimed rows, all read back from the player's record, and never chooses anything itself.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "player/activity_records.hpp"
#include "protocol/event_game_records.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {
class MiniRewardItem;
}

namespace Lumaville::Event {

class BingoGameEvent : public BaseSectionEvent {
 public:
  // The draw's payload.
  using RequestPayload = BingoDrawRequest;

  static constexpr int RewardIdParseStartIndex = 19;
  static constexpr float AnimationTime = 0.6f;
  static constexpr SectionEventType sectionEvent = SectionEventType::sectionevent00028;

  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  std::vector<lv::engine::Ref<lv::engine::ui::Text>> numberTableLabels;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> numberTableClaimedObjects;
  lv::engine::Ref<lv::engine::ui::Text> randomNumberLabel;
  lv::engine::Ref<lv::engine::ui::Text> randomResultLabel;
  lv::engine::Ref<lv::engine::ui::Button> randomButton;
  lv::engine::Ref<lv::engine::ui::Text> randomButtonText;
  std::vector<lv::engine::Ref<MiniRewardItem>> rewardItems;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> rewardClaimedStatus;

  std::vector<std::any> DisplayObjects() const override;
  lv::engine::Task<void> ShowEvent() override;

  // The draw button's handler.
  void RandomNumber();
  // The player has at least one draw point.
  static bool CanSpendPoint();
  // Fewer reward ids claimed than the sheet has entries.
  static bool CanClaimMoreReward();
  // The slot (from 1) a reward id names from character 19 on; 0 when it names none.
  static int RewardSlotOf(const std::string& rewardId);

  const std::optional<std::string>& RewardBoardId() const { return rewardBoardId; }
  const std::vector<std::int32_t>& AvailableNumbersLeft() const { return availableNumbersLeft; }
  int RequestsSent() const { return requestsSent; }
  bool IsDrawing() const { return drawing; }

  // The sample page's template: a table of 16 cells and 10 reward rows.
  static void RegisterTemplate();

 private:
  void InitializeBingoTable();
  void InitializeRewards();
  int SetNewNumberLabel();
  void MarkNumberMatched(int number);
  void MarkRewardClaimed();
  static lv::engine::Task<void> RequestRandomNumber(lv::engine::Ref<BingoGameEvent> self);

  std::optional<std::string> rewardBoardId;
  std::vector<std::int32_t> availableNumbersLeft;
  std::optional<std::vector<std::string>> availableRewardsLeft;
  int requestsSent = 0;
  bool drawing = false;
};

}  // namespace Lumaville::Event
