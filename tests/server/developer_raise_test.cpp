// The developer's raise from the world process's console: refused on a world not started for it,
// it brings a player's level and moon up (found by user id or by name, never lowering either) and
// sends the player's clients back to the title to load them; a malformed line changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <boost/json.hpp>

#include "server/developer_raise.hpp"
#include "server/player_notices.hpp"
#include "support/notification_sink.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

class DeveloperRaise : public WorldFixture {
 protected:
  DeveloperRaise() : bob(SignIn("bob-00000001")) {}
  std::int64_t Level() {
    boost::json::object info = PlayerInfo(bob.UserId);
    return IntMember(ObjectMember(info, "baseLevel"), "level");
  }
  std::int64_t Moon() { return IntMember(Wallet(bob.UserId), kMoon); }
  std::string Name() { return ShownNameOf(server, bob.UserId); }
  gs::Session bob;
};

TEST_F(DeveloperRaise, AWorldNotStartedForItRefusesTheRaiseAndChangesNothing) {
  const std::string before = Snapshot({bob.UserId});
  EXPECT_EQ(RunOperatorCommand(server, "raise " + bob.UserId + " 20 5000"),
            "Refused: raise needs a world started with --developer-raise");
  EXPECT_EQ(Snapshot({bob.UserId}), before);
  EXPECT_EQ(RunOperatorCommand(server, "help"), "Operator commands: kick USER_ID, softban USER_ID, piratescore N")
      << "the raise is not offered either";
}

TEST_F(DeveloperRaise, ARaiseLiftsTheLevelAndMoonByIdOrNameAndSendsThePlayerBackToTheTitle) {
  auto sink = std::make_shared<lv::test::NotificationSink>();
  server.SocketConnect(bob, true, "en", sink);
  ASSERT_LT(Level(), 20);
  EXPECT_EQ(
      RunOperatorCommand(server, "raise " + bob.UserId + " 20 5000", true),
      "Raised " + Name() + " (" + bob.UserId + ") to level 20 with 5000 moon; sent back to the title to load them");
  EXPECT_EQ(Level(), 20);
  EXPECT_EQ(Moon(), 5000);
  ASSERT_EQ(sink->Received().size(), 1u);
  EXPECT_EQ(sink->Received()[0].Code, kKickToTitleScene);
  // By the shown name; an amount below what is held lowers nothing.
  ASSERT_FALSE(Name().empty());
  EXPECT_EQ(
      RunOperatorCommand(server, "raise " + Name() + " 5 100", true),
      "Raised " + Name() + " (" + bob.UserId + ") to level 20 with 5000 moon; sent back to the title to load them");
  EXPECT_EQ(Level(), 20);
  EXPECT_EQ(Moon(), 5000);
}

TEST_F(DeveloperRaise, AMalformedRaiseOrAnUnknownPlayerChangesNothing) {
  const std::string before = Snapshot({bob.UserId});
  const std::string usage = "raise needs USER_ID-OR-NAME LEVEL (0 to 100) MOON (0 to 1000000)";
  struct Case {
    std::string line;
    std::string answer;
  };
  const Case cases[] = {
      {"raise", usage},
      {"raise " + bob.UserId, usage},
      {"raise " + bob.UserId + " 20", usage},
      {"raise " + bob.UserId + " twenty 100", usage},
      {"raise " + bob.UserId + " -1 100", usage},
      {"raise " + bob.UserId + " 101 100", usage},
      {"raise " + bob.UserId + " 20 1000001", usage},
      {"raise " + bob.UserId + " 20 100 more", usage},
      {"raise nobody 20 100", "No such player: nobody"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunOperatorCommand(server, c.line, true), c.answer) << c.line;
  EXPECT_EQ(Snapshot({bob.UserId}), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
