// LocalFunctionsService: calls answered by handlers registered by name, their failures and the
// faults tests inject.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "service_task_fixture.hpp"
#include "services/functions/local_functions.hpp"
#include "services/identity/local_identity_service.hpp"
#include "support/log_capture.hpp"

namespace {

namespace fn = lv::services::functions;
namespace id = lv::services::identity;
using fn::FunctionsErrorCode;

// Runs calls through an in-process functions service and compares what a handler received with
// what the caller got back. The fixture's constructor registers one handler that notes its context
// and data in seen and received, index by index in call order, so a test can tell whether and with
// what the handler ran. Fail makes a call that is expected to go wrong and hands back its
// exception, while the tests await the calls that should succeed. The service is given the
// identity service's address, so signing in or out between calls changes the user id the handler
// sees.
class FunctionsTest : public lv::test::ServiceTaskTest {
 protected:
  FunctionsTest() {
    functions.RegisterHandler(
        "onCall-logEvent", [this](const fn::CallContext& context, const boost::json::value& data) {
          seen.push_back(context);
          received.push_back(data);
          return boost::json::value{{"ok", true}};
        });
  }
  id::LocalIdentityService identity{id::LocalIdentitySettings{.persist = false}};
  // Declared after identity, whose address it takes: members are destroyed in reverse order, so
  // identity outlives it.
  fn::LocalFunctionsService functions{&identity};
  std::vector<fn::CallContext> seen;
  std::vector<boost::json::value> received;

  std::optional<fn::FunctionsException> Fail(std::string name, boost::json::value data = nullptr) {
    return FailureOf<fn::FunctionsException>(
        functions.Callable(std::move(name)).CallAsync(std::move(data)));
  }
};

TEST_F(FunctionsTest, ACallablePassesItsDataToTheHandlerAndItsAnswerBack) {
  auto user = Await(identity.SignInAnonymouslyAsync()).User;
  boost::json::object data{{"eventName", "SignUpWithGuest"}, {"args", R"({"method":"SignUp"})"}};
  auto result = Await(functions.Callable("onCall-logEvent").CallAsync(data));
  EXPECT_EQ(result.Data, (boost::json::value{{"ok", true}}));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], boost::json::value(data));
  EXPECT_TRUE(received[0].at("args").is_string()) << "a JSON text stays a text";
  EXPECT_EQ(seen[0].functionName, "onCall-logEvent");
  EXPECT_EQ(seen[0].authUserId, user->UserId());

  ASSERT_EQ(functions.Calls().size(), 1u);
  EXPECT_EQ(functions.Calls()[0].name, "onCall-logEvent");
  // The call log keeps the data as JSON text; parsing it first keeps the comparison free of
  // spacing and key order.
  EXPECT_EQ(boost::json::parse(functions.Calls()[0].data), boost::json::value(data));
  EXPECT_FALSE(functions.Calls()[0].failed);

  identity.SignOut();
  Await(functions.Callable("onCall-logEvent").CallAsync());
  EXPECT_EQ(seen[1].authUserId, "");
  // CallAsync without an argument reaches the handler as JSON null.
  EXPECT_TRUE(received[1].is_null());
}

TEST_F(FunctionsTest, FailuresCarryTheirCodeAndMessage) {
  functions.RegisterHandler(
      "redeem", [](const fn::CallContext&, const boost::json::value&) -> boost::json::value {
        throw fn::FunctionsException(FunctionsErrorCode::FailedPrecondition, "code already used");
      });
  functions.RegisterHandler(
      "broken", [](const fn::CallContext&, const boost::json::value&) -> boost::json::value {
        throw std::runtime_error("database password rejected");
      });
  // Set up before the calls, since the text looked for below is logged while they run.
  lv::test::LogCapture log;
  struct Case {
    std::string name;
    FunctionsErrorCode code;
    std::string codeName;
    std::string message;
  };
  const Case cases[] = {
      {"redeem", FunctionsErrorCode::FailedPrecondition, "FailedPrecondition", "code already used"},
      {"missing", FunctionsErrorCode::NotFound, "NotFound",
       R"(No function named "missing" is deployed.)"},
      {"broken", FunctionsErrorCode::Internal, "Internal",
       "The function failed with an internal error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = Fail(c.name);
    // Ends the test when no exception came back, before e is dereferenced.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ErrorCode(), c.code);
    EXPECT_EQ(fn::FunctionsErrorCodeName(e->ErrorCode()), c.codeName);
    EXPECT_EQ(e->Message(), c.message);
  }
  // The handler's own text goes to the log only.
  EXPECT_TRUE(log.Contains("database password rejected"));
  auto calls = functions.Calls();
  // The call to the unregistered name is recorded too, so the three cases give three entries and
  // index 2 is "broken".
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[2].failed);
  EXPECT_EQ(calls[2].code, FunctionsErrorCode::Internal);
}

TEST_F(FunctionsTest, InjectedFaultsFailTheirFunctionWithoutRunningIt) {
  // Queued first, yet the call below gets the "*" fault: a fault for another name is passed over
  // and stays queued.
  functions.FailNext("other", FunctionsErrorCode::Unavailable, "not this one");
  functions.FailNext("*", FunctionsErrorCode::DeadlineExceeded, "timed out");
  auto e = Fail("onCall-logEvent");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ErrorCode(), FunctionsErrorCode::DeadlineExceeded);
  EXPECT_EQ(e->Message(), "timed out");
  EXPECT_TRUE(received.empty());
  // The "*" fault served one call only, so this one reaches the handler.
  Await(functions.Callable("onCall-logEvent").CallAsync());
  EXPECT_EQ(received.size(), 1u);

  functions.ClearFaults();
  EXPECT_TRUE(functions.UnregisterHandler("onCall-logEvent"));
  EXPECT_FALSE(functions.HasHandler("onCall-logEvent"));
  EXPECT_EQ(Fail("onCall-logEvent")->ErrorCode(), FunctionsErrorCode::NotFound);
}

TEST_F(FunctionsTest, ACallSendsItsDataAsItWasWhenCalledAndAnswersAfterTheLatency) {
  functions.SetLatencyFrames(2);
  boost::json::value data{{"n", 1}};
  auto task = functions.Callable("onCall-logEvent").CallAsync(data);
  // Changes the caller's value while the call is still pending; the handler must still get n = 1.
  data.as_object()["n"] = 2;
  Tick();
  EXPECT_FALSE(task.IsCompleted());
  // The handler itself waits out the latency: with 2 frames, nothing is received after the first
  // Tick, and the second both runs it and completes the task.
  EXPECT_TRUE(received.empty());
  Tick();
  ASSERT_TRUE(task.IsCompleted());
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].at("n").as_int64(), 1);
}

}  // namespace
