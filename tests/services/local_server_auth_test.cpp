// LocalServer accounts and sessions: sign-in and creation, unique names, linked ids, token
// lifetimes on the settable clock, revocation, refresh, bans and account updates.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "local_server_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::CatchAs;
using lv::test::LocalServerTest;

// The first call creates the account and the later ones find it by the same custom id. A second
// sign-in issues a new token but leaves the user id and the name as they were.
TEST_F(LocalServerTest, AuthenticateCreatesOnceThenSignsInTheSameAccount) {
  auto first = server.AuthenticateCustom("firebase-uid-1", "Ann", true, {});
  EXPECT_TRUE(first.Created);
  EXPECT_EQ(first.Username, "Ann");
  // The session is issued with the fixture's default auth lifetime of 3600 seconds, counted from
  // the clock at sign-in.
  EXPECT_EQ(first.ExpireTime, now + 3600);

  // Moving the clock here keeps the creation time checked below tied to the first sign-in: ten
  // seconds later it would read 22:13:30.
  now += 10;
  // The name given on a later sign-in does not rename the account.
  auto second = server.AuthenticateCustom("firebase-uid-1", "Other", true, {});
  EXPECT_FALSE(second.Created);
  EXPECT_EQ(second.UserId, first.UserId);
  EXPECT_EQ(second.Username, "Ann");
  EXPECT_NE(second.AuthToken, first.AuthToken);

  // Neither a name nor leave to create is given, so this succeeds only because the account already
  // exists.
  auto third = server.AuthenticateCustom("firebase-uid-1", std::nullopt, false, {});
  EXPECT_EQ(third.UserId, first.UserId);

  auto account = server.GetAccount(third);
  EXPECT_EQ(account.CustomId, "firebase-uid-1");
  EXPECT_EQ(account.User.Id, first.UserId);
  EXPECT_EQ(account.User.CreateTime, "2023-11-14T22:13:20Z");
  EXPECT_EQ(account.Wallet, "{}");
  EXPECT_EQ(account.User.Metadata, "{}");
}

// Without leave to create, custom and device ids fail alike, and the lookup after them shows that
// the refused sign-in did not leave an account behind.
TEST_F(LocalServerTest, UnknownIdWithoutCreateIsNotFound) {
  ExpectApiError([&] { server.AuthenticateCustom("never-seen", std::nullopt, false, {}); },
                 GrpcCode::NotFound, "User account not found.");
  ExpectApiError([&] { server.AuthenticateDevice("never-seen-device", std::nullopt, false, {}); },
                 GrpcCode::NotFound, "User account not found.");
  EXPECT_FALSE(server.AdminFindUserByCustomId("never-seen").has_value());
}

// Both kinds of id have a length range: 5 characters are too few for a custom id, 9 for a device
// id, and 129 too many for either. The create flag is true throughout, so a refusal can't be
// blamed on a missing account.
TEST_F(LocalServerTest, IdsOfTheWrongLengthAreRefused) {
  const struct {
    bool device;
    std::string id;
  } cases[] = {{false, ""},
               {false, "12345"},
               {false, std::string(129, 'x')},
               {true, "123456789"},
               {true, std::string(129, 'x')}};
  for (auto& c : cases) {
    // The length identifies the failing case in the output, where printing an id of 129 characters
    // would only add noise.
    SCOPED_TRACE(c.id.size());
    // The expected text is matched as a part of the message, since a custom id that is too short
    // is reported as "Custom ID invalid".
    ExpectApiError(
        [&] {
          c.device ? server.AuthenticateDevice(c.id, std::nullopt, true, {})
                   : server.AuthenticateCustom(c.id, std::nullopt, true, {});
        },
        GrpcCode::InvalidArgument, "ID invalid");
  }
}

TEST_F(LocalServerTest, UsernamesAreUniqueAndGeneratedWhenNotGiven) {
  SignIn("firebase-uid-1", "Ann");
  // The classifier matches "name is already in use" in the API error's message.
  ExpectApiError([&] { SignIn("firebase-uid-2", "Ann"); }, GrpcCode::AlreadyExists,
                 "name is already in use");
  // The failed creation left no account behind.
  EXPECT_FALSE(server.AdminFindUserByCustomId("firebase-uid-2").has_value());

  // The set collapses duplicates, so five entries after five sign-ins prove that the generated
  // names differ from each other.
  std::set<std::string> names;
  for (int i = 0; i < 5; ++i) {
    auto s = SignIn("generated-" + std::to_string(i));
    EXPECT_EQ(s.Username.size(), 10u);
    names.insert(s.Username);
  }
  EXPECT_EQ(names.size(), 5u);

  // A line break inside the name is refused as an invalid argument, which is a different failure
  // from a name already taken.
  ExpectApiError([&] { SignIn("firebase-uid-3", std::string("bad\nname")); },
                 GrpcCode::InvalidArgument, "Username invalid");
}

TEST_F(LocalServerTest, UpdateAccountChangesOnlyTheGivenFieldsAndKeepsNamesUnique) {
  auto ann = SignIn("firebase-uid-1", "Ann");
  auto bob = SignIn("firebase-uid-2", "Bob");
  // Fields left out of the designated initializer stay unset, and unset means unchanged. The next
  // call gives only a location, so the name, display name and language written here must still be
  // there afterwards.
  server.UpdateAccount(ann, {.Username = "Annie", .DisplayName = "Annie", .LangTag = "th"});
  server.UpdateAccount(ann, {.Location = "Bangkok"});
  auto user = server.GetAccount(ann).User;
  EXPECT_EQ(user.Username, "Annie");
  EXPECT_EQ(user.DisplayName, "Annie");
  EXPECT_EQ(user.LangTag, "th");
  EXPECT_EQ(user.Location, "Bangkok");

  // Bob's refused rename must not have taken effect, and Ann's rename must have released her old
  // name, or the update that follows would fail as well.
  ExpectApiError([&] { server.UpdateAccount(bob, {.Username = "Annie"}); }, GrpcCode::AlreadyExists,
                 "name is already in use");
  // The old name is free again and the new one is found by name.
  server.UpdateAccount(bob, {.Username = "Ann"});
  // Results follow the order of the names asked for: "Ann" now finds Bob's account, "Annie" finds
  // Ann's, and "Nobody" is left out without an error, which leaves two.
  auto found = server.GetUsers(ann, {}, {"Ann", "Annie", "Nobody"}, {});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Id, bob.UserId);
  EXPECT_EQ(found[1].Id, ann.UserId);
}

// With T as the sign-in time, the auth token works up to and including T+60 and the refresh token
// outlives it until T+600. The test walks the clock over both limits.
TEST_F(LocalServerTest, AuthTokenExpiresOnTheClockAndRefreshRenewsIt) {
  // The lifetimes are set before the sign-in because the session's two expiry times are worked out
  // when it is issued.
  server.SetTokenLifetimes(60, 600);
  auto s = SignIn("firebase-uid-1");
  EXPECT_EQ(s.ExpireTime, now + 60);
  EXPECT_EQ(s.RefreshExpireTime, now + 600);

  now += 60;  // the expiry second itself is still valid
  EXPECT_NO_THROW(server.GetAccount(s));
  now += 1;
  // The session's own expiry check has to agree with the server's, otherwise a client would keep
  // sending a token that is already refused.
  EXPECT_TRUE(s.HasExpired(now));
  ExpectApiError([&] { server.GetAccount(s); }, GrpcCode::Unauthenticated, "Auth token invalid");

  // At T+61 the auth token is dead but the refresh token is not, so a refresh still works. The new
  // auth token runs from the moment of the refresh, to T+121, not from the first sign-in.
  auto renewed = server.SessionRefresh(s, {});
  EXPECT_EQ(renewed.UserId, s.UserId);
  EXPECT_EQ(renewed.ExpireTime, now + 60);
  EXPECT_NO_THROW(server.GetAccount(renewed));

  // The clock is now at T+661, past the T+600 limit of the original refresh token, and using that
  // token earlier did not extend it.
  now += 600;
  ExpectApiError([&] { server.SessionRefresh(s, {}); }, GrpcCode::Unauthenticated,
                 "Refresh token invalid or expired");
}

// Zero and negative lifetimes are refused both by the constructor's settings and by the setter, so
// neither way in can produce sessions that are born expired.
TEST(LocalServerSettings, TokenLifetimesMustBePositive) {
  EXPECT_THROW(LocalServer({.authTokenLifetimeSec = 0}), std::invalid_argument);
  LocalServer server;
  // The auth lifetime of 60 is valid, which leaves the refresh lifetime of -1 as the only reason
  // to throw.
  EXPECT_THROW(server.SetTokenLifetimes(60, -1), std::invalid_argument);
}

// Revocation works per session, not per account: both tokens of the session logged out stop at
// once, while a second session of the same user carries on.
TEST_F(LocalServerTest, LogoutRevokesBothTokens) {
  auto s = SignIn("firebase-uid-1");
  auto other = SignIn("firebase-uid-1");  // a second session of the same account
  server.SessionLogout(s);
  ExpectApiError([&] { server.GetAccount(s); }, GrpcCode::Unauthenticated, "Auth token invalid");
  ExpectApiError([&] { server.SessionRefresh(s, {}); }, GrpcCode::Unauthenticated,
                 "Refresh token invalid or expired");
  EXPECT_NO_THROW(server.GetAccount(other));
}

// Each part changes one thing about a genuine session and expects the server to notice, or, for
// the plain user id field at the end, to ignore it.
TEST_F(LocalServerTest, ForgedOrSwappedTokensAreRefused) {
  auto s = SignIn("firebase-uid-1");
  auto victim = SignIn("firebase-uid-2");
  // The payload of another user's token under this token's signature.
  auto first = s.AuthToken.find('.'), last = s.AuthToken.rfind('.');
  // The middle piece keeps its leading dot and drops the last one, and the tail taken from the
  // first token brings its own. From "a.b.c" and "d.e.f" this builds "a.e.c", a well-formed token
  // whose signature does not fit its payload.
  auto vFirst = victim.AuthToken.find('.'), vLast = victim.AuthToken.rfind('.');
  Session forged = s;
  forged.AuthToken = s.AuthToken.substr(0, first) +
                     victim.AuthToken.substr(vFirst, vLast - vFirst) + s.AuthToken.substr(last);
  ExpectApiError([&] { server.GetAccount(forged); }, GrpcCode::Unauthenticated,
                 "Auth token invalid");

  Session swapped = s;
  swapped.AuthToken = s.RefreshToken;  // a refresh token is not an auth token
  ExpectApiError([&] { server.GetAccount(swapped); }, GrpcCode::Unauthenticated,
                 "Auth token invalid");
  // Starting again from the genuine session makes the refresh token the only wrong field for the
  // next call.
  swapped = s;
  swapped.RefreshToken = s.AuthToken;
  ExpectApiError([&] { server.SessionRefresh(swapped, {}); }, GrpcCode::Unauthenticated,
                 "Refresh token invalid or expired");

  // A token of another server (another signing key) means nothing here.
  LocalServer elsewhere;
  // The custom id is the same as on the first server, so the refusal can't come from an unknown
  // name; the token itself has to be rejected.
  auto foreign = elsewhere.AuthenticateCustom("firebase-uid-1", std::nullopt, true, {});
  ExpectApiError([&] { server.GetAccount(foreign); }, GrpcCode::Unauthenticated,
                 "Auth token invalid");

  // The server believes the token, not the session's other fields.
  Session lying = s;
  // The answer is the account named in the token, so editing the user id of a session gives no
  // access to someone else's account.
  lying.UserId = victim.UserId;
  EXPECT_EQ(server.GetAccount(lying).User.Id, s.UserId);
}

// Collects the full text of several failures, inner ones included, and searches them for the
// tokens that were passed in. Such texts tend to end up in logs.
TEST_F(LocalServerTest, NoFailureTextCarriesAToken) {
  auto s = SignIn("firebase-uid-1");
  server.SessionLogout(s);
  Session bad = s;
  auto texts = std::vector<std::string>{};
  // The unary plus turns each captureless lambda into a plain function pointer. Every lambda has a
  // type of its own, so without it the braced list would have no common element type and the loop
  // would not compile.
  for (auto call :
       {+[](LocalServer&sv, const Session&se) { sv.GetAccount(se); },
        +[](LocalServer&sv, const Session&se) { sv.SessionRefresh(se, {}); },
        +[](LocalServer&sv, const Session&se) { sv.GetUsers(se, {se.AuthToken}, {}, {}); }}) {
    try {
      call(server, bad);
    } catch (const Exception& e) {
      texts.push_back(e.FullText());
    }
  }
  // A valid caller passing a token as a user id gets no echo of it either.
  auto live = SignIn("firebase-uid-2");
  try {
    server.GetUsers(live, {live.AuthToken}, {}, {});
  } catch (const Exception& e) {
    texts.push_back(e.FullText());
    EXPECT_NE(e.Message().find("is not a valid system ID"), std::string::npos);
  }
  // Three calls on the revoked session and one on the live one must each have thrown. A call that
  // succeeded would add no text, and the search below would then pass without having checked it.
  ASSERT_EQ(texts.size(), 4u);
  for (auto& t : texts) {
    EXPECT_EQ(t.find(s.AuthToken), std::string::npos) << t;
    EXPECT_EQ(t.find(s.RefreshToken), std::string::npos) << t;
    EXPECT_EQ(t.find(live.AuthToken), std::string::npos) << t;
  }
}

// An account holds one custom id, which linking replaces, and a list of device ids, which linking
// adds to. Any id currently linked signs in to the same user.
TEST_F(LocalServerTest, LinkedIdsSignInToTheSameAccount) {
  auto s = SignIn("firebase-uid-old");
  server.LinkDevice(s, "device-0000000001");
  server.LinkCustom(s, "firebase-uid-new");  // replaces the custom id
  auto byDevice = server.AuthenticateDevice("device-0000000001", std::nullopt, false, {});
  auto byNew = server.AuthenticateCustom("firebase-uid-new", std::nullopt, false, {});
  EXPECT_EQ(byDevice.UserId, s.UserId);
  EXPECT_EQ(byNew.UserId, s.UserId);
  // The replaced custom id is forgotten altogether: it neither signs in nor points to the old
  // account.
  ExpectApiError([&] { server.AuthenticateCustom("firebase-uid-old", std::nullopt, false, {}); },
                 GrpcCode::NotFound, "User account not found.");

  auto account = server.GetAccount(s);
  EXPECT_EQ(account.CustomId, "firebase-uid-new");
  EXPECT_EQ(account.DeviceIds, std::vector<std::string>{"device-0000000001"});

  // Another account cannot take a linked id.
  auto other = SignIn("firebase-uid-other");
  ExpectApiError([&] { server.LinkCustom(other, "firebase-uid-new"); }, GrpcCode::AlreadyExists,
                 "already in use");
  ExpectApiError([&] { server.LinkDevice(other, "device-0000000001"); }, GrpcCode::AlreadyExists,
                 "already in use");

  // The order matters: once the custom id is gone, the device id is the last way to sign in, and
  // that is what makes the next unlink fail.
  server.UnlinkCustom(s, "firebase-uid-new");
  // The device id is now the account's only identity: it stays.
  ExpectApiError([&] { server.UnlinkDevice(s, "device-0000000001"); }, GrpcCode::FailedPrecondition,
                 "last identity");
  // Nobody holds the old custom id since it was replaced, and unlinking an id that is not the
  // caller's own is reported as missing, not silently accepted.
  ExpectApiError([&] { server.UnlinkCustom(other, "firebase-uid-old"); }, GrpcCode::NotFound,
                 "not linked");
}

// With an id check (the world's) a custom id signs in or is linked only with a credential the check
// takes as its proof, and a device id only when it takes one without: the refusal comes before the
// account is looked up (a stranger learns not even whether it exists) and changes nothing.
TEST_F(LocalServerTest, AnIdCheckTakesOnlyTheIdsItsCredentialsProve) {
  // The owner and its device id are set up before the check is installed, because the check below
  // turns down every device id and would refuse the link.
  auto owner = SignIn("identity-user-owner");
  server.LinkDevice(owner, "device-of-the-owner-1");
  std::vector<std::string> asked;
  // Accepts a custom id only with the exact text "proof-of-" followed by that id. It also records
  // every question, so the test can later tell that the check was consulted. The list is captured
  // by reference, and the check is removed before the test ends.
  server.SetIdCheck([&asked](bool device, const std::string& id, const std::string& credential) {
    asked.push_back((device ? "device " : "custom ") + id);
    return !device && credential == "proof-of-" + id;
  });
  const std::string kRefused = "Custom ID credential invalid.";
  server.ClearRequestLog();
  // No proof, the proof of another id, and the right proof with a trailing space: the last shows
  // that the credential reaches the check untrimmed.
  for (const char* credential : {"", "proof-of-identity-user-other", "proof-of-identity-user-owner "}) {
    SCOPED_TRACE(credential);
    ExpectApiError([&] { server.AuthenticateCustom("identity-user-owner", std::nullopt, false, {}, credential); },
                   GrpcCode::Unauthenticated, kRefused);
    // Creation is allowed here, so a missing check would make a new account. The unknown id gets
    // the same code and text as the existing one above, which gives away nothing about either.
    ExpectApiError([&] { server.AuthenticateCustom("identity-user-nobody", std::nullopt, true, {}, credential); },
                   GrpcCode::Unauthenticated, kRefused);
  }
  EXPECT_FALSE(server.AdminFindUserByCustomId("identity-user-nobody").has_value()) << "no account was made";
  ExpectApiError([&] { server.AuthenticateDevice("device-of-the-owner-1", std::nullopt, false, {}); },
                 GrpcCode::Unauthenticated, "Device ID not accepted.");
  // A malformed id is still told as such, before the check.
  ExpectApiError([&] { server.AuthenticateCustom("short", std::nullopt, false, {}, "proof-of-short"); },
                 GrpcCode::InvalidArgument, "Custom ID invalid");

  // Only now does the owner's id come with its exact proof, and it leads to the account that
  // existed before the check.
  auto proven = server.AuthenticateCustom("identity-user-owner", std::nullopt, false, {}, "proof-of-identity-user-owner");
  EXPECT_EQ(proven.UserId, owner.UserId);
  // The credential is a secret: the request log keeps the id and never the proof.
  for (const auto& entry : server.RequestLog()) {
    EXPECT_EQ(entry.payload.find("proof-of"), std::string::npos) << entry.payload;
  }

  // A link takes an id its caller proves, and no device id at all.
  auto other = server.AuthenticateCustom("identity-user-other", std::nullopt, true, {}, "proof-of-identity-user-other");
  ExpectApiError([&] { server.LinkCustom(other, "identity-user-unlinked"); }, GrpcCode::Unauthenticated, kRefused);
  // The credential is valid for the caller's present id but not for the id being linked; the proof
  // has to match the new id.
  ExpectApiError([&] { server.LinkCustom(other, "identity-user-unlinked", "proof-of-identity-user-other"); },
                 GrpcCode::Unauthenticated, kRefused);
  ExpectApiError([&] { server.LinkDevice(other, "device-of-the-other-1"); }, GrpcCode::Unauthenticated,
                 "Device ID not accepted.");
  EXPECT_FALSE(server.AdminFindUserByCustomId("identity-user-unlinked").has_value());
  server.LinkCustom(other, "identity-user-unlinked", "proof-of-identity-user-unlinked");
  EXPECT_EQ(server.AdminFindUserByCustomId("identity-user-unlinked"), other.UserId);
  // The device sign-in was refused because the check said no, not because the server skips the
  // check for devices.
  EXPECT_NE(std::find(asked.begin(), asked.end(), "device device-of-the-owner-1"), asked.end());

  // Without a check an id is its own proof again.
  server.SetIdCheck(nullptr);
  EXPECT_EQ(server.AuthenticateDevice("device-of-the-owner-1", std::nullopt, false, {}).UserId, owner.UserId);
}

// A ban shows in two ways: a new sign-in is told of it, while a token already issued just stops
// working, with the same text as any invalid token.
TEST_F(LocalServerTest, BannedAccountCannotSignInAndItsTokensStop) {
  auto s = SignIn("firebase-uid-1");
  server.AdminSetBanned(s.UserId, true);
  ExpectApiError([&] { SignIn("firebase-uid-1"); }, GrpcCode::PermissionDenied,
                 "User account banned.");
  ExpectApiError([&] { server.GetAccount(s); }, GrpcCode::Unauthenticated, "Auth token invalid");
  EXPECT_FALSE(server.AdminGetAccount(s.UserId)->DisableTime.empty());
  server.AdminSetBanned(s.UserId, false);
  // The old token works again without a new sign-in, so a ban suspends tokens and does not revoke
  // them, unlike a logout.
  EXPECT_NO_THROW(server.GetAccount(s));
}

// A token the server has checked before is checked again at every call for what may end it: its
// expiry, its revocation and its account's ban.
TEST_F(LocalServerTest, ATokenInUseStopsOnceExpiredRevokedOrItsAccountBanned) {
  // Pairs a name for the failure output with the action that ends a session already in use.
  struct Case {
    const char* name;
    std::function<void(const Session&)> end;
  };
  // The expiry case leaves the clock moved forward. The later cases are unaffected, because each
  // signs in afterwards and gets a lifetime counted from the new time.
  const std::vector<Case> cases = {
      {"expired", [this](const Session& s) { now = s.ExpireTime + 1; }},
      {"revoked", [this](const Session& s) { server.SessionLogout(s); }},
      {"banned", [this](const Session& s) { server.AdminSetBanned(s.UserId, true); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A fresh id for each case keeps one case's ban or logout away from the next.
    const Session s = SignIn("firebase-uid-inuse-" + std::to_string(++n));
    // Repeated successful calls give the server the chance to remember the token as good before
    // its end comes.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(server.GetAccount(s)) << c.name;
    c.end(s);
    ExpectApiError([&] { server.GetAccount(s); }, GrpcCode::Unauthenticated, "Auth token invalid");
    // Asking twice shows that the refusal lasts and that a failed check does not put the token
    // back in use.
    ExpectApiError([&] { server.GetAccount(s); }, GrpcCode::Unauthenticated, "Auth token invalid");
  }
}

TEST_F(LocalServerTest, WalletAndMetadataAreServerWrittenJsonObjects) {
  auto s = SignIn("firebase-uid-1");
  server.AdminSetWallet(s.UserId, R"({"Gold":10,"Moon":2})");
  server.AdminSetMetadata(s.UserId, R"({"title":"Mayor"})");
  auto account = server.GetAccount(s);
  EXPECT_EQ(account.Wallet, R"({"Gold":10,"Moon":2})");
  EXPECT_EQ(account.User.Metadata, R"({"title":"Mayor"})");
  // Empty text, an array, a number and broken JSON are all refused; parsing as JSON is not enough,
  // the top level has to be an object.
  for (auto bad : {"", "[1]", "12", "{broken"}) {
    ExpectApiError([&] { server.AdminSetWallet(s.UserId, bad); }, GrpcCode::InvalidArgument,
                   "must be a JSON object");
  }
  // The refused writes left the earlier wallet in place.
  EXPECT_EQ(server.GetAccount(s).Wallet, R"({"Gold":10,"Moon":2})");
  // This id is well formed but belongs to no account, so the failure is a missing account and not
  // a malformed id.
  ExpectApiError([&] { server.AdminSetWallet("1b4e28ba-2fa1-11d2-883f-0016d3cca427", "{}"); },
                 GrpcCode::NotFound, "User account not found.");
  // Written from a JSON object, the metadata and an object are that object's text.
  const boost::json::object shown{{"title", "Mayor \"of\" Lumaville"}, {"level", 3}};
  server.AdminSetMetadata(s.UserId, JsonObjectText(shown));
  EXPECT_EQ(server.GetAccount(s).User.Metadata, boost::json::serialize(shown));
  StorageObjectWrite record;
  record.Collection = "game";
  record.Key = "record";
  const StorageObjectAck ack = server.AdminWriteStorage(s.UserId, record, JsonObjectText(shown));
  const auto stored = server.ReadStorageObjects(s, {{"game", "record", s.UserId}});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Value, boost::json::serialize(shown));
  // The version in the write's answer is the one a later read reports, so a caller can hold on to
  // it without reading again.
  EXPECT_EQ(stored[0].Version, ack.Version);
  ExpectApiError([&] { server.AdminSetMetadata("1b4e28ba-2fa1-11d2-883f-0016d3cca427", JsonObjectText(shown)); },
                 GrpcCode::NotFound, "User account not found.");
}

TEST_F(LocalServerTest, GetUsersLeavesUnknownOnesOutAndRefusesMalformedIds) {
  auto ann = SignIn("firebase-uid-1", "Ann");
  auto bob = SignIn("firebase-uid-2", "Bob");
  // Bob is asked for twice by id and once by name but returned once. Matches by id come before
  // matches by name, hence Bob first and Ann second, and the unknown id is dropped.
  auto users = server.GetUsers(
      ann, {bob.UserId, "1b4e28ba-2fa1-11d2-883f-0016d3cca427", bob.UserId}, {"Ann", "Bob"}, {});
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].Username, "Bob");
  EXPECT_EQ(users[1].Username, "Ann");
  EXPECT_TRUE(server.GetUsers(ann, {"1b4e28ba-2fa1-11d2-883f-0016d3cca427"}, {}, {}).empty());
  // Unlike an unknown id, a malformed one fails the whole request, and the message quotes it.
  ExpectApiError([&] { server.GetUsers(ann, {"abc"}, {}, {}); }, GrpcCode::InvalidArgument,
                 "ID 'abc' is not a valid system ID.");
}

}  // namespace

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

// The handler runs after each successful sign-in, by custom or device id, and is told whether the
// account is new. It has finished by the time the call returns, as the list is read without any
// waiting.
TEST_F(LocalServerTest, TheSignInHandlerHearsEverySignInAndMayCallTheServer) {
  std::vector<std::pair<std::string, bool>> heard;
  server.SetSignInHandler([&](const std::string& userId, bool created) {
    heard.emplace_back(userId, created);
    // Outside the server's lock: the handler sets the new account up.
    if (created) server.AdminSetWallet(userId, R"({"gold":5})");
  });
  const Session first = server.AuthenticateCustom("firebase-uid-1", std::nullopt, true, {});
  const Session second = server.AuthenticateDevice("device-id-000001", std::nullopt, true, {});
  server.AuthenticateCustom("firebase-uid-1", std::nullopt, false, {});
  // Stops the test here if a sign-in went unheard, since the lines below index into the list.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], std::make_pair(first.UserId, true));
  EXPECT_EQ(heard[1], std::make_pair(second.UserId, true));
  EXPECT_EQ(heard[2], std::make_pair(first.UserId, false));
  EXPECT_EQ(server.GetAccount(first).Wallet, R"({"gold":5})");
  // A refused sign-in is not heard.
  EXPECT_ANY_THROW(server.AuthenticateCustom("firebase-uid-2", std::nullopt, false, {}));
  EXPECT_EQ(heard.size(), 3u);
}

// An exception from the handler is swallowed: the caller still gets a working session for the
// account just created.
TEST_F(LocalServerTest, AFailingSignInHandlerLeavesTheSignInStanding) {
  server.SetSignInHandler([](const std::string&, bool) { throw std::runtime_error("set-up failed"); });
  const Session session = server.AuthenticateCustom("firebase-uid-1", std::nullopt, true, {});
  EXPECT_TRUE(session.Created);
  EXPECT_EQ(server.GetAccount(session).User.Id, session.UserId);
  // A null handler removes the current one, and signing in works without any.
  server.SetSignInHandler(nullptr);
  EXPECT_NO_THROW(server.AuthenticateCustom("firebase-uid-1", std::nullopt, false, {}));
}

}  // namespace
