#pragma once
// LocalDeviceAccount: the device's account sign-in in process. Sign-ins answer as scripted: an
// id token of the local provider issuer (for the configured web client id), a cancel or an error.
#include <memory>
#include <mutex>

#include "services/identity/provider_tokens.hpp"
#include "services/social/device_account.hpp"
#include "services/social/scripted_outcome.hpp"

namespace lv::services::social {

struct LocalDeviceAccountSettings {
  SocialAccount account{"117000000000000000001", "Local Player", "player@lumaville.local"};
  ScriptedOutcome standingOutcome = ScriptedOutcome::Token;  // Token, Cancel or Error
};

// With no latency set, a sign-in has finished when SignIn returns. Safe from any thread.
class LocalDeviceAccount final : public DeviceAccountSignIn {
 public:
  // issuer: the one the identity service checks tokens with; must not be null.
  explicit LocalDeviceAccount(std::shared_ptr<identity::ProviderTokenIssuer> issuer,
                              LocalDeviceAccountSettings settings = {});

  void Configure(DeviceAccountConfiguration configuration) override;
  std::optional<DeviceAccountConfiguration> Configuration() const override;
  engine::Task<DeviceSignInResult> SignIn() override;
  void SignOut() override;
  bool IsSignedIn() const override;

  // ---- scripting. A NoCredential result throws std::invalid_argument.
  void ScriptNext(ScriptedResult result);
  void SetStandingOutcome(ScriptedOutcome outcome);
  void SetAccount(SocialAccount account);
  // Sign-ins complete this many frames after the call (0: at once). Needs the task scheduler.
  void SetLatencyFrames(int frames);

  int SignInCount() const;
  int SignOutCount() const;

  static constexpr std::string_view kCanceled = "The sign-in was canceled.";
  static constexpr std::string_view kFailed = "The account sign-in could not be completed.";

 private:
  // The answer of one sign-in, made when it completes.
  DeviceSignInResult Answer();
  static engine::Task<DeviceSignInResult> SignInTask(LocalDeviceAccount* self, int frames);

  std::shared_ptr<identity::ProviderTokenIssuer> issuer_;
  OutcomeScript script_;
  mutable std::mutex mutex_;
  SocialAccount account_;
  std::optional<DeviceAccountConfiguration> configuration_;
  bool signedIn_ = false;
  int latencyFrames_ = 0;
  int signIns_ = 0;
  int signOuts_ = 0;
};

}  // namespace lv::services::social
