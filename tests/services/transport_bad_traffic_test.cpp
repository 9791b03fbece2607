// Bad traffic at the world's gateway: each gets a clear error answer and changes nothing.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <boost/beast/http.hpp>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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
  o.maxSocketsPerAddress = maxConnections;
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

// Sockets and requests at work are counted apart: a client's socket does not take the room of its
// own requests, so as many clients as sockets are allowed fit behind one address.
TEST_F(TransportConnectionLimitTest, TooManyConnectionsFromOneAddressAreRefused) {
  const gs::Session a = SignIn("alice");
  std::vector<gs::UserPresence> sockets;
  for (int i = 0; i < 3; ++i) {
    sockets.push_back(remote->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()));
  }
  auto socket = FailureOfCall(
      [&] { (void)remote->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()); });
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->TypeName(), gs::ApiResponseException::kTypeName);
  EXPECT_EQ(server.SocketsOf(a.UserId).size(), 3u);
  // The three sockets' clients still call.
  EXPECT_EQ(Post("/v2/api/get_account", "", a.AuthToken).status, 200);

  // Three requests held at work fill the address's room for requests.
  std::mutex m;
  std::condition_variable cv;
  int entered = 0;
  bool release = false;
  server.RegisterRpc("hold", [&](const gs::RpcContext&, const std::string&) {
    std::unique_lock lock(m);
    ++entered;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    return std::string("{}");
  });
  std::vector<std::thread> held;
  for (int i = 0; i < 3; ++i) held.emplace_back([&] { (void)Post("/v2/rpc/hold", "\"{}\"", a.AuthToken); });
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return entered == 3; }));
  }
  const auto refused = Post("/v2/api/get_account", "", a.AuthToken);
  EXPECT_EQ(refused.status, 429) << refused.Detail();
  if (refused.failure == web::HttpFailure::None && refused.status == 429) {
    EXPECT_EQ(net::wire::ParseObject(refused.body).at("code").as_int64(),
              static_cast<int>(gs::GrpcCode::ResourceExhausted));
  }
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  for (std::thread& t : held) t.join();
  // A socket let go makes room again.
  remote->SocketDisconnect(sockets.back().SessionId);
  bool connected = false;
  for (int i = 0; i < 50 && !connected; ++i) {
    connected = FailureOfCall([&] {
                  sockets.back() = remote->SocketConnect(a, true, "en", std::make_shared<RecordingSink>());
                }) == nullptr;
    if (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(connected);
}

// A WebSocket of the test's own, to send frames the remote server never sends (and to read only
// when asked, through a small receive buffer when one is given).
class TransportRawSocket {
 public:
  TransportRawSocket(int port, const std::string& token, int receiveBuffer = 0) {
    namespace asio = boost::asio;
    namespace beast = boost::beast;
    auto& lowest = beast::get_lowest_layer(ws_);
    if (receiveBuffer > 0) {
      lowest.socket().open(asio::ip::tcp::v4());
      lowest.socket().set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    }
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

// Waits (at most five seconds) until the condition holds; whether it does.
template <class Condition>
bool Eventually(Condition&& holds) {
  for (int i = 0; i < 500; ++i) {
    if (holds()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return holds();
}

// A plain TCP connection of the test's own, to send what no client sends and to read what comes
// back, or not (through a small receive buffer when one is given).
class TransportRawConnection {
 public:
  explicit TransportRawConnection(int port, int receiveBuffer = 0) {
    namespace asio = boost::asio;
    stream_.socket().open(asio::ip::tcp::v4());
    if (receiveBuffer > 0) {
      stream_.socket().set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    }
    const asio::ip::tcp::endpoint world(asio::ip::make_address("127.0.0.1"),
                                        static_cast<unsigned short>(port));
    EXPECT_FALSE(Run([&](auto h) { stream_.async_connect(world, std::move(h)); }));
  }

  void Send(const std::string& bytes) {
    EXPECT_FALSE(Run([&](auto h) {
      boost::asio::async_write(stream_, boost::asio::buffer(bytes), std::move(h));
    }));
  }
  // The next answer's status (0 when none came).
  int ReadAnswer() {
    boost::beast::http::response<boost::beast::http::string_body> answer;
    if (Run([&](auto h) { boost::beast::http::async_read(stream_, buffer_, answer, std::move(h)); })) {
      return 0;
    }
    return answer.result_int();
  }
  // The next answer's bytes as they came, head and body (empty when none came whole).
  std::string ReadAnswerBytes() {
    std::string bytes;
    auto into = boost::asio::dynamic_buffer(bytes);
    if (Run([&](auto h) { boost::asio::async_read_until(stream_, into, "\r\n\r\n", std::move(h)); })) return {};
    const std::size_t headEnd = bytes.find("\r\n\r\n") + 4;
    const std::size_t field = bytes.find("Content-Length: ");
    if (field == std::string::npos || field > headEnd) return {};
    const std::size_t length = std::stoul(bytes.substr(field + 16));
    if (bytes.size() < headEnd + length && Run([&](auto h) {
          boost::asio::async_read(stream_, into, boost::asio::transfer_exactly(headEnd + length - bytes.size()),
                                  std::move(h));
        })) {
      return {};
    }
    return bytes;
  }
  // Whether the world closes the connection within five seconds (what it sent first is skipped).
  bool ClosedByWorld() {
    char data[4096];
    for (;;) {
      const auto ec =
          Run([&](auto h) { stream_.async_read_some(boost::asio::buffer(data), std::move(h)); });
      if (ec) return ec != boost::beast::error::timeout;
    }
  }

 private:
  template <class Start>
  boost::beast::error_code Run(Start&& start) {
    boost::beast::error_code result = boost::asio::error::would_block;
    stream_.expires_after(std::chrono::seconds(5));
    start([&result](boost::beast::error_code ec, auto&&...) { result = ec; });
    ioc_.restart();
    ioc_.run();
    return result;
  }

  boost::asio::io_context ioc_;
  boost::beast::tcp_stream stream_{ioc_};
  boost::beast::flat_buffer buffer_;
};

std::string GetAccountRequest(const std::string& token, const std::string& body = "{}") {
  return "POST /v2/api/get_account HTTP/1.1\r\nHost: world\r\nAuthorization: Bearer " + token +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Connections that never finish a request (half a head, half a body, or kept alive after an
// answer and idle) hold no place in the address's count: past the waiting limit the oldest of
// them is closed, and a client of the same address still signs in, opens its socket and is served.
TEST_F(TransportBadTrafficTest, ConnectionsWithoutAWholeRequestNeitherCountNorLockTheAddress) {
  const gs::Session a = SignIn("alice");
  struct Case {
    const char* name;
    std::string sent;
    bool answered;
  };
  const std::vector<Case> cases = {
      {"half a head", "POST /v2/api/get_account HTTP/1.1\r\nHost: wor", false},
      {"a head and half its body",
       "POST /v2/api/get_account HTTP/1.1\r\nHost: world\r\nContent-Length: 100\r\n\r\n{", false},
      {"an answered request, then idle", GetAccountRequest(a.AuthToken), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net::GatewayOptions o;
    o.maxConnectionsPerAddress = 3;
    o.maxWaitingPerAddress = 4;
    o.headTimeout = std::chrono::minutes(10);  // only the waiting limit closes them here
    Serve(o);
    std::vector<std::unique_ptr<TransportRawConnection>> held;
    for (int i = 0; i < 10; ++i) {
      held.push_back(std::make_unique<TransportRawConnection>(gateway->Port()));
      held.back()->Send(c.sent);
      if (c.answered) {
        EXPECT_EQ(held.back()->ReadAnswer(), 200);
      }
    }
    gs::Session zed;
    ASSERT_EQ(FailureOfCall([&] { zed = remote->AuthenticateCustom("custom-zed", "zed", true, {}); }),
              nullptr);
    gs::UserPresence socket;
    ASSERT_EQ(FailureOfCall([&] {
                socket = remote->SocketConnect(zed, true, "en", std::make_shared<RecordingSink>());
              }),
              nullptr);
    EXPECT_EQ(remote->GetAccount(zed).User.Id, zed.UserId);
    EXPECT_EQ(server.SocketsOf(zed.UserId), std::vector<std::string>{socket.SessionId});
    // The first of them made room for the later ones.
    EXPECT_TRUE(held.front()->ClosedByWorld());
    remote->SocketDisconnect(socket.SessionId);
  }
}

// Takes every event and keeps none.
class TransportNullSink final : public gs::RealtimeSink {
 public:
  void Deliver(gs::RealtimeEvent) override {}
};

// A socket whose client never reads is closed once its unsent pushes pass its share (its own
// limit, or its part of the world's total while the total is over it), its queue let go at once;
// the other sockets go on.
TEST_F(TransportBadTrafficTest, ASocketThatDoesNotReadIsClosedOnceOverItsShareAndItsQueueLetGo) {
  struct Case {
    const char* name;
    std::size_t perSocket;
    std::size_t total;
  };
  const std::vector<Case> cases = {
      {"its own limit", std::size_t{256} << 10, std::size_t{1} << 30},
      {"its part of the world's total", std::size_t{1} << 30, std::size_t{512} << 10},
  };
  const gs::Session a = SignIn("alice");
  const gs::Session s = SignIn("sam");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net::GatewayOptions o;
    o.maxQueuedBytesPerSocket = c.perSocket;
    o.maxQueuedBytes = c.total;
    Serve(o);
    RemotePlayer reader = Connect("carol");
    TransportRawSocket deaf(gateway->Port(), a.AuthToken, 4096);
    ASSERT_EQ(server.SocketsOf(a.UserId).size(), 1u);
    const std::string deafSid = server.SocketsOf(a.UserId).front();
    const gs::UserPresence sender =
        server.SocketConnect(s, true, "en", std::make_shared<TransportNullSink>());
    const gs::IMatch match = server.SocketCreateMatch(sender.SessionId, std::nullopt);
    (void)server.SocketJoinMatch(deafSid, match.Id, {});
    // Far more than the kernel's buffers and the share together, unless the socket is let go.
    const std::string state(std::size_t{64} << 10, 's');
    for (int i = 0; i < 1000 && !server.SocketsOf(a.UserId).empty(); ++i) {
      server.SocketSendMatchState(sender.SessionId, match.Id, 7, state, {});
    }
    EXPECT_TRUE(Eventually([&] { return server.SocketsOf(a.UserId).empty(); }));
    EXPECT_TRUE(Eventually([&] { return gateway->QueuedBytes() == 0; })) << gateway->QueuedBytes();
    // The reading client is still served on its socket.
    EXPECT_EQ(server.SocketsOf(reader.session.UserId),
              std::vector<std::string>{reader.self.SessionId});
    EXPECT_FALSE(remote->SocketCreateMatch(reader.self.SessionId, std::nullopt).Id.empty());
    server.SocketDisconnect(sender.SessionId);
    remote->SocketDisconnect(reader.self.SessionId);
  }
}

// Movement counts by its newest message: a socket that does not read, sent a sender's movement far
// past its share, holds only the newest unsent one and stays; the same traffic of another kind lets
// it go.
TEST_F(TransportBadTrafficTest, ASlowSocketHoldsOnlyTheNewestMovementOfEachSender) {
  constexpr std::int64_t kMove = 0;
  struct Case {
    const char* name;
    std::int64_t opCode;
    bool kept;
  };
  const std::vector<Case> cases = {{"movement", kMove, true}, {"another kind", 7, false}};
  const gs::Session a = SignIn("alice");
  const gs::Session s = SignIn("sam");
  const std::string state(std::size_t{16} << 10, 'm');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net::GatewayOptions o;
    o.maxQueuedBytesPerSocket = std::size_t{256} << 10;
    o.lastWinsOpCodes = {kMove};
    Serve(o);
    TransportRawSocket deaf(gateway->Port(), a.AuthToken, 4096);
    ASSERT_EQ(server.SocketsOf(a.UserId).size(), 1u);
    const std::string deafSid = server.SocketsOf(a.UserId).front();
    const gs::UserPresence sender = server.SocketConnect(s, true, "en", std::make_shared<TransportNullSink>());
    const gs::IMatch match = server.SocketCreateMatch(sender.SessionId, std::nullopt);
    (void)server.SocketJoinMatch(deafSid, match.Id, {});
    // Sixty-four times the share, the kernel's buffers filled long before.
    for (int i = 0; i < 1024 && !server.SocketsOf(a.UserId).empty(); ++i) {
      server.SocketSendMatchState(sender.SessionId, match.Id, c.opCode, state, {});
    }
    if (c.kept) {
      EXPECT_EQ(server.SocketsOf(a.UserId).size(), 1u);
      // At most the batch on its way out (the frame taken and the one queued behind it, which the
      // write takes with it) and the newest one queued since, each with its frame's own bytes.
      EXPECT_LE(gateway->QueuedBytes(), 3 * (state.size() + 1024)) << "more than the newest movement is held";
    } else {
      EXPECT_TRUE(Eventually([&] { return server.SocketsOf(a.UserId).empty(); }));
    }
    server.SocketDisconnect(sender.SessionId);
  }
}

// An HTTP client that asks and never reads holds one answer at a time (the next request is not
// read before it is taken), counted among the world's unsent bytes, and lets it go when it leaves.
TEST_F(TransportBadTrafficTest, AnAnswerTheClientDoesNotTakeIsHeldAloneAndLetGoWithIt) {
  constexpr std::size_t kAnswer = std::size_t{32} << 20;
  net::HttpRoutes routes;
  routes.Add("GET", "/large", [](const net::HttpServerRequest&) {
    net::HttpServerReply reply;
    reply.contentType = "application/octet-stream";
    reply.body.assign(kAnswer, 'x');
    return reply;
  });
  Serve(net::GatewayOptions{}, std::move(routes));
  {
    TransportRawConnection deaf(gateway->Port(), 4096);
    const std::string ask = "GET /large HTTP/1.1\r\nHost: world\r\n\r\n";
    deaf.Send(ask + ask + ask);
    EXPECT_TRUE(Eventually([&] { return gateway->QueuedBytes() > 0; }));
    EXPECT_EQ(gateway->QueuedBytes(), kAnswer);
  }
  EXPECT_TRUE(Eventually([&] { return gateway->QueuedBytes() == 0; })) << gateway->QueuedBytes();
  const gs::Session a = SignIn("alice");
  EXPECT_EQ(remote->GetAccount(a).User.Id, a.UserId);
}

// Every answer is sent as the bytes Beast writes for its status, content type, body and whether
// the connection goes on: those of the world's own head and of Beast's serializer alike.
TEST_F(TransportBadTrafficTest, AnAnswersBytesAreBeastsForItsFields) {
  net::HttpRoutes routes;
  routes.Add("GET", "/plain", [](const net::HttpServerRequest&) {
    net::HttpServerReply reply;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = "hello \xe0\xb8\x81";
    return reply;
  });
  routes.Add("GET", "/teapot", [](const net::HttpServerRequest&) {
    net::HttpServerReply reply;
    reply.status = 418;
    reply.body = R"({"short":"and stout"})";
    return reply;
  });
  routes.Add("GET", "/empty", [](const net::HttpServerRequest&) { return net::HttpServerReply{}; });
  routes.Add("GET", "/cached", [](const net::HttpServerRequest&) {
    net::HttpServerReply reply;
    reply.contentType = "application/octet-stream";
    reply.body = "bytes";
    reply.headers.emplace_back("Cache-Control", "max-age=60");
    return reply;
  });
  Serve(net::GatewayOptions{}, std::move(routes));
  struct Case {
    const char* name;
    std::string request;
    int status;
    std::string contentType;
    std::string body;
    bool keepAlive;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  const Case cases[] = {
      {"a route",
       "GET /plain HTTP/1.1\r\nHost: world\r\n\r\n",
       200,
       "text/plain; charset=utf-8",
       "hello \xe0\xb8\x81",
       true,
       {}},
      {"its status",
       "GET /teapot HTTP/1.1\r\nHost: world\r\n\r\n",
       418,
       "application/json",
       R"({"short":"and stout"})",
       true,
       {}},
      {"no body", "GET /empty HTTP/1.1\r\nHost: world\r\n\r\n", 200, "application/json", "", true, {}},
      {"a header of its own",
       "GET /cached HTTP/1.1\r\nHost: world\r\n\r\n",
       200,
       "application/octet-stream",
       "bytes",
       true,
       {{"Cache-Control", "max-age=60"}}},
      {"the last answer",
       "GET /plain HTTP/1.1\r\nHost: world\r\nConnection: close\r\n\r\n",
       200,
       "text/plain; charset=utf-8",
       "hello \xe0\xb8\x81",
       false,
       {}},
  };
  for (const Case& c : cases) {
    namespace http = boost::beast::http;
    http::response<http::string_body> expected(static_cast<http::status>(c.status), 11);
    expected.set(http::field::content_type, c.contentType);
    for (const auto& [name, value] : c.headers) expected.set(name, value);
    expected.body() = c.body;
    expected.keep_alive(c.keepAlive);
    expected.prepare_payload();
    std::ostringstream text;
    text << expected;
    TransportRawConnection raw(gateway->Port());
    raw.Send(c.request);
    EXPECT_EQ(raw.ReadAnswerBytes(), text.str()) << c.name;
  }
  // A failure's answer, through the same head.
  TransportRawConnection raw(gateway->Port());
  raw.Send("POST /v2/api/nothing HTTP/1.1\r\nHost: world\r\nContent-Length: 2\r\n\r\n{}");
  const std::string bytes = raw.ReadAnswerBytes();
  EXPECT_EQ(bytes.substr(0, bytes.find("\r\n\r\n") + 4),
            "HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string(bytes.size() - bytes.find("\r\n\r\n") - 4) + "\r\n\r\n")
      << bytes;
}

// ---------------------------------------------------------------------------- behind a balancer

web::HttpOutcome GetFrom(const net::WorldGateway& gateway, const std::string& path,
                         const std::vector<std::string>& forwardedFor) {
  web::HttpRequest request;
  request.url = gateway.Url() + path;
  request.noProxyForLoopback = true;
  request.totalTimeoutSeconds = 10;
  for (const std::string& line : forwardedFor) request.headers.emplace_back("X-Forwarded-For", line);
  web::HttpTransfer transfer;
  return transfer.Perform(request);
}

struct ForwardedCase {
  const char* name;
  bool trusted;
  std::vector<std::string> forwardedFor;
  std::string client;
};

// A balancer the world trusts names the request's client, last in its header (what the client
// wrote itself comes before); any other peer's header is not read.
TEST_F(TransportBadTrafficTest, ARequestIsItsClientsAsTheTrustedBalancerNamesIt) {
  const std::vector<ForwardedCase> cases = {
      {"the balancer's client", true, {"203.0.113.7"}, "203.0.113.7"},
      {"a client's own entry before the balancer's", true, {"198.51.100.1, 203.0.113.7"}, "203.0.113.7"},
      {"the balancer's header line after the client's", true, {"198.51.100.1", " 203.0.113.7 "}, "203.0.113.7"},
      {"an IPv6 client, written as the peers are", true, {"2001:db8:0:0::1"}, "2001:db8::1"},
      {"no address in the header", true, {"unknown"}, "127.0.0.1"},
      {"an empty last entry", true, {"203.0.113.7,"}, "127.0.0.1"},
      {"no header", true, {}, "127.0.0.1"},
      {"a peer that is no trusted balancer", false, {"203.0.113.7"}, "127.0.0.1"},
  };
  for (const ForwardedCase& c : cases) {
    SCOPED_TRACE(c.name);
    net::GatewayOptions options;
    if (c.trusted) options.trustedProxies = {"127.0.0.1"};
    net::HttpRoutes routes;
    routes.Add("GET", "/client", [](const net::HttpServerRequest& request) {
      net::HttpServerReply reply;
      reply.body = request.remoteAddress;
      return reply;
    });
    Serve(options, std::move(routes));
    const web::HttpOutcome answer = GetFrom(*gateway, "/client", c.forwardedFor);
    EXPECT_EQ(answer.status, 200) << answer.Detail();
    EXPECT_EQ(answer.body, c.client);
  }
}

TEST(TransportGatewayTest, ATrustedProxyThatIsNoAddressIsRefused) {
  gs::LocalServer server;
  net::GatewayOptions options;
  options.trustedProxies = {"balancer.local"};
  EXPECT_THROW({ net::WorldGateway gateway(options, server, server); }, std::invalid_argument);
}

// Behind a trusted balancer the limit of one address counts each client apart: one client's
// requests at work leave the others' room, and still fill its own.
TEST_F(TransportBadTrafficTest, BehindATrustedBalancerEachClientHasItsOwnRoom) {
  net::GatewayOptions options = BadTrafficOptions(1);
  options.trustedProxies = {"127.0.0.1"};
  options.workers = 4;
  std::mutex m;
  std::condition_variable cv;
  bool entered = false;
  bool release = false;
  net::HttpRoutes routes;
  routes.Add("GET", "/hold", [&](const net::HttpServerRequest&) {
    std::unique_lock lock(m);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    return net::HttpServerReply{};
  });
  routes.Add("GET", "/quick", [](const net::HttpServerRequest&) { return net::HttpServerReply{}; });
  Serve(options, std::move(routes));
  std::thread held([&] { EXPECT_EQ(GetFrom(*gateway, "/hold", {"203.0.113.7"}).status, 200); });
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
  }
  EXPECT_EQ(GetFrom(*gateway, "/quick", {"203.0.113.8"}).status, 200) << "another client";
  EXPECT_EQ(GetFrom(*gateway, "/quick", {}).status, 200) << "the balancer's own";
  EXPECT_EQ(GetFrom(*gateway, "/quick", {"203.0.113.7"}).status, 429) << "the client holding its room";
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  held.join();
  EXPECT_TRUE(Eventually([&] { return GetFrom(*gateway, "/quick", {"203.0.113.7"}).status == 200; }));
}

// A client given a local address leaves from it, and counts as that address's: the sockets of
// two loopback addresses fit where one address has room for one. An address the machine does
// not have fails as a connect does.
TEST_F(TransportBadTrafficTest, ARemoteServerLeavesFromTheLocalAddressItIsGiven) {
  Serve(BadTrafficOptions(1));
  const gs::Session a = SignIn("alice");
  const auto from = [&](const std::string& local) {
    net::RemoteServerOptions options{gateway->Url()};
    options.localAddress = local;
    return std::make_unique<net::RemoteGameServer>(options);
  };
  auto second = from("127.0.0.2");
  auto third = from("127.0.0.3");
  auto again = from("127.0.0.2");
  EXPECT_EQ(FailureOfCall([&] { (void)second->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()); }),
            nullptr);
  EXPECT_EQ(FailureOfCall([&] { (void)third->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()); }),
            nullptr);
  EXPECT_NE(FailureOfCall([&] { (void)again->SocketConnect(a, true, "en", std::make_shared<RecordingSink>()); }),
            nullptr)
      << "the address's one socket is taken";
  auto elsewhere = from("192.0.2.1");
  EXPECT_NE(FailureOfCall([&] { (void)elsewhere->GetAccount(a); }), nullptr);
}

}  // namespace
}  // namespace lv::test
