/*
 * Links quest selfie furniture to the quest controller. Registering a piece parses its input,
 * keeps one spot record per quest uid in loadedQuestSelfieSpots and hands the controller a copy of
 * it. A captured photo then goes the other way: the visible spots are matched by furniture id to
 * the records of the active quests, and each match starts an item request. The photo callback and
 * the spots' destroy callbacks check life_ first, so one that comes after the controller is gone
 * does nothing.
 */
#include "quest/selfie_quest_controller.hpp"

#include <regex>

#include "base/culture.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "engine/game_object.hpp"
#include "minigame/gathering_spot.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "minigame/minigame_furniture.hpp"
#include "world/photo/camera_mode.hpp"

namespace Lumaville {

SelfieQuestController::SelfieQuestController(QuestManager& manager, QuestManager::QuestController& controller)
    : BaseQuestControllerComponent(manager, controller) {
  // The weak pointer lets the callback tell whether the controller still exists before it touches
  // this.
  std::weak_ptr<int> life = life_;
  photoConnection_ = CameraMode::OnCapturePhoto().Add([this, life] {
    if (!life.expired()) OnSelfieCallback();
  });
}

SelfieQuestController::~SelfieQuestController() { photoConnection_.Disconnect(); }

// Ends the listening only; the spot records stay in loadedQuestSelfieSpots.
void SelfieQuestController::Reset() { photoConnection_.Disconnect(); }

std::vector<std::string> SelfieQuestController::ExtractDialogIds(const std::string& functionInput, std::string& questId) {
  static const std::regex dialogPattern{std::string(DialogIdPattern)};
  std::smatch match;
  questId.clear();
  // The search is unanchored, so the id may stand anywhere: "3,qab0012_accept01" gives the dialog
  // id qab0012_accept01 and the quest id qab0012. questId was cleared above, so without a match
  // the caller gets an empty id and an empty list.
  if (!std::regex_search(functionInput, match, dialogPattern)) return {};
  const std::string dialogId = match.str(0);
  questId = dialogId.substr(0, dialogId.find('_'));
  return {dialogId};
}

bool SelfieQuestController::CheckRegisterFurnitureSpot(SelfieFurniture& minigameFurniture,
                                                       BaseFurnitureObject& furnitureObj, const std::string& objectId,
                                                       const std::string& functionInput) {
  std::string questId;
  const std::vector<std::string> dialogIds = ExtractDialogIds(functionInput, questId);
  static const std::regex itemPattern{std::string(SelfieItemPattern)};
  std::smatch item;
  if (!std::regex_search(functionInput, item, itemPattern)) {
    QuestManager::Debug::LogError("Selfie spot registery failed: unknown selfie item " + functionInput);
    return false;
  }
  const std::string selfieItemId = item.str(0);
  const auto master = manager_.GetData(questId);
  if (!master) {
    QuestManager::Debug::LogWarning("Couldn't find quest " + questId + " for selfie furniture " + furnitureObj.ItemId +
                                    " - " + functionInput);
    return false;
  }
  const std::uint32_t uid = master->id;
  // A quest's first piece makes its record; later pieces leave that record, and so its furniture
  // id, as it is.
  if (loadedQuestSelfieSpots.find(uid) == loadedQuestSelfieSpots.end()) {
    loadedQuestSelfieSpots.emplace(uid, GetNewSelfieSpot(uid, furnitureObj, dialogIds, selfieItemId));
  }
  // The point is the text before the first comma, or the whole input without one; text that
  // doesn't parse becomes point 0.
  const std::string pointText = functionInput.substr(0, functionInput.find(','));
  const std::int32_t pointId = lv::TryParseInt32(pointText).value_or(0);
  minigameFurniture.SetupSelfieFurniture(furnitureObj, objectId, pointId);
  if (SelfieSpot* spot = furnitureObj.GetComponentInChildren<SelfieSpot>(true)) {
    std::weak_ptr<int> life = life_;
    spot->onDestroyed.Add([this, life, uid] {
      if (!life.expired()) DeactivateSelfieSpot(uid);
    });
  }
  return CheckRegisterMechanic(uid);
}

std::shared_ptr<SelfieQuestController::SelfieMechanicData> SelfieQuestController::GetNewSelfieSpot(
    std::uint32_t questId, const BaseFurnitureObject& furnitureObj, const std::vector<std::string>& dialogIds,
    const std::string& selfieItemId) const {
  const std::string description = furnitureObj.RawData ? furnitureObj.RawData->masterItem.description : std::string();
  QuestManager::Debug::Log(lv::Format("Adding selfie quest spot: {0}, {1} || {2} || {3} || {4}", questId, selfieItemId,
                                      lv::Join(",", dialogIds), description, furnitureObj.name()));
  auto data = std::make_shared<SelfieMechanicData>();
  data->questId = questId;
  data->type = SelfieMechanicData::TypeName;
  SelfieData entry;
  entry.questConditionId = description;
  entry.requiredDialogSaveKeys = dialogIds;
  entry.selfieItemId = selfieItemId;
  entry.furnitureId = furnitureObj.UniqueId;
  data->dataList.push_back(std::move(entry));
  return data;
}

bool SelfieQuestController::CheckRegisterMechanic(std::uint32_t questId) {
  const auto found = loadedQuestSelfieSpots.find(questId);
  if (found == loadedQuestSelfieSpots.end()) return false;
  // The controller gets its own copy, so the map's entry and the registered record can change
  // apart.
  auto record = std::make_shared<SelfieMechanicData>(*found->second);
  controller_.RegisterMechanic(questId, std::move(record));
  return true;
}

void SelfieQuestController::DeactivateSelfieSpot(std::uint32_t questId) {
  // The quest may have no record left, for instance when another of its spots went first; then
  // nothing is logged.
  if (loadedQuestSelfieSpots.erase(questId) == 0) return;
  QuestManager::Debug::Log(lv::Format("remove SelfieSpot from qController {0}", questId));
}

void SelfieQuestController::OnSelfieCallback() {
  // Refs to the live spots are copied first, so the loops below don't depend on the visible list
  // staying the same while requests start.
  std::vector<lv::engine::Ref<SelfieSpot>> rendered;
  for (const auto& spot : SelfieSpot::VisibleObjecList()) {
    if (spot) rendered.push_back(spot);
  }
  if (rendered.empty()) return;
  const std::vector<std::uint32_t> active = manager_.activeQuestIndices;
  for (const std::uint32_t uid : active) {
    const auto found = loadedQuestSelfieSpots.find(uid);
    if (found == loadedQuestSelfieSpots.end() || !found->second) continue;
    for (const SelfieData& data : found->second->dataList) {
      for (const auto& spot : rendered) {
        const FurniturePiece* furniture = spot ? spot->RefFurniture.Get() : nullptr;
        if (furniture == nullptr || furniture->UniqueId != data.furnitureId) continue;
        QuestManager::Debug::Log(lv::Format("matched selfie spot! {0}", uid));
        requestsStarted.emplace_back(uid, data.questConditionId, data.selfieItemId);
        // The request is not awaited here; the loop goes on to the next spot at once.
        manager_.RequestSelfieQuestItem(uid, data.questConditionId, data.selfieItemId).Forget();
      }
    }
  }
}

}  // namespace Lumaville
