/*
 * Serves the identity service over HTTP: guest and credential sign-in, token refresh, reload,
 * delete, link and unlink, each a POST route under one base path. A handler finds its user from
 * the bearer id token, from a refresh token or by signing in, passes the work to the local
 * identity service and turns the resulting record into JSON. Failures travel as exceptions up to
 * one wrapper, which makes them error replies. Refresh tokens are signed with a key kept in a
 * file, and new guests are limited by address.
 */
#include "services/identity/identity_routes.hpp"

#include <boost/json.hpp>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>

#include "base/crypto.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "services/identity/identity_wire.hpp"
#include "services/identity/local_identity_core.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/net/http_routes.hpp"

namespace lv::services::identity {

namespace {

// Marks the refresh tokens issued here; the token route refuses a token whose claims name another
// provider.
constexpr std::string_view kRefreshTokenProvider = "identity-refresh";
// The length of a key LoadOrMakeKey makes: 32 random bytes as hexadecimal digits.
constexpr std::size_t kKeyDigits = 64;
constexpr std::int64_t kSignUpWindowSec = 3600;

net::HttpServerReply IdentityReply(int status, const boost::json::object& body) {
  return net::HttpServerReply{status, "application/json", boost::json::serialize(body), {}};
}

// Codes not listed, such as InvalidCredential and NoSuchProvider, keep status 400. Several codes
// share a status, for example InvalidUserToken and UserTokenExpired at 401, so the body carries
// the code's name to tell them apart.
net::HttpServerReply IdentityFailure(AuthError code, const std::string& message) {
  int status = 400;
  switch (code) {
    case AuthError::InvalidUserToken:
    case AuthError::UserTokenExpired: status = 401; break;
    case AuthError::UserDisabled:
    case AuthError::OperationNotAllowed: status = 403; break;
    case AuthError::UserNotFound: status = 404; break;
    case AuthError::CredentialAlreadyInUse:
    case AuthError::ProviderAlreadyLinked: status = 409; break;
    case AuthError::TooManyRequests: status = 429; break;
    case AuthError::Failure:
    case AuthError::None: status = 500; break;
    default: break;
  }
  boost::json::object body;
  body["code"] = AuthErrorName(code);
  body["message"] = message;
  return IdentityReply(status, body);
}

// The prefix must match exactly, capital letter and single space included. A missing or shorter
// header fails the comparison and gives an empty view, which the caller lambda in AddTo treats as
// no token.
std::string_view IdentityBearerOf(const net::HttpServerRequest& request) {
  const std::string_view header = request.Header("authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (header.substr(0, kBearer.size()) != kBearer) return {};
  return header.substr(kBearer.size());
}

boost::json::object IdentityBodyOf(const net::HttpServerRequest& request) {
  // No body counts as an empty object, so a route that needs a field meets it as missing; broken
  // JSON, or JSON that is not an object, is refused with InvalidCredential instead.
  if (request.body.empty()) return {};
  boost::system::error_code ec;
  boost::json::value body = boost::json::parse(request.body, ec);
  if (ec || !body.is_object()) throw AuthException(AuthError::InvalidCredential, "The request's body is not a JSON object.");
  return std::move(body.as_object());
}

// A field that is missing or not a string reads as empty text, so the routes need no separate
// check for either.
std::string IdentityText(const boost::json::object& body, std::string_view key) {
  const boost::json::value* value = body.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

// Accepts exactly 64 lowercase hexadecimal digits, the form LoadOrMakeKey writes. A trailing line
// break makes 65 characters and is refused.
bool IsKeyText(std::string_view text) {
  if (text.size() != kKeyDigits) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The anonymous sign-ups of the last hour, by address: each one's time in order, and how many each
// address has among them.
struct IdentityRoutes::SignUps {
  // Guards both containers, which must change together: each count equals the number of entries
  // its address has in recent.
  std::mutex mutex;
  std::deque<std::pair<std::int64_t, std::string>> recent;
  std::map<std::string, int, std::less<>> counts;

  // Counts a sign-up of the address at `now`; false (nothing counted) when it has `limit` already.
  bool Take(const std::string& address, std::int64_t now, int limit) {
    std::lock_guard lock(mutex);
    // Entries are in order of time, so clearing can stop at the first one young enough. At now =
    // 10000 an entry from 6400 is dropped, being a full 3600 seconds old, and one from 6401 still
    // counts.
    while (!recent.empty() && recent.front().first <= now - kSignUpWindowSec) {
      auto it = counts.find(recent.front().second);
      // An address whose count falls to zero is removed, so the map does not grow with addresses
      // that stopped signing up.
      if (it != counts.end() && --it->second <= 0) counts.erase(it);
      recent.pop_front();
    }
    // This creates a zero count for a new address. The sign-in route calls Take only with a
    // positive limit, so such a count goes on to become one.
    int& count = counts[address];
    // A refused attempt is not recorded and so does not lengthen the wait. With a limit of 3, a
    // fourth sign-up is refused until the oldest of the three is an hour old.
    if (count >= limit) return false;
    ++count;
    recent.emplace_back(now, address);
    return true;
  }
};

IdentityRoutes::IdentityRoutes(LocalIdentityService& identity, std::string key, IdentityRouteSettings settings)
    : identity_(identity),
      tokens_(std::make_shared<ProviderTokenIssuer>(std::move(key))),
      settings_(std::move(settings)),
      signUps_(std::make_unique<SignUps>()) {}

// Defined here because SignUps is complete only in this file, and destroying the object that
// signUps_ owns needs the complete type.
IdentityRoutes::~IdentityRoutes() = default;

std::optional<std::string> IdentityRoutes::UserOfIdToken(std::string_view token) const {
  return identity_.UserOfIdToken(token);
}

// Returns the key in the file, or makes one when the file is missing and `make` allows it. A file
// that exists is not replaced, even when damaged, since a new key would invalidate the refresh
// tokens signed with the old one; each such case throws IdentityStoreError.
std::string IdentityRoutes::LoadOrMakeKey(const std::filesystem::path& file, bool make) {
  const std::string name = "The identity token key file " + file.string();
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  // A missing file is not an error to exists(); ec is set when the answer cannot be found out.
  // Without this check an unreachable folder would pass for a missing key.
  if (ec) throw IdentityStoreError(file, name + " cannot be reached: " + ec.message());
  if (exists) {
    std::string key;
    try {
      key = engine::File::ReadAllText(file);
    } catch (const std::exception& e) {
      throw IdentityStoreError(file, name + " cannot be read: " + e.what());
    }
    if (IsKeyText(key)) return key;
    throw IdentityStoreError(file, name + " does not hold a key (it is cut short or damaged): every refresh token "
                                          "the world gave its players would be refused");
  }
  if (!make) {
    throw IdentityStoreError(file, name + " is missing from a world that has players: every refresh token "
                                          "the world gave them would be refused");
  }
  const auto bytes = lv::RandomBytes(kKeyDigits / 2);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (const std::uint8_t b : bytes) {
    // The high four bits come first: the byte 0xA7 gives 'a' and then '7'. Thus 32 bytes become 64
    // digits that IsKeyText accepts at the next start.
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  try {
    std::filesystem::create_directories(file.parent_path());
    detail::WriteOwnerOnlyFile(file, key);
  } catch (const std::exception& e) {
    // The new key is returned only once it is written. Otherwise tokens would be signed with a key
    // that the next start does not have.
    throw IdentityStoreError(file, name + " cannot be written: " + e.what());
  }
  return key;
}

// The handlers keep a pointer to this object, so it must live for as long as the routes can be
// called.
void IdentityRoutes::AddTo(net::HttpRoutes& routes) {
  const std::string base(kIdentityPath);
  // The answer of a sign-in or a refresh: the user and fresh tokens.
  auto signedIn = [this](const LocalUserRecord& user, bool isNew) {
    ProviderTokenClaims refresh;
    refresh.provider = std::string(kRefreshTokenProvider);
    refresh.subject = user.userId;
    // The expiry counts from the issuer's own clock: at Now() = 1000 with a lifetime of 500 it is
    // 1500. Each sign-in or refresh comes through here, so the token it hands out has a full
    // lifetime.
    refresh.expiresAt = tokens_->Now() + settings_.refreshLifetimeSec;
    boost::json::object body;
    body["user"] = wire::UserToJson(user.userId, user.anonymous, user.providers);
    body["isNewUser"] = isNew;
    body["idToken"] = identity_.ServeIdToken(user.userId);
    body["refreshToken"] = tokens_->Issue(refresh);
    body["expiresIn"] = identity_.IdTokenLifetimeSec();
    return IdentityReply(200, body);
  };
  auto userReply = [](const LocalUserRecord& user) {
    boost::json::object body;
    body["user"] = wire::UserToJson(user.userId, user.anonymous, user.providers);
    return IdentityReply(200, body);
  };
  // Each handler turns the identity's failures into their code's reply.
  auto guarded = [](auto handler) {
    return [handler](const net::HttpServerRequest& request) {
      try {
        return handler(request);
      } catch (const AuthException& e) {
        return IdentityFailure(e.ErrorCode(), e.Message());
      } catch (const std::exception& e) {
        // The text of an unexpected exception goes to the log, while the client gets a fixed
        // message with status 500.
        engine::Debug::LogError(std::string("The identity request failed: ") + e.what());
        return IdentityFailure(AuthError::Failure, "The identity service failed.");
      }
    };
  };
  // The user of the request's id token.
  auto caller = [this](const net::HttpServerRequest& request) {
    // A missing header and a token that names no user end in the same error. It is thrown, so this
    // lambda must run inside a guarded handler.
    const std::string_view token = IdentityBearerOf(request);
    std::optional<std::string> user = token.empty() ? std::nullopt : UserOfIdToken(token);
    if (!user) throw AuthException(AuthError::InvalidUserToken, "The request's identity token is not valid.");
    return *user;
  };

  routes.Add("POST", base + "signInAnonymously", guarded([this, signedIn](const net::HttpServerRequest& request) {
               // A limit of zero or less turns the count off.
               if (settings_.signUpsPerHour > 0) {
                 // The clock from the settings, when there is one, replaces the system's time for
                 // the hourly window.
                 const std::int64_t now = settings_.clock ? settings_.clock() : SystemSeconds();
                 // The place is taken before the guest is created, so a refused request creates no
                 // user, and a sign-in that fails afterwards still counts towards the limit.
                 if (!signUps_->Take(request.remoteAddress, now, settings_.signUpsPerHour)) {
                   engine::Debug::LogWarning("Identity: a new guest from " + request.remoteAddress +
                                             " was refused: its address made " +
                                             std::to_string(settings_.signUpsPerHour) + " in the last hour");
                   throw AuthException(AuthError::TooManyRequests,
                                       "Too many new guests from this address; try again later.");
                 }
               }
               const LocalIdentityService::ServedSignIn result = identity_.ServeSignInAnonymously();
               return signedIn(result.user, result.isNewUser);
             }));
  routes.Add("POST", base + "signInWithCredential", guarded([this, signedIn](const net::HttpServerRequest& request) {
               const Credential credential = wire::CredentialFromJson(IdentityBodyOf(request));
               const LocalIdentityService::ServedSignIn result = identity_.ServeSignInWithCredential(credential);
               return signedIn(result.user, result.isNewUser);
             }));
  routes.Add("POST", base + "token", guarded([this, signedIn](const net::HttpServerRequest& request) {
               const std::string token = IdentityText(IdentityBodyOf(request), "refreshToken");
               std::string reason;
               const std::optional<ProviderTokenClaims> claims = tokens_->Verify(token, reason);
               // A valid signature is not enough: the issuer signs whatever provider the claims
               // name, so the name must be that of a refresh token.
               if (!claims || claims->provider != kRefreshTokenProvider) {
                 throw AuthException(AuthError::InvalidUserToken, "The refresh token is not valid.");
               }
               // The user is looked up again by the token's subject, so the reply shows the stored
               // record and not a state remembered in the token.
               return signedIn(identity_.ServeReload(claims->subject), false);
             }));
  routes.Add("POST", base + "reload", guarded([this, caller, userReply](const net::HttpServerRequest& request) {
               return userReply(identity_.ServeReload(caller(request)));
             }));
  routes.Add("POST", base + "delete", guarded([this, caller](const net::HttpServerRequest& request) {
               // The user to delete comes from the id token alone; the request's body is not read.
               identity_.ServeDelete(caller(request));
               return IdentityReply(200, boost::json::object{});
             }));
  routes.Add("POST", base + "link", guarded([this, caller, userReply](const net::HttpServerRequest& request) {
               // The token is checked before the body is read, so a caller without a valid one
               // gets 401 whatever the body holds.
               const std::string user = caller(request);
               const Credential credential = wire::CredentialFromJson(IdentityBodyOf(request));
               return userReply(identity_.ServeLink(user, credential));
             }));
  routes.Add("POST", base + "unlink", guarded([this, caller, userReply](const net::HttpServerRequest& request) {
               const std::string user = caller(request);
               // A missing providerId reaches ServeUnlink as empty text.
               return userReply(identity_.ServeUnlink(user, IdentityText(IdentityBodyOf(request), "providerId")));
             }));
}

}  // namespace lv::services::identity
