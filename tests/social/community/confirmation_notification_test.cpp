// Player-to-player confirmations between the local client and other players in one match of the
// embedded world: the rows of the HUD's bar on both sides, the two rejection messages on the wire
// (with the sender taken from the presence), a busy receiver, time-outs, rows forced out by another
// feature's acceptance, and players leaving.
#include "social/community/confirmation_notification_manager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/widgets/ui_confirmation_controller.hpp"
#include "app/client_town.hpp"
#include "app/hud/ui_main_game.hpp"
#include "games/arcade/arcade_town.hpp"
#include "town/request_row_doors.hpp"
#include "world/match/match_fixture.hpp"
#include "core/main_game_message.hpp"
#include "engine/object.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "services/gameserver/realtime.hpp"
#include "ui_state/navigator_state.hpp"
#include "engine/ui/button.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

// Plays one local client against other players' sockets in a single match and checks both the rows
// in the HUD's confirmation bar and the rejections that reach the others. CreateUIWaittingResponse
// makes the row for a request the local player sent, CreateUIWaittingConfirm the row for one
// received; a click, a time-out, a message or a leave then ends it. SetUp wraps the manager's two
// rejection receivers in counters, so a test can wait until a message has been handled. The
// manager, the receivers and the current game message are shared by the whole process, so SetUp
// and TearDown both put them back.
class ConfirmationTest : public lv::test::MatchFixture {
 protected:
  void SetUp() override {
    // The manager is a single instance that outlives the fixture, so rows pending from an earlier
    // test have to go before anything else is set up.
    ConfirmationNotificationManager::ResetForTests();
    // The manager's receivers, each rejection it handled counted.
    MatchDispatchTables::SetRejectionReceiver(
        MatchOperationCode::RejectConfirm, [this](std::optional<std::int64_t> feature, const std::string& sender) {
          ConfirmationNotificationManager::OnRejectConfirmMessage(feature, sender);
          // Counted after the manager's handler has returned, so a test that sees the new count
          // can check the row at once.
          ++rejectionsHandled;
        });
    MatchDispatchTables::SetRejectionReceiver(
        MatchOperationCode::RejectRequest, [this](std::optional<std::int64_t> feature, const std::string& sender) {
          ConfirmationNotificationManager::OnRejectRequestMessage(feature, sender);
          ++rejectionsHandled;
        });
    // The game message decides whether a received request gets a row or is refused as busy.
    // Playing is the idle starting point.
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));  // the sender id of client messages
    ASSERT_TRUE(StartMatchModule(manager, characters));
    hud = UiMainGame::Create();
    // The requests reach the HUD's confirmation bar through the client's doors, as in the client.
    HandClientTown();
    confirmations().Init();
    // Set by the match start above. The other players join by this id and send their messages to
    // it.
    room = manager.currentMatchId;
  }
  void TearDown() override {
    TakeBackClientTown();
    // The connections' callbacks write into the received map, so they are cut before the match and
    // its sockets are taken down.
    watching.clear();
    // The counting receivers capture this fixture. Left in place, they would point at a destroyed
    // object when the next test receives a rejection.
    MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectConfirm,
                                              &ConfirmationNotificationManager::OnRejectConfirmMessage);
    MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectRequest,
                                              &ConfirmationNotificationManager::OnRejectRequestMessage);
    ConfirmationNotificationManager::ResetForTests();
    // The HUD is looked up again because an ASSERT in SetUp can stop it before the HUD exists, and
    // TearDown still runs then.
    if (UiMainGame* current = UiMainGame::Current()) {
      current->UiConfirmationController().Clear();
      lv::engine::Object::DestroyImmediate(current->gameObject());
    }
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    NavigatorState::ResetForTests();
    MatchFixture::TearDown();
  }

  static ConfirmationNotificationManager& confirmations() { return ConfirmationNotificationManager::Instance(); }
  UIConfirmationController& bar() { return hud->UiConfirmationController(); }

  // Another player in the local player's room, whose received match states are kept.
  OtherPlayer& Join(const std::string& name) {
    OtherPlayer& player = AddOtherPlayer(name);
    // A std::map does not move its elements, so this pointer stays valid while further players add
    // their own inboxes.
    std::vector<gs::IMatchState>* inbox = &received[name];
    // Subscribed before joining, so nothing sent to the player from the join onwards is missed.
    watching.emplace_back(player.socket->ReceivedMatchState().Add([inbox](const gs::IMatchState& s) { inbox->push_back(s); }));
    Await(player.socket->JoinMatchAsync(room));
    // Joining the match on the server is not enough: the local client must have created the
    // player's character before a test goes on.
    EXPECT_TRUE(Until([this, &player] { return characters.GetPlayerCharacter(player.session.UserId) != nullptr; }));
    return player;
  }
  // What that player received of one code: the feature type in each message's State.
  std::vector<std::int64_t> Rejections(const std::string& name, MatchOperationCode code) {
    std::vector<std::int64_t> features;
    for (const gs::IMatchState& state : received[name]) {
      if (state.OpCode != static_cast<std::int64_t>(code)) continue;
      const MessageStateData data = MessageStateData::Parse(state.State);
      // A message without a State is recorded as -1 and not skipped, so the size of the result
      // counts each message of that code.
      features.push_back(MessageStateData::TryGetInt64(data.data, OperationHashKey::State).value_or(-1));
    }
    return features;
  }
  // A rejection that player sends the local player, once the local client has handled it.
  void SendFrom(OtherPlayer& player, MatchOperationCode code, FeatureType feature) {
    std::map<OperationHashKey, MatchValue> data;
    data.emplace(OperationHashKey::State, MatchValue::Of(static_cast<std::int64_t>(feature)));
    // The body names the player as sender and the local account as target, as a real client's
    // message would.
    std::string body = NetworkService::MatchMessageBody(player.session.UserId, session.UserId, std::move(data));
    // Read before sending, so that a message handled immediately still counts. The counter also
    // rises when the manager ignores the rejection, so a check that a row is unchanged runs after
    // the message has arrived and not before.
    const int handled = rejectionsHandled;
    Await(player.socket->SendMatchStateAsync(room, static_cast<std::int64_t>(code), std::move(body)));
    EXPECT_TRUE(Until([this, handled] { return rejectionsHandled > handled; })) << "the rejection reaches the manager";
  }
  // For an invitation the other player is the target, for a confirmation the sender. That other
  // player's id is the one that ends the row id.
  static UIConfirmProperty Property(ConfirmationType keyword, FeatureType feature, const std::string& sender,
                                    const std::string& target, float duration = 5) {
    UIConfirmProperty property;
    property.keyword = keyword;
    property.featureType = feature;
    property.senderId = sender;
    property.targetId = target;
    property.message = "a request";
    property.duration = duration;
    return property;
  }
  // An ended row stays in the bar for a while, blocked and with its rejected mark showing. A row
  // that has gone altogether gives false, just like one still waiting, so true proves that the row
  // was found and ended.
  bool Rejected(const std::string& id) {
    UIConfirmationElement* row = bar().Find(id);
    return row && row->isPreventCommand() && row->rejectedObject->activeSelf();
  }
  void Seconds(double seconds) {
    // Twenty ticks of 0.05 make a second, and one more makes sure the limit is passed: 1.2 seconds
    // give 24 + 1 = 25 ticks, or 1.25 seconds, enough to end a row with a duration of 1.
    for (int i = 0; i < static_cast<int>(seconds * 20) + 1; ++i) Tick(0.05);
  }

  MainGameCharacterManager characters;
  MainGameMatchManager manager;
  UiMainGame* hud = nullptr;
  std::string room;
  // Keyed by player name. Declared before the connections that write into it, so it is destroyed
  // after them.
  std::map<std::string, std::vector<gs::IMatchState>> received;
  std::vector<lv::ScopedConnection> watching;
  int rejectionsHandled = 0;  // by the manager's receivers
};

TEST_F(ConfirmationTest, RowIdsJoinTheNamesWithoutASeparator) {
  // The other tests spell these ids out to find their rows, so a change to the format breaks their
  // lookups too. With an empty user id just the two names remain.
  EXPECT_EQ(ConfirmationHandler::GetId(ConfirmationType::SendConfirmation, FeatureType::engage, "u1"),
            "SendConfirmationengageu1");
  EXPECT_EQ(ConfirmationHandler::GetId(ConfirmationType::SendInvitation, FeatureType::coupleBed, ""),
            "SendInvitationcoupleBed");
}

TEST_F(ConfirmationTest, TheSendersRowEndsWithTheReceiversRejectionAndOnlyThatReceiversOne) {
  OtherPlayer& anna = Join("anna");
  OtherPlayer& bo = Join("bo");
  const std::string annaId = anna.session.UserId;
  confirmations().CreateUIWaittingResponse(
      Property(ConfirmationType::SendInvitation, FeatureType::rps, session.UserId, annaId), {});
  const std::string id = "SendInvitationrps" + annaId;
  ASSERT_TRUE(bar().IsExisted(id));
  EXPECT_TRUE(NavigatorState::IsAlphaOverlayShown()) << "until the feature's request is out";
  // This ends the overlay alone; the row goes on waiting for the answer.
  confirmations().OnSendConfirmRequestComplete();
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_TRUE(confirmations().IsConfirmRequestPending(ConfirmationType::SendInvitation, FeatureType::rps, annaId));

  // The same request again shows no second row.
  confirmations().CreateUIWaittingResponse(
      Property(ConfirmationType::SendInvitation, FeatureType::rps, session.UserId, annaId), {});
  EXPECT_EQ(bar().Count(), 1u);

  // Bo's rejection names an rps request too, but the row of Anna's is not his to end.
  SendFrom(bo, MatchOperationCode::RejectConfirm, FeatureType::rps);
  EXPECT_FALSE(Rejected(id));
  SendFrom(anna, MatchOperationCode::RejectConfirm, FeatureType::engage);
  EXPECT_FALSE(Rejected(id)) << "another feature's rejection";
  // Sender and feature must both match. Bo's message had the right feature from the wrong player,
  // Anna's first one the right player with the wrong feature, and this one fits on both counts.
  SendFrom(anna, MatchOperationCode::RejectConfirm, FeatureType::rps);
  EXPECT_TRUE(Rejected(id));
  EXPECT_TRUE(Rejections("anna", MatchOperationCode::RejectRequest).empty()) << "a rejected row sends nothing back";
}

TEST_F(ConfirmationTest, ABusyReceiverRefusesAtOnceAndAnIdleOneAnswersItsCancelAndTimeOut) {
  OtherPlayer& anna = Join("anna");
  const std::string annaId = anna.session.UserId;
  int confirmed = 0;
  auto onConfirm = [&confirmed](UIConfirmationElement*) { ++confirmed; };

  // Each of these states refuses the request before a row is made, and the asker gets a
  // RejectConfirm straight away.
  for (MainGameMessage busy : {MainGameMessage::Working, MainGameMessage::RoomEditing, MainGameMessage::Minigame,
                               MainGameMessage::StartDialog}) {
    MainGameMessageState::SetCurrentMessage(busy);
    confirmations().CreateUIWaittingConfirm(
        Property(ConfirmationType::SendConfirmation, FeatureType::engage, annaId, session.UserId), onConfirm, {});
    EXPECT_EQ(bar().Count(), 0u) << "no row while busy";
  }
  ASSERT_TRUE(Until([&] { return Rejections("anna", MatchOperationCode::RejectConfirm).size() == 4; }));
  // The parentheses mean four elements of value 1: one message for each busy state, each carrying
  // engage, whose number on the wire is 1.
  EXPECT_EQ(Rejections("anna", MatchOperationCode::RejectConfirm), (std::vector<std::int64_t>(4, 1)));

  // An open panel does not count as busy, so the same request now gets its row.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Panel);
  confirmations().CreateUIWaittingConfirm(
      Property(ConfirmationType::SendConfirmation, FeatureType::engage, annaId, session.UserId), onConfirm, {});
  const std::string engage = "SendConfirmationengage" + annaId;
  ASSERT_TRUE(bar().IsExisted(engage));
  ASSERT_TRUE(bar().Find(engage)->cancelButton->Click());
  ASSERT_TRUE(Until([&] { return Rejections("anna", MatchOperationCode::RejectConfirm).size() == 5; }));
  // Neither the four refusals nor the cancel ran the confirm callback.
  EXPECT_EQ(confirmed, 0);

  // A timed-out request answers with its feature as well.
  confirmations().CreateUIWaittingConfirm(
      Property(ConfirmationType::SendConfirmation, FeatureType::wedding, annaId, session.UserId, 1), onConfirm, {});
  Seconds(1.2);
  ASSERT_TRUE(Until([&] { return Rejections("anna", MatchOperationCode::RejectConfirm).size() == 6; }));
  // The number on the wire for wedding is 3. This sixth message came from the time-out, with no
  // click.
  EXPECT_EQ(Rejections("anna", MatchOperationCode::RejectConfirm).back(), 3);
  EXPECT_TRUE(Rejected("SendConfirmationwedding" + annaId));
}

TEST_F(ConfirmationTest, ASendersTimeOutSendsNothingAndAnotherFeaturesAcceptanceWithdrawsThePendingRequest) {
  OtherPlayer& anna = Join("anna");
  OtherPlayer& bo = Join("bo");
  const std::string annaId = anna.session.UserId, boId = bo.session.UserId;

  confirmations().CreateUIWaittingResponse(
      Property(ConfirmationType::SendInvitation, FeatureType::coupleBed, session.UserId, boId, 1), {});
  Seconds(1.2);
  EXPECT_TRUE(Rejected("SendInvitationcoupleBed" + boId));
  // Gives a message sent by mistake time to arrive. Without these ticks the empty inbox below
  // would prove little.
  Ticks(5);
  EXPECT_TRUE(Rejections("bo", MatchOperationCode::RejectRequest).empty());

  // Waiting for Bo's duel, Anna asks for an engagement; accepting it withdraws the duel.
  confirmations().CreateUIWaittingResponse(
      Property(ConfirmationType::SendInvitation, FeatureType::rps, session.UserId, boId), {});
  int confirmed = 0;
  // The list at the end names the features whose pending requests are withdrawn once this one is
  // accepted. Here that is the duel still waiting for Bo.
  confirmations().CreateUIWaittingConfirm(
      Property(ConfirmationType::SendConfirmation, FeatureType::engage, annaId, session.UserId),
      [&confirmed](UIConfirmationElement*) { ++confirmed; }, {FeatureType::rps});
  ASSERT_TRUE(bar().Find("SendConfirmationengage" + annaId)->acceptButton->Click());
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(Rejected("SendInvitationrps" + boId));
  // The withdrawal goes to Bo, the target of the duel, and not to Anna, whose proposal caused it.
  // The 4 checked next is the wire number of rps.
  ASSERT_TRUE(Until([&] { return Rejections("bo", MatchOperationCode::RejectRequest).size() == 1; }));
  EXPECT_EQ(Rejections("bo", MatchOperationCode::RejectRequest).front(), 4);

  // The other side withdrawing its own request ends the receiver's row.
  confirmations().CreateUIWaittingConfirm(
      Property(ConfirmationType::SendConfirmation, FeatureType::marry, boId, session.UserId), {}, {});
  // The two codes run in opposite directions: RejectConfirm is the receiver's refusal sent to the
  // asker, RejectRequest is the asker taking the request back. Here Bo is the asker, so it is his
  // proposal's row that ends.
  SendFrom(bo, MatchOperationCode::RejectRequest, FeatureType::marry);
  EXPECT_TRUE(Rejected("SendConfirmationmarry" + boId));
}

TEST_F(ConfirmationTest, TheClientsRequestRowsNameTheOtherPlayerOnEachSide) {
  OtherPlayer& anna = Join("anna");
  const std::string annaId = anna.session.UserId;
  // Goes through the doors that SetUp handed over, so this test covers the path from the features
  // to the bar and not just the manager.
  RequestRowDoors* rows = ArcadeTown::Door<RequestRowDoors>();
  ASSERT_NE(rows, nullptr);

  // The sent row waits for Anna, and only her rejection ends it.
  rows->ShowSentRequest(FeatureType::rps, annaId, "a challenge", 5);
  // A request sent through the doors raises the overlay as a direct one does, so the same
  // completion call follows it.
  confirmations().OnSendConfirmRequestComplete();
  const std::string sent = "SendInvitationrps" + annaId;
  ASSERT_TRUE(bar().IsExisted(sent));
  EXPECT_TRUE(rows->IsRequestPending(FeatureType::rps, annaId));
  SendFrom(anna, MatchOperationCode::RejectConfirm, FeatureType::rps);
  EXPECT_TRUE(Rejected(sent));

  // The received row answers Anna: its cancel refuses her, its accept runs the feature's confirm.
  int confirmed = 0;
  // The door takes the other player's id alone and a callback without the row as argument. The
  // local player is filled in as the target.
  rows->ShowReceivedRequest(FeatureType::rps, annaId, "a challenge", 5, [&confirmed] { ++confirmed; });
  // This local name hides the fixture's map of the same name. Rejections still reads the map,
  // because it is a member function.
  const std::string received = "SendConfirmationrps" + annaId;
  ASSERT_TRUE(bar().IsExisted(received));
  ASSERT_TRUE(bar().Find(received)->cancelButton->Click());
  ASSERT_TRUE(Until([&] { return Rejections("anna", MatchOperationCode::RejectConfirm).size() == 1; }));
  EXPECT_EQ(Rejections("anna", MatchOperationCode::RejectConfirm).front(), static_cast<std::int64_t>(FeatureType::rps));
  rows->ShowReceivedRequest(FeatureType::engage, annaId, "a proposal", 5, [&confirmed] { ++confirmed; });
  const std::string proposal = "SendConfirmationengage" + annaId;
  ASSERT_TRUE(bar().IsExisted(proposal));
  ASSERT_TRUE(bar().Find(proposal)->acceptButton->Click());
  // One, not two: cancelling the challenge before it did not run the shared callback.
  EXPECT_EQ(confirmed, 1);
}

TEST_F(ConfirmationTest, LeavingPlayersEndTheirRowsAndTheLocalPlayersLeaveClearsThemAll) {
  OtherPlayer& anna = Join("anna");
  OtherPlayer& bo = Join("bo");
  const std::string annaId = anna.session.UserId, boId = bo.session.UserId;
  // Anna gets a row in each direction and Bo one of his own, so her leaving has to end two rows
  // and spare the third. Two duels can wait side by side because their ids end in different user
  // ids.
  confirmations().CreateUIWaittingResponse(
      Property(ConfirmationType::SendInvitation, FeatureType::rps, session.UserId, annaId), {});
  confirmations().CreateUIWaittingConfirm(
      Property(ConfirmationType::SendConfirmation, FeatureType::engage, annaId, session.UserId), {}, {});
  confirmations().CreateUIWaittingResponse(
      Property(ConfirmationType::SendInvitation, FeatureType::rps, session.UserId, boId), {});
  // No completion call was made for either invitation, so the overlay is still up when Anna
  // leaves.
  EXPECT_TRUE(NavigatorState::IsAlphaOverlayShown());

  Await(anna.socket->LeaveMatchAsync(room));
  // The leave reaches the local client as a later match event, so the row has to be waited for.
  ASSERT_TRUE(Until([&] { return Rejected("SendInvitationrps" + annaId); }));
  EXPECT_TRUE(Rejected("SendConfirmationengage" + annaId));
  EXPECT_FALSE(Rejected("SendInvitationrps" + boId));
  // The overlay goes down with Anna's rows although Bo's request is still waiting.
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  Ticks(5);
  EXPECT_TRUE(Rejections("anna", MatchOperationCode::RejectConfirm).empty()) << "a leave sends nothing";

  EXPECT_TRUE(Await(manager.LeaveMatch()));
  // The rows are removed here and not marked as rejected; a rejected row would still be counted.
  EXPECT_EQ(bar().Count(), 0u) << "the local player's leave clears the bar";
  EXPECT_TRUE(Rejections("bo", MatchOperationCode::RejectRequest).empty());
}

}  // namespace
}  // namespace Lumaville
