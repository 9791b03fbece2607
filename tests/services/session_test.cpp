// Sessions as the client keeps them: expiry tests to the second, and rebuilding from saved tokens.
#include <gtest/gtest.h>

#include <string>

#include "local_server_fixture.hpp"
#include "services/gameserver/records.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

TEST(GameServerSession, ExpiryIsStrictlyAfterTheExpirySecond) {
  Session s;
  s.ExpireTime = 1000;
  s.RefreshExpireTime = 2000;
  EXPECT_FALSE(s.HasExpired(999));
  EXPECT_FALSE(s.HasExpired(1000));
  EXPECT_TRUE(s.HasExpired(1001));
  EXPECT_FALSE(s.HasRefreshExpired(2000));
  EXPECT_TRUE(s.HasRefreshExpired(2001));
  Session noRefresh;  // refresh expiry 0: any present time is past it
  EXPECT_TRUE(noRefresh.HasRefreshExpired(1));
}

TEST(GameServerSession, IsoTimesAreUtcWithZ) {
  EXPECT_EQ(ToIsoTime(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(ToIsoTime(1'700'000'000), "2023-11-14T22:13:20Z");
  EXPECT_EQ(ToIsoTime(951'782'400), "2000-02-29T00:00:00Z");
  EXPECT_EQ(ToIsoTime(-1), "1969-12-31T23:59:59Z");
}

TEST_F(LocalServerTest, RestoreRebuildsTheSessionFromItsTokens) {
  auto original = server.AuthenticateCustom("firebase-uid-1", "Ann", true, {{"lang", "th"}});
  auto restored = Session::Restore(original.AuthToken, original.RefreshToken);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->UserId, original.UserId);
  EXPECT_EQ(restored->Username, "Ann");
  EXPECT_EQ(restored->Vars, (SessionVars{{"lang", "th"}}));
  EXPECT_EQ(restored->ExpireTime, now + 3600);
  EXPECT_EQ(restored->RefreshExpireTime, now + 30 * 24 * 3600);
  EXPECT_EQ(restored->AuthToken, original.AuthToken);
  EXPECT_EQ(restored->RefreshToken, original.RefreshToken);
  // A restored session is as good as the original for the server.
  EXPECT_EQ(server.GetAccount(*restored).User.Username, "Ann");

  auto authOnly = Session::Restore(original.AuthToken, "");
  ASSERT_TRUE(authOnly.has_value());
  EXPECT_EQ(authOnly->RefreshExpireTime, 0);
  EXPECT_TRUE(authOnly->HasRefreshExpired(now));
}

TEST_F(LocalServerTest, RestoreRefusesTokensThatDoNotDecode) {
  auto s = SignIn("firebase-uid-1");
  auto dot = s.AuthToken.find('.');
  const std::string bad[] = {
      "",
      "not-a-token",
      "a.b",
      "a.b.c.d",
      s.AuthToken.substr(0, dot) + ".!!!." + "sig",
      // base64url of "[1,2]": JSON, but not an object
      s.AuthToken.substr(0, dot) + ".WzEsMl0.sig",
      // base64url of {"uid":"x","usn":"y"}: no expiry
      s.AuthToken.substr(0, dot) + ".eyJ1aWQiOiJ4IiwidXNuIjoieSJ9.sig",
  };
  for (auto& token : bad) {
    EXPECT_FALSE(Session::Restore(token, s.RefreshToken).has_value()) << token;
    EXPECT_FALSE(Session::Restore(s.AuthToken, token.empty() ? "x" : token).has_value()) << token;
  }
}

}  // namespace
