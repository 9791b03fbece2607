/*
 * Runs the case board from record to picture and back. ShowEvent loads the category's records and
 * masters through TryGetData, indexes the buttons by quest id in MapButtons, and SetupStateButtons
 * joins the three and hands each match to its CaseFileButton. The button draws the claim state
 * and, on its first set-up, keeps the achievement id and the page's callback. A successful claim
 * runs that callback, which reloads the data and starts SetupStateButtons again, so datas and
 * masterDatas can be replaced while the page is open.
 */
#include "event/pages/case_file_event.hpp"

#include <algorithm>
#include <utility>

#include "protocol/item_enums.hpp"
#include "data/reward_type.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/pages/progress_event.hpp"
#include "protocol/shared_enums.hpp"
#include "quest/core/quest_master_data.hpp"
#include "quest/core/quest_types.hpp"
#include "quest/quest_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Event {

namespace case_file_page {

// A reference that resolves to nothing is skipped. For a GameObject this overload wins over the
// template below, which goes through a component's owner.
void SetActive(const lv::engine::Ref<lv::engine::GameObject>& object, bool active) {
  if (lv::engine::GameObject* shown = object.Get()) shown->SetActive(active);
}

template <class T>
void SetActive(const lv::engine::Ref<T>& component, bool active) {
  if (T* shown = component.Get()) shown->gameObject()->SetActive(active);
}

// Empty pieces are kept and the result has at least one entry: "a.b.c" gives three parts, "a."
// gives "a" and an empty one, and a text without a dot comes back whole. Callers check the count
// before reading a second part.
std::vector<std::string> SplitAtDot(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    // Without a further dot the piece runs to the end; otherwise its length is dot - start, which
    // leaves the dot out. For "ab.c" the first piece has length 2 - 0, and the next starts at 3.
    parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace case_file_page

// ---- CaseFileButton

lv::engine::Task<void> CaseFileButton::SetupClaimState(AchievementManager::DataPtr data, AchievementManager::MasterPtr masterData,
                                                       std::function<void()> onClaimed) {
  // Missing data or master leaves the button as it was, still open to a first set-up later.
  if (!data || !masterData) co_return;
  // Stands ahead of the early return because the look is what a refresh after a claim has to
  // change.
  SetupByClaimState(AchievementProgress::GetAchievemetClaimState(*data, *masterData));
  // Later calls stop here: the requirement, the achievement id and the first onClaimed stay, and
  // the callback passed this time is dropped.
  if (_isInitialize) co_return;
  _onClaimed = std::move(onClaimed);
  _achievementId = data->id;
  SetRequirement(*masterData);
  if (lv::engine::ui::Button* tap = button.Get()) {
    tap->onClick.RemoveAllListeners();
    // The listener holds a Ref instead of this, so a tap that arrives after the button is
    // destroyed does nothing.
    const lv::engine::Ref<CaseFileButton> self(this);
    tap->onClick.AddListener([self] {
      if (CaseFileButton* shown = self.Get()) shown->OnClaimReward(shown->_achievementId);
    });
  }
  _isInitialize = true;
}

// A state outside these three leaves the current look in place.
void CaseFileButton::SetupByClaimState(eRewardClaimState claimState) {
  switch (claimState) {
    case eRewardClaimState::canClaim:
      SetClaimButton();
      ShowShadow(true);
      break;
    case eRewardClaimState::alreadyClaimed:
      ShowNpc();
      break;
    case eRewardClaimState::cannotClaim:
      ShowShadow(false);
      break;
  }
}

// Glow and tap go together: both on for a claimable case, both off for a locked one.
void CaseFileButton::ShowShadow(bool canClaim) {
  case_file_page::SetActive(npcImage, false);
  case_file_page::SetActive(shadowImage, true);
  case_file_page::SetActive(vfxObject, canClaim);
  if (lv::engine::ui::Button* tap = button.Get()) tap->SetInteractable(canClaim);
}

// Leaves the glow alone; after a claim made on this button, OnClaimReward turns it off.
void CaseFileButton::ShowNpc() {
  case_file_page::SetActive(npcImage, true);
  case_file_page::SetActive(shadowImage, false);
  if (lv::engine::ui::Button* tap = button.Get()) tap->SetInteractable(false);
}

void CaseFileButton::SetClaimButton() {
  if (lv::engine::ui::Button* tap = button.Get()) tap->SetInteractable(true);
}

void CaseFileButton::SetRequirement(const AchievementMasterData& masterData) {
  // Hidden up front so that each early return below leaves no requirement picture; the first item
  // requirement found brings it back.
  case_file_page::SetActive(requirementImage, false);
  _sprites.clear();
  if (masterData.questConditions.empty() || !masterData.questConditions.front()) return;
  // The quest id is the second dotted part of the first condition's key: a key shaped like
  // "x.quest_1.y" looks up "quest_1".
  const std::vector<std::string> parts = case_file_page::SplitAtDot(masterData.questConditions.front()->key.ToString());
  if (parts.size() < 2) return;
  const std::shared_ptr<QuestMasterData> quest = QuestManager::Instance().GetData(parts[1]);
  if (!quest) return;
  for (const std::shared_ptr<QuestRequirement>& requirement : quest->requirements) {
    if (!requirement || requirement->type != static_cast<std::uint32_t>(ConditionType::Item)) continue;
    const std::string address = "Event[" + requirement->key.ToString() + "]";
    // insert reports false for an address already held, so two requirements on one item set the
    // sprite once, while the amount is still rewritten.
    if (_sprites.insert(address).second) {
      if (lv::engine::ui::Image* image = requirementImage.Get()) {
        image->gameObject()->SetActive(true);
        image->SetSprite(address);
      }
    }
    // With several item requirements the last one stays on the button.
    if (lv::engine::ui::Text* text = requirementText.Get()) text->SetText(requirement->value.ToString());
  }
}

void CaseFileButton::OnClaimReward(std::uint32_t achievementId) {
  const lv::engine::Ref<CaseFileButton> self(this);
  std::function<void(bool)> onFinish = [self](bool success) {
    // A failed claim changes nothing here, so the case keeps its glow and stays tappable.
    if (CaseFileButton* shown = self.Get(); shown != nullptr && success) {
      if (shown->_onClaimed) {
        // Called through a copy, since the callback reaches back into the page and could replace
        // or destroy the member while it runs.
        const std::function<void()> claimed = shown->_onClaimed;
        claimed();
      }
      // Resolved a second time because the callback may have removed the button.
      if (CaseFileButton* still = self.Get()) case_file_page::SetActive(still->vfxObject, false);
    }
  };
  ClaimEventAchievement(achievementId, std::move(onFinish));
}

void CaseFileButton::Dispose() {
  if (lv::engine::ui::Image* image = npcImage.Get()) image->SetSprite("");
  if (lv::engine::ui::Image* image = requirementImage.Get()) image->SetSprite("");
  _sprites.clear();
}

// ---- CaseFileEvent

TooltipType CaseFileEvent::GetTooltipType() const { return TooltipType::sectionevent00044; }

std::vector<std::any> CaseFileEvent::DisplayObjects() const { return {std::any(RewardType::EventPointDetective2505)}; }

// Refills both containers even when it then returns false, which happens if either ends up without
// a non-null entry.
bool CaseFileEvent::TryGetData() {
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> records;
  AchievementManager::Event().GetActiveAchievementProgressByCategory(Category, masters, records,
                                                                     AchievementManager::eSortMode::FinishedLast);
  masterDatas.clear();
  for (const AchievementManager::MasterPtr& master : masters) {
    // Keyed by achievement id, the key SetupStateButtons looks masters up with; buttons are keyed
    // by quest id instead.
    if (master) masterDatas[master->id] = master;
  }
  datas.clear();
  for (const AchievementManager::DataPtr& record : records) {
    if (record) datas.push_back(record);
  }
  if (masterDatas.empty() || datas.empty()) return false;
  // Records that share a questId keep the order the manager returned. The comparison dereferences
  // both sides, which relies on the null records having been dropped above.
  std::stable_sort(datas.begin(), datas.end(),
                   [](const AchievementManager::DataPtr& a, const AchievementManager::DataPtr& b) { return a->questId < b->questId; });
  return true;
}

void CaseFileEvent::MapButtons() {
  // Destroyed buttons are left out, and if two buttons carry the same quest id the later one takes
  // the entry.
  mapButtons.clear();
  for (const lv::engine::Ref<CaseFileButton>& button : caseFileButtons) {
    if (CaseFileButton* shown = button.Get()) mapButtons[shown->AchievementId] = button;
  }
}

// Static and given a Ref because the page may go away while this coroutine is suspended; a member
// coroutine would resume on a dead this.
lv::engine::Task<void> CaseFileEvent::SetupStateButtons(lv::engine::Ref<CaseFileEvent> self) {
  CaseFileEvent* page = self.Get();
  if (page == nullptr) co_return;
  // A copy, because a claim during the await below runs TryGetData, which refills datas and would
  // invalidate a loop over the member.
  const std::vector<AchievementManager::DataPtr> records = page->datas;
  for (const AchievementManager::DataPtr& data : records) {
    page = self.Get();
    if (page == nullptr) co_return;
    const auto button = page->mapButtons.find(data->questId);
    const auto master = page->masterDatas.find(data->id);
    // A record without a button or master, or whose button is gone, is skipped and the others go
    // on.
    if (button == page->mapButtons.end() || master == page->masterDatas.end() || !button->second) continue;
    // Button and master are copied out of the maps, so clearing the maps during the await doesn't
    // affect this step.
    lv::engine::Ref<CaseFileButton> target = button->second;
    AchievementManager::MasterPtr masterData = master->second;
    // TryGetData's result needs no check: when it is false one container is empty and the new pass
    // finds nothing to set up. The pass is forgotten because this plain callback cannot await it.
    std::function<void()> onClaimed = [self] {
      CaseFileEvent* shown = self.Get();
      if (shown == nullptr) return;
      shown->TryGetData();
      shown->InvokeRefreshNotiPoint();
      SetupStateButtons(self).Forget();
    };
    co_await target->SetupClaimState(data, masterData, std::move(onClaimed));
  }
}

lv::engine::Task<void> CaseFileEvent::ShowEvent() {
  // Without buttons or records the page stops here, before the base ShowEvent.
  if (caseFileButtons.empty() || !TryGetData()) co_return;
  MapButtons();
  // Buttons get their state before the base shows the page.
  co_await SetupStateButtons(lv::engine::Ref<CaseFileEvent>(this));
  co_await BaseSectionEvent::ShowEvent();
}

void CaseFileEvent::Dispose() {
  BaseSectionEvent::Dispose();
  for (const lv::engine::Ref<CaseFileButton>& button : caseFileButtons) {
    if (CaseFileButton* shown = button.Get()) shown->Dispose();
  }
}

namespace case_file_page {

lv::engine::ui::Image* MakeImage(const std::string& name, lv::engine::Transform* parent) {
  return EventPageTemplates::MakeObject(name, parent)->AddComponent<lv::engine::ui::Image>();
}

}  // namespace case_file_page

// Builds one root object per quest id with its parts beneath it. Category is left for the caller
// to set.
CaseFileEvent* CaseFileEvent::MakePage(const std::string& name, const std::vector<std::string>& questIds) {
  auto* page = EventPageTemplates::MakeSectionPage<CaseFileEvent>(name);
  for (const std::string& questId : questIds) {
    lv::engine::GameObject* root = EventPageTemplates::MakeObject("Case_" + questId, page->transform());
    auto* button = root->AddComponent<CaseFileButton>();
    lv::engine::Transform* at = root->transform();
    // This id is what MapButtons indexes by, so it has to equal the questId of the achievement
    // record.
    button->AchievementId = questId;
    button->button = setting_page::MakeButton("Button", at);
    button->shadowImage = case_file_page::MakeImage("Shadow", at);
    button->npcImage = case_file_page::MakeImage("Npc", at);
    // Picture, glow and requirement start hidden, so a case without a matching record stays a
    // plain shadow.
    button->npcImage->gameObject()->SetActive(false);
    lv::engine::GameObject* glow = EventPageTemplates::MakeObject("Vfx", at);
    glow->SetActive(false);
    button->vfxObject = glow;
    button->requirementImage = case_file_page::MakeImage("Requirement", at);
    button->requirementImage->gameObject()->SetActive(false);
    button->requirementText = setting_page::MakeText("RequirementAmount", at);
    page->caseFileButtons.emplace_back(button);
  }
  return page;
}

void CaseFileEvent::RegisterTemplate() {
  // The sample board: a case per detective achievement, each asking for one of the sample quests.
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00044, [] {
    CaseFileEvent* page = MakePage("sectionevent00044", {"ach_evt_case_001", "ach_evt_case_002", "ach_evt_case_003"});
    // TryGetData queries by this category, so it is set before the page is handed out.
    page->Category = AchievementCategory::EventDetective2505;
    return page->gameObject();
  });
}

// ---- DetectiveRefillProgress

std::vector<std::any> DetectiveRefillProgress::DisplayObjects() const {
  return {std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)};
}

}  // namespace Lumaville::Event
