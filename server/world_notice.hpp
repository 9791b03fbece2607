#pragma once
// The world's own notices on the world chat: a record of code Notice (1015) in the room "World
// Chat" whose log line is "notice_" + the notice's name with plain arguments, posted by the server
// without a sender. Every player in the room sees it in the chat and, with the setting on, as an
// announcement; later joiners read it in the room's history.
#include <string>
#include <vector>

#include "protocol/chat_codes.hpp"

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

// The record's JSON text.
std::string WorldNoticeContent(const std::string& noticeName, const std::vector<std::string>& args);
// Posts it; the message id.
std::string PostWorldNotice(lv::services::gameserver::LocalServer& server, const std::string& noticeName,
                            const std::vector<std::string>& args);

}  // namespace Lumaville::Server
