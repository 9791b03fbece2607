#pragma once
// QuestManager: the one owner of the player's quest state on the client. It keeps the quest masters
// and the player's runtime records (the bases of quest/core), the status of every quest (Locked,
// Unlocked, Active, Completed, Rewarded) as the index list it is in, the unlock pass that re-checks
// every quest that is not running or finished, and the one scheduled check at the next moment a
// quest's offer can change by time alone. It answers the world what an NPC offers and which icon
// it shows.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "player/player_json.hpp"
#include "quest/core/base_quest_manager.hpp"
#include "quest/core/quest_master_data.hpp"
#include "town/dialog_quests.hpp"

namespace Lumaville {
class BaseFurnitureObject;
class SelfieFurniture;
}  // namespace Lumaville

namespace Lumaville {

enum class QuestStatus : std::int32_t { Locked = 0, Unlocked = 1, Active = 2, Completed = 3, Rewarded = 4 };

// The name of a status, as the icon names use it ("Completed").
const char* QuestStatusName(QuestStatus status);

struct QuestPrototypeData;
struct PlayerQuestInfo;
struct QuestLog;
struct RewardClaimed;
struct RewardSetData;
struct PlayerInfo;
class BaseReward;
class DialogManager;
class QuestDialogs;

extern template class BaseQuestManager<QuestData, QuestMasterData, QuestRequirement, QuestCondition>;
extern template class BaseQuestController<QuestData, QuestMasterData, QuestRequirement, QuestCondition>;

class QuestManager : public BaseQuestManager<QuestData, QuestMasterData, QuestRequirement, QuestCondition> {
 public:
  static constexpr std::string_view TutorialQuestId = DialogQuests::TutorialQuestId;
  using Base = BaseQuestManager<QuestData, QuestMasterData, QuestRequirement, QuestCondition>;
  using QuestPrototypeMap = lv::OrderedMap<std::string, QuestPrototypeData>;

  // The quest log channel: "Quest| " + the text, only while the manager's enableLog is on (Log
  // with forceDisplay writes always).
  class Debug {
   public:
    static constexpr std::string_view kPrefix = "Quest| ";
    static void Log(std::string_view text, bool forceDisplay = false);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
  };

  // The active records grouped by type and condition kind, the expiry queue of the timed quests and
  // the quest mechanics (quest/quest_controller.hpp).
  class QuestController;

  // Turns the quest prototypes and the player's saved quest state into the masters and runtime
  // records the manager starts from.
  class DataInitializer {
   public:
    struct InitializedResult {
      std::vector<std::shared_ptr<QuestMasterData>> masters;
      std::vector<std::shared_ptr<QuestData>> progressData;
      std::vector<std::uint32_t> masterIndices;
      std::map<std::string, std::uint32_t> idConvertedDict;
    };

    DataInitializer(QuestManager& manager, std::shared_ptr<PlayerQuestInfo> playerQuest,
                    std::shared_ptr<const QuestPrototypeMap> prototypeData)
        : manager_(manager), playerQuest_(std::move(playerQuest)), prototypeData_(std::move(prototypeData)) {}

    // Waits for the player data, then converts; the prototypes are let go at the end.
    lv::engine::Task<InitializedResult> Process();
    // The converted masters in map order (records that do not convert are skipped).
    static std::vector<std::shared_ptr<QuestMasterData>> CreateMasters(const QuestPrototypeMap* raw,
                                                                       std::vector<std::uint32_t>& uids,
                                                                       std::map<std::string, std::uint32_t>& ids);
    // The runtime records: finished quests that may not be taken again (Rewarded), then the logs of
    // running quests that are known, hold keys and are not finished (Active).
    std::vector<std::shared_ptr<QuestData>> LoadKeys(const std::vector<std::shared_ptr<QuestMasterData>>& masters);

   private:
    QuestManager& manager_;
    std::shared_ptr<PlayerQuestInfo> playerQuest_;
    std::shared_ptr<const QuestPrototypeMap> prototypeData_;
  };

  // A manager with a conversations' manager of its own (a test's).
  QuestManager();
  // The manager whose quests the conversations of `dialogs` are about (the process's one manager).
  explicit QuestManager(DialogManager& dialogs);
  ~QuestManager();
  QuestManager(const QuestManager&) = delete;
  QuestManager& operator=(const QuestManager&) = delete;

  static QuestManager& Instance();

  // What the manager reads of the rest of the client; each has an answer of its own until filled.
  struct Hooks {
    // The quest prototypes of the master data (none: no quests).
    std::function<std::shared_ptr<const QuestPrototypeMap>()> storageData;
    // The player's quest state (none: nothing saved).
    std::function<std::shared_ptr<PlayerQuestInfo>()> playerQuest;
    // A quest's dialogue lines in master order (none: the quest has no lines).
    std::function<std::vector<std::shared_ptr<DialogueMasterData>>(const std::string& questId)> questDialogs;
    // Whether the current room holds the NPC (true when there is no room or NPC list).
    std::function<bool(const std::string& npcId)> npcInCurrentMap;
    // The condition id the quest's current dialogue step waits for ("" for none).
    std::function<std::string(const std::string& questId)> currentConditionId;
    // Whether an NPC conversation is open.
    std::function<bool()> isDialogOpen;
    // The world's NPC quest refresh (the unlock pass and every NPC's quests and icon).
    std::function<void()> npcQuestRefresh;
    // Where the office hack's effects land (none: the HUD's name and buttons, the room's NPC looks).
    std::function<void(bool hidden)> hidePlayerName;
    std::function<void(bool active)> disturbUi;
    std::function<void()> refreshCeo;
  };
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  const Hooks& hooks() const { return hooks_; }

  // Once: the data initializer, the index lists, the NPC talk lists; and, once for the process,
  // the player record's update: the periodic finish counts are reset and the NPC quest refresh
  // runs. Nothing when initialised.
  lv::engine::Task<void> Initialize();
  // Not initialised; the event listeners dropped; the scheduled check cancelled.
  void Reset();
  bool IsInitialized() const { return isInitialized_; }

  // --- status ---
  QuestStatus GetQuestStatus(std::uint32_t id, bool checkCondition);
  void SetQuestStatus(std::uint32_t id, QuestStatus status);
  // The release window holds the client's now.
  bool CheckAvailability(std::uint32_t id) override;
  bool CheckAvailability(std::uint32_t id, const lv::DateTimeOffset& now, bool addScheduledCheckRelease);
  bool IsQuestReleased(const std::string& questId);
  bool CheckRepeatability(std::uint32_t id);
  bool CheckRepeatability(const QuestMasterData* master);
  // The evaluating requirement check (dialogue lines' requirements too): a rewarded quest that may
  // not be repeated fails at once, a quest whose log lists its current condition passes at once,
  // else every requirement is evaluated in order.
  bool CheckRequirements(const std::vector<std::shared_ptr<BaseQuestCondition>>& requirements);
  bool CheckRequirements(const std::vector<std::shared_ptr<QuestCondition>>& conditions);
  using Base::CheckRequirements;
  // The unlock pass over every master that is not running or finished.
  void UpdateAllQuestRequirements();

  // --- scheduling ---
  using Schedule = std::pair<std::uint32_t, lv::DateTimeOffset>;  // none: uid 0 at the zero time
  void AddScheduleCheckReleaseQuest(const lv::DateTimeOffset& dateTime, const lv::DateTimeOffset& now, std::uint32_t id);
  void AddScheduleCheckUnlockTimedQuest(lv::TimeSpan timeOfDay, std::uint32_t id);
  void AddScheduleCheckTimeQuestCommon(const lv::DateTimeOffset& dateTime, std::uint32_t id);
  void ScheduleCheckQuestUnlock(Schedule newSchedule);
  void CancelCheckUnlockSchedule(bool renewToken);
  void CheckUnlockQuest(Schedule schedule);
  const Schedule& scheduledNextCheck() const { return scheduledNextCheck_; }
  // The moment the running scheduled wait ends; none when no wait runs.
  const Schedule& runningSchedule() const { return runningSchedule_; }

  // --- lookups ---
  std::shared_ptr<QuestMasterData> GetData(std::uint32_t id) const override;
  std::shared_ptr<QuestMasterData> GetData(const std::string& questId) const;
  std::shared_ptr<QuestData> GetProgressData(std::uint32_t id) override;
  const std::vector<std::uint32_t>& masterIndices() const { return masterIndices_; }
  bool HasActiveQuest() const { return !activeQuestIndices.empty(); }
  // Known and rewarded now.
  bool IsFinished(const std::string& questId);
  // The player finished the quest at least once.
  bool IsCompleted(const std::string& questId) const;
  bool HadMetCondition(std::uint32_t questUid, const std::string& conditionId) const;
  bool HadMetCondition(const std::string& questId, const std::string& conditionId) const;
  // A special key counts: the quest's offering NPC is here, and the key has been held strictly
  // longer than its delay; otherwise the moment it will count may become the scheduled check.
  bool HasKey(const std::string& key, std::int32_t keyDelayHour, std::uint32_t questUid);
  // The dialog keys saved in the player's first log of the quest; null without a log, and null with
  // the quest log's error for a log without keys.
  const std::vector<std::string>* GetCurrentDialogKeys(const std::string& questId) const;
  // Whether a saved log may not become a running quest: no master, no saved key, or saved keys
  // that the quest's dialogue lines do not hold (those are logged with the quest's error line).
  bool CheckDataConflict(const QuestLog& log, const QuestMasterData* master);
  // Whether the quest's current condition is met (false for a quest without one).
  bool CheckQuestCondition(std::uint32_t id);

  // --- status requests ---
  // What a request gave: its success, the changed player record and the reward set.
  struct RequestResult {
    bool success = false;
    std::shared_ptr<PlayerInfo> playerInfo;
    std::shared_ptr<RewardSetData> rewardSet;
  };
  using Keys = std::optional<std::vector<std::string>>;
  using FinishCallback = std::function<void(bool success)>;
  // One dialog step to the server: the request the target status and the step choose (start,
  // update, progress, reward, finish or cancel); a successful answer is merged into the player and
  // moves the quest's status; the callback then gets the success.
  lv::engine::Task<void> RequestSetStatus(std::uint32_t questId, Keys newKeys, Keys removingKeys, QuestStatus status,
                                          bool hasReward, bool hasProgress, FinishCallback onFinishRequest);
  // Starts the quest and claims its reward at once, without dialog keys (a tutorial's gift): the
  // answer is merged and the quest is Rewarded; a refused start or reward is logged.
  lv::engine::Task<bool> ClaimRewardDirectly(std::string questId);
  // Cancels a running quest: back to Unlocked when it may be taken again, else Locked.
  lv::engine::Task<bool> CancelQuest(std::uint32_t id);
  // The progress request of the quest's current condition, merged on success.
  lv::engine::Task<bool> RequestQuestProgressAndUpdatePlayerInfo(std::uint32_t id);

  // The executor's requests (each gives its answer; nothing is merged here).
  lv::engine::Task<RequestResult> RequestQuestStart(std::uint32_t id, Keys newKeys);
  lv::engine::Task<RequestResult> RequestQuestUpdate(std::uint32_t id, Keys newKeys, Keys removingKeys);
  lv::engine::Task<RequestResult> RequestQuestProgress(std::uint32_t id, Keys newKeys, Keys removingKeys);
  lv::engine::Task<RequestResult> RequestQuestReward(std::uint32_t id, Keys newKeys, Keys removingKeys, bool isFinish);
  lv::engine::Task<RequestResult> RequestQuestFinish(std::uint32_t id);
  lv::engine::Task<RequestResult> RequestQuestCancel(std::uint32_t id);

  // The timed quests' expiry in one cancel of their ids in the given order; on success their
  // records end and the "quest_expire" notices follow the next room set-up.
  lv::engine::Task<RequestResult> RequestQuestBulkExpire(std::vector<std::uint32_t> ids);
  // One item of the quest's current condition from the world (the claim-only update); nothing is
  // sent when the condition is another or already met. A success is merged here.
  lv::engine::Task<RequestResult> RequestQuesItem(std::uint32_t questId, std::string conditionId, std::string itemId,
                                                  std::int32_t amount);
  // The selfie mechanic's item: one of the quest's current condition (the claim-only update).
  lv::engine::Task<bool> RequestSelfieQuestItem(std::uint32_t questId, std::string questConditionId,
                                                std::string selfieItemId);
  // A quest selfie piece of a room becomes its quest's spot (the selfie mechanic decides).
  bool CheckAndRegisterSelfieSpot(SelfieFurniture& minigameFurniture, BaseFurnitureObject& furnitureObj,
                                  const std::string& objectId, const std::string& functionInput);
  // The time left of a timed quest (negative when it is not queued).
  lv::TimeSpan GetQuestTimeLeft(std::uint32_t id);
  // The item is a key of a running quest's current step.
  bool IsRequiredItem(const std::string& itemId);

  // The conditions of the quest's current dialog step (none without a log).
  std::vector<std::shared_ptr<QuestCondition>> GetCurrentStateConditions(std::uint32_t questId);
  // Whether the current step's conditions are met, and the step's condition id.
  bool CheckQuestCondition(std::uint32_t questId, std::string& conditionId);
  // Some running quest's log holds the key.
  bool HasDialogKey(const std::string& dialogKey) const;
  // The first reward key of the quest's table among the keys ("" for none).
  std::string GetRewardKeyByDialogKeys(std::uint32_t questId, const std::vector<std::string>* dialogKeys) const;
  std::vector<std::string> GetRewardKeysByQuestId(const std::string& questId) const;
  // The rewards of the quest's reward line's key ("C" when the line does not save exactly one key).
  std::vector<BaseReward> GetRewards(const std::string& questId) const;
  // The first receive item whose keys hold every new key (none for no keys).
  static std::vector<BaseQuestReceiveItem> GetClaimItemsByKeys(const QuestMasterData& master, const Keys& newKeys);
  // Whether the Item conditions of the current step can be handed in; otherwise the alert to show.
  bool CheckRequiredItemsCanBeRemove(std::uint32_t questId, std::function<void()>& alertPopupCallback);
  // Starts the tutorial's quest-guide check for the tutorial quest.
  static void CheckPlayTutorialQuestReward(const std::string& questId);
  // The tutorial quest is offered by no NPC until the build guide is done, nor above level 3.
  static bool CheckSkipTutorialQuest(const std::string& questId);

  // The dialog lines and the open conversation (one for the process, kept with the quests).
  DialogManager& dialogManager();

  // --- NPCs ---
  // The icon the NPC shows for the quest: Unlocked without saved keys; the quest's status when the
  // current step's condition is the NPC's; else Active or Completed by the NPC's due line; Locked
  // for none.
  QuestStatus GetQuestStatusIcon(const std::string& npcId, const std::shared_ptr<const QuestMasterData>& master);
  // The running, then the offered quests the NPC takes part in now: a quest not started at its
  // offering NPC, a running one where a line of the NPC's is due.
  std::vector<std::uint32_t> GetQuestByNpcId(const std::string& npcId);
  std::vector<std::uint32_t> GetQuestsIndicesByRelatedNpc(const std::string& npcId,
                                                          const std::vector<std::uint32_t>& indexList);

  // --- texts and lists ---
  // The masters and runtime records of the active quests, in the order of the active list.
  void GetActiveQuestsProgress(std::vector<std::shared_ptr<QuestMasterData>>& masters,
                               std::vector<std::shared_ptr<QuestData>>& datas);
  // The label colour of a quest: the main quests' or the side quests'.
  static lv::engine::Color GetQuestColor(const QuestMasterData& master);
  // The quest's log text for its held keys; a log of "-" names the NPC who moves the story on.
  std::string GetQuestLogDescByHoldingKey(const std::string& questId, std::uint32_t id);
  // The message of a closed quest gate: the quest to finish at its NPC (and the level from 2 on).
  std::string GetQuestRequirementText(const std::string& questId);

  // --- records ---
  void ActiveQuest(const std::shared_ptr<QuestData>& data) override;
  void InactiveQuest(const std::shared_ptr<QuestData>& data);
  void SetMasterdataDict(const std::shared_ptr<MasterDict<QuestMasterData>>& masters) override;
  void InitializeNotiPoint() override {}
  void CheckNotiPoint() override {}
  bool HasFinishableByType(std::uint32_t type) override;
  // The controller of this initialisation (made on first use; a reset drops it).
  QuestController& controller();

  // The finish counts of the periodic quests whose period ended since the last activity become 0.
  void CheckAndResetPeriodicStats(const SharedTextMap<std::shared_ptr<RewardClaimed>>& questFinishes,
                                  const lv::DateTimeOffset& lastActivityAt);

  lv::Event<> onQuestAdd;
  lv::Event<> onQuestRemove;
  lv::Event<> onQuestProgress;

  // After a player-record update: the periodic stats against the record's reset timer, then the
  // NPC quest refresh (the unlock pass without one). Nothing before the initialisation.
  void OnPlayerInfoUpdated();

  // The quest log channel's switch (off in the game).
  bool enableLog = false;

  // Starts from the given masters and records as an initialisation would (tests).
  void PrepareForTests(const std::vector<std::shared_ptr<QuestMasterData>>& masters,
                       const std::vector<std::shared_ptr<QuestData>>& records);
  void ResetForTests();

 private:
  // A manager holding no conversations (what a reset starts from).
  struct Bare {};
  explicit QuestManager(Bare);
  QuestManager& operator=(QuestManager&&);

  std::shared_ptr<PlayerQuestInfo> PlayerQuest() const;
  template <class T>
  bool EvaluateRequirements(const std::vector<std::shared_ptr<T>>& requirements);
  bool NpcInCurrentMap(const std::string& npcId) const;
  lv::engine::Task<void> WaitAndCheck(Schedule schedule, lv::engine::CancellationToken token);

  std::string CurrentConditionId(const std::string& questId);
  std::shared_ptr<PlayerInfo> CurrentPlayerInfo() const;
  void OnUpdateProgressQuest(std::uint32_t questId);

  Hooks hooks_;
  std::unique_ptr<DialogManager> ownDialogs_;
  DialogManager* dialogs_ = nullptr;
  // The door the conversations ask their quests through, handed to `dialogs_`.
  std::unique_ptr<QuestDialogs> dialogDoor_;
  bool isInitialized_ = false;
  std::shared_ptr<QuestController> controller_;
  std::vector<std::uint32_t> masterIndices_;
  std::map<std::string, std::uint32_t> idConvertedDict_;
  Schedule scheduledNextCheck_{0, lv::DateTimeOffset()};
  Schedule runningSchedule_{0, lv::DateTimeOffset()};
  std::unique_ptr<lv::engine::CancellationTokenSource> cancelUnlockSchdule_;
  // Made once for the process: a restart keeps it, so its handler runs once per update.
  lv::Connection playerUpdated_;
  lv::Connection furnituresSetUp_;
  bool subscribed_ = false;
};

}  // namespace Lumaville
