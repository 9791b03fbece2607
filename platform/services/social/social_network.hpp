#pragma once
// The social network's SDK as the game uses it: initialisation, app activation, login with read
// permissions (its access token signs in to the identity service), logout and graph queries.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lv::services::social {

struct SocialAccessToken {
  std::string TokenString;  // a secret: never log it
  std::string UserId;       // the account's id at the social network
  std::vector<std::string> Permissions;
  std::int64_t ExpirationTime = 0;  // Unix seconds
};

// The answer of a login. Exactly one of: an access token; Cancelled; a non-empty Error.
struct LoginResult {
  std::string Error;
  bool Cancelled = false;
  std::optional<SocialAccessToken> AccessToken;
};

// The answer of a graph query: RawResult is the JSON text of the answer when Error is empty and
// Cancelled is false.
struct GraphResult {
  std::string Error;
  bool Cancelled = false;
  std::string RawResult;
};

enum class HttpMethod { Get, Post, Delete };

using InitCallback = std::function<void()>;
// true when the game is shown again, false while the social network's screens hide it.
using VisibilityCallback = std::function<void(bool isGameShown)>;
using LoginCallback = std::function<void(const LoginResult&)>;
using GraphCallback = std::function<void(const GraphResult&)>;

// Callbacks run on the main thread.
class SocialNetworkSdk {
 public:
  virtual ~SocialNetworkSdk() = default;

  virtual bool IsInitialized() const = 0;
  // Initialises the SDK and calls onInit when done (IsInitialized() then tells whether it worked).
  // onVisibility is kept and called whenever the SDK's screens hide or show the game.
  virtual void Init(InitCallback onInit, VisibilityCallback onVisibility) = 0;
  // Reports the application as started (needs the SDK initialised).
  virtual void ActivateApp() = 0;

  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        LoginCallback callback) = 0;
  virtual void LogOut() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;

  // A graph query for the logged-in account, such as "/me" or "/me/friends".
  virtual void Api(std::string query, HttpMethod method, GraphCallback callback) = 0;
};

}  // namespace lv::services::social
