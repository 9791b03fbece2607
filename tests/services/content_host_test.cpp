// The loopback content host and the HTTP transfer: files served as they are, nothing outside the
// folder, each fault on demand, and the failure texts the client classifies; each the same whether
// the host is reached over its socket or in process (its web::InProcessHost answer).
#include <gtest/gtest.h>

#include <atomic>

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
