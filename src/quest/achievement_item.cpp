/*
 * Fills an achievement row from its runtime record and master, and lets the player claim the
 * reward from it. SetupAchievementItem can run again on the same row: it drops the old bars,
 * builds one per condition, renews the click listener and ends by passing the claim state to
 * SetupClaimButton. That state is stored and drives both the button graphic and the listener,
 * which checks it again at the press before calling OnClickClaimAchievement. FillRow creates the
 * parts of a template row, and RemapReferences points a copy at its own.
 */
#include "quest/achievement_item.hpp"

#include <algorithm>
#include <string>

#include "base/format.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "quest/achievement_master_data.hpp"
#include "quest/achievement_progress.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

// A condition's bar: a dark track filled by the share done, its count over it.
constexpr lv::engine::Vector2 kProgressBarSize{240, 32};
constexpr lv::engine::Color kProgressTrackColor{0.1f, 0.1f, 0.14f, 0.75f};
constexpr lv::engine::Color kProgressFillColor{0.45f, 0.85f, 0.4f, 1};

// Returns the track rather than the fill, so the caller can lay the count text over the whole bar.
// Only the fill amount is clamped to 0..1. Neither image is a raycast target, so the bar takes no
// clicks from what lies behind it.
lv::engine::Transform* AddProgressBar(const std::string& name, lv::engine::Transform* container, float done) {
  lv::engine::GameObject* track = lv::engine::GameObject::Create(name);
  auto* trackRect = track->AddComponent<lv::engine::RectTransform>();
  trackRect->SetParent(container, false);
  trackRect->SetSizeDelta(kProgressBarSize);
  auto* trackImage = track->AddComponent<lv::engine::ui::Image>();
  trackImage->SetColor(kProgressTrackColor);
  trackImage->SetRaycastTarget(false);
  lv::engine::GameObject* fill = lv::engine::GameObject::Create("Fill");
  auto* fillRect = fill->AddComponent<lv::engine::RectTransform>();
  fillRect->SetParent(trackRect, false);
  setting_page::Fill(fillRect);
  auto* fillImage = fill->AddComponent<lv::engine::ui::Image>();
  fillImage->SetType(lv::engine::ui::Image::Type::Filled);
  fillImage->SetFillAmount(std::clamp(done, 0.0f, 1.0f));
  fillImage->SetColor(kProgressFillColor);
  fillImage->SetRaycastTarget(false);
  return trackRect;
}

}  // namespace

// Resolved on every call, so achievementManager may be set after the row is made. The pointer is
// not owned and has to outlive the row's use of it.
AchievementManager& AchievementItem::Manager() const {
  return achievementManager != nullptr ? *achievementManager : AchievementManager::Instance();
}

// Empties the container of all its children, whoever added them. Walking from the last to the
// first keeps the remaining indexes valid even if a child leaves the list as it is destroyed.
void AchievementItem::ClearProgressEntries() {
  progressEntries_.clear();
  if (lv::engine::Transform* container = progressContainer.Get()) {
    for (int i = container->childCount() - 1; i >= 0; --i) lv::engine::Object::Destroy(container->GetChild(i)->gameObject());
  }
}

void AchievementItem::SetupAchievementItem(const AchievementData& data, const AchievementMasterData& master) {
  if (titleText) titleText->SetText(LocalizationSystem::GetAchievementTitle(master.questId));
  if (descriptionText) descriptionText->SetText(LocalizationSystem::GetAchievementDescription(master.questId));
  ClearProgressEntries();
  for (const auto& condition : master.questConditions) {
    if (!condition) continue;
    ProgressEntry entry;
    entry.progress = condition->Progress();
    const std::int32_t* target = condition->value.AsInt32();
    entry.target = target != nullptr ? *target : 0;
    // The held count is derived from the share, not read from the stat: a target of 50 at progress
    // 0.25 gives 12.5, shown as "12/50".
    entry.have = static_cast<std::int64_t>(static_cast<double>(entry.target) * entry.progress);
    progressEntries_.push_back(entry);
    // The entry is recorded above even when the row has no container, so ProgressEntries() still
    // answers. Names count from 1, because the entry is already in the list.
    if (lv::engine::Transform* container = progressContainer.Get()) {
      const std::string index = std::to_string(progressEntries_.size());
      lv::engine::Transform* bar = AddProgressBar("Bar" + index, container, entry.progress);
      lv::engine::ui::Text* count = setting_page::MakeText("Progress" + index, bar);
      setting_page::Fill(count->rectTransform());
      count->SetFontSize(22);
      count->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
      count->SetText(lv::Format("{0}/{1}", entry.have, entry.target));
    }
  }
  std::string reward;
  for (const BaseReward& item : Manager().GetRewards(master.id)) reward = item.GetItemName() + " x" + std::to_string(item.amount);
  if (rewardText) rewardText->SetText(reward);
  if (lv::engine::ui::Button* button = claimButton.Get()) {
    // Without this, every further setup would add a listener and one press would claim several
    // times.
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<AchievementItem> self(this);
    const std::uint32_t uid = master.id;
    // Captures the uid instead of the master, whose reference is only good during this call. The
    // master is looked up again at the press, and a row or master that is gone by then means no
    // claim.
    button->onClick.AddListener([self, uid] {
      AchievementItem* row = self.Get();
      if (row == nullptr || !row->interactable_ || row->claimState_ != eRewardClaimState::canClaim) return;
      AchievementManager::MasterPtr claimed = row->Manager().GetData(uid);
      if (claimed) row->OnClickClaimAchievement(*claimed);
    });
  }
  SetupClaimButton(AchievementProgress::GetAchievemetClaimState(data, master));
}

void AchievementItem::SetupClaimButton(eRewardClaimState claimState) {
  claimState_ = claimState;
  RefreshClaimGraphic();
}

// With showClaimedLabel, a claimed row swaps its button for the label; without it the button stays
// visible but cannot be pressed.
void AchievementItem::RefreshClaimGraphic() {
  if (lv::engine::ui::Button* button = claimButton.Get()) {
    button->gameObject()->SetActive(claimState_ != eRewardClaimState::alreadyClaimed || !showClaimedLabel);
    button->SetInteractable(claimState_ == eRewardClaimState::canClaim);
  }
  if (lv::engine::ui::Text* label = claimedLabel.Get()) {
    label->gameObject()->SetActive(showClaimedLabel && claimState_ == eRewardClaimState::alreadyClaimed);
  }
}

// Changes only the flag the click listener tests; the button looks the same.
void AchievementItem::SetInteractable(bool interactable) { interactable_ = interactable; }

// Has to cover every part FillRow assigns: one left out would make a copied row write into its
// template.
void AchievementItem::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  titleText = remap(titleText);
  descriptionText = remap(descriptionText);
  descriptionObject = remap.Map(descriptionObject.Get());
  progressContainer = remap(progressContainer);
  rewardText = remap(rewardText);
  claimButton = remap(claimButton);
  claimedLabel = remap(claimedLabel);
}

void AchievementItem::FillRow(AchievementItem* row) {
  lv::engine::Transform* at = row->transform();
  row->titleText = setting_page::MakeText("Title", at);
  row->descriptionText = setting_page::MakeText("Description", at);
  row->descriptionObject = row->descriptionText->gameObject();
  lv::engine::GameObject* progress = lv::engine::GameObject::Create("Progress");
  progress->AddComponent<lv::engine::RectTransform>()->SetParent(at, false);
  row->progressContainer = progress->transform();
  row->rewardText = setting_page::MakeText("Reward", at);
  row->claimButton = setting_page::MakeButton("Claim", at);
  row->claimedLabel = setting_page::MakeText("Claimed", at);
  row->claimedLabel->gameObject()->SetActive(false);
}

}  // namespace Lumaville
