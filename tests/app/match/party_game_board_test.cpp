// The party-game board against the world, in process on the virtual clock: the rooms of other
// players (raw sockets) as boxes in the answer's order with their texts, the game filter's read and
// the create form's game, the join checks (nothing selected, full, started, gone, private), the
// boxes' selection and details, and the create form's choices, requests and ticket check.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "world/match/main_game_match_manager.hpp"
#include "core/config_storage.hpp"
#include "player/local_save_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_board.hpp"
#include "games/party/party_game_create_panel.hpp"
#include "games/party/party_game_match_box.hpp"
#include "localization/localization_system.hpp"
#include "world/match/match_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::Task;

// Expected texts are looked up by key at run time, so a change of wording or language does not
// break the comparisons below.
std::string PartyText(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

// Each test starts with a connected socket, the match module started, three free plays a day and
// no game played. Rooms come from other players through Room, the board reads them in OpenBoard,
// and joins are tried with PressJoin followed by TakeAlert. The manager is declared after the
// characters it is started with, so it is destroyed before them.
class PartyGameBoardTest : public lv::test::MatchFixture {
 protected:
  // The order matters: the save settings must be set before Initialize uses them, and the storage
  // reader must be in place before UseFreePlays syncs the configuration.
  void SetUp() override {
    MatchFixture::SetUp();
    // The sounds the board plays read the saved settings.
    LocalSaveSettings settings;
    settings.iterations = 1000;
    settings.file = store.Path() / "saves.db";
    LocalSaveManager::SetSettings(settings);
    LocalSaveManager::Instance().Initialize();
    ConnectSocket();
    ASSERT_TRUE(StartMatchModule(manager, characters));
    // The configuration read from the world as the client reads it.
    ConfigStorage::SetReader(&NetworkService::ReadStorageObjectValueAsync);
    UseFreePlays(3);
    // None of today's party games played yet.
    PlayerData::PlayerInfo.RewardCount = std::make_shared<PlayerRewardCount>();
  }
  // The board goes first, while the world it talks to still exists. The popup, the storage reader
  // and the save settings are reached through statics and would carry over into the next test, so
  // they are put back before the base fixture ends.
  void TearDown() override {
    if (boardObject != nullptr) GameObject::DestroyImmediate(boardObject);
    NavigatorState::AlertPopup().HidePopup();
    ConfigStorage::SetReader(nullptr);
    LocalSaveManager::ResetSettings();
    MatchFixture::TearDown();
  }

  // Replaces the whole server configuration, so a test may call it again to override the three
  // plays from SetUp, as long as it does so before opening the board or the form that shows the
  // count.
  void UseFreePlays(int perDay) {
    lv::test::WriteSystemObject(server, "Configs", "ServerConfigs",
                                R"({"player":{"staminaRegenDuration":"6m","onsenStaminaRegenDuration":"2m",)"
                                    R"("onsenStaminaRegenDurationVip":"1m","bedStaminaRegenDuration":"3m"},)"
                                    R"("partyGame":{"ticketPerDay":)" + std::to_string(perDay) +
                                    R"(,"ticketItem":"eis00054__","hideandseek":{"minPlayer":1}},)"
                                    R"("matchLimit":{"hideandseek":20}})");
    // Writing the object changes only the world; the client sees the new count once this sync has
    // read it back.
    ASSERT_TRUE(Await(Config::SyncServerConfig()));
  }

  // A room of another player, who is in it.
  std::string Room(OtherPlayer& host, const std::string& procedure, const std::string& name, int maxPlayer,
                   int difficulty = 3) {
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. Ghost
    // and difficulty are sent for either game, even where the box later shows none.
    const auto created = server.CallRpc(host.session, procedure,
                                        R"({"ghostType":"ghost_022","difficulty":)" + std::to_string(difficulty) +
                                            R"(,"matchName":")" + name + R"(","maxPlayer":)" + std::to_string(maxPlayer) + "}");
    // The answer wraps the result in "ok" and "data". A refusal is printed with its payload, and
    // the lookup of the match id then throws if there is no data.
    const boost::json::object envelope = boost::json::parse(created.Payload).as_object();
    EXPECT_TRUE(envelope.at("ok").as_bool()) << created.Payload;
    const std::string id(envelope.at("data").at("matchId").as_string());
    // Creating the room is followed by a join over the host's own socket, which is what makes the
    // count 1: a room for three reads "1/3", and a room for one is already full.
    Await(host.socket->JoinMatchAsync(id));
    Tick();
    return id;
  }

  // WhenOpen starts an asynchronous read, so the boxes can be relied on only after the wait. The
  // object is kept in boardObject for TearDown; a second call overwrites that pointer, so an
  // earlier board must be destroyed first.
  PrivateGameBoardPanel* OpenBoard() {
    boardObject = PrivateGameBoardPanel::BuildTemplate();
    auto* board = boardObject->GetComponent<PrivateGameBoardPanel>();
    board->WhenOpen();
    EXPECT_TRUE(Until([board] { return !board->IsRefreshing(); }));
    return board;
  }

  // Keeps the order of the boxes, so comparing the result checks the sorting as well as the
  // contents.
  static std::vector<std::string> Names(const PrivateGameBoardPanel& board) {
    std::vector<std::string> names;
    for (const MatchBox* box : board.Boxes()) names.push_back(box->data().meta.matchName);
    return names;
  }

  // Presses Join and waits until the board has answered (an alert or the password panel).
  void PressJoin(PrivateGameBoardPanel* board) {
    // The wait ends at once if an alert is still up from an earlier press. Every alert must
    // therefore be taken with TakeAlert before the next press, or the old answer is mistaken for
    // the new one.
    board->joinButton->onClick().Invoke();
    ASSERT_TRUE(Until([board] { return NavigatorState::AlertPopup().IsShowing() || board->passwordPanel->IsOpen(); }));
  }

  // Reads the message and closes the popup, which readies the next PressJoin. An empty result
  // means that no alert was showing.
  std::string TakeAlert() {
    const std::string message = NavigatorState::AlertPopup().IsShowing() ? NavigatorState::AlertPopup().alertPopupData().message : "";
    NavigatorState::AlertPopup().HidePopup();
    return message;
  }

  lv::test::TempDataDir store;
  MainGameCharacterManager characters;
  MainGameMatchManager manager;
  // Null while no board exists; TearDown destroys whatever it points to.
  GameObject* boardObject = nullptr;
};

TEST_F(PartyGameBoardTest, TheBoardListsTheRoomsInTheAnswersOrderAndTheFilterReadsOneGame) {
  OpenBoard();
  PrivateGameBoardPanel* empty = boardObject->GetComponent<PrivateGameBoardPanel>();
  EXPECT_TRUE(empty->Boxes().empty());
  EXPECT_TRUE(empty->notFoundStatusText.tmpText->gameObject()->activeSelf()) << "an empty list says so";
  GameObject::DestroyImmediate(boardObject);
  // Cleared so that TearDown does not destroy the same object twice if the test stops before the
  // next board is opened.
  boardObject = nullptr;

  OtherPlayer& hana = AddOtherPlayer("hana");
  OtherPlayer& mori = AddOtherPlayer("mori");
  OtherPlayer& yuki = AddOtherPlayer("yuki");
  Room(hana, "party_game_create_kkr", "Spooks", 3);
  Room(mori, "party_game_create_hideandseek", "Hiders", 6);
  Room(yuki, "party_game_create_kkr", "Ghosts", 2, 6);
  PrivateGameBoardPanel* board = OpenBoard();
  EXPECT_EQ(board->SelectGameType(), ePartyGame::All);
  EXPECT_EQ(board->LastQueriedGameId(), "") << "all games are read with an empty game id";
  EXPECT_EQ(Names(*board), (std::vector<std::string>{"Spooks", "Hiders", "Ghosts"}));
  EXPECT_FALSE(board->notFoundStatusText.tmpText->gameObject()->activeSelf());
  EXPECT_EQ(board->headerText.text(), PartyText("Create_Game_Header"));
  // Three plays a day less none played today.
  EXPECT_EQ(board->ticketFreeText.text(), "3");
  // Each count stands after its caption.
  const std::pair<const char*, const char*> captions[] = {{"TicketPartyCaption", "party_ticket_owned"},
                                                          {"TicketFreeCaption", "party_ticket_free"}};
  for (const auto& [name, key] : captions) {
    lv::engine::Transform* caption = boardObject->transform()->Find(name);
    ASSERT_NE(caption, nullptr) << name;
    EXPECT_EQ(caption->GetComponent<lv::engine::ui::Text>()->text(), LocalizationSystem::GetText(key)) << name;
    // A lookup that merely handed the key back would satisfy the line above; this demands a real
    // text.
    EXPECT_NE(LocalizationSystem::GetText(key), key) << name;
  }

  // The box texts once the host's record is read.
  MatchBox* spooks = board->Boxes()[0];
  MatchBox* hiders = board->Boxes()[1];
  // The member text starts empty and is filled by a later read, so it serves as the sign that the
  // other texts can be checked too.
  ASSERT_TRUE(Until([&] { return !spooks->memberText.text().empty() && !hiders->memberText.text().empty(); }));
  EXPECT_EQ(spooks->memberText.text(), "1/3");
  EXPECT_EQ(spooks->dificaltyText->textElement.text(), PartyText("Medium"));
  EXPECT_EQ(spooks->qusetText->textElement.text(), PartyText("KKR_Game_Title"));
  EXPECT_EQ(spooks->matchIdText.text(),
            PartyText("No") + " : <color=#D9924B> " + spooks->data().matchId.substr(0, 6) + " </color>");
  EXPECT_EQ(spooks->scoreText.text(), PartyText("Score") + " : <color=#D9924B> 0 </color>");
  EXPECT_EQ(spooks->statusText.text(), "") << "a waiting room shows no status";
  EXPECT_FALSE(spooks->privacyIcon->gameObject()->activeSelf());
  // Room sent a ghost and difficulty 3 for this game as well, so "none" follows from the game type
  // and not from missing data.
  EXPECT_EQ(hiders->dificaltyText->textElement.text(), "none");
  EXPECT_EQ(hiders->bossText->textElement.text(), "none");
  EXPECT_EQ(hiders->qusetText->textElement.text(), PartyText("MTF_Game_Title"));

  // VuduvAdido alone: its rooms, and the create form opens on it.
  board->gameTypeOption->dropdown->SetValue(1);
  // This relies on SetValue having begun the new read before it returns; otherwise the condition
  // would hold at once and the old list would be checked.
  ASSERT_TRUE(Until([board] { return !board->IsRefreshing(); }));
  EXPECT_EQ(board->LastQueriedGameId(), "vuduvadidorun");
  EXPECT_EQ(Names(*board), (std::vector<std::string>{"Spooks", "Ghosts"}));
  EXPECT_EQ(board->createRoomPanel->m_currentFilterType, ePartyGame::vuduvadidorun);
  for (const MatchBox* box : board->Boxes()) EXPECT_FALSE(box->data().meta.hasPassword);
}

TEST_F(PartyGameBoardTest, JoinChecksTheRoomAgainAndRefusesWhatIsGoneFullOrStarted) {
  OtherPlayer& hana = AddOtherPlayer("hana");
  OtherPlayer& mori = AddOtherPlayer("mori");
  OtherPlayer& yuki = AddOtherPlayer("yuki");
  const std::string open = Room(hana, "party_game_create_kkr", "Open", 3);
  // With a maximum of one, the host alone fills the room.
  const std::string full = Room(mori, "party_game_create_kkr", "Full", 1);
  const std::string started = Room(yuki, "party_game_create_kkr", "Started", 3);
  PrivateGameBoardPanel* board = OpenBoard();
  ASSERT_EQ(board->Boxes().size(), 3u);

  PressJoin(board);
  EXPECT_EQ(TakeAlert(), PartyText("Please_Select_Match"));

  // Full, then a room that started after the list was read.
  board->BoxOf(full)->SelectMatch();
  PressJoin(board);
  EXPECT_EQ(TakeAlert(), PartyText("Room_Is_Full"));
  EXPECT_FALSE(board->CurrentMatch().has_value()) << "a refused join deselects";
  // Sent after the board has read its list, so its copy still shows a waiting room and the refusal
  // must come from reading the room again at the press.
  Await(yuki.socket->SendMatchStateAsync(started, 1617, "null"));
  Ticks(5);
  board->BoxOf(started)->SelectMatch();
  PressJoin(board);
  EXPECT_EQ(TakeAlert(), PartyText("Game_Has_Started"));

  // The host of the open room leaves: the room is gone, its box alone is removed.
  board->BoxOf(open)->SelectMatch();
  // The host is the only player inside, so leaving ends the room while its box is still selected
  // on the board.
  Await(hana.socket->LeaveMatchAsync(open));
  Ticks(5);
  PressJoin(board);
  EXPECT_EQ(TakeAlert(), PartyText("Match_Is_Expaired"));
  EXPECT_EQ(board->BoxOf(open), nullptr);
  EXPECT_EQ(Names(*board), (std::vector<std::string>{"Full", "Started"}));
}

TEST_F(PartyGameBoardTest, APrivateRoomAsksThePasswordAndTheBoardNeverHoldsIt) {
  OtherPlayer& hana = AddOtherPlayer("hana");
  const std::string id = Room(hana, "party_game_create_kkr", "Secret", 3);
  // Room creates without a password, so the host sets one afterwards by sending the room's details
  // again. The board is opened only after the ticks, when the world has taken the change.
  Await(hana.socket->SendMatchStateAsync(
      id, 1615, R"({"meta":{"maxPlayer":3,"matchName":"Secret","password":"pw","difficulty":3,"ghostType":"ghost_022"}})"));
  Ticks(5);
  PrivateGameBoardPanel* board = OpenBoard();
  ASSERT_EQ(board->Boxes().size(), 1u);
  EXPECT_TRUE(board->Boxes()[0]->data().meta.hasPassword);
  EXPECT_EQ(board->Boxes()[0]->data().meta.password, "");
  board->Boxes()[0]->SelectMatch();
  PressJoin(board);
  // PressJoin is content with either an alert or the password panel; these two checks tell which
  // one came.
  EXPECT_FALSE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_TRUE(board->passwordPanel->IsOpen());
  EXPECT_EQ(board->CurrentMatch()->meta.password, "");
}

TEST_F(PartyGameBoardTest, ABoxSelectsAndDeselectsAndTheDetailsFollowItsGame) {
  OtherPlayer& hana = AddOtherPlayer("hana");
  OtherPlayer& mori = AddOtherPlayer("mori");
  const std::string spooks = Room(hana, "party_game_create_kkr", "Spooks", 3, 3);
  const std::string hiders = Room(mori, "party_game_create_hideandseek", "Hiders", 6);
  PrivateGameBoardPanel* board = OpenBoard();
  MatchInfoGUI* info = board->matchInfoGUI.Get();
  EXPECT_FALSE(info->container->activeSelf());

  board->BoxOf(spooks)->joinButton->onClick.Invoke();
  EXPECT_TRUE(board->BoxOf(spooks)->IsSelected());
  EXPECT_EQ(board->CurrentMatch()->matchId, spooks);
  EXPECT_TRUE(info->container->activeSelf());
  EXPECT_FALSE(board->avatarElement->activeSelf());
  auto* kkr = dynamic_cast<KKRMatchInfoGUIMeta*>(info->metaGUIArray[0].Get());
  ASSERT_NE(kkr, nullptr);
  std::vector<bool> shown;
  for (const auto& icon : kkr->difficulties) shown.push_back(icon->activeSelf());
  // Difficulty 3 lights the first three of the six icons.
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, false}));

  // Another box moves the selection; tapping it again deselects everything.
  board->BoxOf(hiders)->joinButton->onClick.Invoke();
  EXPECT_FALSE(board->BoxOf(spooks)->IsSelected());
  EXPECT_TRUE(board->BoxOf(hiders)->IsSelected());
  EXPECT_TRUE(info->metaGUIArray[1]->gameObject()->activeSelf());
  EXPECT_FALSE(info->metaGUIArray[0]->gameObject()->activeSelf());
  board->BoxOf(hiders)->joinButton->onClick.Invoke();
  EXPECT_FALSE(board->BoxOf(hiders)->IsSelected());
  EXPECT_FALSE(board->CurrentMatch().has_value());
  EXPECT_FALSE(info->container->activeSelf());
  EXPECT_TRUE(board->avatarElement->activeSelf());

  // A box whose game id names no game: the error line, no reader and no handler.
  lv::test::LogCapture log;
  // Built by hand under the board's content, so the box can be given a game id that the create
  // procedures would not produce.
  MatchBox* odd = MatchBox::Build(board->matchBoxContent.Get());
  PartyGameMatchData match;
  match.matchId = "odd.local";
  match.meta.gameId = "Nope";
  odd->Initialize(match, board);
  EXPECT_TRUE(log.Contains("match id <odd.local> game type is wrong"));
  EXPECT_FALSE(odd->HasReader());
  EXPECT_EQ(odd->joinButton->onClick.GetListenerCount(), 0u);
  EXPECT_EQ(odd->memberText.text(), "");
}

TEST_F(PartyGameBoardTest, TheCreateFormOpensOnTheBoardsGameWithItsPlayerCounts) {
  struct Case {
    ePartyGame filter;
    ePartyGame shown;
    std::string first, last, selected;
  };
  // The form needs one concrete game, so All falls back to VuduvAdido. In each case the largest
  // player count is preselected.
  const Case cases[] = {{ePartyGame::All, ePartyGame::vuduvadidorun, "1", "4", "4"},
                        {ePartyGame::vuduvadidorun, ePartyGame::vuduvadidorun, "1", "4", "4"},
                        {ePartyGame::hideandseek, ePartyGame::hideandseek, "5", "20", "20"}};
  PrivateGameBoardPanel* board = OpenBoard();
  CreatePartyGamePanel* form = board->createRoomPanel.Get();
  for (const Case& c : cases) {
    form->m_currentFilterType = c.filter;
    form->Open();
    ASSERT_NE(form->CurrentElement(), nullptr);
    EXPECT_EQ(form->CurrentElement()->GameType(), c.shown);
    const lv::engine::ui::Dropdown* counts = form->playerCountOption->dropdown.Get();
    EXPECT_EQ(counts->options().front().text, c.first);
    EXPECT_EQ(counts->options().back().text, c.last);
    // value() is an index into the options, while GetMaxPlayer must give the number shown, such as
    // 20.
    EXPECT_EQ(counts->options()[static_cast<std::size_t>(counts->value())].text, c.selected);
    EXPECT_EQ(form->GetMaxPlayer(), std::stoi(c.selected));
    form->Close();
  }

  // The preselected VuduvAdido request; RuDiruDivove's own ghost and difficulty whatever was chosen.
  form->m_currentFilterType = ePartyGame::vuduvadidorun;
  form->Open();
  EXPECT_EQ(form->GetNameRoom(), PartyText("Default_Room")) << "an empty name is the default room's";
  QueryMinigameMatchRequest kkr = form->CurrentElement()->GetMatchQueryRequest();
  EXPECT_EQ(kkr.ghostType, "ghost_030");
  EXPECT_EQ(kkr.difficulty, 3);
  EXPECT_EQ(kkr.gameId, "vuduvadidorun");
  EXPECT_EQ(kkr.hostUserId, PlayerData::UserId);
  form->nameRoomInput->input->SetText("Lanterns");
  // The counter shows what is left: "Lanterns" has 8 letters, and 20 - 8 = 12.
  EXPECT_EQ(form->roomNameCharCountText.text(), "12/20");
  // The form's list has no entry for all games, so index 1 is RuDiruDivove here, whereas index 1
  // of the board's filter is VuduvAdido.
  form->gameTypeOption->dropdown->SetValue(1);
  QueryMinigameMatchRequest mtf = form->CurrentElement()->GetMatchQueryRequest();
  EXPECT_EQ(mtf.ghostType, "ghost_002");
  EXPECT_EQ(mtf.difficulty, 1);

  // The create request makes the room the board then lists, without a password.
  form->gameTypeOption->dropdown->SetValue(0);
  Task<std::string> created = form->CreateMatch();
  ASSERT_TRUE(Drive(created));
  const std::string id = created.GetResult();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(form->targetMatch().meta.matchName, "Lanterns");
  EXPECT_EQ(form->targetMatch().meta.maxPlayer, 4);
  EXPECT_EQ(form->targetMatch().meta.ghostType, "ghost_030");
  // A request left without a game id asks for the rooms of all games.
  QueryMinigameMatchRequest all;
  const std::vector<PartyGameMatchData> listed = Await(manager.PartyGameMatchManager().QueryPartyGameMatch(all));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].matchId, id);
  EXPECT_EQ(listed[0].meta.matchName, "Lanterns");
  EXPECT_FALSE(listed[0].meta.hasPassword);
}

TEST_F(PartyGameBoardTest, WithoutAFreePlayOrATicketTheFormRefusesAndSendsNothing) {
  UseFreePlays(0);
  PrivateGameBoardPanel* board = OpenBoard();
  CreatePartyGamePanel* form = board->createRoomPanel.Get();
  form->Open();
  EXPECT_EQ(form->ticketFreeText.text(), "0");
  EXPECT_EQ(form->ticketPartyText.text(), "0");
  form->createButton->onClick().Invoke();
  ASSERT_TRUE(NavigatorState::AlertPopup().IsShowing());
  EXPECT_EQ(TakeAlert(), PartyText("Ticket_Not_Enough"));
  // Gives a request that was sent by mistake time to create its room, so that the empty list below
  // proves something.
  Ticks(10);
  QueryMinigameMatchRequest all;
  EXPECT_TRUE(Await(manager.PartyGameMatchManager().QueryPartyGameMatch(all)).empty());
}

}  // namespace
}  // namespace Lumaville
