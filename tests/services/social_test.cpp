// The local sign-in providers: scripted answers (token, cancel, error), their callbacks, and their
// tokens signing in to the local identity service, the platform id sign-in's nonce included.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "service_task_fixture.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/social/local_device_account.hpp"
#include "services/social/local_platform_id.hpp"
#include "services/social/local_social_network.hpp"

namespace {

namespace id = lv::services::identity;
namespace social = lv::services::social;
using social::ScriptedOutcome;

// Plays sign-ins through three local provider sdks and hands the tokens they give to one local
// identity service. The base fixture owns that service and takes its token issuer, which the
// derived fixtures pass to their own sdk, so the service can recognise what the sdk issued. A test
// scripts or configures the sdk, runs a login, then wraps the token in a credential for SignIn.
// The sdks answer in different ways: the social network calls back within the call, the device
// account returns a task, and the platform id holds its answer until Update.
class SignInProviderTest : public lv::test::ServiceTaskTest {
 protected:
  id::LocalIdentityService identity{MakeSettings()};
  // Members are built in the order declared, so identity must stay above this one, whose
  // initializer calls into it. The sdk members of the derived fixtures are built after this base
  // and find issuer already set.
  std::shared_ptr<id::ProviderTokenIssuer> issuer = identity.TokenIssuer();

  // Static because it runs inside identity's own initializer, while the fixture is still being
  // built.
  static id::LocalIdentitySettings MakeSettings() {
    id::LocalIdentitySettings settings;
    settings.persist = false;
    // Must equal the default client id in DeviceAccountTest::Configure: the service refuses a
    // device token issued to another client with InvalidCredential.
    settings.deviceAccountClientId = "lumaville-web";
    return settings;
  }
  // For sign-ins that should succeed. A refusal rethrows out of Await, so tests that expect one
  // pass the service's task to FailureOf instead.
  id::AuthResult SignIn(id::Credential credential) {
    return Await(identity.SignInWithCredentialAsync(std::move(credential)));
  }
};

// Parsing ignores case and outer spaces and takes either a hyphen or an underscore, so " Cancel "
// gives Cancel and "No_Credential" gives NoCredential. The whole text must match: "tokens" is not
// taken for "token".
TEST(ScriptedOutcomeTest, SettingTextsNameTheOutcomes) {
  struct Case {
    const char* text;
    std::optional<ScriptedOutcome> outcome;
  };
  const Case cases[] = {{"token", ScriptedOutcome::Token},
                        {" Cancel ", ScriptedOutcome::Cancel},
                        {"ERROR", ScriptedOutcome::Error},
                        {"no-credential", ScriptedOutcome::NoCredential},
                        {"No_Credential", ScriptedOutcome::NoCredential},
                        {"", std::nullopt},
                        {"tokens", std::nullopt},
                        {"ok", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(social::ParseScriptedOutcome(c.text), c.outcome) << c.text;
    // The name written for an outcome must parse back to that same outcome. Rows that expect
    // nullopt have no name to try.
    if (c.outcome) {
      EXPECT_EQ(social::ParseScriptedOutcome(social::ScriptedOutcomeName(*c.outcome)), c.outcome);
    }
  }
}

// ---------------------------------------------------------------- social network

class SocialNetworkTest : public SignInProviderTest {
 protected:
  social::LocalSocialNetwork sdk{issuer};
  // The values passed to the visibility callback, in call order. Nothing clears the list, so
  // comparing all of it covers every login since Init.
  std::vector<bool> visibility;

  // The init callback has to fire once and inside the call, since it captures a local that is gone
  // on return. The visibility callback is used by later logins, so it captures the fixture
  // instead.
  void Init() {
    int inits = 0;
    sdk.Init([&] { ++inits; }, [this](bool shown) { visibility.push_back(shown); });
    EXPECT_EQ(inits, 1);
  }
  // Relies on the answer arriving before LogInWithReadPermissions returns. The count catches a
  // second answer, which result alone would hide by being overwritten.
  social::LoginResult Login() {
    std::optional<social::LoginResult> result;
    int calls = 0;
    sdk.LogInWithReadPermissions({"public_profile"}, [&](const social::LoginResult& r) {
      result = r;
      ++calls;
    });
    EXPECT_EQ(calls, 1) << "the login calls back exactly once";
    // Without a callback the check above has already failed; the default result only keeps the
    // caller from reading an empty optional.
    return result.value_or(social::LoginResult{});
  }
};

TEST_F(SocialNetworkTest, ALoginGivesAnAccessTokenThatSignsInToTheIdentityService) {
  EXPECT_FALSE(sdk.IsInitialized());
  Init();
  EXPECT_TRUE(sdk.IsInitialized());
  sdk.ActivateApp();
  EXPECT_EQ(sdk.ActivateAppCount(), 1);

  auto result = Login();
  EXPECT_TRUE(result.Error.empty());
  EXPECT_FALSE(result.Cancelled);
  ASSERT_TRUE(result.AccessToken);
  EXPECT_EQ(result.AccessToken->UserId, "100000000000001");
  EXPECT_EQ(result.AccessToken->Permissions, std::vector<std::string>{"public_profile"});
  // A login reports false and then true, and this is the only login since Init, so the list holds
  // exactly one such pair.
  EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
  EXPECT_TRUE(sdk.IsLoggedIn());

  auto signedIn =
      SignIn(id::SocialNetworkAuthProvider::GetCredential(result.AccessToken->TokenString));
  ASSERT_EQ(signedIn.User->ProviderData().size(), 1u);
  EXPECT_EQ(signedIn.User->ProviderData()[0].UserId, "100000000000001");
  EXPECT_EQ(signedIn.User->ProviderData()[0].DisplayName, "Local Player");

  sdk.LogOut();
  EXPECT_FALSE(sdk.IsLoggedIn());
  EXPECT_FALSE(sdk.CurrentAccessToken());
}

TEST_F(SocialNetworkTest, CancelledAndFailedLoginsGiveNoToken) {
  Init();
  // Scripted answers form a queue from which each login takes the next. The third entry has no
  // text of its own, so its login reports kLoginFailed.
  sdk.ScriptNext({ScriptedOutcome::Cancel});
  sdk.ScriptNext({ScriptedOutcome::Error, std::nullopt, "Network unreachable"});
  sdk.ScriptNext({ScriptedOutcome::Error});

  auto cancelled = Login();
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_TRUE(cancelled.Error.empty());
  EXPECT_FALSE(cancelled.AccessToken);
  auto failed = Login();
  EXPECT_EQ(failed.Error, "Network unreachable");
  EXPECT_FALSE(failed.Cancelled);
  EXPECT_FALSE(failed.AccessToken);
  EXPECT_EQ(Login().Error, social::LocalSocialNetwork::kLoginFailed);
  EXPECT_FALSE(sdk.IsLoggedIn());

  // The standing answer from the world's setting.
  sdk.SetStandingOutcome(*social::ParseScriptedOutcome("cancel"));
  // The three scripted answers are used up by now, so this login falls back to the standing
  // outcome.
  EXPECT_TRUE(Login().Cancelled);
  // This sdk does not take NoCredential as an answer, and both setters throw at once instead of
  // leaving it to the next login.
  EXPECT_THROW(sdk.SetStandingOutcome(ScriptedOutcome::NoCredential), std::invalid_argument);
  EXPECT_THROW(sdk.ScriptNext({ScriptedOutcome::NoCredential}), std::invalid_argument);
}

TEST_F(SocialNetworkTest, NothingWorksBeforeASuccessfulInit) {
  sdk.SetInitFails(true);
  int inits = 0;
  // The callback fires even though the init fails, so it means only that the attempt is over;
  // IsInitialized tells whether it worked. A null visibility callback is accepted.
  sdk.Init([&] { ++inits; }, nullptr);
  EXPECT_EQ(inits, 1);
  EXPECT_FALSE(sdk.IsInitialized());
  // Before a successful init an activation is dropped without being counted, while a login still
  // calls back and carries the reason in Error.
  sdk.ActivateApp();
  EXPECT_EQ(sdk.ActivateAppCount(), 0);
  auto result = Login();
  EXPECT_EQ(result.Error, social::LocalSocialNetwork::kNotInitialized);
  EXPECT_FALSE(result.AccessToken);
}

TEST_F(SocialNetworkTest, GraphQueriesAnswerForTheLoggedInAccount) {
  Init();
  sdk.SetFriends({{"200", "Malee"}, {"201", "Niran"}});
  // Returns what the callback stored, which works only because Api answers before it returns.
  auto query = [&](std::string path, social::HttpMethod method = social::HttpMethod::Get) {
    social::GraphResult answer;
    sdk.Api(std::move(path), method, [&](const social::GraphResult& r) { answer = r; });
    return answer;
  };
  // An init alone is not enough for a graph query; it needs a login too.
  EXPECT_EQ(query("/me/friends").Error, social::LocalSocialNetwork::kNotLoggedIn);

  Login();
  // The query string does not stop the path from matching, and a limit of 50 leaves both friends
  // in the answer.
  auto friends = query("/me/friends?limit=50");
  ASSERT_TRUE(friends.Error.empty()) << friends.Error;
  auto json = boost::json::parse(friends.RawResult);
  const auto& data = json.at("data").as_array();
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[1].at("id").as_string(), "201");
  EXPECT_EQ(data[1].at("name").as_string(), "Niran");
  EXPECT_EQ(json.at("summary").at("total_count").as_int64(), 2);
  EXPECT_EQ(boost::json::parse(query("/me").RawResult).at("id").as_string(), "100000000000001");
  // An unknown path and a wrong method are reported through Error, not by an exception.
  EXPECT_FALSE(query("/me/photos").Error.empty());
  EXPECT_FALSE(query("/me/friends", social::HttpMethod::Post).Error.empty());
}

// ---------------------------------------------------------------- device account

class DeviceAccountTest : public SignInProviderTest {
 protected:
  social::LocalDeviceAccount sdk{issuer};

  // The defaults give the configuration whose tokens the identity service accepts. Tests pass
  // another client id to get a refusal, or ask for the e-mail to see it filled in.
  void Configure(std::string webClientId = "lumaville-web", bool email = false) {
    sdk.Configure(
        {.WebClientId = std::move(webClientId), .RequestIdToken = true, .RequestEmail = email});
  }
};

TEST_F(DeviceAccountTest, ASignInGivesAnIdTokenForTheConfiguredClient) {
  Configure();
  auto result = Await(sdk.SignIn());
  ASSERT_EQ(result.Status, social::DeviceSignInStatus::Success) << result.Message;
  ASSERT_TRUE(result.Account);
  EXPECT_FALSE(result.Account->IdToken.empty());
  EXPECT_TRUE(result.Account->Email.empty()) << "the e-mail was not asked for";
  EXPECT_TRUE(sdk.IsSignedIn());

  auto user = SignIn(id::DeviceAccountAuthProvider::GetCredential(result.Account->IdToken)).User;
  EXPECT_EQ(user->ProviderData()[0].ProviderId, id::ProviderIds::kDeviceAccount);
  EXPECT_EQ(user->ProviderData()[0].UserId, result.Account->UserId);
  sdk.SignOut();
  EXPECT_FALSE(sdk.IsSignedIn());

  // A token issued to another web client does not sign in.
  Configure("someone-else", true);
  // The sdk signs in for whatever client it was configured with. The mismatch shows only when the
  // identity service is given the token.
  auto foreign = Await(sdk.SignIn());
  ASSERT_EQ(foreign.Status, social::DeviceSignInStatus::Success);
  EXPECT_EQ(foreign.Account->Email, "player@lumaville.local");
  auto refused = FailureOf<id::AuthException>(identity.SignInWithCredentialAsync(
      id::DeviceAccountAuthProvider::GetCredential(foreign.Account->IdToken)));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->ErrorCode(), id::AuthError::InvalidCredential);
}

TEST_F(DeviceAccountTest, ConfigurationFaultsCancelsAndErrorsGiveNoToken) {
  // Signing in before any Configure completes normally with DeveloperError as its status, so
  // callers must check the status and not wait for an exception.
  EXPECT_EQ(Await(sdk.SignIn()).Status, social::DeviceSignInStatus::DeveloperError);
  Configure("");
  EXPECT_EQ(Await(sdk.SignIn()).Status, social::DeviceSignInStatus::DeveloperError);
  // The client id and RequestIdToken are the ones that succeed further down; UseGameSignIn is what
  // turns this into a DeveloperError.
  sdk.Configure({.WebClientId = "lumaville-web", .RequestIdToken = true, .UseGameSignIn = true});
  EXPECT_EQ(Await(sdk.SignIn()).Status, social::DeviceSignInStatus::DeveloperError);

  Configure();
  sdk.ScriptNext({ScriptedOutcome::Cancel});
  sdk.ScriptNext({ScriptedOutcome::Error, std::nullopt, "account chooser crashed"});
  auto cancelled = Await(sdk.SignIn());
  EXPECT_EQ(cancelled.Status, social::DeviceSignInStatus::Canceled);
  EXPECT_FALSE(cancelled.Account);
  auto failed = Await(sdk.SignIn());
  EXPECT_EQ(failed.Status, social::DeviceSignInStatus::Error);
  EXPECT_EQ(failed.Message, "account chooser crashed");
  EXPECT_FALSE(sdk.IsSignedIn());
  EXPECT_EQ(Await(sdk.SignIn()).Status, social::DeviceSignInStatus::Success);
  // Attempts count whatever their end: three configuration faults, one cancel, one error and one
  // success make 6.
  EXPECT_EQ(sdk.SignInCount(), 6);
}

TEST_F(DeviceAccountTest, ASignInCompletesAfterItsLatency) {
  Configure();
  sdk.SetLatencyFrames(2);
  auto task = sdk.SignIn();
  // Ticked by hand, because Await would run the task to its end and hide the frame it completed
  // on. With a latency of 2 it is pending after the first tick and complete after the second.
  Tick();
  EXPECT_FALSE(task.IsCompleted());
  Tick();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult().Status, social::DeviceSignInStatus::Success);
}

// ---------------------------------------------------------------- platform id

class PlatformIdTest : public SignInProviderTest {
 protected:
  social::LocalPlatformId sdk{issuer};
  std::optional<social::SignInCredential> credential;
  std::optional<social::AuthorizationError> error;

  // Clears both answers first, so a test with several logins cannot pass on an old one. The sdk's
  // Login only queues its answer; Update then runs one of the two callbacks.
  void Login(std::string nonce,
             social::LoginOptions options = social::LoginOptions::IncludeFullName) {
    credential.reset();
    error.reset();
    sdk.Login(
        {options, std::move(nonce), "state-7"},
        [this](const social::SignInCredential& c) { credential = c; },
        [this](const social::AuthorizationError& e) { error = e; });
    EXPECT_FALSE(credential || error) << "answers wait for Update";
    sdk.Update();
  }
  // Needs a last login that gave a platform id, since both optionals are dereferenced unchecked.
  // The raw nonce travels beside the token for the service to compare with the hash inside it.
  id::Credential Credential(std::string rawNonce) {
    return id::PlatformIdAuthProvider::GetCredential(
        lv::ToString(credential->PlatformId->IdentityToken), std::move(rawNonce));
  }
};

TEST_F(PlatformIdTest, TheIdentityTokenCarriesTheLoginsNonceWhichTheRawNonceMustMatch) {
  const std::string raw = "q1P-x.Y8";
  // The login sees only the hash; the raw nonce is first shown at sign-in.
  Login(id::NonceHash(raw));
  ASSERT_TRUE(credential);
  ASSERT_TRUE(credential->PlatformId);
  EXPECT_EQ(credential->PlatformId->State, "state-7");
  ASSERT_TRUE(credential->PlatformId->FullName);
  EXPECT_EQ(credential->PlatformId->FullName->GivenName, "Local");
  EXPECT_EQ(credential->PlatformId->FullName->FamilyName, "Player");
  EXPECT_TRUE(credential->PlatformId->Email.empty());

  auto mismatch =
      FailureOf<id::AuthException>(identity.SignInWithCredentialAsync(Credential("another")));
  ASSERT_TRUE(mismatch);
  EXPECT_EQ(mismatch->ErrorCode(), id::AuthError::InvalidCredential);
  EXPECT_EQ(identity.CurrentUser(), nullptr);
  // The same token is used again with the right nonce, so the refused attempt neither signed
  // anyone in nor spent the token.
  auto user = SignIn(Credential(raw)).User;
  EXPECT_EQ(user->ProviderData()[0].ProviderId, id::ProviderIds::kPlatformId);

  // A login without a nonce (the raw nonce made only afterwards) protects nothing: refused.
  identity.SignOut();
  Login("");
  ASSERT_TRUE(credential && credential->PlatformId);
  auto unprotected =
      FailureOf<id::AuthException>(identity.SignInWithCredentialAsync(Credential(raw)));
  ASSERT_TRUE(unprotected);
  EXPECT_EQ(unprotected->ErrorCode(), id::AuthError::InvalidCredential);
}

TEST_F(PlatformIdTest, CancelsErrorsOtherCredentialsAndMissingSupportArriveThroughUpdate) {
  sdk.ScriptNext({ScriptedOutcome::Cancel});
  Login("n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code, social::AuthorizationErrorCode::Canceled);
  EXPECT_EQ(social::AuthorizationErrorCodeName(error->Code), "Canceled");

  sdk.ScriptNext({ScriptedOutcome::Error, std::nullopt, "keychain locked"});
  Login("n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code, social::AuthorizationErrorCode::Failed);
  EXPECT_EQ(error->Text, "keychain locked");

  sdk.ScriptNext({ScriptedOutcome::NoCredential});
  Login("n");
  ASSERT_TRUE(credential);
  // NoCredential arrives through the success callback with PlatformId empty, so callers must test
  // that member before using it.
  EXPECT_FALSE(credential->PlatformId);

  sdk.SetSupported(false);
  EXPECT_FALSE(sdk.IsSupported());
  Login("n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Code, social::AuthorizationErrorCode::NotSupported);
  EXPECT_EQ(sdk.PendingCallbacks(), 0u);
  // The unsupported login is recorded as well: cancel, error, no credential and not supported make
  // 4.
  EXPECT_EQ(sdk.LoginRequests().size(), 4u);
}

TEST_F(PlatformIdTest, TheNameAndEMailComeOnlyWhenAskedFor) {
  // The options given replace Login's default, so asking for the e-mail alone leaves the full name
  // out.
  Login("n", social::LoginOptions::IncludeEmail);
  ASSERT_TRUE(credential && credential->PlatformId);
  EXPECT_FALSE(credential->PlatformId->FullName);
  EXPECT_EQ(credential->PlatformId->Email, "player@privaterelay.lumaville.local");
  Login("n", social::LoginOptions::None);
  EXPECT_FALSE(credential->PlatformId->FullName);
  EXPECT_TRUE(credential->PlatformId->Email.empty());
}

}  // namespace
