// The start-up's daily login claim against the embedded world: the daily board's next entry by the
// player's count, starting again after the board's last entry.
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "event/login_reward.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

class LoginRewardTest : public test::MachineWorldFixture {
 protected:
  // The daily board's count in the player's record, read into the client as well.
  void SetDailyCount(std::int64_t number) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    json::value& activities = info["activities"];
    if (!activities.is_object()) activities = json::object();
    activities.as_object()["dailyRewards"] = json::object{{"rwd00001", json::object{{"number", number}, {"claimed", 0}}}};
    records.Write(session.UserId, info);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
  }
  std::int64_t WorldCount() {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    return info.at("activities").at("dailyRewards").at("rwd00001").at("number").as_int64();
  }
  std::int64_t Mint() { return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01"); }
};

TEST_F(LoginRewardTest, TheDailyClaimTakesTheNextEntryAndStartsAgainAfterTheLast) {
  struct Case {
    std::int64_t number;
    std::int64_t paid;  // the entry's mint
  };
  // The seventh entry is the board's last; the eighth claim is its first entry again.
  for (const Case& c : {Case{0, 100}, Case{7, 100}, Case{8, 200}}) {
    SCOPED_TRACE("count " + std::to_string(c.number));
    SetDailyCount(c.number);
    const std::int64_t before = Mint();
    EXPECT_TRUE(Await(LoginReward::RequestClaimDailyReward()));
    EXPECT_EQ(WorldCount(), c.number + 1);
    EXPECT_EQ(Mint(), before + c.paid);
  }
}

}  // namespace
}  // namespace Lumaville
