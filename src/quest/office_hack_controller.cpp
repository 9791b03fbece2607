/*
 * Applies the staged effects of one quest while its conversation advances: a replaced player name,
 * effects on two menu buttons and a hat on one NPC. Registration looks up the dialogue line that
 * triggers each stage, then checks the conversation keys already held; afterwards each progress
 * event goes through the same check. The stage reached is kept in currentStep_, which also decides
 * whether the look hook still changes anything. Reaching the end line or removing the quest undoes
 * all the effects through one shared routine.
 */
#include <algorithm>
#include <regex>
#include <utility>

#include "data/character_spine_data.hpp"
#include "data/dialogue_master_data.hpp"
#include "data/game_database.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/npc_dialog_controller.hpp"
#include "engine/tasks.hpp"
#include "quest/quest_controller.hpp"
#include "quest/quest_mechanics.hpp"
#include "quest/quest_town.hpp"
#include "world/level/level_controller.hpp"
#include "ui/navigation/node.hpp"
#include "world/npc_character.hpp"
#include "world/level/level_room.hpp"

namespace Lumaville {

namespace {

constexpr const char* kOfficeHackProgressKey = "OfficeHackController";

bool MainSceneReady() {
  const MainSceneDoors* doors = QuestTown::MainScene();
  return doors != nullptr && doors->MainSceneStarted() && doors->HasHud();
}

// Takes only the flag and no controller, so the wait can outlast the controller that started it.
// The doors are fetched again after the wait, and an empty name is what the inactive case passes.
lv::engine::Task<void> HidePlayerNameWhenReady(bool active) {
  co_await lv::engine::WaitUntil([] { return MainSceneReady(); });
  MainSceneDoors* doors = QuestTown::MainScene();
  if (doors == nullptr) co_return;
  doors->OverridePlayerName(active ? std::string(OfficeHackController::OverridePlayerName) : std::string());
}

lv::engine::Task<void> DisturbUiWhenReady(bool active) {
  co_await lv::engine::WaitUntil([] { return MainSceneReady(); });
  MainSceneDoors* doors = QuestTown::MainScene();
  if (doors == nullptr) co_return;
  for (const Node node : {Node::InAppPurchaseStore, Node::Costume}) {
    doors->SetNodeButtonsVfx(node, OfficeHackController::UiButtonVfxPath, active);
  }
}

// The NPCs of the loaded room with the CEO's id look again.
void RefreshCeoInRoom() {
  LevelController* level = QuestTown::Level();
  if (level == nullptr) return;
  for (NpcCharacter* npc : level->Room().Npcs()) {
    if (npc != nullptr && npc->npcId() == OfficeHackController::CeoSpineId) npc->SetNpcGraphic();
  }
}

}  // namespace

OfficeHackController::~OfficeHackController() {
  // Nothing of a dropped controller stays behind in the look hooks or the conversation.
  if (hookId_) QuestTown::Database().NpcDataContainer().RemoveOverrideNpcSpineDataHook(*hookId_);
  manager_.dialogManager().OnDialogProgress.Remove(kOfficeHackProgressKey);
}

// Does nothing for a completed quest or for any quest but ApplyingQuestId. The order matters: the
// trigger indexes must be known and isEffecting_ raised before the first check, or that check
// would compare against unset lines or return at once.
void OfficeHackController::CheckRegisterMachanic(std::uint32_t questId) {
  questIsDone_ = manager_.IsCompleted(std::string(ApplyingQuestId));
  if (questIsDone_) return;
  const auto master = manager_.GetData(questId);
  if (!master || master->questId != ApplyingQuestId) return;
  isEffecting_ = true;
  auto record = std::make_shared<QuestManager::QuestController::MechanicData>();
  record->questId = questId;
  record->type = MechanicType;
  controller_.RegisterMechanic(questId, std::move(record));
  dialogMaster_ = manager_.dialogManager().GetDialogList(std::string(ApplyingQuestId));
  for (const auto& line : dialogMaster_) {
    if (!line) continue;
    if (line->dialogueId == DialogIdTriggerStep_1) dialogIndexHideName_ = line->index;
    if (line->dialogueId == DialogIdTriggerStep_2) dialogIndexUiDisturb_ = line->index;
    if (line->dialogueId == DialogIdTriggerStep_3) dialogIndexCeoWearHat_ = line->index;
    if (line->dialogueId == DialogIdTriggerStepEnd) dialogIndexEnd_ = line->index;
  }
  manager_.dialogManager().OnDialogProgress.Add(kOfficeHackProgressKey,
                                                [this](const std::shared_ptr<DialogueMasterData>& next) { CheckAndProcess(next); });
  // Runs while isInitialized_ is still false, so a conversation resumed late can fire several
  // stages in one pass. If the held line lies past both the hat and button triggers, the hat
  // raises currentStep_ first, yet the button stage still fires.
  CheckAndProcess(nullptr);
  isInitialized_ = true;
}

bool OfficeHackController::Fires(eProcessTrigger step, std::int32_t triggerIndex, const std::vector<std::string>& heldKeys) {
  if (isInitialized_ && currentStep_ >= step) return false;
  for (const auto& line : dialogMaster_) {
    if (!line || line->index < triggerIndex) continue;
    if (std::find(heldKeys.begin(), heldKeys.end(), line->dialogueId) == heldKeys.end()) continue;
    if (step > currentStep_) currentStep_ = step;
    return true;
  }
  return false;
}

// While the quest is in effect, lines of other quests pass this first test too, but they fire
// nothing unless their id is also in dialogMaster_. Without a current line the manager's held keys
// are used; if there are none, nothing fires.
void OfficeHackController::CheckAndProcess(const std::shared_ptr<DialogueMasterData>& currentDialog) {
  if (!isEffecting_ && (!currentDialog || currentDialog->questId != ApplyingQuestId)) return;
  std::vector<std::string> held;
  if (currentDialog) {
    held.push_back(currentDialog->dialogueId);
  } else if (const std::vector<std::string>* keys = manager_.GetCurrentDialogKeys(std::string(ApplyingQuestId))) {
    held = *keys;
  }
  // The end is tested first and returns, because a line past the end also lies past earlier
  // triggers and would otherwise start their effects again.
  if (Fires(eProcessTrigger::EndQuest, dialogIndexEnd_, held)) {
    ProcessEndQuest();
    return;
  }
  if (Fires(eProcessTrigger::CeoWearSpecialHat, dialogIndexCeoWearHat_, held)) ProcessCeoWearHat(true, currentDialog);
  if (Fires(eProcessTrigger::UiDisturbed, dialogIndexUiDisturb_, held)) ProcessHideUI(true);
  if (Fires(eProcessTrigger::PlayerNameHidden, dialogIndexHideName_, held)) ProcessHidePlayerName(true);
}

void OfficeHackController::ProcessHidePlayerName(bool active) {
  if (manager_.hooks().hidePlayerName) {
    manager_.hooks().hidePlayerName(active);
    return;
  }
  HidePlayerNameWhenReady(active).Forget();
}

void OfficeHackController::ProcessHideUI(bool active) {
  if (manager_.hooks().disturbUi) {
    manager_.hooks().disturbUi(active);
    return;
  }
  DisturbUiWhenReady(active).Forget();
}

void OfficeHackController::ProcessCeoWearHat(bool active, const std::shared_ptr<DialogueMasterData>& currentDialog) {
  NpcDataContainer& npcs = QuestTown::Database().NpcDataContainer();
  // Dropping the previous hook first keeps at most one registered, so hookId_ is enough to remove
  // it later. The hook changes before the redraws below, so spine data fetched during them already
  // reflects the new state.
  if (hookId_) {
    npcs.RemoveOverrideNpcSpineDataHook(*hookId_);
    hookId_.reset();
  }
  if (active) {
    hookId_ = npcs.AddOverrideNpcSpineDataHook(
        [this](std::shared_ptr<const CharacterSpineData> spineData) { return OnOverrideGetNpcSpineData(std::move(spineData)); });
  }
  if (manager_.hooks().refreshCeo) {
    manager_.hooks().refreshCeo();
  } else {
    RefreshCeoInRoom();
  }
  DialogManager& dialogs = manager_.dialogManager();
  if (currentDialog && dialogs.IsDialogOpen() && currentDialog->npcId == CeoSpineId) {
    if (NpcDialogController* open = dialogs.CurrentDialogController()) open->RefreshShownNpc();
  }
}

void OfficeHackController::ProcessEndQuest() {
  ProcessHidePlayerName(false);
  ProcessHideUI(false);
  ProcessCeoWearHat(false, nullptr);
  manager_.dialogManager().OnDialogProgress.Remove(kOfficeHackProgressKey);
}

std::shared_ptr<const CharacterSpineData> OfficeHackController::OnOverrideGetNpcSpineData(
    std::shared_ptr<const CharacterSpineData> spineData) const {
  // Returning the input untouched covers null data, other NPCs and the finished quest.
  if (!spineData || currentStep_ == eProcessTrigger::EndQuest || spineData->id != CeoSpineId) return spineData;
  // The edit goes into a clone because the incoming data is shared and const.
  std::shared_ptr<CharacterSpineData> clone = spineData->Clone();
  static const std::regex kHat{std::string(RegexHatItem)};
  std::smatch match;
  // Only the first match is replaced. Without a match the hat is added: an empty costume becomes
  // just CeoHatItemId, and "x,y" becomes "x,y," followed by that id.
  if (std::regex_search(clone->costume, match, kHat)) {
    clone->costume.replace(static_cast<std::size_t>(match.position(0)), static_cast<std::size_t>(match.length(0)),
                           std::string(CeoHatItemId));
  } else if (clone->costume.empty()) {
    clone->costume = std::string(CeoHatItemId);
  } else {
    clone->costume += "," + std::string(CeoHatItemId);
  }
  QuestManager::Debug::Log("override npc costume: " + spineData->id + " -> " + spineData->costume);
  return clone;
}

void OfficeHackController::Remove(std::uint32_t questId) {
  // Only the end of the office-hack quest itself ends its effects.
  const auto master = manager_.GetData(questId);
  if (!master || master->questId != ApplyingQuestId) return;
  // hookId_ is tested as well because Reset lowers isEffecting_ without removing the hook, which
  // must still be taken down here.
  if (!isEffecting_ && !hookId_) return;
  ProcessEndQuest();
  isEffecting_ = false;
}

// With isInitialized_ lowered, the next registration's first check can fire stages again whatever
// currentStep_ holds.
void OfficeHackController::Reset() {
  isEffecting_ = false;
  isInitialized_ = false;
}

}  // namespace Lumaville
