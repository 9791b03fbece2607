// The world's match base: requests by code inside a segment match, answered to the sender, pushed to
// the others, refused or failed without a change; a match outliving its world answers nothing.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <boost/json.hpp>

#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"

namespace Lumaville::Server {
namespace {

using lv::test::Player;

class MatchWorldTest : public lv::test::RealtimeTest {
 protected:
  static constexpr std::int64_t kCount = 950;

  MatchWorldTest() : world(std::make_unique<World>(server, WorldRules())) {
    // Adds "by" to a counter the match keeps; refuses a negative step.
    world->AddMatchRequest(kCount, [this](const MatchCall& call) {
      const std::int64_t by = call.PayloadObject().at("by").as_int64();
      if (by < 0) throw Refusal(ReplyCode::Forbidden, "no negative steps");
      counter += by;
      call.PushToOthers(kCount, boost::json::object{{"counter", counter}});
      return boost::json::value(boost::json::object{{"counter", counter}});
    });
    world->Install();
  }

  void Join(int players) {
    matchId = server.CreateAuthoritativeMatch(kSegmentMatchHandler, "{}");
    const char* names[] = {"ann", "bob", "cid"};
    for (int i = 0; i < players; ++i) {
      Player& p = AddPlayer(names[i]);
      Await(p.socket->JoinMatchAsync(matchId));
      all.push_back(&p);
    }
    Tick();
    for (Player* p : all) p->states.clear();
  }
  void Request(int from, std::int64_t code, std::string payload) {
    Await(all[static_cast<std::size_t>(from)]->socket->SendMatchStateAsync(matchId, 1000 + code, std::move(payload)));
    Ticks(3);
  }

  std::unique_ptr<World> world;
  std::string matchId;
  std::vector<Player*> all;
  std::int64_t counter = 0;
};

TEST_F(MatchWorldTest, ARequestIsAnsweredToItsSenderAndPushedToTheOthers) {
  Join(3);
  Request(0, kCount, R"({"by":2})");
  ASSERT_EQ(all[0]->states.size(), 1u);
  EXPECT_EQ(all[0]->states[0].OpCode, 2000 + kCount);
  const boost::json::value reply = boost::json::parse(all[0]->states[0].State);
  EXPECT_TRUE(reply.at("ok").as_bool());
  EXPECT_EQ(reply.at("data").at("counter").as_int64(), 2);
  for (int i : {1, 2}) {
    ASSERT_EQ(all[static_cast<std::size_t>(i)]->states.size(), 1u) << i;
    const auto& push = all[static_cast<std::size_t>(i)]->states[0];
    EXPECT_EQ(push.OpCode, 5000 + kCount);
    ASSERT_TRUE(push.UserPresence.has_value());
    EXPECT_EQ(push.UserPresence->UserId, all[0]->Id()) << "the push names the player who changed it";
  }
}

TEST_F(MatchWorldTest, RefusedUnknownAndBrokenRequestsChangeNothingAndTellOnlyTheSender) {
  Join(2);
  struct Case {
    std::int64_t code;
    std::string payload;
    std::int64_t opCode;  // what the sender gets
    bool envelope;        // a response in the reply envelope ("ok" false), or an error's text
  };
  const Case cases[] = {
      {kCount, R"({"by":-1})", 2000 + kCount, true},  // the rules refuse it
      {kCount, R"({"step":1})", 2000 + kCount, true}, // a payload without its member fails
      {kCount, R"([1])", 2000 + kCount, true},        // not an object
      {kCount, "{oops", 3000 + kCount, false},        // not JSON
      {951, "{}", 3951, false},                        // no such request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    for (Player* p : all) p->states.clear();
    Request(0, c.code, c.payload);
    ASSERT_EQ(all[0]->states.size(), 1u);
    EXPECT_EQ(all[0]->states[0].OpCode, c.opCode);
    if (c.envelope) {
      const boost::json::value reply = boost::json::parse(all[0]->states[0].State);
      EXPECT_FALSE(reply.at("ok").as_bool());
      EXPECT_NE(reply.at("code").as_int64(), 0);
    } else {
      EXPECT_FALSE(all[0]->states[0].State.empty()) << "an error says why";
    }
    EXPECT_TRUE(all[1]->states.empty());
    EXPECT_EQ(counter, 0);
  }
}

TEST_F(MatchWorldTest, ARequestCodeIsAddedOnceAndAMatchOutlivingItsWorldAnswersNothing) {
  EXPECT_THROW(world->AddMatchRequest(kCount, [](const MatchCall&) { return boost::json::value(); }),
               std::logic_error);
  Join(1);
  world.reset();
  Request(0, kCount, R"({"by":1})");
  EXPECT_TRUE(all[0]->states.empty());
  EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace Lumaville::Server
