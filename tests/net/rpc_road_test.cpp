// The remote-procedure road: payload text, the reply envelope and the typed result, one row per
// outcome; and the request-failed popup that must not replace the restart popup.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "net/request_road_fixture.hpp"
#include "net/shared_request_records.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "ui_state/navigator_state.hpp"
#include "net/realtime/network_service.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "net/response_data.hpp"
#include "net/response_error_type.hpp"
#include "net/network_api.hpp"
#include "net/network_environment.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::eNetworkApi;
using Lumaville::NetworkService;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;
using Lumaville::NoPayload;
using Lumaville::ResponseErrorType;
using Lumaville::RpcOutcome;

struct Shop {
  std::int32_t count = -1;
  std::string name = "none";
};
LV_JSON_STRUCT(Shop, (), (count, name))

class RpcRoadTest : public lv::test::RequestRoadFixture {
 protected:
  RpcRoadTest() {
    server.RegisterRpc("purchase", [this](const gs::RpcContext&, const std::string& payload) {
      lastPayload = payload;
      return reply;
    });
  }

  template <class T, class P = NoPayload>
  RpcOutcome<T> Send(P payload = P(), bool deserialize = true) {
    auto task = NetworkService::_SendRpcAsyncCommon<T, P>(eNetworkApi::RpcPurchase,
                                                          std::move(payload), deserialize);
    EXPECT_TRUE(Drive(task));
    return task.GetResult();
  }

  std::string reply;
  std::string lastPayload = "<none>";
};

TEST_F(RpcRoadTest, TheReplyEnvelopeDecidesTheOutcome) {
  struct Row {
    const char* name;
    std::string reply;
    bool success;
    ResponseErrorType error;
    std::int32_t count;  // the result's count (-1: the default record)
  };
  const Row rows[] = {
      {"ok with data", R"({"ok":true,"code":0,"message":"","data":{"count":3,"name":"a"}})", true,
       ResponseErrorType::None, 3},
      {"ok without data", R"({"ok":true})", true, ResponseErrorType::None, -1},
      {"ok with null data", R"({"ok":true,"data":null})", true, ResponseErrorType::None, -1},
      {"refused: code and message go nowhere", R"({"ok":false,"code":7,"message":"x"})", false,
       ResponseErrorType::Other, -1},
      {"ok that is not true", R"({"ok":"yes","data":{"count":3}})", false, ResponseErrorType::Other,
       -1},
      {"not JSON", "not json at all", false, ResponseErrorType::Other, -1},
      {"not an object", "[1,2]", false, ResponseErrorType::Other, -1},
      {"data that does not fit", R"({"ok":true,"data":{"count":"three"}})", true,
       ResponseErrorType::Other, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reply = row.reply;
    const RpcOutcome<Shop> outcome = Send<Shop>();
    EXPECT_EQ(outcome.success, row.success);
    EXPECT_EQ(outcome.error, row.error);
    EXPECT_EQ(outcome.result.count, row.count);
    EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
  }
}

TEST_F(RpcRoadTest, PayloadsAndTheEntryPoints) {
  reply = R"({"ok":true,"data":{"count":4,"name":"b"}})";
  (void)Send<Shop>();
  EXPECT_EQ(lastPayload, "");  // no payload: the empty text

  Lumaville::BaseItemRequest item;
  item.itemId = "abc12345__";
  (void)Send<Shop, Lumaville::BaseItemRequest>(item);
  EXPECT_EQ(lastPayload, R"({"itemId":"abc12345__","amount":1,"marryId":"","clubId":""})");

  auto typed = NetworkService::SendAndReceiveRpcAsync<Shop>(eNetworkApi::RpcPurchase);
  ASSERT_TRUE(Drive(typed));
  EXPECT_EQ(typed.GetResult().name, "b");

  reply = R"({"ok":true,"data":{"count":"x"}})";
  auto pair = NetworkService::SendAndReceiveRpcAsyncAndGetResponse<Shop>(eNetworkApi::RpcPurchase);
  ASSERT_TRUE(Drive(pair));
  const auto [shop, error] = pair.GetResult();
  EXPECT_EQ(shop.count, -1);
  EXPECT_EQ(error, ResponseErrorType::Other);

  // The facade's SendRpcAsync never reads "data".
  reply = R"({"ok":true,"data":5})";
  auto flag = NetworkService::SendRpcAsync(eNetworkApi::RpcPurchase);
  ASSERT_TRUE(Drive(flag));
  EXPECT_TRUE(flag.GetResult());
  reply = R"({"ok":false})";
  auto refused = NetworkService::SendRpcAsync(eNetworkApi::RpcPurchase);
  ASSERT_TRUE(Drive(refused));
  EXPECT_FALSE(refused.GetResult());
}

TEST_F(RpcRoadTest, AnUnknownFailureKeepsTheRestartPopupInFrontOfRequestFailed) {
  gs::Fault fault;
  fault.message = "a failure nobody knows";
  fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
  server.InjectFault(gs::RpcOperation("purchase"), fault);
  const RpcOutcome<Shop> outcome = Send<Shop>();
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(outcome.error, ResponseErrorType::Unknown);
  // The restart popup came first and put the game in its error state, which silences the
  // request-failed message that follows it.
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 1u);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
            "[error_network_message]");  // the default lookup shows missing keys bracketed
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().confirm, "[game_setting_return_to_title]");
  EXPECT_FALSE(NavigatorState::AlertPopup().IsCloseVisible());

  // Outside the error state the road's own message shows.
  Lumaville::SceneNavigator::ResetForTests();
  Lumaville::MainGameMessageState::ResetForTests();
  Lumaville::ResponseData<std::optional<gs::Rpc>> failed;
  failed.ResponseErrorType = ResponseErrorType::Unknown;
  (void)NetworkService::ReadRpcAnswer(failed, true);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "[request_failed]");
}

TEST_F(RpcRoadTest, TheLabelIsTheNameAndThePayload) {
  auto crash = std::make_shared<lv::services::crash::LocalCrashReporter>();
  Lumaville::NetworkEnvironment::SetCrashReporter(crash);
  gs::Fault fault;
  fault.message = "odd";
  fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
  server.InjectFault(gs::RpcOperation("purchase"), fault);
  Lumaville::BaseGachaRequest gacha;
  gacha.itemId = "box00001__";
  (void)Send<Shop, Lumaville::BaseGachaRequest>(gacha);
  bool found = false;
  for (const auto& line : crash->Lines()) {
    found = found || line.find(R"((1003)purchase : {"itemId":"box00001__","multiple":1} - odd)") !=
                         std::string::npos;
  }
  EXPECT_TRUE(found);
}

}  // namespace
