// Bad traffic at the world's gateway: each gets a clear error answer and changes nothing.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "services/web/http_client.hpp"
#include "transport_fixture.hpp"

namespace lv::test {
namespace {

namespace web = lv::services::web;
namespace bj = boost::json;

net::GatewayOptions BadTrafficOptions(int maxConnections) {
  net::GatewayOptions o;
  o.maxBodyBytes = 4096;
  o.maxConnectionsPerAddress = maxConnections;
  return o;
}

class TransportBadTrafficTest : public TransportTest {
 protected:
  explicit TransportBadTrafficTest(int maxConnections = 64)
      : TransportTest(BadTrafficOptions(maxConnections)) {}

  web::HttpOutcome Post(const std::string& path, std::string body, const std::string& token) {
    web::HttpRequest request;
    request.method = "POST";
    request.url = gateway->Url() + path;
    request.body = std::move(body);
    request.noProxyForLoopback = true;
    request.noExpectContinue = true;
    request.totalTimeoutSeconds = 10;
    if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
    web::HttpTransfer transfer;
    return transfer.Perform(request);
  }
};

struct BadRequestCase {
  const char* name;
  std::string path;
  std::string body;
  enum { kToken, kNoToken, kForged } token;
  int status;
  gs::GrpcCode code;
};

TEST_F(TransportBadTrafficTest, EachBadRequestIsRefusedClearlyAndChangesNothing) {
  const gs::Session a = SignIn("alice");
  const std::string write =
      R"({"writes":[{"Collection":"c","Key":"k","Value":"{\"v\":1}"}]})";
  const std::vector<BadRequestCase> cases = {
      {"malformed JSON", "/v2/api/write_storage", "{\"writes\":[", BadRequestCase::kToken, 400,
       gs::GrpcCode::InvalidArgument},
      {"a member of the wrong type", "/v2/api/write_storage", R"({"writes":{"a":1}})",
       BadRequestCase::kToken, 400, gs::GrpcCode::InvalidArgument},
      {"a body over the limit", "/v2/api/write_storage",
       R"({"writes":[{"Collection":"c","Key":"k","Value":"{\"v\":\")" + std::string(5000, 'x') +
           R"(\"}"}]})",
       BadRequestCase::kToken, 413, gs::GrpcCode::ResourceExhausted},
      {"an unknown operation", "/v2/api/write_everything", write, BadRequestCase::kToken, 404,
       gs::GrpcCode::NotFound},
      {"an unknown procedure", "/v2/rpc/no_such_procedure", "{}", BadRequestCase::kToken, 404,
       gs::GrpcCode::NotFound},
      {"a missing token", "/v2/api/write_storage", write, BadRequestCase::kNoToken, 401,
       gs::GrpcCode::Unauthenticated},
      {"a forged token", "/v2/api/write_storage", write, BadRequestCase::kForged, 401,
       gs::GrpcCode::Unauthenticated},
      {"an unknown path", "/v3/anything", write, BadRequestCase::kToken, 404,
       gs::GrpcCode::NotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string token = c.token == BadRequestCase::kToken    ? a.AuthToken
                              : c.token == BadRequestCase::kForged ? a.AuthToken + "A"
                                                                   : std::string();
    const auto outcome = Post(c.path, c.body, token);
    ASSERT_EQ(outcome.failure, web::HttpFailure::None) << outcome.Detail();
    EXPECT_EQ(outcome.status, c.status) << outcome.body;
    const auto body = net::wire::ParseObject(outcome.body);
    EXPECT_EQ(body.at("type").as_string(), gs::ApiResponseException::kTypeName);
    EXPECT_EQ(body.at("code").as_int64(), static_cast<int>(c.code)) << outcome.body;
    EXPECT_FALSE(body.at("message").as_string().empty());
    EXPECT_TRUE(server.ListStorageObjects(a, "c", a.UserId, 10, "").Objects.empty());
    // The connection is still good for a correct request.
    EXPECT_EQ(Post("/v2/api/get_account", "", a.AuthToken).status, 200);
  }
  // The token never shows in an answer.
  const auto forged = Post("/v2/api/get_account", "", a.AuthToken + "A");
  EXPECT_EQ(forged.body.find(a.AuthToken), std::string::npos);
}

// A connection counts until the gateway has seen it end, so only this case runs at a small limit.
class TransportConnectionLimitTest : public TransportBadTrafficTest {
 protected:
  TransportConnectionLimitTest() : TransportBadTrafficTest(3) {}
};

TEST_F(TransportConnectionLimitTest, TooManyConnectionsFromOneAddressAreRefused) {
  const gs::Session a = SignIn("alice");
  std::vector<gs::UserPresence> sockets;
  for (int i = 0; i < 3; ++i) {
    sockets.push_back(remote->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()));
  }
  const auto refused = Post("/v2/api/get_account", "", a.AuthToken);
  ASSERT_EQ(refused.failure, web::HttpFailure::None) << refused.Detail();
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(net::wire::ParseObject(refused.body).at("code").as_int64(),
            static_cast<int>(gs::GrpcCode::ResourceExhausted));
  auto socket = FailureOfCall(
      [&] { (void)remote->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()); });
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->TypeName(), gs::ApiResponseException::kTypeName);
  EXPECT_EQ(server.SocketsOf(a.UserId).size(), 3u);
  // A connection let go makes room again.
  remote->SocketDisconnect(sockets.back().SessionId);
  bool served = false;
  for (int i = 0; i < 50 && !served; ++i) {
    served = Post("/v2/api/get_account", "", a.AuthToken).status == 200;
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(served);
}

// A WebSocket of the test's own, to send frames the remote server never sends.
class TransportRawSocket {
 public:
  TransportRawSocket(int port, const std::string& token) {
    namespace asio = boost::asio;
    namespace beast = boost::beast;
    auto& lowest = beast::get_lowest_layer(ws_);
    Run([&](auto h) {
      lowest.async_connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)},
                           std::move(h));
    });
    ws_.set_option(beast::websocket::stream_base::decorator(
        [token](beast::websocket::request_type& req) {
          req.set(beast::http::field::authorization, "Bearer " + token);
        }));
    Run([&](auto h) { ws_.async_handshake("127.0.0.1", "/v2/ws", std::move(h)); });
    connected_ = net::wire::ParseObject(Read());
  }

  void Send(const std::string& bytes, bool binary) {
    ws_.binary(binary);
    Run([&](auto h) { ws_.async_write(boost::asio::buffer(bytes), std::move(h)); });
  }
  std::string Read() {
    buffer_.clear();
    Run([&](auto h) { ws_.async_read(buffer_, std::move(h)); });
    return boost::beast::buffers_to_string(buffer_.data());
  }
  const bj::object& Connected() const { return connected_; }

 private:
  template <class Start>
  void Run(Start&& start) {
    boost::beast::error_code result = boost::asio::error::would_block;
    boost::beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(5));
    start([&result](boost::beast::error_code ec, auto&&...) { result = ec; });
    ioc_.restart();
    ioc_.run();
    ASSERT_FALSE(result) << result.message();
  }

  boost::asio::io_context ioc_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_{ioc_};
  boost::beast::flat_buffer buffer_;
  bj::object connected_;
};

TEST_F(TransportBadTrafficTest, BadRealtimeFramesGetAnErrorFrameAndTheSocketGoesOn) {
  const gs::Session a = SignIn("alice");
  TransportRawSocket raw(gateway->Port(), a.AuthToken);
  ASSERT_TRUE(raw.Connected().contains("presence"));
  struct Case {
    const char* name;
    std::string frame;
    bool binary;
    std::int64_t id;
  };
  const std::vector<Case> cases = {
      {"an unknown kind", R"({"id":5,"op":"fly_away","args":{}})", false, 5},
      {"malformed JSON", "{\"id\":6,", false, 0},
      {"an argument of the wrong type", R"({"id":7,"op":"create_match","args":{"name":3}})",
       false, 7},
      {"an unknown binary kind", std::string("Zjunk"), true, 0},
      {"a truncated match message", std::string("S\x01\x00", 3), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    raw.Send(c.frame, c.binary);
    const auto answer = net::wire::ParseObject(raw.Read());
    EXPECT_EQ(answer.at("id").as_int64(), c.id);
    const auto& error = answer.at("error").as_object();
    EXPECT_EQ(error.at("type").as_string(), gs::ApiResponseException::kTypeName);
    EXPECT_EQ(error.at("code").as_int64(), static_cast<int>(gs::GrpcCode::InvalidArgument));
  }
  EXPECT_TRUE(server.MatchIds().empty());
  // Still connected and served.
  raw.Send(R"({"id":8,"op":"create_match","args":{}})", false);
  const auto created = net::wire::ParseObject(raw.Read());
  EXPECT_EQ(created.at("id").as_int64(), 8);
  EXPECT_TRUE(created.contains("result"));
  EXPECT_EQ(server.MatchIds().size(), 1u);
}

TEST_F(TransportBadTrafficTest, AnUpgradeWithoutATokenIsRefusedBeforeItOpens) {
  auto failure = FailureOfCall([&] {
    (void)remote->SocketConnect(gs::Session{}, true, "en", std::make_shared<RecordingSink>());
  });
  ASSERT_NE(failure, nullptr);
  const auto* api = dynamic_cast<const gs::ApiResponseException*>(failure.get());
  ASSERT_NE(api, nullptr) << failure->FullText();
  EXPECT_EQ(api->GrpcStatusCode(), static_cast<int>(gs::GrpcCode::Unauthenticated));
  EXPECT_TRUE(server.OnlineUserIds().empty());
}

}  // namespace
}  // namespace lv::test
