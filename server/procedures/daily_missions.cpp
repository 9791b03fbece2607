// The daily-mission boards of "Static"/"DailyMissions" (missions with the board's category id, and
// milestones whose "assert" names the board and the points needed):
// - The boards are assigned on the first request of each game day (00:00 +07:00): the general
//   "daily_mission", the Halloween "daily_mission_halloween" and the event boards
//   "daily_mission_wonderland2503" and "daily_mission_detective2505" always, the rising-star
//   "daily_mission_risingstar" board only while the access skill of pack "dailymss001" runs
//   (the pack's special condition names it); player.dailyMission.appearPerDay missions by weight,
//   no mission twice; the day's submissions start again, the points stay.
// - "daily_mission_submit_v2" {missionId, categoryId} (1121): a mission of today's board, not
//   submitted, with submissions left (player.dailyMission.submitLimit, plus the running skills'
//   daily-mission capacity on the general and Halloween boards) and its items held and free: the
//   items taken, the rewards given (points of the class "daily_mission" onto the board they name),
//   the id added to "claimed".
// - "daily_mission_reward_claim_v2" {rewardId, categoryId} (1122): a milestone of that board with
//   "point" >= its amount > "rewardBar": its rewards, "rewardBar" = the amount; the last milestone
//   keeps the points above it and sets "rewardBar" to 0.
// - "daily_mission_reroll_v2" {missionId, categoryId} (1123): a mission of the board, not
//   submitted, for player.dailyMission.rerollCost moon: replaced in place by a mission of the
//   board's category not on the board -> {playerInfo, rewardSet, rewards, newMissionId}.
// The others answer {playerInfo, rewardSet}; the reward set carries the changed board under
// "dailyMissions". A refusal changes nothing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/daily_mission_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/amounts.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

constexpr const char* kGeneralBoard = "daily_mission";
constexpr const char* kPremiumBoard = "daily_mission_risingstar";
constexpr const char* kHalloweenBoard = "daily_mission_halloween";
// The event boards the event pages show.
constexpr const char* kEventBoards[] = {"daily_mission_wonderland2503", "daily_mission_detective2505"};
// Used only as the lookup key into the package conditions; the skill that opens the rising-star
// board is the value of that condition, so a change of skill is made in the rules and not here.
constexpr const char* kPremiumPack = "dailymss001";
// Same text as kGeneralBoard but another role: this is compared with "rewardClass", while the
// board a point reward or milestone belongs to stands in its "itemId".
constexpr const char* kPointClass = "daily_mission";

// A copy of one stored prototype. An empty itemId or an amount of 0 or less means that submitting
// the mission takes no items.
struct Mission {
  std::string id;
  std::string itemId;
  std::int64_t amount = 0;
  std::int64_t weight = 0;
  json::array rewards;
};

// The amount is the number of points needed. The position in Board::milestones matters too, since
// ClaimMilestone treats the last one as the end of the round.
struct Milestone {
  std::string rewardId;
  std::int64_t amount = 0;
  json::array rewards;
};

// The board's missions and milestones in stored order.
struct Board {
  std::vector<Mission> missions;
  std::vector<Milestone> milestones;
  // The pointer leads into this board's own vector, so it is valid only while the Board lives and
  // its missions are not changed.
  const Mission* Find(const std::string& id) const {
    for (const Mission& mission : missions) {
      if (mission.id == id) return &mission;
    }
    return nullptr;
  }
};

// Builds an owned copy of one category by filtering the whole stored table, so callers can keep
// pointers into it without holding the JSON. A category that matches nothing gives an empty board
// rather than an error.
Board BoardOf(gs::LocalServer& server, const std::string& categoryId) {
  Board board;
  const json::object stored = SystemObject(server, StorageDocuments::kStatic, MasterTables::kDailyMissions);
  if (const json::value* prototypes = stored.if_contains("prototypes"); prototypes && prototypes->is_object()) {
    for (const auto& [key, entry] : prototypes->as_object()) {
      if (!entry.is_object() || TextMember(entry.as_object(), "categoryId") != categoryId) continue;
      const json::object& prototype = entry.as_object();
      Mission mission;
      mission.id = TextMember(prototype, "id");
      // An entry without its own id goes by its key in the table, and the same rule is used for
      // the milestones below. The id ends up in the player's "missionIds", so it must stay the
      // same between requests.
      if (mission.id.empty()) mission.id = std::string(key);
      if (const json::value* cost = prototype.if_contains("cost"); cost && cost->is_object()) {
        mission.itemId = TextMember(cost->as_object(), "itemId");
        mission.amount = IntMember(cost->as_object(), "amount");
      }
      // Negative weights become 0 here, but 0 does not shut a mission out: PickMissions counts
      // each weight as at least 1.
      mission.weight = std::max<std::int64_t>(IntMember(prototype, "weight"), 0);
      if (const json::value* rewards = prototype.if_contains("rewards"); rewards && rewards->is_array()) {
        mission.rewards = rewards->as_array();
      }
      board.missions.push_back(std::move(mission));
    }
  }
  if (const json::value* rewards = stored.if_contains("reward"); rewards && rewards->is_object()) {
    for (const auto& [key, entry] : rewards->as_object()) {
      if (!entry.is_object()) continue;
      const json::object& reward = entry.as_object();
      const json::value* condition = reward.if_contains("assert");
      if (!condition || !condition->is_object()) continue;
      const json::object& need = condition->as_object();
      // Both parts must match: the class alone would bring in the milestones of the other boards,
      // which share it.
      if (TextMember(need, "rewardClass") != kPointClass || TextMember(need, "itemId") != categoryId) continue;
      Milestone milestone{TextMember(reward, "rewardId"), IntMember(need, "amount"), json::array()};
      if (milestone.rewardId.empty()) milestone.rewardId = std::string(key);
      if (const json::value* list = reward.if_contains("rewards"); list && list->is_array()) milestone.rewards = list->as_array();
      // Nothing is sorted by amount, so the order in the stored table decides which milestone
      // counts as the last.
      board.milestones.push_back(std::move(milestone));
    }
  }
  return board;
}

// The daily-mission section of the server config. It is a different thing from World::Rules(),
// which PremiumSkill and MissionCap read.
DailyMissionConfig Rules(gs::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).player.dailyMission;
}

// The access skill of the rising-star board (the pack's special condition), "" when none.
std::string PremiumSkill(const World& world) {
  const auto found = world.Rules().packageConditions.find(kPremiumPack);
  // Any other type of condition holds a value that is not taken as a skill. The empty result makes
  // RunsSkill answer false, and the rising-star board is then removed.
  if (found == world.Rules().packageConditions.end() || found->second.type != PackageConditionType::WhileSkillNotActive) return {};
  return found->second.value;
}

// The key may be a skill id or an effect id, so another running skill with the same effect opens
// the board as well.
bool RunsSkill(World& world, const json::object& info, const std::string& key, std::int64_t now) {
  // Without this check an empty key would match a running skill whose effectId is empty.
  if (key.empty()) return false;
  const SkillsRecord skills = MasterTable<SkillsRecord>(world.Server(), MasterTables::kSkills);
  for (const std::string& id : RunningSkillIds(info, now)) {
    if (id == key) return true;
    // A running id that is no longer in the master table can still match by its id above, but has
    // no effect to compare.
    const SkillRecord* skill = skills.Find(id);
    if (skill && skill->effectId == key) return true;
  }
  return false;
}

// Picks `count` missions by weight, none twice, none of `excluded`.
std::vector<std::string> PickMissions(const Board& board, std::int64_t count, const std::vector<std::string>& excluded,
                                      std::mt19937_64& random) {
  // Pointers into board.missions, which stays unchanged during the call; only this list shrinks,
  // which is what prevents a second pick of the same mission.
  std::vector<const Mission*> left;
  for (const Mission& mission : board.missions) {
    if (std::find(excluded.begin(), excluded.end(), mission.id) == excluded.end()) left.push_back(&mission);
  }
  std::vector<std::string> picked;
  // The result is shorter than asked when the missions run out, and empty for a count of 0 or
  // less. Callers must not assume `count` entries.
  while (count-- > 0 && !left.empty()) {
    // The total is worked out anew in each round because the mission just picked has left the
    // list.
    std::int64_t total = 0;
    for (const Mission* mission : left) total += std::max<std::int64_t>(mission->weight, 1);
    std::uniform_int_distribution<std::int64_t> roll(0, total - 1);
    std::int64_t at = roll(random);
    std::size_t index = 0;
    // Walks the weights until the roll is used up. With weights 3, 0 and 2, counted as 3, 1 and 2,
    // the roll is 0 to 5: 0 to 2 pick the first, 3 the second, 4 and 5 the third. The loop stops
    // before the last entry, which takes whatever remains, so the index stays in range.
    for (; index + 1 < left.size(); ++index) {
      at -= std::max<std::int64_t>(left[index]->weight, 1);
      if (at < 0) break;
    }
    picked.push_back(left[index]->id);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return picked;
}

// The seed depends only on the arguments, so within one build the same caller, text and time give
// the same draw. RerollMission adds the mission id to the category, so that rerolls of two
// missions at the same time do not share a seed.
std::mt19937_64 RandomFor(const std::string& userId, const std::string& categoryId, std::int64_t now) {
  return std::mt19937_64(std::hash<std::string>{}(userId + "/" + categoryId) ^ static_cast<std::uint64_t>(now));
}

void AssignBoard(World& world, const std::string& userId, json::object& boards, const std::string& categoryId,
                 std::int64_t appearPerDay, std::int64_t now) {
  json::object& record = ObjectMember(boards, categoryId);
  const std::optional<std::int64_t> until = ParseTime(record, "assignedUntil");
  // The day ends exactly at "assignedUntil": at that very time the board is drawn again. A time
  // that does not parse counts as expired. Until then the call changes nothing on the board, so it
  // can be repeated on each request.
  if (until && *until > now) return;
  const Board board = BoardOf(world.Server(), categoryId);
  std::mt19937_64 random = RandomFor(userId, categoryId, now);
  json::array ids;
  // A category without missions stores an empty list and still gets its "assignedUntil", so
  // missions added to the table later appear only after the next reset.
  for (std::string& id : PickMissions(board, appearPerDay, {}, random)) ids.emplace_back(std::move(id));
  record["categoryId"] = categoryId;
  record["missionIds"] = std::move(ids);
  record["claimed"] = json::array();
  // Read and written back, unlike "missionIds" and "claimed", which start empty. The bar has to
  // travel with the points: with 70 points and a bar of 60, clearing only the bar would let the
  // milestone of 60 be claimed again the next day.
  record["point"] = IntMember(record, "point");
  record["rewardBar"] = IntMember(record, "rewardBar");
  record["assignedUntil"] = IsoTime(NextDailyReset(now));
}

// Entries that are not strings become "" instead of being skipped. This keeps positions equal to
// those in the stored array, which RerollMission relies on when it writes back by index, and keeps
// the size of "claimed" equal to the number of stored submissions.
std::vector<std::string> Texts(const json::object& record, std::string_view key) {
  std::vector<std::string> texts;
  if (const json::value* list = record.if_contains(key); list && list->is_array()) {
    for (const json::value& entry : list->as_array()) texts.push_back(entry.is_string() ? std::string(entry.as_string()) : "");
  }
  return texts;
}

// Today's board record of the caller, assigned first; Refusal NotFound without one.
json::object& TodaysBoard(const Call& call, json::object& info, const std::string& categoryId) {
  // Must come before the lookup, so that yesterday's missions are replaced before a procedure
  // checks against them. The assignment changes only the caller's `info`; if the procedure then
  // refuses, the new boards are not stored and the next request draws them again.
  AssignDailyMissions(call.world, call.userId, info, call.now);
  json::object& boards = ObjectMember(ObjectMember(info, "activities"), "dailyMissions");
  json::value* record = boards.if_contains(categoryId);
  // Also the answer for the rising-star board when its skill is not running, since the assignment
  // has just erased it.
  if (record == nullptr || !record->is_object()) throw Refusal(ReplyCode::NotFound, "No daily-mission board " + categoryId);
  // The reference leads into `info`. It must not be used after `info` is moved, or after boards
  // are added or erased.
  return record->as_object();
}

// The running skills' daily-mission capacity.
std::int64_t MissionCap(World& world, const json::object& info, std::int64_t now) {
  // Sums the values of running skills whose effect is listed in dailyMissionCapEffects. The sum is
  // kept as a double and cut to a whole number once at the end, so 1.5 and 1.5 would add 3
  // submissions, not 2.
  const SkillsRecord skills = MasterTable<SkillsRecord>(world.Server(), MasterTables::kSkills);
  double cap = 0;
  for (const std::string& id : RunningSkillIds(info, now)) {
    const SkillRecord* skill = skills.Find(id);
    if (skill && world.Rules().dailyMissionCapEffects.count(skill->effectId) != 0) cap += skill->value;
  }
  return static_cast<std::int64_t>(cap);
}

// The answer type is a parameter because a reroll returns a record with one more field. Callers
// store `info` first and then move it in here.
template <class Answer = CommonResponseRecord>
Answer MissionAnswer(json::object info, RewardSetRecord rewardSet, const std::string& categoryId) {
  const json::object& boards = ObjectMember(ObjectMember(info, "activities"), "dailyMissions");
  // The board is copied into the reward set before `info` is moved into the answer; the other way
  // round there would be nothing left to copy.
  if (const json::value* record = boards.if_contains(categoryId))
    rewardSet.DocumentOf(&RewardSetRecord::dailyMissions)[categoryId] = *record;
  Answer answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  return answer;
}

// "daily_mission_submit_v2" {missionId, categoryId}.
CommonResponseRecord SubmitMission(const Call& call, const DailyMissionSubmitRequest& request) {
  // All work is done on copies of the player's info and wallet, which are written only at the end,
  // so an exception at any step before that leaves the stored records as they were.
  const std::string& missionId = Required(request.missionId, "missionId");
  const std::string& categoryId = Required(request.categoryId, "categoryId");
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& record = TodaysBoard(call, info, categoryId);
  const std::vector<std::string> ids = Texts(record, "missionIds");
  if (std::find(ids.begin(), ids.end(), missionId) == ids.end()) {
    throw Refusal(ReplyCode::NotFound, "The mission " + missionId + " is not on today's board");
  }
  const std::vector<std::string> claimed = Texts(record, "claimed");
  if (std::find(claimed.begin(), claimed.end(), missionId) != claimed.end()) {
    throw Refusal(ReplyCode::AlreadyDone, "The mission " + missionId + " was submitted today");
  }
  const DailyMissionConfig config = Rules(call.world.Server());
  std::int64_t limit = config.submitLimit;
  if (categoryId == kGeneralBoard || categoryId == kHalloweenBoard) limit += MissionCap(call.world, info, call.now);
  // "claimed" is emptied by the daily assignment, so its size is today's count. With a submitLimit
  // of 3 and a capacity of 2 the limit is 5: with 4 claimed one more passes, with 5 it is refused.
  if (static_cast<std::int64_t>(claimed.size()) >= limit) throw Refusal(ReplyCode::LimitReached, "No submissions left today");
  const Board board = BoardOf(call.world.Server(), categoryId);
  const Mission* mission = board.Find(missionId);
  // The board keeps only ids, so a mission drawn earlier today may since have left the table. This
  // is checked before any item is taken.
  if (mission == nullptr) throw Refusal(ReplyCode::NotFound, "The mission " + missionId + " is not in the master data");

  json::object finalItems;
  if (!mission->itemId.empty() && mission->amount > 0) {
    // The items are taken before the rewards are given, so a mission cannot be paid for with its
    // own reward.
    TakeItem(FreeHeldItem(info, mission->itemId, mission->amount), mission->itemId, mission->amount, finalItems);
  }
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, mission->rewards);
  // The points onto the boards they name (the record is looked up again: the rewards may add to it).
  json::object& boards = ObjectMember(ObjectMember(info, "activities"), "dailyMissions");
  for (const json::value& entry : mission->rewards) {
    if (!entry.is_object() || TextMember(entry.as_object(), "rewardClass") != kPointClass) continue;
    const std::string target = TextMember(entry.as_object(), "itemId");
    // A point reward without a board name counts for the board being submitted to. Points for a
    // board the player does not have, such as the rising-star board without its skill, are
    // dropped: creating a bare record here would give a board without missions.
    json::value* onto = boards.if_contains(target.empty() ? categoryId : target);
    if (onto == nullptr || !onto->is_object()) continue;
    onto->as_object()["point"] = AddAmounts(IntMember(onto->as_object(), "point"), IntMember(entry.as_object(), "amount"));
  }
  // TodaysBoard has made sure that this board exists. The id is stored in the same write as the
  // rewards, so a repeated submission meets the AlreadyDone check above.
  ArrayMember(boards.at(categoryId).as_object(), "claimed").emplace_back(missionId);
  for (auto& [itemId, item] : finalItems) rewardSet.DocumentOf(&RewardSetRecord::finalItems)[itemId] = item;
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return MissionAnswer(std::move(info), std::move(rewardSet), categoryId);
}

// "daily_mission_reward_claim_v2" {rewardId, categoryId}.
CommonResponseRecord ClaimMilestone(const Call& call, const DailyMissionClaimRewardRequest& request) {
  const std::string& rewardId = Required(request.rewardId, "rewardId");
  const std::string& categoryId = Required(request.categoryId, "categoryId");
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& record = TodaysBoard(call, info, categoryId);
  const Board board = BoardOf(call.world.Server(), categoryId);
  const auto found = std::find_if(board.milestones.begin(), board.milestones.end(),
                                  [&rewardId](const Milestone& m) { return m.rewardId == rewardId; });
  if (found == board.milestones.end()) throw Refusal(ReplyCode::NotFound, "The board " + categoryId + " has no milestone " + rewardId);
  // "rewardBar" holds the amount of the milestone claimed last in this round. Points are not spent
  // until the final milestone, so the bar alone tells what has been claimed.
  const std::int64_t point = IntMember(record, "point");
  const std::int64_t bar = IntMember(record, "rewardBar");
  // Compares amounts, not ids: once the milestone of 60 is claimed, one of 30 is refused as well.
  // It is tested before the points, so a claimed milestone answers AlreadyDone and not NotEnough.
  if (found->amount <= bar) throw Refusal(ReplyCode::AlreadyDone, "The milestone " + rewardId + " is claimed");
  if (point < found->amount) throw Refusal(ReplyCode::NotEnough, "Too few points for " + rewardId);
  // The last milestone in stored order closes the round. With 130 points and a last milestone of
  // 100, 30 points remain, the bar returns to 0 and the earlier milestones can be claimed again.
  if (found + 1 == board.milestones.end()) {
    record["point"] = point - found->amount;
    record["rewardBar"] = 0;
  } else {
    record["rewardBar"] = found->amount;
  }
  json::object wallet = records.Wallet(call.userId);
  // `record` is updated before this call and not touched after it, because giving rewards may
  // change `info` and leave the reference stale.
  RewardSetRecord rewardSet = GiveRewards(info, wallet, found->rewards);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return MissionAnswer(std::move(info), std::move(rewardSet), categoryId);
}

// "daily_mission_reroll_v2" {missionId, categoryId}.
DailyMissionRerollResponseRecord RerollMission(const Call& call, const DailyMissionRerollRequest& request) {
  const std::string& missionId = Required(request.missionId, "missionId");
  const std::string& categoryId = Required(request.categoryId, "categoryId");
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& record = TodaysBoard(call, info, categoryId);
  const std::vector<std::string> ids = Texts(record, "missionIds");
  const auto at = std::find(ids.begin(), ids.end(), missionId);
  if (at == ids.end()) throw Refusal(ReplyCode::NotFound, "The mission " + missionId + " is not on today's board");
  const std::vector<std::string> claimed = Texts(record, "claimed");
  if (std::find(claimed.begin(), claimed.end(), missionId) != claimed.end()) {
    throw Refusal(ReplyCode::AlreadyDone, "The mission " + missionId + " was submitted today");
  }
  const Board board = BoardOf(call.world.Server(), categoryId);
  std::mt19937_64 random = RandomFor(call.userId, categoryId + missionId, call.now);
  // The whole board is excluded, including the mission being replaced, so the result is neither
  // the same mission nor a duplicate. A mission rerolled away earlier is no longer on the board
  // and may come back.
  const std::vector<std::string> picked = PickMissions(board, 1, ids, random);
  // Refused before the wallet is touched, so the caller does not pay for a reroll without a
  // result.
  if (picked.empty()) throw Refusal(ReplyCode::NotFound, "The board " + categoryId + " has no other mission");
  json::object wallet = records.Wallet(call.userId);
  // A negative cost in the config is raised to 0, otherwise the reroll would add moon to the
  // wallet.
  const std::int64_t cost = std::max<std::int64_t>(Rules(call.world.Server()).rerollCost, 0);
  TakeFromWallet(wallet, Amounts{{kMoon, cost}});
  // The index found in `ids` fits the stored array because Texts keeps positions. Replacing in
  // place leaves the other missions where they were.
  record["missionIds"].as_array()[static_cast<std::size_t>(at - ids.begin())] = json::string(picked.front());
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::items, json::object())
      .Give(&RewardSetRecord::updatedWallet, wallet)
      .Give(&RewardSetRecord::walletChangeSet, json::object{{kMoon, -cost}});
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  DailyMissionRerollResponseRecord answer =
      MissionAnswer<DailyMissionRerollResponseRecord>(std::move(info), std::move(rewardSet), categoryId);
  answer.newMissionId = picked.front();
  return answer;
}

}  // namespace

// Changes `info` only; storing it is left to the caller. Boards still within their day are left
// alone, so calling it on each request does not redraw them.
void AssignDailyMissions(World& world, const std::string& userId, json::object& info, std::int64_t now) {
  const std::int64_t appearPerDay = std::max<std::int64_t>(Rules(world.Server()).appearPerDay, 0);
  json::object& boards = ObjectMember(ObjectMember(info, "activities"), "dailyMissions");
  AssignBoard(world, userId, boards, kGeneralBoard, appearPerDay, now);
  AssignBoard(world, userId, boards, kHalloweenBoard, appearPerDay, now);
  for (const char* board : kEventBoards) AssignBoard(world, userId, boards, board, appearPerDay, now);
  // Checked on each call and not just at the reset, so the board comes and goes with the skill
  // during the day.
  if (RunsSkill(world, info, PremiumSkill(world), now)) {
    AssignBoard(world, userId, boards, kPremiumBoard, appearPerDay, now);
  } else {
    // The whole record goes, with its points, bar and claimed list. If the skill starts again
    // later, the board is drawn anew even on the same day.
    boards.erase(kPremiumBoard);
  }
}

// Notes the skills among a package's rewards as running, then refreshes the boards. As with
// AssignDailyMissions, the caller has to store `info`.
void StartPackageSkills(World& world, const std::string& userId, json::object& info, const std::vector<RewardRecord>& rewards,
                        std::int64_t now) {
  const bool hasSkill = std::any_of(rewards.begin(), rewards.end(),
                                   [](const RewardRecord& reward) { return reward.rewardClass == "skill" && !reward.itemId.empty(); });
  // Returns before the "activeSkills" member is looked up, so a package without skills leaves
  // `info` untouched.
  if (!hasSkill) return;
  bool started = false;
  const SkillsRecord skills = MasterTable<SkillsRecord>(world.Server(), MasterTables::kSkills);
  json::object& log = ObjectMember(ObjectMember(info, "activities"), "activeSkills");
  for (const RewardRecord& reward : rewards) {
    if (reward.rewardClass != "skill" || reward.itemId.empty()) continue;
    const SkillRecord* skill = skills.Find(reward.itemId);
    const std::int64_t duration = skill ? skill->duration : 0;
    // The duration is in the same unit as `now`: 600 from 1000 ends at 1600. A skill that is not
    // in the master table, or has no positive duration, runs until the next daily reset.
    const std::int64_t endAt = duration > 0 ? now + duration : NextDailyReset(now);
    // Replaces an entry the skill already has, so buying it again restarts the time from now
    // instead of adding to what was left.
    log[reward.itemId] = json::object{{"skillId", reward.itemId}, {"effectStartAt", IsoTime(now)}, {"effectEndAt", IsoTime(endAt)}};
    started = true;
  }
  // Comes after the skills are logged, so that a package with the access skill can bring the
  // rising-star board in the same request and not only in the next one.
  if (started) AssignDailyMissions(world, userId, info, now);
}

void AddDailyMissionFeature(World& world) {
  AddProcedure<ProcedureId::RpcDailyMissionSubmit>(world, SubmitMission, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcDailyMissionClaimReward>(world, ClaimMilestone, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcDailyMissionReroll>(world, RerollMission, ProcedureRun::Once);
}

}  // namespace Lumaville::Server
