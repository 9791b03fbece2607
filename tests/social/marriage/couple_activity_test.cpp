// The couple bed's activity between the local player and the partner, with a third player in the
// same match of the embedded world: the request and its waiting row, the acceptance only from the
// partner, the world's record of it, the couple hidden for five seconds on every client and shown
// again; on the partner's side the accept row with its stamina check and the bed check, and play
// messages obeyed only from one of the couple they name.
#include "social/marriage/couple_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "ui/widgets/ui_confirmation_controller.hpp"
#include "app/client_town.hpp"
#include "app/hud/ui_main_game.hpp"
#include "world/match/match_fixture.hpp"
#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "net/storage_seed.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "protocol/storage_documents.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "server/player_records.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "support/log_capture.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character_animator.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/match/main_game_match_manager.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
using MatchData = std::map<OperationHashKey, MatchValue>;

// This one id ties the fixture together: Marry writes it into both players' records, SetUp puts it
// into the local player's info and builds the couple record's key from it, and Counted reads that
// same key back.
constexpr const char* kMarryUid = "couple-m1";

// The local player is the client under test; the partner and the third player are sockets whose
// incoming match states pile up in `received`. Whatever those two would answer, a test sends by
// hand with SendFrom. Results are then read from the inboxes, the confirmation bar, CoupleManager,
// the server's storage and the log.
class CoupleActivityTest : public lv::test::MatchFixture {
 protected:
  // The steps depend on each other: the singletons are emptied before anything registers with
  // them, the match must run before its id can be copied to `room`, the HUD exists before the
  // confirmation manager's Init, and both players must have joined before Marry can use their user
  // ids.
  void SetUp() override {
    ConfirmationNotificationManager::ResetForTests();
    CoupleManager::Instance().ResetForTests();
    MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectConfirm,
                                              &ConfirmationNotificationManager::OnRejectConfirmMessage);
    MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectRequest,
                                              &ConfirmationNotificationManager::OnRejectRequestMessage);
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    ASSERT_TRUE(StartMatchModule(manager, characters));
    hud = UiMainGame::Create();
    // The requests reach the HUD's confirmation bar through the client's doors, as in the client.
    HandClientTown();
    ConfirmationNotificationManager::Instance().Init();
    room = manager.currentMatchId;
    partner = &Join("bo");
    third = &Join("cat");
    // Each record names the other player, so the marriage holds when read from either side.
    Marry(session.UserId, partner->session.UserId);
    Marry(partner->session.UserId, session.UserId);
    // The counter starts at 0, which lets Counted tell "nothing recorded yet" (0) from "recorded
    // once" (1).
    lv::test::WriteSystemObject(server, StorageDocuments::kMarryMetadata, std::string(kMarryUid) + StorageDocuments::kMarryInfoTag,
                                R"({"owners":[],"state":2,"rewardCount":{"loveActivity":0}})");
    // The client's own copy is filled directly instead of being read back from the server; its
    // state 2 and ids repeat what Marry wrote there.
    PlayerData::PlayerInfo.Marry = PlayerMarryInfo{2, kMarryUid, partner->session.UserId};
    Stamina& stamina = PlayerHub::Stamina();
    // Capacity and current amount are equal, which is full stamina. The second test takes one
    // point away (19 of 20) to fail the check.
    stamina.StaminaCapacity = 20;
    stamina.CurrentStaminaAmount = 20;
  }
  void TearDown() override {
    TakeBackClientTown();
    // Disconnects the socket handlers while the inboxes they point into still exist.
    watching.clear();
    CoupleManager::Instance().ResetForTests();
    ConfirmationNotificationManager::ResetForTests();
    // A failed assertion in SetUp still runs TearDown, possibly before any HUD was made, so having
    // none is accepted here.
    if (UiMainGame* current = UiMainGame::Current()) {
      current->UiConfirmationController().Clear();
      lv::engine::Object::DestroyImmediate(current->gameObject());
    }
    PlayerData::PlayerInfo.Marry = PlayerMarryInfo();
    NavigatorState::ResetForTests();
    MatchFixture::TearDown();
  }

  // Returns only once the local client has a character for the new player, because Shown looks
  // that character up by user id.
  OtherPlayer& Join(const std::string& name) {
    OtherPlayer& player = AddOtherPlayer(name);
    // The handler keeps this address for the whole test. A std::map leaves its elements in place
    // when other names are added, so the pointer stays valid as more players join.
    std::vector<gs::IMatchState>* inbox = &received[name];
    // Subscribed before the join, so that messages arriving from the first moment in the match are
    // recorded too.
    watching.emplace_back(player.socket->ReceivedMatchState().Add([inbox](const gs::IMatchState& s) { inbox->push_back(s); }));
    Await(player.socket->JoinMatchAsync(room));
    EXPECT_TRUE(Until([this, &player] { return characters.GetPlayerCharacter(player.session.UserId) != nullptr; }));
    return player;
  }
  // Replaces only the "marry" member and writes the record back with its other fields. It sets one
  // direction, so a couple needs two calls.
  void Marry(const std::string& userId, const std::string& partnerId) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(userId);
    info["marry"] = json::object{{"State", 2}, {"marryUid", kMarryUid}, {"partnerUid", partnerId}};
    records.Write(userId, info);
  }
  // Reads the server's storage and not the client's copy, so the number is what the world itself
  // recorded. A missing record gives -1, which no comparison with 0 or 1 can mistake for a count.
  std::int64_t Counted() {
    const auto found = server.AdminReadStorage(
        {{StorageDocuments::kMarryMetadata, std::string(kMarryUid) + StorageDocuments::kMarryInfoTag, ""}});
    return found.empty() ? -1 : json::parse(found[0].Value).at("rewardCount").at("loveActivity").as_int64();
  }
  // The CoupleActivity messages a player received from the local player, each as its data.
  std::vector<MatchData> Activities(const std::string& name) {
    std::vector<MatchData> messages;
    for (const gs::IMatchState& state : received[name]) {
      // The sender is compared because other players' messages land in the same inbox: the third
      // player's play in the second test is sent to everyone. A state without a presence has no
      // sender and is skipped.
      if (state.OpCode == static_cast<std::int64_t>(MatchOperationCode::CoupleActivity) && state.UserPresence &&
          state.UserPresence->UserId == session.UserId) {
        messages.push_back(MessageStateData::Parse(state.State).data);
      }
    }
    return messages;
  }
  // The client each of those messages names as its only receiver.
  std::vector<std::string> Receivers(const std::string& name) {
    // Unlike Activities this takes messages of any sender, so it has to be asked before others
    // have sent theirs. A message that names no receiver yields an empty string.
    std::vector<std::string> receivers;
    for (const gs::IMatchState& state : received[name]) {
      if (state.OpCode == static_cast<std::int64_t>(MatchOperationCode::CoupleActivity)) {
        receivers.push_back(MessageStateData::Parse(state.State).ClientToReceiveUserId.value_or(""));
      }
    }
    return receivers;
  }
  // Any sender and any earlier moment counts, so a test that repeats a step must empty the inboxes
  // first, as askAgain does.
  bool Got(const std::string& name, MatchOperationCode code) {
    for (const gs::IMatchState& state : received[name]) {
      if (state.OpCode == static_cast<std::int64_t>(code)) return true;
    }
    return false;
  }
  // A message that player sends the local player (or, with no receiver, every client).
  void SendFrom(OtherPlayer& player, const MatchData& data, const std::string& receiver) {
    // The body carries the id of the player whose socket sends it, so the sender named inside and
    // the one on the connection agree.
    std::string body = NetworkService::MatchMessageBody(player.session.UserId, receiver, data);
    Await(player.socket->SendMatchStateAsync(room, static_cast<std::int64_t>(MatchOperationCode::CoupleActivity),
                                             std::move(body)));
    Ticks(5);
  }
  // Value2 changes its type with the state: the bed request is state 1 with the integer 5, an
  // acceptance is state 2 with true, and state 3 carries true for play or false for stop.
  static MatchData Message(std::int64_t state, MatchValue value2) {
    return MatchData{{OperationHashKey::State, MatchValue::Of(state)},
                     {OperationHashKey::Value1, MatchValue::Of(std::int64_t{0})},
                     {OperationHashKey::Value2, std::move(value2)}};
  }
  // The ids travel as a JSON array serialized to text, so their order is part of the comparison:
  // the player who starts the play comes first.
  static MatchData PlayOrStop(bool play, const std::string& first, const std::string& second) {
    MatchData data = Message(3, MatchValue::Of(play));
    data[OperationHashKey::Value3] = MatchValue::Of(json::serialize(json::array{first.c_str(), second.c_str()}));
    data[OperationHashKey::Value4] = MatchValue::Of(true);
    return data;
  }
  // The local player lies on a couple bed whose steps are recorded.
  void LieOnBed() {
    // A bed made of just the two components used here. Its callbacks append to `steps`, so a
    // complete activity reads "action", "stop".
    lv::engine::GameObject* go = lv::engine::GameObject::Create("couple-bed");
    auto* furniture = go->AddComponent<BaseFurnitureObject>();
    furniture->UniqueId = "bed-7";
    auto* bed = go->AddComponent<Couplebed>();
    bed->RefFurniture = furniture;
    CoupleManager::Instance().SetEventOnCoupleBedActivity(
        bed, [this] { steps.push_back("action"); }, [this] { steps.push_back("stop"); });
  }
  // A missing character or animator also counts as not shown. Both tests therefore expect true
  // again after the stop, which proves that the character was there and only hidden.
  bool Shown(const OtherPlayer& player) {
    PlayerCharacter* character = characters.GetPlayerCharacter(player.session.UserId);
    return character != nullptr && character->Animator() != nullptr && character->Animator()->gameObject()->activeSelf();
  }
  UIConfirmationController& bar() { return hud->UiConfirmationController(); }
  // Runs one frame more than the product, so truncation cannot cut the time short: 5.2 seconds
  // give 104 + 1 = 105 frames of 0.05, or 5.25 seconds.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20) + 1; ++i) Tick(0.05);
  }

  MainGameCharacterManager characters;
  MainGameMatchManager manager;
  UiMainGame* hud = nullptr;
  std::string room;
  OtherPlayer* partner = nullptr;
  OtherPlayer* third = nullptr;
  std::map<std::string, std::vector<gs::IMatchState>> received;
  std::vector<lv::ScopedConnection> watching;
  std::vector<std::string> steps;
  // A dropped message changes nothing that a test could wait for, so its log line is the sign that
  // it arrived and was refused.
  lv::test::LogCapture logs;
};

// The local player asks here. The test follows one activity in order: the request, a wrong and a
// right acceptance, the play told to the match, five seconds hidden, and the stop.
TEST_F(CoupleActivityTest, AnAcceptedRequestIsRecordedAndHidesTheCoupleForFiveSecondsOnEveryClient) {
  LieOnBed();
  ASSERT_TRUE(Await(CoupleManager::Instance().SendMessageRequestCoupleActivity(CoupleActivityType::CoupleBed,
                                                                              FeatureType::coupleBed, "Rest together?")));
  ASSERT_TRUE(Until([&] { return !Activities("bo").empty() && !Receivers("cat").empty(); }));
  const std::string boId = partner->session.UserId;
  ASSERT_EQ(Activities("bo").size(), 1u);
  EXPECT_EQ(Activities("bo")[0], Message(1, MatchValue::Of(std::int64_t{5})));
  // The third player's socket does receive the request; only the receiver named in its body marks
  // it as the partner's.
  EXPECT_EQ(Receivers("cat"), std::vector<std::string>{boId}) << "the request is the partner's alone";
  EXPECT_TRUE(bar().IsExisted("SendInvitationcoupleBed" + boId));

  // Another player's acceptance is no answer to it.
  SendFrom(*third, Message(2, MatchValue::Of(true)), session.UserId);
  // Waiting for the log line first gives the next two checks their meaning, since before it the
  // message might simply not have arrived.
  EXPECT_TRUE(Until([&] { return logs.Contains("is not the partner, was dropped"); }));
  EXPECT_FALSE(CoupleManager::Instance().IsPlaying());
  EXPECT_EQ(Counted(), 0);

  // The same data as the third player's attempt; only the sender differs.
  SendFrom(*partner, Message(2, MatchValue::Of(true)), session.UserId);
  ASSERT_TRUE(Until([] { return CoupleManager::Instance().IsPlaying(); }));
  // Read without waiting, so the count has to be stored by the time the manager reports that it is
  // playing.
  EXPECT_EQ(Counted(), 1) << "the world counts the couple's activity";
  EXPECT_EQ(steps, std::vector<std::string>{"action"});
  EXPECT_FALSE(Shown(*partner));
  EXPECT_TRUE(NavigatorState::IsAlphaOverlayShown());
  const MatchData play = PlayOrStop(true, session.UserId, boId);
  // The relayed request is already in this inbox, so the wait is for the newest message to be the
  // play and not merely for some message.
  EXPECT_TRUE(Until([&] { return !Activities("cat").empty() && Activities("cat").back() == play; }));
  // Until may run out of time with nothing received, and back() on an empty vector is undefined.
  ASSERT_FALSE(Activities("cat").empty());
  EXPECT_EQ(Activities("cat").back(), play);

  Seconds(5.2);
  ASSERT_TRUE(Until([] { return !CoupleManager::Instance().IsPlaying(); }));
  EXPECT_EQ(steps, (std::vector<std::string>{"action", "stop"}));
  EXPECT_TRUE(Shown(*partner));
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  const MatchData stop = PlayOrStop(false, session.UserId, boId);
  EXPECT_TRUE(Until([&] { return Activities("cat").back() == stop && Activities("bo").back() == stop; }))
      << "every client is told the couple shows again";
  EXPECT_EQ(Activities("cat").back(), stop);
  EXPECT_EQ(Activities("bo").back(), stop);
}

// The roles are turned round: the partner asks and the local player answers. Three rounds change
// one condition each, no bed, then a bed at 19 of 20 stamina, then a bed at 20, before the
// partner's own play and stop.
TEST_F(CoupleActivityTest, ThePartnersRequestIsAcceptedOnlyOnABedAtFullStamina) {
  const std::string boId = partner->session.UserId;
  const std::string row = "SendConfirmationcoupleBed" + boId;
  // Each round starts from nothing. A row, an alert or a refusal left from the round before would
  // satisfy the waits at once.
  auto askAgain = [&] {
    // Only the contents go. Erasing the map's entries would leave the socket handlers pointing at
    // destroyed vectors.
    for (auto& [name, inbox] : received) inbox.clear();
    bar().Clear();
    NavigatorState::ResetForTests();
    SendFrom(*partner, Message(1, MatchValue::Of(std::int64_t{5})), session.UserId);
    EXPECT_TRUE(Until([&] { return bar().IsExisted(row); }));
  };

  // Not on a bed: told so, and the partner gets the refusal.
  askAgain();
  // Nothing was clicked in this round: the alert and the refusal follow from the request's arrival
  // alone, although the row is put up as well.
  EXPECT_NE(NavigatorState::AlertPopup().alertPopupData().message.find("you_are_not_on_bed"), std::string::npos);
  EXPECT_TRUE(Until([&] { return Got("bo", MatchOperationCode::RejectConfirm); }));
  EXPECT_TRUE(Activities("bo").empty());

  // On a bed without full stamina: the accept is refused by the check.
  LieOnBed();
  PlayerHub::Stamina().CurrentStaminaAmount = 19;
  askAgain();
  ASSERT_TRUE(bar().Find(row)->acceptButton->Click());
  EXPECT_NE(NavigatorState::AlertPopup().alertPopupData().message.find("couple_bed_activity_not_enough_stamina"),
            std::string::npos);
  EXPECT_TRUE(Until([&] { return Got("bo", MatchOperationCode::RejectConfirm); }));
  EXPECT_TRUE(Activities("bo").empty());

  // At full stamina the acceptance goes back to the partner.
  PlayerHub::Stamina().CurrentStaminaAmount = 20;
  askAgain();
  ASSERT_TRUE(bar().Find(row)->acceptButton->Click());
  EXPECT_TRUE(Until([&] { return !Activities("bo").empty(); }));
  EXPECT_EQ(Activities("bo")[0], Message(2, MatchValue::Of(true)));

  // The partner's play hides this couple; a third player's play for it is dropped.
  SendFrom(*third, PlayOrStop(true, boId, session.UserId), "");
  // The ids are the right couple's, in the same order as in the partner's message below, so it is
  // the sender that gets this one dropped.
  EXPECT_TRUE(Until([&] { return logs.Contains("for another couple was dropped"); }));
  EXPECT_FALSE(CoupleManager::Instance().IsPlaying());
  SendFrom(*partner, PlayOrStop(true, boId, session.UserId), "");
  EXPECT_TRUE(Until([] { return CoupleManager::Instance().IsPlaying(); }));
  EXPECT_FALSE(Shown(*partner));
  SendFrom(*partner, PlayOrStop(false, boId, session.UserId), "");
  EXPECT_TRUE(Until([] { return !CoupleManager::Instance().IsPlaying(); }));
  EXPECT_TRUE(Shown(*partner));
}

}  // namespace
}  // namespace Lumaville
