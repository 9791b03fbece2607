/*
 * Plays the social network's login, token and graph queries from scripted results. A login takes
 * the next result from the script, has the issuer sign a token for the chosen account, and stores
 * it; IsLoggedIn and the graph queries then judge that stored token by the issuer's clock. Init
 * has to succeed before activation, logins or queries do anything useful. One mutex guards the
 * session state while the script has its own. Callbacks are copied or built under the mutex and
 * run after it is released, so they may call straight back into the object.
 */
#include "services/social/local_social_network.hpp"

#include <boost/json.hpp>
#include <stdexcept>

#include "engine/debug.hpp"
#include "services/identity/credential.hpp"

namespace lv::services::social {

namespace {

// Checked wherever an outcome enters the object, so a wrong script fails at the call that set it
// and not at some later login.
void RequireLoginOutcome(ScriptedOutcome outcome) {
  if (outcome == ScriptedOutcome::NoCredential) {
    throw std::invalid_argument("the social network's login has no 'no-credential' answer");
  }
}

}  // namespace

LocalSocialNetwork::LocalSocialNetwork(std::shared_ptr<identity::ProviderTokenIssuer> issuer,
                                       LocalSocialNetworkSettings settings)
    : issuer_(std::move(issuer)),
      script_(settings.standingOutcome),
      account_(std::move(settings.account)),
      initFails_(settings.initFails) {
  // The member is tested because the parameter has already been moved from.
  if (!issuer_) throw std::invalid_argument("LocalSocialNetwork needs a token issuer");
  RequireLoginOutcome(settings.standingOutcome);
}

bool LocalSocialNetwork::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void LocalSocialNetwork::Init(InitCallback onInit, VisibilityCallback onVisibility) {
  {
    std::lock_guard lock(mutex_);
    // Evaluated anew on each call, so a second Init after SetInitFails(true) takes the SDK back to
    // uninitialised. A stored token is left alone.
    initialized_ = !initFails_;
    onVisibility_ = std::move(onVisibility);
  }
  // The callback carries no result and is expected to ask IsInitialized, which takes the same
  // non-recursive mutex; calling it under the lock would deadlock.
  if (onInit) onInit();
}

void LocalSocialNetwork::ActivateApp() {
  std::lock_guard lock(mutex_);
  if (!initialized_) {
    engine::Debug::LogError("ActivateApp: the social network SDK is not initialised");
    return;
  }
  ++activateCount_;
}

void LocalSocialNetwork::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                  LoginCallback callback) {
  LoginResult result;
  VisibilityCallback visibility;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the initialisation check, so refused logins are listed too. It is a copy
    // because the permissions also go into the token below.
    logins_.push_back(permissions);
    visibility = onVisibility_;
    if (!initialized_) {
      result.Error = std::string(kNotInitialized);
      visibility = nullptr;  // no login screen is shown
    }
  }
  if (result.Error.empty()) {
    // Taken only when initialised: a login made too early does not use up a queued result.
    ScriptedResult next = script_.Next();
    switch (next.outcome) {
      case ScriptedOutcome::Token: {
        SocialAccount account;
        {
          std::lock_guard lock(mutex_);
          account = next.account.value_or(account_);
        }
        identity::ProviderTokenClaims claims;
        claims.provider = std::string(identity::ProviderIds::kSocialNetwork);
        claims.subject = account.subject;
        claims.name = account.name;
        claims.email = account.email;
        claims.issuedAt = issuer_->Now();
        // With Now() at 1000 and a lifetime of 3600 the token expires at 4600; the signed claims
        // and the access token carry the same value.
        claims.expiresAt = claims.issuedAt + issuer_->LifetimeSec();
        SocialAccessToken access{issuer_->Issue(claims), account.subject, permissions,
                                 claims.expiresAt};
        // Copied into the result before the move below empties it. A cancelled or failed login
        // does not reach this step, so an earlier token stays current.
        result.AccessToken = access;
        std::lock_guard lock(mutex_);
        token_ = std::move(access);
        break;
      }
      case ScriptedOutcome::Cancel:
        result.Cancelled = true;
        break;
      case ScriptedOutcome::Error:
      case ScriptedOutcome::NoCredential:
        // Falls back to the standard text because an empty Error would read as no error at all.
        result.Error = next.errorText.empty() ? std::string(kLoginFailed) : next.errorText;
        break;
    }
  }
  if (visibility) visibility(false);
  if (visibility) visibility(true);
  if (callback) callback(result);
}

void LocalSocialNetwork::LogOut() {
  std::lock_guard lock(mutex_);
  token_.reset();
  ++logOutCount_;
}

bool LocalSocialNetwork::IsLoggedIn() const {
  std::lock_guard lock(mutex_);
  // The expiry second itself still counts: a token expiring at 4600 is good at 4600 and not at
  // 4601. Api applies the same limit.
  return token_ && token_->ExpirationTime >= issuer_->Now();
}

// Hands out the stored token even after it has expired; IsLoggedIn tells whether it still counts.
std::optional<SocialAccessToken> LocalSocialNetwork::CurrentAccessToken() const {
  std::lock_guard lock(mutex_);
  return token_;
}

void LocalSocialNetwork::Api(std::string query, HttpMethod method, GraphCallback callback) {
  GraphResult result;
  {
    std::lock_guard lock(mutex_);
    // Parameters are ignored: "/me?fields=name" is answered as "/me". Without a '?' find gives
    // npos and the whole query is the path.
    const std::string path = query.substr(0, query.find('?'));
    // The first check that fails decides the error, so a POST without a login reports the missing
    // login, not the method.
    if (!initialized_) {
      result.Error = std::string(kNotInitialized);
    } else if (!token_ || token_->ExpirationTime < issuer_->Now()) {
      result.Error = std::string(kNotLoggedIn);
    } else if (method != HttpMethod::Get) {
      result.Error = "The local social network answers GET queries only.";
    } else if (path == "/me" || path == "me") {
      result.RawResult = boost::json::serialize(
          boost::json::object{{"id", token_->UserId}, {"name", account_.name}});
    } else if (path == "/me/friends" || path == "me/friends") {
      boost::json::array data;
      for (const auto& f : friends_)
        data.push_back(boost::json::object{{"name", f.name}, {"id", f.id}});
      const auto count = static_cast<std::int64_t>(friends_.size());
      result.RawResult =
          boost::json::serialize(boost::json::object{{"data", std::move(data)},
                                                     {"paging", boost::json::object{}},
                                                     {"summary", {{"total_count", count}}}});
    } else {
      result.Error = "Unknown graph path: " + path;
    }
  }
  if (callback) callback(result);
}

void LocalSocialNetwork::ScriptNext(ScriptedResult result) {
  // Comes before the push, so a rejected result leaves the queue as it was.
  RequireLoginOutcome(result.outcome);
  script_.Push(std::move(result));
}

void LocalSocialNetwork::SetStandingOutcome(ScriptedOutcome outcome) {
  RequireLoginOutcome(outcome);
  script_.SetStanding(outcome);
}

void LocalSocialNetwork::SetAccount(SocialAccount account) {
  std::lock_guard lock(mutex_);
  account_ = std::move(account);
}

// Takes effect at the next Init; the present state does not change.
void LocalSocialNetwork::SetInitFails(bool fails) {
  std::lock_guard lock(mutex_);
  initFails_ = fails;
}

void LocalSocialNetwork::SetFriends(std::vector<SocialFriend> friends) {
  std::lock_guard lock(mutex_);
  friends_ = std::move(friends);
}

void LocalSocialNetwork::SimulateVisibility(bool isGameShown) {
  VisibilityCallback visibility;
  {
    std::lock_guard lock(mutex_);
    visibility = onVisibility_;
  }
  if (visibility) visibility(isGameShown);
}

int LocalSocialNetwork::ActivateAppCount() const {
  std::lock_guard lock(mutex_);
  return activateCount_;
}

int LocalSocialNetwork::LogOutCount() const {
  std::lock_guard lock(mutex_);
  return logOutCount_;
}

std::vector<std::vector<std::string>> LocalSocialNetwork::LoginRequests() const {
  std::lock_guard lock(mutex_);
  return logins_;
}

}  // namespace lv::services::social
