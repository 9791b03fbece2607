#pragma once
// The detective event's case board (CaseFileEvent): a button per case, bound by its quest id to one
// event achievement of the page's category. A case shows the item its quest asks for and its
// amount; while not claimed it shows a shadow picture (glowing and tappable once the achievement
// can be claimed), once claimed the NPC's picture. A tap claims the achievement through the event
// achievement manager under the dimming overlay; a success re-reads the category and re-applies
// every button's look. DetectiveRefillProgress is the event's refill list (no category here).
// Main thread.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "event/framework/base_section_event.hpp"
#include "event/pages/progress_event.hpp"
#include "quest/achievement_progress.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville::Event {

class CaseFileButton : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::GameObject> vfxObject;
  lv::engine::Ref<lv::engine::ui::Image> shadowImage;
  lv::engine::Ref<lv::engine::ui::Image> npcImage;
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> requirementImage;
  lv::engine::Ref<lv::engine::ui::Text> requirementText;
  // The quest id of the case (it matches the achievement's questId).
  std::string AchievementId;

  // The look of the claim state; the first call also shows the requirement and binds the claim.
  lv::engine::Task<void> SetupClaimState(AchievementManager::DataPtr data, AchievementManager::MasterPtr masterData,
                                         std::function<void()> onClaimed);
  void SetupByClaimState(eRewardClaimState claimState);
  void ShowShadow(bool canClaim);
  void ShowNpc();
  void SetClaimButton();
  // The item the case's quest asks for ("Event[<item>]") and its amount; nothing when the first
  // condition's key names no quest with a master record.
  void SetRequirement(const AchievementMasterData& masterData);
  void OnClaimReward(std::uint32_t achievementId);
  void Dispose();

  bool IsInitialized() const { return _isInitialize; }
  std::uint32_t BoundAchievement() const { return _achievementId; }
  // The sprite addresses the button holds.
  const std::set<std::string>& LoadedSprites() const { return _sprites; }

 private:
  std::set<std::string> _sprites;
  bool _isInitialize = false;
  std::uint32_t _achievementId = 0;
  std::function<void()> _onClaimed;
};

class CaseFileEvent : public BaseSectionEvent {
 public:
  // The event achievement category whose achievements are the cases (the layout's).
  AchievementCategory Category{};
  std::vector<lv::engine::Ref<CaseFileButton>> caseFileButtons;
  std::vector<AchievementManager::DataPtr> datas;
  std::map<std::uint32_t, AchievementManager::MasterPtr> masterDatas;
  std::map<std::string, lv::engine::Ref<CaseFileButton>> mapButtons;

  TooltipType GetTooltipType() const override;
  std::vector<std::any> DisplayObjects() const override;
  lv::engine::Task<void> ShowEvent() override;
  void Dispose() override;

  bool TryGetData();
  void MapButtons();
  static lv::engine::Task<void> SetupStateButtons(lv::engine::Ref<CaseFileEvent> self);

  // The sample board: buttons for the given quest ids.
  static void RegisterTemplate();
  static CaseFileEvent* MakePage(const std::string& name, const std::vector<std::string>& questIds);
};

class DetectiveRefillProgress : public ProgressEvent {
 public:
  // No achievement category: the list stays empty.
  AchievementCategory Category() const override { return AchievementCategory{}; }
  std::vector<std::any> DisplayObjects() const override;
};

}  // namespace Lumaville::Event
