#pragma once
// The identity service over HTTP, the world's side: sign-ins, the token refresh and the signed-in
// user's operations as POST requests below /identity/v1/. A sign-in or a refresh answers
// {"user": {...}, "isNewUser": bool, "idToken": "...", "refreshToken": "...", "expiresIn": seconds};
// the user's operations (reload, delete, link, unlink) take the id token as a bearer token and
// answer {"user": {...}}. A failure is an HTTP status with {"code": "<AuthError name>", "message":
// "..."}. The id tokens are the identity service's own (LocalIdentityService::ServeIdToken), the
// refresh tokens signed with the world's key; none is ever logged. A new guest (an anonymous
// sign-up) counts against its address's hourly limit: past it the sign-up is refused with
// TooManyRequests (status 429).
#include <cstdint>
#include <filesystem>
#include <functional>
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

struct IdentityRouteSettings {
  // How long a refresh token serves.
  std::int64_t refreshLifetimeSec = 30 * 24 * 3600;
  // At most this many anonymous sign-ups (new guests) from one address in any hour; 0: no limit.
  // A returning guest signs in with its refresh token and is not counted.
  int signUpsPerHour = 30;
  // Unix seconds of the limit's hour (empty: the system clock).
  std::function<std::int64_t()> clock;
};

class IdentityRoutes {
 public:
  // key: the signing key of the refresh tokens (empty: a random one; the tokens then live as long
  // as this object).
  IdentityRoutes(LocalIdentityService& identity, std::string key, IdentityRouteSettings settings = {});
  ~IdentityRoutes();

  void AddTo(net::HttpRoutes& routes);
  // The user an id token names (LocalIdentityService::UserOfIdToken).
  std::optional<std::string> UserOfIdToken(std::string_view token) const;
  // The key kept in the file (owner-only). A missing file gets a new random key when `make` is set
  // (a world's first start, or a new world); otherwise a missing file, or one that does not hold a
  // key this class made (64 hexadecimal digits), throws IdentityStoreError naming the file: the
  // tokens signed with the lost key would all be refused. Also throws IdentityStoreError when the
  // file can be neither read nor written.
  static std::string LoadOrMakeKey(const std::filesystem::path& file, bool make);

 private:
  struct SignUps;

  LocalIdentityService& identity_;
  std::shared_ptr<ProviderTokenIssuer> tokens_;
  IdentityRouteSettings settings_;
  std::unique_ptr<SignUps> signUps_;
};

}  // namespace lv::services::identity
