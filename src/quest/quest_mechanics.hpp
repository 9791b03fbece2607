#pragma once
// The quest mechanic components the quest controller drives: each is made with the quest manager
// and the controller, hears of a quest's end (Remove) and of a restart (Reset).
// ItemRequireTrackingController keeps, per active quest, the keys of its current step's
// conditions, so that the client can tell whether an item matters to a running quest.
// OfficeHackController scripts the quest "qss0189": as its lines advance the player's shown name is
// hidden, two HUD buttons sparkle and the CEO "npc_0007" wears a special hat; the reward line, or the
// end of any quest, restores everything. Its steps only go forward.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/npc_data_container.hpp"

#include "quest/quest_manager.hpp"

namespace Lumaville {
struct CharacterSpineData;
class DialogueMasterData;
}  // namespace Lumaville

namespace Lumaville {

class BaseQuestControllerComponent {
 public:
  BaseQuestControllerComponent(QuestManager& manager, QuestManager::QuestController& controller)
      : manager_(manager), controller_(controller) {}
  virtual ~BaseQuestControllerComponent() = default;
  virtual void Reset() = 0;
  virtual void Remove(std::uint32_t questId) = 0;

 protected:
  QuestManager& manager_;
  QuestManager::QuestController& controller_;
};

class ItemRequireTrackingController : public BaseQuestControllerComponent {
 public:
  using BaseQuestControllerComponent::BaseQuestControllerComponent;
  // The quest's list becomes the keys of its current step's conditions, in condition order.
  void UpdateTrackingItem(std::uint32_t questId);
  // Some quest's list holds the item id (exact text).
  bool IsRequiredItem(const std::string& itemId) const;
  void Remove(std::uint32_t questId) override { requiredItemsTrackingDict.erase(questId); }
  void Reset() override { requiredItemsTrackingDict.clear(); }

  std::map<std::uint32_t, std::vector<std::string>> requiredItemsTrackingDict;
};

class OfficeHackController : public BaseQuestControllerComponent {
 public:
  static constexpr std::string_view ApplyingQuestId = "qss0189";
  static constexpr std::string_view DialogIdTriggerStep_1 = "qss0189_accept24";
  static constexpr std::string_view DialogIdTriggerStep_2 = "qss0189_accept29";
  static constexpr std::string_view DialogIdTriggerStep_3 = "qss0189_accept30";
  static constexpr std::string_view DialogIdTriggerStepEnd = "qss0189_reward01";
  static constexpr std::string_view OverridePlayerName = "????????";
  static constexpr std::string_view UiButtonVfxPath = "014_star_ring_ui";
  static constexpr std::string_view CeoSpineId = "npc_0007";
  static constexpr std::string_view CeoHatItemId = "cht00064";
  static constexpr std::string_view RegexHatItem = "cht[0-9]{5}";
  static constexpr const char* MechanicType = "OfficeHackController";

  enum class eProcessTrigger : std::int32_t { None = 0, PlayerNameHidden = 1, UiDisturbed = 2, CeoWearSpecialHat = 3, EndQuest = 4 };

  using BaseQuestControllerComponent::BaseQuestControllerComponent;
  ~OfficeHackController() override;

  // For the office-hack quest while it is not completed: its mechanic record, its trigger lines,
  // the following of the conversation's progress and a first evaluation.
  void CheckRegisterMachanic(std::uint32_t questId);
  // The steps reached by the line (none: the quest's saved keys), the latest first; a step fires
  // once (at the first evaluation every step already passed fires).
  void CheckAndProcess(const std::shared_ptr<DialogueMasterData>& currentDialog);
  // Once the main scene is up: the HUD's name hidden or shown again.
  void ProcessHidePlayerName(bool active);
  // Once the main scene is up: the store and wardrobe buttons' effect on or off.
  void ProcessHideUI(bool active);
  // The look hook in place (active) or removed; the CEO of the room and of the open conversation
  // look again.
  void ProcessCeoWearHat(bool active, const std::shared_ptr<DialogueMasterData>& currentDialog);
  void ProcessEndQuest();
  // The CEO's look with the hat while the quest runs; any other look as it is.
  std::shared_ptr<const CharacterSpineData> OnOverrideGetNpcSpineData(std::shared_ptr<const CharacterSpineData> spineData) const;
  // Whatever quest ends, the effects end.
  void Remove(std::uint32_t questId) override;
  // The step reached stays.
  void Reset() override;

  eProcessTrigger currentStep() const { return currentStep_; }
  bool isEffecting() const { return isEffecting_; }
  bool questIsDone() const { return questIsDone_; }
  bool HookInstalled() const { return hookId_.has_value(); }

 private:
  bool Fires(eProcessTrigger step, std::int32_t triggerIndex, const std::vector<std::string>& heldKeys);

  std::vector<std::shared_ptr<DialogueMasterData>> dialogMaster_;
  std::int32_t dialogIndexHideName_ = 0;
  std::int32_t dialogIndexUiDisturb_ = 0;
  std::int32_t dialogIndexCeoWearHat_ = 0;
  std::int32_t dialogIndexEnd_ = 0;
  bool isEffecting_ = false;
  bool questIsDone_ = false;
  eProcessTrigger currentStep_ = eProcessTrigger::None;
  bool isInitialized_ = false;
  std::optional<NpcDataContainer::HookId> hookId_;
};

}  // namespace Lumaville
