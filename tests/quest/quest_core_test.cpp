// The quest core: uids and types, the NPC talk lists, requirement conversion and checks at their
// edges (windows across midnight, key delays at the exact second, the NPC not in the map), the
// index lists of the bases, the status moves and the unlock pass across a period reset with its one
// scheduled check, the loading of the player's saved quests, the expiry queue with its loop, the
// mechanic registry with the tracked items, and the office hack's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "core/source_tree.hpp"
#include "core/time_utils.hpp"
#include "data/character_spine_data.hpp"
#include "data/dialogue_master_data.hpp"
#include "dialog/dialog_manager.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/player_state_hooks.hpp"
#include "data/quest_data_container.hpp"
#include "engine/file_io.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "quest/quest_controller.hpp"
#include "quest/quest_manager.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

// Each text handed to this helper spells out its +07:00 offset, so the instants are the same
// whatever time zone the machine running the tests is in.
lv::DateTimeOffset At(const char* text) { return lv::DateTimeOffset::Parse(text); }

// The baseline quest that the tests narrow down. Its release window runs from 2024 to 2099 and the
// fixture's clock stands in 2026, so a quest that stays locked is held back by the one gate its
// test added.
QuestPrototypeData Prototype(const std::string& questId, const std::string& category) {
  QuestPrototypeData raw;
  raw.questId = questId;
  raw.category = category;
  raw.repeat = 1;
  raw.duration = -1;  // no time limit
  // The requirement block has to exist even when it asks for nothing: QuestMasterData::Convert
  // returns null for a prototype without one.
  raw.requirement.emplace();
  raw.requirement->startAt = At("2024-01-01T00:00:00+07:00");
  raw.requirement->endAt = At("2099-01-01T00:00:00+07:00");
  return raw;
}

// Fills only the NPC and the status, which is enough for InitNpcList. The quest id stays unset, so
// a test that looks lines up by quest sets it itself, as the office hack test does.
std::shared_ptr<DialogueMasterData> Line(const std::string& npc, const std::string& status) {
  auto line = std::make_shared<DialogueMasterData>();
  line->npcStart = npc;
  line->status = status;
  return line;
}

// A dialogue line of a quest that saves the keys.
std::shared_ptr<DialogueMasterData> SavingLine(const std::string& questId, std::vector<std::string> keys) {
  auto line = std::make_shared<DialogueMasterData>();
  line->questId = questId;
  line->saveKeys = std::move(keys);
  return line;
}

// The manager is one instance shared by all tests, so state is reset on both sides of each test.
// In between, the manager reads the player's quests through hooks that lead back into this
// fixture.
class QuestCore : public lv::test::TaskFixture {
 protected:
  QuestCore() {
    PlayerData::ResetForTests();
    QuestManager::Instance().ResetForTests();
    // The resets are kept until the clock passes them: a clock set back starts afresh.
    TimeUtils::ResetForTests();
    // Noon is the origin for the arithmetic in the tests: a release at 11:00 the next day is 23
    // hours off, one at 13:00 the next day 25 hours, and the daily reset is 12 hours away.
    TimeUtils::SetServerTime(At("2026-06-01T12:00:00+07:00"));
    quest = std::make_shared<PlayerQuestInfo>();
    quest->QuestLogs = std::make_shared<std::vector<QuestLog>>();
    quest->QuestKeys = std::make_shared<TextMap<lv::DateTimeOffset>>();
    quest->QuestFinishes = std::make_shared<TextMap<std::shared_ptr<RewardClaimed>>>();
    QuestManager::Hooks hooks;
    // The lambda captures the fixture, not the pointer, so a call sees the records as they are at
    // that moment. Tests can therefore add logs, keys and finishes after the hooks are installed.
    hooks.playerQuest = [this] { return quest; };
    // Every NPC counts as present except the one named by awayNpc. A test moves an NPC out of the
    // map by assigning its id to that field, with no new hook.
    hooks.npcInCurrentMap = [this](const std::string& npcId) { return npcId != awayNpc; };
    QuestManager::Instance().SetHooks(hooks);
  }
  // The installed hooks point into this object. The resets run in the destructor's body, while
  // quest and awayNpc still exist, because members are destroyed only after the body has finished.
  ~QuestCore() override {
    PlayerStateHooks::ResetForTests();
    QuestManager::Instance().ResetForTests();
    PlayerData::ResetForTests();
  }
  // Makes the player hold the amount of this one item and 0 of any other id. The id and the amount
  // are captured by value, so the hook does not depend on the caller's arguments staying alive.
  void Hold(const std::string& itemId, std::int32_t amount) {
    PlayerStateHooks::Hooks hooks;
    hooks.GetItemAmount = [itemId, amount](std::string_view id) { return id == itemId ? amount : 0; };
    PlayerStateHooks::Install(hooks);
  }
  // Records that the quest was finished count times, the last time at the given moment. It only
  // writes the player's data; the manager's lists change when a status move or a pass reads it.
  void Finished(const std::string& questId, const char* when, std::int32_t count) {
    quest->QuestFinishes->Set(questId, std::make_shared<RewardClaimed>(RewardClaimed{At(when), count}));
  }
  // Converts the prototype and gives it one accept line, which makes npc the quest's offering NPC
  // for the checks that ask whether that NPC is in the map. The conversion result is used
  // unchecked, so raw needs a readable id and a requirement block.
  static std::shared_ptr<QuestMasterData> Master(QuestPrototypeData raw, const std::string& npc = "npc001") {
    auto master = QuestMasterData::Convert(raw);
    master->InitNpcList({Line(npc, "accept")});
    return master;
  }

  QuestManager& manager = QuestManager::Instance();
  std::shared_ptr<PlayerQuestInfo> quest;
  std::string awayNpc = "npc_away";
};

TEST_F(QuestCore, UidsAndTypes) {
  struct Case {
    const char* questId;
    const char* category;
    std::uint32_t uid;
  };
  // The uid is the category's type times 10000 plus the number after the three-letter prefix:
  // general is 2, so qss0215 gives 2 * 10000 + 215 = 20215. The category side gets type 0 and
  // leaves the bare 215. A uid of 0 stands for an unusable id: a letter among the digits, nothing
  // after the prefix, or a number too large. 4294967295 still fits 32 bits by itself, but adding
  // main's 10000 overflows.
  const Case cases[] = {
      {"qss0215", "general", 20215}, {"qss0215", "daily", 30215},     {"qss0215", "side", 215},
      {"qss12x", "main", 0},         {"qss99999999999", "main", 0}, {"qs", "main", 0},
      {"qss4294967295", "main", 0},  {"qsm0001", "growth", 70001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestMasterData::GetIdFromQuestId(c.questId, QuestType::GetTypeFromCategory(c.category).type), c.uid)
        << c.questId << " " << c.category;
    // A uid of 0 and a failed conversion go together, so no master with uid 0 gets into the
    // dictionaries.
    EXPECT_EQ(QuestMasterData::Convert(Prototype(c.questId, c.category)) != nullptr, c.uid != 0) << c.questId;
  }
  // The named types lie between 0 and 8; a value outside gives an empty name instead of failing.
  // The shipped sample's test relies on this to spot an unknown category.
  EXPECT_EQ(QuestType(0).ToString(), "");
  EXPECT_EQ(QuestType(8).ToString(), "");
  EXPECT_EQ(QuestType::Weekly.ToString(), "weekly");
  // The id and category are valid here, so the null result can come only from the removed
  // requirement block.
  QuestPrototypeData noRequirement = Prototype("qss0001", "main");
  noRequirement.requirement.reset();
  EXPECT_EQ(QuestMasterData::Convert(noRequirement), nullptr);
}

TEST_F(QuestCore, TheNpcTalkListFollowsTheDialogueLines) {
  auto master = QuestMasterData::Convert(Prototype("qss0001", "main"));
  // Four lines name two NPCs, and the list keeps each once, in the order first met. More than one
  // distinct NPC makes the type Multiple; the number of lines does not matter.
  master->InitNpcList({Line("A", "accept"), Line("B", "progress"), Line("A", "choice"), Line("B", "reward")});
  EXPECT_EQ(master->npcTalkList, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(master->npcTalkStart, "A");
  EXPECT_EQ(master->npcTalkEnd, "B");
  EXPECT_EQ(master->npcTalkType, QuestMasterData::QuestNpcTalkType::Multiple);

  auto single = QuestMasterData::Convert(Prototype("qss0002", "main"));
  // There is no reward line here, yet the end NPC is filled: with one NPC in all the lines, start
  // and end are both A.
  single->InitNpcList({Line("A", "accept"), Line("A", "progress")});
  EXPECT_EQ(single->npcTalkEnd, "A");
  EXPECT_EQ(single->npcTalkType, QuestMasterData::QuestNpcTalkType::Single);
  single->InitNpcList({});
  EXPECT_EQ(single->npcTalkStart, "A");  // no lines keep the fields
}

TEST_F(QuestCore, RequirementsAreBuiltInTheTablesOrderWithTheCareerRule) {
  QuestPrototypeData raw = Prototype("qss0009", "general");
  raw.requirement->completedQuestId = "qss0001";
  raw.requirement->keyIds = {"k1", "k2"};
  raw.requirement->keyDelayHr = 2;
  // The entry with the empty id in the middle is skipped, so three entries yield two item
  // requirements.
  raw.requirement->items = {{"mat00001__", 3}, {"", 1}, {"mat00002__", 1}};
  // Times of day are stored in nanoseconds. This one is 22:00:00 plus 999,999,999 ns, one short of
  // the next second, to show that the fraction is cut off and not rounded up. The LL suffix
  // matters: 22 * 3600 * 1,000,000,000 is about 7.9e13, far beyond a 32-bit int.
  raw.requirement->timeBegin = 22LL * 3600 * 1'000'000'000 + 999'999'999;
  raw.requirement->timeEnd = 2LL * 3600 * 1'000'000'000;
  raw.requirement->gender = Gender::female;
  raw.requirement->career = "car_0001";
  raw.requirement->jobLevel = 2;
  raw.requirement->baseLevel = 1;
  raw.requirement->holdingQuestKey = "qss0001_accept01";
  const auto requirements = QuestRequirement::Convert(&*raw.requirement, raw.questId, 20009);
  std::vector<std::uint32_t> kinds;
  for (const auto& r : requirements) kinds.push_back(r->type);
  // The order of this list is a contract, since tests and callers reach requirements by index. The
  // two key ids share one entry of kind 10, while each named item gets its own entry of kind 2.
  // The release window does not appear: startAt and endAt are set, but they are not part of the
  // requirement list.
  EXPECT_EQ(kinds, (std::vector<std::uint32_t>{1, 10, 2, 2, 3, 4, 8, 5, 11}));
  EXPECT_EQ(requirements[4]->timeStart, lv::TimeSpan::FromHours(22));  // whole seconds
  EXPECT_EQ(requirements[6]->questUid, 0u);                             // the career's uid
  // The holding key is reduced to the quest it belongs to: qss0001_accept01 becomes qss0001.
  EXPECT_EQ(requirements[8]->key, ConditionValue("qss0001"));

  struct Career {
    const char* text;
    bool builds;
  };
  // An empty career and car_0000 mean no career requirement. For the job_ form the rows go the
  // other way: job_0 builds one and job_2 does not. A text with no number to read, such as chef or
  // car_x, builds one as well.
  for (const Career c : {Career{"car_0001", true}, Career{"chef", true}, Career{"car_0000", false}, Career{"", false},
                         Career{"job_2", false}, Career{"job_0", true}, Career{"car_x", true}}) {
    QuestPrototypeRequirement one;
    one.career = c.text;
    std::shared_ptr<QuestRequirement> requirement;
    EXPECT_EQ(QuestRequirement::TryGetCareerRequirement(one, 5, requirement), c.builds) << c.text;
  }
}

TEST_F(QuestCore, ItemAndTimeOfDayRequirementsAtTheirEdges) {
  QuestPrototypeData raw = Prototype("qss0003", "general");
  raw.requirement->items = {{"mat00001__", 3}};
  raw.requirement->timeBegin = 22LL * 3600 * 1'000'000'000;
  raw.requirement->timeEnd = 2LL * 3600 * 1'000'000'000;
  auto master = Master(raw);
  // The requirement checks work through the manager, which holds the schedule they write to, so
  // the master is handed over before anything is checked.
  manager.PrepareForTests({master}, {});
  // Items come before the time of day in the built list, which is why index 0 is the item and
  // index 1 the window.
  QuestRequirement& item = *master->requirements[0];
  QuestRequirement& time = *master->requirements[1];
  // Three are needed: 2 fails, 3 passes, so the bound is inclusive. IsFulFilled is a stored
  // result, and Checking has to run again after the held amount changes.
  for (const auto& [held, passes] : {std::pair{2, false}, {3, true}, {4, true}}) {
    Hold("mat00001__", held);
    item.Checking();
    EXPECT_EQ(item.IsFulFilled, passes) << held;
  }
  struct Moment {
    const char* now;
    bool inside;
    const char* next;
  };
  // The window from 22:00 to 02:00 starts later than it ends, so it spans midnight, and both ends
  // belong to it. The next check is the edge ahead: inside the window its end, outside its
  // beginning. At 23:30 that end falls on the next day, at 01:00 on the same day. At exactly 02:00
  // the quest is still inside and the next check is that very moment.
  const Moment moments[] = {
      {"2026-06-01T23:30:00+07:00", true, "2026-06-02T02:00:00+07:00"},
      {"2026-06-02T01:00:00+07:00", true, "2026-06-02T02:00:00+07:00"},
      {"2026-06-02T02:00:00+07:00", true, "2026-06-02T02:00:00+07:00"},
      {"2026-06-01T12:00:00+07:00", false, "2026-06-01T22:00:00+07:00"},
      {"2026-06-01T22:00:00+07:00", true, "2026-06-02T02:00:00+07:00"},
  };
  for (const Moment& m : moments) {
    TimeUtils::SetServerTime(At(m.now));
    // The manager holds a single next check, so the one left by the previous moment must go before
    // time.Checking() writes the one compared below. The fourth moment even steps back from June 2
    // to June 1.
    manager.UpdateAllQuestRequirements();  // clears the schedule
    time.Checking();
    EXPECT_EQ(time.IsFulFilled, m.inside) << m.now;
    EXPECT_EQ(manager.scheduledNextCheck().second, At(m.next)) << m.now;
  }
}

TEST_F(QuestCore, ASpecialKeyCountsStrictlyAfterItsDelayAndOnlyWhileItsNpcIsHere) {
  QuestPrototypeData raw = Prototype("qss0004", "general");
  raw.requirement->keyIds = {"key_pass"};
  raw.requirement->keyDelayHr = 2;
  auto master = Master(raw);
  manager.PrepareForTests({master}, {});
  // The key was gained at 10:00 and the delay is 2 hours, so 12:00 is the moment the steps below
  // close in on.
  quest->QuestKeys->Set("key_pass", At("2026-06-01T10:00:00+07:00"));
  QuestRequirement& key = *master->requirements[0];

  TimeUtils::SetServerTime(At("2026-06-01T11:00:00+07:00"));
  key.Checking();
  EXPECT_FALSE(key.IsFulFilled);
  // A key that is still waiting does more than fail: it registers the end of its delay as the next
  // check, so the quest can open without any player action.
  EXPECT_EQ(manager.scheduledNextCheck(), (QuestManager::Schedule{master->id, At("2026-06-01T12:00:00+07:00")}));
  TimeUtils::SetServerTime(At("2026-06-01T12:00:00+07:00"));
  key.Checking();
  EXPECT_FALSE(key.IsFulFilled) << "not at the exact second";
  TimeUtils::SetServerTime(At("2026-06-01T12:00:01+07:00"));
  key.Checking();
  EXPECT_TRUE(key.IsFulFilled);
  // The clock stays at 12:00:01, where the key has just passed, so the result can flip only
  // because of the NPC. npc001 is the NPC that Master puts on the accept line.
  awayNpc = "npc001";
  key.Checking();
  EXPECT_FALSE(key.IsFulFilled) << "the offering NPC is in another map";
}

TEST_F(QuestCore, TheBasesSortRecordsAndMasters) {
  auto open = Master(Prototype("qss0001", "main"));
  QuestPrototypeData gated = Prototype("qss0002", "main");
  gated.requirement->completedQuestId = "qss0001";
  auto locked = Master(gated);
  // Has the same id and category as open, hence the same uid 10001, to make the two masters
  // collide in the dictionary.
  auto duplicate = Master(Prototype("qss0001", "main"));
  auto running = Master(Prototype("qss0003", "main"));
  // Two records for one uid that differ only in status, so the check below can tell which was
  // kept: the first. Its status Completed still puts the quest into the active group, because its
  // reward has not been taken.
  const std::vector<std::shared_ptr<QuestData>> records = {
      std::make_shared<QuestData>(running->id, "qss0003", lv::DateTimeOffset(), QuestStatus::Completed),
      std::make_shared<QuestData>(running->id, "qss0003", lv::DateTimeOffset(), QuestStatus::Rewarded),
  };
  manager.PrepareForTests({open, locked, duplicate, running}, records);
  EXPECT_EQ(manager.activeQuestIndices, std::vector<std::uint32_t>{running->id});
  EXPECT_EQ(manager.unlockQuestIndices, std::vector<std::uint32_t>{open->id});
  EXPECT_EQ(manager.masterDict->at(open->id), open) << "the first master of a uid wins";
  EXPECT_EQ(manager.dataDict.at(running->id), records[0]);
  // The gated quest is in neither index list. It waits in requirementDict, from where a later pass
  // can unlock it.
  EXPECT_TRUE(manager.requirementDict.contains(locked->id));
  EXPECT_EQ(manager.controller().questDict.size(), 1u) << "the active record was activated";
  // The controller knows only activated records, so it answers Locked for a quest that the manager
  // lists as unlocked. Ask the manager when the full status is wanted.
  EXPECT_EQ(manager.controller().GetStatus(open->id), QuestStatus::Locked);

  // A record whose master is missing stays in the controller, in no group.
  auto stray = std::make_shared<QuestData>(99, "qss0099", lv::DateTimeOffset(), QuestStatus::Active);
  manager.controller().Add(stray);
  EXPECT_TRUE(manager.controller().questDict.contains(99u));
  manager.controller().Remove(99u);
  EXPECT_FALSE(manager.controller().questDict.contains(99u));
}

TEST_F(QuestCore, StatusMovesAndTheUnlockPassAcrossADailyReset) {
  QuestPrototypeData daily = Prototype("qsd0001", "daily");
  auto master = Master(daily);
  QuestPrototypeData gated = Prototype("qss0002", "general");
  // The follower depends on the daily quest, so one finish is seen from both sides: it closes the
  // daily quest for the day and opens the follower.
  gated.requirement->completedQuestId = "qsd0001";
  auto follower = Master(gated);
  manager.PrepareForTests({master, follower}, {});
  EXPECT_EQ(manager.GetQuestStatus(master->id, false), QuestStatus::Unlocked);
  EXPECT_EQ(manager.GetQuestStatus(follower->id, false), QuestStatus::Locked);

  manager.SetQuestStatus(master->id, QuestStatus::Active);
  EXPECT_EQ(manager.GetQuestStatus(master->id, false), QuestStatus::Active);
  // Completed is not a status that can be set from here; the call is ignored and the quest remains
  // Active.
  manager.SetQuestStatus(master->id, QuestStatus::Completed);  // nothing
  EXPECT_EQ(manager.GetQuestStatus(master->id, false), QuestStatus::Active);

  // Rewarded today with one repeat a day.
  Finished("qsd0001", "2026-06-01T11:00:00+07:00", 1);
  manager.SetQuestStatus(master->id, QuestStatus::Rewarded);
  // With its single repeat of the day used up, the quest moves to the completed group and its
  // requirements are dropped, so passes stop checking it until the reset.
  EXPECT_EQ(manager.completedQuestIndices, std::vector<std::uint32_t>{master->id});
  EXPECT_FALSE(manager.requirementDict.contains(master->id));
  EXPECT_EQ(manager.GetQuestStatus(master->id, false), QuestStatus::Rewarded);
  EXPECT_TRUE(manager.IsFinished("qsd0001"));
  // The pass reads the finish just recorded for qsd0001 and finds the follower's only requirement
  // met.
  manager.UpdateAllQuestRequirements();
  EXPECT_EQ(manager.GetQuestStatus(follower->id, false), QuestStatus::Unlocked);

  // After midnight the daily quest falls through to Locked; the pass unlocks it and restores its
  // requirements.
  TimeUtils::SetServerTime(At("2026-06-02T00:00:01+07:00"));
  // The status is worked out from the clock, so it changes at midnight by itself. The lists do
  // not: the quest stays in completedQuestIndices until the next pass moves it.
  EXPECT_EQ(manager.GetQuestStatus(master->id, false), QuestStatus::Locked);
  manager.UpdateAllQuestRequirements();
  EXPECT_EQ(manager.GetQuestStatus(master->id, false), QuestStatus::Unlocked);
  EXPECT_TRUE(manager.requirementDict.contains(master->id));
  EXPECT_TRUE(manager.completedQuestIndices.empty());

  // The periodic stats: a last activity before today's reset zeroes the daily count.
  manager.CheckAndResetPeriodicStats(quest->QuestFinishes, At("2026-06-01T23:00:00+07:00"));
  // The entry itself survives with its Count taken from 1 to 0. The last activity at 23:00 lies
  // before the midnight reset, and the clock stands one second after it.
  EXPECT_EQ((*quest->QuestFinishes->Find("qsd0001"))->Count, 0);
}

TEST_F(QuestCore, TheUnlockPassKeepsOneScheduledCheckAndRunsItOnTime) {
  // A quest released in 23 hours schedules a check; one released in 25 hours does not.
  QuestPrototypeData soon = Prototype("qss0005", "general");
  soon.requirement->startAt = At("2026-06-02T11:00:00+07:00");
  QuestPrototypeData later = Prototype("qss0006", "general");
  later.requirement->startAt = At("2026-06-02T13:00:00+07:00");
  auto soonMaster = Master(soon);
  auto laterMaster = Master(later);
  // The later quest comes first in the list, so the schedule found below is not simply that of the
  // first master looked at.
  manager.PrepareForTests({laterMaster, soonMaster}, {});
  int refreshes = 0;
  // Starts from a copy of the hooks already installed. Building a fresh set would lose the
  // fixture's playerQuest and npcInCurrentMap.
  QuestManager::Hooks hooks = manager.hooks();
  // The scheduled check reports through this hook. The hook then runs the pass, and that pass is
  // what unlocks the quest.
  hooks.npcQuestRefresh = [&] {
    ++refreshes;
    manager.UpdateAllQuestRequirements();
  };
  manager.SetHooks(hooks);
  manager.UpdateAllQuestRequirements();
  // scheduledNextCheck is the candidate the pass found, runningSchedule the wait actually under
  // way. They agree after this pass, but the second can outlive the first.
  EXPECT_EQ(manager.scheduledNextCheck(), (QuestManager::Schedule{soonMaster->id, At("2026-06-02T11:00:00+07:00")}));
  EXPECT_EQ(manager.runningSchedule().second, At("2026-06-02T11:00:00+07:00"));
  // Finding the check does not open the quest: it stays Locked until its release time is reached.
  EXPECT_EQ(manager.GetQuestStatus(soonMaster->id, false), QuestStatus::Locked);

  // A pass without a candidate leaves the running wait alone.
  manager.UpdateAllQuestRequirements();
  EXPECT_EQ(manager.runningSchedule().second, At("2026-06-02T11:00:00+07:00"));

  // Runs 23 hours and one second from noon, to 11:00:01 on June 2, just past the first release.
  // Nobody sets the server time here, so the clock moves with the ticks. The second quest's 13:00
  // is still ahead.
  Tick(23 * 3600.0 + 1);
  Tick();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(manager.GetQuestStatus(soonMaster->id, false), QuestStatus::Unlocked);
  EXPECT_EQ(manager.GetQuestStatus(laterMaster->id, false), QuestStatus::Locked);
}

TEST_F(QuestCore, LoadingTheSavedQuests) {
  QuestDataContainer::PrototypeMap prototypes;
  prototypes.Set("qss0001", Prototype("qss0001", "main"));
  QuestPrototypeData repeatable = Prototype("qss0002", "general");
  // With repeat -1 the quest can be taken again without limit, so the three finishes recorded
  // below do not block its running log.
  repeatable.repeat = -1;
  prototypes.Set("qss0002", repeatable);
  QuestPrototypeData noRequirement = Prototype("qss0003", "main");
  // This prototype cannot be converted, so it must vanish from the indices without stopping the
  // rest of the load.
  noRequirement.requirement.reset();
  prototypes.Set("qss0003", noRequirement);
  prototypes.Set("qss0004", Prototype("qss0004", "main"));
  prototypes.Set("qss0005", Prototype("qss0005", "main"));
  // qss0004 has no line that saves a key, and its log below holds none either.
  const DialogLines lines{SavingLine("qss0001", {"qss0001_accept"}), SavingLine("qss0002", {"qss0002_accept"}),
                          SavingLine("qss0005", {"qss0005_accept"})};
  manager.dialogManager().Initialize(&lines, true);
  Finished("qss0001", "2026-05-01T10:00:00+07:00", 1);
  Finished("qss0002", "2026-05-01T10:00:00+07:00", 3);
  // The log starts at 09:00, an hour before the recorded finish, and the quest may be done only
  // once. It therefore loads as Rewarded and the log's start time is not used.
  quest->QuestLogs->push_back(QuestLog("qss0001", At("2026-05-01T09:00:00+07:00"), {"qss0001_accept"}, {}));
  // Started on May 2, after the finish of May 1, so this is a new run of the repeatable quest: it
  // loads as Active and keeps the log's start time.
  quest->QuestLogs->push_back(QuestLog("qss0002", At("2026-05-02T09:00:00+07:00"), {"qss0002_accept"}, {}));
  // A log without keys counts as conflicting. The quest is not running and turns up among the
  // unlocked ones instead.
  quest->QuestLogs->push_back(QuestLog("qss0004", At("2026-05-02T09:00:00+07:00"), {}, {}));
  // No prototype carries this id, so the log must leave no trace in the indices or the records.
  quest->QuestLogs->push_back(QuestLog("qss0009", At("2026-05-02T09:00:00+07:00"), {"x"}, {}));
  // A log whose keys the quest's lines no longer hold stays out of the running quests.
  quest->QuestLogs->push_back(
      QuestLog("qss0005", At("2026-05-02T09:00:00+07:00"), {"qss0005_accept", "qss0005_old"}, {}));

  QuestManager::Hooks hooks = manager.hooks();
  // The map is shared and const, and the hook holds a reference to it by value, so repeated calls
  // hand out the same data without copying it.
  auto shared = std::make_shared<const QuestDataContainer::PrototypeMap>(prototypes);
  hooks.storageData = [shared] { return shared; };
  manager.SetHooks(hooks);
  // Initialize waits while this flag is false. It is cleared before the start and raised after
  // three ticks, to show that the task really waits and then finishes.
  PlayerData::IsInitialized = false;
  lv::engine::Task<void> init = manager.Initialize();
  Ticks(3);
  EXPECT_FALSE(init.IsCompleted()) << "waits for the player data";
  PlayerData::IsInitialized = true;
  ASSERT_TRUE(RunUntilCompleted(init));
  EXPECT_TRUE(manager.IsInitialized());
  // The indices follow the prototypes' order, not the size of the uid: 20002 stands before 10004.
  // qss0003 is missing because it did not convert.
  EXPECT_EQ(manager.masterIndices(), (std::vector<std::uint32_t>{10001, 20002, 10004, 10005}));
  EXPECT_EQ(manager.GetData("qss0003"), nullptr);
  ASSERT_EQ(manager.dataDict.size(), 2u);
  EXPECT_EQ(manager.dataDict.at(10001)->status, QuestStatus::Rewarded);
  EXPECT_EQ(manager.dataDict.at(10001)->startTime, lv::DateTimeOffset());
  EXPECT_EQ(manager.dataDict.at(20002)->status, QuestStatus::Active);
  EXPECT_EQ(manager.dataDict.at(20002)->startTime, At("2026-05-02T09:00:00+07:00"));
  EXPECT_EQ(manager.activeQuestIndices, std::vector<std::uint32_t>{20002});
  EXPECT_EQ(manager.unlockQuestIndices, (std::vector<std::uint32_t>{10004, 10005}));
  PlayerData::IsInitialized = false;
}

TEST_F(QuestCore, ASavedLogConflictsUnlessTheQuestsLinesHoldEverySavedKeyAndItsKeysAreReadOnlyWhenItHasSome) {
  // The quest's keys are spread over two lines and are taken together. The key C shows that a key
  // belongs to a quest through the line that saves it, not through a prefix in its text.
  const DialogLines lines{SavingLine("qss0006", {"qss0006_accept"}), SavingLine("qss0006", {"qss0006_talk", "C"}),
                          SavingLine("qss0007", {"qss0007_accept"})};
  manager.dialogManager().Initialize(&lines, true);
  const auto master = Master(Prototype("qss0006", "general"));
  const std::string skipped = "Please report to dev team >> some savedkeys ";
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool conflict;
    std::string logged;  // the error line, "" for none
  };
  // One unknown key is enough to reject the whole log, and the report names only the unknown ones,
  // joined by a comma in saved order: from x, qss0006_accept, y it lists x,y. A log without keys
  // is rejected too, but without this report.
  const Case cases[] = {
      {"every key in the lines", {"qss0006_accept", "qss0006_talk", "C"}, false, ""},
      {"one key of the quest's lines", {"qss0006_talk"}, false, ""},
      {"a key of another quest",
       {"qss0006_accept", "qss0007_accept"},
       true,
       skipped + "qss0007_accept are not presents in masterdata!! --> SKIPPED"},
      {"two unknown keys",
       {"x", "qss0006_accept", "y"},
       true,
       skipped + "x,y are not presents in masterdata!! --> SKIPPED"},
      {"no key", {}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a report from an earlier case cannot satisfy or spoil a
    // later one.
    lv::test::LogCapture log;
    EXPECT_EQ(manager.CheckDataConflict(QuestLog("qss0006", At("2026-05-02T09:00:00+07:00"), c.keys, {}), master.get()),
              c.conflict);
    if (c.logged.empty()) {
      EXPECT_FALSE(log.Contains("Please report to dev team"));
    } else {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
  EXPECT_TRUE(
      manager.CheckDataConflict(QuestLog("qss0006", At("2026-05-02T09:00:00+07:00"), {"qss0006_accept"}, {}), nullptr))
      << "a log without its master";

  // The keys a saved log holds are read only when it holds some.
  quest->QuestLogs->push_back(QuestLog("qss0006", At("2026-05-02T09:00:00+07:00"), {}, {}));
  // The message below goes through the quest log channel, which stays silent while this flag is
  // off. The conflict report above appeared without it.
  manager.enableLog = true;
  lv::test::LogCapture log;
  // An empty key list gives a null pointer, not an empty vector, so callers have to test the
  // result before reading it.
  EXPECT_EQ(manager.GetCurrentDialogKeys("qss0006"), nullptr);
  EXPECT_TRUE(log.Contains("Quest| Please check dialog save key from server CANNOT be NULL!! qss0006"));
  quest->QuestLogs->back().Keys = {"qss0006_accept"};
  ASSERT_NE(manager.GetCurrentDialogKeys("qss0006"), nullptr);
  EXPECT_EQ(*manager.GetCurrentDialogKeys("qss0006"), std::vector<std::string>{"qss0006_accept"});
}

TEST_F(QuestCore, TheLogChannelIsSilentUnlessSwitchedOnAndAShortHoldingKeyKeepsItsQuestClosed) {
  lv::test::LogCapture log;
  QuestManager::Debug::Log("quiet");
  QuestManager::Debug::LogError("quiet error");
  QuestManager::Debug::Log("forced", true);
  // This one search covers both silent calls, because "quiet error" contains "quiet" as well.
  EXPECT_FALSE(log.Contains("quiet"));
  EXPECT_TRUE(log.Contains("Quest| forced"));
  manager.enableLog = true;
  QuestManager::Debug::LogWarning("loud");
  EXPECT_TRUE(log.Contains("Quest| loud"));

  QuestPrototypeData raw = Prototype("qss0007", "general");
  raw.requirement->holdingQuestKey = "qss01";
  auto master = Master(raw);
  manager.PrepareForTests({master}, {});
  // The log's quest id and its key both equal the holding key, so a plain comparison would find a
  // match. The requirement must refuse the key for its length before comparing.
  quest->QuestLogs->push_back(QuestLog("qss01", At("2026-05-02T09:00:00+07:00"), {"qss01"}, {}));
  ASSERT_EQ(master->requirements.size(), 1u);
  master->requirements[0]->Checking();
  EXPECT_FALSE(master->requirements[0]->IsFulFilled);
  EXPECT_TRUE(log.Contains("too short to name its quest"));
  // The status is checked after a full pass too, because a pass that ignored the failed
  // requirement would unlock the quest.
  manager.UpdateAllQuestRequirements();
  EXPECT_EQ(manager.GetQuestStatus(master->id, false), QuestStatus::Locked);
}

TEST_F(QuestCore, AfterRestartsEachUpdateRefreshesOnceAndAResetStopsTheScheduledCheck) {
  QuestPrototypeData soon = Prototype("qss0005", "general");
  // One hour after the fixture's noon, near enough for a pass to start a wait for it.
  soon.requirement->startAt = At("2026-06-01T13:00:00+07:00");
  QuestDataContainer::PrototypeMap prototypes;
  prototypes.Set("qss0005", soon);
  auto shared = std::make_shared<const QuestDataContainer::PrototypeMap>(prototypes);
  int refreshes = 0;
  QuestManager::Hooks hooks = manager.hooks();
  hooks.storageData = [shared] { return shared; };
  hooks.npcQuestRefresh = [&] { ++refreshes; };
  manager.SetHooks(hooks);
  PlayerData::IsInitialized = true;
  // Three rounds of Reset and Initialize would pile up three subscriptions to the player update if
  // a restart left the old one in place. The single refresh counted below shows that only one is
  // alive.
  for (int run = 0; run < 3; ++run) {
    manager.Reset();
    lv::engine::Task<void> init = manager.Initialize();
    ASSERT_TRUE(RunUntilCompleted(init));
  }
  EXPECT_EQ(manager.runningSchedule().second, At("2026-06-01T13:00:00+07:00"));
  // Loading may itself have refreshed, so the count starts again from zero before the event is
  // raised.
  refreshes = 0;
  PlayerData::OnFinishUpdatePlayerInfo.Invoke();
  EXPECT_EQ(refreshes, 1);

  manager.Reset();
  EXPECT_EQ(manager.runningSchedule().first, 0u);
  PlayerData::OnFinishUpdatePlayerInfo.Invoke();
  // Runs one second past 13:00, when the dropped wait would have ended. Both ways to a refresh
  // have now been tried, the event and the timer, and the count is still 1.
  Tick(3600.0 + 1);
  Tick();
  EXPECT_EQ(refreshes, 1) << "a reset manager neither refreshes nor runs its scheduled check";
  PlayerData::IsInitialized = false;
}


// The expiry queue: ordered by expiry, equal times behind the earlier entry, a quest's own entry
// met first overwritten, one behind the insertion point left in place.
TEST_F(QuestCore, TheExpiryQueueKeepsItsOrder) {
  manager.PrepareForTests({}, {});
  QuestManager::QuestController& controller = manager.controller();
  const lv::DateTimeOffset now = TimeUtils::Now();
  struct Step {
    std::uint32_t uid;
    int seconds;
    std::vector<std::uint32_t> order;
  };
  // The steps build on one another in a single queue. In the fifth, the search passes 2 and 4 at
  // +5 s and meets quest 1's own entry, which it overwrites. In the sixth, +1 s belongs before the
  // head, so the search stops there and never reaches quest 3's older entry at +20 s; the quest is
  // then queued twice.
  const std::vector<Step> steps = {
      {1, 10, {1}},
      {2, 5, {2, 1}},
      {3, 20, {2, 1, 3}},
      {4, 5, {2, 4, 1, 3}},     // an equal time goes behind
      {1, 10, {2, 4, 1, 3}},    // the same quest and time: overwritten in place
      {3, 1, {3, 2, 4, 1, 3}},  // earlier than its own entry: inserted, the old one stays
  };
  for (const Step& step : steps) {
    controller.InsertExpireTime(step.uid, now.AddSeconds(step.seconds));
    std::vector<std::uint32_t> order;
    for (const auto& entry : controller.expireTimeQueue()) order.push_back(entry.first);
    EXPECT_EQ(order, step.order) << "after " << step.uid << " at +" << step.seconds << "s";
  }
  // Of quest 3's two entries the nearer one answers, 1 second and not 20. The value is exact
  // because no tick has run since now was taken.
  EXPECT_EQ(controller.GetQuestTimeLeft(3).TotalSeconds(), 1.0) << "the first entry of the quest";
  // A negative time left is the answer for a quest that has no entry, so a caller must not take it
  // for a quest that is about to end.
  EXPECT_LT(controller.GetQuestTimeLeft(99).TotalSeconds(), 0.0) << "a quest not queued";
}

// Timed quests are queued at their activation and the loop ticks once a second of real time; the
// end of the head quest restarts it from the next one, and an untimed quest is never queued.
TEST_F(QuestCore, TheExpiryLoopTicksEverySecondAndStartsOverWhenTheHeadEnds) {
  QuestPrototypeData first = Prototype("qss0011", "general");
  first.duration = 100;
  QuestPrototypeData second = Prototype("qss0012", "general");
  second.duration = 200;
  QuestPrototypeData untimed = Prototype("qss0013", "general");
  auto firstMaster = Master(first);
  auto secondMaster = Master(second);
  auto untimedMaster = Master(untimed);
  const lv::DateTimeOffset now = TimeUtils::Now();
  auto firstRecord = std::make_shared<QuestData>(firstMaster->id, "qss0011", now, QuestStatus::Active);
  auto secondRecord = std::make_shared<QuestData>(secondMaster->id, "qss0012", now, QuestStatus::Active);
  auto untimedRecord = std::make_shared<QuestData>(untimedMaster->id, "qss0013", now, QuestStatus::Active);
  // The records are Active, so preparing the manager activates them, and the activation queues the
  // timed ones. That is why two of the three quests are in the queue without any further call.
  manager.PrepareForTests({firstMaster, secondMaster, untimedMaster}, {firstRecord, secondRecord, untimedRecord});
  QuestManager::QuestController& controller = manager.controller();
  ASSERT_EQ(controller.expireTimeQueue().size(), 2u);
  // The entry holds the moment of expiry, start time plus duration in seconds, and not the time
  // remaining.
  EXPECT_EQ(controller.expireTimeQueue()[0], (QuestManager::QuestController::ExpireEntry{firstMaster->id, now.AddSeconds(100)}));
  EXPECT_TRUE(controller.isDurationCounting());
  EXPECT_NEAR(manager.GetQuestTimeLeft(secondMaster->id).TotalSeconds(), 200.0, 0.001);

  int ticks = 0;
  lv::Connection counting = controller.OnDurationUpdate.Add([&ticks] { ++ticks; });
  loop_.SetTimeScale(0);  // the loop counts real seconds, whatever the game's time scale
  for (int i = 0; i < 3; ++i) Tick(1.0);
  EXPECT_EQ(ticks, 3);

  // The head quest ends: its entry goes and the loop starts over, its first tick a second later.
  manager.InactiveQuest(firstRecord);
  ASSERT_EQ(controller.expireTimeQueue().size(), 1u);
  EXPECT_EQ(controller.expireTimeQueue()[0].first, secondMaster->id);
  EXPECT_TRUE(controller.isDurationCounting());
  // Half steps tell a restarted loop from one that kept running. The last tick came at 3.0 s;
  // nothing may come at 3.5 s and exactly one tick at 4.0 s. Had the old loop survived beside the
  // new one, two would arrive.
  Tick(0.5);
  EXPECT_EQ(ticks, 3);
  Tick(0.5);
  EXPECT_EQ(ticks, 4) << "one loop ticks";
  Tick(1.0);
  EXPECT_EQ(ticks, 5);
  // The handler writes to the local ticks, so it is taken off the event before that variable goes
  // out of scope.
  counting.Disconnect();
}

// A restart drops the controller with its queue and loop: a quest due at once expires nothing.
TEST_F(QuestCore, ARestartStopsTheExpiryLoopAndEmptiesItsQueue) {
  lv::test::LogCapture log;
  // The check at the end looks for a message that is absent. With the channel off it would be
  // absent in any case, and the test would prove nothing.
  manager.enableLog = true;
  QuestPrototypeData raw = Prototype("qss0014", "general");
  // A duration of 0 is a real time limit that ends at the start time, unlike -1, which means none.
  // The quest is therefore queued, and a loop still alive would expire it on its first tick.
  raw.duration = 0;
  auto master = Master(raw);
  auto record = std::make_shared<QuestData>(master->id, "qss0014", TimeUtils::Now(), QuestStatus::Active);
  manager.PrepareForTests({master}, {record});
  ASSERT_EQ(manager.controller().expireTimeQueue().size(), 1u);
  manager.Reset();
  // The controller is fetched anew after the reset. A reference kept from before would point to
  // the one that was dropped.
  EXPECT_TRUE(manager.controller().expireTimeQueue().empty()) << "a new controller";
  EXPECT_FALSE(manager.controller().isDurationCounting());
  for (int i = 0; i < 3; ++i) Tick(1.0);
  EXPECT_FALSE(log.Contains("Remove duration")) << "the dropped loop expired a quest";
}

// The mechanic registry keeps a quest's first record, answers by kind, and a quest's end removes
// it; the item tracking follows the current step's conditions.
TEST_F(QuestCore, TheMechanicRegistryAndTheTrackedItems) {
  QuestPrototypeData raw = Prototype("qss0015", "general");
  raw.conditions.push_back(QuestPrototypeCondition{"qss0015_progress01", {ItemAmount{"mat00002__", 2}}});
  auto master = Master(raw);
  auto record = std::make_shared<QuestData>(master->id, "qss0015", TimeUtils::Now(), QuestStatus::Active);
  QuestManager::Hooks hooks = manager.hooks();
  // Names the step the player is on. The tracked items are those of the condition with this id,
  // here two of mat00002__.
  hooks.currentConditionId = [](const std::string&) { return std::string("qss0015_progress01"); };
  manager.SetHooks(hooks);
  quest->QuestLogs->push_back(QuestLog("qss0015", TimeUtils::Now(), {"qss0015_accept01"}, {}));
  // The hook and the saved log have to be in place before this call, because the record is
  // activated here and the tracking is set up with it.
  manager.PrepareForTests({master}, {record});
  QuestManager::QuestController& controller = manager.controller();
  EXPECT_TRUE(manager.IsRequiredItem("mat00002__"));
  // Item ids are compared whole: without the two trailing underscores it is a different item.
  EXPECT_FALSE(manager.IsRequiredItem("mat00002"));

  using Controller = QuestManager::QuestController;
  auto selfie = std::make_shared<Controller::SelfieMechanicData>();
  selfie->questId = master->id;
  selfie->type = Controller::SelfieMechanicData::TypeName;
  controller.RegisterMechanic(master->id, selfie);
  auto other = std::make_shared<Controller::MechanicData>();
  other->type = "other";
  // A second registration for the same quest is dropped without replacing the first. To change a
  // quest's record, the old one has to be removed first.
  controller.RegisterMechanic(master->id, other);
  EXPECT_EQ(controller.GetMechanicData<Controller::SelfieMechanicData>("qss0015"), selfie) << "the first record stays";
  auto plain = std::make_shared<Controller::MechanicData>();
  controller.RegisterMechanic(7, plain);
  // The list overload treats two misses differently. Quest 7 has a record of another kind and
  // gives a null entry, while quest 8 has none and is left out. The result can thus be shorter
  // than the request and hold nulls, so its positions do not line up with the uids asked for.
  const auto listed = controller.GetMechanicData<Controller::SelfieMechanicData>(std::vector<std::uint32_t>{7, master->id, 8});
  ASSERT_EQ(listed.size(), 2u) << "a uid without a record adds nothing";
  EXPECT_EQ(listed[0], nullptr) << "a record of another kind";
  EXPECT_EQ(listed[1], selfie);

  manager.InactiveQuest(record);
  EXPECT_EQ(controller.GetMechanicData<Controller::SelfieMechanicData>("qss0015"), nullptr);
  EXPECT_FALSE(manager.IsRequiredItem("mat00002__"));
}


// The office hack: a game started past a trigger line fires every step passed at once, each later
// line fires its step once, another quest's end changes nothing, the reward line restores all;
// a completed quest registers nothing.
TEST_F(QuestCore, TheOfficeHackFollowsItsLinesAndEndsOnlyWithItsOwnQuest) {
  // The hooks write their calls into this list in the order they happen, so the checks below cover
  // the sequence as well as the set of effects.
  std::vector<std::string> effects;
  QuestManager::Hooks hooks = manager.hooks();
  hooks.hidePlayerName = [&effects](bool hidden) { effects.push_back(hidden ? "name hidden" : "name shown"); };
  hooks.disturbUi = [&effects](bool on) { effects.push_back(on ? "ui on" : "ui off"); };
  hooks.refreshCeo = [&effects] { effects.push_back("ceo looks again"); };
  manager.SetHooks(hooks);
  DialogLines lines;
  for (const char* id : {"qss0189_accept01", "qss0189_accept24", "qss0189_accept29", "qss0189_accept30", "qss0189_reward01"}) {
    auto line = Line("npc_0007", "accept");
    line->dialogueId = id;
    line->questId = "qss0189";
    line->index = static_cast<std::int32_t>(lines.size());
    lines.push_back(line);
  }
  DialogManager::Instance().Initialize(&lines, true);
  auto hack = Master(Prototype("qss0189", "general"));
  auto other = Master(Prototype("qss0190", "general"));
  const lv::DateTimeOffset now = TimeUtils::Now();
  auto hackRecord = std::make_shared<QuestData>(hack->id, "qss0189", now, QuestStatus::Active);
  auto otherRecord = std::make_shared<QuestData>(other->id, "qss0190", now, QuestStatus::Active);
  // Places the player at accept29, index 2, before the manager is prepared. The steps up to that
  // line must then be caught up at activation, with no dialogue event.
  quest->QuestLogs->push_back(QuestLog("qss0189", now, {"qss0189_accept29"}, {}));
  manager.PrepareForTests({hack, other}, {hackRecord, otherRecord});
  OfficeHackController& office = manager.controller().officeHack();
  using Step = OfficeHackController::eProcessTrigger;
  EXPECT_EQ(effects, (std::vector<std::string>{"ui on", "name hidden"})) << "the steps passed before the start";
  EXPECT_EQ(office.currentStep(), Step::UiDisturbed);
  // The look of the CEO is changed only from accept30 on, which the player has not reached yet.
  EXPECT_FALSE(office.HookInstalled());
  ASSERT_NE(manager.controller().mechanicDict().find(hack->id), manager.controller().mechanicDict().end());

  effects.clear();
  // Raises the line the game was started on, whose step the catch-up has already run.
  DialogManager::Instance().OnDialogProgress.Invoke(lines[2]);
  EXPECT_TRUE(effects.empty()) << "a step fires once";
  DialogManager::Instance().OnDialogProgress.Invoke(lines[3]);
  EXPECT_EQ(effects, std::vector<std::string>{"ceo looks again"});
  EXPECT_TRUE(office.HookInstalled());

  // The CEO's hat: the first hat replaced, else added; other looks as they are.
  struct Costume {
    const char* id;
    const char* before;
    const char* after;
  };
  // An empty costume becomes the hat alone. In the second row only the id part of cht00012__ is
  // replaced, so the trailing underscores stay and the result is cht00064__. In the third there is
  // no hat to replace, so cht00064 is appended after a comma, without underscores. The last row
  // shows that another NPC keeps the hat it wears.
  for (const Costume& c : std::vector<Costume>{{"npc_0007", "", "cht00064"},
                                               {"npc_0007", "chr00001__,cht00012__", "chr00001__,cht00064__"},
                                               {"npc_0007", "chr00001__", "chr00001__,cht00064"},
                                               {"npc_0008", "cht00012__", "cht00012__"}}) {
    auto look = std::make_shared<CharacterSpineData>();
    look->id = c.id;
    look->costume = c.before;
    EXPECT_EQ(office.OnOverrideGetNpcSpineData(look)->costume, c.after) << c.id << " " << c.before;
  }

  // Both quests end through the same call, so the office hack has to compare the ending quest with
  // its own before it undoes anything.
  manager.InactiveQuest(otherRecord);
  EXPECT_TRUE(office.HookInstalled()) << "another quest's end keeps the effects";
  effects.clear();
  DialogManager::Instance().OnDialogProgress.Invoke(lines[4]);
  // The reward line undoes each effect, and the CEO is refreshed once more so that the look
  // without the hat is shown.
  EXPECT_EQ(effects, (std::vector<std::string>{"name shown", "ui off", "ceo looks again"}));
  EXPECT_FALSE(office.HookInstalled());
  // The dialogue event belongs to a shared manager, so a subscription left behind would go on
  // reacting to lines after the quest is over.
  EXPECT_FALSE(DialogManager::Instance().OnDialogProgress.Has("OfficeHackController"));
  EXPECT_EQ(office.currentStep(), Step::EndQuest);

  // Across a restart the quest registers again; once completed, never.
  manager.Reset();
  effects.clear();
  // The saved log still stands at accept29, so the new controller finds the same position and
  // takes up the effects again.
  manager.PrepareForTests({hack}, {std::make_shared<QuestData>(hack->id, "qss0189", now, QuestStatus::Active)});
  EXPECT_TRUE(manager.controller().officeHack().isEffecting());
  manager.Reset();
  effects.clear();
  // A finish on record outweighs the Active status passed in below: the quest allows one
  // completion, so no step may fire.
  Finished("qss0189", "2026-05-30T10:00:00+07:00", 1);
  manager.PrepareForTests({hack}, {std::make_shared<QuestData>(hack->id, "qss0189", now, QuestStatus::Active)});
  EXPECT_FALSE(manager.controller().officeHack().isEffecting());
  EXPECT_TRUE(manager.controller().officeHack().questIsDone());
  EXPECT_TRUE(effects.empty());
  // The lines were loaded straight into the DialogManager instance, which the fixture's destructor
  // does not name, so they are cleared here.
  DialogManager::Instance().ResetForTests();
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

// The shipped sample: every quest converts, the mayor's main quest starts at the mayor and is
// handed in at the builder, and each quest's lines name it.
TEST(QuestSample, TheShippedQuestsFitTheirLinesAndNpcs) {
  const auto prototypes = lv::json::Parse<QuestDataContainer::PrototypeMap>(
      lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" / "QuestPrototypes.json"));
  const auto rows = lv::json::Parse<std::vector<RawDialogData>>(lv::engine::File::ReadAllText(
      MasterdataBundle::SourceTreeFolder().parent_path() / "resources" / "Data" / "DialogueLoadedData.json"));
  // Without a lower bound an empty prototype file would pass, since the loop below would have
  // nothing to check.
  ASSERT_GE(prototypes.size(), 5u);
  for (const auto& [questId, raw] : prototypes) {
    const auto master = QuestMasterData::Convert(raw);
    ASSERT_NE(master, nullptr) << questId;
    EXPECT_NE(QuestType(master->type).ToString(), "") << questId << " has a known category";
    std::vector<std::shared_ptr<DialogueMasterData>> lines;
    for (const RawDialogData& row : rows) {
      // The index passed in counts this quest's own lines so far, not the row's place in the whole
      // file, so each quest's lines are numbered from 0.
      if (row.questId == questId) lines.push_back(DialogueMasterData::Convert(&row, static_cast<std::int32_t>(lines.size())));
    }
    master->InitNpcList(lines);
    // The costume guide's gift is claimed without a conversation.
    EXPECT_EQ(master->npcTalkList.empty(), questId == "qss0216") << questId << " has lines";
    // A duration of 0 or more is a time limit and a negative one is none, the same rule the expiry
    // queue goes by.
    EXPECT_EQ(master->duration >= 0, questId == "qss0002") << questId << ": only the hurried quest has a time limit";
    if (questId == "qss0001") {
      EXPECT_EQ(master->npcTalkStart, "npc001");
      EXPECT_EQ(master->npcTalkEnd, "npc002");
      EXPECT_EQ(master->npcTalkType, QuestMasterData::QuestNpcTalkType::Multiple);
      ASSERT_EQ(master->questConditions.size(), 1u);
      EXPECT_EQ(master->questConditions[0]->conditionId, "qss0001_progress01");
    }
  }
}


// Every shipped NPC has its name, and every step of its ladder its greeting, in both languages:
// the conversation shows the texts, not their keys.
TEST(QuestSample, TheShippedNpcsHaveTheirNamesAndGreetingsInBothLanguages) {
  const auto read = [](const std::filesystem::path& path) {
    return boost::json::parse(lv::engine::File::ReadAllText(path));
  };
  const boost::json::value npcs = read(MasterdataBundle::SourceTreeFolder() / "Static" / "Npcs.json");
  std::vector<std::string> names;
  std::vector<std::string> greetings;
  for (const auto& [npcId, npc] : npcs.as_object()) {
    names.emplace_back(npcId);
    const std::string relationId(npc.at("relationId").as_string());
    // The step at 0 points is added for each NPC, since a conversation can take place before any
    // step of the ladder has been reached.
    greetings.push_back(relationId + "_0");
    for (const auto& step : npc.at("npcRelations").as_array()) {
      // The key is the relation id, an underscore and the step's points, so a step at 50 points
      // asks for the id followed by _50. The greeting tables must use exactly this form.
      greetings.push_back(relationId + "_" + std::to_string(step.at("relationPoint").to_number<std::int64_t>()));
    }
  }
  // Guards the checks below: with no NPCs read, their loops would run zero times and pass.
  ASSERT_FALSE(names.empty());
  for (const char* language : {"English", "Thai"}) {
    const auto keys = [&](const char* table) {
      std::vector<std::string> found;
      // The language comes first and the table second, as in EnglishNpcNameLocalizationData.json.
      const auto path = SourceTree::Path("assets/localization") / (std::string(language) + table + "LocalizationData.json");
      // The parsed document is kept in a variable because the loop walks an array inside it, and a
      // temporary would be gone before the first row was read.
      const boost::json::value rows = read(path);
      for (const auto& row : rows.as_array()) found.emplace_back(row.at("key").as_string());
      return found;
    };
    const auto has = [](const std::vector<std::string>& list, const std::string& key) {
      return std::find(list.begin(), list.end(), key) != list.end();
    };
    const auto nameKeys = keys("NpcName");
    const auto greetingKeys = keys("NpcGreetingDialog");
    // EXPECT and not ASSERT, so one run reports every missing text in both languages instead of
    // stopping at the first.
    for (const auto& npcId : names) EXPECT_TRUE(has(nameKeys, npcId)) << language << " name of " << npcId;
    for (const auto& key : greetings) EXPECT_TRUE(has(greetingKeys, key)) << language << " greeting " << key;
  }
}

}  // namespace
}  // namespace Lumaville
