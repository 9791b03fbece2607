#pragma once
// AchievementItem: the achievement row of the quest screens as the event pages derive theirs from
// it: title, description, one progress entry per condition (held against needed), the claim state
// and the reward box whose claim button hands the achievement in. The row's manager gives the
// reward; the claim itself goes to the row's own OnClickClaimAchievement. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "protocol/shared_enums.hpp"

namespace lv::engine {
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class AchievementData;
class AchievementManager;
class AchievementMasterData;

class AchievementItem : public lv::engine::Cloneable<AchievementItem, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Text> descriptionText;
  lv::engine::Ref<lv::engine::GameObject> descriptionObject;
  lv::engine::Ref<lv::engine::Transform> progressContainer;
  lv::engine::Ref<lv::engine::ui::Text> rewardText;
  lv::engine::Ref<lv::engine::ui::Button> claimButton;
  lv::engine::Ref<lv::engine::ui::Text> claimedLabel;  // shown once claimed (when the row shows it)
  // The manager the row reads its master and reward from (the personal one unless set).
  AchievementManager* achievementManager = nullptr;
  bool showClaimedLabel = true;

  // What the row shows, as last set up.
  struct ProgressEntry {
    std::int64_t have = 0;
    std::int64_t target = 0;
    float progress = 0;
  };
  const std::vector<ProgressEntry>& ProgressEntries() const { return progressEntries_; }
  eRewardClaimState ClaimState() const { return claimState_; }
  bool Interactable() const { return interactable_; }

  // Title, description, progress entries (held = target x progress, truncated), the claim state
  // and the reward box with its claim action.
  virtual void SetupAchievementItem(const AchievementData& data, const AchievementMasterData& master);
  // The reward box's claim: the row's subclass hands the achievement in.
  virtual void OnClickClaimAchievement(const AchievementMasterData& master) { (void)master; }
  virtual void SetupClaimButton(eRewardClaimState claimState);
  // The claim state's graphic again (the button and the claimed label).
  void RefreshClaimGraphic();
  void SetInteractable(bool interactable);
  void ClearProgressEntries();
  // A row copied from a list's template points at its own parts.
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

  // A row with its parts under the given parent (inactive: a list's template).
  template <class T>
  static T* MakeRow(const std::string& name, lv::engine::Transform* parent);

 protected:
  AchievementManager& Manager() const;
  static void FillRow(AchievementItem* row);

 private:
  std::vector<ProgressEntry> progressEntries_;
  eRewardClaimState claimState_ = eRewardClaimState::cannotClaim;
  bool interactable_ = true;
};

}  // namespace Lumaville

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"

namespace Lumaville {

template <class T>
T* AchievementItem::MakeRow(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* go = lv::engine::GameObject::Create(name);
  go->AddComponent<lv::engine::RectTransform>()->SetParent(parent, false);
  T* row = go->AddComponent<T>();
  FillRow(row);
  return row;
}

}  // namespace Lumaville
