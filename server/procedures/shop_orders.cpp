/*
 * Turns a shop order into checked amounts and a price, then fits the goods into the caller's bag.
 * PriceShopOrder merges the payload's lines and tests each item against shop, dates, weekday,
 * quest key, condition item and gender, asking ShopDiscountOf for the reduction. Its PricedOrder
 * feeds the rest: RequireBagRoom and AddOrderToBag take the items, PurchaseRewardSet the price.
 * RequireBagRoom has to see the record before AddOrderToBag changes it, since afterwards the new
 * items would count as held. Nothing here writes to storage; refusals are thrown, and saving the
 * record and wallet is left to the caller.
 */
#include "protocol/world_master_records.hpp"
#include "server/procedures/shop_orders.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "protocol/master_tables.hpp"
#include "protocol/trade_rules.hpp"
#include "server/amounts.hpp"
#include "server/avatar_rules.hpp"
#include "server/item_catalogue.hpp"
#include "server/player_records.hpp"
#include "server/records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

// 0001-01-01T00:00:00+00:00, the records' unset time, in Unix seconds.
constexpr std::int64_t kUnsetTime = -62135596800;

// An absent member and one of another type both give nullptr, so a malformed record reads like an
// empty one. The pointer leads into the given object and holds only while that object is
// unchanged.
const json::object* ObjectAt(const json::object& object, std::string_view key) {
  const json::value* member = object.if_contains(key);
  return member && member->is_object() ? &member->as_object() : nullptr;
}

// A missing time and a stored year-1 time become the same value, so OnSaleByDate has one unset
// case to test.
std::int64_t ShopTimeOf(const std::optional<lv::DateTimeOffset>& time) {
  return time ? time->ToUnixTimeSeconds() : kUnsetTime;
}

// Open when both times are unset, or now within them (ends included).
template <class Dated>
bool OnSaleByDate(const Dated& record, std::int64_t now) {
  const std::int64_t start = ShopTimeOf(record.startAt);
  const std::int64_t end = ShopTimeOf(record.endAt);
  if (start == kUnsetTime && end == kUnsetTime) return true;
  // With only the start unset the record is open until its end, because the year-1 start lies
  // before now.
  return start <= now && now <= end;
}

bool OnSaleToday(const ShopItemRecord& line, std::int64_t now) {
  // Indexed by weekday with Sunday at 0, so the order of the members must match what
  // CalendarWeekday returns.
  static constexpr bool ShopDaysRecord::*kDays[] = {&ShopDaysRecord::sunday,   &ShopDaysRecord::monday, &ShopDaysRecord::tuesday,
                                                    &ShopDaysRecord::wednesday, &ShopDaysRecord::thursday,
                                                    &ShopDaysRecord::friday,   &ShopDaysRecord::saturday};
  // A line without day flags is on sale on no day.
  return line.day && (*line.day).*kDays[CalendarWeekday(now)];
}

// The key among the record's quest progress ("quest"."questLogs"[]."keys") or quest keys
// ("quest"."questKeys").
bool HoldsQuestKey(const json::object& info, const std::string& key) {
  const json::object* quest = ObjectAt(info, "quest");
  if (quest == nullptr) return false;
  // Only the key's presence counts here; its value is not looked at.
  if (const json::object* keys = ObjectAt(*quest, "questKeys"); keys && keys->contains(key)) return true;
  const json::value* logs = quest->if_contains("questLogs");
  if (!logs || !logs->is_array()) return false;
  for (const json::value& log : logs->as_array()) {
    const json::value* held = log.is_object() ? log.as_object().if_contains("keys") : nullptr;
    if (!held || !held->is_array()) continue;
    for (const json::value& k : held->as_array()) {
      if (k.is_string() && k.as_string() == key) return true;
    }
  }
  return false;
}

bool Owns(const json::object& info, const std::string& itemId) {
  const json::object* items = ObjectAt(info, "items");
  const json::object* entry = items ? ObjectAt(*items, itemId) : nullptr;
  // An entry left at amount 0 is not owned: it meets no sale condition and needs a bag slot again
  // when bought.
  return entry && IntMember(*entry, "amount") > 0;
}

bool IsDeveloper(const json::object& info) {
  for (std::string_view flag : {"isGameMaster", "isCustomerService"}) {
    const json::value* value = info.if_contains(flag);
    // Only a JSON true counts; a number or string in the flag grants nothing.
    if (value && value->is_bool() && value->as_bool()) return true;
  }
  return false;
}

// An item of one gender is sold to a caller of that gender, to a developer, and to a caller whose
// record names no gender yet.
bool GenderAllows(const MasterItemRecord& master, const json::object& info) {
  const std::string& gender = master.gender;
  if (gender != "male" && gender != "female") return true;
  if (IsDeveloper(info)) return true;
  const std::string own = PlayerGender(info);
  return own.empty() || own == gender;
}

// The discount kind's shop rule: the effect's featureId "All", or the kind's own word.
bool SameShopKind(ShopType kind, const std::string& featureId) {
  if (featureId == "All") return true;
  if (kind == ShopType::AppearanceShop) return featureId == "Appearance";
  if (kind == ShopType::CostumeShop) return featureId == "Costume";
  // A discount kind other than these two is reached only by effects marked "All".
  return false;
}

std::string CurrencyName(std::int64_t number) {
  char currency[24];
  // Pads to two digits, so 1 gives "currency01", the spelling ShopDiscountOf compares with, and 12
  // gives "currency12".
  std::snprintf(currency, sizeof currency, "currency%02lld", static_cast<long long>(number));
  return currency;
}

}  // namespace

std::string PlayerGender(const json::object& info) {
  if (const json::object* avatar = ObjectAt(info, "avatar")) {
    const json::object* avatarInfo = ObjectAt(*avatar, "info");
    const json::value* gender = avatarInfo ? avatarInfo->if_contains("gender") : nullptr;
    // An avatar gender that yields no name does not end the search; the profile is asked next.
    if (gender && !AvatarGenderName(*gender).empty()) return AvatarGenderName(*gender);
  }
  const json::object* profile = ObjectAt(info, "profile");
  const json::value* gender = profile ? profile->if_contains("gender") : nullptr;
  return gender ? AvatarGenderName(*gender) : std::string();
}

ShopType ShopKindOf(std::string_view shopId) {
  if (shopId.empty()) return ShopType::None;
  // The longer prefixes must come before "shop_app", which they also begin with: tested later,
  // "shop_appcolor_1" would come out as AppearanceShop.
  if (shopId.starts_with("shop_app_gacha")) return ShopType::GachaAppearanceShop;
  if (shopId.starts_with("shop_appcolor")) return ShopType::AppearanceColorShop;
  if (shopId.starts_with("shop_app")) return ShopType::AppearanceShop;
  if (shopId.starts_with("shop_cos")) return ShopType::CostumeShop;
  if (shopId.starts_with("exchange_")) return ShopType::ExchangeShop;
  if (shopId.starts_with("shop_auction")) return ShopType::AuctionShop;
  return ShopType::Default;
}

float ShopDiscountOf(const Call& call, const json::object& info, ShopType kind, const std::string& currency) {
  // Mint prices only.
  if (currency != "currency01") return 0.0f;
  const std::optional<ShopType> discountKind = TradeRules::DiscountKindOf(kind);
  if (!discountKind) return 0.0f;
  // The cheap ways out come first, so the skill table is loaded only when the caller has a running
  // skill and the rules hold a discount effect.
  const auto& effects = call.world.Rules().shopDiscountEffects;
  if (effects.empty()) return 0.0f;
  const std::vector<std::string> running = RunningSkillIds(info, call.now);
  if (running.empty()) return 0.0f;
  const SkillsRecord masters = MasterTable<SkillsRecord>(call.world.Server(), MasterTables::kSkills);
  float sum = 0.0f;
  for (const std::string& skillId : running) {
    const SkillRecord* skill = masters.Find(skillId);
    if (skill == nullptr) continue;
    const auto effect = effects.find(skill->effectId);
    if (effect == effects.end()) continue;
    const std::string& target = effect->second.target;
    if (target == "Currency01" && currency != "currency01") continue;
    if (target == "Currency02" && currency != "currency02") continue;
    if (!SameShopKind(*discountKind, effect->second.featureId)) continue;
    // Discounts add up rather than compound: running skills of 0.1 and 0.05 give 0.15.
    sum += static_cast<float>(skill->value);
  }
  // Skills that sum below zero never raise a price.
  return sum > 0.0f ? sum : 0.0f;
}

PricedOrder PriceShopOrder(const Call& call, const json::object& info, const std::vector<ShopOrderLine>& lines,
                           const std::string& shopId, ShopType kind, ReplyCode refusal) {
  lv::services::gameserver::LocalServer& server = call.world.Server();
  const ShopsRecord shops = MasterTable<ShopsRecord>(server, MasterTables::kShops);
  const ShopRecord* shop = shopId.empty() ? nullptr : shops.Find(shopId);
  if (shop == nullptr) throw Refusal(refusal, "No such shop: " + shopId);
  if (!OnSaleByDate(*shop, call.now)) throw Refusal(refusal, "The shop " + shopId + " is closed");
  // The pointers lead into shops, which must outlive this map. If the shop lists an item twice,
  // emplace keeps the first line.
  std::map<std::string, const ShopItemRecord*> sold;
  for (const ShopItemRecord& item : shop->items) sold.emplace(item.itemId, &item);
  PricedOrder order;
  for (const ShopOrderLine& line : lines) {
    const std::string& itemId = line.itemId;
    const std::int64_t amount = line.amount;
    // Skipped lines add nothing, so an order made only of them is refused below as empty.
    if (itemId.empty() && amount == 0) continue;  // an empty line (a null one of an older client's order)
    if (amount < 1 || amount > kMaxOrderAmount) throw Refusal(ReplyCode::BadRequest, "An order line's amount is not 1 to 99");
    const auto found = sold.find(itemId);
    if (itemId.empty() || found == sold.end()) throw Refusal(refusal, "The shop " + shopId + " does not sell " + itemId);
    // Lines for the same item are merged before the limit is tested again: two lines of 60 each
    // pass alone, but their 120 is refused.
    order.items[itemId] = AddAmounts(order.items[itemId], amount);
    if (order.items[itemId] > kMaxOrderAmount) throw Refusal(ReplyCode::BadRequest, "More than 99 of " + itemId);
  }
  if (order.items.empty()) throw Refusal(ReplyCode::BadRequest, "The order is empty");

  const ItemCatalogue catalogue(server);
  for (const auto& [itemId, amount] : order.items) {
    // The at() cannot fail, since the first pass let in only ids found in sold.
    const ShopItemRecord& line = *sold.at(itemId);
    const std::string& questKey = line.conditionQuestKey;
    const std::string& conditionItem = line.conditionItemId;
    const bool onSale = OnSaleByDate(line, call.now) && OnSaleToday(line, call.now) &&
                        (questKey.empty() || HoldsQuestKey(info, questKey)) &&
                        (conditionItem.empty() || Owns(info, conditionItem));
    if (!onSale) throw Refusal(refusal, itemId + " is not on sale to the caller now");
    const MasterItemRecord* master = catalogue.Master(itemId);
    if (master == nullptr) throw Refusal(refusal, "No such item: " + itemId);
    if (!GenderAllows(*master, info)) throw Refusal(refusal, itemId + " is not sold to the caller's gender");
    const std::int64_t cost = master->buy ? std::max<std::int64_t>(master->buy->amount, 0) : 0;
    // A free item stays in the order but gets no price entry, so the price may end up empty.
    if (cost == 0) continue;
    const std::string currency = CurrencyName(master->buy->currency);
    const float discount = ShopDiscountOf(call, info, kind, currency);
    // The discount is applied to one piece and then multiplied, so rounding happens per piece: a
    // unit of 90 bought 3 times adds 270.
    const std::int64_t unit = TradeRules::DiscountedPrice(cost, discount);
    order.price[currency] = AddAmounts(order.price[currency], MultiplyAmounts(unit, amount));
  }
  return order;
}

void RequireBagRoom(const Call& call, const json::object& info, const Amounts& order) {
  const ItemCatalogue catalogue(call.world.Server());
  const auto categoryOf = [&](const std::string& itemId) { return catalogue.CategoryNameOf(itemId); };
  const std::int64_t capacity = TradeRules::BagCapacity(IntMember(info, "itemCapacityBonus"));
  std::map<std::string, std::int64_t> held;
  if (const json::object* items = ObjectAt(info, "items")) {
    for (const auto& [itemId, entry] : *items) {
      // Counts distinct items per category, not pieces: 50 of one item take one slot.
      if (entry.is_object() && IntMember(entry.as_object(), "amount") > 0) ++held[categoryOf(std::string(itemId))];
    }
  }
  for (const auto& [itemId, amount] : order) {
    if (Owns(info, itemId)) continue;
    const std::string category = categoryOf(itemId);
    // The increment reserves the slot for the order's next new item. With a capacity of 100 and 99
    // held in the category, the first new item passes and the second is refused.
    if (!TradeRules::BagHasRoom(capacity, held[category]++, 1)) {
      throw Refusal(ReplyCode::NotEnough, "The bag has no room for " + category);
    }
  }
}

json::object AddOrderToBag(json::object& bag, const Amounts& order) {
  json::object changed;
  // Every new total is checked before the bag changes.
  for (const auto& [itemId, amount] : order) {
    const json::value* held = bag.if_contains(itemId);
    // Called for its check alone, so the result is dropped. An overflow stops the order here,
    // before any entry has been touched, and lets the second loop use a plain addition.
    AddAmounts(held && held->is_object() ? IntMember(held->as_object(), "amount") : 0, amount);
  }
  for (const auto& [itemId, amount] : order) {
    json::object& entry = ObjectMember(bag, itemId);
    entry["amount"] = IntMember(entry, "amount") + amount;
    // Copied after the addition, so the answer carries the new total: 3 held and 2 bought gives 5,
    // not 2.
    changed[itemId] = entry;
  }
  return changed;
}

// The wallet passed in must already have the price taken off, as it is answered unchanged as the
// updated one.
RewardSetRecord PurchaseRewardSet(json::object changed, const json::object& wallet, const Amounts& price) {
  json::object change;
  // A price of 270 in currency01 is reported as -270; an order of free items gives an empty change
  // set.
  for (const auto& [currency, amount] : price) change[currency] = -amount;
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::finalItems, std::move(changed))
      .Give(&RewardSetRecord::updatedWallet, wallet)
      .Give(&RewardSetRecord::walletChangeSet, std::move(change));
  return rewardSet;
}

// HoldsQuestKey has no case for an empty key and would search for it literally, so emptiness is
// tested first.
bool HoldsShopQuestKey(const json::object& info, const std::string& key) { return key.empty() || HoldsQuestKey(info, key); }

}  // namespace Lumaville::Server
