#include "services/identity/identity_routes.hpp"

#include <boost/json.hpp>

#include "base/crypto.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "services/identity/identity_wire.hpp"
#include "services/identity/local_identity_core.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/net/http_routes.hpp"

namespace lv::services::identity {

namespace {

constexpr std::string_view kIdTokenProvider = "identity";
constexpr std::string_view kRefreshTokenProvider = "identity-refresh";

net::HttpServerReply IdentityReply(int status, const boost::json::object& body) {
  return net::HttpServerReply{status, "application/json", boost::json::serialize(body), {}};
}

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
    case AuthError::Failure:
    case AuthError::None: status = 500; break;
    default: break;
  }
  boost::json::object body;
  body["code"] = AuthErrorName(code);
  body["message"] = message;
  return IdentityReply(status, body);
}

std::string_view IdentityBearerOf(const net::HttpServerRequest& request) {
  const std::string_view header = request.Header("authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (header.substr(0, kBearer.size()) != kBearer) return {};
  return header.substr(kBearer.size());
}

boost::json::object IdentityBodyOf(const net::HttpServerRequest& request) {
  if (request.body.empty()) return {};
  boost::system::error_code ec;
  boost::json::value body = boost::json::parse(request.body, ec);
  if (ec || !body.is_object()) throw AuthException(AuthError::InvalidCredential, "The request's body is not a JSON object.");
  return std::move(body.as_object());
}

std::string IdentityText(const boost::json::object& body, std::string_view key) {
  const boost::json::value* value = body.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

}  // namespace

IdentityRoutes::IdentityRoutes(LocalIdentityService& identity, std::string key, std::int64_t refreshLifetimeSec)
    : identity_(identity),
      tokens_(std::make_shared<ProviderTokenIssuer>(std::move(key))),
      refreshLifetimeSec_(refreshLifetimeSec) {}

IdentityRoutes::~IdentityRoutes() = default;

std::optional<std::string> IdentityRoutes::UserOfIdToken(std::string_view token) const {
  std::string reason;
  const std::optional<ProviderTokenClaims> claims = tokens_->Verify(token, reason);
  if (!claims || claims->provider != kIdTokenProvider) return std::nullopt;
  return claims->subject;
}

std::string IdentityRoutes::LoadOrMakeKey(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string key = engine::File::ReadAllText(file);
    if (key.size() >= 32) return key;
    engine::Debug::LogWarning("The identity token key file " + file.string() + " is too short; a new key replaces it.");
  }
  const auto bytes = lv::RandomBytes(32);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (const std::uint8_t b : bytes) {
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  std::filesystem::create_directories(file.parent_path());
  detail::WriteOwnerOnlyFile(file, key);
  return key;
}

void IdentityRoutes::AddTo(net::HttpRoutes& routes) {
  const std::string base(kIdentityPath);
  // The answer of a sign-in or a refresh: the user and fresh tokens.
  auto signedIn = [this](const LocalUserRecord& user, bool isNew) {
    ProviderTokenClaims id;
    id.provider = std::string(kIdTokenProvider);
    id.subject = user.userId;
    ProviderTokenClaims refresh;
    refresh.provider = std::string(kRefreshTokenProvider);
    refresh.subject = user.userId;
    refresh.expiresAt = tokens_->Now() + refreshLifetimeSec_;
    boost::json::object body;
    body["user"] = wire::UserToJson(user.userId, user.anonymous, user.providers);
    body["isNewUser"] = isNew;
    body["idToken"] = tokens_->Issue(id);
    body["refreshToken"] = tokens_->Issue(refresh);
    body["expiresIn"] = tokens_->LifetimeSec();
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
        engine::Debug::LogError(std::string("The identity request failed: ") + e.what());
        return IdentityFailure(AuthError::Failure, "The identity service failed.");
      }
    };
  };
  // The user of the request's id token.
  auto caller = [this](const net::HttpServerRequest& request) {
    const std::string_view token = IdentityBearerOf(request);
    std::optional<std::string> user = token.empty() ? std::nullopt : UserOfIdToken(token);
    if (!user) throw AuthException(AuthError::InvalidUserToken, "The request's identity token is not valid.");
    return *user;
  };

  routes.Add("POST", base + "signInAnonymously", guarded([this, signedIn](const net::HttpServerRequest&) {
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
               if (!claims || claims->provider != kRefreshTokenProvider) {
                 throw AuthException(AuthError::InvalidUserToken, "The refresh token is not valid.");
               }
               return signedIn(identity_.ServeReload(claims->subject), false);
             }));
  routes.Add("POST", base + "reload", guarded([this, caller, userReply](const net::HttpServerRequest& request) {
               return userReply(identity_.ServeReload(caller(request)));
             }));
  routes.Add("POST", base + "delete", guarded([this, caller](const net::HttpServerRequest& request) {
               identity_.ServeDelete(caller(request));
               return IdentityReply(200, boost::json::object{});
             }));
  routes.Add("POST", base + "link", guarded([this, caller, userReply](const net::HttpServerRequest& request) {
               const std::string user = caller(request);
               const Credential credential = wire::CredentialFromJson(IdentityBodyOf(request));
               return userReply(identity_.ServeLink(user, credential));
             }));
  routes.Add("POST", base + "unlink", guarded([this, caller, userReply](const net::HttpServerRequest& request) {
               const std::string user = caller(request);
               return userReply(identity_.ServeUnlink(user, IdentityText(IdentityBodyOf(request), "providerId")));
             }));
}

}  // namespace lv::services::identity
