// The world's plain HTTP endpoints and the devices' network forms over loopback: the identity's
// sign-ins, token refresh and user operations, the cloud functions, the remote configuration and
// the voice log-in, each round trip and each failure as the device sees it (the same exception
// class and code as in process), and bad requests refused without a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "service_task_fixture.hpp"
#include "services/functions/functions_routes.hpp"
#include "services/functions/local_functions.hpp"
#include "services/identity/identity_routes.hpp"
#include "services/identity/local_identity_service.hpp"
#include "services/identity/network_identity_service.hpp"
#include "services/identity/provider_tokens.hpp"
#include "services/net/http_routes.hpp"
#include "services/remoteconfig/remote_config_routes.hpp"
#include "services/voice/local_voice_server.hpp"
#include "services/voice/voice_routes.hpp"
#include "support/local_http_server.hpp"
#include "support/temp_data_dir.hpp"

namespace {

namespace fn = lv::services::functions;
namespace id = lv::services::identity;
namespace net = lv::services::net;
namespace rc = lv::services::remoteconfig;
namespace vc = lv::services::voice;

// The voice server's options and the accepted log-in in the voice test both take this constant; if
// the two differed, the valid log-in would be refused as signed by somebody else.
constexpr const char* kVoiceKey = "Qw81Er27Ty90Ui45Op63As12Df78Gh04";

// Serves a route table on a loopback port, as the world's gateway does.
void ServeRoutes(lv::test::LocalHttpServer& server, const net::HttpRoutes& routes) {
  // The handler keeps a reference to the table, not a copy, so the table has to outlive the
  // server. Callers declare the server after its table, which destroys it first.
  auto handler = [&routes](const httplib::Request& in, httplib::Response& out) {
    net::HttpServerRequest request;
    request.method = in.method;
    request.path = in.path;
    request.body = in.body;
    request.remoteAddress = in.remote_addr;
    for (const auto& [name, value] : in.headers) {
      std::string lower = name;
      // HTTP header names ignore case, so they are lowered here to give handlers one spelling to
      // look for, such as "authorization". The unsigned char parameter matters: std::tolower is
      // undefined for a negative char.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      request.headers.emplace_back(lower, value);
    }
    // A missing route is answered here with a bare 404, which keeps it apart from a failure that a
    // handler reports with its own status and JSON body.
    const net::HttpRouteHandler* route = routes.Find(request.method, request.path);
    if (route == nullptr) {
      out.status = 404;
      return;
    }
    const net::HttpServerReply reply = (*route)(request);
    out.status = reply.status;
    out.set_content(reply.body, reply.contentType);
  };
  // One catch-all pattern per method leaves the choice of path to the route table. GET and POST
  // are registered, so a route for another method would need its own line here.
  server.server().Get(".*", handler);
  server.server().Post(".*", handler);
}

vc::VoiceOptions WorldRoutesVoiceSettings() {
  vc::VoiceOptions options;
  options.server = "https://voice.lumaville.test/api/issuer-1";
  options.domain = "voice.lumaville";
  options.issuer = "issuer-1";
  options.key = kVoiceKey;
  return options;
}

// Holds both ends of the network in one process: the world's services as members behind a loopback
// server, while each test makes its own device-side services against server.Base(). Tests act
// through the device and then look straight into the members, such as identity or functions, to
// see what the world really did.
class WorldRoutesTest : public lv::test::ServiceTaskTest {
 protected:
  WorldRoutesTest() {
    // The table is filled before it is served, and the functions' token check goes through
    // identityRoutes, so a call is made in the name of the user whose id token the identity routes
    // accept.
    identityRoutes.AddTo(routes);
    fn::AddFunctionsRoutes(routes, functions, [this](std::string_view token) { return identityRoutes.UserOfIdToken(token); });
    rc::AddRemoteConfigRoutes(routes, config);
    vc::AddVoiceRoutes(routes, voiceServer);
    ServeRoutes(server, routes);
    // Echoes its data to show the round trip and notes the caller's id, which is empty when nobody
    // is signed in. The length of callers also shows whether a refused call got as far as the
    // handler.
    functions.RegisterHandler("onCall-whoAmI", [this](const fn::CallContext& context, const boost::json::value& data) {
      callers.push_back(context.authUserId);
      return boost::json::value{{"echo", data}};
    });
  }

  // With keep, two services made in one test share a state file, so the second picks up where the
  // first ended. Without it no file is named, and each service starts with nobody signed in.
  id::NetworkIdentitySettings DeviceSettings(bool keep = true) {
    id::NetworkIdentitySettings settings;
    settings.baseUrl = server.Base();
    if (keep) settings.stateFile = dataDir.Path() / "device" / "identity.json";
    return settings;
  }

  // The task's result, waiting in real time for the world's answer.
  template <class T>
  T AwaitReal(lv::engine::Task<T> task) {
    // GetResult throws the task's failure again, so an unexpected refusal from the world ends the
    // test here with that exception.
    EXPECT_TRUE(TickUntilReal([&task] { return task.IsCompleted(); })) << "the task did not complete";
    return task.GetResult();
  }
  // Name E at the call and let T be deduced, as in FailureOfReal<id::AuthException>(task). An
  // empty result means a test failure was already recorded, for a timeout, another exception or a
  // success, so callers assert on the optional before reading the code from it.
  template <class E, class T>
  std::optional<E> FailureOfReal(lv::engine::Task<T> task) {
    if (!TickUntilReal([&task] { return task.IsCompleted(); })) {
      ADD_FAILURE() << "the task did not complete";
      return std::nullopt;
    }
    try {
      // The value is dropped, as only the throw matters. The handler for E has to stand before the
      // one for std::exception: the first match wins, and a wider one in front would report the
      // expected failure as unexpected.
      task.GetResult();
    } catch (const E& e) {
      return e;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unexpected failure: " << e.what();
      return std::nullopt;
    }
    // Reached only when GetResult returned normally, which is itself a failure for a caller that
    // expects a refusal.
    ADD_FAILURE() << "the task succeeded";
    return std::nullopt;
  }

  // The token comes from the same issuer that identity was given, so the world accepts it. The
  // subject is the account: two calls with "1001" make two credentials for one account, while
  // "2002" is another.
  id::Credential Social(const std::string& subject) {
    id::ProviderTokenClaims claims;
    claims.provider = std::string(id::ProviderIds::kSocialNetwork);
    claims.subject = subject;
    return id::SocialNetworkAuthProvider::GetCredential(providerTokens->Issue(claims));
  }

  lv::test::TempDataDir dataDir;
  // Must stay above identity, whose initializer reads it; members are built in the order they are
  // declared.
  std::shared_ptr<id::ProviderTokenIssuer> providerTokens = std::make_shared<id::ProviderTokenIssuer>("provider-key");
  // With persist off, each test's world starts without users, which the exact user counts in the
  // tests rely on.
  id::LocalIdentityService identity{id::LocalIdentitySettings{.persist = false, .tokenIssuer = providerTokens}};
  id::IdentityRoutes identityRoutes{identity, "route-key-of-the-test-world-0123456789"};
  fn::LocalFunctionsService functions{&identity};
  rc::LocalRemoteConfig config;
  vc::LocalVoiceServer voiceServer{WorldRoutesVoiceSettings()};
  net::HttpRoutes routes;
  std::vector<std::string> callers;
  // Declared last so that it is destroyed first, while the table and the services its handler
  // reaches still exist.
  lv::test::LocalHttpServer server;
};

TEST_F(WorldRoutesTest, AnAnonymousUserIsMadeOnceAndKeptByTheDeviceBetweenRuns) {
  std::string userId;
  {
    // The block ends this device's life before the next one is made, so the user can only come
    // back through the state file.
    id::NetworkIdentityService device(DeviceSettings());
    int changes = 0;
    auto connection = device.StateChanged().Add([&changes] { ++changes; });
    const id::AuthResult first = AwaitReal(device.SignInAnonymouslyAsync());
    ASSERT_NE(first.User, nullptr);
    EXPECT_TRUE(first.IsNewUser);
    EXPECT_TRUE(first.User->IsAnonymous());
    userId = first.User->UserId();
    EXPECT_TRUE(identity.FindUser(userId).has_value()) << "the world holds the user";
    EXPECT_EQ(identity.CurrentUser(), nullptr) << "the world's own signed-in user is not the device's";
    EXPECT_EQ(device.CurrentUser(), first.User);
    EXPECT_EQ(changes, 1);
    // A reload needs an id token the world accepts, so this shows the sign-in left the device with
    // a working one.
    AwaitReal(first.User->ReloadAsync());
  }
  // The next run of the device signs in as the same user.
  id::NetworkIdentityService again(DeviceSettings());
  // Checked before anything is awaited: the constructor alone restores the user from the state
  // file.
  ASSERT_NE(again.CurrentUser(), nullptr);
  EXPECT_EQ(again.CurrentUser()->UserId(), userId);
  // An anonymous sign-in with an anonymous user already present gives that user back, so the
  // world's count stays at one.
  const id::AuthResult second = AwaitReal(again.SignInAnonymouslyAsync());
  EXPECT_FALSE(second.IsNewUser);
  EXPECT_EQ(second.User->UserId(), userId);
  EXPECT_EQ(identity.Users().size(), 1u);
  // Once the world deleted it, a new anonymous user is made.
  ASSERT_TRUE(identity.DeleteUserRemotely(userId));
  // The device still remembers the deleted user here. The sign-in has to get past that stale
  // memory and make a new user instead of failing.
  const id::AuthResult third = AwaitReal(again.SignInAnonymouslyAsync());
  EXPECT_TRUE(third.IsNewUser);
  EXPECT_NE(third.User->UserId(), userId);
}

TEST_F(WorldRoutesTest, ACredentialSignsInItsUserAndLinksAndUnlinksAsInProcess) {
  id::NetworkIdentityService device(DeviceSettings(false));
  const id::AuthResult signedIn = AwaitReal(device.SignInWithCredentialAsync(Social("1001")));
  ASSERT_NE(signedIn.User, nullptr);
  EXPECT_TRUE(signedIn.IsNewUser);
  // Asks the world directly, so the link between account and user is shown to be stored there and
  // not just reported to the device.
  EXPECT_EQ(identity.FindUserIdByProvider(id::ProviderIds::kSocialNetwork, "1001"), signedIn.User->UserId());
  // The same account again is the same user.
  const id::AuthResult again = AwaitReal(device.SignInWithCredentialAsync(Social("1001")));
  EXPECT_FALSE(again.IsNewUser);
  EXPECT_EQ(again.User->UserId(), signedIn.User->UserId());

  // Unlike a repeated anonymous sign-in, one made while a credential's user is signed in does not
  // return that user; it makes a new one and leaves "1001" with its owner.
  const id::AuthResult anonymous = AwaitReal(device.SignInAnonymouslyAsync());
  EXPECT_NE(anonymous.User->UserId(), signedIn.User->UserId());
  const auto inUse = FailureOfReal<id::AuthException>(anonymous.User->LinkWithCredentialAsync(Social("1001")));
  ASSERT_TRUE(inUse);
  EXPECT_EQ(inUse->ErrorCode(), id::AuthError::CredentialAlreadyInUse);
  // The refused link above left the user unchanged, so a free account can still be linked. The
  // same User object is updated in place: it stops being anonymous and lists "2002".
  AwaitReal(anonymous.User->LinkWithCredentialAsync(Social("2002")));
  EXPECT_FALSE(anonymous.User->IsAnonymous());
  ASSERT_EQ(anonymous.User->ProviderData().size(), 1u);
  EXPECT_EQ(anonymous.User->ProviderData()[0].UserId, "2002");
  // "3003" belongs to nobody, so the refusal comes from the user's side: it already holds an
  // account of this provider and can't take a second.
  const auto twice = FailureOfReal<id::AuthException>(anonymous.User->LinkWithCredentialAsync(Social("3003")));
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->ErrorCode(), id::AuthError::ProviderAlreadyLinked);
  AwaitReal(anonymous.User->UnlinkAsync(std::string(id::ProviderIds::kSocialNetwork)));
  EXPECT_TRUE(anonymous.User->ProviderData().empty());
  // The unlink just before removed the only account, so the same request now has nothing to remove
  // and reports that instead of passing silently.
  const auto none = FailureOfReal<id::AuthException>(anonymous.User->UnlinkAsync(std::string(id::ProviderIds::kSocialNetwork)));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->ErrorCode(), id::AuthError::NoSuchProvider);

  // Deleting works on both ends: the device has no current user afterwards and the world no longer
  // finds the id. The User object held by the result can still be asked for that id.
  AwaitReal(anonymous.User->DeleteAsync());
  EXPECT_EQ(device.CurrentUser(), nullptr);
  EXPECT_FALSE(identity.FindUser(anonymous.User->UserId()).has_value());
}

TEST_F(WorldRoutesTest, EachIdentityFailureReachesTheDeviceWithItsCode) {
  id::NetworkIdentityService device(DeviceSettings(false));
  // Provider and subject equal those of Social("1001"); just the signing key differs, so the
  // refusal can only come from the signature.
  id::ProviderTokenIssuer forger("another-key");
  id::ProviderTokenClaims claims;
  claims.provider = std::string(id::ProviderIds::kSocialNetwork);
  claims.subject = "1001";
  const id::Credential forged = id::SocialNetworkAuthProvider::GetCredential(forger.Issue(claims));
  auto invalid = FailureOfReal<id::AuthException>(device.SignInWithCredentialAsync(forged));
  ASSERT_TRUE(invalid);
  EXPECT_EQ(invalid->ErrorCode(), id::AuthError::InvalidCredential);
  EXPECT_TRUE(identity.Users().empty()) << "nothing is made";

  // Arms a single failure: the next anonymous sign-in gets this code and text, and the one after
  // it succeeds.
  identity.FailNext(id::IdentityOperation::SignInAnonymously, id::AuthError::Failure, "the store is full");
  auto failure = FailureOfReal<id::AuthException>(device.SignInAnonymouslyAsync());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->ErrorCode(), id::AuthError::Failure);
  EXPECT_EQ(failure->Message(), "the store is full");

  const id::AuthResult user = AwaitReal(device.SignInAnonymouslyAsync());
  // The user is changed behind the device's back, so the device learns of it from the reload.
  ASSERT_TRUE(identity.SetUserDisabled(user.User->UserId(), true));
  auto disabled = FailureOfReal<id::AuthException>(user.User->ReloadAsync());
  ASSERT_TRUE(disabled);
  EXPECT_EQ(disabled->ErrorCode(), id::AuthError::UserDisabled);
  // The user is still disabled when it is deleted, and the reload's code moves from UserDisabled
  // to UserNotFound.
  ASSERT_TRUE(identity.DeleteUserRemotely(user.User->UserId()));
  auto gone = FailureOfReal<id::AuthException>(user.User->ReloadAsync());
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->ErrorCode(), id::AuthError::UserNotFound);

  // Stopping comes last because no later call could reach the world. A connection that fails must
  // give an AuthException too, with its own code, and not a transport error of another class.
  server.Stop();
  auto unreachable = FailureOfReal<id::AuthException>(device.SignInWithCredentialAsync(Social("1001")));
  ASSERT_TRUE(unreachable);
  EXPECT_EQ(unreachable->ErrorCode(), id::AuthError::NetworkRequestFailed);
}

TEST_F(WorldRoutesTest, BadIdentityRequestsAreRefusedAndChangeNothing) {
  // Each row pairs a request with the HTTP status and the code in the JSON body. An empty bearer
  // means that no authorization header is sent at all, which differs from sending a bad one.
  struct Case {
    const char* what;
    const char* path;
    std::string body;
    std::string bearer;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"malformed JSON", "/identity/v1/signInWithCredential", "{not json", "", 400, "InvalidCredential"},
      {"no credential", "/identity/v1/signInWithCredential", "{}", "", 400, "InvalidCredential"},
      {"an unknown provider", "/identity/v1/signInWithCredential",
       R"({"credential":{"providerId":"elsewhere","idToken":"x"}})", "", 403, "OperationNotAllowed"},
      {"a forged refresh token", "/identity/v1/token", R"({"refreshToken":"a.b.c"})", "", 401, "InvalidUserToken"},
      {"no id token", "/identity/v1/reload", "{}", "", 401, "InvalidUserToken"},
      {"a forged id token", "/identity/v1/delete", "{}", "Bearer x.y.z", 401, "InvalidUserToken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These requests go straight to the handlers without the loopback server, so the raw status
    // and body can be read, which a device would have turned into an exception.
    net::HttpServerRequest request;
    request.method = "POST";
    request.path = c.path;
    request.body = c.body;
    if (!c.bearer.empty()) request.headers.emplace_back("authorization", c.bearer);
    const net::HttpRouteHandler* route = routes.Find(request.method, request.path);
    // Without a route there would be no handler to call, and the loop would follow a null pointer.
    ASSERT_NE(route, nullptr);
    const net::HttpServerReply reply = (*route)(request);
    EXPECT_EQ(reply.status, c.status);
    const boost::json::value body = boost::json::parse(reply.body);
    EXPECT_EQ(body.at("code").as_string(), c.code);
  }
  EXPECT_TRUE(identity.Users().empty());
}

// The device's id token is the identity's own: the world takes it as the proof of its user (what
// the game server's sign-in asks for).
TEST_F(WorldRoutesTest, TheDevicesIdTokenProvesItsUserToTheWorld) {
  id::NetworkIdentityService device(DeviceSettings(false));
  const id::AuthResult signedIn = AwaitReal(device.SignInAnonymouslyAsync());
  const std::string token = AwaitReal(signedIn.User->GetIdTokenAsync());
  EXPECT_EQ(identity.UserOfIdToken(token), signedIn.User->UserId());
  EXPECT_EQ(identityRoutes.UserOfIdToken(token), signedIn.User->UserId());
  // The token is the one accepted a moment ago, so a good signature is not enough: its user must
  // still exist when it is checked.
  ASSERT_TRUE(identity.DeleteUserRemotely(signedIn.User->UserId()));
  EXPECT_EQ(identity.UserOfIdToken(token), std::nullopt) << "the user is gone";
}

// New guests are limited by their address: past the hour's limit the sign-up is refused with its
// own code, other addresses and returning guests go on, and the hour's end lifts it.
TEST_F(WorldRoutesTest, NewGuestsFromOneAddressAreLimitedToTheHoursNumber) {
  // In seconds. The settings' clock reads this variable by reference, so adding to it moves the
  // limiter's time without any waiting.
  std::int64_t clock = 1'800'000'000;
  id::IdentityRouteSettings settings;
  settings.signUpsPerHour = 3;
  settings.clock = [&clock] { return clock; };
  id::IdentityRoutes limited(identity, "route-key-of-the-limited-world-0123", settings);
  net::HttpRoutes table;
  limited.AddTo(table);
  // Runs one operation as if it came from the given address, which loopback requests could not
  // vary. A path without a route gives a 404 reply, so a wrong operation name fails the status
  // checks.
  auto post = [&table](const char* operation, const std::string& address, std::string body = "{}") {
    net::HttpServerRequest request;
    request.method = "POST";
    request.path = std::string("/identity/v1/") + operation;
    request.body = std::move(body);
    request.remoteAddress = address;
    const net::HttpRouteHandler* route = table.Find(request.method, request.path);
    return route != nullptr ? (*route)(request) : net::HttpServerReply{404, "", "", {}};
  };
  std::string refreshToken;
  // The three sign-ups fall at 0, 60 and 120 seconds, and the clock stands at 180 when the fourth
  // is refused. The refresh token kept is the third guest's.
  for (int i = 0; i < 3; ++i) {
    const net::HttpServerReply reply = post("signInAnonymously", "10.0.0.1");
    ASSERT_EQ(reply.status, 200) << reply.body;
    refreshToken = std::string(boost::json::parse(reply.body).at("refreshToken").as_string());
    clock += 60;
  }
  const net::HttpServerReply refused = post("signInAnonymously", "10.0.0.1");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(boost::json::parse(refused.body).at("code").as_string(), "TooManyRequests");
  EXPECT_EQ(identity.Users().size(), 3u) << "the refused sign-up made nobody";
  EXPECT_EQ(post("signInAnonymously", "10.0.0.2").status, 200) << "another address";
  const std::string returning = boost::json::serialize(boost::json::object{{"refreshToken", refreshToken}});
  EXPECT_EQ(post("token", "10.0.0.1", returning).status, 200) << "a returning guest is not a sign-up";
  // An hour after the first one, that one no longer counts.
  clock += 3600 - 3 * 60;
  // The clock is now 3600 seconds past the first sign-up, which has dropped out, leaving those at
  // 60 and 120; this one makes three and the next is refused. The hour slides with each sign-up,
  // and the attempt refused at 180 was not counted, or this one would fail as well.
  EXPECT_EQ(post("signInAnonymously", "10.0.0.1").status, 200);
  EXPECT_EQ(post("signInAnonymously", "10.0.0.1").status, 429);

  // A device over the network hears the refusal with its code.
  id::IdentityRouteSettings none;
  none.signUpsPerHour = 1;
  // These routes keep their own count, so the sign-ups made through limited do not use up the
  // single one allowed here, although both work on the same identity.
  id::IdentityRoutes strict(identity, "route-key-of-the-strict-world-01234", none);
  net::HttpRoutes strictTable;
  strict.AddTo(strictTable);
  lv::test::LocalHttpServer strictServer;
  ServeRoutes(strictServer, strictTable);
  id::NetworkIdentitySettings deviceSettings;
  deviceSettings.baseUrl = strictServer.Base();
  id::NetworkIdentityService first(deviceSettings);
  AwaitReal(first.SignInAnonymouslyAsync());
  // Both devices call from the same loopback address, and neither has a state file, so the second
  // must sign up as a new guest and meets the limit.
  id::NetworkIdentityService second(deviceSettings);
  const auto tooMany = FailureOfReal<id::AuthException>(second.SignInAnonymouslyAsync());
  ASSERT_TRUE(tooMany);
  EXPECT_EQ(tooMany->ErrorCode(), id::AuthError::TooManyRequests);
}

TEST_F(WorldRoutesTest, AFunctionRunsForTheUserOfItsTokenAndItsFailuresKeepTheirCodes) {
  id::NetworkIdentityService device(DeviceSettings(false));
  // The token is asked for through a callback, so one service object serves both cases below: it
  // sends nothing before the sign-in and the user's token after it.
  fn::NetworkFunctionsService calls(server.Base(), [&device] { return device.IdToken(); });
  // Nobody signed in: the call runs for nobody.
  boost::json::value data = {{"n", 1}};
  EXPECT_EQ(AwaitReal(calls.CallAsync("onCall-whoAmI", data)).Data.at("echo"), data);
  const id::AuthResult user = AwaitReal(device.SignInAnonymouslyAsync());
  AwaitReal(calls.CallAsync("onCall-whoAmI", nullptr));
  ASSERT_EQ(callers.size(), 2u);
  EXPECT_EQ(callers[0], "");
  EXPECT_EQ(callers[1], user.User->UserId());

  auto missing = FailureOfReal<fn::FunctionsException>(calls.CallAsync("onCall-nothing", nullptr));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->ErrorCode(), fn::FunctionsErrorCode::NotFound);
  // The forced failure takes the handler's place for one call, so callers does not grow. The code
  // and the text both have to survive the trip to the device.
  functions.FailNext("onCall-whoAmI", fn::FunctionsErrorCode::PermissionDenied, "not for you");
  auto denied = FailureOfReal<fn::FunctionsException>(calls.CallAsync("onCall-whoAmI", nullptr));
  ASSERT_TRUE(denied);
  EXPECT_EQ(denied->ErrorCode(), fn::FunctionsErrorCode::PermissionDenied);
  EXPECT_EQ(denied->Message(), "not for you");

  // A missing token and a bad one are treated differently: without a token the call runs for
  // nobody, while one that proves no user is refused before the function runs.
  fn::NetworkFunctionsService forged(server.Base(), [] { return std::string("x.y.z"); });
  auto refused = FailureOfReal<fn::FunctionsException>(forged.CallAsync("onCall-whoAmI", nullptr));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->ErrorCode(), fn::FunctionsErrorCode::Unauthenticated);
  EXPECT_EQ(callers.size(), 2u) << "the refused call ran nothing";

  server.Stop();
  auto unreachable = FailureOfReal<fn::FunctionsException>(calls.CallAsync("onCall-whoAmI", nullptr));
  ASSERT_TRUE(unreachable);
  EXPECT_EQ(unreachable->ErrorCode(), fn::FunctionsErrorCode::Unavailable);
}

TEST_F(WorldRoutesTest, TheRemoteConfigurationIsFetchedFromTheWorldAndItsFailuresAreRemoteConfigErrors) {
  // The document holds its values as strings; GetLong below turns "12" into the number 12.
  config.SetDocumentText(R"({"server":"production","limit":"12"})");
  rc::NetworkRemoteConfig device(server.Base());
  EXPECT_EQ(AwaitReal(device.CheckAndFixDependenciesAsync()), rc::DependencyStatus::Available);
  AwaitReal(device.FetchAndActivateAsync());
  EXPECT_EQ(device.GetString("server"), "production");
  EXPECT_EQ(device.GetLong("limit"), 12);

  config.FailFetch("the operators are publishing");
  // The world's own text arrives as the exception's message. A failed fetch must not touch what
  // was activated before, which the next check reads back.
  auto failed = FailureOfReal<rc::RemoteConfigException>(device.FetchAsync());
  ASSERT_TRUE(failed);
  EXPECT_STREQ(failed->what(), "the operators are publishing");
  EXPECT_EQ(device.GetString("server"), "production") << "the active values stay";
  server.Stop();
  // Only the exception's class is checked, since the text for an unreachable world is not fixed
  // here.
  EXPECT_TRUE(FailureOfReal<rc::RemoteConfigException>(device.FetchAsync()));
}

TEST_F(WorldRoutesTest, TheVoiceServerAcceptsOnlyALoginSignedWithItsKey) {
  const std::string alice = "issuer-1.alice.local@voice.lumaville";
  // The token's expiry, in Unix seconds, set a minute ahead so that a slow run does not let it
  // lapse before the server looks at it.
  const std::int64_t later =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() + 60;
  // An empty optional means the log-in was accepted; otherwise it holds the reason for the
  // refusal. The next call differs from this one in the key alone.
  EXPECT_EQ(vc::RemoteVoiceLogin(server.Base(), alice, vc::SignToken("login", alice, "", later, kVoiceKey)), std::nullopt);
  EXPECT_EQ(vc::RemoteVoiceLogin(server.Base(), alice, vc::SignToken("login", alice, "", later, "another")),
            "The token is not signed by this application");
  // The token "x" would fail too, but the missing account is reported first, so the request's
  // shape is checked before its signature.
  EXPECT_EQ(vc::RemoteVoiceLogin(server.Base(), "", "x"), "The log-in names no account or no token.");
  server.Stop();
  EXPECT_EQ(vc::RemoteVoiceLogin(server.Base(), alice, "x"), "The voice server cannot be reached");
}

}  // namespace
