/*
 * Groups the flat dialogue list by quest on demand and tracks the one conversation registered as
 * open. Initialize fills the list and empties the per-quest cache, which GetMasterDialogKeys and
 * GetDialogDict then fill through GetDialogList. GetCurrentQuestLogIds reads that cache without
 * filling it, so one of those two has to run first for a quest. The open controller is a borrowed
 * pointer that RegisterCurrentDialog sets and UnregisterCurrentDialog clears; closing and
 * interrupting act through it.
 */
#include "dialog/dialog_manager.hpp"

#include <algorithm>

#include "data/dialogue_master_data.hpp"
#include "data/game_database.hpp"
#include "data/quest_data_container.hpp"
#include "data/records/requirement_extension.hpp"
#include "dialog/dialog_town.hpp"
#include "dialog/npc_dialog_controller.hpp"
#include "localization/localization_system.hpp"
#include "town/dialog_quests.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

// --- end-of-dialog actions ---------------------------------------------------------------------------

bool EndDialogActions::Has(const std::string& key) const {
  return std::any_of(actions_.begin(), actions_.end(), [&key](const auto& entry) { return entry.first == key; });
}

void EndDialogActions::Add(std::string key, std::function<void()> action) {
  // An empty function is dropped because RunAndClear calls its entries unchecked, and calling an
  // empty std::function throws.
  if (!action || Has(key)) return;
  actions_.emplace_back(std::move(key), std::move(action));
}

void EndDialogActions::Remove(const std::string& key) {
  std::erase_if(actions_, [&key](const auto& entry) { return entry.first == key; });
}

void EndDialogActions::RunAndClear() {
  std::vector<std::pair<std::string, std::function<void()>>> actions;
  // The swap empties the member before the first action runs, so an action may call Add, even
  // under its own key, without disturbing this loop.
  actions.swap(actions_);
  for (auto& [key, action] : actions) action();
}

// --- the manager ----------------------------------------------------------------------------------------

void DialogProgressHandlers::Add(std::string key, Handler handler) {
  for (auto& [held, action] : handlers_) {
    if (held == key) {
      // Replacing in place keeps the key's position: with A and B held, a new A still runs before
      // B.
      action = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(std::move(key), std::move(handler));
}

void DialogProgressHandlers::Remove(const std::string& key) {
  std::erase_if(handlers_, [&key](const auto& entry) { return entry.first == key; });
}

bool DialogProgressHandlers::Has(const std::string& key) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&key](const auto& entry) { return entry.first == key; });
}

void DialogProgressHandlers::Invoke(const std::shared_ptr<DialogueMasterData>& next) const {
  // A handler removed by an earlier one still runs in this round, and one added waits for the next
  // Invoke.
  const auto handlers = handlers_;
  for (const auto& [key, handler] : handlers) {
    if (handler) handler(next);
  }
}

DialogManager::DialogManager() = default;
// Defined here because destroying the unique_ptr needs the complete NpcDialogController, which the
// header only forward-declares.
DialogManager::~DialogManager() = default;

DialogManager& DialogManager::Instance() {
  static DialogManager instance;
  return instance;
}

bool DialogManager::IsQuestFinished(const std::string& questId) const {
  return quests_ != nullptr && quests_->IsFinished(questId);
}

NpcDialogController& DialogManager::NewQuestDialogController() {
  // The old controller is destroyed before the new one is built; assignment alone would let both
  // exist for a moment. References returned earlier end here.
  questDialogController_.reset();
  questDialogController_ = std::make_unique<NpcDialogController>(*this);
  return *questDialogController_;
}

void DialogManager::Initialize(const DialogLines* lines, bool force) {
  if (isInitialized_ && !force) return;
  dialogueList_ = lines ? *lines : DialogTown::Database().DialogueDataContainer().DialogueList();
  // Groups cached from the previous list would otherwise still be served after a forced call.
  dialogDictByQuest_.clear();
  isInitialized_ = true;
}

// The quests pointer is the one member kept, so a test need not hand it over again.
void DialogManager::ResetForTests() {
  dialogueList_.clear();
  dialogDictByQuest_.clear();
  currentDialogNpcId_.clear();
  currentDialogController_ = nullptr;
  questDialogController_.reset();
  OnEndDialog.Clear();
  OnDialogProgress.clear();
  isInitialized_ = false;
}

// The pointer stays valid while other quests are cached, since std::map does not move its entries,
// but not past Initialize or ResetForTests. A quest without lines is cached as an empty list and
// gives a non-null pointer.
const DialogLines* DialogManager::CachedLines(const std::string& questId) const {
  const auto it = dialogDictByQuest_.find(questId);
  return it == dialogDictByQuest_.end() ? nullptr : &it->second;
}

DialogLines DialogManager::GetDialogList(const std::string& questId) const {
  DialogLines lines;
  for (const auto& line : dialogueList_) {
    // Null entries are left out here, which is why loops over the cached lists dereference each
    // line without a check.
    if (line && line->questId == questId) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> DialogManager::GetMasterDialogKeys(const std::string& questId) {
  if (!CachedLines(questId)) dialogDictByQuest_.emplace(questId, GetDialogList(questId));
  std::vector<std::string> keys;
  for (const auto& line : dialogDictByQuest_[questId]) keys.insert(keys.end(), line->saveKeys.begin(), line->saveKeys.end());
  return keys;
}

bool DialogManager::CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>& requirements) {
  for (const auto& requirement : requirements) {
    // A null requirement counts as met, and so does an empty list. Requirements after the first
    // unmet one are not processed.
    if (!requirement) continue;
    requirement->Process();
    if (!requirement->IsFulFilled) return false;
  }
  return true;
}

std::shared_ptr<std::map<std::string, DialogLines>> DialogManager::GetDialogDict(const std::vector<std::uint32_t>& questUids) {
  // No uids gives a null pointer, while missing quests or unknown uids give a map without those
  // entries, so callers must test both.
  if (questUids.empty()) return nullptr;
  auto result = std::make_shared<std::map<std::string, DialogLines>>();
  if (!quests_) return result;
  for (const std::uint32_t uid : questUids) {
    const std::optional<DialogQuest> master = quests_->Quest(uid);
    if (!master) continue;
    if (const DialogLines* cached = CachedLines(master->questId)) {
      (*result)[master->questId] = *cached;
      continue;
    }
    DialogLines lines = GetDialogList(master->questId);
    // The cache takes its copy before the list is moved into the result. The lists are separate,
    // but the line objects in them are shared.
    dialogDictByQuest_.emplace(master->questId, lines);
    (*result)[master->questId] = std::move(lines);
  }
  return result;
}

std::string DialogManager::GetCurrentConditionId(const std::string& questId) {
  // Called only to cache the quest; the returned keys are dropped.
  GetMasterDialogKeys(questId);
  const DialogLines* lines = CachedLines(questId);
  if (!lines || !quests_) return {};
  for (const auto& line : *lines) {
    // A line without requirements is passed over, so it cannot become the current condition by
    // default.
    if (line->questConditionId.empty() || line->requirements.empty()) continue;
    if (quests_->CheckRequirements(line->requirements)) return line->questConditionId;
  }
  return {};
}

std::optional<std::vector<std::string>> DialogManager::GetCurrentQuestLogIds(const std::string& questId) {
  const DialogLines* lines = CachedLines(questId);
  if (!lines || !quests_) return std::nullopt;
  DialogQuests& quests = *quests_;
  const std::vector<std::string>* held = quests.CurrentDialogKeys(questId);
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const auto& line = (*lines)[i];
    // A null held list counts as no saved keys, leaving the requirements below to decide.
    const bool holdsOne = held && std::any_of(line->saveKeys.begin(), line->saveKeys.end(), [held](const std::string& key) {
                            return std::find(held->begin(), held->end(), key) != held->end();
                          });
    if (!line->saveKeys.empty() && holdsOne) {
      ids.push_back(line->dialogueId);
      continue;
    }
    if (line->requirements.empty() || !quests.CheckRequirements(line->requirements)) continue;
    if (line->StatusValue() == QuestDialogStatus::Progress.value) {
      for (std::size_t j = i + 1; j < lines->size(); ++j) {
        const auto& after = (*lines)[j];
        if (after->StatusValue() != QuestDialogStatus::Progress.value || !after->requirements.empty()) break;
        ids.push_back(after->dialogueId);
      }
    }
    ids.push_back(line->dialogueId);
  }
  return ids;
}

std::string DialogManager::GetNextNpcIdToProgressStory(const std::string& questId, std::uint32_t questUid,
                                                       const std::vector<std::string>* keys) {
  if (!keys || keys->empty()) return {};
  const auto dict = GetDialogDict({questUid});
  if (!dict) return {};
  const auto it = dict->find(questId);
  if (it == dict->end()) return {};
  std::string npc;
  for (const auto& line : it->second) {
    for (const std::string& key : *keys) {
      if (RequirementExtension::DoRequireKey(&line->requirements, ConditionValue(key))) {
        npc = line->npcStart;
        break;
      }
    }
  }
  return npc;
}

void DialogManager::CloseQuestDialog(std::uint32_t questUid, const std::vector<std::string>& npcTalkList) {
  if (!IsDialogOpen()) return;
  const auto& selected = currentDialogController_->SelectedQuest;
  // Only a different selected quest keeps the conversation open; with none selected, the NPC test
  // below decides.
  if (selected && selected->uid != questUid) return;
  const auto& npcs = npcTalkList;
  if (std::find(npcs.begin(), npcs.end(), currentDialogNpcId_) == npcs.end()) return;
  NavigatorState::ShowNotification(LocalizationSystem::GetText("quest_dialogCloseWarning"), false, false);
  currentDialogController_->Dispose();
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->Back();
}

void DialogManager::CloseDialog() {
  if (currentDialogController_) currentDialogController_->Dispose();
}

void DialogManager::InterruptCurrentDialog(std::function<lv::engine::Task<bool>()> task, std::function<void()> onSuccess,
                                           std::function<void()> onFail) {
  // When nothing is queued, neither callback is called.
  if (!IsDialogOpen() || !task) return;
  currentDialogController_->QueuingInterrupt(
      NpcDialogController::Interrupt{std::move(task), std::move(onSuccess), std::move(onFail)});
}

void DialogManager::RegisterCurrentDialog(std::string npcId, NpcDialogController* controller) {
  currentDialogNpcId_ = std::move(npcId);
  // The controller is not owned, so it must be unregistered before it is destroyed.
  currentDialogController_ = controller;
}

void DialogManager::UnregisterCurrentDialog() {
  currentDialogNpcId_.clear();
  currentDialogController_ = nullptr;
}

bool DialogManager::CheckShouldCallWhenEndQuestDialog(const std::string& key, std::function<void()> action) {
  if (!IsDialogOpen()) return false;
  OnEndDialog.Add(key, std::move(action));
  // True is returned even when Add ignored the action because its key was held; the first action
  // stands for both.
  return true;
}

}  // namespace Lumaville
