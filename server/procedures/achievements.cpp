// Achievements over the stats the world keeps: the player's ("quest"."achievementStats" of the player
// record), the club's (its full record's "quest"."achievementStats"), the couple's (the couple
// record's) and the shared ones of ("SystemActivities", "EventAchievementActivity") with their
// "resetTimer" (among them the pirate fight's community score, which the operator's "piratescore"
// command adds to). A claim pays the achievement's one reward when its stat (less the earlier steps of a
// collective series) reaches the amount, its previous step was claimed within that step's period
// and it was not claimed within its own (daily, weekly, monthly, or once); the claim time goes into
// "achievementFinishes". The world raises the stats as the player acts: the items an answer gives,
// the items its record loses, the moon an answer takes ("spend.currency02"), the first answer of
// each game day (a login), the level the player reaches ("level.level"), and zeroes the period keys ("daily", "weekly",
// "monthly") at their resets; what a member gains and uses counts for the member's club and couple too. Also the
// Christmas tree's hand-ins ("event_christmas_submit"). Every answer is {playerInfo, rewardSet}; every refusal changes
// nothing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/achievement_rules.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/quest_records.hpp"
#include "protocol/section_event_type.hpp"
#include "protocol/storage_documents.hpp"
#include "protocol/world_master_records.hpp"
#include "server/club_memberships.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_versions.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {
// Inside a namespace of its own: the world's sources build in one batch.
namespace achievements {

constexpr const char* kSharedKey = "EventAchievementActivity";
constexpr const char* kChristmasKey = "EventChismasActivity";
// The daily login's stat.
constexpr const char* kLoginStat = "login.login_daily";
constexpr const char* kLoginTotalStat = "login.login";
constexpr const char* kLoginWeekStat = "login.login_weekly";
constexpr const char* kLoginMonthStat = "login.login_monthly";
// The Christmas tree's decoration: section event 13's while it runs, else the older one's.
constexpr const char* kSectionDecoration = "mat00553__";
constexpr const char* kDefaultDecoration = "mat00440__";
constexpr std::int64_t kChristmasSection = static_cast<std::int64_t>(SectionEventType::sectionevent00013);
constexpr std::int64_t kMaxHandIn = 1000;
// The spending events count the moon the world took; the pirate fight's community score is a
// shared stat of section event 48.
constexpr const char* kMoonCurrency = "currency02";
constexpr const char* kSpendMoonStat = "spend.currency02";
// The growth steps' stat: the highest level the player has reached.
constexpr const char* kLevelStat = "level.level";
constexpr const char* kPirateScoreStat = "fight.pirate_score.sectionevent00048";

// The starts of today, this week (Monday) and this month on the game's calendar, Unix seconds.
struct CalendarStarts {
  std::int64_t day = 0;
  std::int64_t week = 0;
  std::int64_t month = 0;
};

CalendarStarts StartsOf(std::int64_t now) {
  using namespace std::chrono;
  const sys_days today = floor<days>(sys_seconds(seconds(now + kCalendarOffsetSeconds)));
  const sys_days monday = today - (weekday(today) - Monday);
  const year_month_day ymd(today);
  const sys_days first = sys_days(ymd.year() / ymd.month() / 1);
  auto unix = [](sys_days d) { return static_cast<std::int64_t>(d.time_since_epoch() / seconds(1)) - kCalendarOffsetSeconds; };
  return CalendarStarts{unix(today), unix(monday), unix(first)};
}

bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The keys of the periods that began after `last` (none: every period) go to 0.
void ZeroPassedPeriods(json::object& stats, std::optional<std::int64_t> last, std::int64_t now, bool dailyOnly = false) {
  const CalendarStarts starts = StartsOf(now);
  if (last && *last >= starts.day) return;
  for (auto& entry : stats) {
    const std::string_view key = entry.key();
    const bool reset = Holds(key, "daily") ||
                       (!dailyOnly && Holds(key, "weekly") && (!last || *last < starts.week)) ||
                       (!dailyOnly && Holds(key, "monthly") && (!last || *last < starts.month));
    if (reset) entry.value() = 0;
  }
}

enum class Period { None, Daily, Weekly, Monthly };

// The type number of a type text (1 "growth" .. 23); 0 for none.
std::int64_t TypeOf(std::string_view categoryId) {
  static constexpr std::string_view kTypes[] = {
      "growth", "etc", "daily", "weekly", "monthly", "marry_etc", "club_growth", "club_etc", "club_daily", "club_weekly",
      "club_monthly", "event_treasurehunt_2506", "event_refill0306", "event_chefofparadise_2505_sectionevent00054",
      "event_spend0107", "event_refill0107", "event_octopusgame_2507_sectionevent00057", "event_subscribe291024_daily",
      "event_minigame", "event_goldenpie_2506", "event_fightpirate_250604",
      "event_detective_2505_sectionevent00044", "event_wonderland_2503"};
  for (std::size_t i = 0; i < std::size(kTypes); ++i) {
    if (kTypes[i] == categoryId) return static_cast<std::int64_t>(i) + 1;
  }
  return 0;
}

bool IsClubType(std::int64_t type) { return type >= 7 && type <= 11; }
bool IsMarryType(std::int64_t type) { return type == 6; }
bool IsEventType(std::int64_t type) { return type > 11; }

Period PeriodOf(const AchievementRecord& record) {
  const std::int64_t type = TypeOf(record.categoryId);
  if (type == 3 || type == 9) return Period::Daily;
  if (type == 4 || type == 10) return Period::Weekly;
  if (type == 5 || type == 11) return Period::Monthly;
  if (type < 11) return Period::None;
  if (Holds(record.requestItemId, "daily")) return Period::Daily;
  if (Holds(record.requestItemId, "weekly")) return Period::Weekly;
  if (Holds(record.requestItemId, "monthly")) return Period::Monthly;
  return Period::None;
}

// Whether a claim at `time` lies in the record's current period.
bool InPeriod(const AchievementRecord& record, std::int64_t time, std::int64_t now) {
  const CalendarStarts starts = StartsOf(now);
  switch (PeriodOf(record)) {
    case Period::Daily:
      return time >= starts.day;
    case Period::Weekly:
      return time >= starts.week;
    case Period::Monthly:
      return time >= starts.month;
    case Period::None:
      break;
  }
  return true;
}

std::string StatKey(const AchievementRecord& record, bool withEvent) {
  std::string key = record.typeId + "." + record.requestItemId;
  if (withEvent && !record.eventId.empty()) key += "." + record.eventId;
  return key;
}

bool IsCollective(std::string_view typeId) {
  return AchievementRules::IsCollectiveType(typeId);
}

const AchievementRecord* FindIn(const std::vector<AchievementRecord>& list, const std::string& id) {
  for (const AchievementRecord& record : list) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

// The amounts of the steps standing directly before a collective series' step, in the list's order.
std::int64_t EarlierSteps(const std::vector<AchievementRecord>& list, const AchievementRecord& record) {
  if (record.sub <= 0 || !IsCollective(record.typeId)) return 0;
  std::int64_t sum = 0;
  std::string current = record.condition;
  std::size_t index = 0;
  while (index < list.size() && &list[index] != &record) ++index;
  while (!current.empty() && index > 0) {
    const AchievementRecord& before = list[index - 1];
    if (before.id != current) break;
    sum += before.requestAmount == 0 ? 1 : before.requestAmount;
    current = before.condition;
    --index;
  }
  return sum;
}

json::object& QuestPart(json::object& info) { return ObjectMember(info, "quest"); }

std::int64_t LevelOf(const json::object& info) {
  const json::value* base = info.if_contains("baseLevel");
  return base != nullptr && base->is_object() ? IntMember(base->as_object(), "level") : 0;
}

std::int64_t LevelStatOf(const json::object& info) {
  const json::value* quest = info.if_contains("quest");
  const json::value* stats =
      quest != nullptr && quest->is_object() ? quest->as_object().if_contains("achievementStats") : nullptr;
  return stats != nullptr && stats->is_object() ? IntMember(stats->as_object(), kLevelStat) : 0;
}

// The player's stats after the resets due since the last count, the login of a new game day and
// the growth stat raised to the level held once the player has levelled.
void TouchPlayerStats(json::object& info, std::int64_t now) {
  const std::int64_t level = LevelOf(info);
  json::object& quest = QuestPart(info);
  json::object& stats = ObjectMember(quest, "achievementStats");
  if (level > 1 && level > IntMember(stats, kLevelStat)) stats[kLevelStat] = level;
  const std::optional<std::int64_t> last = ParseTime(quest, "achievementCountedAt");
  if (last && *last >= StartsOf(now).day) return;
  ZeroPassedPeriods(stats, last, now);
  stats[kLoginStat] = 1;
  for (const char* key : {kLoginTotalStat, kLoginWeekStat, kLoginMonthStat}) stats[key] = IntMember(stats, key) + 1;
  quest["achievementCountedAt"] = IsoTime(now);
}

AchievementsRecord Masters(const Call& call) { return MasterTable<AchievementsRecord>(call.world.Server(), MasterTables::kAchievements); }

// Refuses a claim whose previous step was not claimed within that step's period, or that was
// claimed within its own.
void CheckSteps(const std::vector<AchievementRecord>& list, const AchievementRecord& record, const json::object& finishes,
                std::int64_t now) {
  if (!record.condition.empty()) {
    const AchievementRecord* previous = FindIn(list, record.condition);
    const std::optional<std::int64_t> done = ParseTime(finishes, record.condition);
    if (!previous || !done || !InPeriod(*previous, *done, now)) {
      throw Refusal(ReplyCode::Forbidden, "The step before " + record.id + " is not claimed");
    }
  }
  if (const std::optional<std::int64_t> claimed = ParseTime(finishes, record.id); claimed && InPeriod(record, *claimed, now)) {
    throw Refusal(ReplyCode::AlreadyDone, "The achievement " + record.id + " was claimed");
  }
}

void CheckAmount(const std::vector<AchievementRecord>& list, const AchievementRecord& record, const json::object& stats,
                 bool withEvent) {
  const std::int64_t amount = record.requestAmount == 0 ? 1 : record.requestAmount;
  const std::int64_t stat = IntMember(stats, StatKey(record, withEvent)) - EarlierSteps(list, record);
  if (stat < amount) throw Refusal(ReplyCode::NotEnough, "The achievement " + record.id + " is not reached");
}

CommonResponseRecord Pay(PlayerRecords& records, const Call& call, json::object& info,
                         const AchievementRecord& record) {
  ObjectMember(QuestPart(info), "achievementFinishes")[record.id] = IsoTime(call.now);
  json::object wallet = records.Wallet(call.userId);
  std::vector<RewardRecord> rewards;
  if (record.reward && !record.reward->itemId.empty() && record.reward->amount > 0) rewards.push_back(*record.reward);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, rewards);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{info, std::move(rewardSet)};
}

// "achievement_claim" {achievementId}: a personal, couple or event achievement.
CommonResponseRecord ClaimAchievement(const Call& call, const AchievementPayload& request) {
  const std::string& id = Required(request.achievementId, "achievementId");
  const AchievementsRecord masters = Masters(call);
  const AchievementRecord* record = FindIn(masters.achievements, id);
  const std::int64_t type = record ? TypeOf(record->categoryId) : 0;
  if (!record || type == 0 || IsClubType(type)) throw Refusal(ReplyCode::NotFound, "No achievement " + id);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  TouchPlayerStats(info, call.now);
  CheckSteps(masters.achievements, *record, ObjectMember(QuestPart(info), "achievementFinishes"), call.now);
  json::object stats = ObjectMember(QuestPart(info), "achievementStats");
  if (IsMarryType(type)) {
    const json::object* marry = info.if_contains("marry") && info.at("marry").is_object() ? &info.at("marry").as_object() : nullptr;
    const std::string marryUid = marry ? TextMember(*marry, "marryUid") : std::string();
    if (marryUid.empty()) throw Refusal(ReplyCode::Forbidden, "No couple");
    json::object couple =
        StoredObject(call.world.Server(), StorageDocuments::kMarryMetadata, marryUid + StorageDocuments::kMarryInfoTag, "");
    stats = ObjectMember(ObjectMember(couple, "quest"), "achievementStats");
  }
  CheckAmount(masters.achievements, *record, stats, IsEventType(type));
  return Pay(records, call, info, *record);
}

// "club_achievement_claim" {achievementId, groupId}: a club achievement of the caller's own club.
CommonResponseRecord ClaimClubAchievement(const Call& call, const ClubAchievementPayload& request) {
  const std::string& id = Required(request.achievementId, "achievementId");
  const std::string groupId = Required(request.groupId.value_or(std::string()), "groupId");
  const AchievementsRecord masters = Masters(call);
  const AchievementRecord* record = FindIn(masters.achievements, id);
  if (!record || !IsClubType(TypeOf(record->categoryId))) throw Refusal(ReplyCode::NotFound, "No club achievement " + id);
  const std::optional<gs::UserGroup> membership = CallersGroup(call, groupId);
  if (!membership || !IsClubGroup(membership->Group)) throw Refusal(ReplyCode::Forbidden, "Not a member of " + groupId);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  TouchPlayerStats(info, call.now);
  CheckSteps(masters.achievements, *record, ObjectMember(QuestPart(info), "achievementFinishes"), call.now);
  json::object club = StoredObject(call.world.Server(), StorageDocuments::kClubMetadata, groupId + StorageDocuments::kClubInfoTag, "");
  json::object stats = ObjectMember(ObjectMember(club, "quest"), "achievementStats");
  ZeroPassedPeriods(stats, ParseTime(club, "resetTimer"), call.now);
  CheckAmount(masters.achievements, *record, stats, false);
  return Pay(records, call, info, *record);
}

// The shared stats as they stand now: "daily" ones 0 when the object's day has passed.
json::object SharedStats(const Call& call) {
  json::object shared = SystemObject(call.world.Server(), StorageDocuments::kSystemActivities, kSharedKey);
  json::object stats = ObjectMember(shared, "achievements");
  ZeroPassedPeriods(stats, ParseTime(shared, "resetTimer"), call.now, true);
  return stats;
}

// "server_achievement_claim" {achievementId, groupId}: a server-wide achievement, once per player.
CommonResponseRecord ClaimServerAchievement(const Call& call, const ClubAchievementPayload& request) {
  const std::string& id = Required(request.achievementId, "achievementId");
  const AchievementsRecord masters = Masters(call);
  const AchievementRecord* record = FindIn(masters.serverAchievements, id);
  if (!record) throw Refusal(ReplyCode::NotFound, "No server achievement " + id);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  TouchPlayerStats(info, call.now);
  if (ObjectMember(QuestPart(info), "achievementFinishes").contains(id)) {
    throw Refusal(ReplyCode::AlreadyDone, "The achievement " + id + " was claimed");
  }
  CheckAmount(masters.serverAchievements, *record, SharedStats(call), true);
  return Pay(records, call, info, *record);
}

// "event_christmas_submit" {count}: 1 to 1000 of the running event's decoration, held and free,
// handed in to the town's tree.
CommonResponseRecord SubmitChristmas(const Call& call, const ChristmasSubmitPayload& payload) {
  if (payload.count < 1 || payload.count > kMaxHandIn) {
    throw Refusal(ReplyCode::BadRequest, "A hand-in is 1 to " + std::to_string(kMaxHandIn) + " decorations");
  }
  const std::string itemId =
      IsSectionRunning(call.world.Server(), kChristmasSection, call.now) ? kSectionDecoration : kDefaultDecoration;
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& item = FreeHeldItem(info, itemId, payload.count);
  json::object finalItems;
  TakeItem(item, itemId, payload.count, finalItems);
  gs::LocalServer& server = call.world.Server();
  json::object tree = SystemObject(server, StorageDocuments::kSystemActivities, kChristmasKey);
  tree["count"] = IntMember(tree, "count") + payload.count;
  WriteSystemObject(server, StorageDocuments::kSystemActivities, kChristmasKey, tree);
  records.Write(call.userId, info);
  return CommonResponseRecord{info, FinalItemsChange(std::move(finalItems))};
}

// The caller's record as it was stored before the request, kept per thread (a match look-up may
// run beside a procedure) as its stored text: most procedures answer without the record and
// change no items, so the text is read as JSON only after an answer that carries the record.
// The text is the store's own, shared and not copied: a write of the record during the call
// replaces the store's text and leaves the one held here as it was.
class HeldBeforeCalls {
 public:
  // A call that only reads (in a shared transaction) cannot change the record: it is not read.
  void Note(const Call& call) {
    Slot() = call.world.Server().ReadsShared() ? Noted{} : Noted{true, StoredBefore(call)};
  }
  // The amounts of the items the noted record held (none when it had none); nothing when the call
  // only read.
  std::optional<std::map<std::string, std::int64_t>> Take() {
    const Noted noted = std::exchange(Slot(), Noted{});
    if (!noted.read) return std::nullopt;
    if (!noted.stored) return std::map<std::string, std::int64_t>{};
    return AmountsOf(PlayerRecords::Parse(*noted.stored));
  }
  // Forgets the record noted for this thread.
  void Drop() { Slot() = Noted{}; }
  static std::map<std::string, std::int64_t> AmountsOf(const json::object& info) {
    std::map<std::string, std::int64_t> amounts;
    const json::value* items = info.if_contains("items");
    if (items == nullptr || !items->is_object()) return amounts;
    for (const auto& entry : items->as_object()) {
      if (entry.value().is_object()) amounts[std::string(entry.key())] = IntMember(entry.value().as_object(), "amount");
    }
    return amounts;
  }

 private:
  // The caller's stored record as the call finds it; null when it has none.
  static std::shared_ptr<const std::string> StoredBefore(const Call& call) {
    const gs::StorageObjectId id{std::string(PlayerRecords::kCollection), std::string(PlayerRecords::kPlayerInfoKey),
                                 call.userId, ""};
    return gs::AdminReadStoredText(call.world.Server(), id).value;
  }
  struct Noted {
    bool read = false;
    std::shared_ptr<const std::string> stored;
  };
  // The record noted by this world for the call on the calling thread: a call's steps all run on
  // its thread, so no lock is shared by the calls.
  Noted& Slot() {
    thread_local std::vector<std::pair<const HeldBeforeCalls*, Noted>> tNoted;
    for (auto& [by, noted] : tNoted) {
      if (by == this) return noted;
    }
    return tNoted.emplace_back(this, Noted{}).second;
  }
};

void AddTo(json::object& stats, const std::map<std::string, std::int64_t>& raised) {
  for (const auto& [key, amount] : raised) stats[key] = IntMember(stats, key) + amount;
}

// The club's and the couple's stats count what their members gain and use too.
void RaiseGroupStats(const Call& call, const json::object& info, const std::map<std::string, std::int64_t>& raised) {
  gs::LocalServer& server = call.world.Server();
  for (const gs::Group& club : CallersClubs(call)) {
    const std::string key = club.Id + StorageDocuments::kClubInfoTag;
    json::object record = StoredObject(server, StorageDocuments::kClubMetadata, key, "");
    if (record.empty()) continue;
    AddTo(ObjectMember(ObjectMember(record, "quest"), "achievementStats"), raised);
    WriteSystemObject(server, StorageDocuments::kClubMetadata, key, record);
  }
  const json::value* marry = info.if_contains("marry");
  const std::string marryUid = marry != nullptr && marry->is_object() ? TextMember(marry->as_object(), "marryUid") : "";
  if (marryUid.empty()) return;
  const std::string key = marryUid + StorageDocuments::kMarryInfoTag;
  json::object couple = StoredObject(server, StorageDocuments::kMarryMetadata, key, "");
  if (couple.empty()) return;
  AddTo(ObjectMember(ObjectMember(couple, "quest"), "achievementStats"), raised);
  gs::StorageObjectWrite write;
  write.Collection = StorageDocuments::kMarryMetadata;
  write.Key = key;
  write.Value = json::serialize(couple);
  write.PermissionRead = gs::kStoragePublicRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {write});
}

// After every answer with the caller's record that gave or took items: they raise the caller's
// stats ("item." + item id for what it gained, given or bought, "consume." + item id for what its record lost, after
// the day's resets and login), and those of the caller's club and couple; the answer's record follows (true when it
// changed the answer).
bool RaiseStats(HeldBeforeCalls& heldBefore, const Call& call, json::value& data) {
  json::value* playerInfo =
      data.is_object() && !call.userId.empty() ? data.as_object().if_contains("playerInfo") : nullptr;
  if (playerInfo == nullptr || !playerInfo->is_object()) {
    heldBefore.Drop();
    return false;
  }
  json::object& answer = data.as_object();
  const std::optional<std::map<std::string, std::int64_t>> before = heldBefore.Take();
  PlayerRecords records(call.world.Server());
  std::optional<json::object> info = records.Find(call.userId);
  if (!info) return false;
  std::map<std::string, std::int64_t> raised;
  if (const json::value* rewardSet = answer.if_contains("rewardSet"); rewardSet != nullptr && rewardSet->is_object()) {
    // The moon an answer took (a purchase, a pull, a fee) counts toward the spending events.
    if (const json::value* change = rewardSet->as_object().if_contains("walletChangeSet"); change != nullptr && change->is_object()) {
      const std::int64_t moon = IntMember(change->as_object(), kMoonCurrency);
      if (moon < 0) raised[kSpendMoonStat] -= moon;
    }
    if (const json::value* items = rewardSet->as_object().if_contains("items"); items != nullptr && items->is_object()) {
      for (const auto& entry : items->as_object()) {
        if (!entry.value().is_object()) continue;
        const std::int64_t amount = IntMember(entry.value().as_object(), "amount");
        if (amount > 0) raised["item." + std::string(entry.key())] += amount;
      }
    }
  }
  // What the call took from the record and what it gained without the answer's items naming it (a
  // purchase answers with the new totals; an item both name counts once). A call that only read
  // changed nothing of it.
  if (before) {
    const std::map<std::string, std::int64_t> after = HeldBeforeCalls::AmountsOf(*info);
    for (const auto& [itemId, held] : *before) {
      const auto now = after.find(itemId);
      const std::int64_t left = now == after.end() ? 0 : now->second;
      if (left < held) raised["consume." + itemId] += held - left;
    }
    for (const auto& [itemId, held] : after) {
      const auto was = before->find(itemId);
      const std::int64_t rise = held - (was == before->end() ? 0 : was->second);
      if (rise <= 0) continue;
      std::int64_t& counted = raised["item." + itemId];
      counted = std::max(counted, rise);
    }
  }
  // The level the record holds raises the growth stat to it (the player's own, not the groups').
  const bool levelled = LevelOf(*info) > std::max<std::int64_t>(1, LevelStatOf(*info));
  // Only an answer that gave or took items or saw a new level changes the records and itself (the
  // day's login is counted by the claims themselves), so that other answers and a repeated
  // request's stored answer stay the same.
  if (raised.empty() && !levelled) return false;
  const bool gained = levelled || std::any_of(raised.begin(), raised.end(), [](const auto& entry) {
                        return entry.first.starts_with("item.") || entry.first == kSpendMoonStat;
                      });
  TouchPlayerStats(*info, call.now);
  json::object& stats = ObjectMember(QuestPart(*info), "achievementStats");
  AddTo(stats, raised);
  records.Write(call.userId, *info);
  if (!raised.empty()) RaiseGroupStats(call, *info, raised);
  // An answer that only took items shows the stats when it shows the quest part already: a
  // procedure that answers a repeated request with its first answer keeps answering the same.
  const json::value* shownQuest = playerInfo->as_object().if_contains("quest");
  if (!gained && (shownQuest == nullptr || !shownQuest->is_object())) return false;
  json::object& shown = QuestPart(playerInfo->as_object());
  shown["achievementStats"] = stats;
  shown["achievementCountedAt"] = QuestPart(*info)["achievementCountedAt"];
  return true;
}

}  // namespace achievements
}  // namespace

void AddAchievementFeature(World& world) {
  AddProcedure<ProcedureId::RpcAchievementReward>(world, &achievements::ClaimAchievement);
  AddProcedure<ProcedureId::RpcClubAchievementReward>(world, &achievements::ClaimClubAchievement);
  AddProcedure<ProcedureId::RpcServerAchievementReward>(world, &achievements::ClaimServerAchievement);
  AddProcedure<ProcedureId::RpcChristmasSubmit>(world, &achievements::SubmitChristmas);
  auto heldBefore = std::make_shared<achievements::HeldBeforeCalls>();
  world.AddCallStep([heldBefore](const Call& call) { heldBefore->Note(call); });
  world.AddAnswerStep(
      [heldBefore](const Call& call, json::value& data) { return achievements::RaiseStats(*heldBefore, call, data); });
}

void SeedAchievementActivity(World& world) {
  gs::LocalServer& server = world.Server();
  const std::int64_t now = server.Now();
  const std::int64_t dayStart = achievements::StartsOf(now).day;
  WriteSystemObject(server, StorageDocuments::kSystemActivities, achievements::kSharedKey,
                    json::object{{"resetTimer", IsoTime(dayStart)},
                                 {"achievements", json::object{{"collect.evt00001.sectionevent00054", 120000},
                                                               {"collect.evt00002_daily.sectionevent00054", 40},
                                                               {achievements::kPirateScoreStat, 2500}}}});
}

std::int64_t AddPirateFightScore(gs::LocalServer& server, std::int64_t score) {
  json::object shared = SystemObject(server, StorageDocuments::kSystemActivities, achievements::kSharedKey);
  json::object& stats = ObjectMember(shared, "achievements");
  const std::int64_t total = std::max<std::int64_t>(0, IntMember(stats, achievements::kPirateScoreStat) + score);
  stats[achievements::kPirateScoreStat] = total;
  WriteSystemObject(server, StorageDocuments::kSystemActivities, achievements::kSharedKey, shared);
  return total;
}

}  // namespace Lumaville::Server
