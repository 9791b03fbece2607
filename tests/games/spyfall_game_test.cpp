// Spyfall over the board-game frame: the deferred-action queue, the envelope's body, the messager's
// decoding and its refusals (another operation, a forged sender, a host's kind from a non-host),
// the word container's dealable records, and a non-host manager's handlers keeping the rules on
// what arrives: votes and hints once and only in their phase, from and for players still in, an
// unknown outcast read as nobody, a deal or lobby data that does not read changing nothing; the
// host's recount of a vote that came after the vote's end; the waiting panel while the local player
// waits for the others.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/format.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "games/board/board_game_collection_panel.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "games/board/spyfall/spyfall_game_manager.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "world/handle_join_leave_match.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "services/analytics/local_analytics.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "support/scene_fixture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

using Key = OperationHashKey;
using Phase = SpyfallGameState;

// Builds message data from a short list of pairs. The list is taken by value so that its values
// can be moved into the map, and a key given twice keeps its last value.
SpyfallMessageData Data(std::vector<std::pair<Key, MatchValue>> entries) {
  SpyfallMessageData data;
  for (auto& [key, value] : entries) data[key] = std::move(value);
  return data;
}

// The result of TryExecute says whether an entry was taken from the queue, not whether it did
// anything. Of the three entries, the first two calls take the push of 1 and the null, which
// leaves the push of 3 waiting.
TEST(StatementExecutor, RunsTheOldestActionAndTellsAnEmptyQueueFromANullAction) {
  StatementExecutor executor;
  EXPECT_FALSE(executor.TryExecute());
  std::vector<int> ran;
  executor.Add([&] { ran.push_back(1); });
  executor.Add(nullptr);
  executor.Add([&] { ran.push_back(3); });
  EXPECT_TRUE(executor.TryExecute());
  EXPECT_TRUE(executor.TryExecute()) << "a null action counts as run";
  EXPECT_EQ(ran, std::vector<int>{1});
  // The push of 3 is still queued here, so the false that follows comes from the clearing and not
  // from a queue already run down. That ran still holds just 1 shows the dropped action was not
  // run on the way out.
  executor.ClearAllAction();
  EXPECT_FALSE(executor.TryExecute());
  EXPECT_EQ(ran, std::vector<int>{1});
}

// The kind travels in the same map as the values, under BoardGameSmg. That key is therefore
// reserved: a caller's data that already holds it is refused with an exception instead of being
// overwritten.
TEST(BoardGameEnvelope, WritesTheKindAsANumberAfterTheValuesAndRefusesDataHoldingIt) {
  const SpyfallMessageData data = BoardGameExternalManagerBase::EnvelopeData(
      static_cast<std::int32_t>(SpyfallClientMessage::Voted), Data({{Key::Value1, MatchValue::Of("u2")}}));
  ASSERT_TRUE(data.count(Key::BoardGameSmg));
  // Voted is 18, and the JSON text has no quotes, so the kind is written as a number and not as
  // its name.
  EXPECT_EQ(data.at(Key::BoardGameSmg).Json(), "18");
  const std::string body = NetworkService::MatchMessageBody(std::string("u1"), std::string(), data);
  // This must come before the comparison of positions: npos is the largest value of its type, so a
  // body without the kind would pass the less-than check below.
  ASSERT_NE(body.find("\"BoardGameSmg\""), std::string::npos) << body;
  EXPECT_LT(body.find("\"Value1\""), body.find("\"BoardGameSmg\"")) << body;
  EXPECT_THROW(BoardGameExternalManagerBase::EnvelopeData(1, Data({{Key::BoardGameSmg, MatchValue::Of(3)}})),
               std::invalid_argument);
}

// Hint is 17 and ChatMessage, the last kind, is 25, so 25 and 26 stand on either side of the upper
// bound. Anything unreadable gives an empty optional, not a default kind.
TEST(SpyfallMessageKind, IsReadByNumberOrNameAndNothingElse) {
  struct Case {
    const char* what;
    SpyfallMessageData data;
    std::optional<SpyfallClientMessage> kind;
  };
  // The last row puts 17, a valid kind, under Value1: a number under another key must not be taken
  // for the kind.
  const Case cases[] = {
      {"a number", Data({{Key::BoardGameSmg, MatchValue::Of(17)}}), SpyfallClientMessage::Hint},
      {"a name", Data({{Key::BoardGameSmg, MatchValue::Of("Hint")}}), SpyfallClientMessage::Hint},
      {"the last kind", Data({{Key::BoardGameSmg, MatchValue::Of(25)}}), SpyfallClientMessage::ChatMessage},
      {"past the last", Data({{Key::BoardGameSmg, MatchValue::Of(26)}}), std::nullopt},
      {"a negative number", Data({{Key::BoardGameSmg, MatchValue::Of(-1)}}), std::nullopt},
      {"an unknown name", Data({{Key::BoardGameSmg, MatchValue::Of("Hello")}}), std::nullopt},
      {"no kind", Data({{Key::Value1, MatchValue::Of(17)}}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSpyfallMessageKind(c.data), c.kind) << c.what;
}

// Records the handlers reached, with the sender where they take one.
class RecordingManager final : public ISpyfallManager {
 public:
  // The id that IsCurrentHost accepts. A test makes a messager the host's by giving it this same
  // id.
  std::string host = "host";
  // One label for each handler reached, in order of arrival. Handlers that are given the acting
  // player's id add it to the label, so a test also sees for whom the message was taken.
  std::vector<std::string> calls;
  // The messager under test depends on this answer to let the host's kinds through or refuse them.
  bool IsCurrentHost(const std::string& userId) const override { return userId == host; }
  void OnReceiveRequestUpdateLobbyDataOnPlayerJoined() override { calls.push_back("lobby request"); }
  void OnReceiveStartGameCountdownCommnad(const SpyfallMessageData&) override { calls.push_back("countdown"); }
  void OnReceiveUpdateLobbyData(const SpyfallMessageData&) override { calls.push_back("lobby data"); }
  void OnReceiveReadyStatus(const std::string& id, const SpyfallMessageData&) override { calls.push_back("ready " + id); }
  void OnReceiveRequestGameStatus(const std::string& id) override { calls.push_back("status? " + id); }
  void OnReceiveSetGameStatus(const SpyfallMessageData&) override { calls.push_back("status"); }
  void OnReceiveStartGame() override { calls.push_back("start"); }
  void OnReceiveEnterInitRole(const SpyfallMessageData&) override { calls.push_back("deal"); }
  void OnReceiveEnterInitKeyword(const SpyfallMessageData&) override { calls.push_back("words"); }
  void OnReceiveEnterHintKeyword() override { calls.push_back("hint phase"); }
  void OnReceiveEnterHintKeywordResult() override { calls.push_back("hint result"); }
  void OnReceiveEnterVote() override { calls.push_back("vote phase"); }
  void OnReceiveEnterVoteResult(const SpyfallMessageData&) override { calls.push_back("vote result"); }
  void OnReceiveEnterOutcastResult(const SpyfallMessageData&) override { calls.push_back("outcast"); }
  void OnReceiveEnterSpyAnswer(const SpyfallMessageData&) override { calls.push_back("spy answer"); }
  void OnReceiveEnterSpyAnswerResult(const SpyfallMessageData&) override { calls.push_back("answer result"); }
  void OnReceiveEnterEndGameAndWinnerRole(const SpyfallMessageData&) override { calls.push_back("end"); }
  void OnReceiveHint(const std::string& id, const SpyfallMessageData&) override { calls.push_back("hint " + id); }
  void OnReceiveVote(const std::string& id, const SpyfallMessageData&) override { calls.push_back("vote " + id); }
  void OnReceiveSpySelectAnswer(const std::string& id, const SpyfallMessageData&) override { calls.push_back("guess " + id); }
  void OnReceiveActiveVoiceHintStep(const SpyfallMessageData&) override { calls.push_back("voice turn"); }
  void OnReceiveStopVoiceHintStep(const SpyfallMessageData&) override { calls.push_back("voice stop"); }
  void OnReceiveFinishVoiceHint() override { calls.push_back("voice finish"); }
  void OnReceiveChatMessage(const std::string& id, const SpyfallMessageData&) override { calls.push_back("chat " + id); }
  void OnReceiveEndGameOnPlayerDisconnected() override { calls.push_back("left end"); }
};

// Supplies the recorder as the messager's manager, so the decoding and the refusals run without a
// real game.
class TestMessager final : public SpyfallPlayerMessager {
 public:
  explicit TestMessager(RecordingManager& manager) : manager_(manager) {}
  ISpyfallManager* Manager() override { return &manager_; }

 private:
  // Not owned: the recorder has to outlive the messager, which is why the test declares it first.
  RecordingManager& manager_;
};

// The acting player and the sender are separate arguments so that a test can make them disagree,
// as a forged message does. The data holds nothing but the kind, which is enough because the
// recorder ignores the values.
MessageStateData Envelope(const std::string& acting, const std::string& sender, SpyfallClientMessage kind) {
  MessageStateData message;
  message.TargetToExecuteUserId = acting;
  message.SenderUserId = sender;
  message.data = BoardGameExternalManagerBase::EnvelopeData(static_cast<std::int32_t>(kind), {});
  return message;
}

// A message has to pass several checks: the operation code, the acting player being this
// messager's user, the sender matching the acting player, and, for the host's kinds, that user
// being the current host.
TEST(SpyfallPlayerMessager, HandsOnlyThePlayersOwnBoardGameMessagesToTheManagerAndTheHostsKindsOnlyFromTheHost) {
  RecordingManager manager;
  TestMessager alice(manager);
  alice.SetUserId("alice");
  TestMessager host(manager);
  host.SetUserId("host");
  // Alice is not the host. Her chat and her vote get through, while UpdateGameState, a host's
  // kind, leaves no entry in the list.
  alice.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("alice", "alice", SpyfallClientMessage::ChatMessage));
  alice.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("alice", "alice", SpyfallClientMessage::Voted));
  alice.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("alice", "alice", SpyfallClientMessage::UpdateGameState));
  EXPECT_EQ(manager.calls, (std::vector<std::string>{"chat alice", "vote alice"}));
  manager.calls.clear();
  // Each of the five messages breaks one condition and keeps the others, so an entry in the list
  // would point to the check that failed. The third, for instance, names alice as the acting
  // player but bob as the sender.
  alice.ReceiveMatchStateMessage(MatchOperationCode::PartyGameMsg, Envelope("alice", "alice", SpyfallClientMessage::Hint));
  alice.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("bob", "bob", SpyfallClientMessage::Hint));
  alice.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("alice", "bob", SpyfallClientMessage::Hint));
  alice.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("alice", "alice", SpyfallClientMessage::EnterVoteResult));
  alice.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("alice", "alice", SpyfallClientMessage::StartGame));
  EXPECT_TRUE(manager.calls.empty()) << "another operation, another player, a forged sender, the host's kinds";
  // The kind refused from alice above is accepted here, since this messager's user is the current
  // host. The recorder would log "voice finish" for the last message, so a list of two entries
  // shows that the messager itself dropped it.
  host.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("host", "host", SpyfallClientMessage::EnterVoteResult));
  host.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("host", "host", SpyfallClientMessage::Hint));
  host.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, Envelope("host", "host", SpyfallClientMessage::FinishVoiceHint));
  EXPECT_EQ(manager.calls, (std::vector<std::string>{"vote result", "hint host"})) << "voice kinds reach nothing here";
}

// The configuration's pace, read from its party-game section (none when it is missing or not a
// number), shortens a showing phase only for a share above 0 up to 1.
TEST(SpyfallShowingPace, TakesTheShareOfAShowingPhaseOnlyForAPaceAbove0UpTo1) {
  // The pace is a factor on the seconds: 15 at 0.2 lasts 3, and 5 at 0.5 lasts 2.5. A pace of 0,
  // below 0 or above 1 leaves the full length, so a bad value can neither stretch a phase nor cut
  // it to nothing.
  const std::tuple<float, float, float> cases[] = {
      {15, 0, 15}, {15, 0.2f, 3}, {8, 1, 8}, {8, 1.5f, 8}, {8, -0.5f, 8}, {5, 0.5f, 2.5f}};
  for (const auto& [seconds, pace, lasts] : cases) {
    EXPECT_FLOAT_EQ(SpyfallShowingSeconds(seconds, pace), lasts) << seconds << " at " << pace;
  }
  // A missing key, a value of the wrong type, a section that is not an object and a text that is
  // not JSON all read as 0, the pace that the table above shows to leave a phase at its full
  // length.
  const std::tuple<const char*, float> documents[] = {
      {R"({"partyGame":{"ticketPerDay":3,"spyfallShowingPace":0.2}})", 0.2f},
      {R"({"partyGame":{"spyfallShowingPace":1}})", 1},
      {R"({"partyGame":{"ticketPerDay":3}})", 0},
      {R"({"partyGame":{"spyfallShowingPace":"fast"}})", 0},
      {R"({"partyGame":7})", 0},
      {"not json", 0}};
  for (const auto& [document, pace] : documents) EXPECT_FLOAT_EQ(SpyfallShowingPaceOf(document), pace) << document;
}

// A record can be dealt when its category is "Word" and it holds at least two different words. The
// first two records each fail one of these: place has two different words but another category,
// same has the category but one word twice.
TEST(SpyfallWordContainer, DealsOnlyWordRecordsOfTwoDistinctWords) {
  SpyfallWordContainer words;
  SpyfallWordMissionData place;
  place.catagory = "Location";
  place.word_1 = "Beach";
  place.word_2 = "Cave";
  SpyfallWordMissionData same;
  same.catagory = "Word";
  same.word_1 = "Apple";
  same.word_2 = "Apple";
  words.SetRecords({place, same});
  EXPECT_FALSE(words.HasDealableRecord());
  EXPECT_TRUE(words.GetTemplateWordList().empty());
  // word_2 is left unset and word_4 repeats word_1. The expected list of Apple and Pear shows that
  // the gap is skipped, the repeat is dropped and the order of the fields is kept.
  SpyfallWordMissionData fruit;
  fruit.catagory = "Word";
  fruit.word_1 = "Apple";
  fruit.word_3 = "Pear";
  fruit.word_4 = "Apple";
  // fruit is the one record here that can be dealt, so the expected list does not depend on how a
  // record is picked.
  words.SetRecords({place, same, fruit});
  EXPECT_TRUE(words.HasDealableRecord());
  EXPECT_EQ(words.GetTemplateWordList(), (std::vector<std::string>{"Apple", "Pear"}));
}

// The smallest concrete game. It leaves IsHost as the base defines it, unlike HostSpyfall below,
// and offers no messager because the tests call the OnReceive handlers directly.
class TestSpyfall final : public SpyfallGameManagerBase {
 public:
  BoardGameType GameType() const override { return BoardGameType::SpyfallTextMode; }
  std::shared_ptr<PlayerMessager> GetPlayerMessager(const std::string&) override { return nullptr; }
};

// Seats four players by writing the game's tables directly, without a deal or lobby data.
// RegisterPhases is not called here, so these tests look at the handlers' own rules and set the
// phase by hand.
class SpyfallNonHostTest : public lv::test::TaskFixture {
 protected:
  void SetUp() override {
    PlayerData::UserId = "me";
    // The two tables go together: playerInfosDict holds the records by id, and sortingPlayerList
    // holds the same ids in seating order.
    for (const char* id : {"me", "ann", "bob", "cat"}) {
      SpyfallPlayerInfo info;
      info.id = id;
      info.name = std::string("N") + id;
      game.playerInfosDict[id] = info;
      game.sortingPlayerList.push_back(id);
    }
  }
  void TearDown() override {
    // UserId is static and would carry over into the next test if it were not cleared.
    PlayerData::UserId.clear();
    TaskFixture::TearDown();
  }
  // Feeds a vote in as if it had arrived from the match: the voter is the sender, and the player
  // voted for travels under Value1.
  void Vote(const std::string& from, const std::string& to) {
    game.OnReceiveVote(from, Data({{Key::Value1, MatchValue::Of(to)}}));
  }
  std::int32_t VotesOf(const std::string& id) { return game.playerInfosDict.at(id).voteCount; }

  TestSpyfall game;
};

// A refused vote does not use up the voter's turn. Ann's early vote, me's vote for an outcast and
// bob's vote for an unknown id are all dropped, and each of the three still has a later vote
// counted.
TEST_F(SpyfallNonHostTest, AVoteCountsOnlyInTheVoteOnceAVoterFromAndForAPlayerStillIn) {
  Vote("ann", "bob");
  EXPECT_EQ(VotesOf("bob"), 0) << "outside the vote";
  game.gameLogicState.Change(Phase::Vote);
  game.playerInfosDict.at("cat").isOutcast = true;
  // Of these five votes only the first counts: ann then votes again, cat is an outcast, me picks
  // an outcast and bob picks an id that is not seated. Bob is left with 1 and the total is 1.
  Vote("ann", "bob");
  Vote("ann", "me");
  Vote("cat", "bob");
  Vote("me", "cat");
  Vote("bob", "nobody");
  EXPECT_EQ(VotesOf("bob"), 1);
  EXPECT_EQ(VotesOf("me"), 0) << "a second vote";
  EXPECT_EQ(VotesOf("cat"), 0) << "a vote for an outcast";
  EXPECT_EQ(game.totalGlobalVoteCount, 1);
  // Ann and bob now have 1 each, and a tie gives an empty id, meaning nobody. The vote from me
  // then takes bob to 2 against 1, which makes him the leader.
  Vote("bob", "ann");
  EXPECT_EQ(game.GetHighestVotePlayer(), "") << "one each is a tie";
  Vote("me", "bob");
  EXPECT_EQ(game.GetHighestVotePlayer(), "bob");
}

// The first hint accepted in a round stands: ann's "red" is kept and "green" is ignored. Her
// "early" hint came outside the hint phases, so it did not count as her one hint.
TEST_F(SpyfallNonHostTest, AHintCountsOncePerRoundInTheHintPhasesAndNeverFromAnOutcast) {
  const auto hint = [&](const std::string& from, const std::string& text) {
    game.OnReceiveHint(from, Data({{Key::Value1, MatchValue::Of(text)}}));
  };
  hint("ann", "early");
  EXPECT_TRUE(game.playerHintedKeyword.empty()) << "outside the hint phases";
  game.gameLogicState.Change(Phase::HintKeyword);
  game.playerInfosDict.at("cat").isOutcast = true;
  hint("ann", "red");
  hint("ann", "green");
  hint("cat", "from outside");
  EXPECT_EQ(game.playerHintedKeyword, (std::map<std::string, std::string>{{"ann", "red"}}));
  // Bob has given no hint yet, so his is taken even though the phase has moved on to the result.
  game.gameLogicState.Change(Phase::HintKeywordResult);
  hint("bob", "late");
  EXPECT_EQ(game.playerHintedKeyword.at("bob"), "late") << "a late hint still shows in the result";
}

TEST_F(SpyfallNonHostTest, PhaseMessagesThatDoNotReadChangeNothingAndAnUnknownOutcastIsNobody) {
  // Bob's role is not a number, which voids the whole deal. Ann's entry is valid but is not
  // applied, so no player is left with half of a deal, and the phase stays where it was.
  game.OnReceiveEnterInitRole(Data({{Key::Value1, MatchValue::Of(R"({"ann":1,"bob":"x"})")}, {Key::Value2, MatchValue::Of(1)}}));
  EXPECT_EQ(game.Phase(), Phase::None);
  EXPECT_EQ(game.playerInfosDict.at("ann").role, SpyfallPlayerRole::villager);
  // In the role table 1 is Spy and 0 is villager. The table travels as JSON text inside a string
  // value, whereas the lobby data further down is nested JSON.
  game.OnReceiveEnterInitRole(Data({{Key::Value1, MatchValue::Of(R"({"ann":1,"bob":0,"cat":0,"me":0})")},
                                    {Key::Value2, MatchValue::Of(1)}}));
  EXPECT_EQ(game.Phase(), Phase::InitRole);
  EXPECT_EQ(game.playerInfosDict.at("ann").role, SpyfallPlayerRole::Spy);

  // An unknown id does not block the phase change: the game enters VoteResult and the outcast is
  // simply empty, so this client keeps pace with the host.
  game.OnReceiveEnterVoteResult(Data({{Key::Value1, MatchValue::Of("stranger")}, {Key::Value2, MatchValue::Of(1)}}));
  EXPECT_EQ(game.Phase(), Phase::VoteResult);
  EXPECT_EQ(game.outcastVotedPlayerId, "");
  // A further result is accepted while already in VoteResult and replaces the outcast. Value2
  // carries the role: bob was dealt 0, villager, and the 1 sent here makes him Spy.
  game.OnReceiveEnterVoteResult(Data({{Key::Value1, MatchValue::Of("bob")}, {Key::Value2, MatchValue::Of(1)}}));
  EXPECT_EQ(game.outcastVotedPlayerId, "bob");
  EXPECT_EQ(game.playerInfosDict.at("bob").role, SpyfallPlayerRole::Spy) << "the role the host revealed";

  // A copy, so that the comparison below would notice a change to the list.
  const auto before = game.sortingPlayerList;
  // The order under Value1 reads well, but the player table under Value2 does not. Neither is
  // applied, because an order without its records would leave the two tables disagreeing.
  game.OnReceiveUpdateLobbyData(Data({{Key::Value1, MatchValue::FromJson(R"(["ann"])")}, {Key::Value2, MatchValue::Of("{oops")}}));
  EXPECT_EQ(game.sortingPlayerList, before);
  game.OnReceiveUpdateLobbyData(Data({{Key::Value1, MatchValue::FromJson(R"(["ann","me"])")},
                                      {Key::Value2, MatchValue::FromJson(R"({"ann":{"name":"Ann","id":"ann","role":0,"isReady":true,"isOutcast":false,"voteCount":0},
                                                                            "me":{"name":"Me","id":"me","role":0,"isReady":false,"isOutcast":false,"voteCount":0}})")}}));
  EXPECT_EQ(game.sortingPlayerList, (std::vector<std::string>{"ann", "me"}));
  ASSERT_NE(game.PlayerInfo("ann"), nullptr);
  EXPECT_TRUE(game.PlayerInfo("ann")->isReady);
  // PlayerInfo answers null for an id that is not in the table, so callers have to check the
  // pointer before using it.
  EXPECT_EQ(game.PlayerInfo("bob"), nullptr) << "the host's table replaces the old one";
}

// The spies win once the villagers still in no longer outnumber them, and the villagers win once
// no spy is left in. No deal has run, so the roles and totalSpyCount are set by hand.
TEST_F(SpyfallNonHostTest, TheEndRuleCountsOutcastsOfEitherSideAndSetsTheWinner) {
  game.totalSpyCount = 1;
  game.playerInfosDict.at("ann").role = SpyfallPlayerRole::Spy;
  // With bob out, spy ann faces me and cat, one against two, and the game goes on. With cat out as
  // well it is one against one, which ends it for the spy.
  game.playerInfosDict.at("bob").isOutcast = true;
  EXPECT_FALSE(game.CheckEndLoopAndUpdateWinnerRole()) << "one spy against two villagers";
  game.playerInfosDict.at("cat").isOutcast = true;
  EXPECT_TRUE(game.CheckEndLoopAndUpdateWinnerRole());
  EXPECT_EQ(game.winnerRole, SpyfallPlayerRole::Spy);
  // Cat is put back so that two villagers remain and ann, the only spy, is the one out. The winner
  // then changes from Spy to villager, which shows that it is worked out afresh on each check.
  game.playerInfosDict.at("cat").isOutcast = false;
  game.playerInfosDict.at("ann").isOutcast = true;
  game.outcastVotedPlayerId = "ann";
  EXPECT_TRUE(game.CheckEndLoopAndUpdateWinnerRole());
  EXPECT_EQ(game.winnerRole, SpyfallPlayerRole::villager);
  EXPECT_TRUE(game.IsLastedVoteOutcastIsSpy());
}

// The host of a game of four whose sends are kept: what it announces when a vote came after the
// vote's end (the world relayed it before the host's result reached it, so the world counted it).
class HostSpyfall final : public SpyfallGameManagerBase {
 public:
  BoardGameType GameType() const override { return BoardGameType::SpyfallTextMode; }
  std::shared_ptr<PlayerMessager> GetPlayerMessager(const std::string&) override { return nullptr; }
  bool IsHost() const override { return true; }
  // The same id that the fixtures set as the local user, so the local player is the host.
  std::string HostId() const override { return "me"; }
  // Keeps the message and delivers it nowhere. Nothing sent comes back to the game through this
  // override, so the tests move from phase to phase by calling Change themselves.
  lv::engine::Task<void> SendMatchMessage(std::int32_t type, MessageData data, std::string) override {
    sent.emplace_back(static_cast<SpyfallClientMessage>(type), std::move(data));
    co_return;
  }
  using SpyfallGameManagerBase::RefreshPlayerSlotUi;
  using SpyfallGameManagerBase::RegisterPhases;
  // The outcasts the vote results sent name, in order ("" for nobody).
  std::vector<std::string> VoteResults() const {
    std::vector<std::string> out;
    for (const auto& [kind, data] : sent) {
      if (kind == SpyfallClientMessage::EnterVoteResult) {
        // The "?" stands for a result without a readable Value1, which keeps it apart from an
        // empty id, the valid answer for nobody.
        out.push_back(MessageStateData::TryGetText(data, Key::Value1).value_or("?"));
      }
    }
    return out;
  }
  std::vector<std::pair<SpyfallClientMessage, MessageData>> sent;
};

// Seats "me", "ann", "bob" and "cat" in that order, each named by his id, on the cards when given.
void SeatFourPlayers(SpyfallGameManagerBase& game, SpyfallPlayerPanel* cards = nullptr) {
  // The ids double as names, and the order of the list becomes the seating order. Without cards
  // the game's tables are still filled, which is all the tests without panels need; with cards,
  // the slot's callback does nothing.
  for (const char* id : {"me", "ann", "bob", "cat"}) {
    SpyfallPlayerInfo info;
    info.id = id;
    info.name = id;
    game.playerInfosDict[id] = info;
    game.sortingPlayerList.push_back(id);
    if (cards != nullptr) cards->AddPlayerSlot(info, [](const std::string&) {});
  }
}

// Unlike the non-host fixture, this one registers the phases, and does so before the first Change,
// so that the votes, the reveal and the countdown run as part of the phases.
class SpyfallHostTest : public lv::test::TaskFixture {
 protected:
  void SetUp() override {
    PlayerData::UserId = "me";
    SeatFourPlayers(game);
    game.RegisterPhases();
    game.gameLogicState.Change(Phase::Vote);
  }
  void TearDown() override {
    PlayerData::UserId.clear();
    TaskFixture::TearDown();
  }
  void Vote(const std::string& from, const std::string& to) {
    game.OnReceiveVote(from, Data({{Key::Value1, MatchValue::Of(to)}}));
  }
  // Ends the vote the way the host does and then runs 180 ticks of 1/60 second, 3 seconds in all,
  // so that callers look at the game after the reveal.
  void EndVote() {
    game.gameLogicState.Change(Phase::VoteResult);
    Ticks(3 * 60, 1.0 / 60);  // past the reveal of up to four votes
  }
  HostSpyfall game;
};

// A result already shown has to be undone when the recount gives another leader: the outcast
// returns to the game, the running countdown is dropped, and the new result gets a reveal and a
// countdown of its own.
TEST_F(SpyfallHostTest, ALateVoteThatChangesTheLeaderIsCountedAndTheResultAnnouncedAgain) {
  Vote("ann", "bob");
  Vote("cat", "bob");
  // The local player votes through his own action instead of a received message, and it counts the
  // same. Bob now has 2 and ann has 1.
  game.OnVotedPlayer("ann").Forget();
  EndVote();
  ASSERT_EQ(game.VoteResults(), (std::vector<std::string>{"bob"}));
  EXPECT_TRUE(game.playerInfosDict.at("bob").isOutcast) << "revealed";
  EXPECT_TRUE(game.phaseTimer.isProcessing) << "the countdown to the outcast's result";

  // Bob is already shown as an outcast, yet his vote counts because he had not voted before the
  // vote ended. It brings ann to 2, level with bob, so the second result sent names nobody.
  Vote("bob", "ann");  // two each: nobody out
  EXPECT_EQ(game.VoteResults(), (std::vector<std::string>{"bob", ""}));
  EXPECT_FALSE(game.playerInfosDict.at("bob").isOutcast) << "the revealed outcast is back in";
  EXPECT_FALSE(game.phaseTimer.isProcessing) << "the old countdown is cleared";
  // Bob and ann have both voted already, so neither vote reaches cat. Had they counted, cat would
  // also have 2 and the recount would run again.
  Vote("bob", "cat");
  Vote("ann", "cat");
  EXPECT_EQ(game.VoteResults().size(), 2u) << "a voter counts once";
  Ticks(3 * 60, 1.0 / 60);
  EXPECT_EQ(game.Phase(), Phase::VoteResult);
  EXPECT_TRUE(game.phaseTimer.isProcessing) << "the countdown of the new result";
  EXPECT_EQ(game.outcastVotedPlayerId, "");
}

// A late vote is still added to the count when the leader stays the same: bob goes from 2 to 3,
// but no second result is sent and he remains an outcast.
TEST_F(SpyfallHostTest, ALateVoteThatKeepsTheLeaderChangesNothingAndOutsideTheResultNoneCounts) {
  Vote("ann", "bob");
  Vote("cat", "bob");
  EndVote();
  Vote("me", "bob");
  Vote("bob", "stranger");
  EXPECT_EQ(game.VoteResults(), (std::vector<std::string>{"bob"}));
  EXPECT_TRUE(game.playerInfosDict.at("bob").isOutcast);
  EXPECT_EQ(game.playerInfosDict.at("bob").voteCount, 3);
  // Bob's vote for an unknown id was refused, so he still has one to give. It is the phase that
  // keeps out his vote for ann, and the total stays at 3, from ann, cat and me.
  game.gameLogicState.Change(Phase::OutcastResult);
  Vote("bob", "ann");
  EXPECT_EQ(game.totalGlobalVoteCount, 3) << "after the result, a vote is dropped";
  EXPECT_EQ(game.VoteResults().size(), 1u);
}

// The collection's Spyfall box opens its variants instead of starting; a variant's box closes the
// sub-panel and hands its own type to where the collection's box sends games.
// The host's game over the scene's panels: the waiting panel while the local player waits for the
// others' hints and votes, closed as the phase ends.
class SpyfallWaitingTest : public lv::test::SceneFixture {
 protected:
  // The panel tree is built in code under one holder, so mainPanel is set by hand. The cards are
  // filled together with the game's tables, which gives each seated player a slot on the panel.
  void SetUp() override {
    PlayerData::UserId = "me";
    holder = lv::engine::GameObject::Create("Spyfall");
    auto* ui = holder->AddComponent<BoardGameExternalUIManager>();
    main = SpyfallMainPanel::Build(holder->transform());
    ui->mainPanel = main;
    main->Open();
    SeatFourPlayers(game, main->PlayerPanel.Get());
    game.RegisterPhases();
    Tick();
  }
  void TearDown() override {
    // Takes the whole panel tree with it at once, so main must not be used after this.
    lv::engine::GameObject::DestroyImmediate(holder);
    PlayerData::UserId.clear();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Tick();
  }
  bool Waiting() const { return main->waitingPanel->gameObject()->activeSelf(); }
  // Counts the journal lines that begin with the prefix; rfind with position 0 looks at the start
  // of the line only. The journal keeps growing during a test, so callers compare counts from
  // before and after. Both iterators come from separate calls, so Journal() must return a
  // reference to one and the same container.
  std::size_t WaitingLines() const {
    return static_cast<std::size_t>(
        std::count_if(game.Journal().begin(), game.Journal().end(),
                      [](const std::string& line) { return line.rfind("Spyfall waiting: ", 0) == 0; }));
  }

  lv::engine::GameObject* holder = nullptr;
  SpyfallMainPanel* main = nullptr;
  HostSpyfall game;
};

// Entering the phase is not enough to show the panel: the local player must first have done his
// own part. Both cases run on the same game, one after the other, so the second also shows that
// the panel opens again after closing.
TEST_F(SpyfallWaitingTest, TheWaitingPanelShowsWhileTheLocalPlayerWaitsForTheOthersHintsAndVotes) {
  struct Case {
    const char* what;
    Phase phase;
    std::function<void(HostSpyfall&)> act;
    const char* description;
    Phase next;
  };
  const Case cases[] = {
      {"the hint sent", Phase::HintKeyword, [](HostSpyfall& g) { g.OnSendHintKeyWord("round").Forget(); },
       "Waiting_Hint", Phase::HintKeywordResult},
      {"the vote cast", Phase::Vote, [](HostSpyfall& g) { g.OnVotedPlayer("ann").Forget(); }, "Waiting_Vote",
       Phase::VoteResult},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.gameLogicState.Change(c.phase);
    Frames(3);
    EXPECT_FALSE(Waiting()) << "nothing to wait for yet";
    // Taken before the action, so that the check for one more line covers just this wait. Three
    // frames pass in between, which shows that the line is not written again on each frame.
    const std::size_t lines = WaitingLines();
    c.act(game);
    Frames(3);
    ASSERT_TRUE(Waiting());
    EXPECT_EQ(main->waitingPanel->textTitle->text(), LocalizationSystem::GetSpyfallLocalized("Waiting_Title"));
    EXPECT_EQ(main->waitingPanel->textDescription->text(), LocalizationSystem::GetSpyfallLocalized(c.description));
    EXPECT_EQ(WaitingLines(), lines + 1);
    // The phase is ended by hand, since the other players never answer in this test. The 120
    // frames leave the panel time to close.
    game.gameLogicState.Change(c.next);
    Frames(120);
    EXPECT_FALSE(Waiting()) << "closed when the phase ends";
  }
}

// In the lobby, a player who is alone, or with too few others for a game, is told it waits for the
// others and how many a game needs; once enough are in the match the panel goes.
TEST_F(SpyfallWaitingTest, TheLobbyTellsThePlayersTheyWaitForOthersUntilEnoughAreHere) {
  game.State.Change(BoardGameState::Lobby);
  const std::vector<std::string> ids = {"me", "ann", "bob", "cat"};
  // Runs from one player present to four. For one to three the text holds a new number each time,
  // so each step adds a journal line; at four the panel has to close.
  for (std::size_t here = 1; here <= ids.size(); ++here) {
    SCOPED_TRACE(here);
    HandleJoinLeaveMatch::Presences presences;
    for (std::size_t i = 0; i < here; ++i) presences[ids[i]] = ids[i];
    // The presences are static and not part of the game object, so the slots are refreshed
    // explicitly after each change and the presences are emptied at the end for the next test.
    HandleJoinLeaveMatch::SetPlayerPresences(presences);
    const std::size_t lines = WaitingLines();
    game.RefreshPlayerSlotUi();
    Frames(3);
    if (here < 4) {
      ASSERT_TRUE(Waiting());
      EXPECT_EQ(main->waitingPanel->textTitle->text(), LocalizationSystem::GetSpyfallLocalized("Waiting_Title"));
      const std::string told = lv::Format(LocalizationSystem::GetSpyfallLocalized("Waiting_Players"), 4, here);
      // Guards the comparison that follows. If the localized text had no place for the number, the
      // panel and the expected text would still be equal, and the missing count would go
      // unnoticed.
      EXPECT_NE(told.find(std::to_string(here)), std::string::npos) << told << ": how many are here";
      EXPECT_EQ(main->waitingPanel->textDescription->text(), told);
      EXPECT_EQ(WaitingLines(), lines + 1) << "Spyfall waiting: " << told;
      // The number present has not changed, so the text is the same and the second refresh adds no
      // line.
      game.RefreshPlayerSlotUi();
      EXPECT_EQ(WaitingLines(), lines + 1) << "told once while it stays so";
    } else {
      Frames(120);
      EXPECT_FALSE(Waiting()) << "enough players for a game";
    }
  }
  HandleJoinLeaveMatch::SetPlayerPresences({});
}

// The panels are tested here without a game behind them; the callbacks set in the tests stand in
// for it.
class BoardGameCollectionTest : public lv::test::SceneFixture {};

TEST_F(BoardGameCollectionTest, SpyfallsBoxOpensItsVariantsAndAVariantAsksForItsOwnType) {
  lv::engine::GameObject* root = BoardGameCollectionPanel::BuildTemplate();
  auto* panel = root->GetComponent<BoardGameCollectionPanel>();
  ASSERT_NE(panel, nullptr);
  panel->Initialize();
  ASSERT_EQ(panel->elementBoxes.size(), 1u);
  BoardGameElementBox* spyfall = panel->elementBoxes.front().Get();
  std::vector<BoardGameType> asked;
  // Set on the collection's box alone. A choice in the variants' sub-panel has to come through
  // this same callback, so the list would show a request from either place.
  spyfall->onRequestPlay = [&asked](BoardGameType type) { asked.push_back(type); };
  BoardGamePlayOption* option = spyfall->playOption.Get();
  ASSERT_NE(option, nullptr);
  EXPECT_FALSE(option->gameObject()->activeSelf());
  spyfall->playButton->onClick.Invoke();
  EXPECT_TRUE(asked.empty()) << "the box with variants starts nothing itself";
  EXPECT_TRUE(option->gameObject()->activeSelf());
  ASSERT_EQ(option->elementBoxes.size(), 2u);
  // The second variant is the voice mode. Exactly one request with that type shows that the
  // variant's own type is passed on and that the outer box adds none.
  option->elementBoxes[1]->playButton->onClick.Invoke();
  EXPECT_EQ(asked, std::vector<BoardGameType>{BoardGameType::SpyfallVoiceMode});
  // The sub-panel is not expected to be gone at once, so 30 ticks pass before the check.
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_FALSE(option->gameObject()->activeSelf()) << "the sub-panel closes on a choice";
  lv::engine::GameObject::DestroyImmediate(root);
}

// Spyfall's lobby panel: one of ready and unready shows, a click flips the readiness and tells the
// manager, the start button never shows, the quit is logged before the frame's quit runs.
TEST_F(BoardGameCollectionTest, SpyfallsLobbyPanelShowsOneReadyButtonFlipsOnAClickAndLogsTheQuit) {
  lv::services::analytics::LocalAnalytics analytics;
  // The manager is handed a pointer to a local object, so it has to be set back to null before
  // this test returns.
  FirebaseAnalyticsManager::SetService(&analytics);
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("Holder");
  SpyfallLobbyPanel* panel = SpyfallLobbyPanel::Build(holder->transform());
  std::vector<bool> told;
  int quits = 0;
  panel->OnReadyChanged = [&told](bool ready) { told.push_back(ready); };
  panel->onQuit = [&quits] { ++quits; };
  panel->Open();
  Tick();
  // Looks at the whole chain of parents, so a button that is itself active under a hidden parent
  // counts as not shown.
  const auto shown = [](const lv::engine::Ref<lv::engine::ui::Button>& b) { return b->gameObject()->activeInHierarchy(); };
  EXPECT_TRUE(shown(panel->readyButton));
  EXPECT_FALSE(shown(panel->unreadyButton));
  EXPECT_FALSE(shown(panel->startButton));
  EXPECT_FALSE(panel->readyTextLabel->text().empty());
  // Click reports whether the button took the press. The first press hides the ready button, so
  // the second is refused and adds nothing to told, which ends up with one entry for each press
  // that was taken.
  EXPECT_TRUE(panel->readyButton->Click());
  EXPECT_FALSE(panel->readyButton->Click()) << "hidden once ready";
  EXPECT_TRUE(shown(panel->unreadyButton));
  EXPECT_TRUE(panel->unreadyButton->Click());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_TRUE(shown(panel->readyButton));
  // Sets which button shows without calling OnReadyChanged. A readiness that comes from elsewhere
  // can thus be displayed without being reported as if the player had clicked.
  panel->SetReadyDispaly(true);
  EXPECT_EQ(told.size(), 2u) << "a shown readiness tells nobody";
  EXPECT_TRUE(shown(panel->unreadyButton));
  EXPECT_FALSE(shown(panel->startButton));
  EXPECT_TRUE(panel->quitButton->Click());
  EXPECT_EQ(quits, 1);
  // One press of quit leaves one event, and its single parameter names the leaving of Spyfall,
  // while the panel's own quit callback has run once.
  const auto events = analytics.EventsNamed(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::ExternalGame));
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0].Parameters.size(), 1u);
  EXPECT_EQ(std::get<std::string>(events[0].Parameters[0].Value),
            FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventCountType::LeaveSpyfall));
  FirebaseAnalyticsManager::SetService(nullptr);
  lv::engine::GameObject::DestroyImmediate(holder);
}

}  // namespace
}  // namespace Lumaville
