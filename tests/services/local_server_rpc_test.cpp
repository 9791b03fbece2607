// LocalServer remote procedures: handlers registered by name, their context, their failures and
// calls they make back into the server.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "local_server_fixture.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::CatchAs;
using lv::test::LocalServerTest;

TEST_F(LocalServerTest, RegisteredProcedureAnswersWithItsContext) {
  RpcContext seen;
  server.RegisterRpc("quest_start", [&](const RpcContext& ctx, const std::string& payload) {
    seen = ctx;
    return R"({"ok":true,"echo":)" + payload + "}";
  });
  auto s = server.AuthenticateCustom("firebase-uid-1", "Ann", true, {{"build", "42"}});
  auto answer = server.CallRpc(s, "quest_start", R"({"questId":"q1"})");
  EXPECT_EQ(answer.Id, "quest_start");
  EXPECT_EQ(answer.Payload, R"({"ok":true,"echo":{"questId":"q1"}})");
  EXPECT_EQ(seen.userId, s.UserId);
  EXPECT_EQ(seen.username, "Ann");
  EXPECT_EQ(seen.sessionVars, (SessionVars{{"build", "42"}}));
  EXPECT_EQ(seen.rpcId, "quest_start");
  EXPECT_EQ(seen.now, now);
  EXPECT_EQ(seen.server, &server);
  EXPECT_EQ(seen.session.UserId, s.UserId);
  EXPECT_EQ(seen.session.RefreshToken, "");

  // What the caller writes into its session besides the token is not believed.
  auto bob = SignIn("firebase-uid-2", "Bob");
  Session lying = s;
  lying.UserId = bob.UserId;
  lying.Username = "Bob";
  server.CallRpc(lying, "quest_start", "1");
  EXPECT_EQ(seen.userId, s.UserId);
  EXPECT_EQ(seen.session.UserId, s.UserId);
  EXPECT_EQ(seen.session.Username, "Ann");

  // An empty payload and an empty answer are both fine.
  server.RegisterRpc("ping", [](const RpcContext&, const std::string& payload) {
    EXPECT_EQ(payload, "");
    return std::string();
  });
  EXPECT_EQ(server.CallRpc(s, "ping", "").Payload, "");

  auto log = server.RequestLog(RpcOperation("quest_start"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].userId, s.UserId);
  EXPECT_EQ(log[0].payload, R"({"questId":"q1"})");
  EXPECT_FALSE(log[0].failed);
}

TEST_F(LocalServerTest, HandlerFailureReachesTheCallerWithItsTextAndCode) {
  server.RegisterRpc("craft", [](const RpcContext&, const std::string&) -> std::string {
    throw RpcError(GrpcCode::InvalidArgument, "not enough storage");
  });
  server.RegisterRpc("odd_code", [](const RpcContext&, const std::string&) -> std::string {
    throw RpcError(0, "code not found");
  });
  server.RegisterRpc("crash", [](const RpcContext&, const std::string&) -> std::string {
    throw std::runtime_error("handler bug");
  });
  auto s = SignIn("firebase-uid-1");

  auto e = CatchAs<ApiResponseException>([&] { server.CallRpc(s, "craft", "{}"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), "not enough storage");
  EXPECT_EQ(e->StatusCode(), 400);
  auto body = boost::json::parse(e->InnerException()->Message()).as_object();
  EXPECT_EQ(body.at("message").as_string(), "not enough storage");
  EXPECT_EQ(body.at("code").as_int64(), 3);

  // A code that is no failure code becomes an internal failure; the text stays the handler's.
  ExpectApiError([&] { server.CallRpc(s, "odd_code", "{}"); }, GrpcCode::Internal,
                 "code not found");
  ExpectApiError([&] { server.CallRpc(s, "crash", "{}"); }, GrpcCode::Internal, "handler bug");

  auto log = server.RequestLog(RpcOperation("craft"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].failed);
}

TEST_F(LocalServerTest, UnknownProcedureAndBadSessionFailBeforeAnyHandler) {
  int calls = 0;
  server.RegisterRpc("known", [&](const RpcContext&, const std::string&) {
    ++calls;
    return std::string("{}");
  });
  auto s = SignIn("firebase-uid-1");
  ExpectApiError([&] { server.CallRpc(s, "unknown", "{}"); }, GrpcCode::NotFound, "not found");
  server.SessionLogout(s);
  ExpectApiError([&] { server.CallRpc(s, "known", "{}"); }, GrpcCode::Unauthenticated,
                 "Auth token invalid");
  EXPECT_EQ(calls, 0);

  EXPECT_TRUE(server.UnregisterRpc("known"));
  EXPECT_FALSE(server.UnregisterRpc("known"));
  EXPECT_FALSE(server.HasRpc("known"));
}

TEST_F(LocalServerTest, HandlerMayCallTheServerBackAsTheCaller) {
  // A handler that saves into the caller's storage and pays into the wallet.
  server.RegisterRpc("claim", [](const RpcContext& ctx, const std::string&) {
    ctx.server->WriteStorageObjects(
        ctx.session, {{.Collection = "rewards", .Key = "daily", .Value = R"({"claimed":true})"}});
    ctx.server->AdminSetWallet(ctx.userId, R"({"Gold":5})");
    return std::string(R"({"gold":5})");
  });
  auto s = SignIn("firebase-uid-1");
  EXPECT_EQ(server.CallRpc(s, "claim", "").Payload, R"({"gold":5})");
  auto objects = server.ReadStorageObjects(s, {{"rewards", "daily", s.UserId}});
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].Value, R"({"claimed":true})");
  EXPECT_EQ(server.GetAccount(s).Wallet, R"({"Gold":5})");
  // A failure of the inner call reaches the caller unchanged.
  server.RegisterRpc("bad_write", [](const RpcContext& ctx, const std::string&) {
    ctx.server->WriteStorageObjects(ctx.session, {{.Collection = "c", .Key = "k", .Value = "[]"}});
    return std::string();
  });
  ExpectApiError([&] { server.CallRpc(s, "bad_write", ""); }, GrpcCode::InvalidArgument,
                 "Value must be a JSON object.");
}

// What a handler refers to may go once its procedure is removed: the removal waits for the calls
// still running, and a call after it finds no procedure.
TEST_F(LocalServerTest, RemovingAProcedureWaitsForItsRunningCalls) {
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> finished{false};
  server.RegisterRpc("slow", [&](const RpcContext&, const std::string&) {
    entered.set_value();
    released.wait();
    finished = true;
    return std::string("{}");
  });
  auto s = SignIn("firebase-uid-1");
  std::thread caller([&] { EXPECT_EQ(server.CallRpc(s, "slow", "").Payload, "{}"); });
  entered.get_future().wait();
  std::atomic<bool> removedBeforeTheEnd{false};
  std::thread remover([&] {
    EXPECT_TRUE(server.UnregisterRpc("slow"));
    removedBeforeTheEnd = !finished;
  });
  // The remover has most likely reached its wait by now; the outcome is the same if it has not.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  release.set_value();
  remover.join();
  caller.join();
  EXPECT_FALSE(removedBeforeTheEnd);
  EXPECT_FALSE(server.HasRpc("slow"));
  EXPECT_FALSE(server.UnregisterRpc("slow"));
  ExpectApiError([&] { server.CallRpc(s, "slow", ""); }, GrpcCode::NotFound, "RPC function not found");
}

}  // namespace
