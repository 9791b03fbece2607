// Quests over the caller's quest record ("quest" of the player record: questLogs, questKeys,
// questFinishes, questRewardeds): a quest of the master data ("Static"/"QuestPrototypes") is started
// when its window, repeats and start requirements allow ("quest_start"), advanced by the dialog keys
// its lines save ("quest_update"), by the items of a condition handed in ("quest_progress"), paid a
// reward key once per run ("quest_reward"), finished ("quest_finish", or a reward that finishes) and
// cancelled ("quest_cancel"); and a step reward of an NPC's relationship ladder is claimed
// ("claim_relationship_reward"). The world decides what is given: a quest's claim items are the
// master's own, never the payload's. Every answer is {playerInfo, rewardSet}, the set's questLogs
// the caller's running quests after the change; every refusal changes nothing.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/date_time.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/npc_records.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/quest_records.hpp"
#include "protocol/relationship_records.hpp"
#include "protocol/world_master_records.hpp"
#include "server/amounts.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {
// Inside a namespace of its own: the world's sources build in one batch.
namespace quests {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// The career text of a quest open to every career.
constexpr std::string_view kAnyCareer = "car_0000";
// The most dialog keys or quest ids one request names.
constexpr std::size_t kMaxListedTexts = 100;
// The longest dialog key a request saves (the dialogs' keys are ids such as "qss0001_accept02"), and
// the most keys one run of a quest keeps.
constexpr std::size_t kMaxKeyLength = 64;
constexpr std::size_t kMaxRunKeys = 200;

// --- Reading the payload and the records ---------------------------------------------------------

// A list of the payload (QuestRequestPayload, QuestCancelPayload): none when the member is missing
// or null; Refusal BadRequest when it names more than kMaxListedTexts entries.
template <class T>
const std::vector<T>& Listed(const std::vector<T>& list, std::string_view key) {
  if (list.size() > kMaxListedTexts) {
    throw Refusal(ReplyCode::BadRequest, "\"" + std::string(key) + "\" names too many entries");
  }
  return list;
}
template <class T>
std::vector<T> Listed(const std::optional<std::vector<T>>& list, std::string_view key) {
  return list ? Listed(*list, key) : std::vector<T>();
}

const json::object* ObjectIn(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_object() ? &value->as_object() : nullptr;
}

const json::array* ArrayIn(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_array() ? &value->as_array() : nullptr;
}

std::vector<std::string> TextsIn(const json::object& object, std::string_view key) {
  std::vector<std::string> texts;
  if (const json::array* list = ArrayIn(object, key)) {
    for (const json::value& entry : *list) {
      if (entry.is_string()) texts.emplace_back(entry.as_string());
    }
  }
  return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The quest's master record; Refusal NotFound for a quest the master data lacks or that has no
// start requirements (such a quest is never offered). A table that does not fit fails the request.
QuestPrototypeRecord QuestMaster(const Call& call, const std::string& questId) {
  const QuestPrototypesRecord quests = MasterTable<QuestPrototypesRecord>(call.world.Server(), MasterTables::kQuestPrototypes);
  const QuestPrototypeRecord* master = quests.Find(questId);
  if (!master || !(master->condition || master->requirement)) throw Refusal(ReplyCode::NotFound, "No quest " + questId);
  return *master;
}

// The start requirements of a master (JSON "condition", also read as "requirement").
const QuestRequirementRecord& RequirementOf(const QuestPrototypeRecord& master) {
  return master.condition ? *master.condition : *master.requirement;
}

// The progress conditions of a master (JSON "progresses", also read as "conditions").
std::span<const QuestConditionRecord> ConditionsOf(const QuestPrototypeRecord& master) {
  if (master.progresses) return *master.progresses;
  if (master.conditions) return *master.conditions;
  return {};
}

// The items a condition id asks for, gathered over every entry of that id: item id -> amount.
Amounts ConditionItems(const QuestPrototypeRecord& master, const std::string& conditionId) {
  Amounts wanted;
  for (const QuestConditionRecord& entry : ConditionsOf(master)) {
    if (entry.keyProgressId != conditionId) continue;
    for (const QuestItemRecord& item : entry.items) {
      if (!item.itemId.empty() && item.itemAmount > 0) wanted[item.itemId] = AddAmounts(wanted[item.itemId], item.itemAmount);
    }
  }
  return wanted;
}

// The first condition id of the master that the log has not met; "" when every one is met.
std::string CurrentConditionId(const QuestPrototypeRecord& master, const std::vector<std::string>& progresses) {
  for (const QuestConditionRecord& entry : ConditionsOf(master)) {
    if (!entry.keyProgressId.empty() && !Contains(progresses, entry.keyProgressId)) return entry.keyProgressId;
  }
  return "";
}

// A window's end in Unix seconds; none when it is absent or does not parse.
std::optional<std::int64_t> WindowTime(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::optional<lv::DateTimeOffset> time = lv::DateTimeOffset::TryParse(*text);
  if (!time) return std::nullopt;
  return time->ToUnixTimeSeconds();
}

std::int64_t Held(json::object& info, const std::string& itemId) {
  json::object& items = ObjectMember(info, "items");
  const json::object* owned = ObjectIn(items, itemId);
  return owned ? IntMember(*owned, "amount") : 0;
}

// --- The caller's quest record ---------------------------------------------------------------------

json::object& QuestPart(json::object& info) { return ObjectMember(info, "quest"); }
json::array& Logs(json::object& info) { return ArrayMember(QuestPart(info), "questLogs"); }

json::object* FindLog(json::object& info, const std::string& questId) {
  for (json::value& entry : Logs(info)) {
    if (entry.is_object() && TextMember(entry.as_object(), "questId") == questId) return &entry.as_object();
  }
  return nullptr;
}

json::object& RunningLog(json::object& info, const std::string& questId) {
  json::object* log = FindLog(info, questId);
  if (!log) throw Refusal(ReplyCode::NotFound, "The quest " + questId + " is not running");
  return *log;
}

void RemoveLog(json::object& info, const std::string& questId) {
  json::array& logs = Logs(info);
  for (auto it = logs.begin(); it != logs.end(); ++it) {
    if (it->is_object() && TextMember(it->as_object(), "questId") == questId) {
      logs.erase(it);
      return;
    }
  }
}

// --- Periods ------------------------------------------------------------------------------------------

bool IsPeriodic(const std::string& category) {
  return category == "daily" || category == "weekly" || category == "monthly";
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

// The start (Unix seconds) of the period of a periodic quest type that holds `now`: the day at
// 00:00, the week on Monday 00:00, the month on the 1st 00:00, all on Thai time.
std::int64_t PeriodStart(const std::string& category, std::int64_t now) {
  const std::int64_t dayStart = NextDailyReset(now) - kDaySeconds;
  const std::int64_t localDays = CalendarDay(dayStart);
  if (category == "weekly") {
    const std::int64_t sinceMonday = ((localDays + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
    return dayStart - sinceMonday * kDaySeconds;
  }
  if (category == "monthly") {
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(localDays, year, month, day);
    return dayStart - static_cast<std::int64_t>(day - 1) * kDaySeconds;
  }
  return dayStart;
}

// How often the quest counts as finished now: the finish count, for the periodic types only when
// the last finish lies in the current period.
std::int64_t FinishesNow(json::object& info, const std::string& questId, const std::string& category,
                         std::int64_t now) {
  const json::object* finish = ObjectIn(ObjectMember(QuestPart(info), "questFinishes"), questId);
  if (!finish) return 0;
  if (IsPeriodic(category)) {
    const std::optional<std::int64_t> updatedAt = ParseTime(*finish, "updatedAt");
    if (!updatedAt || *updatedAt < PeriodStart(category, now)) return 0;
  }
  return IntMember(*finish, "count");
}

// --- Start requirements -------------------------------------------------------------------------

bool InsideTimeOfDay(const QuestRequirementRecord& requirement, std::int64_t now) {
  const std::int64_t begin = requirement.timeBegin / kNanosecondsPerSecond;
  const std::int64_t end = requirement.timeEnd / kNanosecondsPerSecond;
  if (begin == 0 && end == 0) return true;
  const std::int64_t second = CalendarSecondOfDay(now);
  if (begin < end) return begin <= second && second <= end;
  return second >= begin || second <= end;  // across midnight
}

// Whether a career text names one career that the quest asks for ("car_0000" and other families
// with a number do not).
bool NamesCareer(const std::string& career) {
  if (career.empty() || career == kAnyCareer) return false;
  const std::size_t cut = career.find('_');
  if (cut == std::string::npos) return true;
  const std::string prefix = career.substr(0, cut);
  const std::string rest = career.substr(cut + 1);
  const bool number = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (number && prefix != "car") return std::stoll(rest.substr(0, 9)) <= 0;
  return true;
}

// Refuses (Forbidden) a start the quest's window, repeats or requirements do not allow.
void CheckMayStart(const QuestPrototypeRecord& master, const std::string& questId, json::object& info, std::int64_t now) {
  const QuestRequirementRecord& requirement = RequirementOf(master);
  const std::optional<std::int64_t> startAt = WindowTime(requirement.startAt);
  const std::optional<std::int64_t> endAt = WindowTime(requirement.endAt);
  if ((startAt && now < *startAt) || (endAt && now > *endAt)) {
    throw Refusal(ReplyCode::Forbidden, "The quest " + questId + " is not offered now");
  }
  const std::int64_t repeat = master.repeat;
  const std::string& category = master.category;
  if (repeat == 0) throw Refusal(ReplyCode::Forbidden, "The quest " + questId + " is never offered");
  if (repeat > 0 && FinishesNow(info, questId, category, now) >= repeat) {
    throw Refusal(ReplyCode::LimitReached, "The quest " + questId + " has no repeat left");
  }
  const std::string& completed = requirement.completedQuestId;
  if (!completed.empty()) {
    const json::object* finish = ObjectIn(ObjectMember(QuestPart(info), "questFinishes"), completed);
    if (!finish || IntMember(*finish, "count") <= 0) {
      throw Refusal(ReplyCode::Forbidden, "The quest " + completed + " has not been finished");
    }
  }
  const std::int64_t baseLevel = requirement.baseLevel;
  if (baseLevel >= 2 && IntMember(ObjectMember(info, "baseLevel"), "level") < baseLevel) {
    throw Refusal(ReplyCode::Forbidden, "The player's level is too low");
  }
  const std::int64_t gender = requirement.gender;
  if (gender != 0 && IntMember(ObjectMember(info, "profile"), "gender") != gender) {
    throw Refusal(ReplyCode::Forbidden, "The quest is for another gender");
  }
  const std::string& career = requirement.career;
  if (NamesCareer(career) && TextMember(info, "career") != career) {
    throw Refusal(ReplyCode::Forbidden, "The quest is for another career");
  }
  const std::int64_t jobLevel = requirement.jobLevel;
  if (jobLevel >= 2) {
    const json::value* level = ObjectMember(info, "jobLevels").if_contains(TextMember(info, "career"));
    const std::int64_t held = !level ? 0 : level->is_object() ? IntMember(level->as_object(), "level")
                                         : (level->is_int64() ? level->as_int64() : 0);
    if (held < jobLevel) throw Refusal(ReplyCode::Forbidden, "The career's level is too low");
  }
  for (const QuestItemRecord& item : requirement.items) {
    if (!item.itemId.empty() && Held(info, item.itemId) < item.itemAmount) {
      throw Refusal(ReplyCode::NotEnough, "Too few " + item.itemId + " held");
    }
  }
  if (!InsideTimeOfDay(requirement, now)) throw Refusal(ReplyCode::Forbidden, "The quest is not offered at this hour");
}

// --- Keys and claim items -----------------------------------------------------------------------

// Adds each key the log lacks (in order, once) and removes the listed ones; gives the keys added.
// Refusal BadRequest for a key over kMaxKeyLength bytes or a run that would keep over kMaxRunKeys.
std::vector<std::string> ApplyKeys(json::object& log, const std::vector<std::string>& add,
                                   const std::vector<std::string>& remove) {
  json::array& keys = ArrayMember(log, "keys");
  std::vector<std::string> added;
  for (const std::string& key : add) {
    if (key.empty()) continue;
    if (key.size() > kMaxKeyLength) throw Refusal(ReplyCode::BadRequest, "A dialog key is longer than a key may be");
    if (std::find(keys.begin(), keys.end(), json::value(key)) != keys.end()) continue;
    if (keys.size() >= kMaxRunKeys) throw Refusal(ReplyCode::BadRequest, "The quest keeps no more dialog keys");
    keys.emplace_back(key);
    added.push_back(key);
  }
  for (const std::string& key : remove) {
    if (Contains(added, key)) continue;  // a key saved by this request stays
    auto it = std::find(keys.begin(), keys.end(), json::value(key));
    if (it != keys.end()) keys.erase(it);
  }
  return added;
}

// The master's first receive item ("recievedItems") whose dialog keys hold every key that the
// request saved anew, as a reward list; none when nothing was saved anew. Since a key is saved
// once per run, an item is given once per run.
std::vector<RewardRecord> ClaimRewards(const QuestPrototypeRecord& master, const std::vector<std::string>& added) {
  if (added.empty()) return {};
  for (const QuestReceivedItemRecord& entry : master.recievedItems) {
    const std::vector<std::string>& keys = entry.dialogSaveKeys;
    const bool holdsAll = std::all_of(added.begin(), added.end(), [&](const std::string& key) { return Contains(keys, key); });
    if (!holdsAll) continue;
    if (entry.itemId.empty() || entry.amount <= 0) return {};
    return {RewardRecord{"item", entry.itemId, entry.amount}};
  }
  return {};
}

// The answer: the stored record and the reward set with the caller's running quests.
CommonResponseRecord Answer(PlayerRecords& records, const Call& call, json::object& info, json::object* wallet,
                            RewardSetRecord rewardSet) {
  // The totals of the items handed out join those taken ("finalItems"), so the caller's bag follows.
  if (const std::optional<json::object>& gained = rewardSet.items; gained && !gained->empty()) {
    json::object finals = rewardSet.finalItems.value_or(json::object());
    json::object& items = ObjectMember(info, "items");
    for (const auto& entry : *gained) finals[entry.key()] = ObjectMember(items, entry.key());
    rewardSet.Give(&RewardSetRecord::finalItems, std::move(finals));
  }
  rewardSet.Give(&RewardSetRecord::questLogs, Logs(info));
  // The finishes and the rewarded keys go with the logs: the caller's quest record is merged from them.
  rewardSet.Give(&RewardSetRecord::questFinishes, ObjectMember(QuestPart(info), "questFinishes"));
  rewardSet.Give(&RewardSetRecord::questRewardeds, ObjectMember(QuestPart(info), "questRewardeds"));
  records.Write(call.userId, info);
  if (wallet) records.WriteWallet(call.userId, *wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// Marks the quest finished: its finish entry {now, count + 1, per period for the periodic types}
// and its log removed. The raised stat goes with the answer's reward set ("achievementStat"), which
// is what the caller merges its stats from: the pages that unlock by a finished quest follow at once.
void FinishQuest(json::object& info, RewardSetRecord& rewardSet, const QuestPrototypeRecord& master,
                 const std::string& questId, std::int64_t now) {
  const std::int64_t count = FinishesNow(info, questId, master.category, now);
  ObjectMember(QuestPart(info), "questFinishes")[questId] =
      json::object{{"updatedAt", IsoTime(now)}, {"count", AddAmounts(count, 1)}};
  // A finished quest counts toward the achievements that ask for it ("quest." + its id).
  json::object& stats = ObjectMember(QuestPart(info), "achievementStats");
  const std::string statKey = "quest." + questId;
  stats[statKey] = AddAmounts(IntMember(stats, statKey), 1);
  rewardSet.DocumentOf(&RewardSetRecord::achievementStat)[statKey] = stats[statKey];
  RemoveLog(info, questId);
}

// --- Procedures ---------------------------------------------------------------------------------------

// "quest_start" {questId, claimItems, addKeyIds}: a known quest that is not running, inside its
// window, with a repeat left in its period and its start requirements met, is added to the logs
// with the saved keys; the claim item of those keys is given.
CommonResponseRecord QuestStart(const Call& call, const QuestRequestPayload& payload) {
  const std::string& questId = Required(payload.questId, "questId");
  const std::vector<std::string> addKeys = Listed(payload.addKeyIds, "addKeyIds");
  const QuestPrototypeRecord master = QuestMaster(call, questId);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  if (FindLog(info, questId)) throw Refusal(ReplyCode::AlreadyDone, "The quest " + questId + " is running");
  CheckMayStart(master, questId, info, call.now);

  json::object log{{"questId", questId}, {"startTime", IsoTime(call.now)}, {"keys", json::array()},
                   {"progresses", json::array()}};
  const std::vector<std::string> added = ApplyKeys(log, addKeys, {});
  Logs(info).push_back(log);
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, ClaimRewards(master, added));
  return Answer(records, call, info, &wallet, std::move(rewardSet));
}

// "quest_update" {questId, claimItems, addKeyIds, removeKeyIds}: a running quest's keys; the
// claim-only form (no keys) gives a claimed item of the current condition while fewer than its
// target are held, up to the target.
CommonResponseRecord QuestUpdate(const Call& call, const QuestRequestPayload& payload) {
  const std::string& questId = Required(payload.questId, "questId");
  const std::vector<std::string> addKeys = Listed(payload.addKeyIds, "addKeyIds");
  const std::vector<std::string> removeKeys = Listed(payload.removeKeyIds, "removeKeyIds");
  const std::vector<QuestClaimItemPayload> claims = Listed(payload.claimItems, "claimItems");
  const QuestPrototypeRecord master = QuestMaster(call, questId);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& log = RunningLog(info, questId);
  json::object wallet = records.Wallet(call.userId);
  std::vector<RewardRecord> rewards;
  if (addKeys.empty() && removeKeys.empty()) {
    if (claims.empty()) throw Refusal(ReplyCode::BadRequest, "The update changes nothing");
    const std::string conditionId = CurrentConditionId(master, TextsIn(log, "progresses"));
    const Amounts wanted = ConditionItems(master, conditionId);
    for (const QuestClaimItemPayload& claim : claims) {
      const auto target = wanted.find(claim.itemId);
      if (conditionId.empty() || target == wanted.end()) {
        throw Refusal(ReplyCode::Forbidden, "The quest's current condition does not ask for " + claim.itemId);
      }
      const std::int64_t held = Held(info, claim.itemId);
      if (held >= target->second) throw Refusal(ReplyCode::AlreadyDone, "Enough " + claim.itemId + " held");
      const std::int64_t amount = std::clamp<std::int64_t>(claim.count, 1, target->second - held);
      rewards.push_back(RewardRecord{"item", claim.itemId, amount});
    }
  } else {
    rewards = ClaimRewards(master, ApplyKeys(log, addKeys, removeKeys));
  }
  RewardSetRecord rewardSet = GiveRewards(info, wallet, rewards);
  return Answer(records, call, info, &wallet, std::move(rewardSet));
}

// "quest_progress" {questId, keyId, claimItems, addKeyIds, removeKeyIds}: a condition of the running
// quest not yet met, with all its items held: the items are taken, the condition id is added to the
// log's progresses and the keys are applied.
CommonResponseRecord QuestProgress(const Call& call, const QuestRequestPayload& payload) {
  const std::string& questId = Required(payload.questId, "questId");
  const std::string conditionId = Required(payload.keyId.value_or(""), "keyId");
  const std::vector<std::string> addKeys = Listed(payload.addKeyIds, "addKeyIds");
  const std::vector<std::string> removeKeys = Listed(payload.removeKeyIds, "removeKeyIds");
  const QuestPrototypeRecord master = QuestMaster(call, questId);
  const Amounts wanted = ConditionItems(master, conditionId);
  if (wanted.empty()) throw Refusal(ReplyCode::NotFound, "The quest " + questId + " has no condition " + conditionId);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& log = RunningLog(info, questId);
  if (Contains(TextsIn(log, "progresses"), conditionId)) {
    throw Refusal(ReplyCode::AlreadyDone, "The condition " + conditionId + " is met");
  }
  for (const auto& [itemId, amount] : wanted) {
    if (Held(info, itemId) < amount) throw Refusal(ReplyCode::NotEnough, "Too few " + itemId + " held");
  }
  json::object finalItems;
  json::object& items = ObjectMember(info, "items");
  for (const auto& [itemId, amount] : wanted) {
    json::object& owned = ObjectMember(items, itemId);
    owned["amount"] = IntMember(owned, "amount") - amount;
    finalItems[itemId] = owned;
  }
  ArrayMember(log, "progresses").emplace_back(conditionId);
  const std::vector<std::string> added = ApplyKeys(log, addKeys, removeKeys);
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, ClaimRewards(master, added));
  rewardSet.Give(&RewardSetRecord::finalItems, std::move(finalItems));
  return Answer(records, call, info, &wallet, std::move(rewardSet));
}

// "quest_reward" {questId, keyId, isFinishQuest, claimItems, addKeyIds, removeKeyIds}: a key of the
// running quest's reward table not given in this run: its rewards are given (questRewardeds notes the
// key with the time) and the keys applied; with isFinishQuest the quest finishes.
CommonResponseRecord QuestReward(const Call& call, const QuestRequestPayload& payload) {
  const std::string& questId = Required(payload.questId, "questId");
  const std::string rewardKey = Required(payload.keyId.value_or(""), "keyId");
  const bool finish = payload.isFinishQuest.value_or(false);
  const std::vector<std::string> addKeys = Listed(payload.addKeyIds, "addKeyIds");
  const std::vector<std::string> removeKeys = Listed(payload.removeKeyIds, "removeKeyIds");
  const QuestPrototypeRecord master = QuestMaster(call, questId);
  const std::vector<RewardRecord>* rewards = master.rewards.Find(rewardKey);
  if (!rewards) throw Refusal(ReplyCode::NotFound, "The quest " + questId + " has no reward " + rewardKey);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& log = RunningLog(info, questId);
  const std::optional<std::int64_t> runStart = ParseTime(log, "startTime");
  json::object& rewarded = ObjectMember(QuestPart(info), "questRewardeds");
  if (const std::optional<std::int64_t> given = ParseTime(rewarded, rewardKey); given && runStart && *given >= *runStart) {
    throw Refusal(ReplyCode::AlreadyDone, "The reward " + rewardKey + " was given in this run");
  }
  std::vector<RewardRecord> gifts = *rewards;
  for (RewardRecord& claim : ClaimRewards(master, ApplyKeys(log, addKeys, removeKeys))) gifts.push_back(std::move(claim));
  rewarded[rewardKey] = IsoTime(call.now);
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, gifts);
  if (finish) FinishQuest(info, rewardSet, master, questId, call.now);
  return Answer(records, call, info, &wallet, std::move(rewardSet));
}

// "quest_finish" {questId}: the running quest finishes.
CommonResponseRecord QuestFinish(const Call& call, const QuestRequestPayload& request) {
  const std::string questId = Required(request.questId, "questId");
  const QuestPrototypeRecord master = QuestMaster(call, questId);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  RunningLog(info, questId);
  RewardSetRecord rewardSet;
  FinishQuest(info, rewardSet, master, questId, call.now);
  return Answer(records, call, info, nullptr, std::move(rewardSet));
}

// "quest_cancel" {questIds}: the logs of the listed quests that are running are removed; a list
// naming no running quest is refused.
CommonResponseRecord QuestCancel(const Call& call, const QuestCancelPayload& request) {
  const std::vector<std::string> questIds = Listed(request.questIds, "questIds");
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  bool any = false;
  for (const std::string& questId : questIds) {
    if (!FindLog(info, questId)) continue;
    RemoveLog(info, questId);
    any = true;
  }
  if (!any) throw Refusal(ReplyCode::NotFound, "None of the quests is running");
  return Answer(records, call, info, nullptr, RewardSetRecord());
}

// The steps of an NPC's relationship ladder, by points ascending: a first step at 0 without reward,
// then one per relation entry.
struct LadderStep {
  std::int64_t point = 0;
  std::string rewardId;
  std::int64_t rewardAmount = 0;
};

std::vector<LadderStep> LadderOf(const RawNpcData& npc) {
  std::vector<LadderStep> steps{{0, "", 0}};
  for (const RawNpcRelationGiftData& entry : npc.npcRelations) {
    steps.push_back({entry.relationPoint, entry.rewardId, entry.rewardAmount});
  }
  std::stable_sort(steps.begin(), steps.end(), [](const LadderStep& a, const LadderStep& b) { return a.point < b.point; });
  return steps;
}

// The position of the last step whose points are at most `points`; 0 when none.
std::size_t StepIndex(const std::vector<LadderStep>& steps, std::int64_t points) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].point <= points) index = i;
  }
  return index;
}

// "claim_relationship_reward" {npcId}: when the NPC's relationship points have reached a step above
// the step of the last claim, that step's reward is given and claimLevel becomes the points.
CommonResponseRecord ClaimRelationshipReward(const Call& call, const NpcRelationPayload& request) {
  const std::string& npcId = Required(request.npcId, "npcId");
  const NpcsRecord npcs = MasterTable<NpcsRecord>(call.world.Server(), MasterTables::kNpcs);
  const RawNpcData* npc = npcs.Find(npcId);
  if (!npc) throw Refusal(ReplyCode::NotFound, "No NPC " + npcId);
  const std::string relationId = npc->relationId;
  if (relationId.empty()) throw Refusal(ReplyCode::Forbidden, "The NPC " + npcId + " has no relationship");
  const std::vector<LadderStep> steps = LadderOf(*npc);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& relations = ObjectMember(ObjectMember(info, "activities"), "npcRelationships");
  if (!ObjectIn(relations, relationId)) throw Refusal(ReplyCode::NotFound, "No relationship with " + npcId);
  json::object& relation = ObjectMember(relations, relationId);
  const std::int64_t count = IntMember(relation, "count");
  const std::size_t reached = StepIndex(steps, count);
  if (reached <= StepIndex(steps, IntMember(relation, "claimLevel"))) {
    throw Refusal(ReplyCode::AlreadyDone, "No new relationship step to claim");
  }
  const LadderStep& step = steps[reached];
  if (step.rewardId.empty() || step.rewardAmount <= 0) throw Refusal(ReplyCode::NotFound, "The step has no reward");
  relation["claimLevel"] = count;
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(
      info, wallet,
      json::array{json::object{{"rewardClass", "item"}, {"itemId", step.rewardId}, {"amount", step.rewardAmount}}});
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace quests
}  // namespace

void AddQuestFeature(World& world) {
  AddProcedure<ProcedureId::RpcQuestStart>(world, &quests::QuestStart);
  AddProcedure<ProcedureId::RpcQuestUpdate>(world, &quests::QuestUpdate);
  AddProcedure<ProcedureId::RpcQuestProgress>(world, &quests::QuestProgress);
  AddProcedure<ProcedureId::RpcQuestReward>(world, &quests::QuestReward);
  AddProcedure<ProcedureId::RpcQuestFinish>(world, &quests::QuestFinish);
  AddProcedure<ProcedureId::RpcQuestCancel>(world, &quests::QuestCancel);
  AddProcedure<ProcedureId::RpcNpcDailyReward>(world, &quests::ClaimRelationshipReward);
}

}  // namespace Lumaville::Server
