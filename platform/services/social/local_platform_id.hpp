#pragma once
// LocalPlatformId: the platform's id sign-in in process, answering logins as scripted with a signed
// identity token that carries the login's nonce; the answers wait for Update.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/identity/provider_tokens.hpp"
#include "services/social/platform_id.hpp"
#include "services/social/scripted_outcome.hpp"

namespace lv::services::social {

struct LocalPlatformIdSettings {
  SocialAccount account{"000123.local.0001", "Local Player", "player@privaterelay.lumaville.local"};
  ScriptedOutcome standingOutcome = ScriptedOutcome::Token;
  bool supported = true;
};

// Safe from any thread; the callbacks run in Update, outside the object's lock.
class LocalPlatformId final : public PlatformIdSignIn {
 public:
  // issuer: the one the identity service checks tokens with; must not be null.
  explicit LocalPlatformId(std::shared_ptr<identity::ProviderTokenIssuer> issuer,
                           LocalPlatformIdSettings settings = {});

  bool IsSupported() const override;
  void Login(LoginArgs args, PlatformLoginSuccess onSuccess, PlatformLoginError onError) override;
  void Update() override;

  void ScriptNext(ScriptedResult result);
  void SetStandingOutcome(ScriptedOutcome outcome);
  void SetAccount(SocialAccount account);
  void SetSupported(bool supported);

  // Answers waiting for Update.
  std::size_t PendingCallbacks() const;
  // The arguments of every login, in order.
  std::vector<LoginArgs> LoginRequests() const;

  static constexpr std::string_view kCanceled = "The user canceled the authorization.";
  static constexpr std::string_view kFailed = "The authorization attempt failed.";
  static constexpr std::string_view kNotSupported =
      "The id sign-in is not available on this device.";

 private:
  std::shared_ptr<identity::ProviderTokenIssuer> issuer_;
  OutcomeScript script_;
  mutable std::mutex mutex_;
  SocialAccount account_;
  bool supported_;
  std::vector<std::function<void()>> pending_;
  std::vector<LoginArgs> logins_;
};

}  // namespace lv::services::social
