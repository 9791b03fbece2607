#pragma once
// LocalSocialNetwork: the social network's SDK in process. Logins answer as scripted (a signed
// access token, a cancel or an error); the graph answers "/me" and "/me/friends".
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/identity/provider_tokens.hpp"
#include "services/social/scripted_outcome.hpp"
#include "services/social/social_network.hpp"

namespace lv::services::social {

struct SocialFriend {
  std::string id;  // the friend's id at the social network
  std::string name;
};

struct LocalSocialNetworkSettings {
  SocialAccount account{"100000000000001", "Local Player", ""};  // the account logins give
  ScriptedOutcome standingOutcome = ScriptedOutcome::Token;      // Token, Cancel or Error
  bool initFails = false;  // Init reports back without being initialised
};

// Every callback runs on the calling thread before the call returns, outside the object's lock. A
// login hides the game (onVisibility(false)) and shows it again before its callback. Safe from any
// thread.
class LocalSocialNetwork final : public SocialNetworkSdk {
 public:
  // issuer: the one the identity service checks tokens with; must not be null.
  explicit LocalSocialNetwork(std::shared_ptr<identity::ProviderTokenIssuer> issuer,
                              LocalSocialNetworkSettings settings = {});

  bool IsInitialized() const override;
  void Init(InitCallback onInit, VisibilityCallback onVisibility) override;
  void ActivateApp() override;
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                LoginCallback callback) override;
  void LogOut() override;
  bool IsLoggedIn() const override;
  std::optional<SocialAccessToken> CurrentAccessToken() const override;
  void Api(std::string query, HttpMethod method, GraphCallback callback) override;

  // ---- scripting. A NoCredential result throws std::invalid_argument: logins have no such answer.
  void ScriptNext(ScriptedResult result);
  void SetStandingOutcome(ScriptedOutcome outcome);
  void SetAccount(SocialAccount account);
  void SetInitFails(bool fails);
  void SetFriends(std::vector<SocialFriend> friends);
  // Calls the visibility callback as the SDK's own screens would.
  void SimulateVisibility(bool isGameShown);

  // ---- what happened
  int ActivateAppCount() const;
  int LogOutCount() const;
  std::vector<std::vector<std::string>> LoginRequests() const;  // the permissions of each login

  static constexpr std::string_view kNotInitialized = "The social network SDK is not initialised.";
  static constexpr std::string_view kLoginFailed =
      "The social network could not complete the login.";
  static constexpr std::string_view kNotLoggedIn =
      "An active access token is needed for this query.";

 private:
  std::shared_ptr<identity::ProviderTokenIssuer> issuer_;
  OutcomeScript script_;
  mutable std::mutex mutex_;
  SocialAccount account_;
  bool initFails_;
  bool initialized_ = false;
  VisibilityCallback onVisibility_;
  std::optional<SocialAccessToken> token_;
  std::vector<SocialFriend> friends_;
  int activateCount_ = 0;
  int logOutCount_ = 0;
  std::vector<std::vector<std::string>> logins_;
};

}  // namespace lv::services::social
