#include <set>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The player's mailbox: one object per mail in the player's own "Mails" collection, read by the
// owner and written by the server only.
constexpr std::string_view kMails = "Mails";
// The mail types as the client numbers them: 1 friend, 2 system, 3 announce.
constexpr std::int32_t kSystemMail = 2;

// A new account finds the welcome mail (a system mail) in its mailbox.
void SendWelcomeMail(World& world, const std::string& userId, std::int64_t now) {
  const StartingMail& mail = world.Rules().welcomeMail;
  if (mail.key.empty()) return;
  json::object value{{"category", kSystemMail},
                     {"isReaded", false},
                     {"sendedAt", IsoTime(now)},
                     {"expiredAt", IsoTime(now + std::int64_t{mail.lifetimeDays} * 24 * 3600)},
                     {"title", mail.title},
                     {"message", mail.message}};
  gs::StorageObjectWrite write;
  write.Collection = std::string(kMails);
  write.Key = mail.key;
  write.Value = json::serialize(value);
  write.PermissionRead = gs::kStorageOwnerRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  world.Server().AdminWriteStorage(userId, {write});
}

// "mail_delete" {"uuids"}: deletes mails of the caller's own mailbox, all or none.
json::value DeleteMails(const Call& call) {
  const json::object payload = call.PayloadObject();
  const json::value* uuids = payload.if_contains("uuids");
  if (!uuids || !uuids->is_array() || uuids->as_array().empty()) {
    throw Refusal(ReplyCode::BadRequest, "The payload names no mail (\"uuids\")");
  }
  std::set<std::string> keys;
  for (const json::value& uuid : uuids->as_array()) {
    if (!uuid.is_string() || uuid.as_string().empty()) throw Refusal(ReplyCode::BadRequest, "A mail id is not a text");
    keys.emplace(uuid.as_string());
  }
  std::vector<gs::StorageObjectId> ids;
  for (const std::string& key : keys) ids.push_back({std::string(kMails), key, call.userId, ""});
  if (call.world.Server().AdminReadStorage(ids).size() != ids.size()) {
    throw Refusal(ReplyCode::NotFound, "No such mail in the mailbox");
  }
  call.world.Server().AdminDeleteStorage(ids);
  return nullptr;
}

}  // namespace

void AddMailFeature(World& world) {
  world.AddAccountSetUp(SendWelcomeMail);
  world.AddProcedure(ProcedureNames::RpcMailDelete, DeleteMails);
}

}  // namespace Lumaville::Server
