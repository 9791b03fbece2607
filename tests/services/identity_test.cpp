// LocalIdentityService: anonymous and credential sign-in, linking and unlinking providers, deleting
// and reloading users, the checks on provider tokens (nonce included), faults, the store and the
// users' id tokens.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/file_io.hpp"
#include "engine/tasks/cancellation.hpp"
#include "service_task_fixture.hpp"
#include "services/identity/local_identity_service.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"

namespace {

namespace id = lv::services::identity;
using id::AuthError;
using id::AuthException;
using id::ProviderIds::kDeviceAccount;
using id::ProviderIds::kPlatformId;
using id::ProviderIds::kSocialNetwork;

// Test fixture that owns one service, the clock it reads and the folder it stores in. Tests talk
// to identity directly, and mint provider tokens with the same issuer the service verifies them
// with.
class IdentityTest : public lv::test::ServiceTaskTest {
 protected:
  // Built in the body rather than in an initialiser, because Settings() copies issuer, which is
  // declared further down and is only set once all members are initialised.
  IdentityTest() { identity.emplace(Settings()); }

  // Gives fresh settings on each call, but they share the one issuer, so a service rebuilt from
  // them still accepts credentials made before the rebuild. Tests that need another store file or
  // an id token issuer change the returned copy.
  id::LocalIdentitySettings Settings() {
    id::LocalIdentitySettings settings;
    settings.tokenIssuer = issuer;
    settings.deviceAccountClientId = "lumaville-web-client";
    return settings;
  }

  // Signs claims with the fixture's key at the current value of now. Nonce and audience stay empty
  // unless given, and the name is fixed, so provider data expected in the tests carries "Somchai"
  // and no email.
  std::string Token(std::string_view provider, std::string subject, std::string nonce = {},
                    std::string audience = {}) {
    id::ProviderTokenClaims claims;
    claims.provider = std::string(provider);
    claims.subject = std::move(subject);
    claims.nonce = std::move(nonce);
    claims.audience = std::move(audience);
    claims.name = "Somchai";
    return issuer->Issue(claims);
  }
  id::Credential Social(std::string subject) {
    return id::SocialNetworkAuthProvider::GetCredential(Token(kSocialNetwork, std::move(subject)));
  }
  // The audience has to equal deviceAccountClientId from Settings(); the refusal table shows the
  // same kind of token turned away when it is made out to "someone-else".
  id::Credential Device(std::string subject) {
    return id::DeviceAccountAuthProvider::GetCredential(
        Token(kDeviceAccount, std::move(subject), {}, "lumaville-web-client"));
  }

  id::AuthResult Anonymous() { return Await(identity->SignInAnonymouslyAsync()); }
  id::AuthResult SignIn(id::Credential credential) {
    return Await(identity->SignInWithCredentialAsync(std::move(credential)));
  }
  // Returns None when the sign-in did not fail with an AuthException, so an unexpected success
  // shows up as a mismatched code instead of a read through an empty optional.
  AuthError SignInError(id::Credential credential) {
    auto e = FailureOf<AuthException>(identity->SignInWithCredentialAsync(std::move(credential)));
    return e ? e->ErrorCode() : AuthError::None;
  }

  // Declared before identity, hence destroyed after it: the service is gone before the folder that
  // holds its store.
  lv::test::TempDataDir dataDir;
  // The clock in seconds, moved by hand. Issuers capture this and read now on each call, so a
  // change made in a test takes effect at once, for issuing and for expiry alike.
  std::int64_t now = 1'700'000'000;
  std::shared_ptr<id::ProviderTokenIssuer> issuer =
      std::make_shared<id::ProviderTokenIssuer>("provider-test-key", [this] { return now; });
  // Optional so that a test can reset and emplace it again, which stands for ending the program
  // and starting it on the same store.
  std::optional<id::LocalIdentityService> identity;
};

TEST_F(IdentityTest, AnonymousSignInKeepsTheSignedInGuestWhileItsRecordLasts) {
  EXPECT_EQ(identity->CurrentUser(), nullptr);
  auto first = Anonymous();
  ASSERT_NE(first.User, nullptr);
  EXPECT_TRUE(first.IsNewUser);
  EXPECT_TRUE(first.User->IsAnonymous());
  EXPECT_TRUE(first.User->ProviderData().empty());
  EXPECT_EQ(first.User->UserId().size(), 28u);
  EXPECT_EQ(identity->CurrentUser(), first.User);

  // With a guest signed in whose record exists, a second anonymous sign-in returns that guest.
  // Without this each call would leave another abandoned user behind.
  auto again = Anonymous();
  EXPECT_FALSE(again.IsNewUser);
  EXPECT_EQ(again.User->UserId(), first.User->UserId());

  // Gone from the service: the guest sign-in makes a new user instead of handing back a dead one.
  ASSERT_TRUE(identity->DeleteUserRemotely(first.User->UserId()));
  auto replaced = Anonymous();
  EXPECT_TRUE(replaced.IsNewUser);
  EXPECT_NE(replaced.User->UserId(), first.User->UserId());

  identity->SignOut();
  EXPECT_EQ(identity->CurrentUser(), nullptr);
  // Signing out gives up the guest for good: its record is still in the service, yet the next
  // anonymous sign-in makes a new user rather than finding the old one.
  EXPECT_NE(Anonymous().User->UserId(), replaced.User->UserId());
}

TEST_F(IdentityTest, CredentialSignInFindsOrMakesTheProviderAccountsUser) {
  auto made = SignIn(Social("fb-1"));
  EXPECT_TRUE(made.IsNewUser);
  EXPECT_FALSE(made.User->IsAnonymous());
  ASSERT_EQ(made.User->ProviderData().size(), 1u);
  EXPECT_EQ(made.User->ProviderData()[0],
            (id::UserInfo{std::string(kSocialNetwork), "fb-1", "Somchai", ""}));

  identity->SignOut();
  auto again = SignIn(Social("fb-1"));  // a new token of the same account
  EXPECT_FALSE(again.IsNewUser);
  EXPECT_EQ(again.User->UserId(), made.User->UserId());

  // Signing in with a credential while someone else is signed in switches the current user; it
  // does not link the new account to the first one. That is why two users are counted below.
  auto other = SignIn(Device("g-1"));
  EXPECT_TRUE(other.IsNewUser);
  EXPECT_NE(other.User->UserId(), made.User->UserId());
  EXPECT_EQ(identity->CurrentUser()->UserId(), other.User->UserId());
  EXPECT_EQ(identity->Users().size(), 2u);
}

TEST_F(IdentityTest, CredentialsThatDoNotProveTheirAccountAreRefusedWithoutAChange) {
  // A guest is signed in first, so that a refusal which replaced the current user or added a
  // record would show in the two checks after the loop.
  auto current = Anonymous();
  const std::string raw = "N0nce-raw-value";
  // Same clock as the fixture's issuer but another key, so the signature is what gives its tokens
  // away.
  id::ProviderTokenIssuer stranger("another-key", [this] { return now; });
  id::ProviderTokenClaims foreign;
  foreign.provider = std::string(kSocialNetwork);
  foreign.subject = "fb-9";

  struct Case {
    const char* what;
    id::Credential credential;
    AuthError code;
  };
  // The platform cases rest on one rule: the token carries NonceHash(raw), while the credential
  // carries raw, and the service has to hash the second to get the first. With raw in both places
  // the hash of raw is compared with raw itself and fails, as the last case shows. An unknown
  // provider is told apart from a bad token by its own code, OperationNotAllowed.
  const Case cases[] = {
      {"empty credential", id::Credential(), AuthError::InvalidCredential},
      {"unknown provider", id::OAuthProvider::GetCredential("mail", Token(kSocialNetwork, "x"), ""),
       AuthError::OperationNotAllowed},
      {"signed by someone else",
       id::SocialNetworkAuthProvider::GetCredential(stranger.Issue(foreign)),
       AuthError::InvalidCredential},
      {"not a token", id::SocialNetworkAuthProvider::GetCredential("abc.def"),
       AuthError::InvalidCredential},
      {"another provider's token",
       id::DeviceAccountAuthProvider::GetCredential(Token(kSocialNetwork, "fb-1")),
       AuthError::InvalidCredential},
      {"id token for another client",
       id::DeviceAccountAuthProvider::GetCredential(
           Token(kDeviceAccount, "g-1", {}, "someone-else")),
       AuthError::InvalidCredential},
      {"platform token without a nonce",
       id::PlatformIdAuthProvider::GetCredential(Token(kPlatformId, "p-1"), raw),
       AuthError::InvalidCredential},
      {"platform credential without its raw nonce",
       id::PlatformIdAuthProvider::GetCredential(Token(kPlatformId, "p-1", id::NonceHash(raw)), ""),
       AuthError::InvalidCredential},
      {"raw nonce that does not match",
       id::PlatformIdAuthProvider::GetCredential(Token(kPlatformId, "p-1", id::NonceHash(raw)),
                                                 "other"),
       AuthError::InvalidCredential},
      {"sign-in given the raw nonce instead of its hash",
       id::PlatformIdAuthProvider::GetCredential(Token(kPlatformId, "p-1", raw), raw),
       AuthError::InvalidCredential},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SignInError(c.credential), c.code);
  }
  // The one user is the guest: none of the ten refusals added a record.
  EXPECT_EQ(identity->Users().size(), 1u);
  EXPECT_EQ(identity->CurrentUser(), current.User);

  // The matching raw nonce signs in.
  auto platform = SignIn(id::PlatformIdAuthProvider::GetCredential(
      Token(kPlatformId, "p-1", id::NonceHash(raw)), raw));
  // Account p-1 also stands in the refused platform cases, so being new here shows that none of
  // them had registered it.
  EXPECT_TRUE(platform.IsNewUser);
}

TEST_F(IdentityTest, AnExpiredProviderTokenIsRefusedAfterItsLastSecond) {
  auto credential = Social("fb-1");
  now += 3600;  // the token's last valid second
  // Expiry is inclusive. Issued at 1'700'000'000 with a lifetime of 3600, the token signs in at
  // 1'700'003'600 and is refused at 1'700'003'601.
  auto signedIn = SignIn(credential);
  identity->SignOut();
  now += 1;
  // The very credential that worked one second earlier, for an account that now has a user: a
  // known account does not make up for an expired token.
  EXPECT_EQ(SignInError(credential), AuthError::InvalidCredential);
  EXPECT_NE(signedIn.User, nullptr);
}

TEST_F(IdentityTest, LinkingAddsTheProviderAndRefusesAnAccountOfAnotherUser) {
  auto guest = Anonymous();
  auto linked = Await(guest.User->LinkWithCredentialAsync(Social("fb-1")));
  // Linking upgrades the guest in place. The result holds the same user object, so code that kept
  // the guest sees the provider data and the changed IsAnonymous() without fetching it anew.
  EXPECT_EQ(linked.User, guest.User);
  EXPECT_FALSE(guest.User->IsAnonymous());
  ASSERT_EQ(guest.User->ProviderData().size(), 1u);
  EXPECT_EQ(guest.User->ProviderData()[0].ProviderId, kSocialNetwork);
  EXPECT_EQ(identity->FindUserIdByProvider(kSocialNetwork, "fb-1"), guest.User->UserId());

  // The linked account now signs in as the guest's user.
  identity->SignOut();
  EXPECT_EQ(SignIn(Social("fb-1")).User->UserId(), guest.User->UserId());

  // Another user cannot take that account, nor link a second account of a provider it has.
  identity->SignOut();
  auto other = Anonymous();
  auto taken = FailureOf<AuthException>(other.User->LinkWithCredentialAsync(Social("fb-1")));
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->ErrorCode(), AuthError::CredentialAlreadyInUse);
  EXPECT_EQ(taken->Message(),
            "This credential is already associated with a different user account.");
  // The refused link left the guest as it was, so it can still take another account below.
  EXPECT_TRUE(other.User->IsAnonymous());

  // One user holds at most one account per provider. Once fb-2 is linked, fb-3 is refused, and so
  // is fb-2 itself: linking the same account again is an error, not a silent success.
  Await(other.User->LinkWithCredentialAsync(Social("fb-2")));
  auto second = FailureOf<AuthException>(other.User->LinkWithCredentialAsync(Social("fb-3")));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ErrorCode(), AuthError::ProviderAlreadyLinked);
  auto same = FailureOf<AuthException>(other.User->LinkWithCredentialAsync(Social("fb-2")));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->ErrorCode(), AuthError::ProviderAlreadyLinked);
  EXPECT_EQ(other.User->ProviderData().size(), 1u);

  // A bad credential is checked before anything is linked.
  auto bad = FailureOf<AuthException>(other.User->LinkWithCredentialAsync(id::Credential()));
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->ErrorCode(), AuthError::InvalidCredential);
}

TEST_F(IdentityTest, UnlinkRemovesTheProviderOrEndsCancelledOrFaultedWithItsText) {
  auto user = Anonymous().User;
  Await(user->LinkWithCredentialAsync(Social("fb-1")));
  Await(user->LinkWithCredentialAsync(Device("g-1")));
  ASSERT_EQ(user->ProviderData().size(), 2u);

  // The cancellation is used up by the next unlink. That task ends cancelled with both providers
  // still in place, and the same call repeated below goes through.
  identity->CancelNext(id::IdentityOperation::Unlink);
  auto cancelled = user->UnlinkAsync(std::string(kSocialNetwork));
  // Run to its end and then inspected, as the cancelled state itself is what is being checked, not
  // a result.
  ASSERT_TRUE(RunUntilCompleted(cancelled));
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_EQ(user->ProviderData().size(), 2u);

  Await(user->UnlinkAsync(std::string(kSocialNetwork)));
  ASSERT_EQ(user->ProviderData().size(), 1u);
  EXPECT_EQ(user->ProviderData()[0].ProviderId, kDeviceAccount);
  // The lookup from provider account to user has to be cleared along with the user's own list,
  // otherwise the account would stay taken.
  EXPECT_FALSE(identity->FindUserIdByProvider(kSocialNetwork, "fb-1"));

  // The provider was removed a moment ago, so a second unlink has nothing to remove and fails with
  // the default text of its code.
  auto missing = FailureOf<AuthException>(user->UnlinkAsync(std::string(kSocialNetwork)));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->ErrorCode(), AuthError::NoSuchProvider);
  EXPECT_EQ(missing->Message(), id::DefaultAuthErrorMessage(AuthError::NoSuchProvider));

  // The account is free again for another user.
  identity->SignOut();
  auto other = Anonymous().User;
  // Would fail with CredentialAlreadyInUse, as in the linking test, if the unlink had left the
  // account bound to the first user.
  Await(other->LinkWithCredentialAsync(Social("fb-1")));
}

TEST_F(IdentityTest, DeletingTheSignedInUserSignsOutAndLeavesItsObjectFailing) {
  int changes = 0;
  // The handler writes to changes by reference; changes is declared first and so outlives the
  // connection.
  lv::ScopedConnection watch = identity->StateChanged().Add([&] { ++changes; });
  auto user = SignIn(Social("fb-1")).User;
  EXPECT_EQ(changes, 1);
  Await(user->DeleteAsync());
  // Deleting the signed-in user also signs it out, and listeners hear of this once: the count goes
  // from 1 to 2, not to 3.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(identity->CurrentUser(), nullptr);
  EXPECT_TRUE(identity->Users().empty());
  EXPECT_FALSE(identity->FindUserIdByProvider(kSocialNetwork, "fb-1"));

  // The object is still held by the test although its record is gone. All three operations run
  // while the list is built, before the first check, and each has to report UserNotFound rather
  // than bring the user back.
  for (auto code : {FailureOf<AuthException>(user->ReloadAsync()),
                    FailureOf<AuthException>(user->DeleteAsync()),
                    FailureOf<AuthException>(user->LinkWithCredentialAsync(Device("g-1")))}) {
    ASSERT_TRUE(code);
    EXPECT_EQ(code->ErrorCode(), AuthError::UserNotFound);
  }
  // The provider account makes a fresh user.
  EXPECT_TRUE(SignIn(Social("fb-1")).IsNewUser);
}

TEST_F(IdentityTest, ReloadTellsAUserGoneOrDisabledByTheOperators) {
  auto user = Anonymous().User;
  // The reload of an enabled, existing user succeeds, so the failures that follow come from the
  // changes made in between.
  Await(user->ReloadAsync());

  ASSERT_TRUE(identity->SetUserDisabled(user->UserId(), true));
  auto disabled = FailureOf<AuthException>(user->ReloadAsync());
  ASSERT_TRUE(disabled);
  EXPECT_EQ(disabled->ErrorCode(), AuthError::UserDisabled);
  // The number is checked beside the name, so reordering the enum fails a test. Here UserDisabled
  // is 5; further down UserNotFound is 14 and UserTokenExpired is 18.
  EXPECT_EQ(static_cast<int>(disabled->ErrorCode()), 5);
  // Enabled again before the deletion, so that the next failure can only come from the missing
  // record.
  ASSERT_TRUE(identity->SetUserDisabled(user->UserId(), false));

  ASSERT_TRUE(identity->DeleteUserRemotely(user->UserId()));
  auto gone = FailureOf<AuthException>(user->ReloadAsync());
  ASSERT_TRUE(gone);
  EXPECT_EQ(static_cast<int>(gone->ErrorCode()), 14);
  EXPECT_EQ(id::AuthErrorName(gone->ErrorCode()), "UserNotFound");
  // This device still holds the user until it signs out.
  EXPECT_EQ(identity->CurrentUser(), user);
  // False because the record was already removed, even though this device still holds the user as
  // its current one.
  EXPECT_FALSE(identity->DeleteUserRemotely(user->UserId()));
}

TEST_F(IdentityTest, InjectedFaultsHitTheirOperationOnceAndInOrder) {
  // Two faults are queued. An operation takes the first one that fits it and leaves the rest, so
  // the older Reload fault does not block the sign-in and does not get lost either.
  identity->FailNext(id::IdentityOperation::Reload, AuthError::UserTokenExpired);
  identity->FailNext(id::IdentityOperation::Any, AuthError::NetworkRequestFailed,
                     "offline for the test");

  // The Reload fault waits for a reload; the Any fault takes the sign-in.
  auto offline = FailureOf<AuthException>(identity->SignInAnonymouslyAsync());
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->ErrorCode(), AuthError::NetworkRequestFailed);
  EXPECT_EQ(offline->Message(), "offline for the test");
  // A faulted sign-in fails before it makes a user.
  EXPECT_TRUE(identity->Users().empty());

  // Succeeds since the Any fault has been spent; the Reload fault is still waiting and is taken by
  // the next line's reload, after which a second reload works.
  auto user = Anonymous().User;
  auto expired = FailureOf<AuthException>(user->ReloadAsync());
  ASSERT_TRUE(expired);
  EXPECT_EQ(static_cast<int>(expired->ErrorCode()), 18);
  Await(user->ReloadAsync());

  // Queued and then dropped by ClearFaults, so the deletion after it runs without a fault.
  identity->FailNext(id::IdentityOperation::Delete, AuthError::RequiresRecentLogin);
  identity->ClearFaults();
  Await(user->DeleteAsync());
}

TEST_F(IdentityTest, OperationsCompleteAfterTheLatencyAndChangeNothingBefore) {
  // With a latency of 3 frames the task is still open after two ticks and completes on the third.
  // The user appears on that tick too, so a caller cannot see the new state before its task is
  // done.
  identity->SetLatencyFrames(3);
  auto task = identity->SignInAnonymouslyAsync();
  EXPECT_FALSE(task.IsCompleted());
  Ticks(2);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(identity->CurrentUser(), nullptr);
  Tick();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult().User, identity->CurrentUser());
}

TEST_F(IdentityTest, TheStoreKeepsUsersAndTheSignedInUserBetweenRuns) {
  auto user = Anonymous().User;
  Await(user->LinkWithCredentialAsync(Social("fb-1")));
  // A copy, to be compared with what the rebuilt service reads from disk.
  const std::string userId = user->UserId();
  const auto file = identity->StoreFile();
  EXPECT_EQ(file, dataDir.Path() / "identity" / "users.db");
  // Walks the whole folder and not just users.db, so that files SQLite may keep beside the
  // database are held to the same rule: readable and writable by the owner alone.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    struct stat info {};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
  }

  identity.reset();
  identity.emplace(Settings());
  auto restored = identity->CurrentUser();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->UserId(), userId);
  EXPECT_FALSE(restored->IsAnonymous());
  ASSERT_EQ(restored->ProviderData().size(), 1u);
  EXPECT_EQ(identity->FindUserIdByProvider(kSocialNetwork, "fb-1"), userId);

  // A user deleted by the operators stays signed in on this device across runs too.
  identity->DeleteUserRemotely(userId);
  identity.reset();
  identity.emplace(Settings());
  ASSERT_NE(identity->CurrentUser(), nullptr);
  auto gone = FailureOf<AuthException>(identity->CurrentUser()->ReloadAsync());
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->ErrorCode(), AuthError::UserNotFound);
}

// The store writes the row of the user a change is about, not every user's: a new guest in a store
// of many writes one row.
TEST_F(IdentityTest, EachChangeWritesTheRowsOfItsOwnUsersOnly) {
  // These 40 guests are made on the service's side and do not become the current user. If they
  // did, Anonymous() on the next line would return one of them and the final count would be 41,
  // not 42.
  for (int i = 0; i < 40; ++i) identity->ServeSignInAnonymously();
  auto user = Anonymous().User;
  {
    // A second connection, closed at the end of the block so that it holds no lock when the
    // service writes again.
    SQLite::Database db(identity->StoreFile().string(), SQLite::OPEN_READWRITE);
    // The trigger is part of the database file, so it fires for the service's own connection as
    // well. It notes inserts only: the test relies on the store writing its rows with INSERT, and
    // a plain UPDATE would leave no trace here.
    db.exec("CREATE TABLE written (id TEXT NOT NULL);"
            "CREATE TRIGGER note_write AFTER INSERT ON users BEGIN INSERT INTO written VALUES (new.id); END;");
  }
  // Opens a new read-only connection for each call, so it reads what has been committed to the
  // file and not the service's own view of it.
  auto written = [&] {
    std::vector<std::string> ids;
    SQLite::Database db(identity->StoreFile().string(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db, "SELECT id FROM written");
    while (rows.executeStep()) ids.push_back(rows.getColumn(0).getString());
    return ids;
  };
  const std::string guest = identity->ServeSignInAnonymously().user.userId;
  EXPECT_EQ(written(), std::vector<std::string>{guest});
  Await(user->LinkWithCredentialAsync(Social("fb-2")));
  // Linking adds one row written, that of the linked user, though the store holds 42 users by now.
  EXPECT_EQ(written(), (std::vector<std::string>{guest, user->UserId()}));
  Await(user->ReloadAsync());
  identity->SignOut();
  EXPECT_EQ(written().size(), 2u) << "a reload and a sign-out write no user";
  EXPECT_EQ(identity->Users().size(), 42u);
}

// A store of earlier versions (one JSON document) is read once into the new store and kept aside.
TEST_F(IdentityTest, TheStoreFileOfEarlierVersionsIsImportedOnceAndKeptAside) {
  // The fixture has already started a service and with it a new store. That store has to be closed
  // and its folder removed, because the old document is not read once users.db is there.
  identity.reset();
  const auto folder = dataDir.Path() / "identity";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto earlier = folder / "users.json";
  // Two users that differ in each imported property: a plain guest who is also the current user,
  // and a disabled one with a linked account. The different createdAt values would show a mix-up
  // between them.
  lv::engine::File::WriteAllText(
      earlier,
      R"({"format":1,"users":[)"
      R"({"id":"guest-of-an-earlier-run-00001","anonymous":true,"disabled":false,"createdAt":5,"providers":[]},)"
      R"({"id":"linked-user-of-an-earlier-run1","anonymous":false,"disabled":true,"createdAt":6,)"
      R"("providers":[{"providerId":"social-network","userId":"fb-9","displayName":"Malee","email":""}]}],)"
      R"("current":{"id":"guest-of-an-earlier-run-00001","anonymous":true,"providers":[]}})");
  // Has to exist before the service is built, since the import runs and logs inside the
  // constructor.
  lv::test::LogCapture log;
  identity.emplace(Settings());
  EXPECT_TRUE(log.Contains("read into"));
  EXPECT_FALSE(std::filesystem::exists(earlier));
  EXPECT_TRUE(std::filesystem::exists(folder / "users.json.imported"));
  ASSERT_NE(identity->CurrentUser(), nullptr);
  EXPECT_EQ(identity->CurrentUser()->UserId(), "guest-of-an-earlier-run-00001");
  // The user who is not signed in has to come over whole as well, with its disabled flag, creation
  // time and provider lookup.
  const auto linked = identity->FindUser("linked-user-of-an-earlier-run1");
  ASSERT_TRUE(linked);
  EXPECT_TRUE(linked->disabled);
  EXPECT_EQ(linked->createdAt, 6);
  EXPECT_EQ(identity->FindUserIdByProvider(kSocialNetwork, "fb-9"), "linked-user-of-an-earlier-run1");

  // The next start reads the store alone; a file put back beside it is not read again.
  Anonymous();
  identity.reset();
  std::filesystem::copy_file(folder / "users.json.imported", earlier);
  identity.emplace(Settings());
  EXPECT_EQ(identity->Users().size(), 2u);
  EXPECT_EQ(identity->CurrentUser()->UserId(), "guest-of-an-earlier-run-00001");
}

// A store that cannot be read whole is refused with its file named, and left as it is: nothing of
// it is set aside or overwritten in silence.
TEST_F(IdentityTest, ADamagedStoreIsRefusedNamingItsFileAndLeftAsItIs) {
  // Puts one user row and a signed-in user into the store; the case that rewrites a member of an
  // existing row needs a row to work on.
  Anonymous();
  const auto file = identity->StoreFile();
  identity.reset();
  // Kept outside the identity folder, out of reach of the loop below that lists that folder and of
  // the remove_all after it.
  const auto pristine = dataDir.Path() / "pristine.db";
  std::filesystem::copy_file(file, pristine);
  struct Case {
    const char* what;
    const char* sql;  // run on a copy of a good store; null: the file is not a store at all
  };
  // Apart from the first case the file stays a proper SQLite database and only its content is
  // wrong, so opening it succeeds and the fault has to be found while reading the rows and
  // settings.
  const Case cases[] = {
      {"not a store", nullptr},
      {"a row that is not JSON", "INSERT INTO users VALUES ('x', '{not json')"},
      {"a user without an id", R"(INSERT INTO users VALUES ('y', '{"id":"","anonymous":true,"disabled":false,"createdAt":0,"providers":[]}'))"},
      {"a member of another type", R"(UPDATE users SET body = replace(body, '"anonymous":true', '"anonymous":"yes"'))"},
      {"an unknown format", "UPDATE settings SET value = '2' WHERE name = 'format'"},
      {"a signed-in user that is not JSON", "INSERT OR REPLACE INTO settings VALUES ('current', '[')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the good copy, so damage does not add up. The removal is also required
    // by copy_file, which fails when the target exists.
    std::filesystem::remove(file);
    if (c.sql == nullptr) {
      lv::engine::File::WriteAllText(file, "{not a store, and never one}");
    } else {
      std::filesystem::copy_file(pristine, file);
      // Lives only in this block, so the damage is committed and the connection closed before the
      // bytes are read for comparison.
      SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
      db.exec(c.sql);
    }
    const std::string before = lv::engine::File::ReadAllText(file);
    try {
      // When the constructor throws, the optional stays empty, so no service holds the file and
      // the next case can build one again.
      identity.emplace(Settings());
      // Not a fatal failure, so the remaining cases still run.
      ADD_FAILURE() << "the damaged store was taken";
    } catch (const id::IdentityStoreError& e) {
      EXPECT_EQ(e.File(), file);
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    // Compared byte for byte with the damaged content, which shows that the refused start neither
    // repaired nor replaced the file.
    EXPECT_EQ(lv::engine::File::ReadAllText(file), before);
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
    }
  }

  // A damaged store of earlier versions is refused the same way, before anything is imported.
  std::filesystem::remove_all(file.parent_path());
  std::filesystem::create_directories(file.parent_path());
  const auto earlier = file.parent_path() / "users.json";
  // Valid JSON with the known format, but its user has nothing besides an id. The error has to
  // name users.json, the file at fault, and not the new store it would have been read into.
  lv::engine::File::WriteAllText(earlier, R"({"format":1,"users":[{"id":"a"}],"current":null})");
  try {
    identity.emplace(Settings());
    ADD_FAILURE() << "the damaged store of earlier versions was taken";
  } catch (const id::IdentityStoreError& e) {
    EXPECT_EQ(e.File(), earlier);
  }
  EXPECT_TRUE(std::filesystem::exists(earlier));
}

TEST_F(IdentityTest, AStoreThatCannotBeOpenedStopsTheServiceAndIsLeftAlone) {
  auto settings = Settings();
  settings.storeFile = dataDir.Path() / "unreadable";
  // The store path is itself a folder, which cannot be opened as a database. The folder inside it
  // would be missed if the service cleared the path to make room.
  std::filesystem::create_directories(settings.storeFile / "keep");
  identity.reset();
  EXPECT_THROW(identity.emplace(settings), id::IdentityStoreError);
  EXPECT_TRUE(std::filesystem::is_directory(settings.storeFile / "keep"));

  // The temporary stream is closed at the end of this statement, so the file exists before the
  // service tries to use its path as a folder.
  std::ofstream(dataDir.Path() / "blocker") << "a file where the store's folder should be";
  settings.storeFile = dataDir.Path() / "blocker" / "users.db";
  EXPECT_THROW(identity.emplace(settings), id::IdentityStoreError);
}

TEST_F(IdentityTest, AChangeThatCannotBeStoredFailsAndIsNotMade) {
  {
    SQLite::Database db(identity->StoreFile().string(), SQLite::OPEN_READWRITE);
    // Lets everything but inserts into users through, so the failure comes in the middle of a
    // running service with an open store. RAISE(ABORT) makes the statement fail and undoes its
    // changes.
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'the disk is full'); END;");
  }
  lv::test::LogCapture log;
  auto failure = FailureOf<AuthException>(identity->SignInAnonymouslyAsync());
  ASSERT_TRUE(failure);
  // The caller gets the general code, while the reason goes to the log.
  EXPECT_EQ(failure->ErrorCode(), AuthError::Failure);
  EXPECT_TRUE(log.Contains("could not be written"));
  // Memory has to match the disk after a failed write: a guest kept here would vanish at the next
  // start. The rebuilt service below checks the disk's side of this.
  EXPECT_EQ(identity->CurrentUser(), nullptr);
  EXPECT_TRUE(identity->Users().empty());
  identity.reset();
  identity.emplace(Settings());
  EXPECT_TRUE(identity->Users().empty());
  EXPECT_EQ(identity->CurrentUser(), nullptr);
}

// The id token is the identity's proof of a user: it names the user while the token lasts and the
// user is there and enabled, and nothing else passes for one.
TEST_F(IdentityTest, AnIdTokenProvesItsUserWhileTheTokenLastsAndTheUserIsEnabled) {
  identity.reset();
  auto settings = Settings();
  // A key of its own, different from the provider issuer's, and the test's clock in place of the
  // real one so that expiry can be reached by moving now.
  settings.idTokenIssuer = std::make_shared<id::ProviderTokenIssuer>("id-token-test-key", [this] { return now; });
  identity.emplace(settings);
  auto user = Anonymous().User;
  const std::string token = Await(user->GetIdTokenAsync());
  EXPECT_EQ(identity->UserOfIdToken(token), user->UserId());
  EXPECT_EQ(identity->UserOfIdToken(identity->ServeIdToken(user->UserId())), user->UserId());

  id::ProviderTokenIssuer stranger("another-key", [this] { return now; });
  // The forged token names a real user, so knowing a user's id is not enough; the signature has to
  // fit too.
  id::ProviderTokenClaims forged;
  forged.provider = "identity";
  forged.subject = user->UserId();
  EXPECT_EQ(identity->UserOfIdToken(stranger.Issue(forged)), std::nullopt) << "signed with another key";
  // Signed with the provider key and carrying the user's id as its subject, yet a token from a
  // provider says nothing about users of this service.
  EXPECT_EQ(identity->UserOfIdToken(Social(user->UserId()).AccessToken()), std::nullopt) << "a provider's token";
  EXPECT_EQ(identity->UserOfIdToken(""), std::nullopt);

  now += identity->IdTokenLifetimeSec() + 1;
  EXPECT_EQ(identity->UserOfIdToken(token), std::nullopt) << "expired";
  // Issued after the clock was moved, so the refusals that follow are due to the disabled and the
  // deleted user and not to age.
  const std::string fresh = Await(user->GetIdTokenAsync());
  identity->SetUserDisabled(user->UserId(), true);
  EXPECT_EQ(identity->UserOfIdToken(fresh), std::nullopt) << "disabled";
  auto disabled = FailureOf<AuthException>(user->GetIdTokenAsync());
  ASSERT_TRUE(disabled);
  EXPECT_EQ(disabled->ErrorCode(), AuthError::UserDisabled);
  // Enabled again first, so that the last refusals come from the deletion alone.
  identity->SetUserDisabled(user->UserId(), false);
  identity->DeleteUserRemotely(user->UserId());
  EXPECT_EQ(identity->UserOfIdToken(fresh), std::nullopt) << "deleted";
  auto gone = FailureOf<AuthException>(user->GetIdTokenAsync());
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->ErrorCode(), AuthError::UserNotFound);
  // The direct call throws at once, where GetIdTokenAsync reports the same condition through its
  // task.
  EXPECT_THROW(identity->ServeIdToken(user->UserId()), AuthException);
}

// Another process's identity on the same key: its users' tokens prove them where the users are
// not known, while a known user still has to be enabled, and a token of another key proves nobody.
TEST_F(IdentityTest, AnIdTokenOfAnotherProcessOnTheSameKeyProvesAUserThisOneDoesNotKnow) {
  identity.reset();
  auto settings = Settings();
  settings.idTokenIssuer = std::make_shared<id::ProviderTokenIssuer>("shared-key", [this] { return now; });
  identity.emplace(settings);
  const auto known = Anonymous().User;
  const std::string knownToken = Await(known->GetIdTokenAsync());

  // A separate object that shares nothing with the service's issuer but the key text and the
  // clock, as another process would.
  id::ProviderTokenIssuer elsewhere("shared-key", [this] { return now; });
  id::ProviderTokenClaims claims;
  claims.provider = "identity";
  claims.subject = "user-of-another-process";
  claims.expiresAt = now + 600;
  const std::string foreign = elsewhere.Issue(claims);
  EXPECT_EQ(identity->UserOfIdToken(foreign), std::nullopt) << "unknown here, and not asked to take it";
  // The second argument lets a subject pass that is not among the users here. It waives only that
  // lookup: the signature is still checked, and a known user still has to be enabled.
  EXPECT_EQ(identity->UserOfIdToken(foreign, true), "user-of-another-process");
  id::ProviderTokenIssuer stranger("another-key", [this] { return now; });
  EXPECT_EQ(identity->UserOfIdToken(stranger.Issue(claims), true), std::nullopt) << "signed with another key";

  EXPECT_EQ(identity->UserOfIdToken(knownToken, true), known->UserId());
  identity->SetUserDisabled(known->UserId(), true);
  EXPECT_EQ(identity->UserOfIdToken(knownToken, true), std::nullopt) << "known and disabled";
}

TEST_F(IdentityTest, NoLogLineOrErrorTextCarriesAUserIdOrAToken) {
  // Opened before the first operation, so that the lines of each step are captured.
  lv::test::LogCapture log;
  std::vector<std::string> secrets;
  auto credential = Social("fb-1");
  secrets.push_back(credential.AccessToken());
  auto user = Anonymous().User;
  secrets.push_back(user->UserId());
  std::vector<std::string> errors;
  // Skips operations that did not fail; the count of three below makes sure that none was skipped
  // and there is text to search.
  auto keep = [&](std::optional<AuthException> e) {
    if (e) errors.push_back(e->Message());
  };
  Await(user->LinkWithCredentialAsync(credential));
  identity->SignOut();
  auto other = Anonymous().User;
  secrets.push_back(other->UserId());
  keep(FailureOf<AuthException>(other->LinkWithCredentialAsync(credential)));
  // The altered token contains the real one as its beginning, so a message that quoted the refused
  // token would be caught by the search.
  keep(FailureOf<AuthException>(identity->SignInWithCredentialAsync(
      id::SocialNetworkAuthProvider::GetCredential(credential.AccessToken() + "x"))));
  identity->DeleteUserRemotely(other->UserId());
  keep(FailureOf<AuthException>(other->ReloadAsync()));
  ASSERT_EQ(errors.size(), 3u);

  for (const auto& secret : secrets) {
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    for (const auto& text : errors) EXPECT_EQ(text.find(secret), std::string::npos) << text;
  }
  // A fingerprint can stand for a user in a log: the same id gives the same text, two users give
  // different ones, and the id cannot be read from it.
  const std::string fingerprint = id::UserIdFingerprint(user->UserId());
  EXPECT_EQ(fingerprint, id::UserIdFingerprint(user->UserId()));
  EXPECT_EQ(fingerprint.find(user->UserId()), std::string::npos);
  EXPECT_NE(fingerprint, id::UserIdFingerprint(other->UserId()));
  EXPECT_EQ(id::UserIdFingerprint(""), "uid#none");
}

TEST_F(IdentityTest, AUserObjectOutlivingItsServiceFailsCleanly) {
  auto user = Anonymous().User;
  // The user object is held by the test and lives on. Its calls have to notice that the service is
  // gone and fail through the task, not reach into a destroyed object.
  identity.reset();
  auto failure = FailureOf<AuthException>(user->ReloadAsync());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->ErrorCode(), AuthError::Failure);
}

TEST(ProviderTokenTest, TamperedOrMalformedTokensAreRefusedWithAReason) {
  std::int64_t now = 100;
  // The last argument is the lifetime in seconds. The claims leave their times unset, so the
  // issuer fills them in: issued at 100, valid to 160.
  id::ProviderTokenIssuer issuer(
      "key", [&] { return now; }, 60);
  id::ProviderTokenClaims claims;
  claims.provider = "social-network";
  claims.subject = "fb-1";
  claims.nonce = "abc";
  const std::string token = issuer.Issue(claims);
  std::string reason;
  auto read = issuer.Verify(token, reason);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->subject, "fb-1");
  EXPECT_EQ(read->nonce, "abc");
  EXPECT_EQ(read->issuedAt, 100);
  EXPECT_EQ(read->expiresAt, 160);

  std::string flipped = token;
  // Changes a single bit behind the first dot, which leaves the shape of the token intact, so only
  // the signature can show the difference.
  flipped[flipped.find('.') + 3] ^= 1;  // a payload byte
  for (const std::string& bad :
       {flipped, std::string("nodots"), std::string("a.b"), token + "x", std::string()}) {
    // Cleared on each round, so that a reason left from the previous token cannot pass for this
    // one's.
    reason.clear();
    EXPECT_FALSE(issuer.Verify(bad, reason)) << bad;
    EXPECT_FALSE(reason.empty());
    // A reason may end up in a log, so it must not quote a token that is still good.
    EXPECT_EQ(reason.find(token), std::string::npos);
  }
  // The first second past the expiry of 160. The token is otherwise intact, so the reason has to
  // name the expiry and nothing else.
  now = 161;
  EXPECT_FALSE(issuer.Verify(token, reason));
  EXPECT_EQ(reason, "the token has expired");

  // Claims without a provider and a subject name nobody, so the issuer refuses to sign them at
  // all.
  EXPECT_THROW(issuer.Issue(id::ProviderTokenClaims{}), std::invalid_argument);
  // Pins the exact text of the hash, because a platform token carries it as its nonce and any
  // other spelling would no longer match.
  EXPECT_EQ(id::NonceHash("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
