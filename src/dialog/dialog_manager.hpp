#pragma once
// DialogManager: every dialogue line of the game, grouped by quest on demand, and the NPC
// conversation that is open now. It answers the quests what a quest's current condition is, which
// lines make its log and which NPC continues it; it closes or interrupts the open conversation and
// defers work to its end (one deferred call per key). What it needs of the quests (which quest a uid
// names, the save keys a quest holds, its requirements) it asks the door the quests hand it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

class BaseQuestCondition;
class DialogQuests;
class DialogueMasterData;
class NpcDialogController;

using DialogLines = std::vector<std::shared_ptr<DialogueMasterData>>;

// Actions run once when a conversation ends, each under a key of its own (a second action under a
// key already held is not added); then they are cleared.
class EndDialogActions {
 public:
  bool Has(const std::string& key) const;
  void Add(std::string key, std::function<void()> action);
  void Remove(const std::string& key);
  bool Empty() const { return actions_.empty(); }
  // Runs every action in the order they were added (one added meanwhile waits for the next end).
  void RunAndClear();
  void Clear() { actions_.clear(); }

 private:
  std::vector<std::pair<std::string, std::function<void()>>> actions_;
};

// The handlers of each answered line's progress, each under a key of its own (a second handler
// under a key held replaces the first).
class DialogProgressHandlers {
 public:
  using Handler = std::function<void(const std::shared_ptr<DialogueMasterData>&)>;
  void Add(std::string key, Handler handler);
  void Remove(const std::string& key);
  bool Has(const std::string& key) const;
  // Each handler in the order added, over a copy (a handler may add or remove).
  void Invoke(const std::shared_ptr<DialogueMasterData>& next) const;
  void clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<std::string, Handler>> handlers_;
};

class DialogManager {
 public:
  DialogManager();
  ~DialogManager();
  DialogManager(const DialogManager&) = delete;
  DialogManager& operator=(const DialogManager&) = delete;
  static DialogManager& Instance();

  // The quests the conversations are about; none (no quest, nothing finished) until handed.
  void SetQuests(DialogQuests* quests) { quests_ = quests; }
  DialogQuests* Quests() const { return quests_; }
  // The quests hold the quest as finished (false without quests).
  bool IsQuestFinished(const std::string& questId) const;

  // Keeps the lines (none: the game database's dialogue list) and an empty cache; nothing when
  // initialised already, unless forced.
  void Initialize(const DialogLines* lines = nullptr, bool force = false);
  bool IsInitialized() const { return isInitialized_; }
  // Forgets the lines, the cache and the open conversation (a test's start).
  void ResetForTests();

  // Every save key of the quest's lines in line order (duplicates kept); caches the quest.
  std::vector<std::string> GetMasterDialogKeys(const std::string& questId);
  // Each requirement processed in order; false at the first unmet one.
  static bool CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>& requirements);
  // The lines of the quests of the uids (none for no uids); shares the cached lists.
  std::shared_ptr<std::map<std::string, DialogLines>> GetDialogDict(const std::vector<std::uint32_t>& questUids);
  // A new list of the quest's lines in file order (not cached).
  DialogLines GetDialogList(const std::string& questId) const;
  // The condition id of the first line with a condition whose requirements pass ("" for none).
  std::string GetCurrentConditionId(const std::string& questId);
  // The ids of the lines that make the quest's log; none for a quest not cached yet.
  std::optional<std::vector<std::string>> GetCurrentQuestLogIds(const std::string& questId);
  // The starting NPC of the last line whose requirements name a held key ("" for none).
  std::string GetNextNpcIdToProgressStory(const std::string& questId, std::uint32_t questUid,
                                          const std::vector<std::string>* keys);

  // Closes the open conversation when it is about the quest of the uid and held with one of the
  // quest's NPCs (a notification says so).
  void CloseQuestDialog(std::uint32_t questUid, const std::vector<std::string>& npcTalkList);
  // Disposes the open conversation.
  void CloseDialog();
  // Queues the task on the open conversation (nothing without one); its answer picks the action.
  void InterruptCurrentDialog(std::function<lv::engine::Task<bool>()> task, std::function<void()> onSuccess,
                              std::function<void()> onFail);
  void RegisterCurrentDialog(std::string npcId, NpcDialogController* controller);
  void UnregisterCurrentDialog();
  bool IsDialogOpen() const { return currentDialogController_ != nullptr; }
  NpcDialogController* CurrentDialogController() const { return currentDialogController_; }
  const std::string& currentDialogNpcId() const { return currentDialogNpcId_; }
  // No conversation open: false (the caller runs its work now). Otherwise the action runs when the
  // conversation ends, once per key: true.
  bool CheckShouldCallWhenEndQuestDialog(const std::string& key, std::function<void()> action);
  // A new controller for a conversation about one quest away from its NPC in the world (the quest
  // screen's hand-in); it replaces, and so ends, the previous one.
  NpcDialogController& NewQuestDialogController();
  NpcDialogController* QuestDialogController() const { return questDialogController_.get(); }

  // Run once when a conversation is disposed, then cleared; a restart clears them unrun.
  EndDialogActions OnEndDialog;
  // Raised with the next line (none at the end) after each answered line whose progress was saved.
  DialogProgressHandlers OnDialogProgress;

  const DialogLines& dialogueList() const { return dialogueList_; }

 private:
  const DialogLines* CachedLines(const std::string& questId) const;

  DialogQuests* quests_ = nullptr;
  DialogLines dialogueList_;
  std::map<std::string, DialogLines> dialogDictByQuest_;
  std::string currentDialogNpcId_;
  NpcDialogController* currentDialogController_ = nullptr;
  std::unique_ptr<NpcDialogController> questDialogController_;
  bool isInitialized_ = false;
};

}  // namespace Lumaville
