/*
 * Shows event achievements either as a scrolling quest list or as a reward board, and sends their
 * claims to the event achievement manager. For the list, the page reads the records, wraps each
 * with a claim callback and gives them to the scroll controller, whose cells fill themselves; a
 * click travels back from row to page to manager, and a successful answer rebuilds the list. The
 * board claims through a coroutine that waits for the manager's callback. Callbacks hold a Ref to
 * the page and test it, because the answer can arrive after the page is gone. FillProgressPage
 * must have set the list and row template before the first refresh.
 */
#include "event/pages/progress_event.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "event/event_town.hpp"
#include "protocol/item_enums.hpp"
#include "data/reward_type.hpp"
#include "engine/debug.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "event/pages/milestone_steps.hpp"
#include "event/pages/milestone_track.hpp"
#include "localization/localization_system.hpp"
#include "net/network_api.hpp"
#include "player/player_data.hpp"
#include "quest/achievement_master_data.hpp"
#include "quest/quest_manager.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville::Event {

namespace {
namespace progress_page {

// The answer of one board claim, shared by the waiting coroutine and the manager's callback.
// success is written before done, as done is what ends the wait.
struct ClaimState {
  bool done = false;
  bool success = false;
};

std::vector<std::any> MintAndMoon() { return {CurrencyType::currency01, CurrencyType::currency02}; }

}  // namespace progress_page
}  // namespace

// ---- the row

void EventQuestItem::InitInfiniteScrollView(const EventProgressData& data) {
  // The cell is filled before it is switched on, so a reused cell does not appear with its former
  // record.
  SetAndApplyData(data.AchievementData, data.OnClaimReward);
  gameObject()->SetActive(true);
}

void EventQuestItem::SetAndApplyData(const AchievementManager::DataPtr& achievementData,
                                     std::function<void(std::uint32_t, EventQuestItem*)> onClaim) {
  // Clearing and disabling come first because cells are reused: if the record or its master is
  // missing, the early return leaves a row without progress entries that cannot be clicked,
  // instead of the previous quest's.
  ClearProgressEntries();
  SetInteractable(false);
  onClaimReward = std::move(onClaim);
  if (!achievementData) return;
  const AchievementManager::MasterPtr master = AchievementManager::Event().GetData(achievementData->id);
  if (!master) {
    lv::engine::Debug::LogWarning("No event achievement " + std::to_string(achievementData->id) + " for its row");
    return;
  }
  SetupAchievementItem(*achievementData, *master);
  // The flag is copied before the claim graphic is refreshed, so that the refresh works with this
  // row's setting.
  showClaimedLabel = shouldShowClaimedLabel;
  RefreshClaimGraphic();
  SetInteractable(true);
}

void EventQuestItem::SetupAchievementItem(const AchievementData& data, const AchievementMasterData& master) {
  // The base set-up goes first; run afterwards, it could write its own description over the period
  // word.
  AchievementItem::SetupAchievementItem(data, master);
  const std::string_view period = MilestoneTrack::PeriodWordKey(master.periodicType);
  if (lv::engine::ui::Text* text = descriptionText.Get()) {
    // An achievement without a period clears the text rather than looking up an empty key; a
    // reused cell would otherwise keep the word of its last quest.
    text->SetText(period.empty() ? std::string() : LocalizationSystem::GetText(period));
  }
  if (lv::engine::GameObject* area = descriptionObject.Get()) area->SetActive(true);
}

// The row does not send the request itself: it passes its id up, and without a callback the click
// does nothing.
void EventQuestItem::OnClickClaimAchievement(const AchievementMasterData& master) {
  if (onClaimReward) onClaimReward(master.id, this);
}

// ---- the list page

lv::engine::Task<void> ProgressEvent::ShowEvent() {
  // Filled before the base showing runs, and only while the section is not yet initialised; later
  // showings keep the rows they have.
  if (!IsInitSectionEvent()) RefreshAchievementDisplay();
  co_await BaseSectionEvent::ShowEvent();
}

void ProgressEvent::Dispose() {
  verticalScrollController.Dispose();
  BaseSectionEvent::Dispose();
}

bool ProgressEvent::TryGetData() {
  // The call requires a list of masters, but it is dropped here: each row looks its master up
  // again by the record's id.
  std::vector<AchievementManager::MasterPtr> masters;
  datas.clear();
  AchievementManager::Event().GetActiveAchievementProgressByCategory(Category(), masters, datas,
                                                                     AchievementManager::eSortMode::FinishedLast);
  return !datas.empty();
}

void ProgressEvent::RefreshAchievementDisplay() {
  if (!TryGetData()) return;
  // The controller needs its scroll rect before it can size the grid, and the grid before it gets
  // rows. Returning above on an empty category keeps all three steps from running.
  verticalScrollController.loopVerticalScrollRect = list;
  verticalScrollController.InitializeScrollAndGridSize(GridHeight, 0, rowTemplate.Get());
  ShowAchievements();
}

void ProgressEvent::ShowAchievements() {
  lv::engine::Ref<ProgressEvent> self(this);
  std::vector<EventProgressData> rows;
  rows.reserve(datas.size());
  for (const AchievementManager::DataPtr& data : datas) {
    EventProgressData row;
    row.AchievementData = data;
    // The callback lives on in the cells, so it holds a Ref and checks it at the click instead of
    // capturing this.
    row.OnClaimReward = [self](std::uint32_t achievementId, EventQuestItem* item) {
      if (ProgressEvent* page = self.Get()) page->OnClaimReward(achievementId, item);
    };
    rows.push_back(std::move(row));
  }
  verticalScrollController.SetAndFillScrollByData(std::move(rows));
}

// Showing and hiding the overlay must stay paired: the wrapped callback hides it on an answer, the
// catch when the request throws.
void ClaimEventAchievement(std::uint32_t achievementId, std::function<void(bool)> onFinish) {
  EventTown::Overlays().ShowAlphaOverlay();
  std::function<void(bool)> finish = [onFinish = std::move(onFinish)](bool success) {
    // onFinish runs first so that the rows are rebuilt while the overlay still covers them.
    if (onFinish) onFinish(success);
    EventTown::Overlays().HideAlphaOverlay();
  };
  try {
    AchievementManager::Event().RequestSetStatus(achievementId, QuestStatus::Rewarded, std::move(finish));
  } catch (...) {
    // The overlay never stays up over a claim that could not start.
    EventTown::Overlays().HideAlphaOverlay();
    throw;
  }
}

// The row is not used: cells are recycled, so by the time the answer comes the pointer may show
// another quest. A failed claim leaves the rows as they are but still refreshes the counters and
// badges.
void ProgressEvent::OnClaimReward(std::uint32_t achievementId, EventQuestItem* row) {
  (void)row;
  lv::engine::Ref<ProgressEvent> self(this);
  std::function<void(bool)> onFinish = [self](bool success) {
    ProgressEvent* page = self.Get();
    if (page != nullptr) {
      if (success) page->RefreshAchievementDisplay();
      page->OnClaimed();
    }
  };
  ClaimEventAchievement(achievementId, std::move(onFinish));
}

void ProgressEvent::OnClaimed() {
  if (ItemDisplayPanel* bar = itemDisplayPanel.Get()) bar->RefreshOwnValues(true);
  InvokeRefreshNotiPoint();
}

// Returns an empty list while there is no scroll rect or content. Inactive cells are skipped,
// since the pool can hold cells that show nothing.
std::vector<EventQuestItem*> ProgressEvent::Rows() const {
  std::vector<EventQuestItem*> rows;
  const lv::engine::ui::LoopScrollRect* view = list.Get();
  lv::engine::RectTransform* content = view != nullptr ? view->content() : nullptr;
  if (content == nullptr) return rows;
  for (int i = 0; i < content->childCount(); ++i) {
    lv::engine::GameObject* cell = content->GetChild(i)->gameObject();
    if (!cell->activeSelf()) continue;
    if (auto* row = cell->GetComponent<EventQuestItem>()) rows.push_back(row);
  }
  // The list reuses its cells: the order on screen is the cells' places, top first.
  const auto top = [](const EventQuestItem* row) {
    const auto* rect = row->gameObject()->GetComponent<lv::engine::RectTransform>();
    return rect != nullptr ? rect->anchoredPosition().y : 0.0f;
  };
  // y grows upwards, so the larger value is higher on screen: tops at 0, -132 and -264 come out in
  // that order. The stable sort keeps child order for equal places.
  std::stable_sort(rows.begin(), rows.end(), [&top](const EventQuestItem* a, const EventQuestItem* b) { return top(a) > top(b); });
  return rows;
}

namespace {

// Rows are 20 narrower than the list, which leaves a margin of 10 on each side of the centred
// content.
constexpr lv::engine::Vector2 kQuestListSize{1000, 760};
constexpr lv::engine::Vector2 kQuestRowSize{980, 120};

void PlaceRowText(lv::engine::ui::Text* text, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                  lv::engine::Vector2 size, float fontSize, lv::engine::ui::TextAnchor alignment) {
  // A row part that was not created is skipped, so the layout also works for rows without it.
  if (text == nullptr) return;
  setting_page::Place(text->GetComponent<lv::engine::RectTransform>(), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
}

// A quest's row: its title over its description at the left, what it has gathered, its reward,
// and the claim button (or the claimed line) at the right.
void LayOutQuestRow(EventQuestItem& row) {
  namespace ui = lv::engine::ui;
  // The columns are fitted by hand to the width of 980: texts 20 to 500, progress 510 to 660,
  // reward 670 to 820, claim button 826 to 966. Widening one means moving its neighbours. In
  // height, two texts of 50 and two margins of 10 fill the 120.
  row.gameObject()->GetComponent<lv::engine::RectTransform>()->SetSizeDelta(kQuestRowSize);
  auto* face = row.gameObject()->AddComponent<ui::Image>();
  face->SetColor({0.2f, 0.25f, 0.36f, 1});
  // The background takes no pointer events, leaving them to the button and the list.
  face->SetRaycastTarget(false);
  PlaceRowText(row.titleText.Get(), {0, 1}, {20, -10}, {480, 50}, 28, ui::TextAnchor::MiddleLeft);
  PlaceRowText(row.descriptionText.Get(), {0, 0}, {20, 10}, {480, 50}, 22, ui::TextAnchor::MiddleLeft);
  if (lv::engine::Transform* progress = row.progressContainer.Get()) {
    // progressContainer is typed as a plain Transform; the cast relies on it being a
    // RectTransform.
    auto* rect = static_cast<lv::engine::RectTransform*>(progress);
    setting_page::Place(rect, {0, 0.5f}, {510, 0}, {150, 100});
    // The group stretches the progress entries to the column's width and shares its height of 100
    // among them, so they need no placing of their own.
    auto* column = progress->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(true);
  }
  PlaceRowText(row.rewardText.Get(), {0, 0.5f}, {670, 0}, {150, 100}, 22, ui::TextAnchor::MiddleCenter);
  if (ui::Button* claim = row.claimButton.Get()) {
    setting_page::Place(claim->GetComponent<lv::engine::RectTransform>(), {1, 0.5f}, {-14, 0}, {140, 80});
    setting_page::LabelWithKey(claim->transform(), "work_claim", 26);
  }
  // Same place and size as the claim button, as the label stands in for it on a claimed row.
  PlaceRowText(row.claimedLabel.Get(), {1, 0.5f}, {-14, 0}, {140, 80}, 24, ui::TextAnchor::MiddleCenter);
}

}  // namespace

void ProgressEvent::FillProgressPage(ProgressEvent* page) {
  lv::engine::Transform* at = page->transform();
  // The list of quests covers the page, its rows from its top.
  lv::engine::RectTransform* view = PopupParts::Rect("List", at, kQuestListSize);
  setting_page::Fill(view);
  auto* loop = view->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  loop->SetDirection(lv::engine::ui::LoopScrollRect::Direction::Vertical);
  lv::engine::RectTransform* content = PopupParts::Rect("Content", view, kQuestListSize);
  // Anchored at the top centre, so the content extends downwards as rows are added.
  setting_page::Place(content, {0.5f, 1}, {0, 0}, {kQuestRowSize.x, kQuestListSize.y});
  auto* layout = content->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  // One fixed column turns the grid into a vertical list, with a row every 132 units (120 plus the
  // spacing of 12).
  layout->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  layout->SetConstraintCount(1);
  layout->SetCellSize(kQuestRowSize);
  layout->SetSpacing({0, 12});
  loop->SetViewport(view);
  loop->SetContent(content);
  page->list = loop;
  lv::engine::GameObject* templates = EventPageTemplates::MakeObject("Templates", at);
  EventQuestItem* row = AchievementItem::MakeRow<EventQuestItem>("QuestRow", templates->transform());
  LayOutQuestRow(*row);
  // The row is switched off as well as its parent, so a copy placed elsewhere starts inactive;
  // InitInfiniteScrollView switches it on once it has data.
  row->gameObject()->SetActive(false);
  templates->SetActive(false);
  page->rowTemplate = row->gameObject();
}

// ---- the reward-board form

lv::engine::Task<void> ProgressReward::ShowEvent() {
  InitializePanel();
  co_await BaseSectionEvent::ShowEvent();
}

// Runs on each showing, so the steps are read afresh every time while the reward items already
// made are kept.
void ProgressReward::InitializePanel() {
  SubEventAchievementRewardPanel& board = rewardPanel;
  board.SetCategoryEventId(EventLoginRewardPanel::GetCategoryFromEventId(GetSectionEventType()));
  lv::engine::Ref<ProgressReward> self(this);
  // The board's network api argument is ignored: the claim goes through the achievement manager
  // instead. If the page is gone, the board gets a finished task with false.
  board.SetRequestClaimRpc([self](eNetworkApi, ClaimPayload payload, OnClaimSuccess onSuccess) -> lv::engine::Task<bool> {
    ProgressReward* page = self.Get();
    if (page == nullptr) return lv::engine::FromResult(false);
    return page->RequestClaimAchievement(std::move(payload), std::move(onSuccess));
  });
  AchievementManager& manager = AchievementManager::Event();
  board.InitializeSteps(MilestoneSteps::BoardSteps(manager, MilestoneSteps::Read(manager, Category())),
                        RewardItemLocalizeKey());
  lv::engine::Transform* container = rewardContainer.Get();
  if (container == nullptr) container = transform();
  // Only the missing items are added, so this has to follow InitializeSteps. With 3 items and 5
  // steps it makes Step4 and Step5; surplus items are not removed here.
  while (board.rewardItems.size() < board.achievementData.size()) {
    board.rewardItems.emplace_back(RewardLoginItem::Make("Step" + std::to_string(board.rewardItems.size() + 1), container));
  }
  // A panel assigned beforehand is kept; the container is only the fallback.
  if (!board.panel) board.panel = container->gameObject();
  board.Display(0);
}

lv::engine::Task<bool> ProgressReward::RequestClaimAchievement(ClaimPayload payload, OnClaimSuccess onSuccess) {
  // The coroutine is static and gets a Ref, so its frame holds no raw this across the wait, during
  // which the page may be destroyed.
  return RunClaim(lv::engine::Ref<ProgressReward>(this), std::move(payload), std::move(onSuccess));
}

lv::engine::Task<bool> ProgressReward::RunClaim(lv::engine::Ref<ProgressReward> self, ClaimPayload payload,
                                                OnClaimSuccess onSuccess) {
  ProgressReward* page = self.Get();
  if (page == nullptr) co_return false;
  AchievementManager& manager = AchievementManager::Event();
  const std::string achievementId = payload.AchievementId;
  // The payload carries the id as text, while the request needs the numeric id, which is taken
  // from the master found here.
  const AchievementManager::MasterPtr master = manager.GetData(achievementId);
  if (!master) {
    lv::engine::Debug::LogWarning("No achievement " + achievementId + " to claim on the progress board");
    co_return false;
  }
  // Read before the wait, because the page may no longer exist when the category is needed for the
  // analytics event.
  const AchievementCategory category = page->Category();
  auto state = std::make_shared<progress_page::ClaimState>();
  // The callback owns a share of the state, so it can still write the answer if the coroutine has
  // ended. On success onSuccess runs even without the page; only the badge refresh needs it. done
  // is set last, so the coroutine resumes after both.
  std::function<void(bool)> onFinish = [state, self, onSuccess](bool success) {
    state->success = success;
    if (success) {
      if (onSuccess) onSuccess(PlayerData::PlayerInfo);
      if (ProgressReward* shown = self.Get()) shown->InvokeRefreshNotiPoint();
    }
    state->done = true;
  };
  manager.RequestSetStatus(master->id, QuestStatus::Rewarded, std::move(onFinish));
  // The bare pointer stays valid because the coroutine's own state variable keeps the object alive
  // during the wait.
  const progress_page::ClaimState* waiting = state.get();
  co_await lv::engine::WaitUntil([waiting] { return waiting->done; });
  // A refused claim returns here, so only successful ones are logged.
  if (!state->success) co_return false;
  FirebaseAnalyticsManager::LogEventEventAchievement(std::string(AchievementManager::CategoryName(category)), achievementId);
  co_return true;
}

// ---- the seasonal pages

std::vector<std::any> GoldenPieRefill::DisplayObjects() const { return progress_page::MintAndMoon(); }
std::vector<std::any> Refill0107::DisplayObjects() const { return progress_page::MintAndMoon(); }
std::vector<std::any> SpendMoon::DisplayObjects() const { return progress_page::MintAndMoon(); }
std::vector<std::any> WonderlandRefillProgress::DisplayObjects() const { return progress_page::MintAndMoon(); }

std::vector<std::any> TreasureHuntProgress::DisplayObjects() const {
  std::vector<std::any> entries;
  // The hunt's item leads the counters only when the config is present and names one; otherwise
  // just the two currencies are shown.
  if (const auto& cost = Config::Treaturehunt2506Cost(); cost && !cost->itemId.empty()) entries.emplace_back(cost->itemId);
  entries.emplace_back(CurrencyType::currency01);
  entries.emplace_back(CurrencyType::currency02);
  return entries;
}

std::string SubscribeProgress::GetimeRemain() const {
  const std::optional<lv::DateTimeOffset> expiry = EventTown::Effects().GetExpireTimeOfSkill(SubscribeMissionSkillId);
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  // Testing for a missing expiry first is what allows the dereferences after it. An expiry equal
  // to now still counts as running and yields the text of a zero duration.
  if (!expiry || now > *expiry) return std::string();
  return TimeUtils::GetDurationText(*expiry - now, false);
}

std::vector<std::any> AnniversaryProgress::DisplayObjects() const {
  return {CurrencyType::currency09, CurrencyType::currency01, CurrencyType::currency02};
}

std::vector<std::any> DetectiveProgress::DisplayObjects() const {
  // The list mixes enum types, RewardType here and CurrencyType after it, so whoever reads it must
  // check the type stored in each any.
  return {RewardType::EventPointDetective2505, CurrencyType::currency01, CurrencyType::currency02};
}

std::vector<std::any> NewYearProgress::DisplayObjects() const {
  return {RewardType::EventPointNewYear2412, CurrencyType::currency01, CurrencyType::currency02};
}

std::vector<std::any> ValentineProgress::DisplayObjects() const {
  return {RewardType::EventPointValentine2502, CurrencyType::currency01, CurrencyType::currency02};
}

std::vector<std::any> Songkran25Progress::DisplayObjects() const {
  // The item id is wrapped in std::string on purpose: a bare literal would be stored in the any as
  // a const char* and would not match a cast to std::string.
  return {CurrencyType::currency01, CurrencyType::currency02, std::string("mat00620__")};
}

}  // namespace Lumaville::Event
