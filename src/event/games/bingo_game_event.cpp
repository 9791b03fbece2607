/*
 * Draws the bingo page from the player's valentine record and runs one draw at a time. ShowEvent
 * fills the table and the reward rows, then wires the button; RandomNumber checks the local
 * conditions and starts RequestRandomNumber, which sends the board id, stores the answer in
 * PlayerData and only then animates the number, its cell and the claimed rows from the refreshed
 * record. The two Initialize methods set the board id and the lists of what is left, so they must
 * run before a draw. RegisterTemplate builds the objects that the other methods address by cell or
 * row index.
 */
#include "event/games/bingo_game_event.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "event/event_town.hpp"
#include "protocol/item_enums.hpp"
#include "data/reward_type.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "ui/items/item_display_panel.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Event {

namespace bingo_page {

// Null both without activities and without a valentine record, so callers need one test. The
// shared pointer is returned by value and keeps the record alive while a caller reads it.
std::shared_ptr<EventValentine2025Data> Record() {
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  return activity ? activity->EventValentine2025 : nullptr;
}

const RewardDataContainer::RewardSheet* Sheet() {
  return EventTown::Database().RewardDataContainer().GetEventRewardSheet(BingoGameEvent::sectionEvent);
}

// A mark is shown at scale 1 and hidden at scale 0.
void ShowMark(const lv::engine::Ref<lv::engine::GameObject>& mark) {
  // The reference may be empty or its object gone; the mark is then skipped.
  if (lv::engine::GameObject* object = mark.Get()) {
    object->transform()->SetLocalScale({1, 1, 1});
    // Number marks carry a CanvasGroup and reward marks do not. Alpha is set as well as scale
    // because MarkNumberMatched starts its fade from 0, and a mark at scale 1 with alpha 0 would
    // stay unseen.
    if (auto* group = object->GetComponent<lv::engine::ui::CanvasGroup>()) group->SetAlpha(1);
  }
}

bool Contains(const std::vector<std::int32_t>& values, std::int32_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace bingo_page

std::vector<std::any> BingoGameEvent::DisplayObjects() const {
  // The list mixes two enum types, so a reader has to any_cast each element to its exact type,
  // RewardType or CurrencyType.
  return {std::any(RewardType::EventPointValentine2502), std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)};
}

bool BingoGameEvent::CanSpendPoint() {
  const auto record = bingo_page::Record();
  return record && record->Point01 > 0;
}

bool BingoGameEvent::CanClaimMoreReward() {
  const auto record = bingo_page::Record();
  // Only the counts are compared, not the ids. A missing record counts as 0 claimed and a missing
  // sheet as 0 entries: 3 claimed of 10 gives true, 10 of 10 or no sheet gives false.
  const std::size_t claimed = record ? record->Claimed.size() : 0;
  const RewardDataContainer::RewardSheet* sheet = bingo_page::Sheet();
  return claimed < (sheet ? sheet->entries.size() : 0);
}

int BingoGameEvent::RewardSlotOf(const std::string& rewardId) {
  if (rewardId.size() <= static_cast<std::size_t>(RewardIdParseStartIndex)) return 0;
  const std::string tail = rewardId.substr(RewardIdParseStartIndex);
  // The rest must be digits only, at most 9 of them, so stoi can neither throw nor overflow:
  // 999999999 still fits an int. After the 19 leading characters, "07" gives slot 7 and "7a" gives
  // 0.
  if (tail.empty() || !std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }) || tail.size() > 9) {
    return 0;
  }
  return std::stoi(tail);
}

lv::engine::Task<void> BingoGameEvent::ShowEvent() {
  // Both run before the base class shows the page, so the cells and rows are filled by then and
  // rewardBoardId is known for the button check below.
  InitializeBingoTable();
  InitializeRewards();
  co_await BaseSectionEvent::ShowEvent();
  SetNewNumberLabel();
  if (lv::engine::ui::Button* button = randomButton.Get()) {
    // ShowEvent can run again on the same page; without this each showing would add a listener,
    // and one press would call RandomNumber several times.
    button->onClick.RemoveAllListeners();
    // The listener holds a Ref instead of a bare this and looks the page up at each press, so a
    // press after the page is gone does nothing.
    const lv::engine::Ref<BingoGameEvent> self(this);
    button->onClick.AddListener([self] {
      if (BingoGameEvent* page = self.Get()) page->RandomNumber();
    });
  }
  // Without a reward sheet there is no board to draw on: the button stays off.
  if (lv::engine::ui::Button* button = randomButton.Get(); button != nullptr && !rewardBoardId) button->SetInteractable(false);
  if (lv::engine::ui::Text* caption = randomButtonText.Get()) {
    caption->SetText(LocalizationSystem::GetEventMenuLocalized("bingo_random_interact"));
  }
  if (lv::engine::ui::Text* title = titleLabel.Get()) title->SetText(LocalizationSystem::GetEventMenuLocalized("valentine_bingo_title"));
}

void BingoGameEvent::InitializeBingoTable() {
  // Rebuilt from scratch at each showing, otherwise numbers from an earlier showing would be
  // listed twice.
  availableNumbersLeft.clear();
  const auto record = bingo_page::Record();
  for (std::size_t i = 0; i < numberTableLabels.size(); ++i) {
    lv::engine::ui::Text* label = numberTableLabels[i].Get();
    // Index i ties together the label, the mark and the dealt number. A cell that lacks its label
    // or mark is skipped whole, so its number does not enter availableNumbersLeft either.
    if (label == nullptr || i >= numberTableClaimedObjects.size() || numberTableClaimedObjects[i].Get() == nullptr) continue;
    // A table with more cells than dealt numbers keeps its extra cells as laid out.
    if (!record || i >= record->NumberIds.size()) continue;
    const std::int32_t number = record->NumberIds[i];
    label->SetText(std::to_string(number));
    // With dealt numbers 7 and 12 and 12 revealed, cell 1 gets its mark and 7 stays in
    // availableNumbersLeft. Nothing here hides a mark: unrevealed cells rely on the scale 0 the
    // template gives them.
    if (bingo_page::Contains(record->RevealedNumbers, number)) {
      bingo_page::ShowMark(numberTableClaimedObjects[i]);
    } else {
      availableNumbersLeft.push_back(number);
    }
  }
}

void BingoGameEvent::InitializeRewards() {
  const RewardDataContainer::RewardSheet* sheet = bingo_page::Sheet();
  // On a first showing this return leaves rewardBoardId and availableRewardsLeft unset;
  // RandomNumber and MarkRewardClaimed test them and do nothing.
  if (sheet == nullptr) {
    lv::engine::Debug::LogError("No rewards data for " + std::string(lv::EnumToString(sectionEvent)));
    return;
  }
  rewardBoardId = sheet->id;
  availableRewardsLeft.emplace();
  const auto record = bingo_page::Record();
  // Row i shows entry i, up to the shorter of the two lists. MarkRewardClaimed finds the row by
  // the number in the reward id instead, so sheet order and id numbers must agree: the id of slot
  // 3 belongs to the third entry.
  for (std::size_t i = 0; i < sheet->entries.size() && i < rewardItems.size(); ++i) {
    const RewardDataContainer::RewardEntry& entry = sheet->entries[i];
    if (MiniRewardItem* item = rewardItems[i].Get(); item != nullptr && !entry.rewards.empty()) item->Initialize(entry.rewards.front());
    const bool claimed =
        record && std::find(record->Claimed.begin(), record->Claimed.end(), entry.rewardId) != record->Claimed.end();
    if (claimed && i < rewardClaimedStatus.size()) {
      bingo_page::ShowMark(rewardClaimedStatus[i]);
    } else if (!claimed) {
      // Remembers which rows were open when the page was built; MarkRewardClaimed compares against
      // this to find new claims.
      availableRewardsLeft->push_back(entry.rewardId);
    }
  }
}

int BingoGameEvent::SetNewNumberLabel() {
  const auto record = bingo_page::Record();
  // -1 stands for "nothing revealed yet"; the label is then left as it is.
  if (!record || record->RevealedNumbers.empty()) return -1;
  // Relies on the record listing revealed numbers in draw order, the newest last.
  const int number = record->RevealedNumbers.back();
  if (lv::engine::ui::Text* label = randomNumberLabel.Get()) {
    lv::engine::Transform* at = label->transform();
    // Shrunk to 0 first so that the tween has a way to go: the number pops up to 1 in 0.3 seconds,
    // overshooting slightly through OutBack.
    at->SetLocalScale({0, 0, 0});
    lv::engine::Tweens::Scale(at, 1.0f, 0.3f)->SetEase(lv::engine::Ease::OutBack);
    label->SetText(std::to_string(number));
  }
  return number;
}

void BingoGameEvent::RandomNumber() {
  // Silent on purpose of state, not of points: without a board there is nothing to request, and
  // while a draw runs a second one must not start.
  if (!rewardBoardId || drawing) return;
  const auto record = bingo_page::Record();
  // This check only spares a request. No point is deducted here; the new balance comes with the
  // player data in the answer.
  if (!record || record->Point01 < 1) {
    NavigatorState::ShowNotification(LocalizationSystem::GetEventMenuLocalized("bingo_alert_no_point01"), true, true);
    return;
  }
  // Empty once the dealt numbers shown on the page are all revealed, and also when no table has
  // been dealt.
  if (availableNumbersLeft.empty()) {
    NavigatorState::ShowNotification(LocalizationSystem::GetEventMenuLocalized("bingo_alert_no_more_rewards"), true, true);
    return;
  }
  if (lv::engine::ui::Text* result = randomResultLabel.Get()) result->SetText("");
  if (lv::engine::ui::Text* label = randomNumberLabel.Get()) {
    label->SetText("");
    // Stops a pop still running from the previous draw, which would otherwise compete with the one
    // SetNewNumberLabel starts on the same transform.
    lv::engine::Tweens::Kill(label->transform());
  }
  // The task runs detached: nobody awaits it, so RandomNumber returns at once and the task itself
  // has to restore the button and the flag.
  RequestRandomNumber(lv::engine::Ref<BingoGameEvent>(this)).Forget();
}

// Static and given a Ref because the page can be destroyed during any co_await. After each wait
// the page is fetched again through self, and a pointer from before the wait must not be used.
lv::engine::Task<void> BingoGameEvent::RequestRandomNumber(lv::engine::Ref<BingoGameEvent> self) {
  BingoGameEvent* page = self.Get();
  if (page == nullptr) co_return;
  page->drawing = true;
  ++page->requestsSent;
  if (lv::engine::ui::Button* button = page->randomButton.Get()) button->SetInteractable(false);
  // Must be paired with HideClearOverlay below. A failed answer and a page that has gone both
  // still reach that call; an early return in between would leave the overlay up.
  EventTown::Overlays().ShowClearOverlay();
  RequestPayload payload{page->rewardBoardId};
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, RequestPayload>(
      eNetworkApi::RpcClaimEventValentine25Reward, std::move(payload));
  CommonResponse& response = answer.first;
  // An answer without a reward set counts as failed even when no error is reported; the player
  // data is then not updated and no animation runs.
  const bool failed = answer.second != ResponseErrorType::None || !response.RewardSetData;
  if (!failed) {
    std::shared_ptr<RewardSetData> rewardSet = response.RewardSetData;
    // Has to come before the page calls below, since the label, the cell and the rows are all read
    // back from PlayerData. The reward set is kept in its own pointer because the popup needs it
    // later.
    PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), rewardSet);
    page = self.Get();
    if (page != nullptr) {
      if (ItemDisplayPanel* panel = page->itemDisplayPanel.Get()) panel->RefreshOwnValues(true);
      // The inner call runs first, shows the newest number and returns it; the outer one then
      // marks that number's cell.
      page->MarkNumberMatched(page->SetNewNumberLabel());
    }
    if (RewardSetDisplay::ShouldDisplayPopup(*rewardSet)) {
      // Leaves time for the cell mark, which ends after 0.42 + 0.6 = 1.02 seconds, before the
      // popup covers the page. The popup opens even if the page has gone meanwhile.
      co_await lv::engine::Delay(1200);
      RewardSetDisplay::ShowRewardPopup(rewardSet, {}, false, true, false);
      if (BingoGameEvent* shown = self.Get()) shown->MarkRewardClaimed();
      co_await lv::engine::Delay(300);
    } else {
      co_await lv::engine::Delay(600);
    }
    if (BingoGameEvent* shown = self.Get()) shown->InvokeRefreshNotiPoint();
  }
  EventTown::Overlays().HideClearOverlay();
  page = self.Get();
  if (page == nullptr) co_return;
  // Runs after failures too, so the player can try again. The button comes back only with a board
  // id, the same rule as in ShowEvent.
  if (lv::engine::ui::Button* button = page->randomButton.Get()) button->SetInteractable(page->rewardBoardId.has_value());
  page->drawing = false;
}

void BingoGameEvent::MarkNumberMatched(int number) {
  // Keeps the list in step with the record without rebuilding the table, so RandomNumber notices
  // when the last number is gone.
  availableNumbersLeft.erase(std::remove(availableNumbersLeft.begin(), availableNumbersLeft.end(), number),
                             availableNumbersLeft.end());
  const auto record = bingo_page::Record();
  if (!record) return;
  const auto found = std::find(record->NumberIds.begin(), record->NumberIds.end(), number);
  if (found == record->NumberIds.end()) return;
  // The number's position among the dealt numbers is its cell index, the same pairing
  // InitializeBingoTable uses.
  const std::size_t cell = static_cast<std::size_t>(found - record->NumberIds.begin());
  if (cell >= numberTableClaimedObjects.size()) return;
  lv::engine::GameObject* mark = numberTableClaimedObjects[cell].Get();
  if (mark == nullptr) return;
  // After 420 ms the mark appears: transparent and doubled, then it fades in while it shrinks to 1.
  lv::engine::Transform* at = mark->transform();
  auto* group = mark->GetComponent<lv::engine::ui::CanvasGroup>();
  lv::engine::Tweens::DelayedCall(0.42f, [at, group] {
    // Without a CanvasGroup the mark does not fade but still shrinks into place.
    if (group != nullptr) {
      group->SetAlpha(0);
      lv::engine::Tweens::Fade(group, 1.0f, AnimationTime);
    }
    at->SetLocalScale({2, 2, 2});
    lv::engine::Tweens::Scale(at, 1.0f, AnimationTime)->SetEase(lv::engine::Ease::InOutExpo);
  }, false)->SetTarget(mark);
}

void BingoGameEvent::MarkRewardClaimed() {
  const auto record = bingo_page::Record();
  if (!record || !availableRewardsLeft) return;
  for (const std::string& id : record->Claimed) {
    // Rows already claimed when the page was built are not in the list and are passed over. The
    // list is not shortened here, so a later draw marks this row again, which changes nothing
    // because ShowMark sets fixed values.
    if (std::find(availableRewardsLeft->begin(), availableRewardsLeft->end(), id) == availableRewardsLeft->end()) continue;
    const int slot = RewardSlotOf(id);
    // Slots count from 1 and the vector from 0: slot 3 is index 2. Testing for above 0 keeps an id
    // without a slot from wrapping slot - 1 to a huge index.
    if (slot > 0 && static_cast<std::size_t>(slot) <= rewardClaimedStatus.size()) {
      bingo_page::ShowMark(rewardClaimedStatus[static_cast<std::size_t>(slot - 1)]);
    }
  }
}

void BingoGameEvent::RegisterTemplate() {
  EventPageTemplates::RegisterSectionEvent(sectionEvent, [] {
    auto* page = EventPageTemplates::MakeSectionPage<BingoGameEvent>("sectionevent00028");
    lv::engine::Transform* at = page->transform();
    page->titleLabel = setting_page::MakeText("Title", at);
    lv::engine::GameObject* table = EventPageTemplates::MakeObject("NumberTable", at);
    // Label and mark are appended together in each pass, which keeps both vectors aligned with the
    // dealt numbers by index.
    for (int i = 0; i < 16; ++i) {
      lv::engine::GameObject* cell = EventPageTemplates::MakeObject("Cell" + std::to_string(i), table->transform());
      page->numberTableLabels.emplace_back(setting_page::MakeText("Number", cell->transform()));
      lv::engine::GameObject* mark = EventPageTemplates::MakeObject("Claimed", cell->transform());
      // MarkNumberMatched fades the mark through this group.
      mark->AddComponent<lv::engine::ui::CanvasGroup>();
      mark->transform()->SetLocalScale({0, 0, 0});
      page->numberTableClaimedObjects.emplace_back(mark);
    }
    page->randomNumberLabel = setting_page::MakeText("RandomNumber", at);
    page->randomResultLabel = setting_page::MakeText("RandomResult", at);
    page->randomButton = setting_page::MakeButton("RandomButton", at);
    page->randomButtonText = setting_page::MakeText("Text", page->randomButton.Get()->transform());
    lv::engine::GameObject* rewards = EventPageTemplates::MakeObject("Rewards", at);
    for (int i = 0; i < 10; ++i) {
      lv::engine::GameObject* row = EventPageTemplates::MakeObject("Reward" + std::to_string(i), rewards->transform());
      lv::engine::RectTransform* icon = PopupParts::Rect("Item", row->transform(), {120, 120});
      auto* mini = icon->gameObject()->AddComponent<MiniRewardItem>();
      mini->iconImage = PopupParts::Picture("Icon", icon, {100, 100});
      mini->valueText = PopupParts::Label("Value", icon, {120, 30});
      page->rewardItems.emplace_back(mini);
      lv::engine::GameObject* mark = EventPageTemplates::MakeObject("Claimed", row->transform());
      // Starts hidden until ShowMark sets scale 1. No CanvasGroup is needed, as reward marks
      // appear at once without a fade.
      mark->transform()->SetLocalScale({0, 0, 0});
      page->rewardClaimedStatus.emplace_back(mark);
    }
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event
