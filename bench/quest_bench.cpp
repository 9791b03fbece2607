// Speed of the quests' part of a player-record update: 1,000 quest masters, 50 of them running,
// and 20 NPCs in the room; one NPC quest refresh (the unlock pass, then each NPC's quests and the
// icon of each) per update. And the search of a running quest's next step among its 200 lines:
// the current condition and the NPC who carries the story on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "data/dialogue_master_data.hpp"
#include "data/quest_data_container.hpp"
#include "dialog/dialog_manager.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "player/quest_records.hpp"
#include "quest/quest_manager.hpp"

namespace {

using namespace Lumaville;

// Pads to four digits: 1 gives "qss0001" and 1000 gives "qss1000". The 16 characters hold the
// prefix, the longest int and the terminator.
std::string QuestId(int n) {
  char text[16];
  std::snprintf(text, sizeof(text), "qss%04d", n);
  return text;
}

std::string NpcId(int n) {
  char text[16];
  std::snprintf(text, sizeof(text), "npc%03d", n);
  return text;
}

// Makes one dialogue line. The same NPC starts and speaks it, and its only accept key is its own
// id, so a later line can require it by that id. `index` is the line's position within its quest.
std::shared_ptr<DialogueMasterData> Line(const std::string& questId, const std::string& npc, const std::string& id,
                                         const std::string& status, std::vector<std::string> required,
                                         std::string conditionId, std::int32_t index) {
  RawDialogData raw;
  raw.dialogueId = id;
  raw.questId = questId;
  raw.npcStart = npc;
  raw.npcId = npc;
  raw.status = status;
  raw.requiredDialogKeys = std::move(required);
  raw.requiredQuestConditionId = std::move(conditionId);
  raw.acceptKeys = DialogKeyList{id};
  return DialogueMasterData::Convert(&raw, index);
}

// The quests of the benchmark: each offered by one of 20 NPCs with three lines (accept, progress
// at the next NPC, reward); the first 50 running at their accept line; quest 1 has 200 lines.
class QuestWorld {
 public:
  // The server time is set before anything else because the quest records and logs below are
  // stamped with TimeUtils::Now(). The managers are singletons, so the quest manager is reset
  // before it is filled.
  QuestWorld() : loop_(std::make_shared<lv::engine::VirtualClock>()), scheduler_(loop_) {
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-06-01T12:00:00+07:00"));
    QuestManager& manager = QuestManager::Instance();
    manager.ResetForTests();
    quest_ = std::make_shared<PlayerQuestInfo>();
    quest_->QuestLogs = std::make_shared<std::vector<QuestLog>>();
    quest_->QuestKeys = std::make_shared<TextMap<lv::DateTimeOffset>>();
    quest_->QuestFinishes = std::make_shared<TextMap<std::shared_ptr<RewardClaimed>>>();
    for (int n = 0; n < 20; ++n) npcs.push_back(NpcId(n + 1));
    std::vector<std::shared_ptr<QuestMasterData>> masters;
    std::vector<std::shared_ptr<QuestData>> records;
    for (int n = 1; n <= 1000; ++n) {
      const std::string questId = QuestId(n);
      // Spreads the quests evenly, 50 to each NPC, with the following NPC as partner. Quest 1 is
      // offered by npcs[1], "npc002", and continues at "npc003"; quest 19 is offered by "npc020"
      // and wraps round to "npc001".
      const std::string& offering = npcs[static_cast<std::size_t>(n % 20)];
      const std::string& next = npcs[static_cast<std::size_t>((n + 1) % 20)];
      std::vector<std::shared_ptr<DialogueMasterData>> own;
      own.push_back(Line(questId, offering, questId + "_accept01", "accept", {}, "", 0));
      // With the accept and reward lines, 198 middle lines make 200 for quest 1; each other quest
      // has 3, which gives 3,197 lines in all.
      const int middle = n == 1 ? 198 : 1;
      for (int m = 1; m <= middle; ++m) {
        const std::string id = questId + "_progress" + std::to_string(m);
        // Each line requires the id of the one before it, so the quest forms a single chain with
        // one possible next step. Odd steps are at the partner NPC and even ones at the offering
        // NPC.
        const std::string before = own.back()->dialogueId;
        own.push_back(Line(questId, m % 2 ? next : offering, id, "progress", {before}, id,
                           static_cast<std::int32_t>(own.size())));
      }
      // The arguments are evaluated before the line is added, so back() is still the last progress
      // line and size() is the new line's own index, 199 for quest 1.
      own.push_back(Line(questId, next, questId + "_reward01", "reward", {own.back()->dialogueId}, "",
                         static_cast<std::int32_t>(own.size())));
      QuestPrototypeData raw;
      raw.questId = questId;
      raw.category = "general";
      raw.repeat = 1;
      raw.duration = -1;
      raw.requirement.emplace();
      raw.requirement->startAt = lv::DateTimeOffset::Parse("2024-01-01T00:00:00+07:00");
      raw.requirement->endAt = lv::DateTimeOffset::Parse("2099-01-01T00:00:00+07:00");
      auto master = QuestMasterData::Convert(raw);
      master->InitNpcList(own);
      masters.push_back(master);
      // The master's list and the dialogue manager's list share the same line objects; only the
      // pointers are copied.
      lines_.insert(lines_.end(), own.begin(), own.end());
      // A running quest needs both halves: an active record under the master's id, and a log entry
      // whose single key says that the accept line is done.
      if (n <= 50) {
        records.push_back(std::make_shared<QuestData>(master->id, questId, TimeUtils::Now(), QuestStatus::Active));
        quest_->QuestLogs->push_back(QuestLog(questId, TimeUtils::Now(), {questId + "_accept01"}, {}));
      }
    }
    DialogManager::Instance().Initialize(&lines_, true);
    QuestManager::Hooks hooks;
    // The hook captures a shared pointer rather than `this`, so the player's record lives as long
    // as the hook does.
    std::shared_ptr<PlayerQuestInfo> quest = quest_;
    hooks.playerQuest = [quest] { return quest; };
    manager.SetHooks(hooks);
    manager.PrepareForTests(masters, records);
  }
  // The singletons are reset in the destructor's body, while the lines, the loop and the scheduler
  // still exist, since members are destroyed only afterwards. The next benchmark then builds its
  // own world from a fresh state.
  ~QuestWorld() {
    QuestManager::Instance().ResetForTests();
    DialogManager::Instance().ResetForTests();
    TimeUtils::ResetForTests();
  }

  // What the world's NPC quest refresh does for the room's NPCs; the icons shown.
  int Refresh() {
    QuestManager& manager = QuestManager::Instance();
    // Runs once per refresh, before the NPCs are asked for their quests, so that the lookups below
    // follow the unlock pass.
    manager.UpdateAllQuestRequirements();
    int shown = 0;
    for (const std::string& npc : npcs) {
      for (const std::uint32_t id : manager.GetQuestByNpcId(npc)) {
        // Adds the icon's enum value, not one per icon. The total gives the caller a result that
        // depends on every lookup.
        shown += static_cast<int>(manager.GetQuestStatusIcon(npc, manager.GetData(id)));
      }
    }
    return shown;
  }

  std::vector<std::string> npcs;

 private:
  // The scheduler is constructed from the loop, so the loop is declared before it and destroyed
  // after it.
  lv::engine::PlayerLoop loop_;
  lv::engine::Scheduler scheduler_;
  std::shared_ptr<PlayerQuestInfo> quest_;
  DialogLines lines_;
};

// The world is built before the loop and is not timed. One item is one whole refresh over all 20
// NPCs.
void BM_NpcQuestRefreshPerUpdate(benchmark::State& state) {
  QuestWorld world;
  for (auto _ : state) benchmark::DoNotOptimize(world.Refresh());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NpcQuestRefreshPerUpdate)->Unit(benchmark::kMillisecond);

void BM_NextStepOfAQuestOf200Lines(benchmark::State& state) {
  QuestWorld world;
  DialogManager& dialogs = DialogManager::Instance();
  const std::string questId = QuestId(1);
  // The same single key that the log of quest 1 holds. The line that requires it is
  // "qss0001_progress1" at "npc003", so the story stands at its second line out of 200.
  const std::vector<std::string> keys = {questId + "_accept01"};
  for (auto _ : state) {
    benchmark::DoNotOptimize(dialogs.GetCurrentConditionId(questId));
    benchmark::DoNotOptimize(dialogs.GetNextNpcIdToProgressStory(questId, 20001, &keys));
  }
  // Both searches together count as one item, so the reported time is their sum.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextStepOfAQuestOf200Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
