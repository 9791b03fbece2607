// The host's settings panel of a VuduvAdido lobby against the world, in process: what it shows of
// the match record (the first difficulty and the random ghost for values it does not know), when
// Apply may be pressed, the random ghost drawn on Apply, the accepted edit told to the server, the
// other players and the player, and a send that fails leaving only the local record changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "data/kkr_game_config.hpp"
#include "data/records/party_game/party_game_peer_records.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/party/party_game_lobby_settings.hpp"
#include "localization/localization_system.hpp"
#include "app/match/party_game_lobby_fixture.hpp"
#include "net/realtime/match_message.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

class PartyGameLobbySettingsTest : public lv::test::PartyGameLobbyFixture {
 protected:
  void SetUp() override {
    PartyGameLobbyFixture::SetUp();
    if (HasFatalFailure()) return;
    // The signed-in account, which the peer messages name as their sender.
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
  }

  // The local player's VuduvAdido room (ghost_022, difficulty 2), entered as its creator, with the panel.
  SettingLobbyPanel* HostRoom() {
    const auto created = server.CallRpc(session, "party_game_create_kkr",
                                        R"({"ghostType":"ghost_022","difficulty":2,"matchName":"Room","maxPlayer":3})");
    const boost::json::object envelope = boost::json::parse(created.Payload).as_object();
    EXPECT_TRUE(envelope.at("ok").as_bool()) << created.Payload;
    id = std::string(envelope.at("data").at("matchId").as_string());
    QueryMinigameMatchRequest request;
    Await(manager.PartyGameMatchManager().QueryPartyGameMatch(request));
    manager.PartyGameMatchManager().ExternalGame() = ExternalGameTarget{id, true, ""};
    MatchPlayerManager::gameMode = GameMode::ExternalGame;
    root = MakeGameRoot();
    EXPECT_TRUE(Until([this] { return MainGameMatchManager::JoinMatchData.MatchId() == id; }));
    SettingLobbyPanel* panel = SettingLobbyPanel::Build(gameObject->transform());
    panel->root = root;
    panel->Initialize();
    panel->Active(true);
    return panel;
  }

  static bool ApplyEnabled(const SettingLobbyPanel& panel) { return panel.applyButton->interactable(); }
  static int PositionOf(std::string_view ghost) {
    const auto& ghosts = KKRGameConfig::ghostTypes;
    return static_cast<int>(std::find(ghosts.begin(), ghosts.end(), ghost) - ghosts.begin());
  }

  PartyGameLobbyRoot* root = nullptr;
  std::string id;
};

TEST_F(PartyGameLobbySettingsTest, ThePanelShowsTheRecordAndApplyFollowsTheLastChange) {
  SettingLobbyPanel* panel = HostRoom();
  EXPECT_EQ(panel->nameRoomText.text(), "Room");
  EXPECT_EQ(panel->memberText.text(), "3");
  EXPECT_EQ(panel->gameText.text(), LocalizationSystem::GetPartyGameLocalized("KKR_Game_Title"));
  EXPECT_EQ(panel->difficultyDropdown->value(), 1);
  EXPECT_EQ(panel->difficultyDropdown->options()[1].text, LocalizationSystem::GetPartyGameLocalized("Easy"));
  EXPECT_EQ(panel->ghostDropdown->value(), PositionOf("ghost_022"));
  EXPECT_EQ(panel->ghostOptionList().size(), KKRGameConfig::ghostTypes.size());
  EXPECT_FALSE(ApplyEnabled(*panel)) << "nothing changed yet";

  panel->difficultyDropdown->SetValue(4);
  EXPECT_TRUE(ApplyEnabled(*panel));
  // The current ghost chosen again: Apply follows the ghost, although the difficulty differs.
  panel->ghostDropdown->SetValue(PositionOf("ghost_005"));
  panel->ghostDropdown->SetValue(PositionOf("ghost_022"));
  EXPECT_FALSE(ApplyEnabled(*panel));

  // Values the lists do not know show their first entries.
  PartyGameMatchData odd = root->MatchData();
  odd.meta.difficulty = 0;
  odd.meta.ghostType = "ghost_999";
  root->SetMatchData(odd);
  panel->SetDisplay();
  EXPECT_EQ(panel->difficultyDropdown->value(), 0);
  EXPECT_EQ(panel->ghostDropdown->value(), 0);
}

TEST_F(PartyGameLobbySettingsTest, AnAcceptedEditReachesTheServerTheOthersAndThePlayer) {
  SettingLobbyPanel* panel = HostRoom();
  OtherPlayer& hana = AddOtherPlayer("hana");
  std::vector<std::string> heard;
  lv::ScopedConnection listen(hana.socket->ReceivedMatchState().Add([&heard](const lv::services::gameserver::IMatchState& e) {
    const MatchMessageData message = NetworkService::ToMatchMessageData(e);
    if (message.Opcode == static_cast<std::int64_t>(MatchOperationCode::PartyGameMsg)) heard.push_back(message.Data);
  }));
  Await(hana.socket->JoinMatchAsync(id));
  ASSERT_TRUE(Until([] { return Match::JoinedMatch::PlayerCount >= 2; }));

  // The random entry: a real ghost is drawn and stored.
  panel->ghostDropdown->SetValue(0);
  panel->difficultyDropdown->SetValue(5);

  panel->applyButton->onClick.Invoke();
  const std::string drawn = root->MatchData().meta.ghostType;
  EXPECT_NE(drawn, "0");
  EXPECT_GE(PositionOf(drawn), 1);
  EXPECT_LT(PositionOf(drawn), static_cast<int>(KKRGameConfig::ghostTypes.size()));
  EXPECT_EQ(root->MatchData().meta.difficulty, 6);
  EXPECT_EQ(panel->ghostId(), drawn);

  ASSERT_TRUE(Until([] { return NavigatorState::AlertPopup().IsShowing(); }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message,
            LocalizationSystem::GetPartyGameLocalized("Save_Setting_Success"));
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the panel closes";
  EXPECT_EQ(manager.PartyGameMatchManager().MatchDataDict().at(id).meta.ghostType, drawn);
  ASSERT_TRUE(Until([&heard] { return !heard.empty(); }));
  EXPECT_NE(heard.back().find(drawn), std::string::npos);
  const MessageStateData body = MessageStateData::Parse(heard.back());
  const std::optional<std::string> level = MessageStateData::TryGetText(body.data, OperationHashKey::State);
  ASSERT_TRUE(level.has_value()) << heard.back();
  EXPECT_EQ(ParsePartyGameOpCodeState(*level), PartyGameOpCodeState::Lobby) << heard.back();

  // The world keeps the edit: the listing shows it.
  Ticks(10);
  QueryMinigameMatchRequest request;
  const std::vector<PartyGameMatchData> listed = Await(manager.PartyGameMatchManager().QueryPartyGameMatch(request));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].meta.ghostType, drawn);
  EXPECT_EQ(listed[0].meta.difficulty, 6);
}

TEST_F(PartyGameLobbySettingsTest, AFailedSendChangesOnlyTheLocalRecord) {
  SettingLobbyPanel* panel = HostRoom();
  ASSERT_TRUE(Await(manager.LeaveMatch()));
  panel->ghostDropdown->SetValue(PositionOf("ghost_010"));
  panel->applyButton->onClick.Invoke();
  Ticks(30);
  EXPECT_EQ(root->MatchData().meta.ghostType, "ghost_010");
  EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing()) << "no confirmation";
  EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the panel stays open";
}

}  // namespace
}  // namespace Lumaville
