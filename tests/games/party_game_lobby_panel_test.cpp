// The party-game lobby's rows: what a ready map, a player's own ready message, a stale row and a
// press of Ready do to them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "games/party/party_game_lobby_panel.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

// A lobby of a match hosted by "host", seen by the local player "me".
class TestLobby final : public lv::engine::Cloneable<TestLobby, PartyGameLobbyPanel> {
 public:
  // Hands out the member itself, so a change a test makes to match is what the panel reads next.
  const PartyGameMatchData& GetMatchData() override { return match; }
  // Worked out at each call, so a test turns the local player into the host by changing
  // PlayerData::UserId alone.
  bool IsLocalIsHost() override { return PlayerData::UserId == match.meta.hostUserId; }
  std::int32_t PlayerRequirmenetCount() override { return 1; }
  std::int32_t MaxPlayerCount() override { return 6; }
  std::string TicketId() override { return "eis00054__"; }
  // A player counts as present unless a test puts the id into gone. That does not remove the row;
  // it stays, stale, until a panel method checks for it.
  bool IsElementAvaliable(const PartyGamePlayerLobbyInfo& element) override { return !gone.contains(element.id); }
  void OnLeaveTrigger() override {}
  void OnSettingTrigger() override {}
  void OnRequestStartGame() override {}
  PartyGameMatchData match;
  std::set<std::string> gone;
};

class PartyGameLobbyPanelTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // UserId is shared by the whole program, so it is saved here and put back in TearDown, or
    // later tests would run as "me".
    savedUser_ = PlayerData::UserId;
    PlayerData::UserId = "me";
    object_ = lv::engine::GameObject::Create("Lobby");
    lobby = object_->AddComponent<TestLobby>();
    lobby->match.meta.hostUserId = "host";
    lobby->match.meta.matchName = "Room";
    // This is the limit the room line shows, as in "(2/4)"; the 6 of MaxPlayerCount() does not
    // appear there.
    lobby->match.meta.maxPlayer = 4;
    lobby->GeneratePlayerListOnEntry({{"host", "Hana"}, {"me", "Me"}, {"you", "You"}});
  }
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(object_);
    PlayerData::UserId = savedUser_;
    EngineFixture::TearDown();
  }
  // "id:R" for a ready row, "id:-" for one that is not, "id:H" for the host's.
  std::string Shown() {
    std::string line;
    for (const PartyGamePlayerLobbyInfo& row : lobby->Rows()) {
      // The host flag is tested before the ready flag, so a host's row reads "H" whether or not it
      // is ready. The ready flag of the host needs its own check.
      line += (line.empty() ? "" : " ") + row.id + ":" + (row.isHost ? "H" : row.isReady ? "R" : "-");
    }
    return line;
  }
  TestLobby* lobby = nullptr;

 private:
  lv::engine::GameObject* object_ = nullptr;
  std::string savedUser_;
};

TEST_F(PartyGameLobbyPanelTest, AReadyMapChangesTheRowsItNamesKeepsTheOthersAndNeverTheHost) {
  ASSERT_EQ(Shown(), "host:H me:- you:-");
  struct Case {
    const char* what;
    std::map<std::string, bool> map;
    std::string shown;
  };
  // The rows build on each other, since one lobby takes them all in order: "you", made ready by
  // the first map, is still ready after the last, though no later map names it.
  const Case cases[] = {
      {"one player ready", {{"you", true}}, "host:H me:- you:R"},
      {"the host named not ready", {{"host", false}}, "host:H me:- you:R"},
      {"the local player ready, the other left out", {{"me", true}}, "host:H me:R you:R"},
      {"an unknown player gets a row", {{"late", false}}, "host:H me:R you:R late:-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lobby->UpdatePlayerReadyStatus(c.map);
    EXPECT_EQ(Shown(), c.shown);
  }
  EXPECT_TRUE(lobby->Rows().front().isReady) << "the host counts as ready";
}

// The Ready button says what a press asks for: "Lobby_NotReady" while the ready map has the local
// player ready; another player's entry, the host's and a player's own peer message leave it.
TEST_F(PartyGameLobbyPanelTest, TheReadyButtonsLabelFollowsTheLocalPlayersEntryInTheReadyMap) {
  EXPECT_EQ(lobby->ReadyButtonKey(), "Lobby_Ready");
  struct Case {
    const char* what;
    std::map<std::string, bool> map;
    const char* key;
  };
  // These rows also run in order on one lobby. The third map leaves out "me", so the label keeps
  // the "Lobby_NotReady" of the second until the fourth map names the player again.
  const Case cases[] = {
      {"another player ready", {{"you", true}}, "Lobby_Ready"},
      {"the local player ready", {{"me", true}}, "Lobby_NotReady"},
      {"the host and another player not ready", {{"host", false}, {"you", false}}, "Lobby_NotReady"},
      {"the local player not ready again", {{"me", false}}, "Lobby_Ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lobby->UpdatePlayerReadyStatus(c.map);
    EXPECT_EQ(lobby->ReadyButtonKey(), c.key);
  }
  PartyGamePlayerLobbyInfo own;
  own.id = "me";
  // The last map left the player not ready, so a label that listened to this message would change
  // to "Lobby_NotReady".
  own.isReady = true;
  lobby->UpdatePlayerReadyStatus(own);
  EXPECT_EQ(lobby->ReadyButtonKey(), "Lobby_Ready") << "the button follows the world's map only";
}

TEST_F(PartyGameLobbyPanelTest, APlayersOwnReadyMessageDropsStaleRowsAndTakesTheHostFromTheMatch) {
  lobby->gone = {"you"};
  PartyGamePlayerLobbyInfo claim;
  claim.id = "late";
  claim.name = "Latecomer";
  claim.isHost = true;  // a player cannot make himself the host
  claim.isReady = true;
  // One message does two things: it gives the unknown "late" a row and drops the row of "you", who
  // is gone. The claimed isHost is ignored because the match names "host".
  lobby->UpdatePlayerReadyStatus(claim);
  EXPECT_EQ(Shown(), "host:H me:- late:R");
  EXPECT_EQ(lobby->Rows().back().name, "Latecomer") << "the message's name, nothing fetched";
  claim.isReady = false;
  // The same id again changes the existing row and adds no second one.
  lobby->UpdatePlayerReadyStatus(claim);
  EXPECT_EQ(Shown(), "host:H me:- late:-");
}

TEST_F(PartyGameLobbyPanelTest, EveryoneStillInTheGameMustBeReadyAndStaleRowsDoNotCount) {
  EXPECT_FALSE(lobby->IsAllPlayerAreaReady());
  lobby->UpdatePlayerReadyStatus(std::map<std::string, bool>{{"me", true}});
  EXPECT_FALSE(lobby->IsAllPlayerAreaReady()) << "you is not ready";
  lobby->gone = {"you"};
  // The question itself clears stale rows before it counts, so "you", not ready but gone, no
  // longer holds the start back, and no ready message is needed in between.
  EXPECT_TRUE(lobby->IsAllPlayerAreaReady());
  EXPECT_EQ(Shown(), "host:H me:R") << "the stale row was dropped";
  lobby->gone = {"me"};
  // With every guest gone only the host's row is left, and since the host counts as ready the
  // answer is true.
  EXPECT_TRUE(lobby->IsAllPlayerAreaReady()) << "the host alone";
  // A player who joins again shows not ready again.
  lobby->gone.clear();
  lobby->AddPlayerOnJoined({{"me", "Me"}});
  lobby->UpdatePlayerReadyStatus(std::map<std::string, bool>{{"me", true}});
  // The player still has a ready row when this second join arrives. It ends as one row that is not
  // ready, not as two and not with the old ready state.
  lobby->AddPlayerOnJoined({{"me", "Me"}});
  EXPECT_EQ(Shown(), "host:H me:-");
}

TEST_F(PartyGameLobbyPanelTest, TheReadyCooldownRunsFromThePressAndIgnoresASecondPress) {
  EXPECT_EQ(lobby->ReadyMaskFill(), 0.0f);
  lobby->OnReadyTrigger();
  EXPECT_NEAR(lobby->ReadyMaskFill(), 1.0f, 0.02f) << "the mask is full at the press";
  // The cooldown lasts one second and 30 ticks are half of it, so the mask has run from 1 to about
  // 0.5.
  for (int i = 0; i < 30; ++i) Tick();
  const float half = lobby->ReadyMaskFill();
  EXPECT_NEAR(half, 0.5f, 0.05f);
  // A press that restarted the cooldown would bring the mask back to 1.
  lobby->OnReadyTrigger();
  EXPECT_NEAR(lobby->ReadyMaskFill(), half, 0.001f) << "the second press within the second is ignored";
  // 30 + 40 ticks are more than the 60 of the cooldown. Had the second press restarted it, about a
  // third of the mask would still be left.
  for (int i = 0; i < 40; ++i) Tick();
  EXPECT_EQ(lobby->ReadyMaskFill(), 0.0f);
  // Without a row of the local player a press does nothing.
  lobby->gone = {"me"};
  // The local player's row has to be gone before the press; marking the id as gone does not remove
  // it.
  lobby->ClearUnexpedtedElementWithLock();
  lobby->OnReadyTrigger();
  EXPECT_EQ(lobby->ReadyMaskFill(), 0.0f);
}

TEST_F(PartyGameLobbyPanelTest, AKickOfAPlayerWhoIsGoneDropsTheStaleRowsAndTheRoomLineIsFiltered) {
  PlayerData::UserId = "host";
  lobby->gone = {"you"};
  // The kick finds that the player has already left and clears the stale row. For "me", who is
  // still there, the row waits for the leave message.
  lobby->TryKickPlayer("you");
  EXPECT_EQ(Shown(), "host:H me:-");
  lobby->TryKickPlayer("me");
  EXPECT_EQ(Shown(), "host:H me:-") << "a kicked player's row stays until his leave";
  // Two rows are left, the host and "me", out of the match's limit of 4.
  EXPECT_EQ(lobby->RoomLine(), "Room-(2/4)");
}

}  // namespace
}  // namespace Lumaville
