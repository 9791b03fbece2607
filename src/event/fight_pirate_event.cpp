/*
 * Adds the pirate fight's own behaviour to the milestone step page: a schedule picture outside the
 * fighting hours, a success picture and a progress bar of its own. ShowEvent lets the base set up
 * the track first and then decides on the pictures. OnFinishSetupRewardItem moves currentIndex on
 * cell by cell, and SetProgressBar combines that index with the width stored by
 * SetMaxFillPosition, so both feed the bar's fill. RegisterTemplate builds the objects these
 * methods reach through the page's references.
 */
#include "event/fight_pirate_event.hpp"

#include <string>
#include <vector>

#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/pages/milestone_track.hpp"
#include "ui/items/reward_item_views.hpp"

namespace Lumaville::Event {

namespace {
namespace pirate_page {

// An empty or dead reference is passed over, so callers need not check their pictures first.
void SetShown(const lv::engine::Ref<lv::engine::GameObject>& object, bool shown) {
  if (lv::engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace pirate_page
}  // namespace

lv::engine::Task<void> FightPirateEvent::ShowEvent() {
  // Must be filled before the first wait, because the optional is dereferenced below without a
  // check.
  _timeSchedule = RewardSchedule();
  // The page can be destroyed while the base sets up the track, so from the wait on it is reached
  // only through the pointer read again from this reference.
  lv::engine::Ref<FightPirateEvent> self(this);
  co_await MilestoneStepEvent::ShowEvent();
  FightPirateEvent* page = self.Get();
  if (page == nullptr) co_return;
  // The clock is turned to Thai time before the test. A Monday 16:30 UTC is 23:30 there, past the
  // 23:00 end, so the panel gives way to the schedule picture.
  if (!page->_timeSchedule->IsWithinSchedule(FightPirateSchedule::OnThaiTime(TimeUtils::ClientNowOrOverride()))) {
    pirate_page::SetShown(page->eventPanel, false);
    pirate_page::SetShown(page->scheduleImageObject, true);
  }
  // Tested apart from the hours, so a finished track shows its success picture on a day without a
  // fight too.
  if (MilestoneSteps::AllCompleted(page->AssignedSteps())) pirate_page::SetShown(page->successImageObject, true);
}

void FightPirateEvent::SetMaxFillPosition() {
  const lv::engine::RectTransform* rect = scoreRect.Get();
  maxFillPositionX = rect != nullptr ? rect->rect().width : 0.0f;
}

void FightPirateEvent::OnFinishSetupRewardItem(RewardLoginItem* rewardItem, int index) {
  // The sign is tested before the cast, since -1 as std::size_t would become a huge index. A bad
  // index or a null entry leaves both currentIndex and the cell's name as they were.
  if (index < 0 || static_cast<std::size_t>(index) >= achievementMasters.size() || !achievementMasters[static_cast<std::size_t>(index)]) {
    return;
  }
  AchievementMasterData& master = *achievementMasters[static_cast<std::size_t>(index)];
  bool fulfilled = false;
  if (!master.questConditions.empty() && master.questConditions.front()) {
    // Only the first condition counts, and Checking() runs before IsFulFilled is read. A step
    // without conditions can still count as reached when it is completed.
    master.questConditions.front()->Checking();
    fulfilled = master.questConditions.front()->IsFulFilled;
  }
  const bool completed = GetAchievementManager().IsCompleted(master.questId);
  currentIndex = MilestoneTrack::AdvanceReached(currentIndex, index, completed || fulfilled);
  if (rewardItem != nullptr) rewardItem->SetItemName(LongExtension::ToShortCurrencyFormat(MilestoneSteps::TargetOf(master)));
}

void FightPirateEvent::SetProgressText(std::int64_t value, std::int64_t maxValue) {
  if (lv::engine::ui::Text* text = milestoneRewardProgressText.Get()) {
    text->SetText(LongExtension::ToCurrencyFormat(value) + "/" + LongExtension::ToCurrencyFormat(maxValue));
  }
}

// The fill depends on currentIndex, so it belongs after the cells are set up. When PirateFill
// gives no value, the image keeps the fill it had.
void FightPirateEvent::SetProgressBar() {
  const std::vector<MilestoneStep> steps = AssignedSteps();
  const std::optional<double> fill = MilestoneTrack::PirateFill(
      MilestoneSteps::Targets(steps), MilestoneSteps::Progresses(steps), currentIndex, maxFillPositionX);
  if (!fill) return;
  if (lv::engine::ui::Image* image = milestoneRewardFillImage.Get()) image->SetFillAmount(static_cast<float>(*fill));
}

void FightPirateEvent::OnSuccessClaim(const AchievementMasterData& master) {
  // The last step is recognised by questId, while the rewards below are looked up by id; the two
  // keys are not interchangeable. The empty test must come first, as back() on an empty vector is
  // undefined.
  if (!achievementMasters.empty() && achievementMasters.back() && achievementMasters.back()->questId == master.questId) {
    pirate_page::SetShown(successImageObject, true);
  }
  for (const BaseReward& reward : GetAchievementManager().GetRewards(master.id)) reward.ShowClaimSkillNoti();
}

// Needs no page: the steps are read straight from the server-wide manager. They are sorted by id
// because the answer depends on which uncompleted step comes first.
bool FightPirateEvent::HasClaimableAchievement(AchievementCategory category) {
  const std::vector<MilestoneStep> steps =
      MilestoneSteps::Read(AchievementManager::Server(), category, AchievementManager::eSortMode::Id);
  return MilestoneSteps::HasClaimable(steps, nullptr);
}

void FightPirateEvent::RegisterTemplate() {
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00048, [] {
    auto* page = MilestoneEvent::MakePage<FightPirateEvent>("sectionevent00048");
    lv::engine::Transform* at = page->transform();
    lv::engine::GameObject* panel = EventPageTemplates::MakeObject("EventPanel", at);
    page->eventPanel = panel;
    // The bar, its text and the cells belong to the fight's panel, which the schedule picture replaces.
    page->milestoneRewardFillImage->transform()->SetParent(panel->transform(), false);
    page->milestoneRewardProgressText->transform()->SetParent(panel->transform(), false);
    page->rewardContainer->SetParent(panel->transform(), false);
    auto* score = page->milestoneRewardFillImage->gameObject()->GetComponent<lv::engine::RectTransform>();
    score->SetSizeDelta(lv::engine::Vector2(1000, 40));
    // SetMaxFillPosition measures this rectangle, so a change of its size changes the bar length
    // handed to PirateFill.
    page->scoreRect = score;
    lv::engine::GameObject* schedule = EventPageTemplates::MakeObject("ScheduleImage", at);
    // Both pictures start hidden, since the methods above only switch them on when their condition
    // holds.
    schedule->SetActive(false);
    page->scheduleImageObject = schedule;
    lv::engine::GameObject* success = EventPageTemplates::MakeObject("SuccessImage", at);
    success->SetActive(false);
    page->successImageObject = success;
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event
