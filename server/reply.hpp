#pragma once
// The reply envelope of every remote procedure of the world: {"ok", "code", "message", "data"}.
// A procedure answers its data, or refuses with a Refusal: the caller then gets "ok" false with the
// refusal's code and message, and the world's state is left as it was.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <boost/json/fwd.hpp>

namespace Lumaville::Server {

// The codes of refused requests ("code" of an envelope whose "ok" is false; 0 on success).
enum class ReplyCode : std::int32_t {
  Ok = 0,
  BadRequest = 400,     // the payload does not parse or lacks a member
  NotEnough = 402,      // the wallet cannot pay the price
  Forbidden = 403,      // the caller may not do this (to itself, to another's object)
  NotFound = 404,       // no such player, object or record
  AlreadyDone = 409,    // a one-time claim was made before
  LimitReached = 429,   // a daily limit is used up
  Internal = 500,       // the world failed; nothing was changed
};

class Refusal : public std::runtime_error {
 public:
  Refusal(ReplyCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ReplyCode Code() const { return code_; }

 private:
  ReplyCode code_;
};

// {"ok":true,"code":0,"message":"","data":data}.
std::string OkReply(const boost::json::value& data);
// The same around the data's JSON text as it was written already (the bytes boost::json::serialize
// gives of the data).
std::string OkReplyOfText(std::string_view dataText);
// {"ok":false,"code":code,"message":message,"data":null}.
std::string ErrorReply(ReplyCode code, const std::string& message);

}  // namespace Lumaville::Server
