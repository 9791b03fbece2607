#pragma once
// The identity service over HTTP, the world's side: sign-ins, the token refresh and the signed-in
// user's operations as POST requests below /identity/v1/. A sign-in or a refresh answers
// {"user": {...}, "isNewUser": bool, "idToken": "...", "refreshToken": "...", "expiresIn": seconds};
// the user's operations (reload, delete, link, unlink) take the id token as a bearer token and
// answer {"user": {...}}. A failure is an HTTP status with {"code": "<AuthError name>", "message":
// "..."}. The tokens are signed with the world's key; none is ever logged.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lv::services::net {
class HttpRoutes;
}

namespace lv::services::identity {

class LocalIdentityService;
class ProviderTokenIssuer;

inline constexpr std::string_view kIdentityPath = "/identity/v1/";

class IdentityRoutes {
 public:
  // key: the signing key of the tokens (empty: a random one; the tokens then live as long as this
  // object). refreshLifetimeSec: how long a refresh token serves.
  IdentityRoutes(LocalIdentityService& identity, std::string key, std::int64_t refreshLifetimeSec = 30 * 24 * 3600);
  ~IdentityRoutes();

  void AddTo(net::HttpRoutes& routes);
  // The user an id token names when this object signed it and it has not expired.
  std::optional<std::string> UserOfIdToken(std::string_view token) const;
  // The key kept in the file (owner-only), made at random on the first start. Throws
  // std::runtime_error when it can be neither read nor written.
  static std::string LoadOrMakeKey(const std::filesystem::path& file);

 private:
  LocalIdentityService& identity_;
  std::shared_ptr<ProviderTokenIssuer> tokens_;
  std::int64_t refreshLifetimeSec_;
};

}  // namespace lv::services::identity
