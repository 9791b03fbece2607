/*
 * Puts daily-mission boards into event pages. A page's ShowEvent writes its category into the
 * panel and calls Initialize, which creates the components for that category and then runs the
 * general board's set-up on them. The detective variant swaps in components that filter milestones
 * by gender, and the general code reaches them through the virtual GetMilestoneRewards. The
 * category has to be set before Initialize, since the components take it when they are
 * constructed.
 */
#include "event/pages/event_daily_mission.hpp"

#include <iterator>
#include <memory>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "player/player_data.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Event {

// ---- EventDailyMissionPanel

void EventDailyMissionPanel::Initialize() {
  // Virtual, so the detective panel installs its own components through this same call.
  SetComponent();
  BaseDailyMissionPanel::Initialize();
}

void EventDailyMissionPanel::SetComponent() {
  auto board = std::make_unique<EventMissionComponents>(categoryId);
  // components_ owns the object and this raw pointer only borrows it, so the two are replaced
  // together on each Initialize. The address is taken before the move empties board.
  eventDailyMissionComponents = board.get();
  components_ = std::move(board);
}

void EventDailyMissionPanel::CreateMissionCard(const std::string& missionId, bool submitAvailable, std::int32_t insertedIndex) {
  // Set ahead of the base call so that it already holds while the card is created.
  cardDisposeOnDisable_ = false;
  BaseDailyMissionPanel::CreateMissionCard(missionId, submitAvailable, insertedIndex);
}

// ---- the detective board

const DailyMissionDataContainer::MilestoneMap* DetectiveMissionComponents::GetMilestoneRewards() const {
  DailyMissionDataContainer::MilestoneMap selected;
  // A null table, or listed ids the category lacks, just leaves the selection shorter; the result
  // is then an empty or partial map, not a null pointer.
  const DailyMissionDataContainer::MilestoneMap* table = Container().GetMissionMilestoneRewards(GetCategoryId());
  if (table != nullptr) {
    const bool male = PlayerData::Profile().Gender() == Gender::male;
    for (std::string_view id : male ? maleRewardIds : femaleRewardIds) {
      if (const MissionRewardMileStoneData* found = table->Find(std::string(id))) selected[std::string(id)] = *found;
    }
  }
  // The board may walk the map it was given while asking again: the map is replaced only when the
  // selection changed.
  bool same = selected.size() == selected_.size();
  // Sizes are compared first, so b cannot run past its end: with 5 and 4 entries the loop doesn't
  // start.
  for (auto a = selected.begin(), b = selected_.begin(); same && a != selected.end(); ++a, ++b) same = a->first == b->first;
  if (!same) selected_ = std::move(selected);
  return &selected_;
}

void DetectiveDailyMissionPanel::SetComponent() {
  auto board = std::make_unique<DetectiveMissionComponents>(categoryId);
  eventDailyMissionComponents = board.get();
  components_ = std::move(board);
}

void DetectiveDailyMissionPanel::UpdateMilestoneRewardProgress(const std::string& rewardId) {
  const DailyMissionDataContainer::MilestoneMap* milestones = components_ ? components_->GetMilestoneRewards() : nullptr;
  // With all five male milestones present, claiming "mre_030" counts as last and skips
  // SetOtherDisplay, while "mre_027" refreshes it. Without components or milestones nothing counts
  // as last, so the refresh runs.
  const bool isLast = milestones != nullptr && !milestones->empty() && std::prev(milestones->end())->first == rewardId;
  // The strip's text follows its cells either way.
  RenderStripNextFrame(lv::engine::Ref<BaseDailyMissionPanel>(this)).Forget();
  if (!isLast) SetOtherDisplay();
}

// ---- the pages

lv::engine::Task<void> WonderlandDailyMission::ShowEvent() {
  // A missing panel skips the set-up, but the page is still shown.
  if (EventDailyMissionPanel* panel = dailyMissionPanel.Get()) {
    panel->categoryId = std::string(CategoryId);
    panel->Initialize();
  }
  co_await BaseSectionEvent::ShowEvent();
}

lv::engine::Task<void> DetectiveDailyMission::ShowEvent() {
  if (DetectiveDailyMissionPanel* panel = dailyMissionPanel.Get()) {
    panel->categoryId = std::string(CategoryId);
    panel->Initialize();
  }
  co_await BaseSectionEvent::ShowEvent();
}

namespace {
namespace event_mission_pages {

// The board's widgets under the page: counters, the empty marker, the cards' list and the strip.
template <class Panel>
Panel* MakeBoard(lv::engine::Transform* page) {
  using lv::engine::GameObject;
  GameObject* root = EventPageTemplates::MakeObject("DailyMissionPanel", page);
  auto* panel = root->AddComponent<Panel>();
  lv::engine::Transform* at = root->transform();
  panel->MakeBoardWidgets(at);
  return panel;
}

}  // namespace event_mission_pages
}  // namespace

// The factories only build widgets; the category and the components follow in each page's
// ShowEvent.
void RegisterEventDailyMissionTemplates() {
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00037, [] {
    auto* page = EventPageTemplates::MakeSectionPage<WonderlandDailyMission>("sectionevent00037");
    page->dailyMissionPanel = event_mission_pages::MakeBoard<EventDailyMissionPanel>(page->transform());
    return page->gameObject();
  });
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00046, [] {
    auto* page = EventPageTemplates::MakeSectionPage<DetectiveDailyMission>("sectionevent00046");
    page->dailyMissionPanel = event_mission_pages::MakeBoard<DetectiveDailyMissionPanel>(page->transform());
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event
