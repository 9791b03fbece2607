/*
 * Draws the two achievement collection pages and wires their claim taps. ShowEvent loads the
 * category's records into datas through TryGetData and stops when there are none; otherwise
 * SetupStarState pairs datas with the page's buttons by index, so the quest-id order decides which
 * picture or star stands for which achievement. A tap on a claimable button runs the page's claim
 * closure, which leads to OnClaimReward; a successful claim reloads datas and runs SetupStarState
 * again. The functions at the end build sample pages in code and register them for sections 35 and
 * 36.
 */
#include "event/pages/wonderland_collections.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "content/reward_view.hpp"
#include "core/color_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "event/framework/event_page_templates.hpp"
#include "protocol/item_enums.hpp"
#include "event/pages/login_reward_sub_event.hpp"
#include "event/pages/progress_event.hpp"
#include "quest/achievement_item.hpp"
#include "quest/quest_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Event {

namespace collection_page {

// A null record and a record without master data both read as cannotClaim, so callers can pass an
// entry without testing it first.
eRewardClaimState StateOf(const AchievementManager::DataPtr& data) {
  if (!data) return eRewardClaimState::cannotClaim;
  const AchievementManager::MasterPtr master = AchievementManager::Event().GetData(data->id);
  if (!master) return eRewardClaimState::cannotClaim;
  return AchievementProgress::GetAchievemetClaimState(*data, *master);
}

// The claim binding of a picture or a star: only a claimable one takes a tap.
void BindClaim(lv::engine::ui::Button* button, eRewardClaimState state, const std::function<void(std::uint32_t)>& onClaimReward,
               std::uint32_t achievementId) {
  if (button == nullptr) return;
  if (state == eRewardClaimState::canClaim) {
    // SetupStarState runs again after each successful claim, so the old listener has to go first;
    // otherwise one tap would send the claim several times.
    button->onClick.RemoveAllListeners();
    // The closure keeps its own copy of the callback, because the parameter refers to a local of
    // SetupStarState that is gone by the time of the tap.
    std::function<void(std::uint32_t)> claim = onClaimReward;
    button->onClick.AddListener([claim, achievementId] {
      if (claim) claim(achievementId);
    });
    button->SetInteractable(true);
  } else {
    // Listeners from an earlier claimable state are not removed here; making the button
    // non-interactable is what stops the tap.
    button->SetInteractable(false);
  }
}

}  // namespace collection_page

// ---- EventSefieButton

lv::engine::Color EventSefieButton::GetStarColorByState(eRewardClaimState state) {
  // An unreached picture is tinted opaque black. Claimable and claimed ones share white, so the
  // effect object is what tells those two apart.
  return state == eRewardClaimState::cannotClaim ? lv::engine::Color(0, 0, 0, 1) : lv::engine::Color(1, 1, 1, 1);
}

bool EventSefieButton::GetIsActiveVfxByState(eRewardClaimState state) { return state == eRewardClaimState::canClaim; }

// claimState is purely an output: the first line overwrites whatever the caller passed in. index
// matters only when isSetReward is false, which is why the special reward can pass -1.
void EventSefieButton::SetupClaimState(const AchievementManager::DataPtr& data, const std::function<void(std::uint32_t)>& onClaimReward,
                                       bool isSetReward, int index, eRewardClaimState& claimState) {
  claimState = collection_page::StateOf(data);
  if (lv::engine::ui::Image* image = itemImage.Get()) image->SetColor(GetStarColorByState(claimState));
  if (lv::engine::GameObject* vfx = vfxObject.Get()) vfx->SetActive(GetIsActiveVfxByState(claimState));
  // The id 0 for a null record is never claimed, because StateOf gives cannotClaim for null and
  // BindClaim then adds no listener.
  collection_page::BindClaim(button.Get(), claimState, onClaimReward, data ? data->id : 0);
  if (isSetReward) {
    SetReward(data);
  } else if (lv::engine::ui::Image* image = itemImage.Get()) {
    // Index 1 becomes "01" and selects "Event[teaitem01]"; index 12 gives "Event[teaitem12]".
    // Sixteen bytes hold the longest int with its sign and the terminator.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%02d", index);
    image->SetSprite("Event[teaitem" + std::string(digits) + "]");
    image->SetEnabled(true);
  }
}

// Only the first reward is shown. With a null record or no rewards, the earlier icon and
// shownReward_ both stay; when only the icon is missing, shownReward_ is still updated.
void EventSefieButton::SetReward(const AchievementManager::DataPtr& data) {
  if (!data) return;
  const std::vector<BaseReward> rewards = AchievementManager::Event().GetRewards(data->id);
  if (rewards.empty()) return;
  shownReward_ = rewards.front();
  if (lv::engine::ui::Image* image = itemImage.Get()) {
    if (const SpriteLoader::Sprite icon = GetRewardIcon(rewards.front())) {
      image->SetSprite(icon->name());
      image->SetEnabled(true);
    }
  }
}

// ---- EventStargazingButton

lv::engine::Color EventStargazingButton::GetStarColorByState(eRewardClaimState state) {
  // The reverse of the pictures' scheme: an unreached star keeps its plain white tint, and a
  // claimable or claimed one turns yellow.
  return state == eRewardClaimState::cannotClaim ? lv::engine::Color(1, 1, 1, 1) : ColorUtils::GetRGBColor("#FAE579");
}

bool EventStargazingButton::GetIsActiveVfxByState(eRewardClaimState state) { return state == eRewardClaimState::canClaim; }

// The same steps as for a picture, except that the star's sprite is never replaced; only its tint
// and effect follow the state.
void EventStargazingButton::SetupClaimState(const AchievementManager::DataPtr& data,
                                            const std::function<void(std::uint32_t)>& onClaimReward, eRewardClaimState& claimState) {
  claimState = collection_page::StateOf(data);
  if (lv::engine::ui::Image* image = starImage.Get()) image->SetColor(GetStarColorByState(claimState));
  if (lv::engine::GameObject* vfx = vfxObject.Get()) vfx->SetActive(GetIsActiveVfxByState(claimState));
  collection_page::BindClaim(button.Get(), claimState, onClaimReward, data ? data->id : 0);
}

// ---- the pages

bool WonderlandCollectionPage::TryGetData() {
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> records;
  AchievementManager::Event().GetActiveAchievementProgressByCategory(Category, masters, records,
                                                                     AchievementManager::eSortMode::FinishedLast);
  // datas is emptied before the result is tested, so a false return leaves an empty list rather
  // than the records of an earlier load.
  datas.clear();
  for (const AchievementManager::DataPtr& record : records) {
    if (record) datas.push_back(record);
  }
  if (datas.empty()) return false;
  // The quest-id order replaces the FinishedLast order of the query, so an achievement keeps its
  // button after it is claimed. Records with the same questId stay in the query's order. The
  // comparison dereferences both records, so nulls must have been dropped before.
  std::stable_sort(datas.begin(), datas.end(),
                   [](const AchievementManager::DataPtr& a, const AchievementManager::DataPtr& b) { return a->questId < b->questId; });
  return true;
}

void WonderlandCollectionPage::OnClaimReward(std::uint32_t achievementId) {
  // The claim finishes later, when the page may already be destroyed, so the callback holds a Ref
  // and asks it for the page instead of capturing the raw pointer.
  const lv::engine::Ref<WonderlandCollectionPage> self(this);
  std::function<void(bool)> onFinish = [self](bool success) {
    if (WonderlandCollectionPage* page = self.Get(); page != nullptr && success) {
      page->TryGetData();
      page->InvokeRefreshNotiPoint();
      // The page is looked up a second time because InvokeRefreshNotiPoint ran in between, and the
      // page need not have survived it.
      if (WonderlandCollectionPage* still = self.Get()) still->SetupStarState();
    }
  };
  ClaimEventAchievement(achievementId, std::move(onFinish));
}

TooltipType WonderlandSelfie::GetTooltipType() const { return TooltipType::sectionevent00036; }

lv::engine::Task<void> WonderlandSelfie::ShowEvent() {
  // Without buttons the data is not even loaded. Either failure ends the call before the base
  // ShowEvent, so none of the base's showing steps run.
  if (rewardButtons.empty() || !TryGetData()) co_return;
  SetupStarState();
  co_await BaseSectionEvent::ShowEvent();
}

// The last record in datas belongs to the special button, the ones before it to the pictures. With
// five records, j runs from 0 to 3 and datas[4] is the special one; with a single record the loop
// does not run and the special button follows that record's own state.
void WonderlandSelfie::SetupStarState() {
  if (datas.empty()) return;
  const lv::engine::Ref<WonderlandSelfie> self(this);
  const std::function<void(std::uint32_t)> claim = [self](std::uint32_t id) {
    if (WonderlandSelfie* page = self.Get()) page->OnClaimReward(id);
  };
  bool allReached = true;
  for (std::size_t j = 0; j + 1 < datas.size(); ++j) {
    // Achievements beyond the pictures are left out of the row.
    EventSefieButton* button = j < rewardButtons.size() ? rewardButtons[j].Get() : nullptr;
    // The state is worked out here even when no button exists for this record, so an achievement
    // without a picture still counts towards allReached.
    eRewardClaimState state = collection_page::StateOf(datas[j]);
    if (button != nullptr) button->SetupClaimState(datas[j], claim, false, static_cast<int>(j) + 1, state);
    // A claimable picture counts as reached just like a claimed one, so the special reward opens
    // before the pictures' own rewards are taken.
    allReached = allReached && state != eRewardClaimState::cannotClaim;
  }
  EventSefieButton* special = specialRewardButton.Get();
  if (special == nullptr) return;
  if (allReached) {
    eRewardClaimState state = eRewardClaimState::cannotClaim;
    special->SetupClaimState(datas.back(), claim, true, -1, state);
  } else {
    // While locked, the special button still shows its reward's icon, but the tap and the effect
    // are off whatever its own achievement's state is.
    special->SetReward(datas.back());
    if (lv::engine::ui::Button* button = special->button.Get()) button->SetInteractable(false);
    if (lv::engine::GameObject* vfx = special->vfxObject.Get()) vfx->SetActive(false);
  }
}

TooltipType WonderlandStargazing::GetTooltipType() const { return TooltipType::sectionevent00035; }

lv::engine::Task<void> WonderlandStargazing::ShowEvent() {
  if (stargazingButtons.empty() || !TryGetData()) co_return;
  SetupStarState();
  co_await BaseSectionEvent::ShowEvent();
}

void WonderlandStargazing::SetupStarState() {
  // Resetting the state matters on a redraw: a canClaim left from the previous pass would keep the
  // loop below from choosing a new claimable star.
  currentShowClaimState = eRewardClaimState::cannotClaim;
  bool shown = false;
  const lv::engine::Ref<WonderlandStargazing> self(this);
  const std::function<void(std::uint32_t)> claim = [self](std::uint32_t id) {
    if (WonderlandStargazing* page = self.Get()) page->OnClaimReward(id);
  };
  for (std::size_t i = 0; i < datas.size() && i < stargazingButtons.size(); ++i) {
    EventStargazingButton* button = stargazingButtons[i].Get();
    eRewardClaimState state = collection_page::StateOf(datas[i]);
    if (button != nullptr) button->SetupClaimState(datas[i], claim, state);
    switch (state) {
      case eRewardClaimState::cannotClaim:
        if (!shown) SetShowItem(datas[i], state);
        shown = true;
        break;
      case eRewardClaimState::alreadyClaimed:
        if (i + 1 == datas.size() || i + 1 == stargazingButtons.size()) {
          SetShowItem(datas[i], state);
          shown = true;
        }
        break;
      case eRewardClaimState::canClaim:
        // currentShowClaimState doubles as the mark that a claimable star was already chosen. For
        // unreached, claimable, claimable, the first star is shown, the second replaces it because
        // the state is still cannotClaim, and the third is passed over.
        if (currentShowClaimState != eRewardClaimState::canClaim) {
          SetShowItem(datas[i], state);
          shown = true;
        }
        break;
    }
  }
}

void WonderlandStargazing::SetShowItem(const AchievementManager::DataPtr& data, eRewardClaimState claimState) {
  shown_ = data;
  if (EventQuestItem* row = eventQuestItem.Get()) {
    row->SetAndApplyData(data, nullptr);
    // The showcase claims nothing: its reward box shows as claimed, without its claim button.
    row->SetupClaimButton(eRewardClaimState::alreadyClaimed);
  }
  // This keeps the achievement's real state, not the alreadyClaimed given to the row, because the
  // loop in SetupStarState reads it to decide on later stars.
  currentShowClaimState = claimState;
}

// ---- the event's login and play-time pages

std::vector<std::any> WonderlandLoginReward::DisplayObjects() const {
  // The values are stored as CurrencyType, so a reader must any_cast to exactly that type.
  return {std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)};
}

std::vector<std::any> WonderlandOnlineReward::DisplayObjects() const {
  return {std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)};
}

// ---- the sample layouts

namespace collection_page {

lv::engine::ui::Image* MakeImage(const std::string& name, lv::engine::Transform* parent) {
  return EventPageTemplates::MakeObject(name, parent)->AddComponent<lv::engine::ui::Image>();
}

// T must have members called button and vfxObject. The image goes back through a parameter because
// the two button types name that member differently, itemImage and starImage.
template <class T>
T* MakeButton(const std::string& name, lv::engine::Transform* parent, lv::engine::Ref<lv::engine::ui::Image>& image) {
  lv::engine::GameObject* root = EventPageTemplates::MakeObject(name, parent);
  T* button = root->AddComponent<T>();
  button->button = setting_page::MakeButton("Button", root->transform());
  image = MakeImage("Image", root->transform());
  lv::engine::GameObject* vfx = EventPageTemplates::MakeObject("Vfx", root->transform());
  vfx->SetActive(false);
  button->vfxObject = vfx;
  return button;
}

}  // namespace collection_page

// pictures does not count the special button: a value of 4 makes Picture1 to Picture4 plus
// Special, enough for five achievements.
WonderlandSelfie* MakeWonderlandSelfie(const std::string& name, int pictures) {
  auto* page = EventPageTemplates::MakeSectionPage<WonderlandSelfie>(name);
  for (int i = 0; i < pictures; ++i) {
    EventSefieButton* button = nullptr;
    lv::engine::Ref<lv::engine::ui::Image> image;
    button = collection_page::MakeButton<EventSefieButton>("Picture" + std::to_string(i + 1), page->transform(), image);
    button->itemImage = image;
    // The order of insertion matters, as SetupStarState pairs rewardButtons[j] with datas[j].
    page->rewardButtons.emplace_back(button);
  }
  lv::engine::Ref<lv::engine::ui::Image> image;
  EventSefieButton* special = collection_page::MakeButton<EventSefieButton>("Special", page->transform(), image);
  special->itemImage = image;
  page->specialRewardButton = special;
  return page;
}

WonderlandStargazing* MakeWonderlandStargazing(const std::string& name, int stars) {
  auto* page = EventPageTemplates::MakeSectionPage<WonderlandStargazing>(name);
  for (int i = 0; i < stars; ++i) {
    lv::engine::Ref<lv::engine::ui::Image> image;
    EventStargazingButton* button =
        collection_page::MakeButton<EventStargazingButton>("Star" + std::to_string(i + 1), page->transform(), image);
    button->starImage = image;
    page->stargazingButtons.emplace_back(button);
  }
  page->eventQuestItem = AchievementItem::MakeRow<EventQuestItem>("Showcase", page->transform());
  return page;
}

void RegisterWonderlandCollectionTemplates() {
  // Both sample pages show the wonderland achievements: five stars, or four tea items and the special one.
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00035, [] {
    WonderlandStargazing* page = MakeWonderlandStargazing("sectionevent00035", 5);
    // Category has to be set before the page is shown, because TryGetData selects the achievements
    // by it.
    page->Category = AchievementCategory::EventWonderland2503;
    return page->gameObject();
  });
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00036, [] {
    WonderlandSelfie* page = MakeWonderlandSelfie("sectionevent00036", 4);
    page->Category = AchievementCategory::EventWonderland2503;
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event
