// The bag: selling owned items ("sell"), bought and item-given capacity ("bag_capacity_increase",
// "bag_capacity_increase_item"), eating food ("consume"), opening boxes and gift boxes
// ("gacha_box_v2", "gacha_gift_box"), the craft-unlock ticket ("craft_unlock") and the favourite
// and lock marks ("player_mark_item"). Each acts on the caller's own record; a refusal changes
// nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/bag_records.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/craft_records.hpp"
#include "protocol/item_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/amounts.hpp"
#include "server/item_catalogue.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// The unity build joins the world's sources: the bag's helpers keep a namespace of their own.
namespace {
namespace bag {

// The most units of one item a single call sells or uses, and the most slots one purchase adds.
constexpr std::int64_t kMaxItemAmount = 1000;
constexpr std::int64_t kMaxBuyCapacity = 200;
// The effects that raise sell prices: a fraction of the price per running skill (its "value").
constexpr std::string_view kSellBonusEffects[] = {"eff_sell_bonus"};
// The time a log entry without end carries.
constexpr std::string_view kNoEnd = "0001-01-01T00:00:00+00:00";
// The currency currency02 names in the wallet (the moon).

std::string TextOf(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

const json::object* ObjectAt(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_object() ? &value->as_object() : nullptr;
}

// An item of the catalogue with its master record and its category (none when the master record
// names no category the catalogue has).
struct CatalogueEntry {
  ItemPrototypeRecord item;
  MasterItemRecord master;
  std::optional<CategoryRecord> category;
};

// The catalogue's entry of an item; Refusal NotFound for an item it lacks or that has no master
// record.
CatalogueEntry CatalogueItem(const ItemCatalogue& catalogue, const std::string& itemId) {
  const ItemPrototypeRecord* item = catalogue.Item(itemId);
  if (!item || !item->masterItem) throw Refusal(ReplyCode::NotFound, "No item " + itemId);
  const CategoryRecord* category = catalogue.CategoryOf(itemId);
  return CatalogueEntry{*item, *item->masterItem, category ? std::optional<CategoryRecord>(*category) : std::nullopt};
}

CatalogueEntry CatalogueItem(gs::LocalServer& server, const std::string& itemId) {
  return CatalogueItem(ItemCatalogue(server), itemId);
}

// Whether the entry's category lets its items be sold (tradable) or used (consumable).
bool Tradable(const CatalogueEntry& entry) { return entry.category && entry.category->bag.tradable; }
bool Consumable(const CatalogueEntry& entry) { return entry.category && entry.category->bag.consumable; }

// "player" of the server configuration, read as the record the client reads.
Lumaville::PlayerConfig BagConfig(gs::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).player;
}

// A count of the request within 1..most; `named` false: the payload did not name it.
std::int64_t RequiredCount(std::int64_t count, bool named, std::string_view key, std::int64_t most) {
  if (!named) throw Refusal(ReplyCode::BadRequest, "\"" + std::string(key) + "\" is not a whole number");
  if (count < 1 || count > most) {
    throw Refusal(ReplyCode::BadRequest, "\"" + std::string(key) + "\" is out of 1.." + std::to_string(most));
  }
  return count;
}

// Whether the avatar wears the item (a costume, an appearance or the skin).
bool IsWorn(const json::object& info, const std::string& itemId) {
  const json::object* avatar = ObjectAt(info, "avatar");
  if (!avatar) return false;
  if (TextOf(*avatar, "skin") == itemId) return true;
  for (std::string_view parts : {"costumes", "appearances"}) {
    const json::object* worn = ObjectAt(*avatar, parts);
    if (!worn) continue;
    for (const auto& entry : *worn) {
      if (entry.value().is_string() && entry.value().as_string() == itemId) return true;
    }
  }
  return false;
}

// The running skills' log entries ("activities"."activeSkills").
json::object& SkillLog(json::object& info) { return ObjectMember(ObjectMember(info, "activities"), "activeSkills"); }

// The sum of the sell-bonus fractions of the caller's running skills, in single precision as the
// client sums them.
float SellBonus(gs::LocalServer& server, const json::object& info, std::int64_t now) {
  const SkillsRecord skills = MasterTable<SkillsRecord>(server, MasterTables::kSkills);
  float bonus = 0.0f;
  for (const std::string& skillId : RunningSkillIds(info, now)) {
    const SkillRecord* skill = skills.Find(skillId);
    if (!skill) continue;
    const std::string& effect = skill->effectId;
    if (std::find(std::begin(kSellBonusEffects), std::end(kSellBonusEffects), effect) == std::end(kSellBonusEffects)) continue;
    bonus += static_cast<float>(skill->value);
  }
  return bonus;
}

// The price of one unit: the sell amount and its bonus cut toward zero.
std::int64_t UnitSellPrice(std::int64_t amount, float bonus) {
  return AddAmounts(amount, static_cast<std::int64_t>(static_cast<std::int32_t>(bonus * static_cast<float>(amount))));
}

// "sell" {items: [{itemId, amount}]}: every entry owned, unlocked, not rented, of a tradable
// category, not worn; each taken and paid at its sell price with the sell bonus.
CommonResponseRecord Sell(const Call& call, const SellItemPayload& request) {
  if (request.items.empty()) {
    throw Refusal(ReplyCode::BadRequest, "The payload names no item (\"items\")");
  }
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  const float bonus = SellBonus(call.world.Server(), info, call.now);
  json::object finalItems;
  Amounts gained;
  const ItemCatalogue catalogue(call.world.Server());
  for (const SellItem& sold : request.items) {
    const std::string& itemId = Required(sold.itemId, "itemId");
    // A line without its amount reads as 0, out of range.
    const std::int64_t amount = RequiredCount(sold.amount, true, "amount", kMaxItemAmount);
    const CatalogueEntry item = CatalogueItem(catalogue, itemId);
    if (!Tradable(item)) throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " cannot be sold");
    if (IsWorn(info, itemId)) throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " is worn");
    TakeItem(FreeHeldItem(info, itemId, amount), itemId, amount, finalItems);
    const std::optional<ItemPriceRecord>& price = item.master.sell;
    const std::int64_t unit = price ? UnitSellPrice(price->amount, bonus) : 0;
    const std::string currency = price ? "currency" + std::string(price->currency < 10 ? "0" : "") +
                                             std::to_string(price->currency)
                                       : std::string("currency01");
    gained[currency] = AddAmounts(gained[currency], MultiplyAmounts(unit, amount));
  }
  AddToWallet(wallet, gained);
  json::object change;
  for (const auto& [currency, amount] : gained) change[currency] = amount;
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::finalItems, std::move(finalItems))
      .Give(&RewardSetRecord::updatedWallet, wallet)
      .Give(&RewardSetRecord::walletChangeSet, std::move(change));
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// The bonus a purchase or a bag item may raise the capacity to, from the configuration.
std::int64_t BonusLimit(gs::LocalServer& server) { return BagConfig(server).bagCapacityBonusLimit; }

// "bag_capacity_increase" {count}: 1 to 200 slots bought with moon, the bonus staying within the
// limit.
CommonResponseRecord BagCapacityIncrease(const Call& call, const BagCapacityPurchaseRequest& request) {
  const std::int64_t count = RequiredCount(request.count, PayloadNames(call, "count"), "count", kMaxBuyCapacity);
  const Lumaville::PlayerConfig config = BagConfig(call.world.Server());
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  const std::int64_t bonus = IntMember(info, "itemCapacityBonus");
  if (AddAmounts(bonus, count) > config.bagCapacityBonusLimit) {
    throw Refusal(ReplyCode::LimitReached, "The bag's capacity would pass its limit");
  }
  json::object wallet = records.Wallet(call.userId);
  const std::int64_t price = MultiplyAmounts(count, config.bagIncreaseCost);
  TakeFromWallet(wallet, Amounts{{std::string(kMoon), price}});
  info["itemCapacityBonus"] = bonus + count;
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), WalletChange(wallet, json::object{{kMoon, -price}})};
}

// The parts of a function text ("bag-10" -> {"bag", "10"}).
std::vector<std::string> FunctionParts(const MasterItemRecord& master) {
  std::vector<std::string> parts;
  const std::string& text = master.functionId;
  std::size_t from = 0;
  while (from <= text.size() && !text.empty()) {
    const std::size_t dash = text.find('-', from);
    parts.push_back(text.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
    if (dash == std::string::npos) break;
    from = dash + 1;
  }
  return parts;
}

// An item of the catalogue and a held, free amount of it whose function's main part is `main`.
struct UsedItem {
  CatalogueEntry entry;
  std::vector<std::string> function;
};

UsedItem UsableItemOf(const Call& call, json::object& info, const std::string& itemId, std::int64_t count,
                      std::string_view main, json::object& finalItems) {
  UsedItem used{CatalogueItem(call.world.Server(), itemId), {}};
  used.function = FunctionParts(used.entry.master);
  if (used.function.empty() || used.function.front() != main) {
    throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " is not of the kind \"" + std::string(main) + "\"");
  }
  if (!Consumable(used.entry)) {
    throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " cannot be used");
  }
  TakeItem(FreeHeldItem(info, itemId, count), itemId, count, finalItems);
  return used;
}

// "bag_capacity_increase_item" {count, itemId}: `count` held bag items ("bag-N") taken, N slots
// each added to the bonus, within the limit.
CommonResponseRecord BagCapacityIncreaseItem(const Call& call, const BagCapacityIncreaseRequest& request) {
  const std::string& itemId = Required(request.itemId, "itemId");
  const std::int64_t count = RequiredCount(request.count, PayloadNames(call, "count"), "count", kMaxItemAmount);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object finalItems;
  const UsedItem used = UsableItemOf(call, info, itemId, count, "bag", finalItems);
  const std::int64_t slots = used.function.size() > 1 ? std::max<std::int64_t>(0, std::atoll(used.function[1].c_str())) : 0;
  const std::int64_t bonus = AddAmounts(IntMember(info, "itemCapacityBonus"), MultiplyAmounts(slots, count));
  if (bonus > BonusLimit(call.world.Server())) throw Refusal(ReplyCode::LimitReached, "The bag's capacity would pass its limit");
  info["itemCapacityBonus"] = bonus;
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), FinalItemsChange(std::move(finalItems))};
}

// Starts (or, for a skill of a stack already running, extends) a skill in the log for
// `seconds` (0: without end).
void StartSkill(gs::LocalServer& server, json::object& info, const std::string& skillId, std::int64_t seconds,
                std::int64_t now) {
  json::object& log = SkillLog(info);
  const ConsumesRecord consumes = MasterTable<ConsumesRecord>(server, MasterTables::kConsumes);
  std::string stack;
  for (const auto& [key, consume] : consumes) {
    if (consume.skillId == skillId) stack = consume.stackId;
  }
  if (!stack.empty()) {
    for (const std::string& running : RunningSkillIds(info, now)) {
      for (const auto& [key, consume] : consumes) {
        if (consume.skillId != running || consume.stackId != stack) continue;
        json::value* logged = log.if_contains(running);
        if (!logged || !logged->is_object()) continue;
        const std::optional<std::int64_t> end = ParseTime(logged->as_object(), "effectEndAt");
        if (seconds > 0 && end && *end > now) logged->as_object()["effectEndAt"] = IsoTime(*end + seconds);
        return;
      }
    }
  }
  log[skillId] = json::object{{"skillId", skillId},
                              {"effectStartAt", IsoTime(now)},
                              {"effectEndAt", seconds > 0 ? json::value(IsoTime(now + seconds)) : json::value(kNoEnd)}};
}

// "consume" {itemId, amount}: held food taken; its skill (the consumable table's, by the master
// id) starts for its duration times the amount, or extends the running skill of the same stack.
CommonResponseRecord Consume(const Call& call, const BaseItemRequest& request) {
  const std::string& itemId = Required(request.itemId, "itemId");
  const std::int64_t amount = RequiredCount(request.amount, PayloadNames(call, "amount"), "amount", kMaxItemAmount);
  const CatalogueEntry item = CatalogueItem(call.world.Server(), itemId);
  if (!item.category || item.category->subtype != "food" || !Consumable(item)) {
    throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " is no food");
  }
  const ConsumesRecord consumes = MasterTable<ConsumesRecord>(call.world.Server(), MasterTables::kConsumes);
  const ConsumeRecord* consume = consumes.Find(item.item.masterItemId);
  const std::string skillId = consume ? consume->skillId : std::string();
  const SkillsRecord skills = MasterTable<SkillsRecord>(call.world.Server(), MasterTables::kSkills);
  const SkillRecord* skill = skillId.empty() ? nullptr : skills.Find(skillId);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object finalItems;
  TakeItem(FreeHeldItem(info, itemId, amount), itemId, amount, finalItems);
  if (skill) {
    StartSkill(call.world.Server(), info, skillId, MultiplyAmounts(skill->duration, amount), call.now);
  }
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), FinalItemsChange(std::move(finalItems))};
}

// Draws `times` rewards of the gacha record; skill rewards go into the log (for their skill's
// duration), the others into the bag and the wallet.
GachaResponseRecord OpenBox(const Call& call, const BaseGachaRequest& request, std::string_view kind) {
  const std::string& itemId = Required(request.itemId, "itemId");
  const std::int64_t times = RequiredCount(request.multiple, PayloadNames(call, "multiple"), "multiple", kMaxItemAmount);
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  json::object finalItems;
  const UsedItem used = UsableItemOf(call, info, itemId, times, kind, finalItems);
  const std::string gachaId = used.function.size() > 1 ? used.function[1] : std::string();
  const GachasRecord gachas = GachaTable(call.world.Server());
  const GachaRecord* gacha = gachas.Find(gachaId);
  if (!gacha) throw Refusal(ReplyCode::NotFound, "No gacha " + gachaId + " for " + itemId);

  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  const SkillsRecord skills = MasterTable<SkillsRecord>(call.world.Server(), MasterTables::kSkills);
  json::array drawn;
  std::vector<RewardRecord> given;
  std::int64_t bestTier = 0;
  for (std::int64_t i = 0; i < times; ++i) {
    const GachaRewardRecord* picked = PickGachaReward(gacha->rewards, draw(random));
    if (!picked) throw Refusal(ReplyCode::NotFound, "The gacha " + gachaId + " holds nothing");
    if (picked->reward.empty()) continue;
    const RewardRecord reward = GachaRewardOf(*picked);
    drawn.push_back(picked->reward);
    bestTier = std::max(bestTier, picked->tier);
    if (reward.rewardClass == "skill") {
      const SkillRecord* skill = skills.Find(reward.itemId);
      if (skill) StartSkill(call.world.Server(), info, reward.itemId, skill->duration, call.now);
    } else {
      given.push_back(reward);
    }
  }
  RewardSetRecord rewardSet = GiveRewards(info, wallet, given);
  json::object& items = rewardSet.DocumentOf(&RewardSetRecord::finalItems);
  for (const auto& entry : finalItems) {
    if (!items.contains(entry.key())) items[entry.key()] = entry.value();
  }
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  GachaResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  answer.rewards = std::move(drawn);
  answer.rewardTier = bestTier;
  return answer;
}

GachaResponseRecord GachaBox(const Call& call, const BaseGachaRequest& request) {
  return OpenBox(call, request, "box");
}
GachaResponseRecord GachaGiftBox(const Call& call, const BaseGachaRequest& request) {
  return OpenBox(call, request, "gift_box");
}

// "craft_unlock" {itemId, multiple}: the configuration's ticket; `multiple` tickets taken and as
// many recipes the player has not learned learned, in the recipe table's order. None left: "no
// unlockable craft"; fewer left than asked: "not enough unlockable craft".
CraftUnlockResponseRecord CraftUnlock(const Call& call, const BaseGachaRequest& request) {
  const std::string& itemId = Required(request.itemId, "itemId");
  const std::int64_t multiple = RequiredCount(request.multiple, PayloadNames(call, "multiple"), "multiple", kMaxItemAmount);
  if (itemId != BagConfig(call.world.Server()).craftUnlockItem) {
    throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " unlocks no recipe");
  }
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::array& learned = ArrayMember(ObjectMember(info, "activities"), "craftUnlocked");
  std::vector<std::string> unknown;
  for (const auto& [recipeId, recipe] : MasterTable<CraftRecipesRecord>(call.world.Server(), MasterTables::kCrafts)) {
    const json::value id(recipeId);
    if (std::find(learned.begin(), learned.end(), id) == learned.end()) unknown.emplace_back(recipeId);
  }
  if (unknown.empty()) throw Refusal(ReplyCode::Forbidden, "no unlockable craft");
  if (static_cast<std::int64_t>(unknown.size()) < multiple) throw Refusal(ReplyCode::Forbidden, "not enough unlockable craft");
  json::object finalItems;
  TakeItem(FreeHeldItem(info, itemId, multiple), itemId, multiple, finalItems);
  CraftUnlockResponseRecord answer;
  for (std::int64_t i = 0; i < multiple; ++i) {
    learned.emplace_back(unknown[static_cast<std::size_t>(i)]);
    answer.itemIds.push_back(unknown[static_cast<std::size_t>(i)]);
  }
  records.Write(call.userId, info);
  answer.playerInfo = std::move(info);
  answer.rewardSet = FinalItemsChange(std::move(finalItems));
  return answer;
}

// "player_mark_item" {marks: [{itemId, isFavorite, isLocked}]}: the marks of owned items.
CommonResponseRecord MarkItems(const Call& call, const MarkItemRequest& request) {
  if (request.marks.empty()) {
    throw Refusal(ReplyCode::BadRequest, "The payload names no mark (\"marks\")");
  }
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object& items = ObjectMember(info, "items");
  json::object finalItems;
  for (const MarkItemInfo& mark : request.marks) {
    const std::string& itemId = Required(mark.itemId, "itemId");
    json::value* owned = items.if_contains(itemId);
    const std::optional<std::int64_t> rentEnd = owned && owned->is_object() ? ParseTime(owned->as_object(), "rentEndAt") : std::nullopt;
    if (!owned || !owned->is_object() ||
        (IntMember(owned->as_object(), "amount") < 1 && !(rentEnd && *rentEnd > call.now))) {
      throw Refusal(ReplyCode::NotFound, "The item " + itemId + " is not owned");
    }
    json::object& item = owned->as_object();
    item["isFavorite"] = mark.isFavorite;
    item["isLocked"] = mark.isLocked;
    finalItems[itemId] = item;
  }
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), FinalItemsChange(std::move(finalItems))};
}

}  // namespace bag
}  // namespace

void AddBagFeature(World& world) {
  using namespace bag;
  AddProcedure<ProcedureId::RpcSell>(world, &Sell);
  AddProcedure<ProcedureId::RpcBagCapacityIncrease>(world, &BagCapacityIncrease);
  AddProcedure<ProcedureId::RpcConsumeBag>(world, &BagCapacityIncreaseItem);
  AddProcedure<ProcedureId::RpcConsumeFood>(world, &Consume);
  AddProcedure<ProcedureId::RpcConsumeGachaBoxV2>(world, &GachaBox);
  AddProcedure<ProcedureId::RpcConsumeGachaGiftBox>(world, &GachaGiftBox);
  AddProcedure<ProcedureId::RpcCraftUnlock>(world, &CraftUnlock);
  AddProcedure<ProcedureId::RpcMarkItem>(world, &MarkItems);
}

}  // namespace Lumaville::Server
