#pragma once
// The gateway protocol's encodings, shared by the world's gateway and the remote game server: the
// records as JSON values (the record layer's rules, compiled once in wire_codec.cpp), the failures
// as JSON bodies that turn back into the same exception, and the binary frames of the realtime
// socket's hot path (match messages). docs/server.md, "The world over the network".
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/gameserver/realtime.hpp"
#include "services/gameserver/records.hpp"

namespace lv::services::net::wire {

// A request the gateway refuses before the server sees it: 400 InvalidArgument with the text.
class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
BadRequest BadRequestOf(std::string_view member, std::string_view reason);

// ---- records. Defined (and instantiated for the protocol's types) in wire_codec.cpp only.
template <class T>
boost::json::value ToJson(const T& in);
// Throws lv::json::JsonError naming the member path.
template <class T>
void FromJson(const boost::json::value& json, T& out);

// The member of an argument object as T: T{} when missing or null. Throws BadRequest.
template <class T>
T Arg(const boost::json::object& args, std::string_view key) {
  T out{};
  if (const auto* v = args.if_contains(key); v != nullptr && !v->is_null()) {
    try {
      FromJson(*v, out);
    } catch (const std::exception& e) {
      throw BadRequestOf(key, e.what());
    }
  }
  return out;
}

// Parses a request or answer body: an object ({} for an empty text). Throws BadRequest.
boost::json::object ParseObject(std::string_view text);
std::string Serialize(const boost::json::value& value);

// ---- failures
// The body {"type","message","code","status","web_status","inner"} of a failure, and the HTTP
// status it is answered with (the API error's own status; 502 for a transport failure, 504 for a
// cancellation, 409 for a socket the server no longer has, 500 otherwise).
boost::json::object FailureBody(const gameserver::Exception& error);
int FailureStatus(const gameserver::Exception& error);
// The body of a failure that is not one of the layer's (logged by the caller): an internal error.
boost::json::object InternalFailureBody();
// The body that tells the client its connect was not answered (ConnectHangs).
boost::json::object ConnectHangsBody();
// Throws what the body describes; a body that is not one of ours (a proxy's page) becomes an
// ApiResponseException of the HTTP status with the page inside.
[[noreturn]] void ThrowFailure(int httpStatus, std::string_view body);
[[noreturn]] void ThrowFailureObject(int httpStatus, const boost::json::object& body);

// ---- realtime pushes as JSON: {"push":<kind>,"event":{...}}. IMatchState goes binary.
// The kind names, in the order of RealtimeEvent's alternatives.
std::string_view PushKind(const gameserver::RealtimeEvent& event);
boost::json::object PushFrame(const gameserver::RealtimeEvent& event);
// The event of a push frame; BadRequest for an unknown kind or a bad event.
gameserver::RealtimeEvent ReadPushFrame(const boost::json::object& frame);

// ---- binary frames: the first byte names the frame.
inline constexpr char kFrameMatchState = 'M';      // push: a match message
inline constexpr char kFrameSendMatchState = 'S';  // request: send a match message
inline constexpr char kFrameAck = 'A';             // answer: done, nothing returned
// push: several frames of the kinds above, each as a length-prefixed field, in their order
inline constexpr char kFrameBatch = 'B';
// The most bytes of frames a batch frame gathers.
inline constexpr std::size_t kBatchFrameBytes = std::size_t{256} << 10;

// Writes and reads the little-endian, length-prefixed fields of a binary frame.
class FrameWriter {
 public:
  explicit FrameWriter(char kind, std::size_t reserve = 64);
  void U64(std::uint64_t v);
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void Text(std::string_view s);
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Presence(const gameserver::UserPresence& p);
  void Presences(const std::vector<gameserver::UserPresence>& ps);
  // The rest of the frame, unprefixed.
  void Rest(std::string_view s) { out_.append(s); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Throws BadRequest "truncated frame" when the frame ends early.
class FrameReader {
 public:
  explicit FrameReader(std::string_view frame);
  char Kind() const { return kind_; }
  std::uint64_t U64();
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  std::string Text();
  std::uint8_t Byte();
  gameserver::UserPresence Presence();
  std::vector<gameserver::UserPresence> Presences();
  std::string Rest();
  bool AtEnd() const { return pos_ >= data_.size(); }

 private:
  void Need(std::size_t n) const;
  std::string_view data_;
  std::size_t pos_ = 1;
  char kind_ = 0;
};

std::string MatchStateFrame(const gameserver::IMatchState& state);
gameserver::IMatchState ReadMatchStateFrame(FrameReader& reader);
std::string AckFrame(std::uint64_t requestId);

}  // namespace lv::services::net::wire
