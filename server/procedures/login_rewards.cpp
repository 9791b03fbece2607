// Login rewards and the main scene's start: the login boards' claims ("claim_daily_reward",
// "claim_weekly_reward", "claim_monthly_reward", "claim_online_reward", "claim_event_1year_reward":
// currencies and items; the event boards only while their section runs; the dice board "rwe00017"
// rolls its dice, event_games.cpp), the daily tarot
// ("draw_tarot").
#include <algorithm>
#include <cstdint>
#include <optional>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/login_reward_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/world_master_records.hpp"
#include "server/avatar_rules.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// The reward boards of the master data ("Static"/"DailyRewards", member "rewards").
constexpr const char* kRewardsKey = MasterTables::kDailyRewards;
// The main daily board, whose entries start again after the last.
constexpr const char* kMainDailyBoard = "rwd00001";

// The login board of that id whose "rewardFeature" is `feature`; NotFound otherwise.
DailyRewardBoardRecord LoginBoard(World& world, const std::string& boardId, std::string_view feature) {
  DailyRewardsRecord boards = MasterTable<DailyRewardsRecord>(world.Server(), kRewardsKey);
  DailyRewardBoardRecord* board = boards.rewards.Find(boardId);
  if (board == nullptr) throw Refusal(ReplyCode::NotFound, "No such login board");
  if (board->rewardFeature != feature) {
    throw Refusal(ReplyCode::NotFound, "The board is not a " + std::string(feature) + " login board");
  }
  return std::move(*board);
}

// The event boards ("rwe" ids) and the sections whose pages show them.
struct EventBoardSection {
  std::string_view boardId;
  std::int64_t section;
};
constexpr EventBoardSection kEventBoards[] = {
    {"rwe00005", 15}, {"rwe00006", 15}, {"rwe00013", 32}, {"rwe00015", 40},
    {"rwe00016", 41}, {"rwe00017", 49}, {"rwe00018", 60}, {"rwe00042", 42},
};
constexpr std::string_view kEventBoardPrefix = "rwe";

// Whether one of the board's sections has a row of "Static"/"EventDatas" running at `now` (listed
// in the event menu or not). Boards of no section never run.
bool IsEventBoardRunning(World& world, const std::string& boardId, std::int64_t now) {
  const EventBoardSection* found = nullptr;
  for (const EventBoardSection& board : kEventBoards) {
    if (boardId == board.boardId) found = &board;
  }
  if (found == nullptr) return false;
  return IsSectionRunning(world.Server(), found->section, now);
}

// A board of one gender is not the board of a player of the other gender (by the profile's
// gender, which the client picks the board by): one player cannot claim both boards of a section.
void RequireBoardOfCallersGender(const DailyRewardBoardRecord& board, const json::object& info) {
  if (board.gender != "male" && board.gender != "female") return;
  const json::value* profile = info.if_contains("profile");
  const json::value* gender = profile && profile->is_object() ? profile->as_object().if_contains("gender") : nullptr;
  const std::string own = gender != nullptr ? AvatarGenderName(*gender) : std::string();
  if (!own.empty() && own != board.gender) throw Refusal(ReplyCode::Forbidden, "The board is not for the caller's gender");
}

void RequireRunningIfEventBoard(World& world, const std::string& boardId, std::int64_t now) {
  if (boardId.rfind(kEventBoardPrefix, 0) != 0) return;
  if (!IsEventBoardRunning(world, boardId, now)) throw Refusal(ReplyCode::Forbidden, "The board's event is not running");
}

// The caller's played seconds of today: the larger of the saved played time ("game"/"game",
// when saved since the last daily reset) and the seconds the caller has been connected since its
// session's start (counted from today's start).
std::int64_t PlayedSecondsToday(const Call& call) {
  const std::int64_t dayStart = NextDailyReset(call.now) - 86400;
  std::int64_t saved = 0;
  const json::object save = StoredObject(call.world.Server(), "game", "game", call.userId);
  const std::optional<std::int64_t> savedAt = ParseTime(save, "lastPlayedTimeUpdate");
  if (savedAt && *savedAt >= dayStart) saved = IntMember(save, "playedTimeInSeconds");
  std::int64_t connected = 0;
  const std::optional<std::int64_t> start = call.world.GameStartOf(call.userId);
  const std::vector<std::string> online = call.world.Server().OnlineUserIds();
  if (start && std::find(online.begin(), online.end(), call.userId) != online.end()) {
    connected = call.now - std::max(*start, dayStart);
  }
  return std::max(saved, connected);
}

// The online board's claim: the entry at the caller's claimed count of today, in order, whose
// time the played seconds of today reach; Claimed + 1.
CommonResponseRecord ClaimOnlineBoard(const Call& call, const ClaimDailyRewardRequest& request) {
  const std::string& boardId = Required(request.boardId, "boardId");
  const std::string& rewardId = Required(request.rewardId, "rewardId");
  const DailyRewardBoardRecord board = LoginBoard(call.world, boardId, "online");
  RequireRunningIfEventBoard(call.world, boardId, call.now);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& claims = ObjectMember(ObjectMember(info, "activities"), "dailyRewards");
  json::object& progress = ObjectMember(claims, boardId);
  const std::int64_t claimed = IntMember(progress, "claimed");
  if (claimed < 0 || claimed >= static_cast<std::int64_t>(board.entries.size())) {
    throw Refusal(ReplyCode::AlreadyDone, "Every online reward of today is claimed");
  }
  const DailyRewardEntryRecord& next = board.entries[static_cast<std::size_t>(claimed)];
  if (next.rewardId != rewardId) throw Refusal(ReplyCode::Forbidden, "The reward is not the board's next one");
  if (PlayedSecondsToday(call) < next.time) throw Refusal(ReplyCode::Forbidden, "Not played long enough today");
  progress["claimed"] = claimed + 1;
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, next.rewards, 1);
  rewardSet.Give(&RewardSetRecord::dailyRewards, claims);
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace

// The claim of a login board's next entry, once between two daily resets: the entry at the board's
// Number (the main daily board wraps round, the others end), its rewards, Number + 1, Claimed 1.
// The weekly board's Number starts again each Monday. An event board only while its section runs.
// Answers {playerInfo, rewardSet}.
CommonResponseRecord ClaimLoginBoard(const Call& call, const ClaimDailyRewardRequest& request,
                                     std::string_view feature) {
  const std::string& boardId = Required(request.boardId, "boardId");
  const std::string& rewardId = Required(request.rewardId, "rewardId");
  const DailyRewardBoardRecord board = LoginBoard(call.world, boardId, feature);
  RequireRunningIfEventBoard(call.world, boardId, call.now);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  RequireBoardOfCallersGender(board, info);
  ApplyDailyReset(info, call.now);
  json::object& activity = ObjectMember(info, "activities");
  json::object& claims = ObjectMember(activity, "dailyRewards");
  json::object& progress = ObjectMember(claims, boardId);
  if (feature == "weekly") {
    const std::int64_t week = WeekStart(call.now);
    if (IntMember(progress, "weekStart") != week) {
      progress["number"] = 0;
      progress["weekStart"] = week;
    }
  }
  const std::int64_t number = IntMember(progress, "number");
  if (IntMember(progress, "claimed") > 0) {
    throw Refusal(ReplyCode::AlreadyDone, "The board was claimed since the last daily reset");
  }
  const std::int64_t size = static_cast<std::int64_t>(board.entries.size());
  if (size == 0 || number < 0) throw Refusal(ReplyCode::NotFound, "The board has no reward");
  const bool wraps = boardId == kMainDailyBoard;
  if (!wraps && number >= size) throw Refusal(ReplyCode::NotFound, "The board has no reward left");
  const DailyRewardEntryRecord& next = board.entries[static_cast<std::size_t>(number % size)];
  if (next.rewardId != rewardId) throw Refusal(ReplyCode::Forbidden, "The reward is not the board's next one");
  progress["number"] = number + 1;
  progress["claimed"] = 1;
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, next.rewards, 1);
  rewardSet.Give(&RewardSetRecord::dailyRewards, claims);
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

CommonResponseRecord ClaimLoginBoard(const Call& call, std::string_view feature) {
  return ClaimLoginBoard(call, PayloadAs<ClaimDailyRewardRequest>(call), feature);
}

namespace {

CommonResponseRecord ClaimDailyReward(const Call& call, const ClaimDailyRewardRequest& request) {
  return ClaimLoginBoard(call, request, "daily");
}
CommonResponseRecord ClaimWeeklyReward(const Call& call, const ClaimDailyRewardRequest& request) {
  return ClaimLoginBoard(call, request, "weekly");
}
CommonResponseRecord ClaimMonthlyReward(const Call& call, const ClaimDailyRewardRequest& request) {
  return ClaimLoginBoard(call, request, "monthly");
}
// The dice board's roll shares the event board's claim (its answer adds the roll's value).
Event1YearRewardResponseRecord ClaimEvent1YearReward(const Call& call, const ClaimDailyRewardRequest& request) {
  if (request.boardId == "rwe00017") return RollEventDice(call);
  CommonResponseRecord claimed = ClaimLoginBoard(call, request, "event_1year");
  Event1YearRewardResponseRecord answer;
  answer.playerInfo = std::move(*claimed.playerInfo);
  answer.rewardSet = WriteRewardSet(*claimed.rewardSet);
  return answer;
}

// "draw_tarot" {}: once a game day ("rewardCount"."drawTarot" 0), a card of the world's tarot at
// random: its skill started in the caller's skill log for the skill's duration (until the next
// daily reset without one) and one unit of the card's item in the bag, so the draw shows what it
// gave. Answers {tarotCardId, rewardSet, playerInfo}.
TarotDrawResponseRecord DrawTarot(const Call& call, const EmptyPayload&) {
  const std::vector<TarotCard>& cards = call.world.Rules().tarotCards;
  if (cards.empty()) throw Refusal(ReplyCode::NotFound, "The world has no tarot cards");
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& counts = ObjectMember(info, "rewardCount");
  if (IntMember(counts, "drawTarot") > 0) throw Refusal(ReplyCode::AlreadyDone, "The tarot was drawn today");
  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now));
  std::uniform_int_distribution<std::size_t> pick(0, cards.size() - 1);
  const TarotCard& card = cards[pick(random)];
  const std::string& skillId = card.skillId;
  const SkillsRecord skills = MasterTable<SkillsRecord>(call.world.Server(), MasterTables::kSkills);
  const SkillRecord* skill = skills.Find(skillId);
  const std::int64_t duration = skill ? skill->duration : 0;
  const std::int64_t endAt = duration > 0 ? call.now + duration : NextDailyReset(call.now);
  json::object& log = ObjectMember(ObjectMember(info, "activities"), "activeSkills");
  log[skillId] = json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(call.now)}, {"effectEndAt", IsoTime(endAt)}};
  counts["drawTarot"] = 1;
  json::object wallet = records.Wallet(call.userId);
  json::array gifts;
  const std::string& itemId = card.itemId;
  if (!itemId.empty()) gifts.push_back(json::object{{"rewardClass", "item"}, {"itemId", itemId}, {"amount", 1}});
  RewardSetRecord rewardSet = GiveRewards(info, wallet, gifts, 1);
  if (!itemId.empty())
    rewardSet.DocumentOf(&RewardSetRecord::finalItems)[itemId] = ObjectMember(ObjectMember(info, "items"), itemId);
  records.Write(call.userId, info);
  return TarotDrawResponseRecord{card.id, WriteRewardSet(rewardSet), std::move(info)};
}

}  // namespace

void AddLoginRewardFeature(World& world) {
  AddProcedure<ProcedureId::RpcDailyLogin>(world, &ClaimDailyReward);
  AddProcedure<ProcedureId::RpcWeeklyLogin>(world, &ClaimWeeklyReward);
  AddProcedure<ProcedureId::RpcMonthlyLogin>(world, &ClaimMonthlyReward);
  AddProcedure<ProcedureId::RpcOnlineLogin>(world, &ClaimOnlineBoard, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcEvent1YearLogin>(world, &ClaimEvent1YearReward, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcTarotDraw>(world, &DrawTarot);
}

}  // namespace Lumaville::Server
