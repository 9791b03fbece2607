/*
 * The first showing starts a detached load: the page refreshes the achievements, groups them by
 * stat, makes a node for each group and only then runs the base class's showing. A node takes its
 * title from the first pair of its group and its bar length from the last, so the id order within
 * a group carries meaning. Callbacks that may outlive a page or cell hold a Ref and look it up
 * when they run. The virtual steps let the pagoda node note which steps are reached while the base
 * class lays out the cells.
 */
#include "event/pages/server_progress.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "base/format.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "quest/quest_manager.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Event {

namespace server_progress {

// The first condition's progress (read afresh) and its target; false without a condition.
bool Measure(const AchievementMasterData& master, float& progress, float& target) {
  // Both outputs stay untouched on a false return, so callers set them to 0 first.
  if (master.questConditions.empty() || !master.questConditions.front()) return false;
  AchievementCondition& condition = *master.questConditions.front();
  condition.Checking();
  progress = condition.progress;
  const std::int32_t* value = condition.value.AsInt32();
  target = value != nullptr ? static_cast<float>(*value) : 0.0f;
  return true;
}

// The stored status wins over the progress, so a rewarded step stays claimed whatever its
// condition now reads. Otherwise a step opens at a progress of exactly 1: 0.5 gives cannotClaim,
// and so does a missing condition.
eRewardClaimState StateOf(const AchievementMasterData& master, const AchievementData& data) {
  if (data.status == QuestStatus::Rewarded) return eRewardClaimState::alreadyClaimed;
  float progress = 0;
  float target = 0;
  if (Measure(master, progress, target) && progress == 1.0f) return eRewardClaimState::canClaim;
  return eRewardClaimState::cannotClaim;
}

}  // namespace server_progress

// ---- BaseServerProgressNode

void BaseServerProgressNode::SetupNode(Refresh refreshNotiPoint) {
  // SetProgress calls back() on the list without a check, so an empty one must stop here.
  if (achievementDatas.empty() || !achievementDatas.front().first) return;
  const std::string id = achievementDatas.front().first->questId;
  if (lv::engine::ui::Text* title = eventText.Get()) title->SetText(LocalizationSystem::GetAchievementTitle(id));
  SetIcon(id);
  SetRelease(id);
  SetProgress(std::move(refreshNotiPoint));
}

// An id without an entry leaves both the picture and pinAsset as they were. On a pagoda node
// ach_pagodas_2504_00004 gives pagoda01, and so the address Event[pagoda01].
void BaseServerProgressNode::SetIcon(const std::string& achievementId) {
  const std::map<std::string, std::string> icons = IconAchievementDict();
  const auto found = icons.find(achievementId);
  if (found == icons.end()) return;
  pinAsset = lv::Format(IconKeyStringFormat(), found->second);
  if (lv::engine::ui::Image* image = iconImage.Get()) image->SetSprite(pinAsset);
}

// The cover is decided once, at setup: on before the release time, off from that exact moment.
// Without a table or an entry for the id it keeps the state the layout gave it.
void BaseServerProgressNode::SetRelease(const std::string& achievementId) {
  const std::optional<std::map<std::string, lv::DateTimeOffset>> releases = ReleaseDateDict();
  if (!releases) return;
  const auto found = releases->find(achievementId);
  if (found == releases->end()) return;
  if (lv::engine::GameObject* cover = blockPanel.Get()) cover->SetActive(TimeUtils::ClientNow() < found->second);
}

// The last pair stands for the whole bar: its target is the full length, its progress the fill. A
// target of 1000 at a progress of 0.25 gives the numbers 250 and 1000 and a bar a quarter full.
// Without a master or condition there, no cells are made either.
void BaseServerProgressNode::SetProgress(Refresh refreshNotiPoint) {
  const AchievementManager::MasterPtr& last = achievementDatas.back().first;
  float progress = 0;
  float target = 0;
  if (!last || !server_progress::Measure(*last, progress, target)) return;
  const auto done = static_cast<std::int64_t>(std::floor(target * progress));
  if (lv::engine::ui::Text* numbers = progressNumText.Get()) {
    numbers->SetText(LongExtension::ToCurrencyFormat(done) + "/" +
                     LongExtension::ToCurrencyFormat(static_cast<std::int64_t>(std::floor(target))));
  }
  if (lv::engine::ui::Image* bar = slideProgressImage.Get()) bar->SetFillAmount(progress);
  SetClaimProgressRewards(target, std::move(refreshNotiPoint));
}

// A cell is centred on its step's share of the bar and spans 0.15 of the container's width: a step
// of 500 on a bar of 1000 gets the anchors 0.425 and 0.575. cells_ is added to and not cleared, so
// a second call on a node would lay a second row over the first.
void BaseServerProgressNode::SetClaimProgressRewards(float maxValue, Refresh refreshNotiPoint) {
  lv::engine::Transform* container = progressRewardContainer.Get();
  if (container == nullptr) container = transform();
  for (const auto& [master, data] : achievementDatas) {
    if (!master || !data) continue;
    RewardLoginItem* cell = RewardLoginItem::Make("Reward_" + master->questId, container);
    cell->gameObject()->SetActive(true);
    float progress = 0;
    float step = 0;
    server_progress::Measure(*master, progress, step);
    // A full length of 0 can't be divided by; the cells then sit at the start of the bar.
    const float at = maxValue > 0 ? step / maxValue : 0.0f;
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(cell->transform())) {
      rect->SetAnchorMin({at - 0.075f, 0.0f});
      rect->SetAnchorMax({at + 0.075f, 1.0f});
      rect->SetOffsetMin({0, 0});
      rect->SetOffsetMax({0, 0});
    }
    const std::vector<BaseReward> rewards = AchievementManager::Server().GetRewards(master->id);
    if (!rewards.empty()) cell->Init(std::make_shared<const BaseReward>(rewards.front()), std::string(), nullptr);
    cells_.emplace_back(cell);
    SetClaimedStateReward(cell, master, data, refreshNotiPoint);
  }
}

void BaseServerProgressNode::SetClaimedStateReward(RewardLoginItem* cell, const AchievementManager::MasterPtr& master,
                                                   const AchievementManager::DataPtr& data, Refresh refreshNotiPoint) {
  if (cell == nullptr || !master || !data) return;
  const eRewardClaimState state = server_progress::StateOf(*master, *data);
  cell->SetClaimStatus(state, true, true);
  if (state != eRewardClaimState::canClaim) {
    cell->SetOnClick(nullptr);
    return;
  }
  const lv::engine::Ref<RewardLoginItem> target(cell);
  const std::uint32_t uid = master->id;
  // The cell may be gone by the time of the click or the answer, so the handler keeps a Ref and
  // the id. The status is checked again on a click because a successful claim changes the cell but
  // leaves this handler in place.
  cell->SetOnClick([target, uid, refreshNotiPoint] {
    if (!target || target->ClaimStatus() != eRewardClaimState::canClaim) return;
    AchievementManager::Server().RequestSetStatus(uid, QuestStatus::Rewarded, [target, refreshNotiPoint](bool success) {
      if (!success) return;
      if (RewardLoginItem* claimed = target.Get()) claimed->SetClaimStatus(eRewardClaimState::alreadyClaimed, true, true);
      if (refreshNotiPoint) refreshNotiPoint();
    });
  });
}

void BaseServerProgressNode::Dispose() {
  pinAsset.clear();
  if (lv::engine::ui::Image* image = iconImage.Get()) image->SetSprite("");
}

// ---- the pagoda and parade nodes

std::map<std::string, std::string> PagodasProgressNode::IconAchievementDict() const {
  // The first id has a picture of its own; the nine after it cycle through three, so 00007 shows
  // pagoda01 just as 00001 and 00004 do.
  return {{"ach_pagodas_2504_00000", "pagoda00"}, {"ach_pagodas_2504_00001", "pagoda01"}, {"ach_pagodas_2504_00002", "pagoda02"},
          {"ach_pagodas_2504_00003", "pagoda03"}, {"ach_pagodas_2504_00004", "pagoda01"}, {"ach_pagodas_2504_00005", "pagoda02"},
          {"ach_pagodas_2504_00006", "pagoda03"}, {"ach_pagodas_2504_00007", "pagoda01"}, {"ach_pagodas_2504_00008", "pagoda02"},
          {"ach_pagodas_2504_00009", "pagoda03"}};
}

// The base setup without its SetIcon: this icon depends on the steps' states, known only after
// SetClaimProgressRewards has gone through them.
void PagodasProgressNode::SetupNode(Refresh refreshNotiPoint) {
  if (achievementDatas.empty() || !achievementDatas.front().first) return;
  const std::string id = achievementDatas.front().first->questId;
  if (lv::engine::ui::Text* title = eventText.Get()) title->SetText(LocalizationSystem::GetAchievementTitle(id));
  SetRelease(id);
  SetProgress(std::move(refreshNotiPoint));
}

// The base call must come first, as its loop fills _lastClaimAchievementId through the override
// below. With 00001 claimed, 00002 claimable and 00003 not reached, the icon is pagoda02; with
// nothing reached the starting id gives pagoda00.
void PagodasProgressNode::SetClaimProgressRewards(float maxValue, Refresh refreshNotiPoint) {
  BaseServerProgressNode::SetClaimProgressRewards(maxValue, std::move(refreshNotiPoint));
  SetIcon(_lastClaimAchievementId);
}

void PagodasProgressNode::SetClaimedStateReward(RewardLoginItem* cell, const AchievementManager::MasterPtr& master,
                                                const AchievementManager::DataPtr& data, Refresh refreshNotiPoint) {
  BaseServerProgressNode::SetClaimedStateReward(cell, master, data, std::move(refreshNotiPoint));
  if (!master || !data) return;
  // A claimable step counts as reached too, so claiming it later needs no new icon. Later steps
  // overwrite earlier ones, which relies on the ascending id order of the pairs.
  if (server_progress::StateOf(*master, *data) != eRewardClaimState::cannotClaim) _lastClaimAchievementId = master->questId;
}

std::map<std::string, std::string> ParadeProgressNode::IconAchievementDict() const {
  return {{"event_00001", "chara_0001"}, {"event_00004", "chara_0007"}, {"event_00007", "chara_0009"},
          {"event_00010", "chara_0005"}, {"event_00013", "chara_0003"}};
}

// Keyed, like the icons, by the first achievement of a node. The +07:00 offset ties a release to
// one moment in all time zones: 10:30 there is 03:30 UTC.
std::optional<std::map<std::string, lv::DateTimeOffset>> ParadeProgressNode::ReleaseDateDict() const {
  return std::map<std::string, lv::DateTimeOffset>{
      {"event_00001", lv::DateTimeOffset::Parse("2024-04-02T10:30:00+07:00")},
      {"event_00004", lv::DateTimeOffset::Parse("2024-04-05T10:30:00+07:00")},
      {"event_00007", lv::DateTimeOffset::Parse("2024-04-10T10:30:00+07:00")},
      {"event_00010", lv::DateTimeOffset::Parse("2024-04-15T10:30:00+07:00")},
      {"event_00013", lv::DateTimeOffset::Parse("2024-04-20T10:30:00+07:00")}};
}

// ---- BaseServerProgress

lv::engine::Task<void> BaseServerProgress::ShowEvent() {
  // The load isn't awaited, so this can return before any node exists; TryGetDataAndSetupNode runs
  // the base showing itself.
  if (!IsInitSectionEvent()) {
    TryGetDataAndSetupNode(lv::engine::Ref<BaseServerProgress>(this)).Forget();
    co_return;
  }
  co_await BaseSectionEvent::ShowEvent();
}

// Static and given a Ref, since the page may be destroyed while the refresh is awaited; it is
// looked up again after that wait.
lv::engine::Task<void> BaseServerProgress::TryGetDataAndSetupNode(lv::engine::Ref<BaseServerProgress> self) {
  co_await AchievementManager::Server().RefeshData();
  BaseServerProgress* page = self.Get();
  if (page == nullptr) co_return;
  std::vector<AchievementManager::MasterPtr> masters;
  page->achievementDatas.clear();
  AchievementManager::Server().GetActiveAchievementProgressByCategory(page->GetAchievementCategory(), masters,
                                                                      page->achievementDatas, AchievementManager::eSortMode::Id);
  page->masterDatas.clear();
  for (const AchievementManager::MasterPtr& master : masters) {
    if (master) page->masterDatas[master->id] = master;
  }
  if (page->masterDatas.empty() || page->achievementDatas.empty()) co_return;
  page->GroupDatasEvent();
  page->CreateAchievementProgressNodes();
  // The qualified call bypasses the virtual ShowEvent, which could start the load over again.
  co_await page->BaseSectionEvent::ShowEvent();
}

// A master without a stat or without data of the same questId is left out. masterDatas is sorted
// by id, so the pairs of a group ascend: of the ids 3 and 7 on one stat, 3 gives the title and 7
// the bar length.
void BaseServerProgress::GroupDatasEvent() {
  groupAcievementDatas.Clear();
  for (const auto& [uid, master] : masterDatas) {
    if (!master || master->statId.empty()) continue;
    AchievementManager::DataPtr found;
    for (const AchievementManager::DataPtr& data : achievementDatas) {
      if (data && data->questId == master->questId) {
        found = data;
        break;
      }
    }
    if (!found) continue;
    groupAcievementDatas[master->statId].emplace_back(master, found);
  }
}

void BaseServerProgress::CreateAchievementProgressNodes() {
  lv::engine::Transform* content = scrollContent.Get();
  if (content == nullptr || !nodeTemplate) return;
  const lv::engine::Ref<BaseServerProgress> self(this);
  for (const auto& [statId, pairs] : groupAcievementDatas) {
    BaseServerProgressNode* node = nodeTemplate(content);
    if (node == nullptr) continue;
    // SetupNode reads these pairs, so they must be in place before it runs.
    node->achievementDatas = pairs;
    node->gameObject()->SetActive(true);
    node->SetupNode([self] {
      if (BaseServerProgress* page = self.Get()) page->InvokeRefreshNotiPoint();
    });
    progressNodes.emplace_back(node);
  }
}

void BaseServerProgress::Dispose() {
  for (const lv::engine::Ref<BaseServerProgressNode>& node : progressNodes) {
    if (BaseServerProgressNode* shown = node.Get()) shown->Dispose();
  }
  BaseSectionEvent::Dispose();
}

TooltipType DecorateSandPagodas::GetTooltipType() const { return TooltipType::sectionevent00038; }

void FillServerProgressNode(BaseServerProgressNode* node) {
  lv::engine::Transform* at = node->transform();
  node->iconImage = EventPageTemplates::MakeObject("Icon", at)->AddComponent<lv::engine::ui::Image>();
  node->eventText = setting_page::MakeText("Title", at);
  node->progressNumText = setting_page::MakeText("Numbers", at);
  node->slideProgressImage = EventPageTemplates::MakeObject("Bar", at)->AddComponent<lv::engine::ui::Image>();
  lv::engine::GameObject* cover = EventPageTemplates::MakeObject("Block", at);
  // Hidden from the start, because a node without a release time doesn't touch it.
  cover->SetActive(false);
  node->blockPanel = cover;
  node->progressRewardContainer = EventPageTemplates::MakeObject("Rewards", at)->transform();
}

void RegisterServerProgressTemplates() {
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00038, [] {
    return BaseServerProgress::MakePage<DecorateSandPagodas, PagodasProgressNode>("sectionevent00038")->gameObject();
  });
}

}  // namespace Lumaville::Event
