// The world's status endpoints: /healthz says whether the world serves, /metrics counts what the
// gateway answered; both answer loopback peers only unless opened to every address.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "services/net/gateway_metrics.hpp"
#include "services/net/status_routes.hpp"
#include "services/web/http_client.hpp"
#include "transport_fixture.hpp"

namespace lv::test {
namespace {

namespace web = lv::services::web;

net::HttpServerReply StatusAsk(const net::HttpRoutes& routes, const std::string& path, const std::string& from) {
  net::HttpServerRequest request;
  request.method = "GET";
  request.path = path;
  request.remoteAddress = from;
  const net::HttpRouteHandler* handler = routes.Find("GET", path);
  if (handler == nullptr) return {404, "", "", {}};
  return (*handler)(request);
}

TEST(StatusRoutes, HealthAnswersByReadinessAndPeer) {
  struct Case {
    const char* from;
    bool ready;
    bool anyAddress;
    int status;
  };
  const Case cases[] = {
      {"127.0.0.1", true, false, 200}, {"127.0.0.1", false, false, 503},       {"127.8.9.1", true, false, 200},
      {"::1", true, false, 200},       {"::ffff:127.0.0.1", true, false, 200}, {"10.0.0.5", true, false, 404},
      {"128.0.0.1", true, false, 404}, {"::ffff:10.0.0.5", true, false, 404},  {"", true, false, 404},
      {"10.0.0.5", true, true, 200},   {"10.0.0.5", false, true, 503},
  };
  for (const Case& c : cases) {
    net::HttpRoutes routes;
    // Shared, so that the handler stored in routes holds the flag itself and reads it at each
    // request.
    auto ready = std::make_shared<std::atomic<bool>>(c.ready);
    // The fields go by position: the readiness check, the metrics, the source of extra values, and
    // whether every address may ask.
    net::AddStatusRoutes(routes, {[ready] { return ready->load(); }, nullptr, {}, c.anyAddress});
    const net::HttpServerReply reply = StatusAsk(routes, "/healthz", c.from);
    EXPECT_EQ(reply.status, c.status) << c.from << (c.ready ? " ready" : " not ready") << (c.anyAddress ? " open" : "");
    if (c.status == 200) {
      EXPECT_EQ(reply.body, "ok\n");
    }
    // A longer path under the prefix is not the endpoint.
    EXPECT_EQ(StatusAsk(routes, "/healthzzz", c.from).status, 404);
  }
}

TEST(StatusRoutes, MetricsCountByKindStatusAndTime) {
  auto metrics = std::make_shared<net::GatewayMetrics>();
  // The three times fall into different buckets: 0.0003 s, 0.003 s and 2 s. Buckets are
  // cumulative, so le="0.0005" holds 1, le="0.005" holds 2, le="1" still 2, and +Inf all 3.
  metrics->Answered(net::GatewayMetrics::Kind::Rpc, 200, std::chrono::microseconds(300));
  metrics->Answered(net::GatewayMetrics::Kind::Rpc, 200, std::chrono::milliseconds(3));
  metrics->Answered(net::GatewayMetrics::Kind::Api, 404, std::chrono::seconds(2));
  // Opened and not closed, so the connections line reads 1.
  metrics->ConnectionOpened();
  net::HttpRoutes routes;
  net::AddStatusRoutes(routes, {{},
                                metrics,
                                [] {
                                  // The name is printed as given and the double without decimals,
                                  // as "lumaville_matches 3".
                                  return std::vector<std::pair<std::string, double>>{{"lumaville_matches", 3}};
                                },
                                false});
  const net::HttpServerReply reply = StatusAsk(routes, "/metrics", "127.0.0.1");
  ASSERT_EQ(reply.status, 200);
  const std::string& text = reply.body;
  // Each expected line ends in its newline, so a count of 1 cannot match the start of 10.
  for (const char* line :
       {"lumaville_requests_total{kind=\"rpc\",status=\"2xx\"} 2\n",
        "lumaville_requests_total{kind=\"api\",status=\"4xx\"} 1\n",
        "lumaville_request_duration_seconds_bucket{le=\"0.0001\"} 0\n",
        "lumaville_request_duration_seconds_bucket{le=\"0.0005\"} 1\n",
        "lumaville_request_duration_seconds_bucket{le=\"0.005\"} 2\n",
        "lumaville_request_duration_seconds_bucket{le=\"1\"} 2\n",
        "lumaville_request_duration_seconds_bucket{le=\"+Inf\"} 3\n", "lumaville_request_duration_seconds_count 3\n",
        "lumaville_connections{kind=\"http\"} 1\n", "lumaville_matches 3\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << "no " << line << " in\n" << text;
  }
  EXPECT_EQ(text.find("kind=\"route\""), std::string::npos) << "a kind never answered has no line";
  EXPECT_EQ(StatusAsk(routes, "/metrics", "192.168.1.2").status, 404);
}

class StatusThroughGatewayTest : public TransportTest {
 protected:
  // Uses a new transfer for each request and goes straight to the loopback gateway. The time limit
  // turns a gateway that does not answer into a failed check instead of a hang.
  web::HttpOutcome Get(const std::string& path) {
    web::HttpRequest request;
    request.method = "GET";
    request.url = gateway->Url() + path;
    request.noProxyForLoopback = true;
    request.totalTimeoutSeconds = 10;
    web::HttpTransfer transfer;
    return transfer.Perform(request);
  }
};

// The gateway counts what it answered, each request once, and its open connections.
TEST_F(StatusThroughGatewayTest, TheGatewaysAnswersAreCountedAndServed) {
  net::GatewayOptions options;
  options.metrics = std::make_shared<net::GatewayMetrics>();
  net::HttpRoutes routes;
  // Must be given the same metrics object as the gateway's options, or the page would print counts
  // the gateway never adds to.
  net::AddStatusRoutes(routes, {[] { return true; }, options.metrics, {}, false});
  Serve(options, std::move(routes));
  ASSERT_EQ(gateway->Metrics(), options.metrics);
  const gs::Session a = SignIn("alice");
  // The one request the api line must show; the sign-in before it adds nothing to that line.
  EXPECT_EQ(remote->GetAccount(a).User.Id, a.UserId);
  EXPECT_EQ(Get("/healthz").status, 200);
  EXPECT_EQ(Get("/nowhere").status, 404);
  // This text shows one route answer, the /healthz one, because the scrape itself is counted only
  // afterwards. The object read at the end therefore gives 2 for the 2xx class.
  const web::HttpOutcome scrape = Get("/metrics");
  ASSERT_EQ(scrape.status, 200);
  const std::string& text = scrape.body;
  EXPECT_NE(text.find("lumaville_requests_total{kind=\"api\",status=\"2xx\"} 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("lumaville_requests_total{kind=\"route\",status=\"2xx\"} 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("lumaville_requests_total{kind=\"unknown\",status=\"4xx\"} 1\n"), std::string::npos) << text;
  EXPECT_EQ(options.metrics->Requests(net::GatewayMetrics::Kind::Route, 2), 2);  // the scrape itself, now
}

}  // namespace
}  // namespace lv::test
