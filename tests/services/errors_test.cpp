/*
 * Pins the failure types of the game server client: their texts, nested inner failures, status
 * codes and which of them count as transient. A gRPC code is mapped to an HTTP status, and the
 * server's text is kept both as the message and inside a JSON body held by the inner exception.
 * Failures are passed around as shared pointers to the base type, made by Clone and raised again
 * by Throw, so both must preserve the derived type. The tables below run through these rules case
 * by case.
 */
#include "services/gameserver/errors.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace {

using namespace lv::services::gameserver;

// An empty `part` is found in any text, so a case that expects no inner failure needs its own
// check instead of this one.
bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The message holds quotes and a backslash on purpose: pasted unescaped into the JSON body, they
// would make the parse below throw. InvalidArgument shows up as 3 in the body and as HTTP status
// 400.
TEST(GameServerErrors, ApiErrorCarriesServerTextAndJsonBody) {
  ApiResponseException e(GrpcCode::InvalidArgument, R"(not enough storage "bag" \ full)");
  EXPECT_EQ(e.Message(), R"(not enough storage "bag" \ full)");
  EXPECT_EQ(e.StatusCode(), 400);
  EXPECT_EQ(e.GrpcStatusCode(), 3);
  ASSERT_NE(e.InnerException(), nullptr);
  // The inner message is the body, a JSON object the classifier reads back.
  auto body = boost::json::parse(e.InnerException()->Message()).as_object();
  EXPECT_EQ(body.at("code").as_int64(), 3);
  EXPECT_EQ(body.at("message").as_string(), R"(not enough storage "bag" \ full)");
  EXPECT_EQ(e.TypeName(), "ApiResponseException");
  EXPECT_EQ(e.FullText(), "ApiResponseException: " + e.Message() + " ---> " + e.InnerText());
}

TEST(GameServerErrors, StandardFailuresHaveTheTextsTheClassifierLooksFor) {
  struct Case {
    std::shared_ptr<const Exception> error;
    std::string_view type;
    std::string_view message;
    std::string_view innerPart;  // must be in the inner text ("" = no inner failure)
  };
  // Clone lets different exception types share one table without being sliced to the base. The
  // last row passes an empty message, which must stay empty and not turn into the default text.
  const Case cases[] = {
      {MakeConnectFailure().Clone(), "HttpRequestException", HttpRequestException::kMessage,
       "ConnectFailure"},
      {MakeNameResolutionFailure().Clone(), "HttpRequestException", HttpRequestException::kMessage,
       "NameResolutionFailure"},
      {MakeGatewayUnavailable().Clone(), "ApiResponseException", "Service Temporarily Unavailable",
       "503 Service Temporarily Unavailable"},
      {TaskCanceledException().Clone(), "TaskCanceledException", "A task was canceled.", ""},
      {TaskCanceledException("").Clone(), "TaskCanceledException", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + std::string(c.innerPart));
    EXPECT_EQ(c.error->TypeName(), c.type);
    EXPECT_EQ(c.error->Message(), c.message);
    if (c.innerPart.empty()) {
      EXPECT_EQ(c.error->InnerException(), nullptr);
      EXPECT_EQ(c.error->InnerText(), "");
    } else {
      EXPECT_TRUE(Contains(c.error->InnerText(), c.innerPart)) << c.error->InnerText();
    }
    EXPECT_TRUE(Contains(c.error->FullText(), c.type));
  }
  // The gateway's failure is an API error with the status a retry policy looks at.
  EXPECT_EQ(MakeGatewayUnavailable().StatusCode(), 503);
}

// Throw has to raise the object's own type. A plain `throw *kept` would copy only the Exception
// part, and the handlers for the derived types would not match.
TEST(GameServerErrors, CloneAndThrowKeepTheDynamicType) {
  std::shared_ptr<const Exception> kept = ApiResponseException(GrpcCode::NotFound, "gone").Clone();
  // Kept as another failure's inner failure, as a retry layer does when it gives up.
  Exception outer("Exceeded max retry attempts", kept);
  EXPECT_TRUE(Contains(outer.InnerText(), "ApiResponseException: gone"));
  try {
    kept->Throw();
    // Without this line the test would pass silently if Throw returned normally.
    FAIL() << "nothing thrown";
  } catch (const ApiResponseException& e) {
    EXPECT_EQ(e.StatusCode(), 404);
    EXPECT_EQ(e.Message(), "gone");
  }
  try {
    // The temporary pointer is released during unwinding, before the handler runs, so the caught
    // exception must not depend on the clone staying alive.
    MakeConnectFailure().Clone()->Throw();
    FAIL() << "nothing thrown";
  } catch (const HttpRequestException& e) {
    EXPECT_TRUE(Contains(e.FullText(), "WebException: Error: ConnectFailure"));
  }
}

// Being transient is not the same as having a status of 500 or more: 500, 502, 503 and 504
// qualify, while 501 does not, since repeating an unimplemented call cannot help. A cancelled task
// and a plain Exception are not transient either, so a failure that reports exhausted retries does
// not start another round.
TEST(GameServerErrors, OnlyTransportAndGatewayFailuresAreTransient) {
  struct Case {
    std::shared_ptr<const Exception> error;
    bool transient;
  };
  const Case cases[] = {
      {MakeConnectFailure().Clone(), true},
      {MakeNameResolutionFailure().Clone(), true},
      {MakeGatewayUnavailable().Clone(), true},
      {ApiResponseException(500, "boom", 13).Clone(), true},
      {ApiResponseException(502, "bad gateway", 14).Clone(), true},
      {ApiResponseException(504, "late", 4).Clone(), true},
      {ApiResponseException(GrpcCode::NotFound, "no").Clone(), false},
      {ApiResponseException(GrpcCode::Unauthenticated, "Auth token invalid").Clone(), false},
      {ApiResponseException(501, "unimplemented", 12).Clone(), false},
      {TaskCanceledException().Clone(), false},
      {Exception("Exceeded max retry attempts").Clone(), false},
  };
  for (auto& c : cases) EXPECT_EQ(IsTransient(*c.error), c.transient) << c.error->FullText();
}

// The mapping takes a plain int, so it can be handed a number outside the enum; 99 falls back to
// 500, the same status as Internal.
TEST(GameServerErrors, GrpcCodesMapToGatewayStatuses) {
  const std::pair<GrpcCode, int> cases[] = {
      {GrpcCode::InvalidArgument, 400},  {GrpcCode::Unauthenticated, 401},
      {GrpcCode::PermissionDenied, 403}, {GrpcCode::NotFound, 404},
      {GrpcCode::AlreadyExists, 409},    {GrpcCode::Internal, 500},
      {GrpcCode::Unavailable, 503},      {GrpcCode::DeadlineExceeded, 504},
  };
  for (auto [code, status] : cases) EXPECT_EQ(HttpStatusForGrpc(static_cast<int>(code)), status);
  EXPECT_EQ(HttpStatusForGrpc(99), 500);
}

}  // namespace
