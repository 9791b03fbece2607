// The pub radio of two players against the world, on the virtual clock: the station stored for the
// channel plays on entering; a confirmed change is charged, then saved for the channel and
// announced to the match, so that the other player reads it; a refused charge changes nothing.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/radio/radio_controller.hpp"
#include "app/radio/radio_panel.hpp"
#include "app/setting_manager.hpp"
#include "core/config.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/button.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "services/gameserver/socket.hpp"
#include "services/radio/local_radio_player.hpp"
#include "support/log_capture.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

// Runs the real client radio, panel and popup against an in-process game server, with a second
// socket standing in for the other player. That second client stores and reads the channel's
// station through match requests and collects the states it receives in othersStates, so results
// are judged from outside the client under test. A test may store a station first, then calls
// Enter, opens the panel, browses with its buttons and presses Confirm. Network replies are
// awaited with TickUntilReal, while station changes are given time by Settle. Much of the client
// state is static, so TearDown has to put it back.
class RadioPubTest : public test::ClientWorldFixture {
 protected:
  static constexpr const char* kKey = "map_poseidonpub-1";

  // The panel template has to be registered before OpenPanel navigates to it, and the texts are
  // the ones Confirm compares: the {0} is filled with the price, giving "It costs 100".
  RadioPubTest() {
    SettingManager::ResetForTests();
    RadioController::ResetForTests();
    RadioPanel::RegisterTemplate();
    Texts({{"radio_change_station", "Change the station?"},
           {"radio_station_confirm", "It costs {0}"},
           {"ok", "OK"},
           {"cancel", "Cancel"}});
    NetworkService::InstallStorageHooks();
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(Await(Config::SyncServerConfig()));
    // The other player in the pub: a client of its own on the same world.
    otherSession = server.AuthenticateCustom("custom-malee", std::string("malee"), true, {});
    world->SetUpAccount(otherSession.UserId);
    other = client->NewSocket(true);
    Await(other->ConnectAsync(otherSession));
    // Subscribed before joining the match, so that no state sent after the join is missed. The
    // handler captures this fixture, which is why TearDown drops the subscription first.
    subscription.emplace(other->ReceivedMatchState().Add([this](const gs::IMatchState& s) { othersStates.push_back(s); }));
    pub = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":0})");
    Await(other->JoinMatchAsync(pub));
  }
  // The order matters: the subscription goes before its socket is closed, the message manager
  // before the radio is reset, and the base fixture last. The static callbacks, match data and
  // wallet would otherwise carry over into the next test.
  void TearDown() override {
    subscription.reset();
    if (other) Await(other->CloseAsync());
    other.reset();
    manager.reset();
    RadioController::ResetForTests();
    FeatureOpCodeExecute::OnReceieveLoadFurnitureInteractMessage = nullptr;
    FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage = nullptr;
    Match::JoinedMatch::PlayerCount = 0;
    Match::JoinedMatch::Data = Match::JoinMatchData();
    PlayerHub::InitWallet(std::string_view("{}"));
    SettingManager::ResetForTests();
    ClientWorldFixture::TearDown();
  }

  // This player enters the pub: the socket, the match, the match's receiver, then the area music.
  void Enter() {
    // A failed ASSERT here leaves only Enter, not the calling test, which then goes on and fails
    // at its own checks.
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    ASSERT_TRUE(Await(NetworkService::nakamaService().JoinMatchAsync(pub)));
    // Created only once the match is joined, and before the radio asks for the channel's station,
    // so that the answer finds a receiver.
    manager.emplace();
    Match::JoinedMatch::PlayerCount = 2;
    // Copies the server's wallet to the client at this moment. Later direct changes to the
    // server's records do not pass through here, which the refused charge relies on.
    PlayerHub::InitWallet(server.AdminGetAccount(session.UserId)->Wallet);
    RadioController::Instance().PlayRadioOnEnterRoom(RadioController::GetRadioKey(RadioController::kPubMapId, 1));
  }
  // The other player's request and its answer's data.
  boost::json::value OthersRequest(std::int64_t code, const std::string& payload) {
    // Drops the states gathered so far, so that an earlier answer with the same code cannot be
    // taken for this one. Callers that still need collected states must read them before making a
    // request.
    othersStates.clear();
    // A request goes out as 1000 plus its code and is answered as 2000 plus it: code 22 is sent as
    // 1022 and awaited as 2022.
    Await(other->SendMatchStateAsync(pub, 1000 + code, payload));
    EXPECT_TRUE(TickUntilReal([this, code] { return Answer(2000 + code) != nullptr; }));
    const gs::IMatchState* answer = Answer(2000 + code);
    // Without an answer the result is a JSON null, which StoredStation turns into an empty
    // optional.
    if (answer == nullptr) return nullptr;
    return boost::json::parse(answer->State).at("data");
  }
  // Returns the first state with that code as a pointer into othersStates, valid only until the
  // vector is cleared or grows.
  const gs::IMatchState* Answer(std::int64_t opCode) const {
    for (const gs::IMatchState& s : othersStates) {
      if (s.OpCode == opCode) return &s;
    }
    return nullptr;
  }
  // Asks through the other player, so it shows what the server holds for the channel and not what
  // this client believes. Request 22 reads the key and 21, used by the tests, writes it.
  std::optional<std::int64_t> StoredStation() {
    const boost::json::value data = OthersRequest(22, std::string(R"({"key":")") + kKey + R"("})");
    if (!data.is_object()) return std::nullopt;
    return data.at("value").as_int64();
  }
  // What the player saw and the server told, for a failure message.
  std::string DebugStates() {
    std::string text = NavigatorState::IsPopupShowing() ? NavigatorState::AlertPopup().alertPopupData().message : "";
    text += " overlay " + std::to_string(NavigatorState::IsAlphaOverlayShown()) + " saved " +
            std::to_string(RadioController::Instance().SavedStationIndex()) + " coins " +
            std::to_string(Server::PlayerRecords(server).Wallet(session.UserId).at("currency01").as_int64());
    for (const gs::IMatchState& s : othersStates) text += " " + std::to_string(s.OpCode) + ":" + s.State;
    for (const auto& line : logs.Lines()) text += "\n" + line.text;
    return text;
  }
  // Reads the server's records, so comparing it with PlayerHub's wallet shows whether the client
  // has caught up.
  std::int64_t Coins() { return Server::PlayerRecords(server).Wallet(session.UserId).at("currency01").as_int64(); }
  static RadioController& Radio() { return RadioController::Instance(); }
  lv::services::radio::LocalRadioPlayer* Player() {
    return static_cast<lv::services::radio::LocalRadioPlayer*>(Radio().player());
  }
  // The panel as the music box opens it: the box and its close action.
  RadioPanel* OpenPanel() {
    // The first parameter is the music box's id, which comes back as Value1 of the announcement.
    // The cast yields null if the node holds something other than a RadioPanel, so callers check
    // the result before use.
    SceneNavigator& navigator = *SceneNavigator::Instance();
    std::function<void()> closeAction = [this] { ++boxClosed; };
    navigator.GoTo(Node::Radio, OpenNodeParameters{std::string("musicbox-0001"), closeAction});
    return dynamic_cast<RadioPanel*>(navigator.Record(Node::Radio).nodeObject);
  }
  // Waits for the station change (stop, 100 ms, play) and the buffering.
  void Settle() {
    for (int i = 0; i < 90; ++i) {
      Tick();
    }
  }
  // Only starts the paid change. Charge and answer arrive later, so the caller has to wait for
  // their effect, and an ASSERT failing here does not stop the test itself.
  void Confirm(RadioPanel* panel) {
    panel->confirmButton->onClick.Invoke();
    AlertPopupState& alert = NavigatorState::AlertPopup();
    ASSERT_TRUE(alert.IsShowing());
    EXPECT_EQ(alert.alertPopupData().title, "Change the station?");
    EXPECT_EQ(alert.alertPopupData().message, "It costs 100");
    ASSERT_TRUE(alert.PressConfirm());
  }

  // Optional because it may only begin its work after Enter has joined the match.
  std::optional<MatchMessageManager> manager;
  gs::Session otherSession;
  std::shared_ptr<gs::ISocket> other;
  std::optional<lv::ScopedConnection> subscription;
  std::vector<gs::IMatchState> othersStates;
  std::string pub;
  int boxClosed = 0;
  lv::test::LogCapture logs;
};

TEST_F(RadioPubTest, EnteringThePubPlaysTheChannelsStationUnsaved) {
  // Stored before Enter, since the station is loaded on entering.
  const boost::json::value saved =
      OthersRequest(21, std::string(R"({"key":")") + kKey + R"(","value":5,"nx":false,"persist":true})");
  ASSERT_EQ(saved.at("value").as_int64(), 5);
  Enter();
  ASSERT_TRUE(TickUntilReal([] { return Radio().CurrentStationIndex() == 5; }));
  Settle();
  EXPECT_EQ(Radio().RadioKey(), kKey);
  EXPECT_EQ(Radio().GetStationName(), "Fat 93 FM");
  EXPECT_TRUE(Player()->IsPlayingAudio());
  EXPECT_EQ(Radio().SavedStationIndex(), 0) << "the loaded station is not this device's saved one";

  // Browsing without confirming: closing the panel goes back to the saved station.
  RadioPanel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->station->text(), "Fat 93 FM");
  Settle();
  // rfind with position 0 is a prefix test: it returns 0 only if the text starts with "0:0", so
  // the exact second does not matter.
  EXPECT_EQ(panel->elapsedTime->text().rfind("0:0", 0), 0u) << "the play time: " << panel->elapsedTime->text();
  panel->nextButton->onClick.Invoke();
  // A short wait on purpose: long enough to get past the stop and the pause, but Settle's 90 ticks
  // would run through the buffering text.
  Ticks(10);  // stopped, then after 100 ms the new station buffers
  EXPECT_EQ(panel->elapsedTime->text().rfind("Buffering: ", 0), 0u) << panel->elapsedTime->text();
  Settle();
  EXPECT_EQ(Radio().CurrentStationIndex(), 6);
  EXPECT_EQ(panel->station->text(), "Fat Auto 93 FM");
  panel->closeButton->onClick.Invoke();
  Settle();
  EXPECT_EQ(boxClosed, 1) << "the music box ends its interaction";
  // Closing goes to this device's saved station, still 0, and not back to station 5 that played on
  // entering.
  EXPECT_EQ(Radio().CurrentStationIndex(), 0);
  EXPECT_EQ(StoredStation(), 5) << "the channel's station is unchanged";
}

TEST_F(RadioPubTest, APaidChangeIsSavedForTheChannelAndAnnounced) {
  Enter();
  Settle();
  EXPECT_EQ(Radio().CurrentStationIndex(), 0) << "nothing stored: station 0";
  const std::int64_t coins = Coins();
  RadioPanel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  panel->nextButton->onClick.Invoke();
  // Settling between the clicks lets the change to station 1 finish before the step to 2.
  Settle();
  panel->nextButton->onClick.Invoke();
  Settle();
  ASSERT_EQ(Radio().CurrentStationIndex(), 2);
  // Cleared right before confirming, so that an announcement found below can only come from this
  // change.
  othersStates.clear();
  Confirm(panel);
  // The announcement follows the charge and the save, so waiting for it allows the coins to be
  // checked straight away.
  ASSERT_TRUE(TickUntilReal([this] {
    for (const gs::IMatchState& s : othersStates) {
      if (s.OpCode == static_cast<std::int64_t>(MatchOperationCode::FurnitureInteract)) return true;
    }
    return false;
  })) << DebugStates();
  EXPECT_EQ(Coins(), coins - 100);
  EXPECT_EQ(PlayerHub::Wallet().CurrentWalletData->At(CurrencyType::currency01), coins - 100) << "the wallet follows";
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  // The announcement the other player's radio plays and keeps.
  for (const gs::IMatchState& s : othersStates) {
    // The other player receives states of other kinds as well, and their content need not have
    // these fields.
    if (s.OpCode != static_cast<std::int64_t>(MatchOperationCode::FurnitureInteract)) continue;
    const MessageStateData message = MessageStateData::Parse(s.State);
    EXPECT_EQ(message.data.at(OperationHashKey::State).Text(), "SetRadioStation");
    EXPECT_EQ(message.data.at(OperationHashKey::Value1).Text(), "musicbox-0001");
    EXPECT_EQ(message.data.at(OperationHashKey::Value2).Text(), "");
    EXPECT_EQ(message.data.at(OperationHashKey::Value3).AsInt64(), 2);
  }
  Settle();
  EXPECT_EQ(Radio().SavedStationIndex(), 2);
  EXPECT_EQ(StoredStation(), 2) << "a player entering the pub reads the new station";
  panel->closeButton->onClick.Invoke();
  Settle();
  // Closing again returns to the saved station, but the confirmed change has made that 2.
  EXPECT_EQ(Radio().CurrentStationIndex(), 2) << "the paid station stays";
}

TEST_F(RadioPubTest, ARefusedChargeLeavesThePubsStation) {
  OthersRequest(21, std::string(R"({"key":")") + kKey + R"(","value":4,"nx":false,"persist":true})");
  Enter();
  ASSERT_TRUE(TickUntilReal([] { return Radio().CurrentStationIndex() == 4; }));
  // The server's wallet ran low after the client read it: the client lets the confirm through.
  boost::json::object wallet = Server::PlayerRecords(server).Wallet(session.UserId);
  // 50 is below the price of 100. Only this currency is changed in the copied wallet, so the rest
  // is written back as it was.
  wallet["currency01"] = 50;
  Server::PlayerRecords(server).WriteWallet(session.UserId, wallet);
  RadioPanel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  panel->prevButton->onClick.Invoke();
  Settle();
  ASSERT_EQ(Radio().CurrentStationIndex(), 3);
  othersStates.clear();
  Confirm(panel);
  // The confirm popup uses the same alert, so the message has to be compared: a showing popup
  // alone could still be the question about the price.
  ASSERT_TRUE(TickUntilReal([] {
    return NavigatorState::IsPopupShowing() &&
           NavigatorState::AlertPopup().alertPopupData().message == "Failed to set radio station";
  }));
  EXPECT_EQ(Coins(), 50) << "nothing taken";
  EXPECT_EQ(StoredStation(), 4) << "the channel keeps its station";
  EXPECT_EQ(Answer(static_cast<std::int64_t>(MatchOperationCode::FurnitureInteract)), nullptr) << "nothing announced";
  // Neither the station loaded on entering, 4, nor the browsed one, 3, was saved on this device.
  EXPECT_EQ(Radio().SavedStationIndex(), 0);
}

}  // namespace
}  // namespace Lumaville
