// Gifts: items sent to friends by mail ("gift_by_recivers"), materials given to an NPC for its
// relationship points ("relationship_gift"), items handed in at an event's exchange
// ("event_exchange"), and the water festival's splash of another player
// ("event_songkran_2504_splashwater"). Every refusal leaves the records as they were.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/gift_records.hpp"
#include "protocol/item_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/npc_records.hpp"
#include "protocol/section_event_type.hpp"
#include "protocol/world_master_records.hpp"
#include "protocol/procedure_names.hpp"
#include "server/amounts.hpp"
#include "server/item_catalogue.hpp"
#include "server/mail_writer.hpp"
#include "server/player_notices.hpp"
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

// The most receivers of one friend gift.
constexpr std::size_t kMaxGiftReceivers = 100;
// The most times one exchange is made at once.
constexpr std::int64_t kMaxExchangeAmount = 1000;
constexpr std::int64_t kGiftMailLifetimeDays = 30;
// The material that no NPC takes.
constexpr std::string_view kNpcRefusedItem = "mat00071__";
// Relationship points of one given material per tier of the item (a tier-0 item counts as tier 1);
// twice that for an item the NPC likes.
constexpr std::int64_t kRelationshipPointsPerTier = 10;

// The master record of an item of the catalogue; Refusal NotFound for an item the catalogue lacks.
MasterItemRecord GiftMasterItem(gs::LocalServer& server, const std::string& itemId) {
  const ItemCatalogue catalogue(server);
  const MasterItemRecord* master = catalogue.Master(itemId);
  if (!master) throw Refusal(ReplyCode::NotFound, "No item " + itemId);
  return *master;
}


std::vector<std::string> ReceiversOf(const std::vector<std::string>& list) {
  if (list.empty()) throw Refusal(ReplyCode::BadRequest, "The payload names no receiver (\"recivers\")");
  if (list.size() > kMaxGiftReceivers) {
    throw Refusal(ReplyCode::BadRequest, "A gift goes to at most " + std::to_string(kMaxGiftReceivers) + " receivers");
  }
  std::vector<std::string> receivers;
  for (const std::string& receiver : list) {
    if (receiver.empty()) throw Refusal(ReplyCode::BadRequest, "A receiver is empty");
    if (std::find(receivers.begin(), receivers.end(), receiver) != receivers.end()) {
      throw Refusal(ReplyCode::BadRequest, "A receiver is named twice");
    }
    receivers.push_back(receiver);
  }
  return receivers;
}

// "gift_by_recivers" {itemId, recivers}: a giftable item of the catalogue for each receiver, a
// friend of the caller not gifted since the daily reset. Each receiver finds it in a friend mail;
// the caller's rewardCount.lastGiftUids lists them. Answers {playerInfo, rewardSet}.
CommonResponseRecord GiftByReceivers(const Call& call, const GiftSendRequest& request) {
  const std::string& itemId = Required(request.itemId, "itemId");
  const std::vector<std::string> receivers = ReceiversOf(request.recivers);
  const MasterItemRecord master = GiftMasterItem(call.world.Server(), itemId);
  if (!master.giftable) throw Refusal(ReplyCode::Forbidden, "The item " + itemId + " is no gift");

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& counts = ObjectMember(info, "rewardCount");
  json::array& gifted = ArrayMember(counts, "lastGiftUids");
  const std::set<std::string> friends = FriendsOf(call);
  for (const std::string& receiver : receivers) {
    if (!friends.contains(receiver)) throw Refusal(ReplyCode::Forbidden, "A receiver is not a friend");
    if (std::find(gifted.begin(), gifted.end(), json::value(receiver)) != gifted.end()) {
      throw Refusal(ReplyCode::AlreadyDone, "A receiver has had a gift today");
    }
  }

  const std::string senderName = call.world.Server().AdminGetAccount(call.userId)->User.Username;
  const std::string key = "gift-" + call.userId + "-" + std::to_string(call.now);
  for (const std::string& receiver : receivers) {
    json::object mail = NewMail(kFriendMail, call.now, kGiftMailLifetimeDays);
    mail["subject"] = "mail_friendGift_title";
    mail["subjectLocalizeKey"] = "mail_friendGift_title";
    mail["message"] = "mail_friendGift_message";
    mail["messageLocalizeKey"] = "mail_friendGift_message";
    mail["sender"] = senderName;
    mail["senderUserId"] = call.userId;
    mail["attachments"] = json::array{json::object{{"rewardClass", "item"}, {"itemId", itemId}, {"amount", 1}}};
    WriteMail(call.world.Server(), receiver, key, mail);
    gifted.emplace_back(receiver);
  }
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), RewardSetRecord()};
}

std::int64_t CountWithin(std::int64_t count, std::string_view key, std::int64_t most) {
  if (count < 1 || count > most) {
    throw Refusal(ReplyCode::BadRequest, "\"" + std::string(key) + "\" is out of 1.." + std::to_string(most));
  }
  return count;
}

// "relationship_gift" {itemId, npcId, count}: takes `count` of a held, unlocked material the NPC
// takes (any material but the one no NPC takes) and adds its relationship points to the NPC's
// relationship (activities.npcRelationships.<relationId>.count), up to the NPC's last step.
// Answers {playerInfo, rewardSet}.
CommonResponseRecord RelationshipGift(const Call& call, const GiftNPCRequest& request) {
  const std::string& itemId = Required(request.itemId, "itemId");
  const std::string& npcId = Required(request.npcId, "npcId");
  const std::int64_t count = CountWithin(request.count, "count", 10000);

  const NpcsRecord npcs = MasterTable<NpcsRecord>(call.world.Server(), MasterTables::kNpcs);
  const RawNpcData* npc = npcs.Find(npcId);
  if (npc == nullptr) throw Refusal(ReplyCode::NotFound, "No NPC " + npcId);
  const std::string& relationId = npc->relationId;
  if (relationId.empty()) throw Refusal(ReplyCode::Forbidden, "The NPC " + npcId + " has no relationship");
  std::int64_t maxPoint = 0;
  for (const RawNpcRelationGiftData& step : npc->npcRelations) maxPoint = std::max<std::int64_t>(maxPoint, step.relationPoint);
  if (itemId == kNpcRefusedItem) throw Refusal(ReplyCode::Forbidden, "No NPC takes " + itemId);
  const MasterItemRecord master = GiftMasterItem(call.world.Server(), itemId);
  if (master.categoryId != "mat") {
    throw Refusal(ReplyCode::Forbidden, "The NPC does not take " + itemId);
  }
  const bool liked = std::find(npc->likeItems.begin(), npc->likeItems.end(), itemId) != npc->likeItems.end();

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object finalItems;
  TakeItem(FreeHeldItem(info, itemId, count), itemId, count, finalItems);
  json::object& relations = ObjectMember(ObjectMember(info, "activities"), "npcRelationships");
  json::object& relation = ObjectMember(relations, relationId);
  const std::int64_t gained = MultiplyAmounts(
      MultiplyAmounts(count, std::max<std::int64_t>(master.tier, 1)), kRelationshipPointsPerTier * (liked ? 2 : 1));
  relation["count"] = std::min(AddAmounts(IntMember(relation, "count"), gained), maxPoint);
  if (!relation.contains("claimLevel")) relation["claimLevel"] = 0;
  records.Write(call.userId, info);
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::items, json::object()).Give(&RewardSetRecord::finalItems, std::move(finalItems));
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// "event_exchange" {ExchangeId, Amount}: an exchange of the event shop ("Static"/"EventExchanges")
// that belongs to an event category; takes Amount times its costs and gives Amount times its
// rewards. Answers {playerInfo, rewardSet}.
CommonResponseRecord EventExchange(const Call& call, const EventExchangeRequest& request) {
  const std::string& exchangeId = Required(request.ExchangeId, "ExchangeId");
  const std::int64_t amount = CountWithin(request.Amount, "Amount", kMaxExchangeAmount);
  const EventExchangesRecord exchanges = MasterTable<EventExchangesRecord>(call.world.Server(), MasterTables::kEventExchanges);
  const EventExchangeRecord* exchange = exchanges.Find(exchangeId);
  if (exchange == nullptr) throw Refusal(ReplyCode::NotFound, "No exchange " + exchangeId);
  if (exchange->CategoryId.empty()) throw Refusal(ReplyCode::Forbidden, "The exchange is not offered");

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  Amounts price;
  json::object finalItems;
  for (const RewardRecord& entry : exchange->Costs) {
    const std::string& itemId = entry.itemId;
    const std::int64_t cost = MultiplyAmounts(entry.amount, amount);
    if (itemId.empty() || cost <= 0) continue;
    if (entry.rewardClass == "currency") {
      price[itemId] = AddAmounts(price[itemId], cost);
    } else {
      TakeItem(FreeHeldItem(info, itemId, cost), itemId, cost, finalItems);
    }
  }
  TakeFromWallet(wallet, price);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, exchange->Rewards, amount);
  json::object& change = rewardSet.DocumentOf(&RewardSetRecord::walletChangeSet);
  for (const auto& [currency, cost] : price) change[currency] = IntMember(change, currency) - cost;
  rewardSet.Give(&RewardSetRecord::finalItems, std::move(finalItems));
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// The event section of the water festival.
constexpr std::int64_t kSplashSection = static_cast<std::int64_t>(SectionEventType::sectionevent00039);

// "event_songkran_2504_splashwater" {IsWin, OtherPlayerId}: while the festival's section runs,
// another player online in the world, once per target and day; the caller's
// rewardCount.eventSongkran2025Uids lists the target. Answers {playerInfo, rewardSet}.
CommonResponseRecord SplashWater(const Call& call, const SplashWaterRequest& request) {
  const std::string target = Required(request.OtherPlayerId, "OtherPlayerId");
  if (!IsSectionRunning(call.world.Server(), kSplashSection, call.now, true)) {
    throw Refusal(ReplyCode::Forbidden, "The water festival is not running");
  }
  if (target == call.userId) throw Refusal(ReplyCode::Forbidden, "A player cannot splash itself");
  PlayerRecords records(call.world.Server());
  if (!records.Find(target)) throw Refusal(ReplyCode::NotFound, "No such player");
  const std::vector<std::string> online = call.world.Server().OnlineUserIds();
  if (std::find(online.begin(), online.end(), target) == online.end()) {
    throw Refusal(ReplyCode::NotFound, "The player is not online");
  }
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& counts = ObjectMember(info, "rewardCount");
  json::array& splashed = ArrayMember(counts, "eventSongkran2025Uids");
  if (std::find(splashed.begin(), splashed.end(), json::value(target)) != splashed.end()) {
    throw Refusal(ReplyCode::AlreadyDone, "The player was splashed today");
  }
  splashed.push_back(json::value(target));
  records.Write(call.userId, info);
  NotifySplashWater(call.world.Server(), target, call.userId);
  return CommonResponseRecord{std::move(info), RewardSetRecord()};
}
}  // namespace

std::set<std::string> FriendsOf(const Call& call) {
  if (call.session == nullptr) throw Refusal(ReplyCode::Internal, "No session to read the friends of");
  std::set<std::string> friends;
  std::string cursor;
  do {
    const gs::FriendList page = call.world.Server().ListFriends(*call.session, gs::FriendState::Friend, 100, cursor);
    for (const gs::Friend& entry : page.Friends) friends.insert(entry.User.Id);
    cursor = page.Cursor;
  } while (!cursor.empty());
  return friends;
}

void AddGiftFeature(World& world) {
  AddProcedure<ProcedureId::RpcGiftRecivers>(world, &GiftByReceivers);
  AddProcedure<ProcedureId::RpcNpcGift>(world, &RelationshipGift);
  AddProcedure<ProcedureId::RpcEventExchange>(world, &EventExchange);
  AddProcedure<ProcedureId::RpcEventSongkranSplashwater>(world, &SplashWater);
}

}  // namespace Lumaville::Server
