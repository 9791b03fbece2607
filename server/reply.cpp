#include "server/reply.hpp"

#include <boost/json.hpp>

#include <cstdint>
#include <string>

namespace Lumaville::Server {

namespace {

// The envelope's text written around the data's own: the data is encoded once, not copied into an
// envelope object first (its members in the order an envelope object would hold them).
std::string Envelope(bool ok, ReplyCode code, const std::string& message, const boost::json::value& data) {
  std::string text = ok ? R"({"ok":true,"code":)" : R"({"ok":false,"code":)";
  text += std::to_string(static_cast<std::int32_t>(code));
  text += R"(,"message":)";
  text += boost::json::serialize(boost::json::string_view(message));
  text += R"(,"data":)";
  text += boost::json::serialize(data);
  text += '}';
  return text;
}

}  // namespace

std::string OkReply(const boost::json::value& data) { return Envelope(true, ReplyCode::Ok, "", data); }

std::string ErrorReply(ReplyCode code, const std::string& message) {
  return Envelope(false, code, message, nullptr);
}

}  // namespace Lumaville::Server
