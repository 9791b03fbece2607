#pragma once
// SelfieQuestController turns quest selfie furniture into quest spots: a photo taken in the camera
// mode while such a spot is in view (SelfieSpot::VisibleObjecList) asks the world for the quest's
// selfie item.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/event.hpp"
#include "quest/quest_controller.hpp"
#include "quest/quest_mechanics.hpp"

namespace Lumaville {

class BaseFurnitureObject;
class SelfieFurniture;

class SelfieQuestController : public BaseQuestControllerComponent {
 public:
  using SelfieData = QuestManager::QuestController::SelfieData;
  using SelfieMechanicData = QuestManager::QuestController::SelfieMechanicData;
  static constexpr std::string_view DialogIdPattern = "q[a-z]{2}[0-9]{4}_(accept|finish|progress|reward)[0-9]{2}";
  static constexpr std::string_view SelfieItemPattern = "eiq[0-9]{5}__";

  // Listens to the captured photos from here until Reset.
  SelfieQuestController(QuestManager& manager, QuestManager::QuestController& controller);
  ~SelfieQuestController() override;

  // A quest selfie piece of a room: its input names a dialog id of the quest and the selfie item;
  // the first piece of a quest becomes its spot. False (logged) for an unknown item or quest.
  bool CheckRegisterFurnitureSpot(SelfieFurniture& minigameFurniture, BaseFurnitureObject& furnitureObj,
                                  const std::string& objectId, const std::string& functionInput);
  // The quest's mechanic record when it has a spot.
  bool CheckRegisterMechanic(std::uint32_t questId);
  std::shared_ptr<SelfieMechanicData> GetNewSelfieSpot(std::uint32_t questId, const BaseFurnitureObject& furnitureObj,
                                                       const std::vector<std::string>& dialogIds,
                                                       const std::string& selfieItemId) const;
  // The first dialog id of the input (as a list of one, or none) and its quest id ("" without one).
  static std::vector<std::string> ExtractDialogIds(const std::string& functionInput, std::string& questId);
  void DeactivateSelfieSpot(std::uint32_t questId);
  // A photo was taken: each rendered spot of a running quest's data asks for its item.
  void OnSelfieCallback();
  void Remove(std::uint32_t questId) override { (void)questId; }
  void Reset() override;

  std::map<std::uint32_t, std::shared_ptr<SelfieMechanicData>> loadedQuestSelfieSpots;
  // The item requests started (quest uid, condition id, item id), for the answer script and tests.
  std::vector<std::tuple<std::uint32_t, std::string, std::string>> requestsStarted;

 private:
  lv::Connection photoConnection_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumaville
