// The event login boards of one gender (section 15: "rwe00005" for male players, "rwe00006" for the
// others): a player of a gender claims only its own board, so that one player cannot take both
// boards' rewards each day; a refusal changes nothing.
#include <string>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

class LoginBoardGender : public WorldFixture {
 protected:
  LoginBoardGender() : alice(SignIn("alice-gender01")) {}
  void SetGender(int gender) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    ObjectMember(info, "profile")["gender"] = gender;
    records.Write(alice.UserId, info);
  }
  Reply Claim(const std::string& boardId) {
    return Call(alice, "claim_event_1year_reward", R"({"rewardId":")" + boardId + R"(_01","boardId":")" + boardId + R"("})");
  }
  gs::Session alice;
};

TEST_F(LoginBoardGender, APlayerClaimsOnlyTheBoardOfItsGender) {
  struct Case {
    const char* what;
    int gender;
    const char* boardId;
    bool ok;
  };
  const Case cases[] = {
      {"a male player, the male board", 1, "rwe00005", true},
      {"a male player, the female board", 1, "rwe00006", false},
      {"a female player, the female board", 2, "rwe00006", true},
      {"a female player, the male board", 2, "rwe00005", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    alice = SignIn("alice-gender01");
    // A fresh day for each case.
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    ObjectMember(info, "activities").erase("dailyRewards");
    records.Write(alice.UserId, info);
    SetGender(c.gender);
    const std::string before = Snapshot({alice.UserId});
    const Reply reply = Claim(c.boardId);
    EXPECT_EQ(reply.ok, c.ok) << reply.message;
    if (!c.ok) {
      EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::Forbidden));
      EXPECT_EQ(Snapshot({alice.UserId}), before);
    }
  }
}

}  // namespace
}  // namespace Lumaville::Server::test
