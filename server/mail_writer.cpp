/*
 * Builds the common part of a mail and delivers a finished one: NewMail sets the state and times,
 * the caller adds the rest, and WriteMail stores the mail and tells the receiver.
 */
#include "server/mail_writer.hpp"

#include "server/player_records.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Times are in seconds: with now = 1000 and a lifetime of 2 days, the mail expires at 1000 +
// 172800 = 173800.
json::object NewMail(std::int32_t category, std::int64_t now, std::int64_t lifetimeDays) {
  return json::object{{"category", category},
                      {"isReaded", false},
                      {"isClaimed", false},
                      {"sendedAt", IsoTime(now)},
                      {"expiredAt", IsoTime(now + lifetimeDays * 24 * 3600)}};
}

void WriteMail(gs::LocalServer& server, const std::string& receiverId, const std::string& key,
               const json::object& mail) {
  gs::StorageObjectWrite write;
  write.Collection = std::string(kMailsCollection);
  write.Key = key;
  write.Value = json::serialize(mail);
  write.PermissionRead = gs::kStorageOwnerRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  // Stored before the notification, which names the key to look it up by.
  server.AdminWriteStorage(receiverId, {write});
  const json::object content{{"mail", mail}, {"uuid", key}};
  server.SendNotification(receiverId, "new mail", json::serialize(content), kReceiveNewMail, "", false);
}

}  // namespace Lumaville::Server
