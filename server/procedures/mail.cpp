#include <map>
#include <set>

#include <boost/json.hpp>

#include "protocol/common_response_records.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/request_records.hpp"
#include "protocol/trade_rules.hpp"
#include "server/item_catalogue.hpp"
#include "server/mail_writer.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The places of each item category in a bag before its capacity bonus.
// The most mails one request may name.
constexpr std::size_t kMaxMailsPerRequest = 100;

json::object StartingMailObject(const StartingMail& mail, std::int64_t now) {
  json::object value = NewMail(mail.category, now, mail.lifetimeDays);
  value["subject"] = mail.title;
  value["subjectLocalizeKey"] = mail.title;
  value["message"] = mail.message;
  value["messageLocalizeKey"] = mail.message;
  json::array attachments;
  for (const StartingMail::Attachment& a : mail.attachments) {
    attachments.push_back(json::object{{"rewardClass", a.rewardClass}, {"itemId", a.itemId}, {"amount", a.amount}});
  }
  value["attachments"] = std::move(attachments);
  return value;
}

// A new account finds the welcome mail (a system mail) and the starting announcements.
void SendStartingMails(World& world, const std::string& userId, std::int64_t now) {
  const WorldRules& rules = world.Rules();
  if (!rules.welcomeMail.key.empty()) {
    WriteMail(world.Server(), userId, rules.welcomeMail.key, StartingMailObject(rules.welcomeMail, now));
  }
  for (const StartingMail& mail : rules.startingMails) {
    if (!mail.key.empty()) WriteMail(world.Server(), userId, mail.key, StartingMailObject(mail, now));
  }
}

// The payload's mail ids, each once: at least one, at most 100.
std::set<std::string> MailIdsOf(const MailPayload& payload) {
  if (payload.uuids.empty()) throw Refusal(ReplyCode::BadRequest, "The payload names no mail (\"uuids\")");
  if (payload.uuids.size() > kMaxMailsPerRequest) throw Refusal(ReplyCode::BadRequest, "Too many mails in one request");
  std::set<std::string> keys;
  for (const std::string& uuid : payload.uuids) {
    if (uuid.empty()) throw Refusal(ReplyCode::BadRequest, "A mail id is not a text");
    keys.emplace(uuid);
  }
  return keys;
}

// The caller's own mails of those ids, by id; Refusal NotFound when one is missing (nothing changes).
std::map<std::string, json::object> OwnMails(const Call& call, const std::set<std::string>& keys) {
  std::vector<gs::StorageObjectId> ids;
  for (const std::string& key : keys) ids.push_back({std::string(kMailsCollection), key, call.userId, ""});
  const std::vector<gs::StorageObject> found = call.world.Server().AdminReadStorage(ids);
  if (found.size() != ids.size()) throw Refusal(ReplyCode::NotFound, "No such mail in the mailbox");
  std::map<std::string, json::object> mails;
  for (const gs::StorageObject& object : found) {
    json::value value;
    try {
      value = json::parse(object.Value);
    } catch (const std::exception&) {
      throw Refusal(ReplyCode::Internal, "A stored mail does not read");
    }
    if (!value.is_object()) throw Refusal(ReplyCode::Internal, "A stored mail is not an object");
    mails.emplace(object.Key, std::move(value.as_object()));
  }
  return mails;
}

void StoreMail(const Call& call, const std::string& key, const json::object& mail) {
  gs::StorageObjectWrite write;
  write.Collection = std::string(kMailsCollection);
  write.Key = key;
  write.Value = json::serialize(mail);
  write.PermissionRead = gs::kStorageOwnerRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  call.world.Server().AdminWriteStorage(call.userId, {write});
}

bool Flag(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_bool() && value->as_bool();
}

// "mail_delete" {"uuids"}: deletes mails of the caller's own mailbox, all or none.
NullAnswer DeleteMails(const Call& call, const MailPayload& payload) {
  const std::set<std::string> keys = MailIdsOf(payload);
  const std::map<std::string, json::object> mails = OwnMails(call, keys);
  std::vector<gs::StorageObjectId> ids;
  for (const auto& [key, mail] : mails) ids.push_back({std::string(kMailsCollection), key, call.userId, ""});
  call.world.Server().AdminDeleteStorage(ids);
  return NullAnswer{};
}

// "mail_read" {"uuids"}: marks the caller's own mails read, all or none; answers the mails.
MailDocuments ReadMails(const Call& call, const MailPayload& payload) {
  std::map<std::string, json::object> mails = OwnMails(call, MailIdsOf(payload));
  MailDocuments answer;
  for (auto& [key, mail] : mails) {
    if (!Flag(mail, "isReaded")) {
      mail["isReaded"] = true;
      StoreMail(call, key, mail);
    }
    answer.push_back(mail);
  }
  return answer;
}

// The item category of an item ("" when the master data does not know it).
class ItemCategories {
 public:
  explicit ItemCategories(gs::LocalServer& server) : catalogue_(server) {}
  std::string Of(const std::string& itemId) const { return catalogue_.CategoryNameOf(itemId); }

 private:
  ItemCatalogue catalogue_;
};

// The bag's capacity rule: an item held already takes no place; every other distinct item takes
// one place in its category, which holds 100 plus the record's itemCapacityBonus. Refusal
// NotEnough ("not enough storage") when a category would overflow.
void CheckBagRoom(gs::LocalServer& server, const json::object& info, const json::array& rewards) {
  const ItemCategories categories(server);
  const json::value* itemsValue = info.if_contains("items");
  const json::object empty;
  const json::object& items = itemsValue && itemsValue->is_object() ? itemsValue->as_object() : empty;
  const auto held = [&items](const std::string& itemId) {
    const json::value* entry = items.if_contains(itemId);
    return entry && entry->is_object() && IntMember(entry->as_object(), "amount") > 0;
  };
  std::map<std::string, std::int64_t> used;
  for (const auto& entry : items) {
    const std::string id(entry.key());
    if (held(id)) ++used[categories.Of(id)];
  }
  const std::int64_t capacity = TradeRules::BagCapacity(IntMember(info, "itemCapacityBonus"));
  std::set<std::string> added;
  for (const json::value& reward : rewards) {
    if (!reward.is_object() || TextMember(reward.as_object(), "rewardClass") != "item") continue;
    const std::string id = TextMember(reward.as_object(), "itemId");
    if (id.empty() || held(id) || !added.insert(id).second) continue;
    const std::string category = categories.Of(id);
    if (category.empty()) throw Refusal(ReplyCode::NotFound, "No item " + id);
    if (!TradeRules::BagHasRoom(capacity, used[category]++, 1)) throw Refusal(ReplyCode::NotEnough, "not enough storage");
  }
}

// "mail_claim" {"uuids"}: gives the attachments of the caller's own unclaimed, unexpired mails and
// marks them claimed, all or none (a claimed or expired mail refuses the request, and so does a bag
// without room). Answers {playerInfo, rewardSet, mails}.
MailClaimResponseRecord ClaimMails(const Call& call, const MailPayload& payload) {
  std::map<std::string, json::object> mails = OwnMails(call, MailIdsOf(payload));
  json::array rewards;
  for (const auto& [key, mail] : mails) {
    if (Flag(mail, "isClaimed")) throw Refusal(ReplyCode::AlreadyDone, "The mail " + key + " is claimed already");
    const std::optional<std::int64_t> expiredAt = ParseTime(mail, "expiredAt");
    if (!expiredAt || *expiredAt <= call.now) throw Refusal(ReplyCode::Forbidden, "The mail " + key + " has expired");
    if (const json::value* attachments = mail.if_contains("attachments"); attachments && attachments->is_array()) {
      for (const json::value& attachment : attachments->as_array()) rewards.push_back(attachment);
    }
  }
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  CheckBagRoom(server, info, rewards);
  json::object wallet = records.Wallet(call.userId);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, rewards);
  MailClaimResponseRecord answer;
  for (auto& [key, mail] : mails) {
    mail["isClaimed"] = true;
    StoreMail(call, key, mail);
    answer.mails.push_back(mail);
  }
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  answer.playerInfo = std::move(info);
  answer.rewardSet = std::move(rewardSet);
  return answer;
}

}  // namespace

void AddMailFeature(World& world) {
  world.AddAccountSetUp(SendStartingMails);
  AddProcedure<ProcedureId::RpcMailDelete>(world, DeleteMails);
  AddProcedure<ProcedureId::RpcMailRead>(world, ReadMails);
  AddProcedure<ProcedureId::RpcMailClaim>(world, ClaimMails);
}

}  // namespace Lumaville::Server
