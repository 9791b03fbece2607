/*
 * Reads and writes a player's stored JSON record and wallet, and holds the helpers that change
 * them in memory. Read or Find parses the record, the helpers edit the parsed object, and nothing
 * is kept until Write and WriteWallet store the result. Write also derives the metadata shown to
 * others and refreshes the level board. The member helpers absorb missing or wrongly typed values,
 * while a Refusal is thrown where a request cannot be met. The calendar functions count days in
 * one fixed offset, on which the daily and weekly resets rest.
 */
#include "server/player_records.hpp"

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <boost/json.hpp>

#include "base/date_time.hpp"
#include "base/time_span.hpp"
#include "server/amounts.hpp"
#include "server/procedures/room_documents.hpp"
#include "server/reply.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_admin_calls.hpp"
#include "services/gameserver/local_server_versions.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The weekly login board, whose count starts again each Monday.
constexpr std::string_view kWeeklyBoard = "rwd00002";

// The counters and lists of "rewardCount" that start again every day.
constexpr std::array<std::string_view, 8> kDailyCounters = {
    "ads", "partyGame", "popular", "drawTarot", "complimentPlayer", "complimentClub", "complimentMarry", "vipGift"};
constexpr std::array<std::string_view, 4> kDailyLists = {"selfieUid", "lastGiftUids", "lastVisitUids",
                                                         "eventSongkran2025Uids"};

// The level board: every player's level, with the career and gender its rows show.
constexpr const char* kPlayerLevelBoard = "rank_level";

// Puts the player on the level board with the level as score and the experience as subscore, and
// updates the stored leaders when the player ranks first. Set replaces the earlier record, so a
// lowered level counts too. A record without a level object writes nothing.
void WriteLevelRecord(gs::LocalServer& server, const std::string& userId, const json::object& info,
                      const json::object& publicMetadata) {
  const json::value* level = info.if_contains("baseLevel");
  if (level == nullptr || !level->is_object()) return;
  const json::value* profile = info.if_contains("profile");
  const json::value* gender = profile != nullptr && profile->is_object() ? profile->as_object().if_contains("gender") : nullptr;
  const json::value* career = info.if_contains("career");
  json::object metadata{{"career", career != nullptr && career->is_string() ? *career : json::value("")},
                        {"gender", gender != nullptr && gender->is_int64() ? *gender : json::value(0)}};
  const json::object& levelObject = level->as_object();
  const json::value* value = levelObject.if_contains("level");
  const json::value* exp = levelObject.if_contains("exp");
  const std::int64_t score = value != nullptr && value->is_int64() ? value->as_int64() : 0;
  const std::int64_t subscore = exp != nullptr && exp->is_int64() ? exp->as_int64() : 0;
  const gs::LeaderboardRecord written =
      gs::AdminWriteBoardRecord(server, kPlayerLevelBoard, gs::LeaderboardSortOrder::Descending,
                                gs::LeaderboardOperator::Set, true, userId, score, subscore, json::serialize(metadata));
  // The board's leader stands as the statues' player.
  if (written.Rank != 1) return;
  const AreaDocument top{std::string(StorageDocuments::kConfigs), std::string(StorageDocuments::kTopLeaderboards), ""};
  // Read first and then changed, so the leaders of other boards in the same document stay.
  json::object leaders = ReadDocument(server, top);
  leaders[kPlayerLevelBoard] = json::object{
      {"score", written.Score}, {"userId", userId}, {"username", written.Username}, {"playerMetadata", publicMetadata}};
  WritePublicDocument(server, top, leaders);
}

json::object ParseObject(const std::string& text, json::storage_ptr storage = {}) {
  // Text that is not valid JSON, or not an object, gives an empty object rather than an error, so
  // a caller cannot tell it from a stored {}.
  boost::system::error_code error;
  json::value value = json::parse(text, error, std::move(storage));
  if (error || !value.is_object()) return {};
  return std::move(value.as_object());
}

}  // namespace

bool FlagMember(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_bool() && value->as_bool();
}

// Checks that the count can be taken and returns the entry inside info for TakeItem to change. The
// reference holds only until items gains or loses members, as that can move its entries. Lock and
// rent belong to the whole entry, so they block every unit of it.
json::object& FreeHeldItem(json::object& info, const std::string& itemId, std::int64_t count) {
  json::value* owned = ObjectMember(info, "items").if_contains(itemId);
  if (!owned || !owned->is_object() || IntMember(owned->as_object(), "amount") < count) {
    throw Refusal(ReplyCode::NotEnough, "Too few " + itemId + " held");
  }
  json::object& item = owned->as_object();
  if (FlagMember(item, "isLocked")) throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " is locked");
  // The date 0001-01-01 parses to a negative number and so counts as not rented, like a missing or
  // unreadable time.
  const std::optional<std::int64_t> rentEnd = ParseTime(item, "rentEndAt");
  if (rentEnd && *rentEnd > 0) throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " is rented");
  return item;
}

// Checks nothing itself, so FreeHeldItem has to come first. Taking 3 of 5 leaves an amount of 2,
// and an entry taken down to 0 stays in the items. finalItems gets a copy of the entry with the
// amount left.
void TakeItem(json::object& item, const std::string& itemId, std::int64_t count, json::object& finalItems) {
  item["amount"] = IntMember(item, "amount") - count;
  finalItems[itemId] = item;
}

// Gives Unix seconds. Nullopt stands alike for missing, not a text and unparsable; the caller
// decides what that means, such as a reset that is due in ApplyDailyReset.
std::optional<std::int64_t> ParseTime(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  if (!member || !member->is_string()) return std::nullopt;
  const std::optional<lv::DateTimeOffset> time = lv::DateTimeOffset::TryParse(std::string(member->as_string()));
  if (!time) return std::nullopt;
  return time->ToUnixTimeSeconds();
}

std::shared_ptr<const std::string> PlayerRecords::FindStored(const std::string& userId) const {
  // An empty owner means the world's own objects, as SystemObject uses it, so an empty user id
  // must not reach the storage.
  if (userId.empty()) return nullptr;
  const gs::StorageObjectId id{std::string(kCollection), std::string(kPlayerInfoKey), userId, ""};
  return gs::AdminReadAccountStoredText(server_, id).value;
}

json::object PlayerRecords::Parse(const std::string& stored) { return ParseObject(stored); }

std::optional<json::object> PlayerRecords::Find(const std::string& userId) const {
  const std::shared_ptr<const std::string> stored = FindStored(userId);
  if (!stored) return std::nullopt;
  return ParseObject(*stored);
}

json::object PlayerRecords::Read(const std::string& userId, json::storage_ptr storage) const {
  const std::shared_ptr<const std::string> stored = FindStored(userId);
  if (!stored) throw Refusal(ReplyCode::NotFound, "No such player");
  return ParseObject(*stored, std::move(storage));
}

// Stores the record first, then the metadata and the level record drawn from the same info, so
// that all three describe one state. The metadata is returned to spare the caller deriving it
// again.
json::object PlayerRecords::Write(const std::string& userId, const json::object& info, std::string* metadataText) {
  gs::StorageObjectWrite write;
  write.Collection = std::string(kCollection);
  write.Key = std::string(kPlayerInfoKey);
  // The owner may read the record but not write it; changes go through the server's admin calls.
  write.PermissionRead = gs::kStorageOwnerRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server_.AdminWriteStorage(userId, std::move(write), gs::JsonObjectText(info));
  json::object metadata = MetadataOf(info);
  gs::JsonObjectText text(metadata);
  server_.AdminSetMetadata(userId, text);
  // The text is moved out only after AdminSetMetadata has used it.
  if (metadataText != nullptr) *metadataText = std::move(text).Text();
  WriteLevelRecord(server_, userId, info, metadata);
  return metadata;
}

json::object PlayerRecords::Wallet(const std::string& userId) const {
  const std::shared_ptr<const std::string> wallet = gs::AdminReadWallet(server_, userId);
  if (!wallet) throw Refusal(ReplyCode::NotFound, "No such player");
  return ParseObject(*wallet);
}

void PlayerRecords::WriteWallet(const std::string& userId, const json::object& wallet) {
  server_.AdminSetWallet(userId, json::serialize(wallet));
}

// Builds the part of the record that others may see. kShown and the blocks after it name what is
// let through, so a member newly added to the record stays out of the metadata until it is named
// here.
json::object PlayerRecords::MetadataOf(const json::object& info) {
  constexpr std::string_view kShown[] = {"isGameMaster", "isCustomerService", "profile", "avatar", "marry", "club",
                                         "career",       "baseLevel"};
  // Kept where the record is, with room for every member it may get: the object is not grown
  // member by member.
  const json::storage_ptr& storage = info.storage();
  json::object metadata(std::size(kShown) + 4, storage);
  for (const std::string_view key : kShown) {
    if (const json::value* member = info.if_contains(key)) metadata.emplace(key, *member);
  }
  json::object stamina(storage);
  if (const json::value* own = info.if_contains("stamina"); own && own->is_object()) {
    stamina["capacity"] = IntMember(own->as_object(), "capacity");
  }
  metadata["stamina"] = std::move(stamina);
  // The VIP points, which others' profiles show as the VIP tier, and the skill log, whose public
  // looks (and the staff's own skills) other clients put on the player's character.
  if (const json::value* activities = info.if_contains("activities"); activities && activities->is_object()) {
    json::object activity({{"vipPoint", IntMember(activities->as_object(), "vipPoint")}}, storage);
    if (const json::value* skills = activities->as_object().if_contains("activeSkills"); skills && skills->is_object()) {
      activity["activeSkills"] = *skills;
    }
    metadata["activity"] = std::move(activity);
  }
  json::array finishes(storage);
  if (const json::value* quest = info.if_contains("quest"); quest && quest->is_object()) {
    if (const json::value* done = quest->as_object().if_contains("achievementFinishes"); done && done->is_object()) {
      for (const auto& entry : done->as_object()) finishes.emplace_back(entry.key());
    }
  }
  metadata["quest"] = json::object({{"achievementFinishes", std::move(finishes)}}, storage);
  // The public personality: the scores of the equipment and of the own room, added.
  const json::value* equipment = info.if_contains("equipmentPersonality");
  const json::value* room = info.if_contains("myRoomPersonality");
  if ((equipment && equipment->is_object()) || (room && room->is_object())) {
    json::object personality(storage);
    // A missing side adds 0: a social score of 3 from the equipment and 2 from the room shows as
    // 5.
    for (std::string_view key : {"realistic", "artistic", "enterprising", "social", "conventional", "investigative"}) {
      std::int64_t score = 0;
      if (equipment && equipment->is_object()) score += IntMember(equipment->as_object(), key);
      if (room && room->is_object()) score += IntMember(room->as_object(), key);
      personality[key] = score;
    }
    metadata["personality"] = std::move(personality);
  }
  return metadata;
}

json::object StoredObject(gs::LocalServer& server, const std::string& collection, const std::string& key,
                          const std::string& ownerId) {
  const std::vector<gs::StorageObject> found = server.AdminReadStorage({{collection, key, ownerId, ""}});
  return found.empty() ? json::object() : ParseObject(found.front().Value);
}

json::object SystemObject(gs::LocalServer& server, const std::string& collection, const std::string& key) {
  return StoredObject(server, collection, key, "");
}

void WriteSystemObject(gs::LocalServer& server, const std::string& collection, const std::string& key,
                       const json::object& value) {
  gs::StorageObjectWrite write;
  write.Collection = collection;
  write.Key = key;
  write.Value = json::serialize(value);
  write.PermissionRead = gs::kStoragePublicRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {write});
}

json::object& ObjectMember(json::object& object, std::string_view key) {
  // operator[] adds a null member for a missing key, and whatever is not an object is replaced, so
  // the reference is usable but a wrongly typed value is lost. Adding members to the outer object
  // afterwards can invalidate the reference.
  json::value& member = object[key];
  if (!member.is_object()) member = json::object();
  return member.as_object();
}

json::array& ArrayMember(json::object& object, std::string_view key) {
  json::value& member = object[key];
  if (!member.is_array()) member = json::array();
  return member.as_array();
}

std::int64_t IntMember(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  if (!member) return 0;
  // Whole numbers only: 5 held as signed or unsigned gives 5, while 5.0, "5", null and an unsigned
  // value above INT64_MAX give 0.
  if (const std::int64_t* number = member->if_int64()) return *number;
  if (const std::uint64_t* number = member->if_uint64(); number && *number <= INT64_MAX) {
    return static_cast<std::int64_t>(*number);
  }
  return 0;
}

std::string TextMember(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  return member && member->is_string() ? std::string(member->as_string()) : std::string();
}

std::string IsoTime(std::int64_t unixSeconds) {
  return lv::DateTimeOffset::FromUnixTimeSeconds(unixSeconds)
      .ToOffset(lv::TimeSpan::FromSeconds(static_cast<double>(kCalendarOffsetSeconds)))
      .ToIsoString();
}

std::int64_t CalendarDay(std::int64_t unixSeconds) {
  const std::int64_t local = unixSeconds + kCalendarOffsetSeconds;
  // Division rounds toward zero, so times before the epoch need the shift to round down: local -1
  // gives -kDaySeconds / kDaySeconds = -1, where plain division would put it in day 0.
  return local >= 0 ? local / kDaySeconds : (local - kDaySeconds + 1) / kDaySeconds;
}

std::int64_t CalendarSecondOfDay(std::int64_t unixSeconds) {
  return unixSeconds + kCalendarOffsetSeconds - CalendarDay(unixSeconds) * kDaySeconds;
}

int CalendarWeekday(std::int64_t unixSeconds) {
  // 0 is Sunday: day 0 gives 4 and day 3 gives 0. Adding 7 lifts the negative remainders of
  // earlier days: day -5 gives -1, then 6, a Saturday.
  return static_cast<int>(((CalendarDay(unixSeconds) + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

std::int64_t NextDailyReset(std::int64_t now) {
  // Strictly after now: at exactly midnight it gives the following midnight, so a reset just made
  // is not due again at once.
  return (CalendarDay(now) + 1) * kDaySeconds - kCalendarOffsetSeconds;
}

std::int64_t WeekStart(std::int64_t now) {
  const std::int64_t day = CalendarDay(now);
  // Day 0 (1970-01-01) was a Thursday: Monday is three days later.
  const std::int64_t weekday = ((day - 4) % 7 + 7) % 7;  // 0 Monday
  // Day 10, a Sunday, has weekday 6 and so belongs to the week that began on day 4. Taking the
  // offset off returns to Unix seconds.
  return (day - weekday) * kDaySeconds - kCalendarOffsetSeconds;
}

// Brings the daily parts of the record up to date. True means that info was changed and the caller
// has to store it. A missing or unreadable resetTimer counts as due.
bool ApplyDailyReset(json::object& info, std::int64_t now) {
  const std::optional<std::int64_t> resetAt = ParseTime(info, "resetTimer");
  if (resetAt && *resetAt > now) return false;
  json::object& counts = ObjectMember(info, "rewardCount");
  for (std::string_view counter : kDailyCounters) counts[counter] = 0;
  for (std::string_view list : kDailyLists) counts.erase(list);
  // The login boards may be claimed again.
  if (json::value* activity = info.if_contains("activities"); activity && activity->is_object()) {
    if (json::value* claims = activity->as_object().if_contains("dailyRewards"); claims && claims->is_object()) {
      for (auto& board : claims->as_object()) {
        if (!board.value().is_object()) continue;
        json::object& progress = board.value().as_object();
        progress["claimed"] = 0;
        // The weekly board's count starts again each Monday.
        if (board.key() == kWeeklyBoard && IntMember(progress, "weekStart") != WeekStart(now)) {
          // The stored week is compared, not the weekday, so a player who first returns on a
          // Wednesday still starts again at 0. A missing weekStart reads as 0 and so differs too.
          progress["number"] = 0;
          progress["weekStart"] = WeekStart(now);
        }
      }
    }
  }
  // Today's club donations and check-in.
  if (json::value* club = info.if_contains("club"); club && club->is_object()) {
    for (std::string_view counter : {"mintDonate", "moonDonate", "checkin"}) club->as_object()[counter] = 0;
  }
  // Counted from now and not from the old timer, so several missed days are made up by a single
  // reset.
  info["resetTimer"] = IsoTime(NextDailyReset(now));
  return true;
}

void AddToWallet(json::object& wallet, const Amounts& amounts) {
  for (const auto& [currency, amount] : amounts) wallet[currency] = AddAmounts(IntMember(wallet, currency), amount);
}

RewardSetRecord GiveRewards(json::object& info, json::object& wallet, const std::vector<RewardRecord>& rewards,
                            std::int64_t times) {
  // Currencies are summed first and put in the wallet together, so repeated entries show as one
  // change: 10 and 5 of the same currency with times 2 give 30.
  Amounts currencies;
  json::object gainedItems;
  json::object& items = ObjectMember(info, "items");
  for (const RewardRecord& reward : rewards) {
    if (reward.itemId.empty()) continue;
    const std::int64_t amount = MultiplyAmounts(reward.amount, times);
    // A zero or negative product is skipped, so a reward neither takes anything nor leaves an
    // entry of 0.
    if (amount <= 0) continue;
    if (reward.rewardClass == "currency") {
      currencies[reward.itemId] = AddAmounts(currencies[reward.itemId], amount);
    } else if (reward.rewardClass == "item") {
      // The record keeps the running total and the reply just this call's share: with 4 held and 3
      // given, owned says 7 and gained says 3.
      json::object& owned = ObjectMember(items, reward.itemId);
      owned["amount"] = AddAmounts(IntMember(owned, "amount"), amount);
      json::object& gained = ObjectMember(gainedItems, reward.itemId);
      gained["amount"] = AddAmounts(IntMember(gained, "amount"), amount);
    }
  }
  // Has to come before the reply is filled, because updatedWallet shows the wallet as it stands
  // then.
  AddToWallet(wallet, currencies);
  json::object change;
  for (const auto& [currency, amount] : currencies) change[currency] = amount;
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::items, std::move(gainedItems))
      .Give(&RewardSetRecord::updatedWallet, wallet)
      .Give(&RewardSetRecord::walletChangeSet, std::move(change));
  return rewardSet;
}

// Only describes a change: the wallet passed in must already hold it, since nothing is added here.
RewardSetRecord WalletChange(const json::object& wallet, json::object change) {
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::updatedWallet, wallet).Give(&RewardSetRecord::walletChangeSet, std::move(change));
  return rewardSet;
}

// These entries hold the amounts left, as TakeItem writes them, unlike the items of GiveRewards,
// which hold the amounts gained.
RewardSetRecord FinalItemsChange(json::object changed) {
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::finalItems, std::move(changed));
  return rewardSet;
}

RewardSetRecord GiveRewards(json::object& info, json::object& wallet, const json::array& rewards, std::int64_t times) {
  std::vector<RewardRecord> entries;
  entries.reserve(rewards.size());
  for (const json::value& entry : rewards) {
    if (!entry.is_object()) continue;
    const json::object& reward = entry.as_object();
    const json::value* kind = reward.if_contains("rewardClass");
    const json::value* id = reward.if_contains("itemId");
    // An entry without a text class or id is passed over and the rest are still given. A missing
    // amount becomes 0, which the other GiveRewards drops.
    if (!kind || !kind->is_string() || !id || !id->is_string()) continue;
    entries.push_back(RewardRecord{std::string(kind->as_string()), std::string(id->as_string()), IntMember(reward, "amount")});
  }
  return GiveRewards(info, wallet, entries, times);
}

void TakeFromWallet(json::object& wallet, const Amounts& price) {
  // The whole price is checked before any of it is taken, so a Refusal leaves the wallet as it
  // was. Subtracting a negative amount would add to the wallet, so that is refused as well.
  for (const auto& [currency, amount] : price) {
    if (amount < 0) throw Refusal(ReplyCode::BadRequest, "A price cannot be below 0");
    if (IntMember(wallet, currency) < amount) throw Refusal(ReplyCode::NotEnough, "Not enough " + currency);
  }
  for (const auto& [currency, amount] : price) wallet[currency] = IntMember(wallet, currency) - amount;
}

std::vector<std::string> RunningSkillIds(const json::object& info, std::int64_t now) {
  // The date-time the records write for "no time" (0001-01-01T00:00:00Z).
  constexpr std::int64_t kUnsetTime = -62135596800;
  std::vector<std::string> ids;
  const json::value* activities = info.if_contains("activities");
  const json::value* skills = activities && activities->is_object() ? activities->as_object().if_contains("activeSkills") : nullptr;
  if (skills == nullptr || !skills->is_object()) return ids;
  for (const auto& [key, entry] : skills->as_object()) {
    if (!entry.is_object()) continue;
    const json::object& log = entry.as_object();
    std::string skillId = TextMember(log, "skillId");
    if (skillId.empty()) skillId = std::string(key);
    const std::optional<std::int64_t> startAt = ParseTime(log, "effectStartAt");
    const std::optional<std::int64_t> endAt = ParseTime(log, "effectEndAt");
    // A missing or unreadable time does not hold a skill back: no start means already started, and
    // no end, or the unset date, means that it does not run out. The end is exclusive: with an end
    // at 100 the skill runs at 99 but not at 100.
    if (startAt && *startAt > now) continue;
    if (endAt && *endAt != kUnsetTime && *endAt <= now) continue;
    ids.push_back(std::move(skillId));
  }
  return ids;
}

}  // namespace Lumaville::Server
