// The notifications the world sends one player without a mail: a popularity vote received names
// the voter, and the operator's kick and soft ban reach an account's open sockets (an unknown
// account gets nothing).
#include <gtest/gtest.h>

#include <memory>

#include <boost/json.hpp>

#include "server/player_notices.hpp"
#include "support/notification_sink.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

using PlayerNotices = WorldFixture;

TEST_F(PlayerNotices, AVoteTellsTheVotedPlayerWhoGaveIt) {
  const gs::Session alice = SignIn("alice-000001");
  const gs::Session bob = SignIn("bob-00000001");
  auto sink = std::make_shared<lv::test::NotificationSink>();
  server.SocketConnect(bob, true, "en", sink);
  ASSERT_TRUE(Call(alice, "add_popular", R"({"uid":")" + bob.UserId + R"("})").ok);
  const auto received = sink->Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Code, kReceivePopular);
  EXPECT_EQ(received[0].SenderId, alice.UserId);
  const boost::json::object content = boost::json::parse(received[0].Content).as_object();
  EXPECT_EQ(content.at("fromUserId").as_string(), alice.UserId);
  EXPECT_EQ(content.at("fromUsername").as_string(), ShownNameOf(server, alice.UserId));
  EXPECT_FALSE(content.at("fromUsername").as_string().empty());
  // A refused vote (for oneself) sends nothing.
  EXPECT_FALSE(Call(bob, "add_popular", R"({"uid":")" + bob.UserId + R"("})").ok);
  EXPECT_EQ(sink->Received().size(), 1u);
}

TEST_F(PlayerNotices, TheOperatorsCommandsReachTheAccountsSockets) {
  const gs::Session bob = SignIn("bob-00000001");
  auto sink = std::make_shared<lv::test::NotificationSink>();
  server.SocketConnect(bob, true, "en", sink);
  EXPECT_TRUE(KickToTitle(server, bob.UserId));
  EXPECT_TRUE(SoftBan(server, bob.UserId));
  EXPECT_FALSE(KickToTitle(server, "no-such-user"));
  EXPECT_FALSE(SoftBan(server, "no-such-user"));
  // The same from the world process's console.
  struct Case {
    std::string line;
    std::string answer;
  };
  const Case cases[] = {
      {"kick " + bob.UserId, "Sent back to the title: " + bob.UserId},
      {"softban " + bob.UserId, "Soft-banned: " + bob.UserId},
      {"kick no-such-user", "No such account: no-such-user"},
      {"kick", "Operator commands: kick USER_ID, softban USER_ID, piratescore N"},
      {"kick " + bob.UserId + " now", "Operator commands: kick USER_ID, softban USER_ID, piratescore N"},
      {"ban " + bob.UserId, "Operator commands: kick USER_ID, softban USER_ID, piratescore N"},
      // The pirate fight's community score: added, taken back, never below 0; a malformed number
      // changes nothing.
      {"piratescore 700", "Pirate fight score: 700"},
      {"piratescore -200", "Pirate fight score: 500"},
      {"piratescore -9000", "Pirate fight score: 0"},
      {"piratescore 12x", "Operator commands: kick USER_ID, softban USER_ID, piratescore N"},
      {"piratescore 5 6", "Operator commands: kick USER_ID, softban USER_ID, piratescore N"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunOperatorCommand(server, c.line), c.answer) << c.line;
  const auto received = sink->Received();
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].Code, kKickToTitleScene);
  EXPECT_EQ(received[1].Code, kSoftBan);
  EXPECT_EQ(received[2].Code, kKickToTitleScene);
  EXPECT_EQ(received[3].Code, kSoftBan);
  EXPECT_TRUE(received[0].SenderId.empty()) << "sent by the system";
}

}  // namespace
}  // namespace Lumaville::Server::test
