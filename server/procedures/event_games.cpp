// The event games the world decides, each one request that changes the caller's records:
// - the treasure-hunt dice ("claim_event_1year_reward" for the board "rwe00017", request 1143): the
//   price of the feature "reward-event-1year-rwe00017" taken, a value 1-6, the position moved on the
//   loop of the board's entries, the landing entry's reward by how often it was claimed;
// - the Valentine bingo ("claim_event_valentine2025_reward", 1145): one draw point spent, one dealt
//   number not yet revealed revealed at random, each completed line of the dealt table granting its
//   row of the sheet "rwe00028" once;
// - the new-year pairs ("claim_event_newyear25_reward", 1144): boards of five pairs dealt one after
//   another; a first card costs a point, a second card that matches the open one reveals both and
//   grants the pair's entry of the sheet "rwe00019", a mismatch closes the open pair.
// The games' boards run only while their section's event row runs. A refusal changes nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/event_game_records.hpp"
#include "protocol/login_reward_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/world_master_records.hpp"
#include "server/player_records.hpp"
#include "server/procedures/event_game_rules.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace EventGames {

std::array<std::array<int, kBingoSide>, kBingoLineCount> BingoLines() {
  std::array<std::array<int, kBingoSide>, kBingoLineCount> lines{};
  for (int row = 0; row < kBingoSide; ++row) {
    for (int column = 0; column < kBingoSide; ++column) lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = row * kBingoSide + column;
  }
  for (int column = 0; column < kBingoSide; ++column) {
    for (int row = 0; row < kBingoSide; ++row) lines[static_cast<std::size_t>(kBingoSide + column)][static_cast<std::size_t>(row)] = row * kBingoSide + column;
  }
  for (int i = 0; i < kBingoSide; ++i) {
    lines[2 * kBingoSide][static_cast<std::size_t>(i)] = i * kBingoSide + i;
    lines[2 * kBingoSide + 1][static_cast<std::size_t>(i)] = i * kBingoSide + (kBingoSide - 1 - i);
  }
  return lines;
}

// Tests by number, not by position, so the order of the revealed list does not matter. The result
// is in ascending line order and includes lines completed by earlier draws; DrawBingo drops those
// through its claimed list.
std::vector<int> CompletedBingoLines(const std::vector<std::int64_t>& numberIds, const std::vector<std::int64_t>& revealed) {
  std::vector<int> completed;
  // The lines index cells up to 15, so a shorter table would be read past its end.
  if (numberIds.size() < static_cast<std::size_t>(kBingoCells)) return completed;
  const auto lines = BingoLines();
  for (int line = 0; line < kBingoLineCount; ++line) {
    bool whole = true;
    for (int cell : lines[static_cast<std::size_t>(line)]) {
      const std::int64_t number = numberIds[static_cast<std::size_t>(cell)];
      if (std::find(revealed.begin(), revealed.end(), number) == revealed.end()) whole = false;
    }
    if (whole) completed.push_back(line);
  }
  return completed;
}

// Shuffling all fifty numbers and keeping the first sixteen makes them distinct without redrawing.
std::vector<std::int64_t> DealBingoNumbers(std::mt19937_64& random) {
  std::vector<std::int64_t> all(static_cast<std::size_t>(kBingoHighestNumber));
  std::iota(all.begin(), all.end(), 1);
  std::shuffle(all.begin(), all.end(), random);
  all.resize(static_cast<std::size_t>(kBingoCells));
  return all;
}

// Builds 0, 0, 1, 1 up to 4, 4 before the shuffle, so each pair number has exactly two positions
// whatever the order.
std::vector<std::int64_t> DealPairs(std::mt19937_64& random) {
  std::vector<std::int64_t> pairs;
  for (int pair = 0; pair < kPairsPerBoard; ++pair) {
    pairs.push_back(pair);
    pairs.push_back(pair);
  }
  std::shuffle(pairs.begin(), pairs.end(), random);
  return pairs;
}

// With 20 entries, counter 18 and roll 5 give 23 % 20 + 1 = 4: the walk passes the end and starts
// over. An empty loop answers 1 instead of dividing by zero.
std::int64_t DicePosition(std::int64_t number, std::int64_t value, std::int64_t entries) {
  if (entries <= 0) return 1;
  // In C++ the remainder keeps the dividend's sign, so the second step brings a negative counter
  // into range: -1 on 20 entries becomes 19. A counter beyond the loop's length is wrapped as
  // well.
  const std::int64_t from = ((number % entries) + entries) % entries;
  return (from + value) % entries + 1;
}

// Returns an index from 0. No count is distinct from a count of 0, which falls to the third tier
// like 5 and above. The result may exceed a node's reward list, so RollDice clamps it.
std::size_t DiceRewardTier(std::optional<std::int64_t> claimCount) {
  if (!claimCount) return 0;
  if (*claimCount >= 1 && *claimCount <= 4) return 1;
  return 2;
}

}  // namespace EventGames

// The procedures' helpers, apart from the world's other sources (their files share batches).
namespace event_game_procedures {

using namespace EventGames;

constexpr const char* kRewardsTable = MasterTables::kDailyRewards;
// The world's own keeping of the pairs dealt face down, which the player's record does not show.
constexpr const char* kHiddenCollection = "EventGames";
// Together with the collection this locates the stored deal for both reading and writing. Under a
// changed key existing deals are no longer found, and TurnPairCard then deals the current board
// again.
constexpr const char* kHiddenPairsKey = "newyear25";

// User and time alone would give the same seed for two calls of one user in the same second. The
// pull counter separates them once it has moved on; multiplying by an odd constant keeps different
// counters different modulo 2^64.
std::mt19937_64 EventGameRandom(const Call& call) {
  return std::mt19937_64(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
}

// Returns the board by value, moved out of the local table, so callers may keep pointers into its
// entries for as long as they hold the result.
DailyRewardBoardRecord EventSheet(World& world, const std::string& boardId) {
  DailyRewardsRecord boards = MasterTable<DailyRewardsRecord>(world.Server(), kRewardsTable);
  DailyRewardBoardRecord* board = boards.rewards.Find(boardId);
  if (board == nullptr) throw Refusal(ReplyCode::NotFound, "No reward sheet " + boardId);
  return std::move(*board);
}

// The games call this before they read the player's records, so a closed event refuses before a
// price is taken or a card dealt.
void RequireSectionRunning(World& world, std::int64_t section, std::int64_t now) {
  if (!IsSectionRunning(world.Server(), section, now))
    throw Refusal(ReplyCode::Forbidden, "The game's event is not running");
}

// An element that is not a signed integer becomes -1 instead of being skipped. That keeps the
// later elements at their positions, which matters where the index is a card or a table cell. A
// missing member or one that is not an array gives an empty list.
std::vector<std::int64_t> IntsOf(const json::object& object, std::string_view key) {
  std::vector<std::int64_t> values;
  const json::value* member = object.if_contains(key);
  if (member == nullptr || !member->is_array()) return values;
  for (const json::value& value : member->as_array()) values.push_back(value.is_int64() ? value.as_int64() : -1);
  return values;
}

// Unlike IntsOf this skips elements of another type, so positions may shift; it serves for lists
// searched by value, such as the claimed reward ids.
std::vector<std::string> TextsOf(const json::object& object, std::string_view key) {
  std::vector<std::string> values;
  const json::value* member = object.if_contains(key);
  if (member == nullptr || !member->is_array()) return values;
  for (const json::value& value : member->as_array()) {
    if (value.is_string()) values.emplace_back(value.as_string());
  }
  return values;
}

json::array ArrayOf(const std::vector<std::int64_t>& values) {
  json::array array;
  for (std::int64_t value : values) array.emplace_back(value);
  return array;
}

bool Contains(const std::vector<std::int64_t>& values, std::int64_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// ---- The dice ------------------------------------------------------------------------------

struct DicePrice {
  // Holds what DicePriceOf has checked: a class of "item" or "currency", an id and an amount above
  // 0.
  RewardRecord cost;
};

DicePrice DicePriceOf(World& world) {
  const TicketFeaturesRecord features = MasterTable<TicketFeaturesRecord>(world.Server(), MasterTables::kTicketFeatures);
  const FeatureCostRecord* entry = features.features.Find(std::string(kDiceFeature));
  // The tests run left to right, so the entry and its cost are known to exist before they are
  // read. Other reward classes must be refused here, because TakeDicePrice treats whatever is not
  // an item as a currency.
  if (entry == nullptr || !entry->costActive || !entry->cost || entry->cost->itemId.empty() || entry->cost->amount <= 0 ||
      (entry->cost->rewardClass != "item" && entry->cost->rewardClass != "currency")) {
    throw Refusal(ReplyCode::NotFound, "The dice roll has no price");
  }
  return DicePrice{*entry->cost};
}

// Takes the roll's price (one unit of an item, or the currency amount); the reward set of the take.
json::object TakeDicePrice(json::object& info, json::object& wallet, const RewardRecord& cost) {
  json::object taken;
  if (cost.rewardClass == "item") {
    json::object finalItems;
    TakeItem(FreeHeldItem(info, cost.itemId, 1), cost.itemId, 1, finalItems);  // Refusal when not held or locked
    taken["finalItems"] = std::move(finalItems);
    return taken;
  }
  TakeFromWallet(wallet, Amounts{{cost.itemId, cost.amount}});  // Refusal NotEnough
  // The change is negative so that RollDice can add it to the gains: a price of 30 is kept as -30.
  taken["walletChangeSet"] = json::object{{cost.itemId, -cost.amount}};
  return taken;
}

// Works on copies of the player's record and wallet: price, roll, move, claim count and gift are
// all applied in memory, and the two writes come last. A refusal thrown on the way therefore
// leaves the stored records as they were.
Event1YearRewardResponseRecord RollDice(const Call& call) {
  const ClaimDailyRewardRequest request = PayloadAs<ClaimDailyRewardRequest>(call);
  const std::string& boardId = Required(request.boardId, "boardId");
  if (boardId != kDiceBoard) throw Refusal(ReplyCode::NotFound, "The board is not a dice board");
  const DailyRewardBoardRecord board = EventSheet(call.world, boardId);
  RequireSectionRunning(call.world, kDiceSection, call.now);
  if (board.entries.empty()) throw Refusal(ReplyCode::NotFound, "The dice board has no reward");
  // The request names the board's first reward whatever the roll will bring, since the landing is
  // drawn further down.
  if (request.rewardId != board.entries.front().rewardId) {
    throw Refusal(ReplyCode::Forbidden, "The reward is not the dice board's");
  }
  const DicePrice price = DicePriceOf(call.world);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  json::object paid = TakeDicePrice(info, wallet, price.cost);

  std::mt19937_64 random = EventGameRandom(call);
  const std::int64_t value = std::uniform_int_distribution<std::int64_t>(1, kDiceFaces)(random);
  json::object& activity = ObjectMember(info, "activities");
  json::object& claims = ObjectMember(activity, "dailyRewards");
  json::object& progress = ObjectMember(claims, boardId);
  const std::int64_t entries = static_cast<std::int64_t>(board.entries.size());
  // DicePosition counts from 1, while the stored counter and the entries count from 0, hence the
  // index one lower. As the board is not empty, the index lies within its entries.
  const std::int64_t position = DicePosition(IntMember(progress, "number"), value, entries);
  const std::int64_t index = position - 1;
  progress["number"] = index;

  json::object& counts = ObjectMember(activity, "event1YearReward");
  const std::string key = std::to_string(index);
  // Stays empty for a node without a claim record, which DiceRewardTier tells apart from a count.
  // It has to be read before the count below is replaced.
  std::optional<std::int64_t> claimed;
  if (const json::value* record = counts.if_contains(key); record != nullptr && record->is_object()) {
    claimed = IntMember(record->as_object(), "claim");
  }
  const DailyRewardEntryRecord& landing = board.entries[static_cast<std::size_t>(index)];
  std::vector<RewardRecord> gift;
  if (!landing.rewards.empty()) {
    // A node with fewer than three rewards repeats its last one: with two rewards, tier 2 is cut
    // to index 1. The check for an empty list keeps size() - 1 from wrapping around.
    gift.push_back(landing.rewards[std::min(DiceRewardTier(claimed), landing.rewards.size() - 1)]);
  }
  // The first landing stores 1, so landings two to five find counts 1 to 4 and take the second
  // reward, and the sixth finds 5 and takes the third.
  counts[key] = json::object{{"claim", claimed.value_or(0) + 1}};

  // The gift comes after the price is taken, so winnings cannot pay for the roll that brings them.
  RewardSetRecord rewardSet = GiveRewards(info, wallet, gift, 1);
  // Nets the price against the gift per currency: a gain of 50 and a price of 30 in the same
  // currency are reported as 20.
  if (const json::value* change = paid.if_contains("walletChangeSet")) {
    json::object& total = rewardSet.DocumentOf(&RewardSetRecord::walletChangeSet);
    for (const auto& [currency, amount] : change->as_object()) {
      total[currency] = IntMember(total, currency) + amount.as_int64();
    }
  }
  if (const json::value* finals = paid.if_contains("finalItems")) {
    json::object& items = rewardSet.DocumentOf(&RewardSetRecord::finalItems);
    for (const auto& [item, record] : finals->as_object()) items[item] = record;
  }
  // Reads the won items again from the record. If the prize is the item that paid for the roll,
  // the merge above has put in its state from before the gift, and this replaces it with the final
  // one.
  for (const RewardRecord& reward : gift) {
    if (reward.rewardClass == "item")
      rewardSet.DocumentOf(&RewardSetRecord::finalItems)[reward.itemId] =
          ObjectMember(ObjectMember(info, "items"), reward.itemId);
  }
  rewardSet.Give(&RewardSetRecord::updatedWallet, wallet);
  rewardSet.Give(&RewardSetRecord::dailyRewards, claims);
  rewardSet.Give(&RewardSetRecord::event1YearReward, counts);
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  Event1YearRewardResponseRecord answer{value, std::move(info), WriteRewardSet(rewardSet)};
  return answer;
}

// ---- The bingo -----------------------------------------------------------------------------

json::object& BingoRecord(json::object& info, std::mt19937_64& random, std::int64_t startingPoints) {
  json::object& record = ObjectMember(ObjectMember(info, "activities"), "eventValentine2025");
  // A table of the wrong size is dealt anew, and the revealed and claimed lists are emptied with
  // it because they refer to the old numbers.
  if (IntsOf(record, "numberIds").size() != static_cast<std::size_t>(kBingoCells)) {
    record["numberIds"] = ArrayOf(DealBingoNumbers(random));
    record["revealedNumbers"] = json::array();
    record["claimed"] = json::array();
    // Points already held survive a new deal. SetUpEventGames passes the starting points,
    // DrawBingo passes 0, so an account first dealt its table by a draw has nothing to spend and
    // is refused.
    if (!record.contains("point01")) record["point01"] = startingPoints;
  }
  return record;
}

CommonResponseRecord DrawBingo(const Call& call, const Event::BingoDrawRequest& request) {
  const std::string boardId = Required(request.boardId.value_or(std::string()), "boardId");
  if (boardId != kBingoBoard) throw Refusal(ReplyCode::NotFound, "The board is not the bingo's");
  const DailyRewardBoardRecord sheet = EventSheet(call.world, boardId);
  RequireSectionRunning(call.world, kBingoSection, call.now);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  std::mt19937_64 random = EventGameRandom(call);
  json::object& record = BingoRecord(info, random, 0);
  const std::int64_t points = IntMember(record, "point01");
  if (points < 1) throw Refusal(ReplyCode::NotEnough, "No draw point left");
  const std::vector<std::int64_t> numbers = IntsOf(record, "numberIds");
  std::vector<std::int64_t> revealed = IntsOf(record, "revealedNumbers");
  // Collects the numbers still to be drawn, each once, so that a number repeated in the stored
  // table would not be likelier than the others.
  std::vector<std::int64_t> hidden;
  for (std::int64_t number : numbers) {
    if (!Contains(revealed, number) && !Contains(hidden, number)) hidden.push_back(number);
  }
  // Also protects the draw below, where size() - 1 of an empty list would wrap around.
  if (hidden.empty()) throw Refusal(ReplyCode::AlreadyDone, "Every dealt number is revealed");
  const std::int64_t drawn =
      hidden[std::uniform_int_distribution<std::size_t>(0, hidden.size() - 1)(random)];
  revealed.push_back(drawn);
  record["point01"] = points - 1;
  record["revealedNumbers"] = ArrayOf(revealed);

  std::vector<std::string> claimed = TextsOf(record, "claimed");
  std::vector<RewardRecord> gifts;
  // One draw can finish several lines: cell 5 lies in row 1, column 1 and the falling diagonal, so
  // up to three rewards may fall due together.
  for (int line : CompletedBingoLines(numbers, revealed)) {
    // A sheet with fewer entries than lines grants nothing for the rest: with eight entries, the
    // diagonals complete without a reward.
    if (static_cast<std::size_t>(line) >= sheet.entries.size()) continue;
    const DailyRewardEntryRecord& row = sheet.entries[static_cast<std::size_t>(line)];
    // Claims are kept by reward id, not by line, so two entries with the same id would be granted
    // once between them.
    if (std::find(claimed.begin(), claimed.end(), row.rewardId) != claimed.end()) continue;
    claimed.push_back(row.rewardId);
    gifts.insert(gifts.end(), row.rewards.begin(), row.rewards.end());
  }
  json::array claimedArray;
  for (const std::string& id : claimed) claimedArray.emplace_back(id);
  record["claimed"] = std::move(claimedArray);
  RewardSetRecord rewardSet;
  // Without a completed line the wallet is unchanged: it is reported but not written.
  if (gifts.empty()) {
    rewardSet.Give(&RewardSetRecord::updatedWallet, wallet);
  } else {
    rewardSet = GiveRewards(info, wallet, gifts, 1);
    records.WriteWallet(call.userId, wallet);
  }
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// ---- The pairs -----------------------------------------------------------------------------

json::object HiddenPairs(gs::LocalServer& server, const std::string& userId) {
  return StoredObject(server, kHiddenCollection, kHiddenPairsKey, userId);
}

// Stored with no read and no write permission for the player, since reading the deal would reveal
// the cards and writing it would let the player arrange them.
void WriteHiddenPairs(gs::LocalServer& server, const std::string& userId, const json::object& value) {
  gs::StorageObjectWrite write;
  write.Collection = kHiddenCollection;
  write.Key = kHiddenPairsKey;
  write.Value = json::serialize(value);
  write.PermissionRead = gs::kStorageNoRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage(userId, {write});
}

// Deals board `set` face down: the record shows no card, the world keeps the pairs.
void DealPairsBoard(gs::LocalServer& server, const std::string& userId, json::object& record, std::int64_t set,
                    std::mt19937_64& random) {
  record["currentSet"] = set;
  // -1 marks a card not yet turned on this board. The points are left alone, so they carry over
  // from board to board.
  record["cardIds"] = ArrayOf(std::vector<std::int64_t>(static_cast<std::size_t>(kCardsPerBoard), -1));
  record["revealCards"] = json::array();
  record["pendingCard"] = "";
  // The board number is stored beside the pairs so that TurnPairCard can tell whether a deal
  // belongs to the board the record is on.
  WriteHiddenPairs(server, userId, json::object{{"set", set}, {"pairs", ArrayOf(DealPairs(random))}});
}

// Searches by time, so the order of the sheet does not matter: board 2, pair 3 looks for time 5 +
// 3 + 1 = 9. The pointer leads into the sheet and is valid while the caller keeps it; null means
// the pair has no entry.
const DailyRewardEntryRecord* PairEntry(const DailyRewardBoardRecord& sheet, std::int64_t set, std::int64_t pair) {
  const std::int64_t time = PairEntryTime(set, pair);
  for (const DailyRewardEntryRecord& entry : sheet.entries) {
    if (entry.time == time) return &entry;
  }
  return nullptr;
}

// A pair takes two requests, and "pendingCard" carries the first card's index from one to the
// next. Whether a request is a first or a second card follows from that field alone, not from what
// the client says.
CommonResponseRecord TurnPairCard(const Call& call, const Event::PairCardRequest& request) {
  const std::string& boardId = Required(request.boardId, "boardId");
  if (boardId != kPairsBoard) throw Refusal(ReplyCode::NotFound, "The board is not the pairs'");
  // The index is used directly on the pairs and on the shown cards, so it must be 0 to 9.
  if (!request.cardIndex || *request.cardIndex < 0 || *request.cardIndex >= kCardsPerBoard) {
    throw Refusal(ReplyCode::BadRequest, "\"cardIndex\" is not a card of the board");
  }
  const std::int64_t index = *request.cardIndex;
  const DailyRewardBoardRecord sheet = EventSheet(call.world, boardId);
  RequireSectionRunning(call.world, kPairsSection, call.now);
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  json::object& record = ObjectMember(ObjectMember(info, "activities"), "eventNewYear2025");
  std::mt19937_64 random = EventGameRandom(call);
  const std::int64_t entries = static_cast<std::int64_t>(sheet.entries.size());

  std::int64_t set = IntMember(record, "currentSet");
  json::object hidden = HiddenPairs(server, call.userId);
  // A deal counts as usable when it was made for the current board and holds ten numbers; the
  // length is what allows reading the pairs at any card index below.
  if (set < 1 || IntMember(hidden, "set") != set || IntsOf(hidden, "pairs").size() != static_cast<std::size_t>(kCardsPerBoard)) {
    // Nothing dealt yet (or the world lost its deal): this board again, face down.
    DealPairsBoard(server, call.userId, record, std::max<std::int64_t>(set, 1), random);
  } else if (IntsOf(record, "revealCards").size() >= static_cast<std::size_t>(kCardsPerBoard)) {
    // Each board uses five entries: with ten entries, board 1 is followed by board 2 (5 < 10), and
    // after board 2 the game is over (10 >= 10).
    if (kPairsPerBoard * set >= entries) throw Refusal(ReplyCode::AlreadyDone, "Every board is finished");
    // The request goes on with the new board, so its card index turns a card there.
    DealPairsBoard(server, call.userId, record, set + 1, random);
  }
  // Read again because either deal above may have changed the board and its pairs.
  set = IntMember(record, "currentSet");
  hidden = HiddenPairs(server, call.userId);
  const std::vector<std::int64_t> pairs = IntsOf(hidden, "pairs");
  std::vector<std::int64_t> shown = IntsOf(record, "cardIds");
  shown.resize(static_cast<std::size_t>(kCardsPerBoard), -1);
  std::vector<std::int64_t> revealed = IntsOf(record, "revealCards");
  const std::string pendingText = TextMember(record, "pendingCard");
  std::optional<std::int64_t> pending;
  // Text that is no number, or an index outside the board, counts as no open card, and the card of
  // this request is then taken as a first one.
  if (!pendingText.empty()) {
    try {
      pending = std::stoll(pendingText);
    } catch (const std::exception&) {
      pending.reset();
    }
    if (pending && (*pending < 0 || *pending >= kCardsPerBoard)) pending.reset();
  }
  // Without the check against the open card, turning it twice would match it with itself.
  if (Contains(revealed, index) || (pending && *pending == index)) {
    throw Refusal(ReplyCode::AlreadyDone, "The card is face up");
  }
  const std::int64_t pair = pairs[static_cast<std::size_t>(index)];
  // The pair number stays in "cardIds" after a mismatch too; it is "revealCards" that marks a card
  // as matched and refuses turning it again.
  shown[static_cast<std::size_t>(index)] = pair;
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::updatedWallet, wallet);
  // The point pays for the attempt: the second card is free, and after a mismatch the next card is
  // a first card again and costs another.
  if (!pending) {
    const std::int64_t points = IntMember(record, "point01");
    if (points < 1) throw Refusal(ReplyCode::NotEnough, "No event point left");
    record["point01"] = points - 1;
    record["pendingCard"] = std::to_string(index);
  } else {
    // Cleared for a match and a mismatch alike, since both end the attempt.
    record["pendingCard"] = "";
    if (pairs[static_cast<std::size_t>(*pending)] == pair) {
      // Both cards are added together, so the list reaches ten exactly when the fifth pair is
      // found, and that length tells the next request that the board is finished.
      revealed.push_back(*pending);
      revealed.push_back(index);
      // A pair without an entry is still revealed, with no reward, so the board can be finished.
      if (const DailyRewardEntryRecord* entry = PairEntry(sheet, set, pair)) {
        rewardSet = GiveRewards(info, wallet, entry->rewards, 1);
        records.WriteWallet(call.userId, wallet);
      }
    }
  }
  record["cardIds"] = ArrayOf(shown);
  record["revealCards"] = ArrayOf(revealed);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// A new account's games: the bingo table dealt and the first board of pairs, each with its
// starting points.
void SetUpEventGames(World& world, const std::string& userId, std::int64_t now) {
  PlayerRecords records(world.Server());
  std::optional<json::object> found = records.Find(userId);
  if (!found) return;
  json::object info = std::move(*found);
  // Seeded from user and time alone, without the pull counter. Bingo and pairs draw from this one
  // generator in turn, so swapping them would change both deals for a given seed.
  std::mt19937_64 random(std::hash<std::string>{}(userId) ^ static_cast<std::uint64_t>(now));
  BingoRecord(info, random, kStartingPoints);
  json::object& pairs = ObjectMember(ObjectMember(info, "activities"), "eventNewYear2025");
  // An account that already has a board keeps its points and cards.
  if (!pairs.contains("currentSet")) {
    pairs["point01"] = kStartingPoints;
    pairs["point02"] = 0;
    DealPairsBoard(world.Server(), userId, pairs, 1, random);
  }
  // Stores the bingo table and the visible part of the pairs together; the hidden pairs were
  // stored by DealPairsBoard.
  records.Write(userId, info);
}

}  // namespace event_game_procedures

// AddEventGameFeature does not register the dice; this wrapper makes RollDice callable from other
// sources.
Event1YearRewardResponseRecord RollEventDice(const Call& call) { return event_game_procedures::RollDice(call); }

// One matching row is enough, as a section may have several. The start is included and the end is
// not: a row from 100 to 200 runs at 100 and 199, but not at 200.
bool IsSectionRunning(gs::LocalServer& server, std::int64_t section, std::int64_t now, bool listedOnly) {
  for (const EventDataRecord& event : MasterTable<EventDatasRecord>(server, MasterTables::kEventDatas).datas) {
    // Rows without both dates are skipped, which also makes reading the dates below valid. With
    // listedOnly, rows not shown in the interface do not count either.
    if (event.sectionId != section || (listedOnly && !event.showUI) || !event.startAt || !event.endAt) continue;
    if (event.startAt->ToUnixTimeSeconds() <= now && now < event.endAt->ToUnixTimeSeconds()) return true;
  }
  return false;
}

// Account set-up is registered beside the two procedures because it gives the starting points; the
// draws themselves add none.
void AddEventGameFeature(World& world) {
  world.AddAccountSetUp(event_game_procedures::SetUpEventGames);
  AddProcedure<ProcedureId::RpcClaimEventValentine25Reward>(world, event_game_procedures::DrawBingo, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcClaimEventNewYear25Reward>(world, event_game_procedures::TurnPairCard, ProcedureRun::Once);
}

}  // namespace Lumaville::Server
