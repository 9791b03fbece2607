#include "services/social/local_platform_id.hpp"

#include <stdexcept>

#include "base/crypto.hpp"
#include "services/identity/credential.hpp"

namespace lv::services::social {

std::string_view AuthorizationErrorCodeName(AuthorizationErrorCode code) {
  switch (code) {
    case AuthorizationErrorCode::Unknown:
      return "Unknown";
    case AuthorizationErrorCode::Canceled:
      return "Canceled";
    case AuthorizationErrorCode::InvalidResponse:
      return "InvalidResponse";
    case AuthorizationErrorCode::NotHandled:
      return "NotHandled";
    case AuthorizationErrorCode::Failed:
      return "Failed";
    case AuthorizationErrorCode::NotSupported:
      return "NotSupported";
  }
  return "Unknown";
}

LocalPlatformId::LocalPlatformId(std::shared_ptr<identity::ProviderTokenIssuer> issuer,
                                 LocalPlatformIdSettings settings)
    : issuer_(std::move(issuer)),
      script_(settings.standingOutcome),
      account_(std::move(settings.account)),
      supported_(settings.supported) {
  if (!issuer_) throw std::invalid_argument("LocalPlatformId needs a token issuer");
}

bool LocalPlatformId::IsSupported() const {
  std::lock_guard lock(mutex_);
  return supported_;
}

void LocalPlatformId::Login(LoginArgs args, PlatformLoginSuccess onSuccess,
                            PlatformLoginError onError) {
  auto fail = [&](AuthorizationErrorCode code, std::string text) {
    std::lock_guard lock(mutex_);
    pending_.push_back([onError, error = AuthorizationError{code, std::move(text)}] {
      if (onError) onError(error);
    });
  };
  SocialAccount account;
  {
    std::lock_guard lock(mutex_);
    logins_.push_back(args);
    account = account_;
    if (!supported_) {
      pending_.push_back([onError] {
        if (onError)
          onError(
              AuthorizationError{AuthorizationErrorCode::NotSupported, std::string(kNotSupported)});
      });
      return;
    }
  }
  ScriptedResult next = script_.Next();
  switch (next.outcome) {
    case ScriptedOutcome::Cancel:
      fail(AuthorizationErrorCode::Canceled, std::string(kCanceled));
      return;
    case ScriptedOutcome::Error:
      fail(AuthorizationErrorCode::Failed,
           next.errorText.empty() ? std::string(kFailed) : next.errorText);
      return;
    case ScriptedOutcome::NoCredential: {
      SignInCredential credential;
      credential.PasswordUser = account.email.empty() ? account.subject : account.email;
      std::lock_guard lock(mutex_);
      pending_.push_back([onSuccess, credential] {
        if (onSuccess) onSuccess(credential);
      });
      return;
    }
    case ScriptedOutcome::Token:
      break;
  }
  if (next.account) account = *next.account;
  const bool wantsName = HasOption(args.Options, LoginOptions::IncludeFullName);
  const bool wantsEmail = HasOption(args.Options, LoginOptions::IncludeEmail);
  identity::ProviderTokenClaims claims;
  claims.provider = std::string(identity::ProviderIds::kPlatformId);
  claims.subject = account.subject;
  claims.nonce = args.Nonce;
  if (wantsEmail) claims.email = account.email;
  PlatformIdCredential id;
  id.User = account.subject;
  id.IdentityToken = ToBytes(issuer_->Issue(claims));
  id.AuthorizationCode = RandomBytes(24);
  id.State = args.State;
  if (wantsName) {
    auto space = account.name.find(' ');
    id.FullName =
        PersonName{account.name.substr(0, space),
                   space == std::string::npos ? std::string() : account.name.substr(space + 1)};
  }
  if (wantsEmail) id.Email = account.email;
  SignInCredential credential;
  credential.PlatformId = std::move(id);
  std::lock_guard lock(mutex_);
  pending_.push_back([onSuccess, credential = std::move(credential)] {
    if (onSuccess) onSuccess(credential);
  });
}

void LocalPlatformId::Update() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(pending_);
  }
  for (auto& deliver : ready) deliver();
}

void LocalPlatformId::ScriptNext(ScriptedResult result) { script_.Push(std::move(result)); }

void LocalPlatformId::SetStandingOutcome(ScriptedOutcome outcome) { script_.SetStanding(outcome); }

void LocalPlatformId::SetAccount(SocialAccount account) {
  std::lock_guard lock(mutex_);
  account_ = std::move(account);
}

void LocalPlatformId::SetSupported(bool supported) {
  std::lock_guard lock(mutex_);
  supported_ = supported;
}

std::size_t LocalPlatformId::PendingCallbacks() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

std::vector<LoginArgs> LocalPlatformId::LoginRequests() const {
  std::lock_guard lock(mutex_);
  return logins_;
}

}  // namespace lv::services::social
