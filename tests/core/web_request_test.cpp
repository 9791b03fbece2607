// The HTTP client under the web services: status, headers and body of an answer, the size limit,
// addresses of other schemes, aborts, and the form encoding. Against a local server on 127.0.0.1.
#include "core/web_request.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/local_http_server.hpp"

namespace Lumaville {
namespace {

// Polls on the real clock and gives up after ten seconds, so a stuck transfer fails the test
// instead of hanging it.
bool WaitDone(const WebRequest& request) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request.isDone() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more after the loop, so a request that finishes right at the deadline still counts
  // as done.
  return request.isDone();
}

class WebRequestTest : public ::testing::Test {
 protected:
  WebRequestTest() {
    http.server().Get("/data", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Sheet-Version", "12");
      // 5000 bytes: enough to exceed the limit of 1000 that one test sets, while other requests
      // read it whole.
      res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    http.server().Get("/teapot", [](const httplib::Request&, httplib::Response& res) { res.status = 418; });
    http.server().Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(http.Base() + "/data");
    });
    // Redirects from http to a file address, to check that the scheme is tested again on each new
    // target and not just on the first address.
    http.server().Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    http.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // The delay leaves time to abort or destroy a request while its answer is still outstanding.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("late", "text/plain");
    });
  }

  lv::test::LocalHttpServer http;
};

TEST_F(WebRequestTest, AnAnswerGivesItsStatusHeadersBodyAndFullProgress) {
  auto request = WebRequest::Get(http.Base() + "/moved");
  EXPECT_FALSE(request->isDone());
  // A request that was never sent already reads InProgress, so the result alone does not tell
  // whether it was started.
  EXPECT_EQ(request->result(), WebRequestResult::InProgress);
  request->SendWebRequest();
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->error(), "");
  // The code of the final answer, not that of the redirect before it.
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), std::string(5000, 'x'));
  EXPECT_EQ(request->downloadedBytes(), 5000u);
  EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
  // Set as "X-Sheet-Version" and found in lower case: header names are looked up without regard to
  // case.
  EXPECT_EQ(request->GetResponseHeader("x-sheet-version"), "12") << "the redirected answer's headers";
  // Location belonged to the redirect answer, whose headers are not kept.
  EXPECT_EQ(request->GetResponseHeader("Location"), std::nullopt);
}

TEST_F(WebRequestTest, FailuresAreClassified) {
  auto status = WebRequest::Get(http.Base() + "/teapot");
  status->SendWebRequest();
  auto limited = WebRequest::Get(http.Base() + "/data");
  // Set before sending, so the limit is in place when the transfer starts.
  limited->maxResponseBytes = 1000;
  limited->SendWebRequest();
  auto scheme = WebRequest::Get("file:///etc/hostname");
  scheme->SendWebRequest();
  auto redirected = WebRequest::Get(http.Base() + "/elsewhere");
  redirected->SendWebRequest();
  // All four were sent before the first wait, so they run side by side.
  ASSERT_TRUE(WaitDone(*status) && WaitDone(*limited) && WaitDone(*scheme) && WaitDone(*redirected));

  EXPECT_EQ(status->result(), WebRequestResult::ProtocolError);
  // An HTTP error status still leaves the response code readable, and the error text is the status
  // line.
  EXPECT_EQ(status->responseCode(), 418);
  EXPECT_EQ(status->error(), "HTTP/1.1 418 I'm a teapot");
  // The server answered this one normally; the size limit alone makes it fail, hence a class other
  // than ProtocolError.
  EXPECT_EQ(limited->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(limited->error(), "The answer is larger than 1000 bytes");
  EXPECT_EQ(scheme->result(), WebRequestResult::ConnectionError) << "only http and https are fetched";
  EXPECT_FALSE(scheme->error().empty());
  EXPECT_EQ(redirected->result(), WebRequestResult::ConnectionError) << "also when redirected";
  EXPECT_EQ(redirected->text(), "");
}

TEST_F(WebRequestTest, AnAbortIsDoneAtOnce) {
  auto request = WebRequest::Get(http.Base() + "/slow");
  request->SendWebRequest();
  request->Abort();
  // No wait in between: Abort itself completes the request, well before the 300 ms answer could
  // arrive.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
  auto dropped = WebRequest::Get(http.Base() + "/slow");
  dropped->SendWebRequest();
  dropped.reset();  // a request destroyed mid-transfer stops it and waits for its thread
}

TEST(WebFormTest, FieldsAreEncodedAsAFormPost) {
  WebForm form;
  form.AddField("name", "Nok Noi");
  form.AddField("note", "1+1=2 & 100%");
  form.AddField("level", -3);
  // Spaces become "+", so a literal "+" must be written %2B to stay distinct. "=" , "&" and "%"
  // are escaped for the same reason, the minus sign is not, and fields keep the order in which
  // they were added.
  EXPECT_EQ(form.Encode(), "name=Nok+Noi&note=1%2B1%3D2+%26+100%25&level=-3");
  EXPECT_EQ(WebForm().Encode(), "");
  // The Thai letter is three bytes in UTF-8, E0 B8 81, and each byte is escaped separately.
  EXPECT_EQ(WebForm::EscapeComponent("ก"), "%E0%B8%81");
}

}  // namespace
}  // namespace Lumaville
