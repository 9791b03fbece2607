#include "server/reply.hpp"

#include <boost/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumaville::Server {

namespace {

// The envelope's text written around the data's own: the data is encoded once, not copied into an
// envelope object first (its members in the order an envelope object would hold them).
std::string Envelope(bool ok, ReplyCode code, const std::string& message, std::string_view dataText) {
  const std::string quoted = boost::json::serialize(boost::json::string_view(message));
  std::string text;
  text.reserve(quoted.size() + dataText.size() + 48);
  text += ok ? R"({"ok":true,"code":)" : R"({"ok":false,"code":)";
  text += std::to_string(static_cast<std::int32_t>(code));
  text += R"(,"message":)";
  text += quoted;
  text += R"(,"data":)";
  text += dataText;
  text += '}';
  return text;
}

}  // namespace

std::string OkReply(const boost::json::value& data) { return OkReplyOfText(boost::json::serialize(data)); }

std::string OkReplyOfText(std::string_view dataText) { return Envelope(true, ReplyCode::Ok, "", dataText); }

std::string ErrorReply(ReplyCode code, const std::string& message) { return Envelope(false, code, message, "null"); }

}  // namespace Lumaville::Server
