// The store's refill board against the embedded world: the availability by activity points at its
// edges, the cells filled once with the next entry offered, the claims in order with the next cell
// offered after each, a locked cell taking no tap, and board data out of step with the cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "engine/ui/button.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "store/event_refill_stores.hpp"
#include "support/log_capture.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
using S = eRewardClaimState;

class RefillBoardTest : public test::MachineWorldFixture {
 protected:
  // The seeded board "rwd00005" unlocks its three entries at 1, 2 and 3 activity points.
  void SetPlayer(std::int64_t points, std::int64_t claimed) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    json::object& activities = info["activities"].is_object() ? info["activities"].as_object() : (info["activities"] = json::object()).as_object();
    activities["vipActivityPoint"] = points;
    activities["dailyRewards"] = json::object{{"rwd00005", json::object{{"number", claimed}, {"claimed", 0}}}};
    records.Write(session.UserId, info);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
  }
  std::vector<lv::engine::Ref<RewardLoginItem>> Cells(int count) {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Refill");
    std::vector<lv::engine::Ref<RewardLoginItem>> cells;
    for (int i = 0; i < count; ++i) cells.emplace_back(RewardLoginItem::Make("Cell" + std::to_string(i), root->transform()));
    return cells;
  }
  static std::vector<S> States(const EventRefill001Store& store) {
    std::vector<S> states;
    for (const auto& cell : store.rewards) states.push_back(cell->ClaimStatus());
    return states;
  }
  void Tap(RewardLoginItem* cell) {
    ASSERT_TRUE(cell->itemButton->Click());
    ASSERT_TRUE(TickUntilReal([this] {
      if (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
      Ticks(2);
      return !NavigatorState::IsClearOverlayShown();
    }));
  }
};

TEST_F(RefillBoardTest, TheNextEntryIsAvailableOnceThePointsReachIt) {
  struct Case {
    std::int64_t points, claimed;
    std::int32_t claimedIndex, next, max;
    bool available;
  };
  const Case cases[] = {
      {0, 0, -1, -1, -1, false},  // no points: nothing
      {1, 0, -1, 0, 0, true},
      {2, 1, 0, 1, 1, true},
      {2, 2, 1, -1, 1, false},    // the third entry wants 3
      {5, 1, 0, 1, 2, true},
      {5, 3, 2, -1, 2, false},    // every entry claimed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("points " + std::to_string(c.points) + " claimed " + std::to_string(c.claimed));
    SetPlayer(c.points, c.claimed);
    std::int32_t claimedIndex = 9, next = 9, max = 9;
    EXPECT_EQ(EventRefill001Store::CheckAvailableReward(claimedIndex, next, max), c.available);
    EXPECT_EQ(claimedIndex, c.claimedIndex);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(max, c.max);
  }
}

TEST_F(RefillBoardTest, TheCellsAreClaimedInOrderAsThePointsAllow) {
  SetPlayer(2, 0);
  EventRefill001Store store;
  store.rewards = Cells(3);
  store.InitPanel();
  ASSERT_TRUE(store.isInit);
  EXPECT_EQ(States(store), (std::vector<S>{S::canClaim, S::cannotClaim, S::cannotClaim}));
  EXPECT_FALSE(store.rewards[1]->itemButton->Click()) << "a locked cell takes no tap";

  Tap(store.rewards[0].Get());
  EXPECT_EQ(States(store), (std::vector<S>{S::alreadyClaimed, S::canClaim, S::cannotClaim}));
  Tap(store.rewards[1].Get());
  // Two points reach no third entry: nothing more is offered.
  EXPECT_EQ(States(store), (std::vector<S>{S::alreadyClaimed, S::alreadyClaimed, S::cannotClaim}));
  const json::object info = Server::PlayerRecords(server).Read(session.UserId);
  EXPECT_EQ(info.at("activities").at("dailyRewards").at("rwd00005").at("number").as_int64(), 2);
  std::int32_t claimedIndex = 0, next = 0, max = 0;
  EXPECT_FALSE(EventRefill001Store::CheckAvailableReward(claimedIndex, next, max));

  // Filled once until Refresh.
  SetPlayer(3, 2);
  store.InitPanel();
  EXPECT_EQ(store.rewards[2]->ClaimStatus(), S::cannotClaim);
  store.Refresh();
  store.InitPanel();
  EXPECT_EQ(States(store), (std::vector<S>{S::alreadyClaimed, S::alreadyClaimed, S::canClaim}));
}

TEST_F(RefillBoardTest, BoardDataOutOfStepWithTheCellsFillsNothing) {
  SetPlayer(2, 0);
  lv::test::LogCapture log;
  EventRefill001Store store;
  store.rewards = Cells(2);
  store.InitPanel();
  EXPECT_TRUE(log.Contains("dataList.Count != rewards.Length, Please check!"));
  EXPECT_FALSE(store.isInit);
  EXPECT_EQ(States(store), (std::vector<S>{S::cannotClaim, S::cannotClaim}));
}

}  // namespace
}  // namespace Lumaville
