// The store's packages for game currency and the refill reward board:
// - "purchase_package" {shopId, packId, amount} (request 1078): an in-game product of the master
//   data ("Static", "IapShops", member "iapShops") of that shop list, enabled, for the caller's
//   gender, on sale now, shown to the caller by the store's display rule (its limit and its special
//   condition, world_rules.hpp), bought once or, when the package allows several, up to the
//   purchases its limit leaves, with room in the caller's bag for its items. Its cost times the
//   amount is taken from the wallet, its rewards times the amount given and its counter in rewardCount.packageLimits raised, in one change.
// - "claim_vip_reward" {rewardId, boardId} (request 1080) for the refill board "rwd00005": the
//   board's next entry, once the caller's activities.vipActivityPoint reaches the entry's time.
// Both answer {playerInfo, rewardSet}; a repeated request id gets the first answer. The package
// counters of the day, week and month limits start again at 00:00 +07:00, on Monday and on the
// 1st of the month.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "protocol/login_reward_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/store_package_records.hpp"
#include "protocol/world_master_records.hpp"
#include "server/amounts.hpp"
#include "server/avatar_rules.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

constexpr const char* kRefillBoard = "rwd00005";
// The purchases left of a package without a limit (the client's card shows the same).
constexpr std::int64_t kUnlimitedPurchases = 999;

const json::object* MemberObject(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  return member && member->is_object() ? &member->as_object() : nullptr;
}

using PackageProducts = lv::OrderedMap<std::string, IapProductRecord>;

// The in-game products by pack id.
PackageProducts ProductsOf(gs::LocalServer& server) { return MasterTable<IapShopsRecord>(server, MasterTables::kIapShops).iapShops; }

const IapPackageRecord* PackageOf(const PackageProducts& products, const std::string& packId) {
  const IapProductRecord* product = products.Find(packId);
  return product && product->package ? &*product->package : nullptr;
}

std::optional<std::int64_t> PackageTime(const std::optional<lv::DateTimeOffset>& time) {
  return time ? std::optional<std::int64_t>(time->ToUnixTimeSeconds()) : std::nullopt;
}

enum class LimitBy { None, User, Day, Week, Month };

LimitBy LimitOf(const IapPackageRecord& package) {
  const std::string& by = package.limitBy;
  if (by == "user") return LimitBy::User;
  if (by == "day") return LimitBy::Day;
  if (by == "week") return LimitBy::Week;
  if (by == "month") return LimitBy::Month;
  return LimitBy::None;
}

std::int64_t LimitCountOf(const IapPackageRecord& package) { return package.limitCount.value_or(-1); }

bool Enabled(const IapPackageRecord& package) { return package.enabled; }

// The purchases counted under the package's limit key.
std::int64_t PurchaseCount(const json::object& info, const IapPackageRecord& package) {
  const json::object* counts = MemberObject(info, "rewardCount");
  const json::object* limits = counts ? MemberObject(*counts, "packageLimits") : nullptr;
  const std::string& key = package.limitKey;
  return limits && !key.empty() ? IntMember(*limits, key) : 0;
}

// Ended: its end is set and not after now (a package of no product counts as not ended).
bool Expired(const IapPackageRecord* package, std::int64_t now) {
  if (package == nullptr) return false;
  const std::optional<std::int64_t> endAt = PackageTime(package->endAt);
  return endAt && *endAt <= now;
}

// The limit of an enabled package of a product; none otherwise.
std::optional<std::int64_t> LimitOfProduct(const IapPackageRecord* package) {
  if (package == nullptr || !Enabled(*package)) return std::nullopt;
  return LimitCountOf(*package);
}

bool HasActiveSkillOrEffect(gs::LocalServer& server, const json::object& info, const std::string& key, std::int64_t now) {
  const json::object* activities = MemberObject(info, "activities");
  const json::object* skills = activities ? MemberObject(*activities, "activeSkills") : nullptr;
  if (skills == nullptr || key.empty()) return false;
  const SkillsRecord masters = MasterTable<SkillsRecord>(server, MasterTables::kSkills);
  for (const auto& [entryKey, entry] : *skills) {
    if (!entry.is_object()) continue;
    const json::object& log = entry.as_object();
    std::string skillId = TextMember(log, "skillId");
    if (skillId.empty()) skillId = std::string(entryKey);
    const std::optional<std::int64_t> startAt = ParseTime(log, "effectStartAt");
    const std::optional<std::int64_t> endAt = ParseTime(log, "effectEndAt");
    if (startAt && *startAt > now) continue;
    if (endAt && *endAt <= now) continue;
    if (skillId == key) return true;
    const SkillRecord* skill = masters.Find(skillId);
    if (skill && skill->effectId == key) return true;
  }
  return false;
}

std::optional<std::int64_t> AccountCreatedAt(gs::LocalServer& server, const std::string& userId) {
  const std::optional<gs::Account> account = server.AdminGetAccount(userId);
  if (!account) return std::nullopt;
  return ParseTime(json::object{{"createTime", account->User.CreateTime}}, "createTime");
}

// The special condition of the product hides it from the caller now.
bool HiddenBySpecialCondition(const Call& call, const json::object& info, const PackageProducts& products,
                              const std::string& packId) {
  const auto found = call.world.Rules().packageConditions.find(packId);
  if (found == call.world.Rules().packageConditions.end()) return false;
  const PackageCondition& condition = found->second;
  const IapPackageRecord* other = PackageOf(products, condition.value);
  const auto otherCount = [&] { return other ? PurchaseCount(info, *other) : 0; };
  switch (condition.type) {
    case PackageConditionType::NewPlayerOnly: {
      // A value that is no number of seconds offers the package to no one past its creation time.
      std::int64_t seconds = 0;
      const char* end = condition.value.data() + condition.value.size();
      if (std::from_chars(condition.value.data(), end, seconds).ptr != end) seconds = 0;
      const std::optional<std::int64_t> created = AccountCreatedAt(call.world.Server(), call.userId);
      return !created || call.now > AddAmounts(*created, seconds);
    }
    case PackageConditionType::WhileSkillNotActive:
      return HasActiveSkillOrEffect(call.world.Server(), info, condition.value, call.now);
    case PackageConditionType::HasDepletedAvailablePurchase: {
      const std::optional<std::int64_t> limit = LimitOfProduct(other);
      return limit && otherCount() < *limit;
    }
    case PackageConditionType::TargetExpiredWhileNotDepleted: {
      if (!Expired(other, call.now)) return true;
      return otherCount() >= LimitOfProduct(other).value_or(-1);
    }
    case PackageConditionType::TargetExpiredAndDepleted: {
      if (!Expired(other, call.now)) return true;
      const std::optional<std::int64_t> limit = LimitOfProduct(other);
      return !limit || otherCount() < *limit;
    }
    case PackageConditionType::None:
      return false;
  }
  return false;
}

std::string PackageCurrency(std::int64_t number) {
  char currency[24];
  std::snprintf(currency, sizeof currency, "currency%02lld", static_cast<long long>(number));
  return currency;
}

// The day start (00:00 +07:00) at or after t.
std::int64_t DayStartFrom(std::int64_t t) {
  std::int64_t day = CalendarDay(t);
  if (CalendarSecondOfDay(t) > 0) ++day;
  return day * kDaySeconds - kCalendarOffsetSeconds;
}

// Days since 1970-01-01 to the civil date (Howard Hinnant's algorithm).
void CivilDateOfDay(std::int64_t z, std::int64_t& year, unsigned& month, unsigned& dayOfMonth) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  dayOfMonth = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

// Whether a day start of that kind lies in [from, to]: any day, a Monday, a 1st of a month.
bool PeriodStartsBetween(LimitBy by, std::int64_t from, std::int64_t to) {
  if (to - from >= 32 * kDaySeconds) return true;  // every period has started again
  for (std::int64_t start = DayStartFrom(from); start <= to; start += kDaySeconds) {
    const std::int64_t days = CalendarDay(start);
    if (by == LimitBy::Day) return true;
    if (by == LimitBy::Week && ((days + 3) % 7 + 7) % 7 == 0) return true;  // 1970-01-05 was a Monday
    if (by == LimitBy::Month) {
      std::int64_t year = 0;
      unsigned month = 0;
      unsigned dayOfMonth = 0;
      CivilDateOfDay(days, year, month, dayOfMonth);
      if (dayOfMonth == 1) return true;
    }
  }
  return false;
}

// "claim_vip_reward" {rewardId, boardId}: the refill board's next entry, or an event board of feature "vip"
// as a login claim.
CommonResponseRecord ClaimRefillReward(const Call& call, const ClaimDailyRewardRequest& request) {
  const std::string& boardId = Required(request.boardId, "boardId");
  const std::string& rewardId = Required(request.rewardId, "rewardId");
  // Any other board is an event login board of feature "vip".
  if (boardId != kRefillBoard) return ClaimLoginBoard(call, "vip");
  const DailyRewardsRecord boards = MasterTable<DailyRewardsRecord>(call.world.Server(), MasterTables::kDailyRewards);
  const DailyRewardBoardRecord* board = boards.rewards.Find(boardId);
  if (board == nullptr) throw Refusal(ReplyCode::NotFound, "No board " + boardId);
  const std::vector<DailyRewardEntryRecord>& entries = board->entries;

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& activity = ObjectMember(info, "activities");
  json::object& progress = ObjectMember(ObjectMember(activity, "dailyRewards"), boardId);
  const std::int64_t number = IntMember(progress, "number");
  if (number < 0 || number >= static_cast<std::int64_t>(entries.size())) {
    throw Refusal(ReplyCode::AlreadyDone, "Every reward of the board is claimed");
  }
  const DailyRewardEntryRecord& next = entries[static_cast<std::size_t>(number)];
  if (next.rewardId != rewardId) throw Refusal(ReplyCode::Forbidden, "The reward is not the board's next one");
  if (IntMember(activity, "vipActivityPoint") < next.time) {
    throw Refusal(ReplyCode::Forbidden, "Too few activity points for " + rewardId);
  }
  progress["number"] = number + 1;
  progress["claimed"] = IntMember(progress, "claimed") + 1;
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, next.rewards);
  // The board's new count, as the login boards' claims give theirs.
  rewardSet.Give(&RewardSetRecord::dailyRewards, ObjectMember(activity, "dailyRewards"));
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// "purchase_package" {shopId, packId, amount}.
CommonResponseRecord PurchasePackage(const Call& call, const PurchasePackageRequest& request) {
  const std::string& shopId = Required(request.shopId, "shopId");
  const std::string& packId = Required(request.packId, "packId");
  // No amount named: one.
  const std::int64_t amount = request.amount.value_or(1);
  if (amount < 1) throw Refusal(ReplyCode::BadRequest, "\"amount\" is below 1");

  gs::LocalServer& server = call.world.Server();
  const PackageProducts products = ProductsOf(server);
  const IapProductRecord* product = products.Find(packId);
  const IapPackageRecord* package = PackageOf(products, packId);
  if (package == nullptr || product->shopId != shopId) {
    throw Refusal(ReplyCode::NotFound, "The shop " + shopId + " has no package " + packId);
  }
  const std::optional<IapPriceRecord>& cost = product->cost;
  if (!cost || !Enabled(*package)) throw Refusal(ReplyCode::NotFound, "The package " + packId + " is not sold for game currency");

  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  ResetPackageLimits(server, info, call.now);
  const std::string packGender = AvatarGenderName(package->gender);
  const std::string own = PlayerGender(info);
  if (!packGender.empty() && !own.empty() && packGender != own) {
    throw Refusal(ReplyCode::Forbidden, "The package " + packId + " is not sold to the caller's gender");
  }
  const std::optional<std::int64_t> startAt = PackageTime(package->startAt);
  const std::optional<std::int64_t> endAt = PackageTime(package->endAt);
  if ((startAt && call.now < *startAt) || (endAt && call.now > *endAt)) {
    throw Refusal(ReplyCode::Forbidden, "The package " + packId + " is not on sale now");
  }
  if (HiddenBySpecialCondition(call, info, products, packId)) {
    throw Refusal(ReplyCode::Forbidden, "The package " + packId + " is not offered to the caller");
  }
  const std::int64_t limit = LimitCountOf(*package);
  const LimitBy by = LimitOf(*package);
  const std::int64_t count = PurchaseCount(info, *package);
  std::int64_t available = kUnlimitedPurchases;
  if (limit != -1 && by != LimitBy::None) {
    available = limit - count;
    if (available <= 0) throw Refusal(ReplyCode::AlreadyDone, "The package " + packId + " is bought to its limit");
  }
  const bool allowMultiple = package->allowMultiple;
  if (amount > (allowMultiple ? available : 1)) {
    throw Refusal(ReplyCode::BadRequest, "The package " + packId + " is not sold " + std::to_string(amount) + " at a time");
  }

  const std::vector<RewardRecord>& rewards = package->rewards;
  // The bag must hold the package's items before anything is taken.
  Amounts rewardItems;
  for (const RewardRecord& entry : rewards) {
    if (entry.rewardClass != "item" || entry.itemId.empty() || entry.amount <= 0) continue;
    rewardItems[entry.itemId] = AddAmounts(rewardItems[entry.itemId], MultiplyAmounts(entry.amount, amount));
  }
  RequireBagRoom(call, info, rewardItems);

  json::object wallet = records.Wallet(call.userId);
  const Amounts price{{PackageCurrency(cost->currency), MultiplyAmounts(std::max<std::int64_t>(cost->amount, 0), amount)}};
  TakeFromWallet(wallet, price);
  const std::string& key = package->limitKey;
  if (!key.empty()) {
    json::object& limits = ObjectMember(ObjectMember(info, "rewardCount"), "packageLimits");
    limits[key] = AddAmounts(IntMember(limits, key), amount);
  }
  RewardSetRecord rewardSet = GiveRewards(info, wallet, rewards, amount);
  StartPackageSkills(call.world, call.userId, info, rewards, call.now);
  json::object& change = rewardSet.DocumentOf(&RewardSetRecord::walletChangeSet);
  for (const auto& [currency, paid] : price) change[currency] = IntMember(change, currency) - paid;
  rewardSet.Give(&RewardSetRecord::updatedWallet, wallet);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace

void ResetPackageLimits(gs::LocalServer& server, json::object& info, std::int64_t now) {
  json::object& counts = ObjectMember(info, "rewardCount");
  const std::optional<std::int64_t> due = ParseTime(counts, "packageLimitsResetAt");
  if (due && *due > now) return;
  if (json::value* limits = counts.if_contains("packageLimits"); limits && limits->is_object() && due) {
    const PackageProducts products = ProductsOf(server);
    for (auto& [key, count] : limits->as_object()) {
      for (const auto& [packId, product] : products) {
        const IapPackageRecord* package = product.package ? &*product.package : nullptr;
        if (package == nullptr || !Enabled(*package) || package->limitKey != key) continue;
        const LimitBy by = LimitOf(*package);
        if (by == LimitBy::Day || by == LimitBy::Week || by == LimitBy::Month) {
          if (PeriodStartsBetween(by, *due, now)) count = 0;
        }
        break;
      }
    }
  }
  counts["packageLimitsResetAt"] = IsoTime(NextDailyReset(now));
}

void AddStorePackageFeature(World& world) {
  AddProcedure<ProcedureId::RpcPurchasePackage>(world, PurchasePackage, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcVipLogin>(world, ClaimRefillReward, ProcedureRun::Once);
}

}  // namespace Lumaville::Server
