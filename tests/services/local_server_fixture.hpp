#pragma once
// A LocalServer on a settable clock, with helpers to sign players in and to catch the failure a
// call raises.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "services/gameserver/local_server.hpp"

namespace lv::test {

namespace gs = lv::services::gameserver;

// The failure of type E that f raises; a test failure when it raises nothing or something else.
template <class E, class F>
std::optional<E> CatchAs(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected failure: " << e.what();
    return std::nullopt;
  }
  ADD_FAILURE() << "no failure raised";
  return std::nullopt;
}

class LocalServerTest : public ::testing::Test {
 protected:
  LocalServerTest() {
    server.SetClock([this] { return now; });
  }

  gs::Session SignIn(const std::string& customId,
                     const std::optional<std::string>& username = std::nullopt) {
    return server.AuthenticateCustom(customId, username, true, {});
  }

  // Expects f to fail with an API error of that gRPC code whose message contains the text.
  template <class F>
  void ExpectApiError(F&& f, gs::GrpcCode code, const std::string& text) {
    auto e = CatchAs<gs::ApiResponseException>(std::forward<F>(f));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->GrpcStatusCode(), static_cast<int>(code)) << e->Message();
    EXPECT_EQ(e->StatusCode(), gs::HttpStatusForGrpc(static_cast<int>(code)));
    EXPECT_NE(e->Message().find(text), std::string::npos) << e->Message();
  }

  std::int64_t now = 1'700'000'000;  // 2023-11-14T22:13:20Z
  gs::LocalServer server;
};

}  // namespace lv::test
