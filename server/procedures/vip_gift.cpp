// The VIP zone gift ("gift_vip"): a player whose running skills grant zone gifts (the effects of
// feature "Gift", featureId "Zone"; a skill's value is how many a day) hands one gift item to every
// other player present in the caller's match of that zone and channel. Each receiver gets the item
// in its bag, or by mail when the bag is full; the sender gets its reward and rewardCount.vipGift
// counts the day's gifts. Every refusal leaves the records as they were.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "protocol/vip_gift_records.hpp"
#include "server/mail_writer.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace vip_gift_zone {

// The item every receiver gets.
constexpr const char* kGiftItem = "con00035__";
constexpr std::int64_t kGiftMailLifetimeDays = 30;
constexpr std::size_t kMaxReceivers = 200;

// The sender's own reward for opening the box.
json::array SenderReward() {
  return json::array{json::object{{"rewardClass", "currency"}, {"itemId", "currency01"}, {"amount", 100}}};
}

// Who is present in which segment match, with the zone and channel its label names.
class ZonePresences {
 public:
  struct Match {
    std::string zoneId;
    std::optional<std::int64_t> channel;
    std::set<std::string> users;
  };

  void Joined(const MatchCall& call) {
    std::lock_guard lock(mutex_);
    Match& match = matches_[call.match.MatchId()];
    match.zoneId = call.zoneId;
    boost::system::error_code error;
    const json::value label = json::parse(call.label, error);
    if (!error && label.is_object()) {
      const json::object& o = label.as_object();
      if (const json::value* zone = o.if_contains("zoneId"); zone && zone->is_string()) match.zoneId = zone->as_string();
      if (const json::value* channel = o.if_contains("channel"); channel && channel->is_int64()) match.channel = channel->as_int64();
    }
    match.users.insert(call.sender.UserId);
  }
  void Left(const std::string& matchId, const std::string& userId) {
    std::lock_guard lock(mutex_);
    auto it = matches_.find(matchId);
    if (it == matches_.end()) return;
    it->second.users.erase(userId);
    if (it->second.users.empty()) matches_.erase(it);
  }
  // The users of the match of that zone and channel the caller is in (a match whose label names no
  // channel matches any); none when the caller is in no such match.
  std::optional<std::set<std::string>> UsersWith(const std::string& userId, const std::string& zoneId, std::int64_t channel) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, match] : matches_) {
      if (match.zoneId != zoneId || !match.users.contains(userId)) continue;
      if (match.channel && *match.channel != channel) continue;
      return match.users;
    }
    return std::nullopt;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Match> matches_;
};

// How many zone gifts a day the caller's running skills grant.
std::int64_t GiftZoneAllowance(const Call& call, const json::object& info) {
  const auto& effects = call.world.Rules().giftZoneEffects;
  if (effects.empty()) return 0;
  const SkillsRecord masters = MasterTable<SkillsRecord>(call.world.Server(), MasterTables::kSkills);
  double sum = 0;
  for (const std::string& skillId : RunningSkillIds(info, call.now)) {
    const SkillRecord* skill = masters.Find(skillId);
    if (skill == nullptr || !effects.contains(skill->effectId)) continue;
    sum += skill->value;
  }
  return sum > 0 ? static_cast<std::int64_t>(sum) : 0;
}

// Whether one more kind of item fits in the receiver's bag.
bool HasBagRoom(gs::LocalServer& server, const json::object& info) {
  const json::value* items = info.if_contains("items");
  std::int64_t held = 0;
  if (items && items->is_object()) {
    const json::object& owned = items->as_object();
    if (const json::value* gift = owned.if_contains(kGiftItem); gift && gift->is_object() && IntMember(gift->as_object(), "amount") > 0) {
      return true;  // the gift stacks on what is held
    }
    for (const auto& [id, item] : owned) {
      if (item.is_object() && IntMember(item.as_object(), "amount") > 0) ++held;
    }
  }
  const PlayerConfig config = ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).player;
  const std::int64_t capacity = static_cast<std::int64_t>(config.inventoryCapacity) + IntMember(info, "itemCapacityBonus");
  return config.inventoryCapacity <= 0 || held < capacity;
}

std::vector<std::string> Receivers(const Event::VipGiftRequest& request, const std::string& caller) {
  std::vector<std::string> receivers;
  for (const std::string& id : request.Receivers) {
    if (id.empty()) throw Refusal(ReplyCode::BadRequest, "A receiver is not a user id");
    if (id == caller) throw Refusal(ReplyCode::BadRequest, "The sender cannot receive its own gift");
    if (std::find(receivers.begin(), receivers.end(), id) != receivers.end()) {
      throw Refusal(ReplyCode::BadRequest, "A receiver is named twice");
    }
    receivers.push_back(id);
  }
  if (receivers.empty()) throw Refusal(ReplyCode::BadRequest, "There is nobody to give a gift to");
  if (receivers.size() > kMaxReceivers) throw Refusal(ReplyCode::BadRequest, "Too many receivers");
  return receivers;
}

// "gift_vip" {recivers, zoneId, channel}: below the day's allowance of the caller's gift-zone
// skills, a gift for every receiver present with the caller in its match of that zone and channel.
// Answers {playerInfo, rewardSet}.
CommonResponseRecord GiftVip(const ZonePresences& presences, const Call& call, const Event::VipGiftRequest& request) {
  const std::string& zoneId = request.ZoneId;
  if (zoneId.empty()) throw Refusal(ReplyCode::BadRequest, "The payload names no zone (\"zoneId\")");
  const std::int64_t channel = request.Channel;
  const std::vector<std::string> receivers = Receivers(request, call.userId);

  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& counts = ObjectMember(info, "rewardCount");
  const std::int64_t sent = IntMember(counts, "vipGift");
  if (sent >= GiftZoneAllowance(call, info)) throw Refusal(ReplyCode::Forbidden, "No zone gift is left today");

  const std::optional<std::set<std::string>> here = presences.UsersWith(call.userId, zoneId, channel);
  if (!here) throw Refusal(ReplyCode::Forbidden, "The sender is not in that zone and channel");
  for (const std::string& receiver : receivers) {
    if (!here->contains(receiver)) throw Refusal(ReplyCode::NotFound, "A receiver is not in the zone");
    if (!records.Find(receiver)) throw Refusal(ReplyCode::NotFound, "No such player");
  }

  gs::LocalServer& server = call.world.Server();
  const std::string senderName = server.AdminGetAccount(call.userId)->User.Username;
  const json::array gift{json::object{{"rewardClass", "item"}, {"itemId", kGiftItem}, {"amount", 1}}};
  const std::string key = "vipgift-" + call.userId + "-" + std::to_string(call.now);
  for (const std::string& receiver : receivers) {
    json::object theirs = records.Read(receiver);
    if (HasBagRoom(server, theirs)) {
      json::object wallet = records.Wallet(receiver);
      GiveRewards(theirs, wallet, gift, 1);
      records.Write(receiver, theirs);
      continue;
    }
    json::object mail = NewMail(kSystemMail, call.now, kGiftMailLifetimeDays);
    mail["subject"] = "mail_vipGift_title";
    mail["subjectLocalizeKey"] = "mail_vipGift_title";
    mail["message"] = "mail_vipGift_message";
    mail["messageLocalizeKey"] = "mail_vipGift_message";
    mail["sender"] = senderName;
    mail["senderUserId"] = call.userId;
    mail["attachments"] = gift;
    WriteMail(server, receiver, key, mail);
  }
  counts["vipGift"] = sent + 1;
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, SenderReward(), 1);
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace vip_gift_zone

void AddVipGiftFeature(World& world) {
  auto presences = std::make_shared<vip_gift_zone::ZonePresences>();
  world.AddMatchJoinListener([presences](const MatchCall& call) { presences->Joined(call); });
  world.AddMatchLeaveListener([presences](const std::string& matchId, const std::string& userId) { presences->Left(matchId, userId); });
  AddProcedure<ProcedureId::RpcGiftVip>(world, [presences](const Call& call, const Event::VipGiftRequest& request) {
    return vip_gift_zone::GiftVip(*presences, call, request);
  });
}

}  // namespace Lumaville::Server
