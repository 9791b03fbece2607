// The request executor against the in-process server with injected faults: the attempt and its
// result, the manual retry question and its answers, the shared overlay, session renewal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/request_road_fixture.hpp"
#include "support/log_capture.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::eNetworkApi;
using Lumaville::NakamaService;
using Lumaville::NetworkRequestExecute;
using Lumaville::NetworkService;
using Lumaville::NetworkUiHooks;
using Lumaville::ResponseData;
using Lumaville::ResponseErrorType;

class NetworkRequestExecuteTest : public lv::test::RequestRoadFixture {
 protected:
  // One account read under the row of GetAccountAsync (no automatic retry, manual retry).
  lv::engine::Task<ResponseData<gs::Account>> ReadAccount(eNetworkApi api = eNetworkApi::GetAccountAsync) {
    std::shared_ptr<gs::Client> c = client;
    NetworkRequestExecute::RequestFunction<gs::Account> request =
        [c](NetworkRequestExecute::RetryConfigurationPtr retry) {
          return c->GetAccountAsync(NetworkService::CurrentSession().value(), std::move(retry));
        };
    return Executor().ExecuteWithResult<gs::Account>(std::move(request), NakamaService::GetApiConfig(api),
                                                     "LoadAccount");
  }
};

TEST_F(NetworkRequestExecuteTest, ASucceedingRequestYieldsItsValueAndHidesTheOverlay) {
  auto task = ReadAccount();
  EXPECT_TRUE(NetworkUiHooks::IsClearOverlayNetworkShown());
  ASSERT_TRUE(Drive(task));
  const auto data = task.GetResult();
  EXPECT_TRUE(data.Success);
  EXPECT_EQ(data.ResponseErrorType, ResponseErrorType::None);
  EXPECT_EQ(data.Result.User.Id, session.UserId);
  EXPECT_FALSE(NetworkUiHooks::IsClearOverlayNetworkShown());
  EXPECT_EQ(NetworkUiHooks::AlertPopupShowCount(), 0u);
}

TEST_F(NetworkRequestExecuteTest, ARetryableFailureAsksAndCancelEndsWithTheFirstType) {
  gs::Fault fault;
  fault.kind = gs::FaultKind::TimeOut;
  server.InjectFault(gs::operation::GetAccount, fault);
  auto task = ReadAccount();
  ASSERT_TRUE(DriveUntilPopup(task));
  EXPECT_FALSE(NetworkUiHooks::IsCloseVisible());
  EXPECT_EQ(NetworkUiHooks::AlertPopupData().message, "[network_request_ask_to_retry]");
  ASSERT_TRUE(NetworkUiHooks::PressCancel());
  ASSERT_TRUE(Drive(task));
  const auto data = task.GetResult();
  EXPECT_FALSE(data.Success);
  EXPECT_EQ(data.ResponseErrorType, ResponseErrorType::TaskCanceled);
  EXPECT_EQ(server.RequestCount(gs::operation::GetAccount), 1);
  EXPECT_FALSE(NetworkUiHooks::IsClearOverlayNetworkShown());
}

}  // namespace
