// The protocol version a client signs in with: the world serves its own and those from its oldest;
// an older client is refused with the version-check text the client takes for "update the client",
// a newer one is logged and refused with a message saying so, at sign-in, at a renewal of the
// session and when its socket connects.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "protocol/protocol_version.hpp"
#include "services/gameserver/errors.hpp"
#include "support/log_capture.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace pv = ProtocolVersion;

struct NoSink final : gs::RealtimeSink {
  void Deliver(gs::RealtimeEvent) override {}
};

// The refusal of a call: its gRPC code and the server's text; none when it did not fail.
struct Refused {
  int code = -1;
  std::string message;
};

template <class F>
Refused RefusalOf(F&& call) {
  try {
    call();
  } catch (const gs::ApiResponseException& e) {
    return {e.GrpcStatusCode(), e.Message()};
  }
  return {};
}

constexpr int kFailedPrecondition = static_cast<int>(gs::GrpcCode::FailedPrecondition);

class ProtocolVersionTest : public WorldFixture {
 protected:
  static gs::SessionVars Sent(const std::string& version) { return {{pv::kSessionVar, version}}; }

  Refused SignInWith(const std::string& id, const gs::SessionVars& vars) {
    return RefusalOf([&] { server.AuthenticateCustom(id, std::nullopt, true, vars); });
  }
};

TEST_F(ProtocolVersionTest, AClientOfTheWorldsVersionOrOneThatSendsNoneSignsInAndConnects) {
  for (const gs::SessionVars& vars : {Sent(pv::SessionValue()), gs::SessionVars{}}) {
    const gs::Session session = server.AuthenticateCustom("player-" + std::to_string(vars.size()), std::nullopt, true, vars);
    const gs::UserPresence presence = server.SocketConnect(session, false, "en", std::make_shared<NoSink>());
    EXPECT_FALSE(presence.SessionId.empty());
    server.SocketDisconnect(presence.SessionId);
    EXPECT_NO_THROW(server.SessionRefresh(session, {}));
  }
}

TEST_F(ProtocolVersionTest, AClientTheWorldCannotServeIsRefusedAndLoggedBeforeAnyAccountIsMade) {
  struct Case {
    const char* sent;
    const char* says;  // a part of the refusal's text
  };
  const Case cases[] = {
      {"0", "version check failed: the client speaks protocol 0, this world serves 1 to 1"},
      {"2", "The client speaks protocol 2, newer than this world's 1 to 1"},
      {"1.5", "not a number"},
      {"one", "not a number"},
  };
  for (const Case& c : cases) {
    lv::test::LogCapture log;
    const std::string id = std::string("refused-") + c.sent;
    const Refused refused = SignInWith(id, Sent(c.sent));
    EXPECT_EQ(refused.code, kFailedPrecondition) << c.sent;
    EXPECT_NE(refused.message.find(c.says), std::string::npos) << refused.message;
    EXPECT_TRUE(log.Contains(c.says)) << c.sent;
    EXPECT_FALSE(server.AdminFindUserByCustomId(id).has_value()) << c.sent;
  }
  // Only the client too old gets the text the client's error handling takes for a needed update.
  const Refused newer = SignInWith("player-newer", Sent("2"));
  EXPECT_EQ(newer.code, kFailedPrecondition);
  EXPECT_EQ(newer.message.find(pv::kTooOldText), std::string::npos) << newer.message;
}

TEST_F(ProtocolVersionTest, ARenewalOrASocketCarryingAVersionTheWorldDoesNotServeIsRefused) {
  const gs::Session served = SignIn("player-anna");
  const Refused renewal = RefusalOf([&] { server.SessionRefresh(served, Sent("2")); });
  EXPECT_EQ(renewal.code, kFailedPrecondition);
  EXPECT_NE(renewal.message.find("newer than this world's"), std::string::npos) << renewal.message;

  // A session issued before the world was installed, by a client newer than the world.
  world.reset();
  const gs::Session newer = server.AuthenticateCustom("player-bo", std::nullopt, true, Sent("2"));
  world = std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()));
  AddFeatures(*world);
  world->Install();
  const Refused socket = RefusalOf([&] { server.SocketConnect(newer, false, "en", std::make_shared<NoSink>()); });
  EXPECT_EQ(socket.code, kFailedPrecondition);
  EXPECT_NE(socket.message.find("newer than this world's"), std::string::npos) << socket.message;
}

TEST(ProtocolVersionJudgeTest, AWorldServesTheVersionsFromItsOldestToItsOwn) {
  EXPECT_EQ(pv::Judge("3", 2, 4), pv::Verdict::Served);
  EXPECT_EQ(pv::Judge("2", 2, 4), pv::Verdict::Served);
  EXPECT_EQ(pv::Judge("4", 2, 4), pv::Verdict::Served);
  EXPECT_EQ(pv::Judge("1", 2, 4), pv::Verdict::TooOld);
  EXPECT_EQ(pv::Judge("", 2, 4), pv::Verdict::TooOld);  // none sent is version 1
  EXPECT_EQ(pv::Judge("5", 2, 4), pv::Verdict::TooNew);
  for (const char* unreadable : {"x", "3 ", " 3", "3x", "99999999999999999999"}) {
    EXPECT_EQ(pv::Judge(unreadable, 2, 4), pv::Verdict::Unreadable) << unreadable;
  }
  EXPECT_EQ(pv::SessionValue(), std::to_string(pv::kCurrent));
  EXPECT_EQ(pv::Judge(pv::SessionValue()), pv::Verdict::Served);
  EXPECT_EQ(pv::RefusalOf(pv::Verdict::TooOld, "", 2, 4),
            "version check failed: the client speaks protocol 1 (it sent none), this world serves 2 to 4; update the client");
}

}  // namespace
}  // namespace Lumaville::Server::test
