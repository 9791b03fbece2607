#pragma once
// NpcDialogController: one conversation with one NPC in the NPC dialog panel. Its conversation
// machine goes from the greeting through the NPC's menu (shops, quests, features, the gift) to the
// lines of one quest: the next line is chosen by the player's dialog keys, every line read saves
// its keys through the quest manager (which sends them to the world), a question opens its answers,
// and the conversation ends at a closing line or when no line follows. Its input machine blocks the
// player's taps while it works and runs the interrupts queued on it one at a time. Every NPC of the
// world owns one; a conversation opened from the quests makes its own. Main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifetime.hpp"
#include "core/state_manager.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/npc_dialog.hpp"
#include "engine/tasks.hpp"
#include "town/dialog_quests.hpp"

namespace Lumaville {

struct NpcData;
class NpcCharacter;

class NpcDialogController : public lv::core::WithLifetime {
 public:
  enum class StateProcess : std::int32_t { Processing = 0, InputInterrupt = 1, InputWaiting = 2, Dispose = 3 };
  enum class DialogueState : std::int32_t { First = 0, MenuSelect = 1, Sequence = 2, Choice = 3, End = 4 };

  static constexpr std::string_view ColorNpcTalk = "#339d8f";
  static constexpr std::string_view ColorPlayerTalk = "#fe7ba7";
  static constexpr std::string_view PlayerTalkerId = "player";
  static constexpr std::string_view SystemNpc = "npc_9999";
  static constexpr std::string_view NpcFeatureFormat = "npc_feature_{0}";

  // A task queued on the conversation and what its answer runs.
  struct Interrupt {
    std::function<lv::engine::Task<bool>()> task;
    std::function<void()> onSuccess;
    std::function<void()> onFail;
  };

  // A controller of the conversations' manager.
  explicit NpcDialogController(DialogManager& dialogs) : dialogs_(dialogs) {}
  // A controller of the process's conversations' manager (an NPC of the world).
  NpcDialogController();
  ~NpcDialogController();
  NpcDialogController(const NpcDialogController&) = delete;
  NpcDialogController& operator=(const NpcDialogController&) = delete;

  // An NPC of the world: its quests (the character's quest uids) and its offered features.
  void Init(std::shared_ptr<const NpcData> npcData, NpcCharacter* npcCharacter);
  // A conversation about one quest (from the quests' screen): no features.
  void Init(std::shared_ptr<const NpcData> npcData, std::uint32_t questUid);

  // Starts a conversation in the panel in the state (First from a tap, Sequence for a quest); the
  // quest it is about, none from a tap.
  void ShowDialog(std::shared_ptr<const NpcData> npcData, NpcDialog* panel, const DialogQuest* quest,
                  DialogueState state);
  // Shows the current state's rows.
  void ProcessDialog();
  // The player's answer: a tapped row, or -1 for the next button.
  void ProcessDialogCallback(int index);
  void QueuingInterrupt(Interrupt interrupt);
  // Ends the conversation (a second call finds nothing left to run).
  void Dispose();
  void BlockUserInput();
  void UnblockUserInput();

  // The rows of the current state, the speaker and whether the NPC speaks.
  std::vector<NpcDialogItem> GetDialogMessageItem(std::string& speakerId, bool& npcSpeak);
  // A tapped menu row; true when the controller shows its state again.
  lv::engine::Task<bool> CallbackMenuSelect(int index);
  // The current line of the selected quest (none when there is none).
  std::shared_ptr<DialogueMasterData> GetCurrentAvailableDialog();
  // The line after `current` (none at the end).
  std::shared_ptr<DialogueMasterData> GetNextAvailableDialog();
  // The answers of a question that saved the keys.
  std::vector<std::shared_ptr<DialogueMasterData>> GetChoicesFromAcceptKey(const std::vector<std::string>& keys);

  // The quest the conversation is about; none in the menu of a tapped NPC.
  std::optional<DialogQuest> SelectedQuest;

  bool IsRunning() const { return state_ != nullptr; }
  DialogueState dialogueState() const { return dialogueState_; }
  std::optional<StateProcess> processState() const;
  const std::shared_ptr<DialogueMasterData>& current() const { return current_; }
  const std::vector<std::string>& npcFeatures() const { return npcFeatures_; }
  const std::vector<std::string>& shopIds() const { return shopIds_; }
  const std::shared_ptr<const NpcData>& npcData() const { return npcData_; }
  // The panel shows the NPC's portrait again (its look may have changed).
  void RefreshShownNpc();

 private:
  struct MenuEntry {
    enum class Kind { Shop, Quest, Feature, Gift } kind;
    std::string id;
    std::uint32_t questUid = 0;
  };

  const DialogLines* QuestLines() const;
  DialogLines NpcLines() const;
  std::vector<MenuEntry> MenuEntries() const;
  std::vector<NpcDialogItem> GetFirstDialogMessage();
  std::vector<NpcDialogItem> GetMenuMessage();
  std::vector<NpcDialogItem> GetSequenceMessage(std::string& speakerId, bool& npcSpeak);
  std::vector<NpcDialogItem> GetChoiceMessage(std::string& speakerId);
  std::string GetGreetingDialog() const;
  std::shared_ptr<DialogueMasterData> FindDialogFromExistingSaveKey(std::size_t start, const DialogLines& lines);
  bool OffersNothing() const;
  void ChangeState(StateProcess state);
  void OpenGift();

  static lv::engine::Task<void> RunCallback(NpcDialogController* self, lv::core::LifetimeToken alive, int index);
  static lv::engine::Task<void> RunInterrupts(NpcDialogController* self, lv::core::LifetimeToken alive);
  static lv::engine::Task<bool> CheckQuestProgress(NpcDialogController* self, lv::core::LifetimeToken alive);
  static lv::engine::Task<void> ProcessDialogEvent(NpcDialogController* self, std::shared_ptr<DialogueMasterData> line);
  // The quests' log channel (nothing without quests).
  void Log(std::string_view text) const;
  void LogWarning(std::string_view text) const;
  void LogError(std::string_view text) const;

  DialogManager& dialogs_;
  std::unique_ptr<StateManager<StateProcess>> state_;
  std::deque<Interrupt> interrupts_;
  bool runningInterrupts_ = false;
  std::shared_ptr<const NpcData> npcData_;
  NpcCharacter* npcCharacter_ = nullptr;
  lv::engine::Ref<NpcDialog> dialog_;
  std::vector<std::string> npcFeatures_;
  DialogueState dialogueState_ = DialogueState::First;
  std::vector<std::string> shopIds_;
  std::shared_ptr<std::map<std::string, DialogLines>> questDialogDict_;
  std::vector<std::uint32_t> questUids_;
  std::shared_ptr<DialogueMasterData> current_;
  std::shared_ptr<DialogueMasterData> next_;
  std::vector<std::string> choicesaveKey_;
  bool startTalkInMatch_ = false;
  bool registered_ = false;
};

}  // namespace Lumaville
