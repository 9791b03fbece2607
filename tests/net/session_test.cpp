// The game-server session against the in-process server and identity service: guest sign-in,
// restore of a saved session, renewal of an expired one (to the second), the link of a new identity
// user id, sign-out clearing the saved values, the account update's renewal, and the facade's
// restore with its repair of a vanished identity user.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/firebase_analytics_manager.hpp"
#include "core/main_game_message.hpp"
#include "core/navigation_hooks.hpp"
#include "core/restart_event.hpp"
#include "engine/tasks.hpp"
#include "net/custom_firebase_user.hpp"
#include "net/firebase_service.hpp"
#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "net/realtime/network_service.hpp"
#include "net/response_data.hpp"
#include "net/sign_in_providers.hpp"
#include "player/local_save_manager.hpp"
#include "protocol/protocol_version.hpp"
#include "request_road_fixture.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "services/functions/local_functions.hpp"
#include "services/identity/local_identity_service.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace identity = lv::services::identity;
namespace op = lv::services::gameserver::operation;

identity::LocalIdentitySettings MemoryOnly() {
  identity::LocalIdentitySettings settings;
  settings.persist = false;
  return settings;
}

class SessionTest : public lv::test::RequestRoadFixture {
 protected:
  SessionTest() : ids(MemoryOnly()), cloud(&ids) {
    LocalSaveSettings settings;
    settings.iterations = 1000;
    settings.file = dir.Path() / "saves.db";
    LocalSaveManager::SetSettings(settings);
    LocalSaveManager::Instance().Initialize();
    cloud.RegisterHandler("onCall-logEvent", [](const auto&, const auto&) {
      return boost::json::value(nullptr);
    });
    FirebasePlatform platform;
    platform.identity = &ids;
    platform.functions = &cloud;
    FirebasePlatform::Install(platform);
    NetworkService::firebaseService().InitializeFirebaseService();
    server.SetClock([this] { return now.load(); });
    NakamaAuthentication::SetClock([this] { return now.load(); });
    NetworkService::SetSession(std::nullopt);
    Nakama().InitSession();
  }
  void TearDown() override {
    Nakama().ResetSession();
    NakamaAuthentication::SetClock(nullptr);
    FirebasePlatform::ResetForTests();
    LocalSaveManager::ResetSettings();
    RequestRoadFixture::TearDown();
  }

  static NakamaService& Nakama() { return NetworkService::nakamaService(); }
  static NakamaAuthentication& Auth() { return Nakama().nakamaAuthentication(); }

  template <class T>
  T Run(lv::engine::Task<T> task) {
    EXPECT_TRUE(Drive(task));
    return task.GetResult();
  }
  // Lets the posted saves run.
  void Flush() {
    for (int i = 0; i < 3; ++i) Tick();
  }
  std::optional<std::string> Saved(std::string_view key) {
    return LocalSaveManager::Instance().LoadString(key);
  }
  // A guest identity user signed in on the game server; its identity user id.
  std::string SignInAsGuest() {
    std::optional<std::string> id =
        Run(NetworkService::firebaseService().GetCustomFirebaseAuth().SignIn(SignInMethod::Guest));
    EXPECT_TRUE(id && !id->empty());
    EXPECT_TRUE(Run(Nakama().AuthenticateCustomIdAsyncAndSaveToken(*id)));
    Flush();
    return *id;
  }
  // A new run of the application: the saved values are read again, nothing is current.
  void Restart() {
    if (Nakama().nakamaSocket().IsConnected()) (void)Run(Nakama().nakamaSocket().DisconnectSocket());
    NetworkService::SetSession(std::nullopt);
    LocalSaveManager::Instance().Initialize();
    Nakama().InitSession();
  }

  lv::test::TempDataDir dir;
  std::atomic<std::int64_t> now{1'900'000'000};
  identity::LocalIdentityService ids;
  lv::services::functions::LocalFunctionsService cloud;
};

TEST_F(SessionTest, AGuestSignInAuthenticatesSavesTheValuesConnectsAndLoadsTheAccount) {
  lv::test::LogCapture log;
  const std::string id = SignInAsGuest();
  ASSERT_TRUE(NakamaService::session().has_value());
  const gs::Session session = *NakamaService::session();
  EXPECT_EQ(Saved("nakama.auth"), session.AuthToken);
  EXPECT_EQ(Saved("nakama.refresh"), session.RefreshToken);
  EXPECT_EQ(Saved("firebase.uId"), id);
  EXPECT_EQ(Auth().FirebaseUId(), id);
  EXPECT_TRUE(Nakama().nakamaSocket().IsConnected());
  ASSERT_TRUE(Nakama().Account().has_value());
  EXPECT_EQ(Nakama().Account()->CustomId, id);
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), session.UserId);
  EXPECT_EQ(NetworkService::GetMainPlayerUserName(), session.Username);
  EXPECT_TRUE(log.Contains("AuthenticateCustomIdAsyncAndSaveToken -> Session:True"));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(session.AuthToken), std::string::npos) << line.text;
  }
}

TEST_F(SessionTest, TheSignInSendsTheProtocolVersionWhichTheSocketsTokenCarries) {
  gs::SessionVars seen;
  server.SetSessionVarsRule([&seen](const gs::SessionVars& vars) {
    seen = vars;
    return std::string();
  });
  SignInAsGuest();
  server.SetSessionVarsRule(nullptr);
  EXPECT_EQ(seen, (gs::SessionVars{{ProtocolVersion::kSessionVar, ProtocolVersion::SessionValue()}}));
  ASSERT_TRUE(NakamaService::session().has_value());
  EXPECT_EQ(NakamaService::session()->Vars, seen);
  EXPECT_TRUE(Nakama().nakamaSocket().IsConnected());
}

TEST_F(SessionTest, AFailedAuthenticationLeavesNoSessionAndSavesNothing) {
  const std::string id = SignInAsGuest();
  const auto savedAuth = Saved("nakama.auth");
  gs::Fault fault;
  fault.message = "Unauthorized";
  fault.code = 16;
  server.InjectFault(op::AuthenticateCustom, fault);
  EXPECT_FALSE(Run(Auth().AuthenticateCustomIdAsyncAndSaveToken("another-id")));
  Flush();
  EXPECT_FALSE(NakamaService::session().has_value());
  EXPECT_EQ(Saved("nakama.auth"), savedAuth);
  EXPECT_EQ(Saved("firebase.uId"), id);
}

TEST_F(SessionTest, AnEmptyIdWithNothingSavedFailsWithoutARequest) {
  server.ClearRequestLog();
  EXPECT_FALSE(Run(Auth().AuthenticateCustomIdAsyncAndSaveToken("")));
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 0);
  EXPECT_FALSE(NakamaService::session().has_value());
}

TEST_F(SessionTest, ASavedSessionWithValidTokensIsRestoredWithoutAuthenticating) {
  SignInAsGuest();
  const gs::Session before = *NakamaService::session();
  Restart();
  server.ClearRequestLog();
  EXPECT_TRUE(Run(Nakama().RestoreSessionWithAuthTokenAndRefreshToken()));
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 0);
  ASSERT_TRUE(NakamaService::session().has_value());
  EXPECT_EQ(NakamaService::session()->AuthToken, before.AuthToken);
  EXPECT_EQ(NakamaService::session()->UserId, before.UserId);
  EXPECT_TRUE(Nakama().nakamaSocket().IsConnected());
  EXPECT_EQ(server.RequestCount(op::GetAccount), 1);
}

TEST_F(SessionTest, ARestoreNeedsAllThreeSavedValues) {
  SignInAsGuest();
  for (const char* missing : {"nakama.refresh", "nakama.auth", "firebase.uId"}) {
    SCOPED_TRACE(missing);
    const std::string kept = *Saved(missing);
    LocalSaveManager::Instance().DeleteKey(missing);
    Restart();
    server.ClearRequestLog();
    EXPECT_FALSE(Run(Auth().RestoreSessionWithAuthTokenAndRefreshToken()));
    EXPECT_TRUE(server.RequestLog().empty());
    EXPECT_FALSE(NakamaService::session().has_value());
    LocalSaveManager::Instance().Save(missing, kept);
  }
}

TEST_F(SessionTest, AnExpiredTokenIsRenewedByAuthenticatingWithTheSavedIdToTheSecond) {
  server.SetTokenLifetimes(600, 3600);
  const std::string id = SignInAsGuest();
  const gs::Session first = *NakamaService::session();
  struct Case {
    const char* what;
    std::int64_t at;
    bool renewed;
  };
  const Case cases[] = {
      {"at the auth token's expiry second", first.ExpireTime, false},
      {"one second after the auth token's expiry", first.ExpireTime + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    now = c.at;
    EXPECT_EQ(Auth().CheckSessionExpired(), true);  // nothing is current after a restart
    server.ClearRequestLog();
    EXPECT_TRUE(Run(Nakama().RestoreSessionWithAuthTokenAndRefreshToken()));
    Flush();
    EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), c.renewed ? 1 : 0);
    if (c.renewed) {
      const auto log = server.RequestLog(op::AuthenticateCustom);
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].payload.find(id), std::string::npos);  // with the saved identity id
      EXPECT_NE(Saved("nakama.auth"), first.AuthToken);
      EXPECT_EQ(Saved("nakama.auth"), NakamaService::session()->AuthToken);
      EXPECT_GT(NakamaService::session()->ExpireTime, c.at);
    } else {
      EXPECT_EQ(Saved("nakama.auth"), first.AuthToken);
    }
    EXPECT_EQ(Saved("firebase.uId"), id);
  }
}

TEST_F(SessionTest, AnExpiredRefreshTokenAlsoRenewsToTheSecond) {
  server.SetTokenLifetimes(1200, 600);  // the refresh token runs out first
  SignInAsGuest();
  const gs::Session first = *NakamaService::session();
  now = first.RefreshExpireTime;
  EXPECT_FALSE(Auth().CheckSessionExpired());
  now = first.RefreshExpireTime + 1;
  EXPECT_TRUE(Auth().CheckSessionExpired());
  Restart();
  server.ClearRequestLog();
  EXPECT_TRUE(Run(Nakama().RestoreSessionWithAuthTokenAndRefreshToken()));
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 1);
  EXPECT_GT(NakamaService::session()->RefreshExpireTime, now.load());
}

// The navigator's restart as the request road sees it: the restart popup's button starts it (the
// error state ends and the popup hides, as the navigator's first steps do); End is the splash
// scene loaded.
class RestartProbe {
 public:
  RestartProbe() {
    NavigationHooks::SetRestarter([this] {
      progress_.restarting = true;
      ++progress_.epoch;
      MainGameMessageState::SendMainGameMessage(MainGameMessage::Unknown);
      NavigatorState::HideAlertPopup();
    });
    NavigationHooks::SetRestartProgressReader([this] { return progress_; });
  }
  ~RestartProbe() { NavigationHooks::ResetForTests(); }
  RestartProbe(const RestartProbe&) = delete;
  RestartProbe& operator=(const RestartProbe&) = delete;
  void End() {
    progress_.restarting = false;
    ++progress_.epoch;
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Unknown);
  }
  bool Restarting() const { return progress_.restarting; }

 private:
  NavigationHooks::RestartProgress progress_;
};

// One account read in flight: it goes out with the session it was made with once its gate opens.
lv::engine::Task<gs::Account> ReadAccountAfter(std::shared_ptr<lv::engine::CompletionSource<bool>> gate,
                                               std::shared_ptr<gs::Client> client, gs::Session session) {
  const bool opened = co_await gate->GetTask();
  static_cast<void>(opened);
  gs::Account account = co_await client->GetAccountAsync(session, nullptr);
  co_return account;
}

// The world's clock has passed the session's expiry while the device's has not (a day moved on in
// the world): every request in flight comes back "Auth token invalid", one after another. The
// player sees one restart popup, whichever side of the restart the others land on, and the title
// signs in afresh with the saved id instead of offering the refused session again.
TEST_F(SessionTest, ASessionTheServerRefusesShowsOneRestartPopupAndTheTitleSignsInAfresh) {
  const std::string id = SignInAsGuest();
  const gs::Session first = *NakamaService::session();
  RestartProbe restart;
  const std::int64_t worldNow = first.ExpireTime + 1;
  server.SetClock([worldNow] { return worldNow; });

  constexpr int kInFlight = 4;
  std::vector<std::shared_ptr<lv::engine::CompletionSource<bool>>> gates;
  std::vector<lv::engine::Task<ResponseData<gs::Account>>> reads;
  for (int i = 0; i < kInFlight; ++i) {
    auto gate = std::make_shared<lv::engine::CompletionSource<bool>>();
    std::shared_ptr<gs::Client> c = client;
    NetworkRequestExecute::RequestFunction<gs::Account> request = [gate, c, first](gs::RetryConfigurationPtr) {
      return ReadAccountAfter(gate, c, first);
    };
    gates.push_back(gate);
    reads.push_back(Nakama().requestExecute().ExecuteWithResult<gs::Account>(
        std::move(request), NakamaService::GetApiConfig(eNetworkApi::GetAccountAsync), "LoadAccount"));
  }
  AlertPopupState& popup = NavigatorState::AlertPopup();
  const auto answer = [&](int i) {
    gates[i]->TrySetResult(true);
    ASSERT_TRUE(Drive(reads[i]));
    const ResponseData<gs::Account> data = reads[i].GetResult();
    EXPECT_FALSE(data.Success);
    EXPECT_EQ(data.ResponseErrorType, ResponseErrorType::Unknown) << "a refused token is a final failure";
  };

  answer(0);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_TRUE(popup.IsConfirmVisible() && !popup.IsCloseVisible()) << "the restart popup";
  answer(1);  // under the popup, in the error state
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(restart.Restarting());
  answer(2);  // while the game goes back to the title
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  restart.End();
  answer(3);  // at the splash, before the title
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(popup.ShowCount(), 1u);
  EXPECT_TRUE(Auth().IsSavedSessionRefused());

  // The title: the saved session is not offered to the world again.
  (void)Run(Nakama().nakamaSocket().DisconnectSocket());
  server.ClearRequestLog();
  EXPECT_TRUE(Run(Nakama().RestoreSessionWithAuthTokenAndRefreshToken()));
  Flush();
  const auto log = server.RequestLog(op::AuthenticateCustom);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].payload.find(id), std::string::npos) << "with the saved identity id";
  ASSERT_TRUE(NakamaService::session().has_value());
  EXPECT_NE(NakamaService::session()->AuthToken, first.AuthToken);
  EXPECT_EQ(Saved("nakama.auth"), NakamaService::session()->AuthToken);
  EXPECT_FALSE(Auth().IsSavedSessionRefused()) << "the new session is the saved one";
  EXPECT_TRUE(Nakama().nakamaSocket().IsConnected());
  ASSERT_TRUE(Nakama().Account().has_value());
  EXPECT_EQ(popup.ShowCount(), 1u);
}

// The refusal is the saved session's only: another failure, or a refusal of a session that is not
// the saved one, leaves the restore as it was.
TEST_F(SessionTest, OnlyTheServersRefusalOfTheSavedSessionChangesTheRestore) {
  SignInAsGuest();
  const gs::Session saved = *NakamaService::session();
  gs::Fault other;
  other.message = "Internal Server Error";
  other.times = -1;
  server.InjectFault(op::GetAccount, other);
  auto failed = Nakama().LoadAccoutAsync();
  EXPECT_FALSE(Run(std::move(failed)));
  EXPECT_FALSE(Auth().IsSavedSessionRefused()) << "not a refusal of the token";
  server.ClearFaults();

  gs::Session another = saved;
  another.AuthToken = "another-token";
  NetworkService::SetSession(another);
  Auth().OnSessionRefused();
  EXPECT_FALSE(Auth().IsSavedSessionRefused()) << "the current session is not the saved one";
  NetworkService::SetSession(saved);
  Auth().OnSessionRefused();
  EXPECT_TRUE(Auth().IsSavedSessionRefused());
  Restart();  // the saved values read again: the same token, still refused
  EXPECT_TRUE(Auth().IsSavedSessionRefused());
  Auth().DeleteTokenAndId();
  EXPECT_FALSE(Auth().IsSavedSessionRefused());
}

TEST_F(SessionTest, LinkingANewIdentityIdKeepsTheTokensAndSavesTheNewId) {
  SignInAsGuest();
  const auto auth = Saved("nakama.auth");
  const auto refresh = Saved("nakama.refresh");
  EXPECT_TRUE(Run(Nakama().LinkWithNewCustomIdAsyncAndSaveToken("new-identity-user")));
  Flush();
  EXPECT_EQ(Saved("firebase.uId"), "new-identity-user");
  EXPECT_EQ(Saved("nakama.auth"), auth);
  EXPECT_EQ(Saved("nakama.refresh"), refresh);
  // The account can now be signed in to with the new id.
  EXPECT_TRUE(Run(Auth().AuthenticateCustomIdAsyncAndSaveToken("new-identity-user")));
}

TEST_F(SessionTest, ALinkOfAnIdAnotherAccountUsesFailsAndKeepsTheSavedId) {
  (void)server.AuthenticateCustom("taken-identity-user", std::nullopt, true, {});
  const std::string id = SignInAsGuest();
  EXPECT_FALSE(Run(Auth().LinkWithNewCustomIdAsync("taken-identity-user")));
  Flush();
  EXPECT_EQ(Saved("firebase.uId"), id);
}

TEST_F(SessionTest, SignOutDeletesTheSavedValuesAndTheCurrentSession) {
  SignInAsGuest();
  Nakama().DeleteAuthenToken();
  EXPECT_FALSE(NakamaService::session().has_value());
  EXPECT_EQ(Auth().AuthToken(), "");
  EXPECT_EQ(Auth().FirebaseUId(), "");
  Restart();
  for (const char* key : {"nakama.auth", "nakama.refresh", "firebase.uId"}) {
    EXPECT_FALSE(LocalSaveManager::Instance().HasKey(key)) << key;
  }
  EXPECT_FALSE(Run(Auth().RestoreSessionWithAuthTokenAndRefreshToken()));
}

TEST_F(SessionTest, AnAccountUpdateSetsTheDisplayNameAndRenewsTheSession) {
  SignInAsGuest();
  const gs::Session before = *NakamaService::session();
  server.ClearRequestLog();
  EXPECT_TRUE(Run(Nakama().UpdateAccount(std::string("Mali"), std::nullopt, std::nullopt,
                                         std::nullopt, std::nullopt)));
  EXPECT_EQ(server.RequestCount(op::UpdateAccount), 1);
  EXPECT_EQ(server.RequestCount(op::SessionLogout), 1);
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 1);
  EXPECT_EQ(NetworkService::GetMainPlayerUserName(), "Mali");
  EXPECT_EQ(NetworkService::GetMainPlayerDisplayName(), "Mali");
  EXPECT_NE(NakamaService::session()->AuthToken, before.AuthToken);
}

TEST_F(SessionTest, TheLocalAccountIsReloadedAndAFailedReloadKeepsThePreviousOne) {
  SignInAsGuest();
  ASSERT_TRUE(Run(Nakama().UpdateAccount(std::string("Kanya"), std::nullopt, std::nullopt,
                                         std::nullopt, std::nullopt)));
  EXPECT_TRUE(Run(NetworkService::UpdateLocalAccount()));
  EXPECT_EQ(NetworkService::GetMainPlayerDisplayName(), "Kanya");
  EXPECT_TRUE(NetworkService::GetMainPlayerCreateTime().has_value());
  gs::Fault fault;
  fault.message = "boom";
  fault.code = 3;  // not retried, no question
  server.InjectFault(op::GetAccount, fault);
  EXPECT_FALSE(Run(NetworkService::UpdateLocalAccount()));
  EXPECT_EQ(NetworkService::GetMainPlayerUserName(), "Kanya");
}

TEST_F(SessionTest, TheFacadeRestoresTheSavedSession) {
  NetworkService::InstallSessionRestore();
  // Nothing saved.
  auto none = Run(NetworkService::RestoreSession());
  EXPECT_FALSE(none.first);
  EXPECT_EQ(none.second.ErrorType, ResponseErrorType::None);

  SignInAsGuest();
  Restart();
  auto restored = Run(NetworkService::RestoreSession());
  EXPECT_TRUE(restored.first);
  EXPECT_EQ(restored.second.ErrorType, ResponseErrorType::None);
  EXPECT_TRUE(Nakama().Account().has_value());
}

TEST_F(SessionTest, AVanishedIdentityUserIsReplacedByANewGuestLinkedToTheSameAccount) {
  NetworkService::InstallSessionRestore();
  const std::string oldId = SignInAsGuest();
  const std::string accountUserId = NakamaService::session()->UserId;
  ASSERT_TRUE(ids.DeleteUserRemotely(oldId));
  Restart();
  auto result = Run(NetworkService::RestoreSession());
  Flush();
  EXPECT_TRUE(result.first);
  EXPECT_EQ(result.second.ErrorType, ResponseErrorType::FirebaseRefreshUserNotFound);
  const std::optional<std::string> newId = Saved("firebase.uId");
  ASSERT_TRUE(newId.has_value());
  EXPECT_NE(*newId, oldId);
  ASSERT_NE(ids.CurrentUser(), nullptr);
  EXPECT_EQ(ids.CurrentUser()->UserId(), *newId);
  // The same game-server account answers to the new id.
  EXPECT_TRUE(Run(Auth().AuthenticateCustomIdAsyncAndSaveToken(*newId)));
  EXPECT_EQ(NakamaService::session()->UserId, accountUserId);
}

// The identity service lost this device's user while the device kept its session: the saved
// session, which the server verifies, links a new guest to the same account; the loss is reported.
TEST_F(SessionTest, WithoutACurrentIdentityUserTheRestoreReportsItAndRecoversWithTheSavedSession) {
  NetworkService::InstallSessionRestore();
  const std::string oldId = SignInAsGuest();
  const std::string accountUserId = NakamaService::session()->UserId;
  ids.SignOut();
  Restart();
  auto result = Run(NetworkService::RestoreSession());
  Flush();
  EXPECT_TRUE(result.first);
  EXPECT_EQ(result.second.ErrorType, ResponseErrorType::FirebaseCurrentUserNotFound);
  const std::optional<std::string> newId = Saved("firebase.uId");
  ASSERT_TRUE(newId.has_value());
  EXPECT_NE(*newId, oldId);
  ASSERT_NE(ids.CurrentUser(), nullptr);
  EXPECT_EQ(ids.CurrentUser()->UserId(), *newId);
  EXPECT_EQ(NakamaService::session()->UserId, accountUserId);
}

// The world refused the saved session (its clock has passed the session's expiry while the
// device's has not), and then the identity's store is lost: the recovery does not offer the world
// the refused token again but renews the session with its refresh token, and links the new guest.
TEST_F(SessionTest, TheRecoveryOfALostIdentityRenewsARefusedSavedSessionWithItsRefreshToken) {
  NetworkService::InstallSessionRestore();
  SignInAsGuest();
  const gs::Session first = *NakamaService::session();
  const std::int64_t worldNow = first.ExpireTime + 1;
  server.SetClock([worldNow] { return worldNow; });
  Auth().OnSessionRefused();
  ASSERT_TRUE(Auth().IsSavedSessionRefused());
  ids.SignOut();
  Restart();
  ASSERT_TRUE(Auth().IsSavedSessionRefused()) << "the same saved token";
  server.ClearRequestLog();
  lv::test::LogCapture log;
  auto result = Run(NetworkService::RestoreSession());
  Flush();
  EXPECT_TRUE(result.first);
  EXPECT_EQ(result.second.ErrorType, ResponseErrorType::FirebaseCurrentUserNotFound);
  EXPECT_TRUE(log.Contains(std::string(NetworkService::kLostIdentityRecovered)));
  EXPECT_EQ(server.RequestCount(op::SessionRefresh), 1);
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 0) << "the saved id is never used";
  ASSERT_TRUE(NakamaService::session().has_value());
  EXPECT_NE(NakamaService::session()->AuthToken, first.AuthToken);
  EXPECT_GT(NakamaService::session()->ExpireTime, worldNow);
  EXPECT_EQ(NakamaService::session()->UserId, first.UserId);
  EXPECT_EQ(Saved("nakama.auth"), NakamaService::session()->AuthToken);
  EXPECT_FALSE(Auth().IsSavedSessionRefused()) << "the renewed session is the saved one";
  EXPECT_TRUE(Nakama().nakamaSocket().IsConnected());
  ASSERT_NE(ids.CurrentUser(), nullptr);
  EXPECT_EQ(Saved("firebase.uId"), ids.CurrentUser()->UserId());
}

// The saved session alone proves the account (the identity's store is lost): an expired session
// token is renewed with the refresh token through the request road, which classifies and logs a
// refusal as it does for every call; the renewal asks no question of its own.
TEST_F(SessionTest, TheSavedSessionsRenewalGoesThroughTheRequestRoad) {
  server.SetTokenLifetimes(600, 3600);
  SignInAsGuest();
  const gs::Session first = *NakamaService::session();
  Restart();
  now = first.ExpireTime + 1;
  server.ClearRequestLog();
  EXPECT_TRUE(Run(Auth().RestoreSessionWithTokensOnly()));
  Flush();
  EXPECT_EQ(server.RequestCount(op::SessionRefresh), 1);
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 0) << "the saved id is never used";
  EXPECT_GT(NakamaService::session()->ExpireTime, now.load());
  EXPECT_EQ(Saved("nakama.auth"), NakamaService::session()->AuthToken);
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown()) << "the road's overlay is down again";

  // A refresh token the server no longer takes (logged out): refused, classified, no session.
  ASSERT_TRUE(Run(Auth().Logout()));
  const gs::Session renewed = *NakamaService::session();
  Restart();
  now = renewed.ExpireTime + 1;
  lv::test::LogCapture log;
  EXPECT_FALSE(Run(Auth().RestoreSessionWithTokensOnly()));
  EXPECT_FALSE(NakamaService::session().has_value());
  EXPECT_TRUE(log.Contains("errorType: " + ResponseErrorTypeName(ResponseErrorType::RefreshToken))) << "the road's line";
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "no retry question, no error popup";
}

TEST_F(SessionTest, TheExecutorsRenewalRunsTheSessionRestoreWhenTheRefreshTokenExpired) {
  NetworkService::InstallSessionRestore();
  server.SetTokenLifetimes(600, 1200);
  SignInAsGuest();
  const gs::Session first = *NakamaService::session();
  NetworkRequestExecute::SetRefreshExpiredTest(
      [] { return NakamaService::session() && NakamaService::session()->HasRefreshExpired(
                                                   NakamaAuthentication::Now()); });
  EXPECT_FALSE(Run(Executor().HandleRefreshExpired()));
  now = first.RefreshExpireTime + 1;
  server.ClearRequestLog();
  EXPECT_TRUE(Run(Executor().HandleRefreshExpired()));
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 1);
  EXPECT_GT(NakamaService::session()->RefreshExpireTime, now.load());
}

TEST_F(SessionTest, TheFacadesSignInSignOutAndAnalyticsSetUp) {
  // A provider sign-in that gives no id never contacts the game server.
  server.ClearRequestLog();
  EXPECT_FALSE(Run(NetworkService::SignInWithFacbook()));
  EXPECT_EQ(server.RequestCount(op::AuthenticateCustom), 0);

  // The guest: identity sign-in, then the game server with its id; a guest is not linked.
  EXPECT_TRUE(Run(NetworkService::SignInWithGuest()));
  Flush();
  EXPECT_TRUE(NetworkService::IsSocketConnected());
  EXPECT_EQ(NetworkService::GetMainPlayerUserId(), NakamaService::session()->UserId);
  EXPECT_FALSE(NetworkService::IsAccountLinked());

  // Analytics, the crash reporter and the device report learn who the player is.
  lv::services::analytics::LocalAnalytics analytics;
  lv::services::crash::LocalCrashReporter reporter;
  FirebaseAnalyticsManager::SetService(&analytics);
  FirebasePlatform platform = FirebasePlatform::Installed();
  platform.crashReporter = &reporter;
  FirebasePlatform::Install(platform);
  Run(NetworkService::SetUpAnalytic());
  EXPECT_EQ(analytics.UserId(), NetworkService::GetMainPlayerUserId());
  EXPECT_EQ(analytics.UserProperties().at("environment"), "production");
  EXPECT_EQ(reporter.UserId(), NetworkService::GetMainPlayerUserId());
  EXPECT_EQ(reporter.CustomKeys().at("Environment"), "production");
  FirebaseAnalyticsManager::SetService(nullptr);

  // A second start-up of the network in the run keeps the game server's client.
  const auto clientBefore = NakamaService::client();
  RestartEvent::ResetForTests();
  Run(NetworkService::InitNetworkService(server));
  EXPECT_EQ(NakamaService::client(), clientBefore);
  Run(NetworkService::InitNetworkService(server));
  EXPECT_EQ(RestartEvent::SubscriberCount(), 1u) << "the relays' clearing subscribes to the restart once";
  NetworkService::AddEventReceivedNotification([](std::int32_t, std::string, std::string) {});
  EXPECT_TRUE(NetworkService::IsRelaySubscribed(NetworkService::Relay::Notification));
  EXPECT_EQ(RestartEvent::Raise(), nullptr);
  EXPECT_FALSE(NetworkService::IsRelaySubscribed(NetworkService::Relay::Notification)) << "the restart clears the relays";

  // Sign-out: the account is forgotten, the identity user signed out, the saved session removed
  // and the socket closed.
  NetworkService::LogoutAllLinked();
  EXPECT_FALSE(NetworkService::HasMainPlayerAccount());
  NetworkService::FirebaseSignOutAndCleanLocalSave();
  Flush();
  EXPECT_EQ(NetworkService::GetCurrentFirebaseUser(), nullptr);
  EXPECT_FALSE(Saved(NakamaAuthentication::FirebaseUIdSaveKey).has_value());
  EXPECT_FALSE(NetworkService::IsSocketConnected());
  EXPECT_FALSE(NetworkService::IsAccountLinked()) << "no identity user: not linked";
  EXPECT_THROW(Run(NetworkService::SetUpAnalytic()), std::logic_error) << "no account: the set-up fails";
}

}  // namespace
}  // namespace Lumaville
