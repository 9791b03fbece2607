// The player state's game server on the network facade (NetworkPlayerServer) against the
// in-process server: its reads, writes and claim take the one request road, so a failed read is
// classified, retried and reported like every other request.
#include "net/network_player_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "net/network_environment.hpp"
#include "net/request_road_fixture.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/player_server.hpp"
#include "services/gameserver/local_server.hpp"
#include "support/log_capture.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "net/realtime/network_service.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::NetworkPlayerServer;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;
using Lumaville::StorageReadError;

// Objects are placed and inspected directly on the server under the session's user, so a test
// checks the adapter against the stored state and not against its own answers.
class PlayerServerAdapterTest : public lv::test::RequestRoadFixture {
 protected:
  // The owner is passed beside the write, and the permissions keep the defaults of
  // StorageObjectWrite.
  void WriteOwn(const std::string& collection, const std::string& key, const std::string& value) {
    gs::StorageObjectWrite write;
    write.Collection = collection;
    write.Key = key;
    write.Value = value;
    server.AdminWriteStorage(session.UserId, {write});
  }
  std::vector<gs::StorageObject> ReadOwn(const std::string& collection, const std::string& key) const {
    gs::StorageObjectId id;
    id.Collection = collection;
    id.Key = key;
    id.UserId = session.UserId;
    return server.AdminReadStorage({id});
  }
  // A count of -1 keeps the fault in force until ClearFaults. With a fault that runs out, the
  // client's automatic retry could reach the object and the failure would never surface.
  static gs::Fault Every(gs::FaultKind kind) {
    gs::Fault fault;
    fault.kind = kind;
    fault.times = -1;
    return fault;
  }

  // Takes neither server nor session: it reaches both through the static network facade that the
  // fixture sets up.
  NetworkPlayerServer adapter;
};

TEST_F(PlayerServerAdapterTest, ReadsTheOwnersObjectOrNothingWhenThereIsNone) {
  WriteOwn("player", "info", R"({"level":3})");
  std::vector<bool> overlay;
  // Records each switch of the overlay in order, so {true, false} means it was shown once and
  // hidden once, with no flicker between.
  NavigatorState::SetOverlayPresenter([&overlay](bool shown) { overlay.push_back(shown); });
  auto found = adapter.ReadStorageValue("player", "info", session.UserId);
  ASSERT_TRUE(Drive(found));
  EXPECT_EQ(found.GetResult(), std::optional<std::string>(R"({"level":3})"));
  EXPECT_EQ(overlay, (std::vector<bool>{true, false})) << "the read ran under the network overlay";

  auto missing = adapter.ReadStorageValue("player", "nothing", session.UserId);
  ASSERT_TRUE(Drive(missing));
  // A missing object is an ordinary answer: one request, no retry and no popup. A failed read
  // throws instead.
  EXPECT_EQ(missing.GetResult(), std::nullopt);
  EXPECT_EQ(server.RequestCount(gs::operation::ReadStorage), 2);
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
}

TEST_F(PlayerServerAdapterTest, WritesTheOwnersObjectWithItsPermissions) {
  // The value and both permissions are checked on the stored object, since a true result alone
  // would not show that the permissions were passed on.
  auto saved = adapter.WriteStorageValue("player", "settings", R"({"bgm":0.5})", gs::kStoragePublicRead,
                                         gs::kStorageOwnerWrite);
  ASSERT_TRUE(Drive(saved));
  EXPECT_TRUE(saved.GetResult());
  const auto objects = ReadOwn("player", "settings");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].Value, R"({"bgm":0.5})");
  EXPECT_EQ(objects[0].PermissionRead, gs::kStoragePublicRead);
  EXPECT_EQ(objects[0].PermissionWrite, gs::kStorageOwnerWrite);

  // A refused write is false, and classified on the road (the restart popup).
  gs::Fault refused;
  refused.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
  refused.message = "refused";
  server.InjectFault(gs::operation::WriteStorage, refused);
  // Sends a different value from the stored one, so finding 0.5 afterwards proves that the refused
  // write changed nothing.
  auto failed = adapter.WriteStorageValue("player", "settings", "{}", gs::kStorageOwnerRead, gs::kStorageOwnerWrite);
  ASSERT_TRUE(Drive(failed));
  EXPECT_FALSE(failed.GetResult());
  EXPECT_EQ(ReadOwn("player", "settings")[0].Value, R"({"bgm":0.5})");
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
}

// The envelope's ok alone decides the claim: null data still counts as granted, and a reply that
// is no envelope gives false rather than an exception.
TEST_F(PlayerServerAdapterTest, ClaimsTheAccountBindingGiftThroughItsProcedure) {
  struct Case {
    const char* name;
    const char* reply;
    bool claimed;
  };
  const Case cases[] = {
      {"granted", R"({"ok":true,"code":0,"message":"","data":null})", true},
      {"refused by the server", R"({"ok":false,"code":7,"message":"already claimed"})", false},
      {"not an envelope", "yes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reply = c.reply;
    server.RegisterRpc("player_bind_account", [reply](const gs::RpcContext&, const std::string& payload) {
      EXPECT_EQ(payload, "");
      return reply;
    });
    auto claim = adapter.ClaimAccountBindingGift();
    ASSERT_TRUE(Drive(claim));
    EXPECT_EQ(claim.GetResult(), c.claimed);
  }
  // One request for each of the three cases, so a refused or unreadable reply is not sent again.
  EXPECT_EQ(server.RequestCount(gs::RpcOperation("player_bind_account")), 3);
}

// The same task stays pending while the question is on screen; confirming resumes it, and the
// caller gets the value without asking again.
TEST_F(PlayerServerAdapterTest, AFailedReadIsAskedAboutRetriedAndThenAnswered) {
  WriteOwn("player", "info", R"({"level":3})");
  server.InjectFault(gs::operation::ReadStorage, Every(gs::FaultKind::TimeOut));
  auto read = adapter.ReadStorageValue("player", "info", session.UserId);
  // The row of the storage read offers the player a manual retry.
  ASSERT_TRUE(DriveUntilPopup(read));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "[network_request_ask_to_retry]");
  // With no close button the player has to confirm or cancel, so the waiting read cannot be left
  // without an answer.
  EXPECT_FALSE(NavigatorState::AlertPopup().IsCloseVisible());
  // The number of automatic attempts before the question is not fixed here; it is noted so that
  // the confirmed retry can be counted as exactly one more.
  const int attempts = server.RequestCount(gs::operation::ReadStorage);
  EXPECT_GE(attempts, 1);
  // Has to come before the confirmation, or the manual retry would run into the same time-out.
  server.ClearFaults();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(Drive(read));
  EXPECT_EQ(read.GetResult(), std::optional<std::string>(R"({"level":3})"));
  EXPECT_EQ(server.RequestCount(gs::operation::ReadStorage), attempts + 1);
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
}

TEST_F(PlayerServerAdapterTest, AFailedReadFaultsTheTaskAfterItsClassification) {
  struct Case {
    const char* name;
    gs::FaultKind kind;
    bool asks;               // the manual retry question (answered with cancel)
    const char* shown;       // the text of the popup the classification shows, or null
  };
  const Case cases[] = {
      {"time-out", gs::FaultKind::TimeOut, true, nullptr},
      {"gateway 503", gs::FaultKind::ServiceUnavailable, false, "[server_unavailable]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over: the standing fault of the case before never runs out by itself and
    // would still be in force.
    ResetHooks();
    server.ClearFaults();
    WriteOwn("player", "info", R"({"level":3})");
    server.InjectFault(gs::operation::ReadStorage, Every(c.kind));
    lv::test::LogCapture log;
    auto read = adapter.ReadStorageValue("player", "info", session.UserId);
    // The time-out waits for the player's answer, so the read would not complete without this
    // cancel; the 503 fails without asking.
    if (c.asks) {
      ASSERT_TRUE(DriveUntilPopup(read));
      ASSERT_TRUE(NavigatorState::CancelPopup());
    }
    ASSERT_TRUE(Drive(read));
    EXPECT_THROW(read.GetResult(), StorageReadError) << "a failed read is never a missing object";
    EXPECT_TRUE(log.Contains("errorType:")) << "classified";
    if (c.shown) {
      ASSERT_TRUE(NavigatorState::IsPopupShowing());
      // rfind from position 0 compared with 0 is a prefix test, so the popup may carry more text
      // after the expected one.
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message.rfind(c.shown, 0), 0u);
    }
    EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
  }
}

// The played time of earlier runs, in memory.
class MemoryPlayedTimeStore : public Lumaville::IPlayedTimeLocalStore {
 public:
  // A key that was never saved gives nullopt rather than an empty text.
  std::optional<std::string> Load(const std::string& key) override {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void Save(const std::string& key, const std::string& text) override { values[key] = text; }
  void Delete(const std::string& key) override { values.erase(key); }
  std::map<std::string, std::string> values;
};

// The adapter as the played time sees it with the socket up (the fixture connects none).
class ConnectedPlayerServer : public NetworkPlayerServer {
 public:
  bool IsSocketConnected() override { return true; }
};

// Every failed request starts a save of the played time, and that save is a request too: when the
// server refuses it (a session it no longer accepts), its own failure must not start it again, or
// the client sends a save a frame for as long as the refusal lasts.
TEST_F(PlayerServerAdapterTest, ARefusedPlayedTimeSaveDoesNotStartItselfAgain) {
  // A destructor does the resetting because a failed ASSERT returns from the test early, and the
  // static game, store and player server would then stay for the next test.
  struct Cleanup {
    ~Cleanup() {
      Lumaville::GameData::Current().reset();
      Lumaville::GameData::SetLocalStore(nullptr);
      Lumaville::PlayerServer::ResetForTests();
      Lumaville::PlayerData::ResetForTests();
      Lumaville::StorageSaveManager::ResetForTests();
      Lumaville::TimeUtils::ResetForTests();
    }
  } cleanup;
  Lumaville::TimeUtils::SetServerTime(lv::DateTimeOffset(2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)));
  Lumaville::PlayerServer::Set(std::make_shared<ConnectedPlayerServer>());
  Lumaville::PlayerData::UserId = session.UserId;
  Lumaville::GameData::SetLocalStore(std::make_shared<MemoryPlayedTimeStore>());
  auto game = std::make_shared<Lumaville::GameData>();
  Lumaville::GameData::Current() = game;
  Await(game->Initialize());
  // Injected only after Initialize has finished, so the set-up's own writes are not refused.
  gs::Fault refused;
  refused.message = "Auth token invalid";
  refused.code = static_cast<int>(gs::GrpcCode::Unauthenticated);
  // Each save has to be refused; after a single refusal the next save would succeed and end a loop
  // unnoticed.
  refused.times = -1;
  server.InjectFault(gs::operation::WriteStorage, refused);
  // Counted from here because Initialize may already have written.
  const int before = server.RequestCount(gs::operation::WriteStorage);

  Lumaville::NetworkEnvironment::SavePlayedTime();
  // Waits until the first save has reached the server, so the frames below are spent on what
  // follows its refusal.
  ASSERT_TRUE(TickUntilReal([&] { return server.RequestCount(gs::operation::WriteStorage) > before; }));
  // The condition is never true, so all 120 frames of 1/60 s run, two seconds of game time in
  // which a save that restarts itself would show.
  lv::test::TickUntil(
      loop_, [] { return false; }, 1.0 / 60, 120, std::chrono::milliseconds(2));
  // Two allows for the save itself and one more started by its failure. A save sent each frame
  // would come to about 120.
  EXPECT_LE(server.RequestCount(gs::operation::WriteStorage), before + 2)
      << "the save's failure started one more at most";
}

}  // namespace
