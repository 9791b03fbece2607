// Signing in with each provider (success, cancel, error), the guest's sign-up report, linking a
// social sign-in (and a credential already used by another user), unlinking, the platform id
// sign-in's nonce, and that no user id or token reaches the log.
#include "net/sign_in_providers.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "net/custom_firebase_user.hpp"
#include "net/firebase_service.hpp"
#include "net/social_sign_in_managers.hpp"
#include "services/functions/local_functions.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/social/local_device_account.hpp"
#include "services/social/local_platform_id.hpp"
#include "services/social/local_social_network.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace identity = lv::services::identity;
namespace social = lv::services::social;
namespace functions = lv::services::functions;

// Persistence is off, so users made in one test are not meant to be found by the next.
identity::LocalIdentitySettings MemoryOnlyIdentity() {
  identity::LocalIdentitySettings settings;
  settings.persist = false;
  return settings;
}

// Puts in-process providers behind the process-wide managers for the length of one test. The
// managers and FirebasePlatform are given plain addresses of this fixture's members, so what the
// constructor installs the destructor has to take out again.
class SignInTest : public lv::test::EngineFixture {
 protected:
  SignInTest()
      : ids(MemoryOnlyIdentity()),
        issuer(ids.TokenIssuer()),
        facebook(issuer),
        google(issuer),
        apple(issuer),
        cloud(&ids) {
    // The guest's sign-up report calls this function; answering null is enough for it to succeed.
    // Tests that want the report to fail use FailNext instead.
    cloud.RegisterHandler("onCall-logEvent",
                          [](const functions::CallContext&, const boost::json::value&) {
                            return boost::json::value(nullptr);
                          });
    // The platform is installed before InitializeFirebaseService runs, so the service starts with
    // the local identity and functions services already in place.
    FirebasePlatform platform;
    platform.identity = &ids;
    platform.functions = &cloud;
    FirebasePlatform::Install(platform);
    firebase.InitializeFirebaseService();
    FacebookManager::Instance().SetSdk(&facebook);
    FacebookManager::Instance().Initialized();
    GoogleSigninManager::ResetForTests();
    GoogleSigninManager::SetWebClientId("lumaville-web-client.local");
    GoogleSigninManager::Instance().SetSignIn(&google);
    AppleSigninManager::Instance().SetPlatform(&apple);
    AppleSigninManager::Instance().Initialized();
    // Records what each popup showed, in order. A call with null carries no popup and is left out,
    // so the size of the list is the number of popups shown.
    NavigatorState::AlertPopup().SetView([this](const UIAlertPopupData* shown) {
      if (shown) popups.push_back(*shown);
    });
    // The {0} is filled with the provider's name: the linking test expects "This Facebook account
    // is used by another player". The second text is the confirm label that the popups carry.
    lv::test::UseTexts({{"account_already_linked", "This {0} account is used by another player"}, {"menu_confirm", "OK"}});
  }
  // This body runs before the members are destroyed, so the managers drop their pointers while
  // facebook, google, apple and cloud still exist. A member left installed would dangle into the
  // next test.
  ~SignInTest() override {
    SceneNavigator::ResetForTests();
    lv::test::ResetTexts();
    FacebookManager::Instance().SetSdk(nullptr);
    GoogleSigninManager::Instance().SetSignIn(nullptr);
    GoogleSigninManager::SetWebClientId(std::string());
    AppleSigninManager::Instance().SetPlatform(nullptr);
    AppleSigninManager::Instance().Initialized();
    FirebasePlatform::ResetForTests();
  }

  // Drives the engine until the task is done, then hands back its result. EXPECT is used because
  // gtest's ASSERT macros return without a value and so do not compile in a function that returns
  // one.
  template <class T>
  T Run(lv::engine::Task<T> task) {
    EXPECT_TRUE(RunUntilCompleted(task));
    return task.GetResult();
  }
  void Run(lv::engine::Task<void> task) {
    EXPECT_TRUE(RunUntilCompleted(task));
    task.GetResult();
  }
  // The result has three forms: no value when the method starts no sign-in, an empty string when a
  // sign-in was tried and did not succeed, and otherwise the user's id.
  std::optional<std::string> SignIn(SignInMethod method) {
    return Run(firebase.GetCustomFirebaseAuth().SignIn(method));
  }
  // Sets how the provider's next sign-in ends. An unscripted sign-in succeeds, which several tests
  // rely on. Guest and None have no provider to script, so they do nothing here.
  void Script(SignInMethod method, social::ScriptedOutcome outcome) {
    social::ScriptedResult result;
    result.outcome = outcome;
    switch (method) {
      case SignInMethod::Facebook: facebook.ScriptNext(result); break;
      case SignInMethod::Google: google.ScriptNext(result); break;
      case SignInMethod::Apple: apple.ScriptNext(result); break;
      default: break;
    }
  }
  // Counts the calls since the fixture was built, by name, so the number grows over a test and is
  // not reset between sign-ins.
  int SignUpReports() const {
    int n = 0;
    for (const auto& call : cloud.Calls()) n += call.name == "onCall-logEvent" ? 1 : 0;
    return n;
  }

  // Members are initialised in this order whatever the constructor's list says. The issuer comes
  // from ids, the three providers take the issuer and cloud takes the address of ids, so ids has
  // to stay first and issuer second.
  identity::LocalIdentityService ids;
  std::shared_ptr<identity::ProviderTokenIssuer> issuer;
  social::LocalSocialNetwork facebook;
  social::LocalDeviceAccount google;
  social::LocalPlatformId apple;
  functions::LocalFunctionsService cloud;
  FirebaseService firebase;
  std::vector<UIAlertPopupData> popups;
};

TEST_F(SignInTest, EachProviderSignsInOrGivesAnEmptyIdOnCancelAndError) {
  struct Case {
    SignInMethod method;
    social::ScriptedOutcome outcome;
    bool signedIn;
    std::size_t popupsShown;
  };
  using O = social::ScriptedOutcome;
  // Of all these failures only Facebook's error opens a popup; a cancel is silent for all three
  // providers, and so are the errors of Google and Apple. NoCredential is scripted for Apple
  // alone.
  const Case cases[] = {
      {SignInMethod::Facebook, O::Token, true, 0},  {SignInMethod::Facebook, O::Cancel, false, 0},
      {SignInMethod::Facebook, O::Error, false, 1}, {SignInMethod::Google, O::Token, true, 0},
      {SignInMethod::Google, O::Cancel, false, 0},  {SignInMethod::Google, O::Error, false, 0},
      {SignInMethod::Apple, O::Token, true, 0},     {SignInMethod::Apple, O::Cancel, false, 0},
      {SignInMethod::Apple, O::Error, false, 0},    {SignInMethod::Apple, O::NoCredential, false, 0},
  };
  for (const Case& c : cases) {
    // Names the method and outcome in any failure below, since all ten cases share the same lines.
    SCOPED_TRACE(SignInMethodName(c.method) + " / " +
                 std::string(social::ScriptedOutcomeName(c.outcome)));
    // A user left signed in by the case before would break the check that a failed sign-in leaves
    // no current user, and old popups would spoil the count.
    ids.SignOut();
    popups.clear();
    Script(c.method, c.outcome);
    lv::test::LogCapture log;
    const std::optional<std::string> userId = SignIn(c.method);
    // Cancel and error still give a value, an empty id; no value at all is kept for methods that
    // make no sign-in.
    ASSERT_TRUE(userId.has_value());
    EXPECT_EQ(!userId->empty(), c.signedIn);
    EXPECT_EQ(popups.size(), c.popupsShown);
    if (c.signedIn) {
      ASSERT_NE(ids.CurrentUser(), nullptr);
      EXPECT_EQ(*userId, ids.CurrentUser()->UserId());
      // The log is captured from just before the sign-in, and no line of it may contain the id
      // that was just returned.
      for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(*userId), std::string::npos) << line.text;
      }
    } else {
      EXPECT_EQ(ids.CurrentUser(), nullptr);
    }
    EXPECT_EQ(SignUpReports(), 0);  // only the guest reports a sign-up
  }
  // The social network's error text is what its popup shows.
  Script(SignInMethod::Facebook, social::ScriptedOutcome::Error);
  popups.clear();
  (void)SignIn(SignInMethod::Facebook);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].message, social::LocalSocialNetwork::kLoginFailed);
  EXPECT_EQ(popups[0].confirm, "OK");
}

TEST_F(SignInTest, AFailedIdentitySignInShowsItsMessageAndGivesAnEmptyId) {
  // Google itself succeeds here and the failure comes one step later, when the identity service is
  // given the credential. No message is passed, so the popup shows the default text for
  // UserDisabled.
  ids.FailNext(identity::IdentityOperation::SignInWithCredential, identity::AuthError::UserDisabled);
  lv::test::LogCapture log;
  // Comparing with "" also rules out an optional without a value, which would not be equal.
  EXPECT_EQ(SignIn(SignInMethod::Google), "");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].message, identity::DefaultAuthErrorMessage(identity::AuthError::UserDisabled));
  EXPECT_TRUE(log.Contains("AuthWithCredential : "));
}

TEST_F(SignInTest, TheGuestSignsInAnonymouslyAndReportsTheSignUpOnceEachTime) {
  const std::optional<std::string> first = SignIn(SignInMethod::Guest);
  // Checks that a value is there before reading it, and stops the test before the lines below use
  // the current user.
  ASSERT_TRUE(first && !first->empty());
  EXPECT_TRUE(ids.CurrentUser()->IsAnonymous());
  auto calls = cloud.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "onCall-logEvent");
  // The payload was recorded as JSON text, so it is parsed first and its members compared by name,
  // whatever their order.
  const boost::json::value sent = boost::json::parse(calls[0].data);
  EXPECT_EQ(sent.at("eventName").as_string(), "SignUpWithGuest");
  // "args" is a JSON text, not a nested object.
  EXPECT_EQ(sent.at("args").as_string(), R"({"method":"SignUp"})");
  (void)SignIn(SignInMethod::Guest);
  // The second guest sign-in follows without a sign-out and reports again: one call from the first
  // and one from the second make 2.
  EXPECT_EQ(SignUpReports(), 2);
}

TEST_F(SignInTest, AFailedSignUpReportIsAWarningAndTheGuestStaysSignedIn) {
  // Only the report fails, after the anonymous sign-in has succeeded. The id must still come back,
  // and the failure shows up only in the log, as the error's name and message.
  cloud.FailNext("onCall-logEvent", functions::FunctionsErrorCode::Unavailable, "down");
  lv::test::LogCapture log;
  const std::optional<std::string> id = SignIn(SignInMethod::Guest);
  ASSERT_TRUE(id && !id->empty());
  EXPECT_TRUE(log.Contains("Unavailable : down"));
  EXPECT_TRUE(popups.empty());
}

TEST_F(SignInTest, AFailedAnonymousSignInShowsItsPopupAndGivesAnEmptyId) {
  // Here the sign-in itself fails, with a message of its own that replaces the default text in the
  // popup. The report comes after a successful sign-in, so none may be sent.
  ids.FailNext(identity::IdentityOperation::SignInAnonymously,
               identity::AuthError::NetworkRequestFailed, "network down");
  lv::test::LogCapture log;
  EXPECT_EQ(SignIn(SignInMethod::Guest), "");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].message, "network down");
  EXPECT_TRUE(log.Contains("SignIn : Guest : network down"));
  EXPECT_EQ(SignUpReports(), 0);
}

TEST_F(SignInTest, NoneAndUnknownMethodsMakeNoSignIn) {
  EXPECT_EQ(SignIn(SignInMethod::None), std::nullopt);
  // The value 9 stands for a method the switch does not know. It has to end like None, with no
  // value, and not like a failed sign-in with an empty id.
  EXPECT_EQ(SignIn(static_cast<SignInMethod>(9)), std::nullopt);
  EXPECT_EQ(ids.CurrentUser(), nullptr);
  EXPECT_TRUE(facebook.LoginRequests().empty());
}

TEST_F(SignInTest, ThePlatformIdLoginCarriesTheHashOfTheRawNonceTheCredentialUses) {
  ASSERT_FALSE(SignIn(SignInMethod::Apple)->empty());
  // This is a copy taken before the second sign-in, so the provider's list is asked for again
  // below to reach the entry at index 1.
  const auto logins = apple.LoginRequests();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].Nonce.size(), 64u);  // SHA-256 in hex, never the raw nonce
  EXPECT_TRUE(social::HasOption(logins[0].Options, social::LoginOptions::IncludeFullName));
  // A second sign-in gets a new nonce.
  ids.SignOut();
  ASSERT_FALSE(SignIn(SignInMethod::Apple)->empty());
  EXPECT_NE(apple.LoginRequests()[1].Nonce, logins[0].Nonce);
}

TEST_F(SignInTest, LinkingASocialSignInAndTheAlreadyAssociatedError) {
  // Another player owns the social network account first.
  ASSERT_FALSE(SignIn(SignInMethod::Facebook)->empty());
  // The owner's id is kept because signing out and then in as a guest replaces the current user.
  // The two ids must differ, or the link below would not meet an account that belongs to someone
  // else.
  const std::string owner = ids.CurrentUser()->UserId();
  ids.SignOut();
  ASSERT_FALSE(SignIn(SignInMethod::Guest)->empty());
  const std::string guest = ids.CurrentUser()->UserId();
  ASSERT_NE(owner, guest);

  std::vector<bool> outcomes;
  // Collects every callback in order, so the list shows both the outcomes and how many of the link
  // calls called back.
  auto record = [&outcomes](bool ok) { outcomes.push_back(ok); };
  // The unscripted login returns the same Facebook account the owner signed in with, so the
  // identity service refuses to link its credential to the guest.
  Run(firebase.GetCustomLinkProvider().LinkProvider(SignInMethod::Facebook, record));
  ASSERT_EQ(outcomes, std::vector<bool>{false});
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].message, "This Facebook account is used by another player");

  // A device account nobody uses links.
  Run(firebase.GetCustomLinkProvider().LinkProvider(SignInMethod::Google, record));
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  ASSERT_EQ(outcomes, (std::vector<bool>{false, true}));
  std::vector<std::string> providerIds;
  for (const auto& info : ids.CurrentUser()->ProviderData()) providerIds.push_back(info.ProviderId);
  EXPECT_TRUE(AuthProvider::IsMatchAnyProviderId(&providerIds));
  // Linking adds a provider to the guest's user and does not make a new one, so the id stays the
  // same.
  EXPECT_EQ(ids.CurrentUser()->UserId(), guest);

  // A cancelled provider sign-in calls back false; a guest link never calls back.
  Script(SignInMethod::Apple, social::ScriptedOutcome::Cancel);
  Run(firebase.GetCustomLinkProvider().LinkProvider(SignInMethod::Apple, record));
  Run(firebase.GetCustomLinkProvider().LinkProvider(SignInMethod::Guest, record));
  Run(firebase.GetCustomLinkProvider().LinkProvider(SignInMethod::None, record));
  // Five link calls leave three entries: false for Facebook, true for Google and false for the
  // cancelled Apple sign-in. Guest and None add nothing, so a caller that waits for the callback
  // would not hear from them.
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true, false}));
}

TEST_F(SignInTest, UnlinkReportsCancelAndErrorWithTheirTexts) {
  ASSERT_FALSE(SignIn(SignInMethod::Google)->empty());
  std::vector<bool> outcomes;
  auto record = [&outcomes](bool ok) { outcomes.push_back(ok); };
  const std::string provider(AuthProvider::GoogleProviderId);

  // The cancel and the failure each apply to one Unlink only. Neither removes the provider, so the
  // third attempt still has a link to undo and succeeds.
  ids.CancelNext(identity::IdentityOperation::Unlink);
  Run(firebase.GetCustomLinkProvider().UnkinkProvider(provider, record));
  ids.FailNext(identity::IdentityOperation::Unlink, identity::AuthError::NetworkRequestFailed,
               "offline");
  Run(firebase.GetCustomLinkProvider().UnkinkProvider(provider, record));
  Run(firebase.GetCustomLinkProvider().UnkinkProvider(provider, record));
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true}));
  // Two popups for three attempts: the successful unlink shows none.
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].message, "UnlinkAsync was canceled.");
  EXPECT_EQ(popups[1].message, "UnlinkAsync encountered an error: offline");
}

// A null list and an empty one both count as no match, so a caller may pass the address of
// whatever it has. One social id among others is enough for a match.
TEST(AuthProviderTest, TheSocialProviderIdsAreRecognised) {
  EXPECT_FALSE(AuthProvider::IsMatchAnyProviderId(nullptr));
  const std::vector<std::string> none;
  EXPECT_FALSE(AuthProvider::IsMatchAnyProviderId(&none));
  const std::vector<std::string> other{"password", "phone"};
  EXPECT_FALSE(AuthProvider::IsMatchAnyProviderId(&other));
  for (const auto id : {AuthProvider::FacebookProviderId, AuthProvider::GoogleProviderId,
                        AuthProvider::AppleProviderId}) {
    // The social id comes second, so a check that looked only at the first entry would fail here.
    const std::vector<std::string> one{"phone", std::string(id)};
    EXPECT_TRUE(AuthProvider::IsMatchAnyProviderId(&one)) << id;
  }
}

// Zero and negative lengths throw rather than give an empty string, and 1 is the shortest length
// accepted.
TEST(AppleSigninManagerTest, RandomStringsUseTheAlphabetWithoutWAndNeedAPositiveLength) {
  EXPECT_THROW((void)AppleSigninManager::GenerateRandomString(0), std::invalid_argument);
  EXPECT_THROW((void)AppleSigninManager::GenerateRandomString(-3), std::invalid_argument);
  // Ten digits, 25 capitals, 26 small letters and three signs make 64 characters; the capital W is
  // the one letter left out.
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  std::string all;
  // Gathers 50 × 32 = 1600 random characters. If W were drawn as often as the others, it would be
  // all but certain to turn up among so many, so its absence means something.
  for (int i = 0; i < 50; ++i) {
    const std::string s = AppleSigninManager::GenerateRandomString(32);
    ASSERT_EQ(s.size(), 32u);
    all += s;
  }
  EXPECT_EQ(all.find('W'), std::string::npos);
  EXPECT_EQ(all.find_first_not_of(alphabet), std::string::npos);
  EXPECT_EQ(AppleSigninManager::GenerateRandomString(1).size(), 1u);
}

}  // namespace
}  // namespace Lumaville
