#include "services/social/local_device_account.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/tasks/awaiters.hpp"
#include "services/identity/credential.hpp"

namespace lv::services::social {

namespace {

void RequireSignInOutcome(ScriptedOutcome outcome) {
  if (outcome == ScriptedOutcome::NoCredential) {
    throw std::invalid_argument("the device account sign-in has no 'no-credential' answer");
  }
}

DeviceSignInResult Failed(DeviceSignInStatus status, std::string_view message) {
  DeviceSignInResult result;
  result.Status = status;
  result.Message = std::string(message);
  return result;
}

engine::Task<void> Latency(int frames) {
  if (frames > 0) co_await engine::DelayFrame(frames);
}

}  // namespace

LocalDeviceAccount::LocalDeviceAccount(std::shared_ptr<identity::ProviderTokenIssuer> issuer,
                                       LocalDeviceAccountSettings settings)
    : issuer_(std::move(issuer)),
      script_(settings.standingOutcome),
      account_(std::move(settings.account)) {
  if (!issuer_) throw std::invalid_argument("LocalDeviceAccount needs a token issuer");
  RequireSignInOutcome(settings.standingOutcome);
}

void LocalDeviceAccount::Configure(DeviceAccountConfiguration configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = std::move(configuration);
}

std::optional<DeviceAccountConfiguration> LocalDeviceAccount::Configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

engine::Task<DeviceSignInResult> LocalDeviceAccount::SignIn() {
  int frames = 0;
  {
    std::lock_guard lock(mutex_);
    ++signIns_;
    frames = latencyFrames_;
  }
  return SignInTask(this, frames);
}

engine::Task<DeviceSignInResult> LocalDeviceAccount::SignInTask(LocalDeviceAccount* self,
                                                                int frames) {
  co_await Latency(frames);
  co_return self->Answer();
}

DeviceSignInResult LocalDeviceAccount::Answer() {
  std::optional<DeviceAccountConfiguration> configuration;
  SocialAccount account;
  {
    std::lock_guard lock(mutex_);
    configuration = configuration_;
    account = account_;
  }
  if (!configuration)
    return Failed(DeviceSignInStatus::DeveloperError, "The account sign-in is not configured.");
  if (configuration->RequestIdToken && configuration->WebClientId.empty()) {
    return Failed(DeviceSignInStatus::DeveloperError,
                  "An id token needs the web client id in the configuration.");
  }
  if (configuration->RequestIdToken && configuration->UseGameSignIn) {
    return Failed(DeviceSignInStatus::DeveloperError, "The game sign-in gives no id token.");
  }
  ScriptedResult next = script_.Next();
  switch (next.outcome) {
    case ScriptedOutcome::Cancel:
      return Failed(DeviceSignInStatus::Canceled, kCanceled);
    case ScriptedOutcome::Error:
    case ScriptedOutcome::NoCredential:
      return Failed(DeviceSignInStatus::Error, next.errorText.empty() ? kFailed : next.errorText);
    case ScriptedOutcome::Token:
      break;
  }
  if (next.account) account = *next.account;
  DeviceAccount signedIn;
  signedIn.UserId = account.subject;
  signedIn.DisplayName = account.name;
  if (configuration->RequestEmail) signedIn.Email = account.email;
  if (configuration->RequestIdToken) {
    identity::ProviderTokenClaims claims;
    claims.provider = std::string(identity::ProviderIds::kDeviceAccount);
    claims.subject = account.subject;
    claims.audience = configuration->WebClientId;
    claims.name = account.name;
    claims.email = signedIn.Email;
    signedIn.IdToken = issuer_->Issue(claims);
  }
  {
    std::lock_guard lock(mutex_);
    signedIn_ = true;
  }
  DeviceSignInResult result;
  result.Status = DeviceSignInStatus::Success;
  result.Account = std::move(signedIn);
  return result;
}

void LocalDeviceAccount::SignOut() {
  std::lock_guard lock(mutex_);
  signedIn_ = false;
  ++signOuts_;
}

bool LocalDeviceAccount::IsSignedIn() const {
  std::lock_guard lock(mutex_);
  return signedIn_;
}

void LocalDeviceAccount::ScriptNext(ScriptedResult result) {
  RequireSignInOutcome(result.outcome);
  script_.Push(std::move(result));
}

void LocalDeviceAccount::SetStandingOutcome(ScriptedOutcome outcome) {
  RequireSignInOutcome(outcome);
  script_.SetStanding(outcome);
}

void LocalDeviceAccount::SetAccount(SocialAccount account) {
  std::lock_guard lock(mutex_);
  account_ = std::move(account);
}

void LocalDeviceAccount::SetLatencyFrames(int frames) {
  std::lock_guard lock(mutex_);
  latencyFrames_ = std::max(frames, 0);
}

int LocalDeviceAccount::SignInCount() const {
  std::lock_guard lock(mutex_);
  return signIns_;
}

int LocalDeviceAccount::SignOutCount() const {
  std::lock_guard lock(mutex_);
  return signOuts_;
}

}  // namespace lv::services::social
