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

std::string PayloadText(const boost::json::object& payload, std::string_view key) {
  const boost::json::value* value = payload.if_contains(key);
  if (!value || value->is_null()) return std::string();
  if (!value->is_string()) throw Refusal(ReplyCode::BadRequest, "\"" + std::string(key) + "\" is not a text");
  return std::string(value->as_string());
}

std::string RequiredPayloadText(const boost::json::object& payload, std::string_view key) {
  const boost::json::value* member = payload.if_contains(key);
  if (!member || !member->is_string() || member->as_string().empty()) {
    throw Refusal(ReplyCode::BadRequest, "The payload names no \"" + std::string(key) + "\"");
  }
  return std::string(member->as_string());
}

}  // namespace Lumaville::Server
