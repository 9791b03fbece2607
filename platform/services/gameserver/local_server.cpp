/*
 * Runs a whole game backend in the process: accounts and sessions, storage, friends, groups,
 * leaderboards and remote procedures, held in one Core behind one mutex. A client's call builds a
 * JSON payload and goes through Serve, which takes the lock, opens a Scope, logs the request, lets
 * Core::Begin check faults and token, runs the work on the Core and commits before it answers.
 * Remote procedures follow their own path, because their handler runs without the lock.
 * Server-side changes skip session and log but keep the same order: lock, Scope, change, Commit,
 * AfterChange. Core's methods expect the lock to be held; code that changes stored data announces
 * it first (Touch or an Edit call) and calls Changed afterwards.
 */
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_groups.hpp"

#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "base/base64.hpp"
#include "base/spinning_mutex.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "services/gameserver/local_server_core.hpp"
#include "services/gameserver/state_saver.hpp"
#include "services/gameserver/token.hpp"

namespace lv::services::gameserver {

namespace json = boost::json;
using detail::AccountRec;
using detail::Fail;

// ============================================================================ shared helpers

namespace detail {

// Does not return: it throws. Callers rely on that, for instance AccountOf dereferences its
// iterator right after the check, and ReadCursor ends in this call without a return value.
void Fail(GrpcCode code, std::string message) {
  throw ApiResponseException(code, std::move(message));
}

// Checks the shape alone: 32 hex digits in either case and four dashes. Version and variant bits
// are not looked at, and a well-formed id may still belong to nobody.
bool IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The dashes follow from the group lengths 8-4-4-4-12: 8, then 8+1+4 = 13, then 18, then 23.
    // The cast further down is needed because isxdigit is undefined for a negative char.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

void RequireSystemId(const std::string& id) {
  if (IsUuid(id)) return;
  // The id is echoed only when it is short and plain, so a token passed by mistake never is.
  bool plain = !id.empty() && id.size() <= 40 &&
               std::all_of(id.begin(), id.end(),
                           [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
  // Both texts lead to the same InvalidArgument; the short form is taken when the id is empty,
  // longer than 40 bytes or holds anything but ASCII-style letters, digits, '-' and '_'.
  Fail(GrpcCode::InvalidArgument, plain ? "ID '" + id + "' is not a valid system ID."
                                        : std::string("ID is not a valid system ID."));
}

// Sixteen random bytes of which six bits are then fixed, leaving 122 random ones. The result has
// the form IsUuid accepts.
std::string NewUuid() {
  auto bytes = token::RandomBytes(16);
  // Keeps the low half of byte 6 and puts 4 in the high half: 0xA7 becomes 0x47. Byte 6 gives hex
  // digits 12 and 13, so the third group starts with '4'.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits and sets the top two to 10: 0xFF becomes 0xBF. The fourth group
  // therefore starts with 8, 9, a or b.
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // variant 1
  auto hex = token::Hex(bytes);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

namespace {

// Reads a JSON text by the rules json::parse reads it by (its default options) and keeps nothing
// of it but whether the whole text is one object: a stored value is checked without building it.
class ObjectTextCheck {
 public:
  // basic_parser reads these four limits from its handler and fails a text that exceeds one. The
  // cast of -1 gives the largest size_t, so no limit applies here.
  static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
  static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
  static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);
  static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);
  using error_code = boost::system::error_code;

  // False as well when no value was seen at all. It says nothing about whether the text was well
  // formed; the caller has to look at the parser's error too.
  bool IsObject() const { return first_ == First::Object; }

  // A handler that returns false stops the parser, so every callback here returns true and leaves
  // the verdict to the parser's own error and IsObject.
  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  // Containers report when they begin, before anything inside them. For [{}] the array is
  // therefore seen first and the object in it no longer counts.
  bool on_array_begin(error_code&) { return Saw(First::Other); }
  bool on_array_end(std::size_t, error_code&) { return true; }
  bool on_object_begin(error_code&) { return Saw(First::Object); }
  bool on_object_end(std::size_t, error_code&) { return true; }
  // A long string or number may arrive in parts, so a part counts as a value just as the final
  // piece does.
  bool on_string_part(json::string_view, std::size_t, error_code&) { return Saw(First::Other); }
  bool on_string(json::string_view, std::size_t, error_code&) { return Saw(First::Other); }
  // Keys need no record: one can only occur inside an object whose beginning was already reported.
  bool on_key_part(json::string_view, std::size_t, error_code&) { return true; }
  bool on_key(json::string_view, std::size_t, error_code&) { return true; }
  bool on_number_part(json::string_view, error_code&) { return Saw(First::Other); }
  bool on_int64(std::int64_t, json::string_view, error_code&) { return Saw(First::Other); }
  bool on_uint64(std::uint64_t, json::string_view, error_code&) { return Saw(First::Other); }
  bool on_double(double, json::string_view, error_code&) { return Saw(First::Other); }
  bool on_bool(bool, error_code&) { return Saw(First::Other); }
  bool on_null(error_code&) { return Saw(First::Other); }
  // Comments are not values. The default options used here do not allow them either, so a text
  // with one fails in the parser.
  bool on_comment_part(json::string_view, error_code&) { return true; }
  bool on_comment(json::string_view, error_code&) { return true; }

 private:
  enum class First { None, Object, Other };
  // Only the first value reported is kept. Values nest, so the first one is the outermost and
  // decides what the whole text is.
  bool Saw(First what) {
    if (first_ == First::None) first_ = what;
    return true;
  }
  First first_ = First::None;
};

}  // namespace

void RequireJsonObject(const std::string& text, std::string_view what) {
  json::basic_parser<ObjectTextCheck> parser{json::parse_options{}};
  boost::system::error_code ec;
  // The false tells the parser that no more text follows, so a text cut short is an error and not
  // a pause.
  const std::size_t read = parser.write_some(false, text.data(), text.size(), ec);
  // write_some stops after one complete value without an error, hence the length test: "{} {}"
  // parses its first object and leaves the rest unread, which is refused here. A lone array or
  // number parses in full and is caught by IsObject.
  if (ec || read < text.size() || !parser.handler().IsObject()) {
    Fail(GrpcCode::InvalidArgument, std::string(what) + " must be a JSON object.");
  }
}

void RequireUtf8(std::string_view text, std::string_view subject) {
  // The subject begins the refusal's sentence: "Username" gives "Username invalid, must be valid
  // UTF-8."
  if (IsValidUtf8(text)) return;
  Fail(GrpcCode::InvalidArgument, std::string(subject) + " invalid, must be valid UTF-8.");
}

namespace {

// "display_name" -> "Display name", "group_id" -> "Group ID", "avatar_url" -> "Avatar URL".
std::string SubjectOf(std::string_view member) {
  // An empty name means no single member could be blamed, so the refusal speaks of the request as
  // a whole.
  if (member.empty()) return "Request";
  if (member == "vars") return "Session vars";
  std::string out;
  std::size_t start = 0;
  // Traced for "group_id" (8 bytes): the first '_' is at 5, giving "group" and start 6; no further
  // '_' is found, so end is 8, "id" becomes "ID", start becomes 9 and the loop ends.
  while (start <= member.size()) {
    auto end = member.find('_', start);
    if (end == std::string_view::npos) end = member.size();
    std::string word(member.substr(start, end - start));
    if (word == "id") word = "ID";
    if (word == "ids") word = "IDs";
    if (word == "url") word = "URL";
    if (!out.empty()) out += ' ';
    out += word;
    start = end + 1;
  }
  // Only the first letter of the whole subject is raised; later words stay lower case unless
  // replaced above, as in "Display name".
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// The payload member (the innermost named one) holding a text that is not UTF-8, if any.
std::optional<std::string_view> BadTextMember(const json::value& v, std::string_view member) {
  // Searches depth first and returns the first bad text found. The name handed back may point into
  // the parsed value, so that value must outlive the result.
  switch (v.kind()) {
    case json::kind::string:
      if (!IsValidUtf8(v.get_string())) return member;
      return std::nullopt;
    case json::kind::array:
      // Items of an array have no name of their own and go by the array's: a bad entry of
      // "user_ids" is reported as "user_ids".
      for (auto& item : v.get_array()) {
        if (auto bad = BadTextMember(item, member)) return bad;
      }
      return std::nullopt;
    case json::kind::object:
      for (auto& [key, item] : v.get_object()) {
        // A key that is itself broken cannot be quoted in a message, so the member around it is
        // named instead.
        if (!IsValidUtf8(key)) return member;
        // The session vars are named by their caller: the subject stays "vars".
        if (auto bad = BadTextMember(item, member == "vars" ? member : std::string_view(key)))
          return bad;
      }
      return std::nullopt;
    // Numbers, booleans and null hold no text that could be broken.
    default:
      return std::nullopt;
  }
}

}  // namespace

// The payload is checked as one run of bytes first, so a good request costs a single pass and no
// parsing.
void RequireUtf8Payload(std::string_view payload, std::string_view op) {
  if (IsValidUtf8(payload)) return;
  // Only a refused request pays for finding which of its texts is at fault.
  json::parse_options lenient;
  // Without this the parser would stop at the bad bytes, and no member could be named.
  lenient.allow_invalid_utf8 = true;
  boost::system::error_code ec;
  auto value = json::parse(payload, ec, {}, lenient);
  std::optional<std::string_view> member;
  // When the text does not parse even so, the member stays unset and the subject falls back to
  // "Request".
  if (!ec) member = BadTextMember(value, "");
  // A member named after what the operation handles takes that thing's name.
  const auto about = [op](std::string_view noun) { return op.find(noun) != std::string_view::npos; };
  auto subject = SubjectOf(member.value_or(""));
  // The plain names "name" and "id" occur in several operations, so the operation's own name
  // decides what they are called. An unset member equals none of these texts.
  if (member == "name" && about("group")) subject = "Group name";
  if (member == "id" && about("custom")) subject = "Custom ID";
  if (member == "id" && about("device")) subject = "Device ID";
  // Reached whether or not a culprit was found: the payload is already known to be bad, so the
  // method must not return normally.
  Fail(GrpcCode::InvalidArgument, subject + " invalid, must be valid UTF-8.");
}

int PageLimit(int limit, int max, int fallback) {
  // Zero stands for "not given" and takes the fallback. Other values outside the range are
  // refused, not clamped: with a max of 100, 100 passes while 101 and -1 fail.
  if (limit == 0) return fallback;
  if (limit < 1 || limit > max) {
    Fail(GrpcCode::InvalidArgument,
         "Invalid limit - limit must be between 1 and " + std::to_string(max) + ".");
  }
  return limit;
}

std::string MakeCursor(const json::array& position) {
  // The first element must be the list's tag as a string, since ReadCursor refuses a cursor
  // without it. The URL-safe alphabet lets the cursor travel as plain text.
  return Base64UrlEncode(json::serialize(position));
}

// Reverses MakeCursor and checks the outer form only: an array of the expected size whose first
// element is this list's tag, so a cursor from another kind of list is refused. The types of the
// remaining elements are the caller's to check.
json::array ReadCursor(const std::string& cursor, std::string_view tag, std::size_t size) {
  auto text = Base64UrlDecode(cursor);
  if (text) {
    boost::system::error_code ec;
    auto value = json::parse(*text, ec);
    if (!ec && value.is_array()) {
      auto& a = value.as_array();
      // The size is compared before a[0] is read, which keeps an empty array from being indexed as
      // long as callers ask for a size of at least one.
      if (a.size() == size && a[0].is_string() && a[0].as_string() == tag) return a;
    }
  }
  // Bad base64, bad JSON, a wrong size and a foreign tag all end here with one message.
  Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
}

}  // namespace detail

// Serialized from a json::object, the text is an object by construction. That is why SetMetadata
// and the one-object AdminWriteStorage pass a flag saying so instead of having it parsed again.
JsonObjectText::JsonObjectText(const json::object& object) : text_(json::serialize(object)) {}

namespace {

constexpr std::string_view kAuthInvalid = "Auth token invalid";
// Shared by every refusal in Refresh: a token that is forged, expired or revoked, and an account
// that is gone or banned, all look the same to the caller.
constexpr std::string_view kRefreshInvalid = "Refresh token invalid or expired";
constexpr std::string_view kUsernameInUse = "Username is already in use.";
constexpr std::string_view kAccountNotFound = "User account not found.";

json::array Strings(const std::vector<std::string>& values) {
  json::array a;
  for (auto& v : values) a.emplace_back(v);
  return a;
}

json::object VarsJson(const SessionVars& vars) {
  json::object o;
  for (auto& [k, v] : vars) o[k] = v;
  return o;
}

// The parameter type makes a braced list at the call, such as {{"id", id}}, read as the members of
// an object.
std::string Serialize(const json::object& o) { return json::serialize(o); }

// Whole seconds since the Unix epoch, the unit in which the account times and token expiries here
// are kept.
std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void ValidateUsername(const std::string& name) {
  bool ok = !name.empty() && name.size() <= 128;
  // Works on bytes, and unsigned ones: in a two-byte letter such as 0xC3 0xA9 both bytes pass and
  // count as two of the 128. As signed chars they would be negative and fail the 0x20 test. 0x7F
  // is the DEL control character.
  for (unsigned char c : name) ok = ok && c >= 0x20 && c != 0x7F;
  if (!ok) {
    Fail(GrpcCode::InvalidArgument,
         "Username invalid, must be 1-128 bytes without control characters.");
  }
  detail::RequireUtf8(name, "Username");
}

void ValidateId(bool device, const std::string& id) {
  // "abcdef" has 6 bytes: accepted as a custom id, too short for a device id. The upper bound is
  // the same for both and also counts bytes.
  std::size_t min = device ? 10 : 6;
  if (id.size() < min || id.size() > 128) {
    Fail(GrpcCode::InvalidArgument, device ? "Device ID invalid, must be 10-128 bytes."
                                           : "Custom ID invalid, must be 6-128 bytes.");
  }
  detail::RequireUtf8(id, device ? "Device ID" : "Custom ID");
}

// Auth and refresh tokens are signed with different keys drawn from one secret, so neither
// verifies in the other's place. The escape ends before the 'r', which is no hex digit; a suffix
// starting with a to f would be swallowed by it.
std::string RefreshKey(const std::string& secret) { return secret + "\x01refresh"; }

// A sign-in or link by an id the server's check does not take as proven.
void RequireProof(const IdCheck& check, bool device, const std::string& id, const std::string& credential) {
  // With no check installed, ids pass on their own. The check runs inside Serve, so the server's
  // lock is held and it must not call the server back.
  if (check && !check(device, id, credential)) {
    Fail(GrpcCode::Unauthenticated, device ? "Device ID not accepted." : "Custom ID credential invalid.");
  }
}

void RequireVars(const SessionVarsRule& rule, const SessionVars& vars) {
  if (!rule) return;
  // The rule answers with the text of its refusal; an empty text means the vars are accepted.
  if (std::string refusal = rule(vars); !refusal.empty()) Fail(GrpcCode::FailedPrecondition, refusal);
}

}  // namespace

// ============================================================================ Core: requests

namespace {

void CheckLifetimes(std::int64_t auth, std::int64_t refresh) {
  // A plain invalid_argument and not an API exception: this is a mistake in the host's settings,
  // not an answer to a client. Zero is refused as well.
  if (auth <= 0 || refresh <= 0) throw std::invalid_argument("token lifetimes must be positive");
}

}  // namespace

LocalServer::Core::Core(LocalServerSettings s) : settings(std::move(s)) {
  CheckLifetimes(settings.authTokenLifetimeSec, settings.refreshTokenLifetimeSec);
  // Without a configured secret a random one is drawn, so a token signed by one server does not
  // verify on another that drew its own. The flag records which of the two cases applied.
  if (settings.tokenSecret.empty()) {
    data.secret = token::RandomBytes(32);
  } else {
    data.secret = settings.tokenSecret;
    data.secretFromSettings = true;
  }
}

// An installed clock replaces the system's, which lets expiry be driven by hand; without one the
// system time is used.
std::int64_t LocalServer::Core::Now() const { return clock ? clock() : SystemNow(); }

std::uint64_t LocalServer::Core::LogRequest(std::string_view op, std::string payload) {
  // The number keeps rising when old entries are dropped or the log is cleared, so an entry's
  // number does not come to mean another request. A capacity of 0 is treated as 1: the request in
  // hand must stay in the log to be found by SetLogUser and MarkFailed.
  log.emplace_back(++logSeq, RequestLogEntry{std::string(op), "", std::move(payload), false});
  while (log.size() > std::max<std::size_t>(settings.requestLogCapacity, 1)) log.pop_front();
  return logSeq;
}

void LocalServer::Core::SetLogUser(std::uint64_t entry, const std::string& userId) {
  // Searched from the newest end, where the request in hand normally is. An entry that is gone is
  // passed over in silence: the log may have been cleared or have overflowed while a remote
  // procedure ran without the lock.
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    if (it->first == entry) {
      it->second.userId = userId;
      return;
    }
  }
}

void LocalServer::Core::MarkFailed(std::uint64_t entry) {
  // Same search and same tolerance of a missing entry as in SetLogUser.
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    if (it->first == entry) {
      it->second.failed = true;
      return;
    }
  }
}

std::optional<Fault> LocalServer::Core::TakeFault(std::string_view op) {
  // Faults set for the operation itself go before those set for "*", and one call uses up at most
  // one fault.
  for (const std::string& key : {std::string(op), std::string("*")}) {
    auto it = faults.find(key);
    if (it == faults.end() || it->second.empty()) continue;
    // Copied out before the queue is touched, since the pop below may destroy the original.
    Fault fault = it->second.front();
    auto& front = it->second.front();
    // A positive count is used up: with times = 2 the first call leaves 1, the second reaches 0
    // and removes the fault. A negative count is never lowered, so that fault stays at the front
    // until the faults are cleared.
    if (front.times > 0 && --front.times == 0) it->second.pop_front();
    if (it->second.empty()) faults.erase(it);
    return fault;
  }
  return std::nullopt;
}

// Throws on every path. Serve and CallRpc rely on this to keep the normal answer from going out
// after a fault.
void LocalServer::Core::Raise(const Fault& fault) const {
  switch (fault.kind) {
    case FaultKind::ServerError: {
      std::string message = fault.message.value_or("Internal Server Error");
      // The caller gets both codes: the HTTP status is derived from the gRPC code of the fault.
      throw ApiResponseException(HttpStatusForGrpc(fault.code), std::move(message), fault.code);
    }
    case FaultKind::ServiceUnavailable: throw MakeGatewayUnavailable();
    case FaultKind::Offline: throw MakeConnectFailure();
    case FaultKind::NameResolution: throw MakeNameResolutionFailure();
    // A time-out and a cancellation reach the caller as the same exception; only the message can
    // tell them apart.
    case FaultKind::TimeOut:
    case FaultKind::Cancel:
      throw TaskCanceledException(
          fault.message.value_or(std::string(TaskCanceledException::kMessage)));
  }
  // Reached only for a value that is none of the enumerators above; it still throws, so the method
  // does not return.
  throw MakeConnectFailure();
}

// The order decides which failure a caller sees. The token is checked first, but only to name the
// user in the log; being offline and injected faults come before the refusal of a bad token, just
// as a broken connection would hide the server's answer.
LocalServer::Call LocalServer::Core::Begin(std::string_view op, const Session* session,
                                           std::uint64_t entry) {
  Call call;
  call.entry = entry;
  std::optional<token::Claims> claims;
  if (session) {
    claims = CheckAuthToken(session->AuthToken);
    if (claims) SetLogUser(entry, claims->userId);
  }
  if (offline) throw MakeConnectFailure();
  if (auto fault = TakeFault(op)) {
    // A fault marked afterWork is kept in the call. The work is then done and committed before the
    // fault is raised, like an answer lost on its way back.
    if (!fault->afterWork) Raise(*fault);
    call.after = std::move(fault);
  }
  if (session) {
    if (!claims) Fail(GrpcCode::Unauthenticated, std::string(kAuthInvalid));
    call.userId = claims->userId;
    // CheckAuthToken has already found this account, so the lookup succeeds. The name comes from
    // the account and not from the token, so a rename since sign-in shows at once.
    call.username = AccountOf(claims->userId).username;
    call.vars = claims->vars;
    call.authTokenId = claims->tokenId;
    call.authExpiry = claims->expiry;
  }
  return call;
}

// ============================================================================ Core: accounts

std::optional<token::Claims> LocalServer::Core::CheckAuthToken(const std::string& text) const {
  // Signature, expiry and revocation are settled in VerifiedClaims; the account is looked at here
  // on every call. A ban therefore takes effect on sessions issued before it. A disableTime of 0
  // means not banned.
  std::optional<token::Claims> claims = VerifiedClaims(text);
  if (!claims) return std::nullopt;
  auto it = data.accounts.find(claims->userId);
  if (it == data.accounts.end() || it->second.disableTime != 0) return std::nullopt;
  return claims;
}

// When the store is shared and a valid token names an account this Core does not hold, runs an
// empty transaction before the request looks the account up. The lock is let go meanwhile, so
// whatever the caller read under it may be out of date afterwards: call this before reading
// anything, as CallRpc does.
void LocalServer::Core::SeeAccountMadeElsewhere(LocalServer& server, const Session& session,
                                                std::unique_lock<std::mutex>& lock) {
  const Core& core = *server.core_;
  if (!core.store || !core.store->SharedWithOthers() || !core.NamesUnknownAccount(session.AuthToken)) return;
  lock.unlock();
  {
    Transaction look(server, Turn::Shared);
    look.Commit();
  }
  lock.lock();
}

bool LocalServer::Core::NamesUnknownAccount(const std::string& text) const {
  // True only for a token that is itself good. A forged, expired or revoked one gives false, so it
  // does not cause the extra transaction.
  const std::optional<token::Claims> claims = VerifiedClaims(text);
  return claims && data.accounts.find(claims->userId) == data.accounts.end();
}

std::optional<token::Claims> LocalServer::Core::VerifiedClaims(const std::string& text) const {
  // Remembered results hold only for the secret they were verified with. If data.secret has been
  // replaced, they are all dropped before one is looked up.
  if (verifiedTokensKey != data.secret) {
    verifiedTokens.clear();
    verifiedTokensKey = data.secret;
  }
  std::optional<token::Claims> claims;
  if (const auto seen = verifiedTokens.find(text); seen != verifiedTokens.end()) {
    claims = seen->second;
  } else {
    // A failure is not remembered, so tokens that do not verify take no room in the cache.
    claims = token::Verify(text, data.secret);
    if (!claims) return std::nullopt;
    // The cache is emptied whole when it is full. That bounds its memory at the price of verifying
    // some tokens again; no correct answer depends on an entry being there.
    if (verifiedTokens.size() >= kVerifiedTokenLimit) verifiedTokens.clear();
    verifiedTokens.emplace(text, *claims);
  }
  // Tested on every call, also for a remembered token, because time passes and tokens get revoked.
  // The expiry second itself still counts: a token with expiry 1000 is good at 1000 and refused at
  // 1001.
  if (claims->expiry < Now() || data.revoked.count(claims->tokenId)) return std::nullopt;
  return claims;
}

// Stores nothing: a session lives in its signed tokens, and the server keeps a record only of
// those revoked early. Any tokens issued before stay as they were.
Session LocalServer::Core::Issue(const AccountRec& account, const SessionVars& vars, bool created) {
  // Read once, so both tokens and the session's expiry times start from the same second.
  std::int64_t now = Now();
  // Each token gets an id of its own and is revoked by it, which is why Logout has to revoke two.
  token::Claims auth{detail::NewUuid(),
                     account.id,
                     account.username,
                     now + settings.authTokenLifetimeSec,
                     now,
                     vars};
  token::Claims refresh{detail::NewUuid(),
                        account.id,
                        account.username,
                        now + settings.refreshTokenLifetimeSec,
                        now,
                        vars};
  Session session;
  session.AuthToken = token::Sign(auth, data.secret);
  session.RefreshToken = token::Sign(refresh, RefreshKey(data.secret));
  session.UserId = account.id;
  session.Username = account.username;
  session.Vars = vars;
  session.ExpireTime = auth.expiry;
  session.RefreshExpireTime = refresh.expiry;
  session.Created = created;
  return session;
}

void LocalServer::Core::Revoke(const std::string& tokenId, std::int64_t expiry) {
  std::int64_t now = Now();
  // Sweeps out revocations whose token has expired, since the expiry test refuses those anyway;
  // this keeps the table from growing for good. An entry stays while expiry >= now, exactly as
  // long as the token would otherwise be accepted.
  for (auto it = data.revoked.begin(); it != data.revoked.end();) {
    if (it->second >= now) {
      ++it;
      continue;
    }
    // Must come before the erase, which destroys the key it reads through the iterator.
    Touch({detail::RowKind::Revoked, it->first, {}, {}});
    it = data.revoked.erase(it);
  }
  // A token that has already expired needs no entry.
  if (expiry >= now) {
    Touch({detail::RowKind::Revoked, tokenId, {}, {}});
    data.revoked[tokenId] = expiry;
  }
  Changed();
}

// Gives a reference into data.accounts or throws NotFound. Code that means to change the account
// takes it from EditAccount instead, so that the change is known to the transaction.
AccountRec& LocalServer::Core::AccountOf(const std::string& userId) {
  auto it = data.accounts.find(userId);
  if (it == data.accounts.end()) Fail(GrpcCode::NotFound, std::string(kAccountNotFound));
  return it->second;
}

const AccountRec& LocalServer::Core::AccountOf(const std::string& userId) const {
  auto it = data.accounts.find(userId);
  if (it == data.accounts.end()) Fail(GrpcCode::NotFound, std::string(kAccountNotFound));
  return it->second;
}

// An empty id stands for the caller. A given one is passed through unchecked; whether it exists is
// for the receiver to find out.
std::string LocalServer::Core::ResolveUser(const std::string& idOrEmpty, const Call& call) const {
  return idOrEmpty.empty() ? call.userId : idOrEmpty;
}

// The view other users get: no wallet, custom id, device ids or ban time, which ToAccount adds.
// EdgeCount is worked out on each call rather than read from the record.
User LocalServer::Core::ToUser(const AccountRec& a) const {
  User u;
  u.Id = a.id;
  u.Username = a.username;
  u.DisplayName = a.displayName;
  u.AvatarUrl = a.avatarUrl;
  u.LangTag = a.langTag;
  u.Location = a.location;
  u.Timezone = a.timezone;
  u.Metadata = a.metadata.str();
  u.EdgeCount = FriendCount(a.id);
  u.CreateTime = ToIsoTime(a.createTime);
  u.UpdateTime = ToIsoTime(a.updateTime);
  return u;
}

Account LocalServer::Core::ToAccount(const AccountRec& a) const {
  Account account;
  account.User = ToUser(a);
  account.Wallet = a.wallet.str();
  account.CustomId = a.customId;
  account.DeviceIds = a.deviceIds;
  // Left unset for an account that is not banned, so its mere presence tells the caller of a ban.
  if (a.disableTime != 0) account.DisableTime = ToIsoTime(a.disableTime);
  return account;
}

std::string LocalServer::Core::GenerateUsername() const {
  for (;;) {
    auto bytes = token::RandomBytes(10);
    std::string name;
    // Maps a byte to a letter by its remainder: 27 % 26 = 1 gives 'b'. The cast keeps the
    // remainder from being negative for bytes above 127.
    for (char b : bytes) name += static_cast<char>('a' + static_cast<unsigned char>(b) % 26);
    // Ten letters may collide with a name in use, so the draw is repeated until a free one comes
    // up.
    if (!data.byUsername.count(name)) return name;
  }
}

Session LocalServer::Core::Authenticate(bool device, const std::string& id,
                                        const std::optional<std::string>& username, bool create,
                                        const SessionVars& vars, const std::string& credential) {
  // These checks come before the lookup, so a refused id, credential or set of vars gives the same
  // answer whether or not the account exists.
  ValidateId(device, id);
  RequireProof(idCheck, device, id, credential);
  RequireVars(varsRule, vars);
  // A reference to one of the two maps, so the entry written further down lands in the same index
  // that was searched.
  auto& index = device ? data.byDeviceId : data.byCustomId;
  if (auto it = index.find(id); it != index.end()) {
    // The account exists: a username passed along is ignored, and Created is false in the session.
    const auto& account = AccountOf(it->second);
    if (account.disableTime != 0) Fail(GrpcCode::PermissionDenied, "User account banned.");
    return Issue(account, vars, false);
  }
  if (!create) Fail(GrpcCode::NotFound, std::string(kAccountNotFound));
  std::string name;
  if (username && !username->empty()) {
    ValidateUsername(*username);
    // Names are compared byte for byte, so two that differ only in case are different names.
    if (data.byUsername.count(*username))
      Fail(GrpcCode::AlreadyExists, std::string(kUsernameInUse));
    name = *username;
  } else {
    name = GenerateUsername();
  }
  AccountRec account;
  account.id = detail::NewUuid();
  account.username = name;
  account.createTime = account.updateTime = Now();
  if (device) {
    account.deviceIds.push_back(id);
  } else {
    account.customId = id;
  }
  // Announces the new row before any of the three maps is changed, so that a rollback covers them.
  Touch({detail::RowKind::Account, account.id, {}, {}});
  index[id] = account.id;
  data.byUsername[name] = account.id;
  // The move comes last because both index entries above read the account's id. From here on the
  // record is used through `stored`, as `account` has been moved from.
  auto& stored = data.accounts[account.id] = std::move(account);
  Changed();
  return Issue(stored, vars, true);
}

Session LocalServer::Core::Refresh(const Session& session, const SessionVars& vars) {
  // Verified directly, not through VerifiedClaims, whose cache belongs to the auth key. Its tests
  // of expiry and revocation are therefore repeated here.
  auto claims = token::Verify(session.RefreshToken, RefreshKey(data.secret));
  if (!claims || claims->expiry < Now() || data.revoked.count(claims->tokenId)) {
    Fail(GrpcCode::Unauthenticated, std::string(kRefreshInvalid));
  }
  auto it = data.accounts.find(claims->userId);
  if (it == data.accounts.end() || it->second.disableTime != 0) {
    Fail(GrpcCode::Unauthenticated, std::string(kRefreshInvalid));
  }
  // Empty vars mean "keep those of the old token"; there is no way to ask for none.
  const SessionVars& renewed = vars.empty() ? claims->vars : vars;
  // Carried-over vars are tested as well, since the rule may have been set or replaced after the
  // old token was issued.
  RequireVars(varsRule, renewed);
  return Issue(it->second, renewed, false);
}

void LocalServer::Core::Logout(const Call& call, const Session& session) {
  Revoke(call.authTokenId, call.authExpiry);
  // The refresh token is revoked only when it verifies and belongs to the same user. Otherwise it
  // is ignored, and the logout still succeeds with the auth token revoked.
  if (auto refresh = token::Verify(session.RefreshToken, RefreshKey(data.secret));
      refresh && refresh->userId == call.userId) {
    Revoke(refresh->tokenId, refresh->expiry);
  }
}

void LocalServer::Core::Link(const Call& call, bool device, const std::string& id,
                             const std::string& credential) {
  ValidateId(device, id);
  RequireProof(idCheck, device, id, credential);
  auto& index = device ? data.byDeviceId : data.byCustomId;
  auto& account = EditAccount(call.userId);
  if (auto it = index.find(id); it != index.end()) {
    // Linking an id the account already has is a success without a change, so a repeated request
    // does no harm.
    if (it->second == call.userId) return;
    Fail(GrpcCode::AlreadyExists,
         device ? "Device ID is already in use." : "Custom ID is already in use.");
  }
  if (device) {
    account.deviceIds.push_back(id);
  } else {
    // An account has one custom id but any number of device ids. The replaced id must leave the
    // index, or it would still sign in to this account.
    if (!account.customId.empty()) index.erase(account.customId);
    account.customId = id;
  }
  index[id] = call.userId;
  account.updateTime = Now();
  Changed();
}

void LocalServer::Core::Unlink(const Call& call, bool device, const std::string& id) {
  auto& account = EditAccount(call.userId);
  auto& index = device ? data.byDeviceId : data.byCustomId;
  auto it = index.find(id);
  // An id linked to somebody else gets the same answer as one linked to nobody. The test against
  // end() must come before the iterator is read.
  if (id.empty() || it == index.end() || it->second != call.userId) {
    Fail(GrpcCode::NotFound, "Identity is not linked to this account.");
  }
  // One device id and a custom id make 2, so either may go; with a single identity left the call
  // is refused, as nothing would remain to sign in with.
  std::size_t identities = account.deviceIds.size() + (account.customId.empty() ? 0 : 1);
  if (identities <= 1) {
    Fail(GrpcCode::FailedPrecondition, "Cannot unlink the last identity of an account.");
  }
  index.erase(it);
  if (device) {
    std::erase(account.deviceIds, id);
  } else {
    account.customId.clear();
  }
  account.updateTime = Now();
  Changed();
}

namespace {

// The longest value of each account field, in bytes.
constexpr std::size_t kDisplayNameBytes = 255;
constexpr std::size_t kAvatarUrlBytes = 512;
constexpr std::size_t kLangTagBytes = 18;
constexpr std::size_t kLocationBytes = 255;
constexpr std::size_t kTimezoneBytes = 255;

// An account field: UTF-8 within its bound.
void RequireAccountField(const std::optional<std::string>& value, std::string_view subject, std::size_t limit) {
  // An unset field is one the update leaves alone, so there is nothing to check. An empty text is
  // a value and clears the field.
  if (!value) return;
  detail::RequireUtf8(*value, subject);
  if (value->size() > limit) {
    Fail(GrpcCode::InvalidArgument,
         std::string(subject) + " invalid, must be at most " + std::to_string(limit) + " bytes.");
  }
}

}  // namespace

void LocalServer::Core::UpdateAccount(const std::string& userId, const AccountUpdate& update, bool byClient) {
  // All checks stand before the first assignment below, so a refused update has changed no field.
  auto& account = EditAccount(userId);
  // Sending the present name again is not a rename. Without this the account's own index entry
  // would count as a clash.
  const bool renamed = update.Username && *update.Username != account.username;
  if (renamed) {
    ValidateUsername(*update.Username);
    if (usernameRule) {
      const std::string refusal = usernameRule(*update.Username);
      if (!refusal.empty()) Fail(GrpcCode::InvalidArgument, refusal);
    }
  }
  RequireAccountField(update.DisplayName, "Display name", kDisplayNameBytes);
  RequireAccountField(update.AvatarUrl, "Avatar URL", kAvatarUrlBytes);
  RequireAccountField(update.LangTag, "Lang tag", kLangTagBytes);
  RequireAccountField(update.Location, "Location", kLocationBytes);
  RequireAccountField(update.Timezone, "Timezone", kTimezoneBytes);
  // The rule sees the account as it is before the update. It is skipped for server-side updates,
  // while the username rule and the length bounds hold for both.
  if (byClient && accountUpdateRule) {
    const std::string refusal = accountUpdateRule(ToUser(account), update);
    if (!refusal.empty()) Fail(GrpcCode::InvalidArgument, refusal);
  }
  if (renamed) {
    if (data.byUsername.count(*update.Username)) {
      Fail(GrpcCode::AlreadyExists, std::string(kUsernameInUse));
    }
    // The old index entry must go while account.username still holds the old name, since that is
    // its key. For "ann" to "bea": erase "ann", set the name, add "bea".
    data.byUsername.erase(account.username);
    account.username = *update.Username;
    data.byUsername[account.username] = account.id;
  }
  if (update.DisplayName) account.displayName = *update.DisplayName;
  if (update.AvatarUrl) account.avatarUrl = *update.AvatarUrl;
  if (update.LangTag) account.langTag = *update.LangTag;
  if (update.Location) account.location = *update.Location;
  if (update.Timezone) account.timezone = *update.Timezone;
  // Set even when the update carried no field at all.
  account.updateTime = Now();
  Changed();
}

std::vector<User> LocalServer::Core::GetUsers(const std::vector<std::string>& ids,
                                              const std::vector<std::string>& usernames,
                                              const std::vector<std::string>& facebookIds) const {
  (void)facebookIds;  // no account of this server carries a social id
  std::vector<User> users;
  std::set<std::string> seen;
  // Takes an id once: unknown ids are passed over, and a user named both by id and by username
  // appears a single time, at the place of the first mention.
  auto add = [&](const std::string& userId) {
    auto it = data.accounts.find(userId);
    if (it != data.accounts.end() && seen.insert(userId).second)
      users.push_back(ToUser(it->second));
  };
  // All ids are checked first, so one malformed id refuses the whole call, whereas a well-formed
  // unknown id or an unknown username is merely left out.
  for (auto& id : ids) detail::RequireSystemId(id);
  for (auto& id : ids) add(id);
  for (auto& name : usernames) {
    if (auto it = data.byUsername.find(name); it != data.byUsername.end()) add(it->second);
  }
  return users;
}

// ============================================================================ LocalServer

LocalServer::LocalServer(LocalServerSettings settings)
    : core_(std::make_unique<Core>(std::move(settings))),
      saver_(std::make_unique<StateSaver>(
          core_->settings.autoSaveDelay,
          [this]() -> std::optional<StateSaver::Pending> {
            // Called by the saver, not under a lock the caller holds: it takes the server's lock
            // itself. Only the text is made under it; the writing is left to WriteStateText.
            std::lock_guard lock(mutex_);
            if (!core_->dirty || !core_->autoSavePath) return std::nullopt;
            // Cleared under the same lock that covers the making of the text, so a change made
            // afterwards marks the state dirty again and is not missed.
            core_->dirty = false;
            return StateSaver::Pending{*core_->autoSavePath, detail::StateText(*core_)};
          },
          detail::WriteStateText)) {
  // The server's lock is taken for a microsecond or two, many times a request, by every thread
  // serving one; nothing has taken it yet (the saver's thread takes it only once asked to save).
  SpinBeforeSleeping(mutex_);
}

// Defined here because the unique_ptr members need Core and StateSaver to be complete types when
// they are destroyed.
LocalServer::~LocalServer() = default;

// The frame of client calls other than CallRpc. `work` runs with the lock held and must not call
// the server's public methods, as the mutex cannot be taken twice. Whatever it throws leaves
// through the catch below without a commit, and the Scope undoes its changes.
template <class Work>
auto LocalServer::Serve(std::string_view op, const Session* session, std::string payload,
                        Work&& work) {
  std::unique_lock lock(mutex_);
  // The request is one transaction: committed before it answers, or rolled back whole.
  Scope transaction(*this, lock);
  // Every text of a request is UTF-8, as on the wire, so the state file always reads back.
  std::optional<std::string> notUtf8;
  // Kept aside because the payload is moved into the log on the next line. The refusal itself
  // waits until Begin has passed, so that an outage, a fault or a bad token is reported first.
  if (!IsValidUtf8(payload)) notUtf8 = payload;
  // Logged before anything can fail, so refused requests are in the log too.
  auto entry = core_->LogRequest(op, std::move(payload));
  try {
    Call call = core_->Begin(op, session, entry);
    if (notUtf8) detail::RequireUtf8Payload(*notUtf8, op);
    // A void result cannot be kept in a variable, so the same steps are written twice. In both,
    // the commit comes before the pending fault is raised.
    if constexpr (std::is_void_v<decltype(work(call))>) {
      work(call);
      transaction.Commit();
      AfterChange();
      if (call.after) core_->Raise(*call.after);
    } else {
      // The result is taken before the commit, so it shows the state this request produced.
      auto result = work(call);
      transaction.Commit();
      AfterChange();
      // The change is committed by now and stays, although the caller gets an exception and the
      // entry is marked as failed.
      if (call.after) core_->Raise(*call.after);
      return result;
    }
  } catch (...) {
    core_->MarkFailed(entry);
    // Also needed on failure: after a fault raised behind a commit there is a change to save.
    AfterChange();
    throw;
  }
}

void LocalServer::AfterChange() const {
  // Only asks for a save; the text is made later by the function given to the saver. Without a
  // path there is nothing to schedule, and the dirty mark stays.
  if (core_->dirty && core_->autoSavePath) saver_->Schedule();
}

// ---- sessions and accounts

void LocalServer::SetUsernameRule(UsernameRule rule) {
  // The rule will be called from UpdateAccount with the lock held, so it must neither call the
  // server back nor take long.
  std::lock_guard lock(mutex_);
  core_->usernameRule = std::move(rule);
}

void LocalServer::SetAccountUpdateRule(AccountUpdateRule rule) {
  std::lock_guard lock(mutex_);
  core_->accountUpdateRule = std::move(rule);
}

void LocalServer::SetChatContentRule(ChatContentRule rule) {
  std::lock_guard lock(mutex_);
  core_->chatContentRule = std::move(rule);
}

void LocalServer::SetFriendLimit(std::int32_t limit) {
  std::lock_guard lock(mutex_);
  core_->friendLimit = limit;
}

void LocalServer::SetIdCheck(IdCheck check) {
  std::lock_guard lock(mutex_);
  core_->idCheck = std::move(check);
}

void LocalServer::SetSessionVarsRule(SessionVarsRule rule) {
  std::lock_guard lock(mutex_);
  core_->varsRule = std::move(rule);
}

void LocalServer::SetSignInHandler(SignInHandler handler) {
  std::lock_guard lock(mutex_);
  // Held by shared_ptr so that SignedIn can copy it cheaply, and a handler being run stays alive
  // when it is replaced. An empty handler switches the call off.
  signIn_ = handler ? std::make_shared<const SignInHandler>(std::move(handler)) : nullptr;
}

// Called with what Serve returned, so the lock is no longer held. The handler is copied under the
// lock but run outside it and may call the server back.
Session LocalServer::SignedIn(Session session) const {
  std::shared_ptr<const SignInHandler> handler;
  {
    std::lock_guard lock(mutex_);
    handler = signIn_;
  }
  if (!handler) return session;
  try {
    (*handler)(session.UserId, session.Created);
  } catch (const std::exception& e) {
    // The sign-in has already been done, so a failing handler is only logged and the session is
    // still returned.
    engine::Debug::LogError("The sign-in handler failed for " + session.UserId + ": " + e.what());
  }
  return session;
}

Session LocalServer::AuthenticateCustom(const std::string& id,
                                        const std::optional<std::string>& username, bool create,
                                        const SessionVars& vars, const std::string& credential) {
  // The credential is a secret: the log's payload leaves it out.
  json::object p{{"id", id}, {"create", create}, {"vars", VarsJson(vars)}};
  // Added only when given, so the log tells "no username" from an empty one.
  if (username) p["username"] = *username;
  return SignedIn(Serve(operation::AuthenticateCustom, nullptr, Serialize(p), [&](Call& call) {
    auto session = core_->Authenticate(false, id, username, create, vars, credential);
    // Begin got no session here and could not name the user, so the entry is filled in once the
    // sign-in has found or made the account.
    core_->SetLogUser(call.entry, session.UserId);
    return session;
  }));
}

Session LocalServer::AuthenticateDevice(const std::string& id,
                                        const std::optional<std::string>& username, bool create,
                                        const SessionVars& vars) {
  json::object p{{"id", id}, {"create", create}, {"vars", VarsJson(vars)}};
  if (username) p["username"] = *username;
  // A device id has no credential of its own, so an empty one is passed; an installed id check is
  // still asked.
  return SignedIn(Serve(operation::AuthenticateDevice, nullptr, Serialize(p), [&](Call& call) {
    auto session = core_->Authenticate(true, id, username, create, vars, std::string());
    core_->SetLogUser(call.entry, session.UserId);
    return session;
  }));
}

Session LocalServer::SessionRefresh(const Session& session, const SessionVars& vars) {
  json::object p{{"vars", VarsJson(vars)}};
  // No session goes to Begin, because the auth token may well have expired by now. Refresh judges
  // the call by the refresh token alone.
  return Serve(operation::SessionRefresh, nullptr, Serialize(p), [&](Call& call) {
    auto renewed = core_->Refresh(session, vars);
    core_->SetLogUser(call.entry, renewed.UserId);
    return renewed;
  });
}

void LocalServer::SessionLogout(const Session& session) {
  Serve(operation::SessionLogout, &session, "{}",
        [&](Call& call) { core_->Logout(call, session); });
}

void LocalServer::LinkCustom(const Session& session, const std::string& id, const std::string& credential) {
  // Only the id is logged; the credential goes straight to Link and appears in no payload.
  Serve(operation::LinkCustom, &session, Serialize({{"id", id}}),
        [&](Call& call) { core_->Link(call, false, id, credential); });
}

void LocalServer::UnlinkCustom(const Session& session, const std::string& id) {
  Serve(operation::UnlinkCustom, &session, Serialize({{"id", id}}),
        [&](Call& call) { core_->Unlink(call, false, id); });
}

void LocalServer::LinkDevice(const Session& session, const std::string& id) {
  Serve(operation::LinkDevice, &session, Serialize({{"id", id}}),
        [&](Call& call) { core_->Link(call, true, id, std::string()); });
}

void LocalServer::UnlinkDevice(const Session& session, const std::string& id) {
  Serve(operation::UnlinkDevice, &session, Serialize({{"id", id}}),
        [&](Call& call) { core_->Unlink(call, true, id); });
}

Account LocalServer::GetAccount(const Session& session) {
  return Serve(operation::GetAccount, &session, "{}",
               [&](Call& call) { return core_->ToAccount(core_->AccountOf(call.userId)); });
}

void LocalServer::UpdateAccount(const Session& session, const AccountUpdate& update) {
  json::object p;
  auto put = [&](const char* key, const std::optional<std::string>& v) {
    if (v) p[key] = *v;
  };
  put("username", update.Username);
  put("display_name", update.DisplayName);
  put("avatar_url", update.AvatarUrl);
  put("lang_tag", update.LangTag);
  put("location", update.Location);
  put("timezone", update.Timezone);
  // The true marks the update as a client's, so the account update rule applies.
  Serve(operation::UpdateAccount, &session, Serialize(p),
        [&](Call& call) { core_->UpdateAccount(call.userId, update, true); });
}

// ---- remote procedures

Rpc LocalServer::CallRpc(const Session& session, const std::string& id,
                         const std::string& payload, const std::string& requestId) {
  // Works in three steps: under the lock the request is logged, checked and the handler copied;
  // the handler runs without the lock; afterwards the lock is taken again only to note a failure.
  // No transaction is opened around the handler, so this method does not undo what a handler
  // changed before it failed.
  std::string op = RpcOperation(id);
  std::shared_ptr<const RpcHandler> handler;
  RpcContext context;
  std::optional<Fault> after;
  std::uint64_t entry = 0;
  // The log's copy of the payload is made before the lock is taken.
  std::string logged = payload;
  {
    std::unique_lock lock(mutex_);
    // Must come first under the lock: it may let the lock go for a while, and nothing has been
    // read or logged yet.
    Core::SeeAccountMadeElsewhere(*this, session, lock);
    entry = core_->LogRequest(op, std::move(logged));
    try {
      Call call = core_->Begin(op, &session, entry);
      detail::RequireUtf8(id, "RPC ID");
      detail::RequireUtf8(payload, "Payload");
      auto it = core_->rpcs.find(id);
      if (it == core_->rpcs.end()) Fail(GrpcCode::NotFound, "RPC function not found");
      // A copy of the shared_ptr, so the handler outlives a replacement or removal during the
      // call. UnregisterRpc counts these copies.
      handler = it->second;
      // Taken out of the call, which ends with this block, to be raised after the handler has run.
      after = call.after;
      context.userId = call.userId;
      context.username = call.username;
      context.sessionVars = call.vars;
      context.rpcId = id;
      detail::RequireUtf8(requestId, "Request ID");
      context.requestId = requestId;
      context.now = core_->Now();
      // The handler's session says what the token says, never what else the caller put in it.
      context.session.AuthToken = session.AuthToken;
      context.session.UserId = call.userId;
      context.session.Username = call.username;
      context.session.Vars = call.vars;
      context.session.ExpireTime = call.authExpiry;
      context.server = this;
    } catch (...) {
      core_->MarkFailed(entry);
      throw;
    }
  }
  // Takes the lock itself, so it must be called while this thread does not hold it.
  auto fail = [&] {
    std::lock_guard lock(mutex_);
    core_->MarkFailed(entry);
  };
  // The handler's copy goes before the call ends: an unregistration waits for it.
  struct Release {
    LocalServer& server;
    std::shared_ptr<const RpcHandler>& handler;
    ~Release() {
      // The copy must be gone before the count of waiters is read; the other way round, a waiter
      // could see the copy still held and never be woken.
      handler.reset();
      // Pairs with the count's increase in UnregisterRpc: the two changes of the count are in one
      // order, so either it reads this copy gone after its increase, or this call reads it
      // waiting and wakes it.
      if (server.core_->rpcWaiters.fetch_add(0, std::memory_order_acq_rel) == 0) return;
      { std::lock_guard lock(server.mutex_); }
      // Taking and leaving the lock before this closes a gap: a waiter that has just found the
      // copy in use, but does not sleep yet, still holds the lock. Once it can be taken, the
      // waiter is asleep and the notification reaches it.
      server.rpcEnded_.notify_all();
    }
  } release{*this, handler};
  // The handler runs without the lock, so it may call the server back.
  std::string answer;
  try {
    answer = (*handler)(context, payload);
  } catch (const RpcError& e) {
    fail();
    // A code outside the gRPC range (0 is success) is an internal failure.
    int code = e.code >= 1 && e.code <= 16 ? e.code : static_cast<int>(GrpcCode::Internal);
    // So a code of 5 goes out as 5, while 0 or 42 goes out as Internal. The HTTP status is derived
    // from the corrected code.
    throw ApiResponseException(HttpStatusForGrpc(code), e.message, code);
  } catch (const Exception&) {
    fail();  // a failure of a call the handler made back into the server reaches the caller as is
    throw;
  } catch (const std::exception& e) {
    // Any other standard exception: logged on the server and passed on as an internal failure with
    // its own text.
    fail();
    engine::Debug::LogError("Remote procedure " + id + " failed: " + e.what());
    throw ApiResponseException(GrpcCode::Internal, e.what());
  } catch (...) {
    // What is thrown here is no std::exception and carries no text to pass on, hence the fixed
    // message.
    fail();
    engine::Debug::LogError("Remote procedure " + id + " failed with an unknown error");
    throw ApiResponseException(GrpcCode::Internal, "Internal Server Error");
  }
  if (after) {
    // Called before the lock is taken on the next line, as `fail` locks too. The handler's work
    // stays done and its answer is dropped.
    fail();
    std::lock_guard lock(mutex_);
    core_->Raise(*after);
  }
  return Rpc{id, std::move(answer)};
}

void LocalServer::RegisterRpc(const std::string& id, RpcHandler handler) {
  std::lock_guard lock(mutex_);
  // Replaces a handler of the same id at once. Unlike UnregisterRpc it does not wait: calls
  // already running finish with the old one.
  core_->rpcs[id] = std::make_shared<const RpcHandler>(std::move(handler));
}

bool LocalServer::UnregisterRpc(const std::string& id) {
  // Returns only when no call is running the removed handler any more, so the caller may then
  // destroy what the handler refers to. It must not be called from within that handler: the
  // running call holds a copy, and the wait would not end.
  std::unique_lock lock(mutex_);
  auto it = core_->rpcs.find(id);
  if (it == core_->rpcs.end()) return false;
  // Taken out of the table before the wait, so new calls are told "not found" while the running
  // ones finish.
  std::shared_ptr<const RpcHandler> removed = std::move(it->second);
  core_->rpcs.erase(it);
  // Each call still running holds a copy of the handler.
  core_->rpcWaiters.fetch_add(1, std::memory_order_acq_rel);
  // The wait lets the lock go, which the ending calls need. A use count of 1 means `removed` is
  // the last copy.
  rpcEnded_.wait(lock, [&] { return removed.use_count() == 1; });
  core_->rpcWaiters.fetch_sub(1, std::memory_order_relaxed);
  return true;
}

bool LocalServer::HasRpc(const std::string& id) const {
  std::lock_guard lock(mutex_);
  return core_->rpcs.count(id) > 0;
}

// ---- storage

std::vector<StorageObject> LocalServer::ReadStorageObjects(
    const Session& session, const std::vector<StorageObjectId>& ids) {
  // As in the calls below, the JSON is for the log and the UTF-8 check; the work itself uses the
  // typed arguments.
  json::array a;
  for (auto& id : ids) {
    a.push_back(
        json::object{{"collection", id.Collection}, {"key", id.Key}, {"user_id", id.UserId}});
  }
  // The pointer says on whose behalf the storage is read. The Admin calls pass null in its place,
  // for the server itself.
  return Serve(operation::ReadStorage, &session, json::serialize(a),
               [&](Call& call) { return core_->ReadStorage(&call.userId, ids); });
}

std::vector<StorageObjectAck> LocalServer::WriteStorageObjects(
    const Session& session, const std::vector<StorageObjectWrite>& writes) {
  json::array a;
  for (auto& w : writes) {
    a.push_back(json::object{{"collection", w.Collection},
                             {"key", w.Key},
                             {"value", w.Value},
                             {"version", w.Version},
                             {"permission_read", w.PermissionRead},
                             {"permission_write", w.PermissionWrite}});
  }
  // The caller is passed twice, as the one who writes and as the owner written for. In the
  // server's own writes the two differ.
  return Serve(operation::WriteStorage, &session, json::serialize(a),
               [&](Call& call) { return core_->WriteStorage(&call.userId, call.userId, writes); });
}

void LocalServer::DeleteStorageObjects(const Session& session,
                                       const std::vector<StorageObjectId>& ids) {
  json::array a;
  for (auto& id : ids) {
    a.push_back(
        json::object{{"collection", id.Collection}, {"key", id.Key}, {"version", id.Version}});
  }
  Serve(operation::DeleteStorage, &session, json::serialize(a),
        [&](Call& call) { core_->DeleteStorage(&call.userId, ids); });
}

StorageObjectList LocalServer::ListStorageObjects(const Session& session,
                                                  const std::string& collection,
                                                  const std::string& userId, int limit,
                                                  const std::string& cursor) {
  json::object p{
      {"collection", collection}, {"user_id", userId}, {"limit", limit}, {"cursor", cursor}};
  return Serve(operation::ListStorage, &session, Serialize(p), [&](Call& call) {
    return core_->ListStorage(&call.userId, collection, userId, limit, cursor);
  });
}

// ---- users and friends

std::vector<User> LocalServer::GetUsers(const Session& session, const std::vector<std::string>& ids,
                                        const std::vector<std::string>& usernames,
                                        const std::vector<std::string>& facebookIds) {
  json::object p{{"ids", Strings(ids)},
                 {"usernames", Strings(usernames)},
                 {"facebook_ids", Strings(facebookIds)}};
  return Serve(operation::GetUsers, &session, Serialize(p),
               [&](Call&) { return core_->GetUsers(ids, usernames, facebookIds); });
}

FriendList LocalServer::ListFriends(const Session& session, std::optional<FriendState> state,
                                    int limit, const std::string& cursor) {
  json::object p{{"limit", limit}, {"cursor", cursor}};
  if (state) p["state"] = static_cast<int>(*state);
  return Serve(operation::ListFriends, &session, Serialize(p),
               [&](Call& call) { return core_->ListFriends(call, state, limit, cursor); });
}

void LocalServer::AddFriends(const Session& session, const std::vector<std::string>& ids,
                             const std::vector<std::string>& usernames) {
  json::object p{{"ids", Strings(ids)}, {"usernames", Strings(usernames)}};
  // Targets are resolved and added in one transaction, so an id refused on the way leaves no
  // friend added. The same holds for deleting and blocking.
  Serve(operation::AddFriends, &session, Serialize(p), [&](Call& call) {
    core_->AddFriends(
        call, core_->ResolveTargets(call, ids, usernames, "Cannot add yourself as a friend."));
  });
}

void LocalServer::DeleteFriends(const Session& session, const std::vector<std::string>& ids,
                                const std::vector<std::string>& usernames) {
  json::object p{{"ids", Strings(ids)}, {"usernames", Strings(usernames)}};
  Serve(operation::DeleteFriends, &session, Serialize(p), [&](Call& call) {
    core_->DeleteFriends(
        call, core_->ResolveTargets(call, ids, usernames, "Cannot delete yourself as a friend."));
  });
}

void LocalServer::BlockFriends(const Session& session, const std::vector<std::string>& ids,
                               const std::vector<std::string>& usernames) {
  json::object p{{"ids", Strings(ids)}, {"usernames", Strings(usernames)}};
  Serve(operation::BlockFriends, &session, Serialize(p), [&](Call& call) {
    core_->BlockFriends(call,
                        core_->ResolveTargets(call, ids, usernames, "Cannot block yourself."));
  });
}

// ---- groups

Group LocalServer::CreateGroup(const Session& session, const GroupCreate& group) {
  json::object p{{"name", group.Name},
                 {"description", group.Description},
                 {"avatar_url", group.AvatarUrl},
                 {"lang_tag", group.LangTag},
                 {"open", group.Open},
                 {"max_count", group.MaxCount}};
  return Serve(operation::CreateGroup, &session, Serialize(p),
               [&](Call& call) { return core_->CreateGroup(call, group); });
}

void LocalServer::UpdateGroup(const Session& session, const std::string& groupId,
                              const GroupUpdate& update) {
  json::object p{{"group_id", groupId}};
  if (update.Name) p["name"] = *update.Name;
  if (update.Description) p["description"] = *update.Description;
  if (update.AvatarUrl) p["avatar_url"] = *update.AvatarUrl;
  if (update.LangTag) p["lang_tag"] = *update.LangTag;
  if (update.Open) p["open"] = *update.Open;
  Serve(operation::UpdateGroup, &session, Serialize(p),
        [&](Call& call) { core_->UpdateGroup(call, groupId, update); });
}

// Runs a change that may raise group events and posts them afterwards. Each `work` passed here
// keeps its lock in a local variable, so the lock is released before the posting; when it throws,
// the posting is not reached.
template <class Work>
void LocalServer::GroupChange(Work&& work) {
  // A failed operation's events went with its rollback; inside an open transaction the events
  // wait for its commit.
  work();
  PostGroupEvents(true);
}

void LocalServer::DeleteGroup(const Session& session, const std::string& groupId) {
  GroupChange([&] {
    Serve(operation::DeleteGroup, &session, Serialize({{"group_id", groupId}}),
          [&](Call& call) { core_->DeleteGroup(call, groupId); });
  });
}

GroupList LocalServer::ListGroups(const Session& session, const GroupQuery& query) {
  json::object p{{"name", query.Name},
                 {"lang_tag", query.LangTag},
                 {"limit", query.Limit},
                 {"cursor", query.Cursor}};
  if (query.Members) p["members"] = *query.Members;
  if (query.Open) p["open"] = *query.Open;
  return Serve(operation::ListGroups, &session, Serialize(p),
               [&](Call&) { return core_->ListGroups(query, true); });
}

UserGroupList LocalServer::ListUserGroups(const Session& session, const std::string& userId,
                                          std::optional<GroupUserState> state, int limit,
                                          const std::string& cursor) {
  json::object p{{"user_id", userId}, {"limit", limit}, {"cursor", cursor}};
  if (state) p["state"] = static_cast<int>(*state);
  // An empty user id lists the caller's own groups.
  return Serve(operation::ListUserGroups, &session, Serialize(p), [&](Call& call) {
    return core_->ListUserGroups(core_->ResolveUser(userId, call), state, limit, cursor);
  });
}

GroupUserList LocalServer::ListGroupUsers(const Session& session, const std::string& groupId,
                                          std::optional<GroupUserState> state, int limit,
                                          const std::string& cursor) {
  json::object p{{"group_id", groupId}, {"limit", limit}, {"cursor", cursor}};
  if (state) p["state"] = static_cast<int>(*state);
  return Serve(operation::ListGroupUsers, &session, Serialize(p),
               [&](Call&) { return core_->ListGroupUsers(groupId, state, limit, cursor); });
}

void LocalServer::JoinGroup(const Session& session, const std::string& groupId) {
  GroupChange([&] {
    Serve(operation::JoinGroup, &session, Serialize({{"group_id", groupId}}),
          [&](Call& call) { core_->JoinGroup(call, groupId); });
  });
}

void LocalServer::LeaveGroup(const Session& session, const std::string& groupId) {
  GroupChange([&] {
    Serve(operation::LeaveGroup, &session, Serialize({{"group_id", groupId}}),
          [&](Call& call) { core_->LeaveGroup(call, groupId); });
  });
}

void LocalServer::AddGroupUsers(const Session& session, const std::string& groupId,
                                const std::vector<std::string>& userIds) {
  GroupChange([&] {
    json::object p{{"group_id", groupId}, {"user_ids", Strings(userIds)}};
    Serve(operation::AddGroupUsers, &session, Serialize(p),
          [&](Call& call) { core_->AddGroupUsers(call, groupId, userIds); });
  });
}

void LocalServer::KickGroupUsers(const Session& session, const std::string& groupId,
                                 const std::vector<std::string>& userIds) {
  GroupChange([&] {
    json::object p{{"group_id", groupId}, {"user_ids", Strings(userIds)}};
    Serve(operation::KickGroupUsers, &session, Serialize(p),
          [&](Call& call) { core_->KickGroupUsers(call, groupId, userIds); });
  });
}

void LocalServer::PromoteGroupUsers(const Session& session, const std::string& groupId,
                                    const std::vector<std::string>& userIds) {
  GroupChange([&] {
    json::object p{{"group_id", groupId}, {"user_ids", Strings(userIds)}};
    Serve(operation::PromoteGroupUsers, &session, Serialize(p),
          [&](Call& call) { core_->PromoteGroupUsers(call, groupId, userIds); });
  });
}

// ---- leaderboards

LeaderboardRecordList LocalServer::ListLeaderboardRecords(const Session& session,
                                                          const std::string& boardId,
                                                          const std::vector<std::string>& ownerIds,
                                                          int limit, const std::string& cursor) {
  json::object p{{"leaderboard_id", boardId},
                 {"owner_ids", Strings(ownerIds)},
                 {"limit", limit},
                 {"cursor", cursor}};
  return Serve(operation::ListLeaderboardRecords, &session, Serialize(p),
               [&](Call&) { return core_->ListRecords(boardId, ownerIds, limit, cursor); });
}

LeaderboardRecordList LocalServer::ListLeaderboardRecordsAroundOwner(const Session& session,
                                                                     const std::string& boardId,
                                                                     const std::string& ownerId,
                                                                     int limit) {
  json::object p{{"leaderboard_id", boardId}, {"owner_id", ownerId}, {"limit", limit}};
  return Serve(operation::ListLeaderboardRecordsAroundOwner, &session, Serialize(p),
               [&](Call& call) {
                 // An empty owner id centres the list on the caller.
                 return core_->ListAroundOwner(boardId, core_->ResolveUser(ownerId, call), limit);
               });
}

LeaderboardRecord LocalServer::WriteLeaderboardRecord(const Session& session,
                                                      const std::string& boardId,
                                                      std::int64_t score, std::int64_t subscore,
                                                      const std::string& metadata) {
  json::object p{{"leaderboard_id", boardId},
                 {"score", score},
                 {"subscore", subscore},
                 {"metadata", metadata}};
  return Serve(operation::WriteLeaderboardRecord, &session, Serialize(p), [&](Call& call) {
    return core_->WriteRecord(boardId, call.userId, score, subscore, metadata, false);
  });
}

void LocalServer::DeleteLeaderboardRecord(const Session& session, const std::string& boardId) {
  // Only the board is named: the record deleted is the caller's own.
  Serve(operation::DeleteLeaderboardRecord, &session, Serialize({{"leaderboard_id", boardId}}),
        [&](Call& call) { core_->DeleteRecord(boardId, call.userId); });
}

// ---- clock, tokens, faults, log

void LocalServer::SetClock(UnixClock clock) {
  // An empty clock puts the system time back. Token expiry follows at once, since it is tested
  // against this clock on every call.
  std::lock_guard lock(mutex_);
  core_->clock = std::move(clock);
}

std::int64_t LocalServer::Now() const {
  std::lock_guard lock(mutex_);
  return core_->Now();
}

std::int64_t LocalServer::NowMs() const {
  std::lock_guard lock(mutex_);
  // The clock gives whole seconds, so with one installed the milliseconds are always 000:
  // 1700000000 becomes 1700000000000.
  if (core_->clock) return core_->clock() * 1000;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void LocalServer::SetTokenLifetimes(std::int64_t authTokenSec, std::int64_t refreshTokenSec) {
  // Checked before anything is set, so a bad pair changes neither value. Tokens already issued
  // keep the expiry that was signed into them.
  CheckLifetimes(authTokenSec, refreshTokenSec);
  std::lock_guard lock(mutex_);
  core_->settings.authTokenLifetimeSec = authTokenSec;
  core_->settings.refreshTokenLifetimeSec = refreshTokenSec;
}

void LocalServer::InjectFault(std::string_view operation, Fault fault) {
  // Zero would mean "not once", yet TakeFault lowers only positive counts, so a stored zero would
  // never run out.
  if (fault.times == 0) return;
  std::lock_guard lock(mutex_);
  // Faults of one operation queue up and are used in the order they were added.
  core_->faults[std::string(operation)].push_back(std::move(fault));
}

void LocalServer::ClearFaults() {
  std::lock_guard lock(mutex_);
  core_->faults.clear();
}

void LocalServer::SetOffline(bool offline) {
  std::lock_guard lock(mutex_);
  // Looked at in Begin, so it fails the client's calls, while the server-side methods go on
  // working.
  core_->offline = offline;
}

bool LocalServer::Offline() const {
  std::lock_guard lock(mutex_);
  return core_->offline;
}

std::vector<RequestLogEntry> LocalServer::RequestLog() const {
  std::lock_guard lock(mutex_);
  std::vector<RequestLogEntry> out;
  // Copies, oldest first, so the caller can read them without the lock.
  for (auto& [seq, e] : core_->log) out.push_back(e);
  return out;
}

std::vector<RequestLogEntry> LocalServer::RequestLog(std::string_view operation) const {
  std::lock_guard lock(mutex_);
  std::vector<RequestLogEntry> out;
  for (auto& [seq, e] : core_->log) {
    if (e.operation == operation) out.push_back(e);
  }
  return out;
}

int LocalServer::RequestCount(std::string_view operation) const {
  std::lock_guard lock(mutex_);
  // Counts the entries still in the log. Those dropped for its capacity or cleared are not
  // included.
  return static_cast<int>(std::count_if(core_->log.begin(), core_->log.end(), [&](auto& entry) {
    return entry.second.operation == operation;
  }));
}

void LocalServer::ClearRequestLog() {
  std::lock_guard lock(mutex_);
  // The running number is left alone, so a call still under way finds no entry to mark rather than
  // a later request's.
  core_->log.clear();
}

// ---- server side

std::optional<Account> LocalServer::AdminGetAccount(const std::string& userId) const {
  // Like the other Admin reads it opens no transaction and leaves no log entry, and neither faults
  // nor the offline switch affect it.
  std::lock_guard lock(mutex_);
  auto it = core_->data.accounts.find(userId);
  if (it == core_->data.accounts.end()) return std::nullopt;
  return core_->ToAccount(it->second);
}

std::optional<FriendState> LocalServer::AdminGetFriendState(const std::string& userId,
                                                            const std::string& otherId) const {
  std::lock_guard lock(mutex_);
  // Looks at the user's own side of the relation; what the other one holds about this user is a
  // separate entry.
  auto list = core_->data.friends.find(userId);
  if (list == core_->data.friends.end()) return std::nullopt;
  auto edge = list->second.find(otherId);
  if (edge == list->second.end()) return std::nullopt;
  return edge->second.state;
}

std::optional<std::string> LocalServer::AdminFindUserByCustomId(const std::string& customId) const {
  std::lock_guard lock(mutex_);
  auto it = core_->data.byCustomId.find(customId);
  if (it == core_->data.byCustomId.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> LocalServer::AdminListUserIds() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  ids.reserve(core_->data.accounts.size());
  for (const auto& entry : core_->data.accounts) ids.push_back(entry.first);
  return ids;
}

void LocalServer::AdminSetWallet(const std::string& userId, const std::string& walletJson) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  detail::RequireJsonObject(walletJson, "Wallet");
  // The wallet it holds already: nothing changes, nothing is committed.
  if (core_->AccountOf(userId).wallet == walletJson) {
    // The Scope is still closed by a commit, as one that ends without it counts as a failure and
    // rolls back.
    transaction.Commit();
    return;
  }
  // Asked for only once a change is certain; the comparison above uses the read-only way in.
  auto& account = core_->EditAccount(userId);
  account.wallet = walletJson;
  account.updateTime = core_->Now();
  core_->Changed();
  transaction.Commit();
  AfterChange();
}

void LocalServer::AdminSetMetadata(const std::string& userId, const std::string& metadataJson) {
  // A plain text may be anything, so the false has it checked. The overload below passes true
  // because its text was made from an object.
  SetMetadata(userId, metadataJson, false);
}

void LocalServer::AdminSetMetadata(const std::string& userId, const JsonObjectText& metadata) {
  SetMetadata(userId, metadata.Text(), true);
}

void LocalServer::SetMetadata(const std::string& userId, const std::string& metadataJson, bool object) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  if (!object) detail::RequireJsonObject(metadataJson, "Metadata");
  const bool same = core_->AccountOf(userId).metadata == metadataJson;
  if (!same) {
    auto& account = core_->EditAccount(userId);
    account.metadata = metadataJson;
    account.updateTime = core_->Now();
    core_->Changed();
  }
  // Whoever the commit wakes is woken once the lock is let go, not to block on it at once.
  const Core::LetGo letGo(*this, lock);
  transaction.Commit();
  // The metadata it held already: nothing changed, nothing was committed.
  if (same) return;
  AfterChange();
}

void LocalServer::AdminUpdateAccount(const std::string& userId, const AccountUpdate& update) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  // The false marks this as the server's update: the account update rule is skipped, the name must
  // still be valid and free.
  core_->UpdateAccount(userId, update, false);
  transaction.Commit();
  AfterChange();
}

void LocalServer::AdminSetBanned(const std::string& userId, bool banned) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  auto& account = core_->EditAccount(userId);
  // At least 1, because 0 means "not banned": a clock standing at 0 would otherwise ban nobody.
  // Banning again replaces the time.
  account.disableTime = banned ? std::max<std::int64_t>(core_->Now(), 1) : 0;
  core_->Changed();
  transaction.Commit();
  AfterChange();
}

std::vector<StorageObjectAck> LocalServer::AdminWriteStorage(
    const std::string& ownerId, const std::vector<StorageObjectWrite>& writes) {
  return WriteStorageAsServer(ownerId, writes, false);
}

StorageObjectAck LocalServer::AdminWriteStorage(const std::string& ownerId, StorageObjectWrite write,
                                                JsonObjectText value) {
  // The value given separately replaces whatever write.Value held, and is known to be an object.
  write.Value = std::move(value).Text();
  // One write goes in, so the first acknowledgement is the one for it.
  return WriteStorageAsServer(ownerId, {std::move(write)}, true).front();
}

std::vector<StorageObjectAck> LocalServer::WriteStorageAsServer(const std::string& ownerId,
                                                                const std::vector<StorageObjectWrite>& writes,
                                                                bool objects) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  // Called for its throw: a named owner must exist. An empty owner is let through, for objects
  // that belong to no account.
  if (!ownerId.empty()) core_->AccountOf(ownerId);
  // The null in the place of the acting user marks the write as the server's own.
  auto acks = core_->WriteStorage(nullptr, ownerId, writes, objects);
  // Whoever the commit wakes is woken once the lock is let go, not to block on it at once.
  const Core::LetGo letGo(*this, lock);
  transaction.Commit();
  AfterChange();
  return acks;
}

std::vector<StorageObject> LocalServer::AdminReadStorage(
    const std::vector<StorageObjectId>& ids) const {
  std::lock_guard lock(mutex_);
  return core_->ReadStorage(nullptr, ids);
}

void LocalServer::AdminDeleteStorage(const std::vector<StorageObjectId>& ids) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  core_->DeleteStorage(nullptr, ids);
  transaction.Commit();
  AfterChange();
}

StorageObjectList LocalServer::AdminListStorage(const std::string& collection,
                                                const std::string& userId, int limit,
                                                const std::string& cursor) const {
  std::lock_guard lock(mutex_);
  return core_->ListStorage(nullptr, collection, userId, limit, cursor);
}

UserGroupList LocalServer::AdminListUserGroups(const std::string& userId) const {
  std::lock_guard lock(mutex_);
  // Asks for one page of up to 100 groups from the start, with no filter on the user's state.
  return core_->ListUserGroups(userId, std::nullopt, 100, "");
}

void LocalServer::AdminSetGroupUserState(const std::string& groupId, const std::string& userId,
                                         GroupUserState state) {
  GroupChange([&] {
    std::unique_lock lock(mutex_);
    Scope transaction(*this, lock);
    core_->SetGroupUserState(groupId, userId, state);
    transaction.Commit();
    AfterChange();
  });
}

Group LocalServer::Core::CreateGroupAs(LocalServer& server, const std::string& ownerId, const GroupCreate& spec,
                                       const std::vector<std::string>& memberIds, const std::string& kind) {
  std::unique_lock lock(server.mutex_);
  Scope transaction(server, lock);
  Core& core = *server.core_;
  // Owner and members are all looked up before the group is made, so an unknown one is refused
  // early.
  core.AccountOf(ownerId);
  for (const std::string& id : memberIds) {
    detail::RequireSystemId(id);
    core.AccountOf(id);
  }
  // The 1 is the owner: four members with a MaxCount of 4 make 5 and are refused. Ids listed twice
  // count twice here, although they are stored once below.
  if (static_cast<std::int64_t>(memberIds.size()) + 1 > spec.MaxCount) {
    detail::Fail(GrpcCode::FailedPrecondition, "Group is full.");
  }
  Call call;
  call.userId = ownerId;
  // Tells the group code that the server acts here on the owner's behalf.
  call.serverSide = true;
  Group made = core.CreateGroup(call, spec);
  detail::GroupRec& group = core.EditGroup(made.Id);
  group.kind = kind;
  for (const std::string& id : memberIds) {
    // Skips whoever is in the group already, such as an id listed twice, so that a state already
    // held is not overwritten with Member.
    if (group.members.count(id)) continue;
    group.members[id] = detail::MemberRec{GroupUserState::Member, core.Now(), core.NextSeq()};
  }
  core.Changed();
  // Taken before the commit, which lets the lock go while it is written.
  Group result = core.ToGroup(group);
  transaction.Commit();
  server.AfterChange();
  return result;
}

void LocalServer::Core::DeleteGroupAsSuperadmin(LocalServer& server, const std::string& groupId) {
  server.GroupChange([&] {
    std::unique_lock lock(server.mutex_);
    Scope transaction(server, lock);
    Core& core = *server.core_;
    Call call;
    call.serverSide = true;
    // The first superadmin in the map's order is the one in whose name the group is deleted. If
    // there is none, the user id stays empty and only serverSide speaks for the call.
    for (const auto& [userId, member] : core.EditGroup(groupId).members) {
      if (member.state == GroupUserState::Superadmin) {
        call.userId = userId;
        break;
      }
    }
    core.DeleteGroup(call, groupId);
    transaction.Commit();
    server.AfterChange();
  });
}

// The shared frame of the ...As functions: a group operation in a user's name without that user's
// token. It checks that the user exists, then runs `work` under the lock in one transaction.
// Nothing is logged, and faults and the offline switch do not apply.
template <class Work>
void LocalServer::Core::GroupCallAs(LocalServer& server, const std::string& userId, Work&& work) {
  server.GroupChange([&] {
    std::unique_lock lock(server.mutex_);
    Scope transaction(server, lock);
    Core& core = *server.core_;
    // The id's form is checked first, so a malformed id is told from one that is merely unknown.
    detail::RequireSystemId(userId);
    core.AccountOf(userId);
    Call call;
    call.userId = userId;
    call.serverSide = true;
    work(core, call);
    transaction.Commit();
    server.AfterChange();
  });
}

void LocalServer::Core::SetGroupKind(LocalServer& server, const std::string& groupId, const std::string& kind) {
  std::unique_lock lock(server.mutex_);
  Scope transaction(server, lock);
  Core& core = *server.core_;
  core.GroupOf(groupId);
  detail::GroupRec& group = core.EditGroup(groupId);
  group.kind = kind;
  core.Changed();
  transaction.Commit();
  server.AfterChange();
}

std::optional<Group> LocalServer::Core::FindGroup(LocalServer& server, const std::string& groupId) {
  // Returns a copy made under the lock, or nothing for an unknown group instead of throwing.
  std::lock_guard lock(server.mutex_);
  const Core& core = *server.core_;
  auto it = core.data.groups.find(groupId);
  if (it == core.data.groups.end()) return std::nullopt;
  return core.ToGroup(it->second);
}

GroupList LocalServer::Core::ListAllGroups(LocalServer& server, const GroupQuery& query) {
  std::lock_guard lock(server.mutex_);
  return server.core_->ListGroups(query, false);
}

void LocalServer::Core::ReserveGroupNames(LocalServer& server, const std::string& mark, const std::string& kind) {
  std::lock_guard lock(server.mutex_);
  // An empty kind lifts the reservation; any other sets it or replaces the one before. No
  // transaction is involved, so an enclosing one that fails does not undo it.
  if (kind.empty()) {
    server.core_->reservedGroupNames.erase(mark);
  } else {
    server.core_->reservedGroupNames[mark] = kind;
  }
}

// This and the functions below let code that has only a LocalServer reach Core's static methods
// without knowing Core's definition.
Group AdminCreateGroup(LocalServer& server, const std::string& ownerId, const GroupCreate& group,
                       const std::vector<std::string>& memberIds, const std::string& kind) {
  return LocalServer::Core::CreateGroupAs(server, ownerId, group, memberIds, kind);
}

void AdminDeleteGroup(LocalServer& server, const std::string& groupId) {
  LocalServer::Core::DeleteGroupAsSuperadmin(server, groupId);
}

void AdminSetGroupKind(LocalServer& server, const std::string& groupId, const std::string& kind) {
  LocalServer::Core::SetGroupKind(server, groupId, kind);
}

std::optional<Group> AdminGetGroup(LocalServer& server, const std::string& groupId) {
  return LocalServer::Core::FindGroup(server, groupId);
}

GroupList AdminListGroups(LocalServer& server, const GroupQuery& query) {
  return LocalServer::Core::ListAllGroups(server, query);
}

void ReserveGroupNames(LocalServer& server, const std::string& mark, const std::string& kind) {
  LocalServer::Core::ReserveGroupNames(server, mark, kind);
}

void JoinGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId) {
  // The parameters are generic so that the function need not spell out Core's types. The work runs
  // with the lock held and must use `core`, not `server`.
  LocalServer::Core::GroupCallAs(server, userId, [&](auto& core, const auto& call) { core.JoinGroup(call, groupId); });
}

void LeaveGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId) {
  LocalServer::Core::GroupCallAs(server, userId, [&](auto& core, const auto& call) { core.LeaveGroup(call, groupId); });
}

void AddGroupUsersAs(LocalServer& server, const std::string& userId, const std::string& groupId,
                     const std::vector<std::string>& userIds) {
  LocalServer::Core::GroupCallAs(server, userId,
                                 [&](auto& core, const auto& call) { core.AddGroupUsers(call, groupId, userIds); });
}

void KickGroupUsersAs(LocalServer& server, const std::string& userId, const std::string& groupId,
                      const std::vector<std::string>& userIds) {
  LocalServer::Core::GroupCallAs(server, userId,
                                 [&](auto& core, const auto& call) { core.KickGroupUsers(call, groupId, userIds); });
}

void UpdateGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId, const GroupUpdate& update) {
  LocalServer::Core::GroupCallAs(server, userId,
                                 [&](auto& core, const auto& call) { core.UpdateGroup(call, groupId, update); });
}

void DeleteGroupAs(LocalServer& server, const std::string& userId, const std::string& groupId) {
  LocalServer::Core::GroupCallAs(server, userId, [&](auto& core, const auto& call) { core.DeleteGroup(call, groupId); });
}

void LocalServer::AdminSetGroupMaxCount(const std::string& groupId, std::int32_t maxCount) {
  // Tested before the lock is taken, as it needs nothing of the server's state.
  if (maxCount < 1) detail::Fail(GrpcCode::InvalidArgument, "Max count must be at least 1.");
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  auto& group = core_->EditGroup(groupId);
  // Those already in the group stay, even when they are more than the new maximum.
  group.maxCount = maxCount;
  group.updateTime = core_->Now();
  core_->Changed();
  transaction.Commit();
  AfterChange();
}

void LocalServer::AdminSetGroupMetadata(const std::string& groupId,
                                        const std::string& metadataJson) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  // Throws before the group is opened for editing, so a bad text changes nothing.
  detail::RequireJsonObject(metadataJson, "Metadata");
  auto& group = core_->EditGroup(groupId);
  group.metadata = metadataJson;
  group.updateTime = core_->Now();
  core_->Changed();
  transaction.Commit();
  AfterChange();
}

bool LocalServer::CreateLeaderboard(const std::string& id, LeaderboardSortOrder order,
                                    LeaderboardOperator op, bool authoritative) {
  std::unique_lock lock(mutex_);
  Scope transaction(*this, lock);
  if (id.empty() || id.size() > 128) {
    Fail(GrpcCode::InvalidArgument, "Leaderboard ID must be 1-128 bytes.");
  }
  detail::RequireUtf8(id, "Leaderboard ID");
  // An existing board is left exactly as it is, even if the arguments differ, and false tells the
  // caller so. The Scope ends without a commit, with nothing to undo.
  if (core_->data.boards.count(id)) return false;
  detail::BoardRec board;
  board.id = id;
  board.order = order;
  // The records keep themselves sorted by this order, so it is set while there are none yet.
  board.records.SetOrder(order);
  board.op = op;
  board.authoritative = authoritative;
  board.createTime = core_->Now();
  // Announced before the board enters the map, like the account in Authenticate.
  core_->Touch({detail::RowKind::Board, id, {}, {}});
  core_->data.boards.emplace(id, std::move(board));
  core_->Changed();
  transaction.Commit();
  AfterChange();
  return true;
}

LeaderboardRecord LocalServer::AdminWriteLeaderboardRecord(const std::string& boardId,
                                                           const std::string& ownerId,
                                                           std::int64_t score,
                                                           std::int64_t subscore,
                                                           const std::string& metadata) {
  return *Core::CommitRecord(*this, false, boardId, ownerId, score, subscore, metadata);
}

void LocalServer::SetAutoSave(std::optional<std::filesystem::path> path, bool saveNow) {
  // What is pending goes to the file it was meant for.
  saver_->Flush();
  {
    std::lock_guard lock(mutex_);
    core_->autoSavePath = std::move(path);
    // With saveNow false the present state counts as saved, as after loading it from that file,
    // and the next change starts the first save. With true it is marked so that the flush below
    // writes it.
    core_->dirty = saveNow;
  }
  // Called after the lock has been let go, because the saver's function takes that lock itself.
  // Without a path it finds nothing to write.
  if (saveNow) saver_->Flush();
}

void LocalServer::FlushAutoSave() { saver_->Flush(); }

}  // namespace lv::services::gameserver
