/*
 * Builds the JSON text of a notice and posts it to the world chat room. PostWorldNotice passes the
 * name and arguments through WorldNoticeContent, hands the text to the server and returns the
 * message id from the server's answer. Nothing is kept between calls, and arguments need no
 * escaping beforehand, since the serializer quotes them.
 */
#include "server/world_notice.hpp"

#include <boost/json.hpp>

#include "protocol/shared_enums.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace {
// The chat record's numbers: the world category, the notice code, a plain argument.
constexpr int kWorldCategory = static_cast<int>(ChatRoomCategory::world);
constexpr int kNoticeCode = static_cast<int>(MessageCode::Notice);
constexpr int kDefaultArgument = static_cast<int>(LogMessageType::Default);
}  // namespace

std::string WorldNoticeContent(const std::string& noticeName, const std::vector<std::string>& args) {
  // One entry for each argument, in the order given; no arguments give an empty array, not null.
  boost::json::array logArgs;
  for (const std::string& arg : args) {
    logArgs.push_back(boost::json::object{{"logMessageType", kDefaultArgument}, {"value", arg}});
  }
  boost::json::object log{{"localizeKey", "notice_" + noticeName}, {"args", nullptr}, {"logArgs", std::move(logArgs)}};
  boost::json::object content{{"category", kWorldCategory},
                              {"code", kNoticeCode},
                              {"isRichText", true},
                              {"logMessage", std::move(log)}};
  return boost::json::serialize(content);
}

std::string PostWorldNotice(lv::services::gameserver::LocalServer& server, const std::string& noticeName,
                            const std::vector<std::string>& args) {
  return server.PostRoomMessage(std::string(kWorldChatRoom), WorldNoticeContent(noticeName, args)).MessageId;
}

}  // namespace Lumaville::Server
