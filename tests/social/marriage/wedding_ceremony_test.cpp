// The wedding ceremony between the local player and the partner, with a guest, in one match of the
// embedded world: the partner's acceptance and readiness start it on the requesting owner's client,
// which sends the start, every line and the end to the others; and a ceremony of a wedding the
// player has left (the player arrived in a wedding again while it ran) touches nothing of the next.
#include "social/marriage/wedding_controller.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/client_town.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/wedding_dialogue_data_container.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "services/gameserver/socket.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_fixture.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
using MatchData = std::map<OperationHashKey, MatchValue>;

class WeddingCeremonyTest : public lv::test::MatchFixture {
 protected:
  void SetUp() override {
    MarriageManager::ResetForTests();
    ConfirmationNotificationManager::ResetForTests();
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    ASSERT_TRUE(Await(GameDatabase::Instance().WeddingDialogueDataContainer().InitAsync()));
    ASSERT_FALSE(GameDatabase::Instance().WeddingDialogueDataContainer().DialogueList().empty());
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    ASSERT_TRUE(StartMatchModule(manager, characters));
    // The ceremony's messages reach the controller through the client's doors, as in the client.
    HandClientTown();
    room = manager.currentMatchId;
    partner = &Join("bo");
    guest = &Join("cat");
    PlayerData::PlayerInfo.Marry = PlayerMarryInfo{2, "couple-w1", partner->session.UserId};
  }
  void TearDown() override {
    TakeBackClientTown();
    watching.clear();
    MarriageManager::ResetForTests();
    ConfirmationNotificationManager::ResetForTests();
    PlayerData::PlayerInfo.Marry = PlayerMarryInfo();
    MatchFixture::TearDown();
  }

  static WeddingController& Wedding() { return MarriageManager::Wedding(); }

  OtherPlayer& Join(const std::string& name) {
    OtherPlayer& player = AddOtherPlayer(name);
    std::vector<gs::IMatchState>* inbox = &received[name];
    watching.emplace_back(
        player.socket->ReceivedMatchState().Add([inbox](const gs::IMatchState& s) { inbox->push_back(s); }));
    Await(player.socket->JoinMatchAsync(room));
    EXPECT_TRUE(Until([this, &player] { return characters.GetPlayerCharacter(player.session.UserId) != nullptr; }));
    return player;
  }

  // The player arrives in a wedding of the couple that it made.
  void EnterWedding(const std::string& id) {
    WeddingMatchInfo info;
    info.id = id;
    info.owners = {session.UserId, partner->session.UserId};
    info.creator = session.UserId;
    Wedding().Init(info);
  }

  // A ceremony step the partner sends the local player.
  void PartnerSays(WeddingResponseType step) {
    MatchData data{{OperationHashKey::State, MatchValue::Of(static_cast<std::int64_t>(step))}};
    std::string body = NetworkService::MatchMessageBody(partner->session.UserId, session.UserId, data);
    Await(partner->socket->SendMatchStateAsync(room, static_cast<std::int64_t>(MatchOperationCode::WeddingCeremony),
                                               std::move(body)));
  }

  // The ceremony steps (their State) the guest received from the local player, in order.
  std::vector<std::int64_t> GuestSteps() {
    std::vector<std::int64_t> steps;
    for (const gs::IMatchState& state : received["cat"]) {
      if (state.OpCode != static_cast<std::int64_t>(MatchOperationCode::WeddingCeremony) || !state.UserPresence ||
          state.UserPresence->UserId != session.UserId) {
        continue;
      }
      const MessageStateData message = MessageStateData::Parse(state.State);
      if (message.ClientToReceiveUserId.value_or("") != guest->session.UserId) continue;
      if (const std::optional<std::int64_t> step =
              MessageStateData::TryGetInt64(message.data, OperationHashKey::State)) {
        steps.push_back(*step);
      }
    }
    return steps;
  }

  // Game time passing, with the world's threads given a moment each tick.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20) + 1; ++i) {
      Tick(0.05);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  static std::size_t LineCount() {
    return GameDatabase::Instance().WeddingDialogueDataContainer().DialogueList().size();
  }

  MainGameCharacterManager characters;
  MainGameMatchManager manager;
  std::string room;
  OtherPlayer* partner = nullptr;
  OtherPlayer* guest = nullptr;
  std::map<std::string, std::vector<gs::IMatchState>> received;
  std::vector<lv::ScopedConnection> watching;
};

constexpr std::int64_t kStart = 3;
constexpr std::int64_t kLine = 4;
constexpr std::int64_t kEnd = 5;

TEST_F(WeddingCeremonyTest, ThePartnersAcceptanceAndReadinessStartTheCeremonyWhichEveryOtherClientReceivesToItsEnd) {
  EnterWedding("wedding-1");
  PartnerSays(WeddingResponseType::AcceptedBeginCeremony);
  // The walk to the altar ends at once here (no place to walk to): this owner is ready.
  ASSERT_TRUE(Until([] { return Wedding().IsYourSelfReady(); }));
  ASSERT_TRUE(Until([] { return Wedding().Spouses().size() == 2; }));
  EXPECT_EQ(Wedding().Spouses().at("order01").id, session.UserId);
  EXPECT_EQ(Wedding().Spouses().at("order02").id, partner->session.UserId);
  EXPECT_TRUE(GuestSteps().empty());

  PartnerSays(WeddingResponseType::PreparedToBeginCeremony);
  ASSERT_TRUE(Until([] { return Wedding().isCeremonyStarted; }));
  Seconds(30);
  std::vector<std::int64_t> expected{kStart};
  expected.insert(expected.end(), LineCount(), kLine);
  expected.push_back(kEnd);
  EXPECT_EQ(GuestSteps(), expected);
  EXPECT_EQ(Wedding().SentLines(), static_cast<int>(LineCount()));
  EXPECT_TRUE(Wedding().isCeremonyFinished);
  ASSERT_FALSE(Wedding().ShownLines().empty());
  EXPECT_EQ(Wedding().ShownLines().back(), "The ceremony has ended");
}

TEST_F(WeddingCeremonyTest, ACeremonyOfAWeddingThePlayerLeftSendsNothingMoreAndTheNextWeddingsCeremonyStarts) {
  EnterWedding("wedding-1");
  PartnerSays(WeddingResponseType::AcceptedBeginCeremony);
  ASSERT_TRUE(Until([] { return Wedding().Spouses().size() == 2; }));
  PartnerSays(WeddingResponseType::PreparedToBeginCeremony);
  ASSERT_TRUE(Until([this] { return GuestSteps().size() == 2; }));  // the start and the first line

  // The player left and arrived in a wedding again while the first one's lines ran.
  EnterWedding("wedding-2");
  Seconds(30);
  EXPECT_EQ(GuestSteps(), (std::vector<std::int64_t>{kStart, kLine}));
  EXPECT_FALSE(Wedding().isCeremonyStarted);
  EXPECT_FALSE(Wedding().isCeremonyFinished);
  EXPECT_FALSE(Wedding().isTravelToParty);
  EXPECT_TRUE(Wedding().Spouses().empty());

  // The new wedding's ceremony runs as its own.
  PartnerSays(WeddingResponseType::AcceptedBeginCeremony);
  ASSERT_TRUE(Until([] { return Wedding().Spouses().size() == 2 && Wedding().IsYourSelfReady(); }));
  PartnerSays(WeddingResponseType::PreparedToBeginCeremony);
  Seconds(30);
  std::vector<std::int64_t> expected{kStart, kLine, kStart};
  expected.insert(expected.end(), LineCount(), kLine);
  expected.push_back(kEnd);
  EXPECT_EQ(GuestSteps(), expected);
  EXPECT_TRUE(Wedding().isCeremonyFinished);
}

TEST_F(WeddingCeremonyTest, WhatAWeddingLeftStillHadToDoChangesNothingOfTheNext) {
  // The partner's name still on its way when the player arrives in another wedding: the spouse
  // table of the next one stays empty.
  EnterWedding("wedding-1");
  PartnerSays(WeddingResponseType::AcceptedBeginCeremony);
  ASSERT_TRUE(Until([] { return Wedding().IsYourSelfReady(); }));
  ASSERT_TRUE(Wedding().Spouses().empty());
  EnterWedding("wedding-2");
  Seconds(2);
  EXPECT_TRUE(Wedding().Spouses().empty());

  // The end of a ceremony seen here (its effects last five seconds) when the player arrives in
  // another wedding: that one is neither ended nor on its way to the party.
  Wedding().ExecuteWeddingCeremony([this] {
    MessageStateData message;
    message.SenderUserId = partner->session.UserId;
    message.TargetToExecuteUserId = partner->session.UserId;
    message.data.emplace(OperationHashKey::State, MatchValue::Of(kEnd));
    return message;
  }());
  Seconds(1);
  EnterWedding("wedding-3");
  Seconds(6);
  EXPECT_FALSE(Wedding().isCeremonyFinished);
  EXPECT_FALSE(Wedding().isTravelToParty);
  EXPECT_TRUE(Wedding().ShownLines().empty() || Wedding().ShownLines().back() != "The ceremony has ended");
  // Its owners' walk still makes them ready.
  PartnerSays(WeddingResponseType::AcceptedBeginCeremony);
  EXPECT_TRUE(Until([] { return Wedding().IsYourSelfReady(); }));
}

}  // namespace
}  // namespace Lumaville
