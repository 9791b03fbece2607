// The JSON REST helper on the web request: the address, the two headers, the methods it knows,
// what counts as a successful answer, and the settings behind the Basic authorization.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/base64.hpp"
#include "core/web_request.hpp"
#include "support/engine_fixture.hpp"
#include "support/local_http_server.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

struct Payload {
  std::string name;
  std::int32_t amount = 0;
};
// The order of the fields here is the order in the JSON text, which the tests compare as a whole
// string: name first, then amount.
LV_JSON_STRUCT(Payload, (), (name, amount))

class WebRequestRestTest : public lv::test::EngineFixture {
 protected:
  WebRequestRestTest() {
    // One handler serves all four methods. It runs on the server's threads, so seen_ is only
    // touched under the mutex.
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.path, req.get_header_value("AUTHORIZATION"),
                         req.get_header_value("Content-Type"), req.body});
      }
      // 204 is answered without a body, so the helper has to tell an empty success from a failure.
      if (req.path == "/api/db/status/204") {
        res.status = 204;
      } else if (req.path.rfind("/api/db/status/", 0) == 0) {
        // "/api/db/status/" is 15 characters long, so for "/api/db/status/404" the rest is "404".
        res.status = std::stoi(req.path.substr(15));
        res.set_content("status body", "text/plain");
      } else {
        res.set_content("answer of " + req.method, "application/json");
      }
    };
    http.server().Get(".*", record);
    http.server().Post(".*", record);
    http.server().Put(".*", record);
    http.server().Delete(".*", record);
    WebRequestSettings settings;
    settings.password = "S3cretPassw0rd16";
    // The base address carries a path of its own, so the tests also see that a relative address is
    // appended to it and does not replace it.
    settings.baseUri = http.Base() + "/api/db";
    WebRequest::SetSettings(settings);
    // Init comes after SetSettings because it prepares the authorization value from the settings
    // in force.
    WebRequest::Init();
  }
  ~WebRequestRestTest() override {
    // Settings and the prepared value are static, so they are put back to the defaults; otherwise
    // this fixture's password would reach later tests in the process.
    WebRequest::SetSettings(WebRequestSettings{});
    WebRequest::Init();
  }

  struct Seen {
    std::string method, path, authorization, contentType, body;
  };
  // Returns a copy made under the lock, so a test can inspect it while server threads may still be
  // recording.
  std::vector<Seen> Seen_() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // The answer comes from the server's and the transfer's threads: each frame also waits a real
  // millisecond, so the wait lasts some ten seconds however fast the frames run.
  std::optional<std::string> Run(lv::engine::Task<std::optional<std::string>> task) {
    EXPECT_TRUE(lv::test::TickUntil(Loop(), [&task] { return task.IsCompleted(); }, 1.0 / 60, 10000,
                                    std::chrono::microseconds(1000)));
    return task.GetResult();
  }

  lv::test::LocalHttpServer http;
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

TEST_F(WebRequestRestTest, AGetGoesToTheBaseAddressWithBothHeadersAndNoBody) {
  auto answer = Run(WebRequest::GetRequest("GET", "players/list", std::nullopt));
  EXPECT_EQ(answer, "answer of GET");
  auto seen = Seen_();
  ASSERT_EQ(seen.size(), 1u);
  // "players/list" has no leading slash; the helper puts one between it and the base address.
  EXPECT_EQ(seen[0].path, "/api/db/players/list");
  // The settings leave the id alone, so it is the default "admin", joined to the password by a
  // colon.
  EXPECT_EQ(seen[0].authorization, "Basic " + lv::Base64Encode(std::string("admin:S3cretPassw0rd16")));
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].body, "");
}

TEST_F(WebRequestRestTest, PostAndPutSendTheJsonOfTheDataAndDeleteSendsNone) {
  const Payload payload{"mint", 5};
  EXPECT_EQ(Run(WebRequest::GetRequest("POST", "items", payload)), "answer of POST");
  EXPECT_EQ(Run(WebRequest::GetRequest("PUT", "items/1", payload)), "answer of PUT");
  // The payload is passed here too, but a DELETE ignores it: the body recorded below is empty.
  EXPECT_EQ(Run(WebRequest::GetRequest("DELETE", "items/1", payload)), "answer of DELETE");
  // A POST without data is allowed and sends an empty body.
  EXPECT_EQ(Run(WebRequest::GetRequest("POST", "empty", std::nullopt)), "answer of POST");
  auto seen = Seen_();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, R"({"name":"mint","amount":5})");
  EXPECT_EQ(seen[1].method, "PUT");
  EXPECT_EQ(seen[1].body, R"({"name":"mint","amount":5})");
  EXPECT_EQ(seen[2].method, "DELETE");
  EXPECT_EQ(seen[2].body, "");
  EXPECT_EQ(seen[3].body, "");
}

TEST_F(WebRequestRestTest, OnlyStatusesFrom200To299GiveTheBody) {
  struct Case {
    int status;
    // An empty string is a successful answer without content; nullopt means the status was
    // refused.
    std::optional<std::string> answer;
  };
  // 200 and 299 are the ends of the accepted range, 199 and 300 their neighbours outside it. The
  // error answers do carry "status body", yet it is not handed on.
  for (const Case& c : {Case{204, ""}, Case{200, "status body"}, Case{299, "status body"},
                       Case{300, std::nullopt}, Case{199, std::nullopt},
                       Case{404, std::nullopt}, Case{500, std::nullopt}}) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(Run(WebRequest::GetRequest("GET", "status/" + std::to_string(c.status),
                                         std::nullopt)),
              c.answer);
  }
}

TEST_F(WebRequestRestTest, NoAnswerAtAllGivesNothing) {
  // With the server stopped the transfer itself fails, which gives nullopt like a refused status
  // and not an exception.
  http.Stop();
  EXPECT_EQ(Run(WebRequest::GetRequest("GET", "gone", std::nullopt)), std::nullopt);
}

TEST_F(WebRequestRestTest, AnUnknownMethodFailsTheTaskAndSendsNothing) {
  // Method names are case-sensitive, so "get" and "Post" are as unknown as "PATCH" and the empty
  // name.
  for (const char* method : {"get", "Post", "PATCH", ""}) {
    SCOPED_TRACE(method);
    auto task = WebRequest::GetRequest(method, "x", std::nullopt);
    // The task is already complete on return, with no frame run. The exception is kept in it and
    // comes out of GetResult, whereas Create below throws directly.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW((void)task.GetResult(), std::invalid_argument);
  }
  EXPECT_TRUE(Seen_().empty());
  EXPECT_THROW((void)WebRequest::Create("get", http.Base()), std::invalid_argument);
}

TEST_F(WebRequestRestTest, TheAuthorizationIsTheBase64OfTheLatin1IdAndPasswordAndIsNeverLogged) {
  lv::test::LogCapture log;
  // Starts from a copy of the current settings so the local server's base address is kept for the
  // request below.
  WebRequestSettings settings = WebRequest::Settings();
  settings.id = "caf\xC3\xA9";  // "café": one ISO-8859-1 byte for the é
  settings.password = "pa\xE2\x82\xAC";  // "pa€": the € has no ISO-8859-1 byte
  WebRequest::SetSettings(settings);
  WebRequest::Init();
  // The colon also ends the \xE9 escape; a hexadecimal digit right after it would be read as part
  // of the same character.
  EXPECT_EQ(WebRequest::AuthorizationHeaderValue(),
            "Basic " + lv::Base64Encode(std::string("caf\xE9:pa?")));
  // A real request is sent while the log is captured, so the check below covers the sending as
  // well as Init.
  EXPECT_TRUE(Run(WebRequest::GetRequest("GET", "x", std::nullopt)).has_value());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("Basic"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("pa\xE2\x82\xAC"), std::string::npos) << line.text;
  }
}

TEST_F(WebRequestRestTest, SettingsComeFromTheEnvironmentAndTheIdDefaultsToAdmin) {
  EXPECT_EQ(WebRequestSettings{}.id, "admin");
  EXPECT_EQ(WebRequestSettings{}.password, "");
  ::setenv(WebRequestSettings::kPasswordVariable, "FromTheEnvironment", 1);
  EXPECT_TRUE(WebRequest::LoadFromEnvironment());
  ::unsetenv(WebRequestSettings::kPasswordVariable);
  // The variable is already unset here, so the password must have been copied into the settings by
  // the load.
  EXPECT_EQ(WebRequest::Settings().password, "FromTheEnvironment");
  EXPECT_EQ(WebRequest::Settings().id, "admin");
}

// A plain TEST, because the fixture above calls Init in its constructor and could not show the
// state before it.
TEST(WebRequestRestInitTest, AHelperRequestBeforeInitFailsWithoutSending) {
  WebRequest::SetSettings(WebRequestSettings{});
  // Init of an earlier test may have prepared a value: a fresh process has none, so emulate it
  // only when none is set.
  if (!WebRequest::AuthorizationHeaderValue().empty()) GTEST_SKIP() << "Init ran in this process";
  auto task = WebRequest::GetRequest("GET", "x", std::nullopt);
  ASSERT_TRUE(task.IsCompleted());
  // A missing Init is a logic_error, distinct from the invalid_argument of an unknown method.
  EXPECT_THROW((void)task.GetResult(), std::logic_error);
}

}  // namespace
}  // namespace Lumaville
