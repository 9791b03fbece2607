// One request id per logical request: the client's automatic retry of a purchase whose answer was
// lost after the world acted carries the same id, and the world answers it with its first answer,
// so the wallet is charged once; the next purchase is a new request.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/masterdata_bundle.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "net/request_road_fixture.hpp"
#include "net/shared_request_records.hpp"
#include "player/reward_set_data.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using Lumaville::eNetworkApi;
using Lumaville::NetworkService;

struct Line {
  std::string itemId;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(Line, (), (itemId, amount))
struct Order {
  std::string shopId;
  std::vector<Line> items;
};
LV_JSON_STRUCT(Order, (), (shopId, items))

class PurchaseRetryTest : public lv::test::RequestRoadFixture {
 protected:
  PurchaseRetryTest() {
    Lumaville::MasterdataWorld::SeedLocalServer(server, Lumaville::MasterdataBundle::SourceTreeFolder());
    world = std::make_unique<Lumaville::Server::World>(
        server, Lumaville::Server::WorldRules::Load(Lumaville::Server::WorldRules::SourceTreeFile()));
    Lumaville::Server::AddFeatures(*world);
    world->Install();
    world->SetUpAccount(session.UserId);
    json::object wallet = Lumaville::Server::PlayerRecords(server).Wallet(session.UserId);
    wallet["currency01"] = 1000;
    Lumaville::Server::PlayerRecords(server).WriteWallet(session.UserId, wallet);
  }
  void TearDown() override {
    world.reset();
    RequestRoadFixture::TearDown();
  }

  bool Buy() {
    Order order{"shop_cos_00", {Line{"clw00001__", 2}}};
    auto task = NetworkService::_SendRpcAsyncCommon<Lumaville::CommonResponse, Order>(eNetworkApi::RpcPurchase,
                                                                                       std::move(order), true);
    EXPECT_TRUE(Drive(task));
    return task.GetResult().success;
  }
  std::int64_t Mint() {
    return Lumaville::Server::IntMember(Lumaville::Server::PlayerRecords(server).Wallet(session.UserId), "currency01");
  }

  std::unique_ptr<Lumaville::Server::World> world;
};

TEST_F(PurchaseRetryTest, ALostAnswerRetriedIsChargedOnce) {
  // The gateway's 503 after the world acted: the client retries it by itself.
  gs::Fault lost;
  lost.kind = gs::FaultKind::ServiceUnavailable;
  lost.afterWork = true;
  server.InjectFault(gs::RpcOperation("purchase"), lost);
  ASSERT_TRUE(Buy());
  EXPECT_EQ(Mint(), 1000 - 300);
  // Two calls reached the world, the second with the first one's answer.
  std::vector<std::string> calls;
  for (const gs::RequestLogEntry& entry : server.RequestLog()) {
    if (entry.operation == gs::RpcOperation("purchase")) calls.push_back(entry.payload);
  }
  EXPECT_EQ(calls.size(), 2u);
  // A new purchase is a new request.
  ASSERT_TRUE(Buy());
  EXPECT_EQ(Mint(), 1000 - 600);
}

}  // namespace
