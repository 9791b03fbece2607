// The loopback content host and the HTTP transfer: files served as they are, nothing outside the
// folder, each fault on demand, and the failure texts the client classifies; each the same whether
// the host is reached over its socket or in process (its web::InProcessHost answer). Then the
// socket's own rules: connections kept for further requests, broken requests refused, clients that
// leave or stall, and a stop with connections open.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "engine/file_io.hpp"
#include "services/content/content_errors.hpp"
#include "services/content/http_transfer.hpp"
#include "services/content/local_content_host.hpp"
#include "support/temp_data_dir.hpp"

namespace {

namespace content = lv::services::content;
namespace web = lv::services::web;
using content::HostFault;
using content::HttpGet;
using content::LocalContentHost;

// How the host is reached.
enum class Road { Socket, InProcess };

class ContentHostFixture : public ::testing::Test {
 protected:
  ContentHostFixture() {
    folder = dataDir.Path() / "served";
    std::filesystem::create_directories(folder / "bundles");
    lv::engine::File::WriteAllText(folder / "bundles" / "a.bundle", std::string(3000, 'x'));
    lv::engine::File::WriteAllText(folder / "catalog.hash", "abc");
    lv::engine::File::WriteAllText(dataDir.Path() / "secret.txt", "outside");
    host.emplace(folder);
  }
  std::string Url(const std::string& path) const { return host->BaseUrl() + path; }

  lv::test::TempDataDir dataDir;
  std::filesystem::path folder;
  std::optional<LocalContentHost> host;
};

class ContentHostTest : public ContentHostFixture, public ::testing::WithParamInterface<Road> {
 protected:
  // A GET of the path on the road under test.
  content::HttpResponse Get(const std::string& path, content::HttpRequestOptions options = {}) {
    if (GetParam() == Road::InProcess) options.inProcessHost = &*host;
    return HttpGet(Url(path), options);
  }
};

TEST_P(ContentHostTest, ServesFilesOfItsFolderOnly) {
  auto ok = Get("bundles/a.bundle");
  EXPECT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, std::string(3000, 'x'));
  EXPECT_EQ(host->BaseUrl().rfind("http://127.0.0.1:", 0), 0u);

  for (const std::string path : {"missing.json", "bundles", "../secret.txt", "bundles/../../secret.txt",
                                 "%2e%2e/secret.txt", "bundles/%2E%2E/%2E%2E/secret.txt"}) {
    auto r = Get(path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_NE(r.body, "outside") << path;
    if (r.status != 0) {
      EXPECT_GE(r.status, 400) << path;
    }
  }
  EXPECT_EQ(host->RequestCount("bundles/a.bundle"), 1);
}

TEST_P(ContentHostTest, EachFaultBreaksTheTransferAsAsked) {
  struct Case {
    const char* name;
    HostFault fault;
    bool ok;
    std::string errorPart;
    std::size_t bodySize;
  };
  const std::vector<Case> cases = {
      {"500", {HostFault::Kind::Status, 500}, false, "ProtocolError : HTTP/1.1 500 Internal Server Error", 9},
      {"403", {HostFault::Kind::Status, 403}, false, "ProtocolError : HTTP/1.1 403 Forbidden", 9},
      {"cut",
       {HostFault::Kind::CutConnection, 0, 1000},
       false,
       "Connection lost during transfer, 1000 bytes received",
       1000},
      {"short", {HostFault::Kind::WrongSize, 0, 0, -100}, true, "", 2900},
      {"long", {HostFault::Kind::WrongSize, 0, 0, 5}, true, "", 3005},
      {"corrupt", {HostFault::Kind::Corrupt}, true, "", 3000},
  };
  for (const Case& c : cases) {
    host->AddFault("bundles/a.bundle", c.fault);
    auto r = Get("bundles/a.bundle");
    EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
    EXPECT_EQ(r.body.size(), c.bodySize) << c.name;
    auto again = Get("bundles/a.bundle");
    EXPECT_TRUE(again.ok) << c.name << ": a fault of one time breaks one request";
  }
  auto corrupt = Get("bundles/a.bundle");
  EXPECT_EQ(corrupt.body[0], 'x');
}

TEST_P(ContentHostTest, RepeatedAndWildcardFaultsLastUntilCleared) {
  HostFault always{HostFault::Kind::Status, 503};
  always.times = -1;
  host->AddFault("*", always);
  EXPECT_EQ(Get("catalog.hash").status, 503);
  EXPECT_EQ(Get("bundles/a.bundle").status, 503);
  host->ClearFaults();
  EXPECT_TRUE(Get("catalog.hash").ok);

  HostFault twice{HostFault::Kind::Status, 404};
  twice.times = 2;
  host->AddFault("catalog.hash", twice);
  EXPECT_EQ(Get("catalog.hash").status, 404);
  EXPECT_EQ(Get("catalog.hash").status, 404);
  EXPECT_TRUE(Get("catalog.hash").ok);
}

TEST_P(ContentHostTest, AStoppedHostRefusesAndAnUnknownHostDoesNotResolve) {
  host->Stop();
  EXPECT_FALSE(host->IsRunning());
  auto refused = Get("catalog.hash");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error.rfind(content::error_text::CannotConnect, 0), 0u) << refused.error;

  content::HttpRequestOptions quick;
  quick.connectTimeoutSeconds = 3;
  if (GetParam() == Road::InProcess) quick.inProcessHost = &*host;  // not its address: the network's
  auto unknown = HttpGet("http://content.lumaville.invalid/catalog.hash", quick);
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error.rfind(content::error_text::CannotResolve, 0), 0u) << unknown.error;
}

TEST_P(ContentHostTest, ThrottledBodiesReportProgressAndCanBeAborted) {
  host->SetThrottle(500, std::chrono::milliseconds(2));
  std::vector<std::int64_t> seen;
  content::HttpRequestOptions options;
  options.progress = [&seen](std::int64_t received, std::int64_t total) {
    if (total > 0 && (seen.empty() || seen.back() != received)) seen.push_back(received);
    return true;
  };
  auto r = Get("bundles/a.bundle", options);
  ASSERT_TRUE(r.ok) << r.error;
  // The throttle is the socket's: in process the body comes whole at once.
  ASSERT_GE(seen.size(), GetParam() == Road::Socket ? 2u : 1u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 3000);

  options.progress = [](std::int64_t received, std::int64_t) { return received < 1000; };
  auto aborted = Get("bundles/a.bundle", options);
  EXPECT_FALSE(aborted.ok);
  EXPECT_EQ(aborted.error, "Request aborted");

  content::HttpRequestOptions small;
  small.maxBodyBytes = 100;
  auto tooLarge = Get("bundles/a.bundle", small);
  EXPECT_FALSE(tooLarge.ok);
  EXPECT_NE(tooLarge.error.find("larger than 100 bytes"), std::string::npos) << tooLarge.error;
}

TEST_F(ContentHostFixture, InProcessTheHostAnswersItsOwnAddressesOnly) {
  web::HttpRequest request;
  request.url = Url("catalog.hash?v=2");
  const std::optional<web::HttpOutcome> own = host->Answer(request);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->failure, web::HttpFailure::None);
  EXPECT_EQ(own->statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(own->body, "abc");
  EXPECT_EQ(host->RequestCount("catalog.hash"), 1) << "the query is not part of the path";

  // Another port, another host, another method: left to the network.
  const LocalContentHost other(folder);
  for (const std::string& url : {other.BaseUrl() + "catalog.hash", std::string("http://localhost:1/catalog.hash"),
                                std::string("https://cdn.example/catalog.hash")}) {
    request.url = url;
    EXPECT_FALSE(host->Answer(request).has_value()) << url;
  }
  request.url = Url("catalog.hash");
  request.method = "POST";
  EXPECT_FALSE(host->Answer(request).has_value());
  EXPECT_EQ(host->RequestCount("catalog.hash"), 1);

  // A stopped host leaves its port to whatever listens there next.
  request.method = "GET";
  host->Stop();
  EXPECT_FALSE(host->Answer(request).has_value());
}

INSTANTIATE_TEST_SUITE_P(Roads, ContentHostTest, ::testing::Values(Road::Socket, Road::InProcess),
                         [](const ::testing::TestParamInfo<Road>& info) {
                           return std::string(info.param == Road::Socket ? "Socket" : "InProcess");
                         });

// A client of the host's socket that writes and reads bytes as they are, for what libcurl never
// sends: several requests on one connection, broken requests, a client that leaves mid-answer.
class RawHttpClient {
 public:
  explicit RawHttpClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A host that stops answering fails the test instead of holding it.
    timeval timeout{20, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawHttpClient() { Close(); }
  RawHttpClient(const RawHttpClient&) = delete;
  RawHttpClient& operator=(const RawHttpClient&) = delete;

  bool Connected() const { return connected_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  struct Answer {
    int status = 0;
    std::string head;  // the status line and headers
    std::string body;
    bool Has(std::string_view header) const { return head.find(header) != std::string::npos; }
  };

  // The next answer, its body as long as its Content-Length (none for a HEAD); nothing when the
  // connection ends first.
  std::optional<Answer> Read(bool headOnly = false) {
    std::size_t end;
    while ((end = in_.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill()) return std::nullopt;
    }
    Answer answer;
    answer.head = in_.substr(0, end + 2);
    in_.erase(0, end + 4);
    if (answer.head.rfind("HTTP/1.1 ", 0) != 0) return std::nullopt;
    answer.status = std::stoi(answer.head.substr(9, 3));
    const std::size_t length = answer.head.find("Content-Length: ");
    if (length == std::string::npos) return std::nullopt;
    const std::size_t size = std::stoul(answer.head.substr(length + 16));
    if (headOnly) return answer;
    while (in_.size() < size) {
      if (!Fill()) return std::nullopt;
    }
    answer.body = in_.substr(0, size);
    in_.erase(0, size);
    return answer;
  }

  // Reads until the host closes the connection; false when it stays open (or the read fails).
  bool EndsAfterRead() {
    while (Fill()) {
    }
    return closed_;
  }

  // Waits for some bytes of an answer to arrive.
  bool ReadSome() { return Fill(); }

 private:
  bool Fill() {
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      in_.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    closed_ = n == 0 || errno == ECONNRESET;
    return false;
  }

  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string in_;
};

TEST_F(ContentHostFixture, OneConnectionCarriesRequestAfterRequestWhileOthersAreServed) {
  // A connection in the middle of its request holds no other client up.
  RawHttpClient other(host->Port());
  ASSERT_TRUE(other.Connected());
  ASSERT_TRUE(other.Send("GET /catalog.hash HTTP/1.1\r\nHo"));

  RawHttpClient client(host->Port());
  ASSERT_TRUE(client.Connected());
  ASSERT_TRUE(client.Send("GET /catalog.hash HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  auto first = client.Read();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(first->body, "abc");
  EXPECT_TRUE(first->Has("Content-Type: application/octet-stream\r\n")) << first->head;

  // Two requests in one write, answered in order; the query and fragment are not part of the path.
  ASSERT_TRUE(client.Send("GET /bundles/a.bundle HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                          "GET /catalog.hash?v=2#top HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  auto second = client.Read();
  auto third = client.Read();
  ASSERT_TRUE(second.has_value() && third.has_value());
  EXPECT_EQ(second->body, std::string(3000, 'x'));
  EXPECT_EQ(third->body, "abc");

  // HEAD: the length of the file and no body; a percent-encoded path is decoded.
  ASSERT_TRUE(client.Send("HEAD /bundles/%61.bundle HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  auto head = client.Read(true);
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->Has("Content-Length: 3000\r\n")) << head->head;

  // A fault's text on the same connection, then the client's "close" ends it.
  host->AddFault("catalog.hash", {HostFault::Kind::Status, 503});
  ASSERT_TRUE(client.Send("GET /catalog.hash HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
  auto fault = client.Read();
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->status, 503);
  EXPECT_EQ(fault->body, "fault 503");
  EXPECT_TRUE(fault->Has("Content-Type: text/plain\r\n")) << fault->head;
  EXPECT_TRUE(client.EndsAfterRead());

  ASSERT_TRUE(other.Send("st: 127.0.0.1\r\n\r\n"));
  auto finished = other.Read();
  ASSERT_TRUE(finished.has_value());
  EXPECT_EQ(finished->body, "abc");

  EXPECT_EQ(host->Requests(), (std::vector<std::string>{"catalog.hash", "bundles/a.bundle", "catalog.hash",
                                                        "bundles/a.bundle", "catalog.hash", "catalog.hash"}));
}

TEST_F(ContentHostFixture, ARequestItCannotServeIsRefusedAndTheHostGoesOn) {
  struct Case {
    const char* name;
    std::string request;
    int status;
    bool closes;
  };
  const std::string host11 = " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  const std::vector<Case> cases = {
      {"no request line", "garbage\r\n\r\n", 400, true},
      {"no version", "GET /catalog.hash\r\n\r\n", 400, true},
      {"two spaces", "GET  /catalog.hash HTTP/1.1\r\n\r\n", 400, true},
      {"not a path", "GET catalog.hash" + host11 + "\r\n", 400, true},
      {"header without colon", "GET /catalog.hash" + host11 + "NoColon\r\n\r\n", 400, true},
      {"folded header", "GET /catalog.hash" + host11 + "X-A: 1\r\n  more\r\n\r\n", 400, true},
      {"two lengths", "GET /catalog.hash" + host11 + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nx", 400, true},
      {"huge header", "GET /catalog.hash" + host11 + "X-Big: " + std::string(20000, 'a') + "\r\n\r\n", 400, true},
      {"no end of line", std::string(20000, 'G'), 400, true},
      {"other version", "GET /catalog.hash HTTP/2.0\r\n\r\n", 505, true},
      {"body in chunks", "GET /catalog.hash" + host11 + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501, true},
      // Another method: refused, its body passed over, and the connection goes on.
      {"post", "POST /catalog.hash" + host11 + "Content-Length: 5\r\n\r\nhello", 405, false},
      {"delete", "DELETE /catalog.hash" + host11 + "\r\n", 405, false},
  };
  for (const Case& c : cases) {
    RawHttpClient client(host->Port());
    ASSERT_TRUE(client.Connected()) << c.name;
    ASSERT_TRUE(client.Send(c.request)) << c.name;
    auto answer = client.Read();
    ASSERT_TRUE(answer.has_value()) << c.name;
    EXPECT_EQ(answer->status, c.status) << c.name << "\n" << answer->head;
    EXPECT_TRUE(answer->Has("Content-Type: text/plain\r\n")) << c.name;
    if (c.closes) {
      EXPECT_TRUE(client.EndsAfterRead()) << c.name;
    } else {
      EXPECT_TRUE(answer->Has("Allow: GET, HEAD\r\n")) << c.name;
      ASSERT_TRUE(client.Send("GET /catalog.hash" + host11 + "\r\n")) << c.name;
      auto next = client.Read();
      ASSERT_TRUE(next.has_value()) << c.name;
      EXPECT_EQ(next->body, "abc") << c.name;
    }
    auto fresh = HttpGet(Url("catalog.hash"));
    EXPECT_TRUE(fresh.ok) << c.name << ": " << fresh.error;
  }
  EXPECT_TRUE(host->IsRunning());
  // Only what was served is recorded: the follow-ups of the two methods and the fresh requests.
  EXPECT_EQ(host->RequestCount("catalog.hash"), static_cast<int>(cases.size()) + 2);
}

TEST_F(ContentHostFixture, AClientThatLeavesInTheMiddleOfASlowBodyLeavesTheHostServing) {
  host->SetThrottle(100, std::chrono::milliseconds(1));
  for (int i = 0; i < 3; ++i) {
    RawHttpClient client(host->Port());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send("GET /bundles/a.bundle HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_TRUE(client.ReadSome());
    // Gone with the answer half read: the host's next writes meet a closed connection.
  }
  host->SetThrottle(0, std::chrono::milliseconds(0));
  auto after = HttpGet(Url("bundles/a.bundle"));
  EXPECT_TRUE(after.ok) << after.error;
  EXPECT_EQ(after.body.size(), 3000u);
}

TEST_F(ContentHostFixture, StopEndsOpenConnectionsAndLaterOnesAreRefused) {
  RawHttpClient idle(host->Port());
  RawHttpClient halfRequest(host->Port());
  RawHttpClient slowBody(host->Port());
  ASSERT_TRUE(idle.Connected() && halfRequest.Connected() && slowBody.Connected());
  ASSERT_TRUE(halfRequest.Send("GET /catalog.hash HTTP/1.1\r\nHost: 12"));
  // A body that would take an hour to send.
  host->SetThrottle(1, std::chrono::milliseconds(1200));
  ASSERT_TRUE(slowBody.Send("GET /bundles/a.bundle HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  ASSERT_TRUE(slowBody.Read(true).has_value());

  host->Stop();
  EXPECT_FALSE(host->IsRunning());
  EXPECT_TRUE(idle.EndsAfterRead());
  EXPECT_TRUE(halfRequest.EndsAfterRead());
  EXPECT_TRUE(slowBody.EndsAfterRead());
  RawHttpClient late(host->Port());
  EXPECT_FALSE(late.Connected());
  host->Stop();  // a second time: nothing left to do
  EXPECT_FALSE(host->IsRunning());
}

TEST_F(ContentHostFixture, AHostNeverSharesThePortAnotherServes) {
  // The port asked for is taken when free, and another one when a host already serves it.
  const int port = host->Port();
  host.reset();
  const LocalContentHost again(folder, port);
  EXPECT_EQ(again.Port(), port);
  const LocalContentHost second(folder, port);
  EXPECT_NE(second.Port(), port);
  auto r = HttpGet(again.BaseUrl() + "catalog.hash");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(again.RequestCount("catalog.hash"), 1);
  EXPECT_EQ(second.RequestCount("catalog.hash"), 0);
}

TEST(ContentHttp, OnlyHttpAndHttpsAreFetched) {
  for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    auto r = HttpGet(url);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_TRUE(r.body.empty()) << url;
  }
}

TEST(ContentHttp, RedactedUrlsKeepNoQueryNorCredentials) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://127.0.0.1:80/a/b.bundle?token=s3cret&x=1", "http://127.0.0.1:80/a/b.bundle"},
      {"https://user:pass@cdn.example/c.json#frag", "https://cdn.example/c.json"},
      {"https://cdn.example/p@th/c.json", "https://cdn.example/p@th/c.json"},
      {"plain/path?x", "plain/path"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(content::RedactUrl(in), out) << in;
}

TEST(ContentErrors, FullTextCarriesTheInnerFailure) {
  content::ContentException e("Unable to download bundle data", "ProtocolError : HTTP/1.1 403 Forbidden");
  EXPECT_EQ(e.FullText(),
            "ContentException: Unable to download bundle data ---> ProtocolError : HTTP/1.1 403 Forbidden");
  EXPECT_EQ(content::FullTextOf(std::make_exception_ptr(e)), e.FullText());
  EXPECT_EQ(content::FullTextOf(std::make_exception_ptr(std::runtime_error("plain"))), "plain");
  EXPECT_EQ(content::error_text::ProtocolError(418), "ProtocolError : HTTP/1.1 418");
}

}  // namespace
