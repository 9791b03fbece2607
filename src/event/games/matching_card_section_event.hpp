#pragma once
// The matching-card page: ten cards face down hide five pairs of rewards; the player turns one,
// then a second, and the world says what each hides, grants a matched pair and deals the next board
// once one is finished. MatchingCardSectionEvent is the page, MatchingCardObject a card,
// NewYear25MatchingSectionEvent the new-year 2025 page (section 19). Main thread.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/games/matching_card_datas.hpp"
#include "protocol/event_game_records.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville::Event {

class MatchingCardObject : public lv::engine::Behaviour {
 public:
  static constexpr float AnimationDuration = 0.25f;

  lv::engine::Ref<lv::engine::ui::Image> cardImage;
  lv::engine::Ref<lv::engine::ui::Text> cardLabel;
  lv::engine::Ref<lv::engine::ui::Button> interactionButton;
  lv::engine::Ref<lv::engine::GameObject> cover;
  lv::engine::Ref<lv::engine::GameObject> flipObject;

  // Adopts the component when it has none yet (else keeps its own) and shows its state.
  void Initialize(std::shared_ptr<MatchCardComponent> component = nullptr);
  lv::engine::Task<void> Select();
  lv::engine::Task<void> FlipShowReward();
  lv::engine::Task<void> FlipHideReward();

  bool IsShowReward() const { return isShowReward; }
  const std::optional<BaseReward>& ShownReward() const { return baseReward; }
  const std::shared_ptr<MatchCardComponent>& Component() const { return component_; }

 private:
  void InitReward();
  // Turns the target about its local vertical axis from one angle to another, awaited to the end.
  static lv::engine::Task<void> RotateAroundLocalAsync(lv::engine::Ref<lv::engine::GameObject> target, float from,
                                                       float to, float duration);
  static lv::engine::Task<void> RunSelect(lv::engine::Ref<MatchingCardObject> self);
  std::shared_ptr<MatchCardComponent> component_;
  std::optional<BaseReward> baseReward;
  bool isShowReward = false;
};

class MatchingCardSectionEvent : public BaseSectionEvent {
 public:
  // The turn's payload.
  using ClaimRequestPayload = PairCardRequest;

  std::vector<lv::engine::Ref<MatchingCardObject>> matchingCards;  // ten, in position order
  lv::engine::Ref<lv::engine::ui::Text> pointText;
  lv::engine::Ref<lv::engine::ui::Text> boardText;

  lv::engine::Task<void> ShowEvent() override;
  virtual int PairCountPerRound() const { return 5; }
  virtual int MaxDuplicate() const { return 2; }

  void InitializeCards();
  void SetPoint02Text();
  void SetBoardText();
  lv::engine::Task<bool> OnSelectCard(std::shared_ptr<MatchCardComponent> component);
  lv::engine::Task<bool> RequestMatchingResult(int index);
  void RefreshCards(bool clear);

  const std::unique_ptr<MatchingCardDatas>& Datas() const { return machingCardDatas; }
  int RequestsSent() const { return requestsSent; }

 private:
  static lv::engine::Task<void> RunBoardChange(lv::engine::Ref<MatchingCardSectionEvent> self);
  std::unique_ptr<MatchingCardDatas> machingCardDatas;
  int requestsSent = 0;
};

class NewYear25MatchingSectionEvent : public MatchingCardSectionEvent {
 public:
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00019; }
  std::vector<std::any> DisplayObjects() const override;

  // The sample page's template.
  static void RegisterTemplate();
};

}  // namespace Lumaville::Event
