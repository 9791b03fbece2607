// The gachas of the store and the rooms, on the one draw of gacha_draw.hpp:
// - "gacha_pool" {boxId, multiple, useTicket} (request 1126): the store's gachapon, pooled in the
//   caller's activities.gachaPools.
// - "gacha_machine_v2" {boxId, multiple, useTicket} (request 1125): a gacha with guarantees,
//   counted in the caller's activities.gachaMachine.
// `multiple` is 1 or 10; the pulls are paid with the gacha's ticket (ticketAmount each) or its
// price (costAmount of costCurrency each), never with amounts from the payload. Answers
// {playerInfo, rewardSet, rewards, rewardTier}; too few tickets or too little money, an unknown
// gacha or a wrong count: refused, nothing changed. A repeated request id gets the first answer.
#include "server/procedures/gacha_draw.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "protocol/common_response_records.hpp"
#include "protocol/gacha_records.hpp"
#include "protocol/procedure_names.hpp"
#include "server/amounts.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// Empty when the reward has no itemId or one that is not text; the callers take an empty id as "no
// item" and leave such an entry out of pools and targets.
std::string ItemOf(const GachaRewardRecord& entry) {
  const json::value* item = entry.reward.if_contains("itemId");
  return item && item->is_string() ? std::string(item->as_string()) : std::string();
}

// The pool of a full gacha: every reward with a guarantee count, that many.
json::object FullPool(const GachaRecord& gacha) {
  // Entries that name the same item share one count: guarantees of 2 and 3 for one item give 5
  // units. An empty result means that no reward can be pooled.
  json::object pool;
  for (const GachaRewardRecord& entry : gacha.rewards) {
    const std::string item = ItemOf(entry);
    if (entry.guarantee > 0 && !item.empty()) pool[item] = AddAmounts(IntMember(pool, item), entry.guarantee);
  }
  return pool;
}

// The units left in a pool. A count that is no integer or is below zero adds nothing, so a damaged
// entry cannot hide the units of the others; 0 makes DrawGacha refill the pool.
std::int64_t PoolTotal(const json::object& pool) {
  std::int64_t total = 0;
  for (const auto& [item, left] : pool) total = AddAmounts(total, std::max<std::int64_t>(0, left.is_int64() ? left.as_int64() : 0));
  return total;
}

// A counter without a "won" array counts as nothing won yet.
bool Won(const json::object& counter, const std::string& item) {
  const json::value* won = counter.if_contains("won");
  if (won == nullptr || !won->is_array()) return false;
  for (const json::value& entry : won->as_array()) {
    if (entry.is_string() && entry.as_string() == item) return true;
  }
  return false;
}

// The next target: the first guaranteed reward not won since the list started over (it starts
// over once every one is won).
void MoveTarget(const GachaRecord& gacha, json::object& counter) {
  // Two rounds are enough: the first looks past the rewards already won, the second runs on the
  // emptied list. With guaranteed A and B, won [A] gives target B; won [A, B] finds nothing,
  // clears the list and gives A again.
  for (int round = 0; round < 2; ++round) {
    for (const GachaRewardRecord& entry : gacha.rewards) {
      const std::string item = ItemOf(entry);
      if (entry.guarantee > 0 && !item.empty() && !Won(counter, item)) {
        counter["target"] = item;
        return;
      }
    }
    counter["won"] = json::array();
  }
  // Reached only when no reward has both a guarantee and an item id; the empty target then forces
  // no pull.
  counter["target"] = "";
}

const GachaRewardRecord* Guaranteed(const GachaRecord& gacha, const std::string& item) {
  for (const GachaRewardRecord& entry : gacha.rewards) {
    if (entry.guarantee > 0 && ItemOf(entry) == item) return &entry;
  }
  return nullptr;
}

// Draws by weight, with `draw` from 0 to 1 scaled to the sum of the weights. Weights 1 and 3 with
// draw 0.5 leave 2 of 4: the first entry takes 1 off, and the remaining 1 is below 3, so the
// second is picked. Negative weights count as 0; when no weight is positive the first candidate
// wins, and null comes back only for an empty list.
const GachaRewardRecord* Pick(const std::vector<const GachaRewardRecord*>& candidates, double draw) {
  double total = 0;
  for (const GachaRewardRecord* entry : candidates) total += std::max(0.0, entry->weight);
  if (total <= 0) return candidates.empty() ? nullptr : candidates.front();
  double left = draw * total;
  const GachaRewardRecord* picked = nullptr;
  for (const GachaRewardRecord* entry : candidates) {
    const double w = std::max(0.0, entry->weight);
    if (w <= 0) continue;
    // Set before the test, so that if rounding leaves a remainder after the last entry, the last
    // one with a positive weight is still returned.
    picked = entry;
    if (left < w) break;
    left -= w;
  }
  return picked;
}

}  // namespace

// Changes only the caller's copies in memory, so a refusal here leaves the stored records as they
// were.
void PayGachaPulls(const GachaRecord& gacha, std::int64_t pulls, bool useTicket, const std::string& name,
                   json::object& info, json::object& wallet) {
  if (useTicket) {
    const std::string& ticket = gacha.ticketItemId;
    // A ticketAmount of 0 or less counts as 1, so ten pulls then need 10 tickets.
    const std::int64_t needed = MultiplyAmounts(std::max<std::int64_t>(1, gacha.ticketAmount), pulls);
    json::object& items = ObjectMember(info, "items");
    json::value* owned = ticket.empty() ? nullptr : items.if_contains(ticket);
    if (owned == nullptr || !owned->is_object() || IntMember(owned->as_object(), "amount") < needed) {
      throw Refusal(ReplyCode::NotEnough, "Too few tickets for " + name);
    }
    owned->as_object()["amount"] = IntMember(owned->as_object(), "amount") - needed;
  } else {
    TakeFromWallet(wallet, Amounts{{gacha.costCurrency, MultiplyAmounts(gacha.costAmount, pulls)}});
  }
}

// Must run after the rewards are given: the ticket entry is read from `info` as it finally stands,
// including tickets won by these same pulls.
void ShowGachaPayment(const GachaRecord& gacha, std::int64_t pulls, bool useTicket, const json::object& info,
                      const json::object& wallet, RewardSetRecord& rewardSet) {
  if (useTicket) {
    const json::object* items = info.if_contains("items") != nullptr ? info.at("items").if_object() : nullptr;
    const json::value* held = items != nullptr ? items->if_contains(gacha.ticketItemId) : nullptr;
    if (held != nullptr) rewardSet.DocumentOf(&RewardSetRecord::finalItems)[gacha.ticketItemId] = *held;
  } else {
    json::object& change = rewardSet.DocumentOf(&RewardSetRecord::walletChangeSet);
    // Subtracts from the change already noted instead of replacing it: 50 gained in the same
    // currency against a cost of 100 shows as -50.
    change[gacha.costCurrency] = IntMember(change, gacha.costCurrency) - MultiplyAmounts(gacha.costAmount, pulls);
  }
  rewardSet.Give(&RewardSetRecord::updatedWallet, wallet);
}

std::string FirstGuaranteedItem(const GachaRecord& gacha) {
  for (const GachaRewardRecord& entry : gacha.rewards) {
    if (entry.guarantee > 0) return ItemOf(entry);
  }
  return {};
}

// At most one of `pools` and `counters` is given by PullForPlayer. Both are updated in place pull
// by pull, so a later pull of the same request sees what the earlier ones used up or won.
GachaDraw DrawGacha(const GachaRecord& gacha, std::int64_t pulls, json::object* pools, json::object* counters,
                    std::mt19937_64& random) {
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  GachaDraw result;
  for (std::int64_t i = 0; i < pulls; ++i) {
    std::vector<const GachaRewardRecord*> candidates;
    json::object* pool = nullptr;
    if (pools != nullptr) {
      json::value& slot = (*pools)[gacha.gachaId];
      // Checked before each pull, so a request of ten can cross a refill: with 3 units left, the
      // fourth pull starts a full pool.
      if (!slot.is_object() || PoolTotal(slot.as_object()) <= 0) slot = FullPool(gacha);
      pool = &slot.as_object();
      for (const GachaRewardRecord& entry : gacha.rewards) {
        // The count only decides whether an entry can be drawn; its chance comes from its weight,
        // however many units are left.
        if (IntMember(*pool, ItemOf(entry)) > 0) candidates.push_back(&entry);
      }
    } else {
      for (const GachaRewardRecord& entry : gacha.rewards) candidates.push_back(&entry);
    }
    const GachaRewardRecord* picked = Pick(candidates, draw(random));
    if (picked == nullptr) throw Refusal(ReplyCode::NotFound, "The gacha " + gacha.gachaId + " holds nothing");
    if (counters != nullptr && !FirstGuaranteedItem(gacha).empty()) {
      json::value& slot = (*counters)[gacha.gachaId];
      if (!slot.is_object()) slot = json::object{{"target", ""}, {"counter", 0}, {"won", json::array()}};
      json::object& counter = slot.as_object();
      // Also catches a saved target that the gacha no longer guarantees; the count reached so far
      // is kept for the new target.
      if (TextMember(counter, "target").empty() || Guaranteed(gacha, TextMember(counter, "target")) == nullptr) {
        MoveTarget(gacha, counter);
      }
      const std::string target = TextMember(counter, "target");
      const GachaRewardRecord* targetEntry = Guaranteed(gacha, target);
      counter["counter"] = IntMember(counter, "counter") + 1;
      // With a guarantee of 3, two misses bring the counter to 2 and the third pull is turned into
      // the target, whatever was drawn. A lowered guarantee that the counter has already passed
      // takes effect on the next pull.
      if (targetEntry != nullptr && IntMember(counter, "counter") >= targetEntry->guarantee) picked = targetEntry;
      // A target drawn by luck counts like a forced one and starts the count over.
      if (targetEntry != nullptr && ItemOf(*picked) == target) {
        // Recorded before MoveTarget runs, which would otherwise choose the same target again.
        ArrayMember(counter, "won").push_back(json::string(target));
        counter["counter"] = 0;
        MoveTarget(gacha, counter);
      }
    }
    if (pool != nullptr) {
      const std::string item = ItemOf(*picked);
      (*pool)[item] = std::max<std::int64_t>(0, IntMember(*pool, item) - 1);
    }
    if (!picked->reward.empty()) {
      result.given.push_back(GachaRewardOf(*picked));
      result.rewards.push_back(picked->reward);
    }
    result.bestTier = std::max(result.bestTier, picked->tier);
  }
  return result;
}

namespace {

// {boxId, multiple, useTicket}: the caller's pulls of the gacha, its pools or counters in its
// activities.
GachaResponseRecord PullForPlayer(const Call& call, const GachaPullRequest& request, bool pooled) {
  const std::string& gachaId = Required(request.boxId, "boxId");
  const bool useTicket = request.useTicket;
  const std::int64_t pulls = request.multiple;
  if (pulls != 1 && pulls != 10) throw Refusal(ReplyCode::BadRequest, "\"multiple\" is neither 1 nor 10");
  // The gacha and the entries picked from it are pointers into this table, so it has to live until
  // the draw is done.
  const GachasRecord gachas = GachaTable(call.world.Server());
  const GachaRecord* found = gachas.Find(gachaId);
  if (found == nullptr || found->rewards.empty()) throw Refusal(ReplyCode::NotFound, "No gacha " + gachaId);
  const GachaRecord& gacha = *found;

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  PayGachaPulls(gacha, pulls, useTicket, gachaId, info, wallet);
  // A reference into `info`: adding members to `info` may move it, so it is used for the draw only
  // and not after GiveRewards.
  json::object& activities = ObjectMember(info, "activities");
  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  GachaDraw drawn = DrawGacha(gacha, pulls, pooled ? &ObjectMember(activities, "gachaPools") : nullptr,
                              pooled ? nullptr : &ObjectMember(activities, "gachaMachine"), random);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, drawn.given);
  ShowGachaPayment(gacha, pulls, useTicket, info, wallet, rewardSet);
  // Written only after payment, draw and rewards have succeeded, and before `info` is moved into
  // the answer.
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  GachaResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  answer.rewards = std::move(drawn.rewards);
  answer.rewardTier = drawn.bestTier;
  return answer;
}

}  // namespace

void AddGachaFeature(World& world) {
  AddProcedure<ProcedureId::RpcGachaPool>(
      world, [](const Call& call, const GachaPullRequest& request) { return PullForPlayer(call, request, true); }, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcGachaMachineV2>(
      world, [](const Call& call, const GachaPullRequest& request) { return PullForPlayer(call, request, false); }, ProcedureRun::Once);
}

}  // namespace Lumaville::Server
