#include "server/reply.hpp"

#include <boost/json.hpp>

namespace Lumaville::Server {

namespace {

std::string Envelope(bool ok, ReplyCode code, const std::string& message, const boost::json::value& data) {
  boost::json::object envelope;
  envelope["ok"] = ok;
  envelope["code"] = static_cast<std::int32_t>(code);
  envelope["message"] = message;
  envelope["data"] = data;
  return boost::json::serialize(envelope);
}

}  // namespace

std::string OkReply(const boost::json::value& data) { return Envelope(true, ReplyCode::Ok, "", data); }

std::string ErrorReply(ReplyCode code, const std::string& message) {
  return Envelope(false, code, message, nullptr);
}

}  // namespace Lumaville::Server
