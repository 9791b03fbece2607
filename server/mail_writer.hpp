#pragma once
// The one way the world puts a mail into a player's mailbox: the mail object (the client's mail
// record) in the receiver's own "Mails" collection, readable by its owner and written by the server
// only, then the new-mail notification (1003) {"mail", "uuid"} to the receiver.
#include <cstdint>
#include <string>
#include <string_view>

#include <boost/json.hpp>

#include "protocol/notification_codes.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/storage_documents.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

inline constexpr std::string_view kMailsCollection = StorageDocuments::kMails;
inline constexpr std::int32_t kReceiveNewMail = Code(NotificationCode::ReceiveNewMail);
// The mail types as the client numbers them.
inline constexpr std::int32_t kFriendMail = static_cast<std::int32_t>(MailType::friend_);
inline constexpr std::int32_t kSystemMail = static_cast<std::int32_t>(MailType::system);
inline constexpr std::int32_t kAnnounceMail = static_cast<std::int32_t>(MailType::announce);

// A mail object with the members every mail has: unread, unclaimed, sent now, expiring after
// lifetimeDays; the caller adds the texts, the sender and "attachments".
boost::json::object NewMail(std::int32_t category, std::int64_t now, std::int64_t lifetimeDays);
// Writes the mail under the key (replacing a mail of that key) and notifies the receiver.
void WriteMail(lv::services::gameserver::LocalServer& server, const std::string& receiverId, const std::string& key,
               const boost::json::object& mail);

}  // namespace Lumaville::Server
