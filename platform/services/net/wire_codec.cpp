// The protocol's record conversions (the only source that compiles them), failures and frames.
#include "services/net/wire_codec.hpp"

#include <boost/json.hpp>

#include <cstdlib>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/base64.hpp"
#include "base/json/json.hpp"

namespace lv::services::gameserver {

LV_JSON_ENUM(FriendState, Friend, InviteSent, InviteReceived, Blocked)
LV_JSON_ENUM(GroupUserState, Superadmin, Admin, Member, JoinRequest)
LV_JSON_ENUM(ChannelType, Room, DirectMessage, Group)

LV_JSON_STRUCT(Session, (), (AuthToken, RefreshToken, UserId, Username, Vars, ExpireTime,
                             RefreshExpireTime, Created))
LV_JSON_STRUCT(User, (), (Id, Username, DisplayName, AvatarUrl, LangTag, Location, Timezone,
                          Metadata, FacebookId, Online, EdgeCount, CreateTime, UpdateTime))
LV_JSON_STRUCT(Account, (), (User, Wallet, CustomId, DeviceIds, DisableTime))
LV_JSON_STRUCT(AccountUpdate, (), (Username, DisplayName, AvatarUrl, LangTag, Location, Timezone))
LV_JSON_STRUCT(StorageObject, (), (Collection, Key, UserId, Value, Version, PermissionRead,
                                   PermissionWrite, CreateTime, UpdateTime))
LV_JSON_STRUCT(StorageObjectId, (), (Collection, Key, UserId, Version))
LV_JSON_STRUCT(StorageObjectWrite, (), (Collection, Key, Value, Version, PermissionRead,
                                        PermissionWrite))
LV_JSON_STRUCT(StorageObjectAck, (), (Collection, Key, UserId, Version))
LV_JSON_STRUCT(StorageObjectList, (), (Objects, Cursor))
LV_JSON_STRUCT(Friend, (), (User, State, UpdateTime))
LV_JSON_STRUCT(FriendList, (), (Friends, Cursor))
LV_JSON_STRUCT(Group, (), (Id, CreatorId, Name, Description, LangTag, Metadata, AvatarUrl, Open,
                           EdgeCount, MaxCount, CreateTime, UpdateTime))
LV_JSON_STRUCT(GroupCreate, (), (Name, Description, AvatarUrl, LangTag, Open, MaxCount))
LV_JSON_STRUCT(GroupUpdate, (), (Name, Description, AvatarUrl, LangTag, Open))
LV_JSON_STRUCT(GroupQuery, (), (Name, LangTag, Members, Open, Limit, Cursor))
LV_JSON_STRUCT(GroupList, (), (Groups, Cursor))
LV_JSON_STRUCT(UserGroup, (), (Group, State))
LV_JSON_STRUCT(UserGroupList, (), (UserGroups, Cursor))
LV_JSON_STRUCT(GroupUser, (), (User, State))
LV_JSON_STRUCT(GroupUserList, (), (GroupUsers, Cursor))
LV_JSON_STRUCT(LeaderboardRecord, (), (LeaderboardId, OwnerId, Username, Score, Subscore,
                                       NumScore, Metadata, CreateTime, UpdateTime, Rank))
LV_JSON_STRUCT(LeaderboardRecordList, (), (Records, OwnerRecords, NextCursor, PrevCursor))

LV_JSON_STRUCT(UserPresence, (), (UserId, SessionId, Username, Persistence, Status))
LV_JSON_STRUCT(IMatch, (), (Id, Authoritative, Label, Size, Presences, Self))
LV_JSON_STRUCT(IMatchPresenceEvent, (), (MatchId, Joins, Leaves))
LV_JSON_STRUCT(IApiMatch, (), (MatchId, Authoritative, Label, Size, HandlerName))
LV_JSON_STRUCT(IApiMatchList, (), (Matches))
LV_JSON_STRUCT(IChannel, (), (Id, Presences, Self, RoomName, GroupId, UserIdOne, UserIdTwo))
LV_JSON_STRUCT(IApiChannelMessage, (), (ChannelId, MessageId, Code, SenderId, Username, Content,
                                        CreateTime, UpdateTime, Persistent, RoomName, GroupId,
                                        UserIdOne, UserIdTwo))
LV_JSON_STRUCT(IChannelMessageAck, (), (ChannelId, MessageId, Code, Username, CreateTime,
                                        UpdateTime, Persistent))
LV_JSON_STRUCT(IApiChannelMessageList, (), (Messages, NextCursor, PrevCursor))
LV_JSON_STRUCT(IChannelPresenceEvent, (), (ChannelId, Joins, Leaves))
LV_JSON_STRUCT(IApiNotification, (), (Id, Subject, Content, Code, SenderId, CreateTime,
                                      Persistent))
LV_JSON_STRUCT(IApiNotificationList, (), (Notifications, CacheableCursor))
LV_JSON_STRUCT(IStatus, (), (Presences))
LV_JSON_STRUCT(IStatusPresenceEvent, (), (Joins, Leaves))
LV_JSON_STRUCT(IParty, (), (Id, Open, MaxSize, Self, Leader, Presences))
LV_JSON_STRUCT(IPartyPresenceEvent, (), (PartyId, Joins, Leaves))
LV_JSON_STRUCT(IPartyData, (), (PartyId, Presence, OpCode, Data))
LV_JSON_STRUCT(IPartyClose, (), (PartyId))
LV_JSON_STRUCT(SocketClosedByServer, (), (reason))

}  // namespace lv::services::gameserver

namespace lv::services::net::wire {

namespace gs = gameserver;
namespace bj = boost::json;

template <class T>
bj::value ToJson(const T& in) {
  return lv::json::Write(in);
}

template <class T>
void FromJson(const bj::value& json, T& out) {
  lv::json::ReadInto(json, out);
}

// The header only declares ToJson and FromJson, so other sources link against the instantiations
// made here. A type newly passed to either one, directly or through Arg, needs its own line below,
// or the program fails to link.
#define LV_WIRE_TYPE(...)                                        \
  template bj::value ToJson<__VA_ARGS__>(const __VA_ARGS__&); \
  template void FromJson<__VA_ARGS__>(const bj::value&, __VA_ARGS__&);

LV_WIRE_TYPE(std::string)
LV_WIRE_TYPE(bool)
LV_WIRE_TYPE(int)
LV_WIRE_TYPE(std::int64_t)
LV_WIRE_TYPE(std::vector<std::string>)
LV_WIRE_TYPE(std::optional<std::string>)
LV_WIRE_TYPE(std::optional<std::int32_t>)
LV_WIRE_TYPE(std::optional<bool>)
LV_WIRE_TYPE(std::optional<gs::FriendState>)
LV_WIRE_TYPE(std::optional<gs::GroupUserState>)
LV_WIRE_TYPE(gs::ChannelType)
LV_WIRE_TYPE(std::map<std::string, std::string>)
LV_WIRE_TYPE(gs::Session)
LV_WIRE_TYPE(gs::Account)
LV_WIRE_TYPE(gs::AccountUpdate)
LV_WIRE_TYPE(std::vector<gs::StorageObject>)
LV_WIRE_TYPE(std::vector<gs::StorageObjectId>)
LV_WIRE_TYPE(std::vector<gs::StorageObjectWrite>)
LV_WIRE_TYPE(std::vector<gs::StorageObjectAck>)
LV_WIRE_TYPE(gs::StorageObjectList)
LV_WIRE_TYPE(std::vector<gs::User>)
LV_WIRE_TYPE(gs::FriendList)
LV_WIRE_TYPE(gs::Group)
LV_WIRE_TYPE(gs::GroupCreate)
LV_WIRE_TYPE(gs::GroupUpdate)
LV_WIRE_TYPE(gs::GroupQuery)
LV_WIRE_TYPE(gs::GroupList)
LV_WIRE_TYPE(gs::UserGroupList)
LV_WIRE_TYPE(gs::GroupUserList)
LV_WIRE_TYPE(gs::LeaderboardRecord)
LV_WIRE_TYPE(gs::LeaderboardRecordList)
LV_WIRE_TYPE(gs::UserPresence)
LV_WIRE_TYPE(std::vector<gs::UserPresence>)
LV_WIRE_TYPE(gs::IMatch)
LV_WIRE_TYPE(gs::IApiMatchList)
LV_WIRE_TYPE(gs::IChannel)
LV_WIRE_TYPE(gs::IChannelMessageAck)
LV_WIRE_TYPE(gs::IApiChannelMessageList)
LV_WIRE_TYPE(gs::IApiNotificationList)
LV_WIRE_TYPE(gs::IStatus)
LV_WIRE_TYPE(gs::IParty)

#undef LV_WIRE_TYPE

BadRequest BadRequestOf(std::string_view member, std::string_view reason) {
  // Puts the member's name before the reason, so "limit" and "too large" give "limit: too large".
  // Arg uses it to say which argument was refused.
  return BadRequest(std::string(member) + ": " + std::string(reason));
}

// An empty text is answered before the parser runs, because the parser reports it as an error.
// Text of blanks alone is not empty and is refused, as is valid JSON of another kind, such as
// "[1]".
bj::object ParseObject(std::string_view text) {
  if (text.empty()) return {};
  bj::error_code ec;
  bj::value v = bj::parse(text, ec);
  if (ec) throw BadRequest("invalid JSON (" + ec.message() + ")");
  if (!v.is_object()) throw BadRequest("expected a JSON object");
  return std::move(v.as_object());
}

std::string Serialize(const bj::value& value) { return lv::json::ToText(value); }

// ---- failures

namespace {

// Writes the type name and message of every failure, then adds the members that only some types
// have. WireDecodeFailure reads the same keys back, so a key changed here must change there too.
bj::object WireFailureOf(const gs::Exception& e) {
  bj::object o;
  o["type"] = std::string(e.TypeName());
  o["message"] = e.Message();
  if (const auto* api = dynamic_cast<const gs::ApiResponseException*>(&e)) {
    o["code"] = api->GrpcStatusCode();
    o["status"] = api->StatusCode();
  }
  if (const auto* web = dynamic_cast<const gs::WebException*>(&e)) {
    o["web_status"] = web->Status() == gs::WebExceptionStatus::NameResolutionFailure
                          ? "NameResolutionFailure"
                          : "ConnectFailure";
  }
  // The cause is written by the same function, so a chain of exceptions becomes objects nested
  // under "inner".
  if (e.InnerException() != nullptr) o["inner"] = WireFailureOf(*e.InnerException());
  return o;
}

// A missing member and one that is not a string both read as empty text. Decoding a failure
// therefore carries on with a malformed body instead of raising a second error about it.
std::string WireTextOf(const bj::object& o, std::string_view key) {
  const auto* v = o.if_contains(key);
  return v != nullptr && v->is_string() ? std::string(v->as_string()) : std::string();
}

// Only a number the parser stored as a signed 64-bit integer is taken. 404 is read as it stands,
// while 404.0 is parsed as a double and gives the fallback.
std::int64_t WireIntOf(const bj::object& o, std::string_view key, std::int64_t otherwise) {
  const auto* v = o.if_contains(key);
  return v != nullptr && v->is_int64() ? v->as_int64() : otherwise;
}

// The gRPC code a status stands for when a body gives none.
int WireGrpcOfStatus(int status) {
  // Several statuses can share a code, as 413 and 429 do, so the status cannot be recovered from
  // the code. A status not listed, such as 500 or 502, becomes Unknown.
  switch (status) {
    case 400: return static_cast<int>(gs::GrpcCode::InvalidArgument);
    case 401: return static_cast<int>(gs::GrpcCode::Unauthenticated);
    case 403: return static_cast<int>(gs::GrpcCode::PermissionDenied);
    case 404: return static_cast<int>(gs::GrpcCode::NotFound);
    case 409: return static_cast<int>(gs::GrpcCode::AlreadyExists);
    case 413:
    case 429: return static_cast<int>(gs::GrpcCode::ResourceExhausted);
    case 501: return static_cast<int>(gs::GrpcCode::Unimplemented);
    case 503: return static_cast<int>(gs::GrpcCode::Unavailable);
    case 504: return static_cast<int>(gs::GrpcCode::DeadlineExceeded);
    default: return static_cast<int>(gs::GrpcCode::Unknown);
  }
}

// Declared ahead because WireInnerOf and WireDecodeFailure call each other, one level of "inner"
// at a time.
std::shared_ptr<const gs::Exception> WireDecodeFailure(const bj::object& o, int httpStatus, int depth);

std::shared_ptr<const gs::Exception> WireInnerOf(const bj::object& o, int httpStatus, int depth) {
  const auto* v = o.if_contains("inner");
  // Bounds the recursion on input from the peer. The outer failure is read at depth 0 and the last
  // "inner" is followed at depth 8, so nine nested levels are read and deeper ones are dropped.
  if (v == nullptr || !v->is_object() || depth > 8) return nullptr;
  return WireDecodeFailure(v->as_object(), httpStatus, depth + 1);
}

// Rebuilds the exception named by "type". The cause is decoded first, but only the API, HTTP
// request and plain exceptions carry it on. A type that matches none of the names becomes a plain
// Exception with the message and cause, so a newer peer's failure still arrives as an error.
std::shared_ptr<const gs::Exception> WireDecodeFailure(const bj::object& o, int httpStatus, int depth) {
  const std::string type = WireTextOf(o, "type");
  const std::string message = WireTextOf(o, "message");
  auto inner = WireInnerOf(o, httpStatus, depth);
  if (type == gs::ApiResponseException::kTypeName) {
    // The body's own values win over the HTTP status. With neither "status" nor "code" in the
    // body, an answer of 404 gives status 404 and code NotFound.
    const auto status = WireIntOf(o, "status", httpStatus);
    const int code = static_cast<int>(WireIntOf(o, "code", WireGrpcOfStatus(httpStatus)));
    // An API error that came without a cause gets one built from its code and message, so its
    // inner exception is set either way.
    if (!inner) inner = std::make_shared<gs::Exception>(gs::ApiResponseException::BodyJson(code, message));
    return std::make_shared<gs::ApiResponseException>(status, message, code, std::move(inner));
  }
  if (type == gs::WebException::kTypeName) {
    // Any other "web_status", a missing one included, is read as ConnectFailure.
    return std::make_shared<gs::WebException>(WireTextOf(o, "web_status") == "NameResolutionFailure"
                                                  ? gs::WebExceptionStatus::NameResolutionFailure
                                                  : gs::WebExceptionStatus::ConnectFailure);
  }
  if (type == gs::HttpRequestException::kTypeName) {
    return std::make_shared<gs::HttpRequestException>(std::move(inner));
  }
  if (type == gs::TaskCanceledException::kTypeName) {
    return std::make_shared<gs::TaskCanceledException>(message);
  }
  if (type == gs::SocketNotConnectedException::kTypeName) {
    return std::make_shared<gs::SocketNotConnectedException>();
  }
  return std::make_shared<gs::Exception>(message, std::move(inner));
}

}  // namespace

bj::object FailureBody(const gs::Exception& error) { return WireFailureOf(error); }

int FailureStatus(const gs::Exception& error) {
  if (const auto* api = dynamic_cast<const gs::ApiResponseException*>(&error)) {
    const auto s = api->StatusCode();
    // The status is sent as the HTTP answer's own, so a value outside 100 to 599, such as 0, is
    // answered as 500. FailureBody still carries the original number in "status".
    return s >= 100 && s <= 599 ? static_cast<int>(s) : 500;
  }
  if (dynamic_cast<const gs::HttpRequestException*>(&error) != nullptr ||
      dynamic_cast<const gs::WebException*>(&error) != nullptr) {
    return 502;
  }
  if (dynamic_cast<const gs::TaskCanceledException*>(&error) != nullptr) return 504;
  if (dynamic_cast<const gs::SocketNotConnectedException*>(&error) != nullptr) return 409;
  return 500;
}

// The text is fixed and takes nothing from the actual error, so the client learns only that
// something failed inside.
bj::object InternalFailureBody() {
  return WireFailureOf(gs::ApiResponseException(gs::GrpcCode::Internal, "Internal Server Error"));
}

bj::object ConnectHangsBody() {
  return bj::object{{"type", "ConnectHangs"}, {"message", "the connect was not answered"}};
}

void ThrowFailureObject(int httpStatus, const bj::object& body) {
  // Tested before decoding, because WireDecodeFailure does not know this name and would turn it
  // into a plain Exception.
  if (WireTextOf(body, "type") == "ConnectHangs") throw gs::ConnectHangs();
  WireDecodeFailure(body, httpStatus, 0)->Throw();
  std::abort();  // Throw() does not return
}

// Parses with an error code, so a body that is not JSON takes the fallback below instead of
// raising a parse error. For example, an HTML page with status 503 becomes an API error of status
// 503, message "HTTP status 503" and code Unavailable, with the page as its cause.
void ThrowFailure(int httpStatus, std::string_view body) {
  bj::error_code ec;
  bj::value v = bj::parse(body, ec);
  // Having a "type" member is what marks a body as the gateway's own. JSON from elsewhere without
  // one is treated like any other foreign page.
  if (!ec && v.is_object() && v.as_object().contains("type")) {
    ThrowFailureObject(httpStatus, v.as_object());
  }
  // Not one of ours: what a proxy in front of the world would answer.
  throw gs::ApiResponseException(httpStatus, "HTTP status " + std::to_string(httpStatus),
                                 WireGrpcOfStatus(httpStatus),
                                 std::make_shared<gs::Exception>(std::string(body)));
}

// ---- pushes

namespace {

constexpr std::string_view kWirePushKinds[] = {
    "match_state",   "match_presence", "channel_message", "channel_presence",
    "notification",  "status_presence", "party",          "party_presence",
    "party_data",    "party_close",     "closed",         "error"};
// Catches an alternative added without a name, but not a wrong order. Two swapped names would
// still compile and would label events with each other's kind.
static_assert(std::size(kWirePushKinds) == std::variant_size_v<gs::RealtimeEvent>);

// Turns a run-time index into a compile-time type by trying the alternatives in turn. Index 2
// passes I = 0 and I = 1, then reads the event as the third alternative. Past the last alternative
// the recursion stops with a BadRequest.
template <std::size_t I = 0>
gs::RealtimeEvent WireReadEventAt(std::size_t index, const bj::value& event) {
  if constexpr (I < std::variant_size_v<gs::RealtimeEvent>) {
    if (index != I) return WireReadEventAt<I + 1>(index, event);
    using E = std::variant_alternative_t<I, gs::RealtimeEvent>;
    if constexpr (std::is_same_v<E, gs::SocketErrorEvent>) {
      std::shared_ptr<const gs::Exception> error;
      // An error push has no HTTP answer behind it, so 500 stands in where the failure body lacks
      // a status. An event that is not an object leaves the error null.
      if (event.is_object()) error = WireDecodeFailure(event.as_object(), 500, 0);
      return gs::SocketErrorEvent{std::move(error)};
    } else if constexpr (std::is_same_v<E, gs::SharedMatchState>) {
      throw BadRequest("a match message comes as a binary frame");
    } else {
      E out{};
      lv::json::ReadInto(event, out);
      if constexpr (std::is_same_v<E, gs::IPartyData>) {
        // The member arrives as Base64 text and is replaced by the bytes it encodes, undoing what
        // PushFrame did.
        auto bytes = lv::TryBase64Decode(out.Data);
        if (!bytes) throw BadRequest("party data: expected Base64");
        out.Data.assign(bytes->begin(), bytes->end());
      }
      return out;
    }
  } else {
    throw BadRequest("unknown push");
  }
}

}  // namespace

std::string_view PushKind(const gs::RealtimeEvent& event) { return kWirePushKinds[event.index()]; }

// Builds the JSON form of an event, which ReadPushFrame turns back. Callers must send a match
// message through MatchStateFrame instead, because passing one here throws std::logic_error.
bj::object PushFrame(const gs::RealtimeEvent& event) {
  bj::object frame;
  frame["push"] = PushKind(event);
  frame["event"] = std::visit(
      [](const auto& e) -> bj::value {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, gs::SocketErrorEvent>) {
          if (!e.error) return bj::object{};
          return WireFailureOf(*e.error);
        } else if constexpr (std::is_same_v<E, gs::IPartyData>) {
          // The event is const, so the encoding is done on a copy. Party data may hold arbitrary
          // bytes, which a JSON string cannot carry as they are.
          E copy = e;
          copy.Data = lv::Base64Encode(std::string_view(e.Data));
          return lv::json::Write(copy);
        } else if constexpr (std::is_same_v<E, gs::SharedMatchState>) {
          throw std::logic_error("a match message goes as a binary frame");
        } else {
          return lv::json::Write(e);
        }
      },
      event);
  return frame;
}

// Finds the kind's position in the name table and uses it as the variant index. A frame without a
// "push" text has an empty kind, which matches no name and ends in the last throw.
gs::RealtimeEvent ReadPushFrame(const bj::object& frame) {
  const std::string kind = WireTextOf(frame, "push");
  for (std::size_t i = 0; i < std::size(kWirePushKinds); ++i) {
    if (kWirePushKinds[i] != kind) continue;
    const auto* event = frame.if_contains("event");
    // A missing "event" is read as an empty object, so the record layer's rules for absent members
    // decide the result.
    static const bj::value kEmpty = bj::object{};
    try {
      return WireReadEventAt(i, event != nullptr ? *event : kEmpty);
    } catch (const lv::json::JsonError& e) {
      throw BadRequest(std::string("push ") + kind + ": " + e.what());
    }
  }
  throw BadRequest("unknown push kind \"" + kind + "\"");
}

// ---- binary frames

FrameWriter::FrameWriter(char kind, std::size_t reserve) {
  out_.reserve(reserve);
  // The kind must be the first byte, since FrameReader takes it from there and starts reading
  // fields at offset 1.
  out_.push_back(kind);
}

// Shifting fixes the byte order whatever the host's own is. 258 is written as 02 01 followed by
// six zero bytes.
void FrameWriter::U64(std::uint64_t v) {
  char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  out_.append(b, 8);
}

// Writes a four-byte length and then the bytes, so the text may hold zero bytes. "abc" becomes 03
// 00 00 00 61 62 63.
void FrameWriter::Text(std::string_view s) {
  const auto n = static_cast<std::uint32_t>(s.size());
  char b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((n >> (8 * i)) & 0xff);
  out_.append(b, 4);
  out_.append(s);
}

// The fields carry no names, so their order is the format. FrameReader::Presence must read them in
// the same order.
void FrameWriter::Presence(const gs::UserPresence& p) {
  Text(p.UserId);
  Text(p.SessionId);
  Text(p.Username);
  Byte(p.Persistence ? 1 : 0);
  Text(p.Status);
}

void FrameWriter::Presences(const std::vector<gs::UserPresence>& ps) {
  U64(ps.size());
  for (const auto& p : ps) Presence(p);
}

// The reader keeps a view and copies nothing here, so the frame's bytes must outlive it.
FrameReader::FrameReader(std::string_view frame) : data_(frame) {
  if (frame.empty()) throw BadRequest("empty frame");
  kind_ = frame[0];
}

void FrameReader::Need(std::size_t n) const {
  // Comparing with what is left, not adding n to the position, cannot overflow on a huge length.
  // The subtraction is sound because the position starts at 1 in a frame of at least one byte and
  // moves only past checked bytes.
  if (data_.size() - pos_ < n) throw BadRequest("truncated frame");
}

std::uint64_t FrameReader::U64() {
  Need(8);
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    // The cast to unsigned char comes first because a plain char may be signed. A byte of ff would
    // then widen to a value with all its high bits set and spoil the bytes above it.
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
  }
  pos_ += 8;
  return v;
}

std::string FrameReader::Text() {
  Need(4);
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    n |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
  }
  pos_ += 4;
  // Checked before the copy because substr would quietly return a shorter text when the frame ends
  // early.
  Need(n);
  std::string s(data_.substr(pos_, n));
  pos_ += n;
  return s;
}

std::uint8_t FrameReader::Byte() {
  Need(1);
  return static_cast<std::uint8_t>(data_[pos_++]);
}

gs::UserPresence FrameReader::Presence() {
  gs::UserPresence p;
  p.UserId = Text();
  p.SessionId = Text();
  p.Username = Text();
  p.Persistence = Byte() != 0;
  p.Status = Text();
  return p;
}

std::vector<gs::UserPresence> FrameReader::Presences() {
  const auto n = U64();
  // Each presence takes at least 17 bytes: a count beyond what is left is a bad frame.
  if (n > (data_.size() - pos_) / 17) throw BadRequest("truncated frame");
  std::vector<gs::UserPresence> out;
  // The check above bounds this allocation by the frame's real size. The 17 bytes are four length
  // prefixes of 4 and one flag byte, so with 40 bytes left a count of 3 is refused before anything
  // is reserved.
  out.reserve(n);
  for (std::uint64_t i = 0; i < n; ++i) out.push_back(Presence());
  return out;
}

// Takes everything left without a length, so it has to be the last field read. An empty remainder
// gives an empty string.
std::string FrameReader::Rest() {
  std::string s(data_.substr(pos_));
  pos_ = data_.size();
  return s;
}

std::string MatchStateFrame(const gs::IMatchState& state) {
  // The 64 spare bytes cover the 14 of kind, id length, op code and presence flag, and leave 50
  // for a presence. This is only a size hint, and a longer presence makes the string grow.
  FrameWriter w(kFrameMatchState, 64 + state.MatchId.size() + state.State.size());
  w.Text(state.MatchId);
  w.I64(state.OpCode);
  w.Byte(state.UserPresence ? 1 : 0);
  if (state.UserPresence) w.Presence(*state.UserPresence);
  w.Rest(state.State);
  return w.Take();
}

// Expects a reader still at its first field. The kind byte is not checked here, so the caller must
// have looked at Kind() first.
gs::IMatchState ReadMatchStateFrame(FrameReader& reader) {
  gs::IMatchState state;
  state.MatchId = reader.Text();
  state.OpCode = reader.I64();
  // A zero flag means no presence follows, and the member stays unset.
  if (reader.Byte() != 0) state.UserPresence = reader.Presence();
  state.State = reader.Rest();
  return state;
}

std::string AckFrame(std::uint64_t requestId) {
  // One kind byte and the eight of the request id make the whole frame.
  FrameWriter w(kFrameAck, 9);
  w.U64(requestId);
  return w.Take();
}

}  // namespace lv::services::net::wire
