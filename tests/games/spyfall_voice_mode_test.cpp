// Spyfall's voice mode on the host: the turns go to the seats still in, in seat order, each ended by
// its 10 s or by the speaker's finish, one second apart; after the last one the stop is sent and the
// vote follows a 3 s countdown. A finish from anyone but the speaker, and a turn without its seat,
// change nothing; a host who takes over between two turns goes on from the last seat.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "games/board/spyfall/spyfall_voice_mode.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "support/scene_fixture.hpp"

namespace Lumaville {
namespace {

using Key = OperationHashKey;
using Phase = SpyfallGameState;
using Kind = SpyfallClientMessage;

// The voice mode's manager, host or not as the test says, whose sends are kept. It joins no match.
class VoiceSpyfall final : public SpyfallGameManagerVoiceMode {
 public:
  bool host = true;
  bool IsHost() const override { return host; }
  std::string HostId() const override { return host ? "me" : "ann"; }
  lv::engine::Task<void> SendMatchMessage(std::int32_t type, MessageData data, std::string) override {
    sent.emplace_back(static_cast<Kind>(type), std::move(data));
    co_return;
  }
  using SpyfallGameManagerVoiceMode::ExecuteHostContinusePhase;
  using SpyfallGameManagerVoiceMode::RegisterPhases;
  // The seats the turns sent named, in order.
  std::vector<std::int64_t> TurnSeats() const {
    std::vector<std::int64_t> seats;
    for (const auto& [kind, data] : sent) {
      if (kind == Kind::ActiveHintStepVoiceMode) seats.push_back(data.at(Key::Value1).AsInt64().value_or(-1));
    }
    return seats;
  }
  std::size_t Count(Kind kind) const {
    std::size_t n = 0;
    for (const auto& entry : sent) n += entry.first == kind ? 1 : 0;
    return n;
  }
  std::vector<std::pair<Kind, MessageData>> sent;

 protected:
  void Start() override {}
};

class SpyfallVoiceModeTest : public lv::test::SceneFixture {
 protected:
  void SetUp() override {
    PlayerData::UserId = "me";
    root = lv::engine::GameObject::Create("SpyfallVoiceMode");
    game = root->AddComponent<VoiceSpyfall>();
    game->LocalPlayerId = "me";
    for (const char* id : {"me", "ann", "bob", "cat"}) {
      SpyfallPlayerInfo info;
      info.id = id;
      info.name = id;
      game->playerInfosDict[id] = info;
      game->sortingPlayerList.push_back(id);
    }
    game->RegisterPhases();
  }
  void TearDown() override {
    lv::engine::GameObject::DestroyImmediate(root);
    scheduler.reset();
    PlayerData::UserId.clear();
  }
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Tick();
  }
  // A message from that player, as the match delivers it.
  void From(const std::string& sender, Kind kind, SpyfallMessageData data = {}) {
    SpyfallPlayerMessagerVoiceMode messager;
    messager.SetUserId(sender);
    MessageStateData message;
    message.TargetToExecuteUserId = sender;
    message.SenderUserId = sender;
    message.data = BoardGameExternalManagerBase::EnvelopeData(static_cast<std::int32_t>(kind), std::move(data));
    messager.ReceiveMatchStateMessage(MatchOperationCode::BoardGame, message);
  }

  // The turns' pauses are delays of the frame loop's tasks.
  std::optional<lv::engine::Scheduler> scheduler{std::in_place, loop};
  lv::engine::GameObject* root = nullptr;
  VoiceSpyfall* game = nullptr;
};

TEST_F(SpyfallVoiceModeTest, TheHostGivesTheTurnsInSeatOrderSkippingAnOutcastAndTheVoteFollowsTheLast) {
  game->playerInfosDict.at("bob").isOutcast = true;
  game->gameLogicState.Change(Phase::HintKeyword);
  ASSERT_EQ(game->Count(Kind::EnterHintKeyword), 1u);
  EXPECT_EQ(game->TurnSeats(), std::vector<std::int64_t>{0});
  EXPECT_TRUE(game->isHintStepCompiling);
  EXPECT_TRUE(game->IsLocalTurn()) << "seat 0 is the host's own";

  // The host's own turn runs its 10 s.
  Seconds(9.5);
  EXPECT_EQ(game->TurnSeats().size(), 1u);
  Seconds(1.0);
  EXPECT_FALSE(game->IsLocalTurn());
  EXPECT_EQ(game->TurnSeats().size(), 1u) << "a second between two turns";
  Seconds(1.0);
  EXPECT_EQ(game->TurnSeats(), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(game->CurrentSpeaker(), "ann");

  // Only the speaker's finish ends a turn early.
  From("cat", Kind::FinishVoiceHint);
  Seconds(0.5);
  EXPECT_EQ(game->CurrentSpeaker(), "ann") << "a finish from a listener";
  From("ann", Kind::FinishVoiceHint);
  EXPECT_EQ(game->CurrentSpeaker(), "");
  Seconds(1.1);
  EXPECT_EQ(game->TurnSeats(), (std::vector<std::int64_t>{0, 1, 3})) << "bob is out: his seat is skipped";
  EXPECT_EQ(game->sent.back().second.at(Key::Value2).Json(), "\"cat\"");

  // After the last turn: the stop, then the vote 3 s later.
  Seconds(10.1);
  EXPECT_EQ(game->Count(Kind::StopHintStepVoiceMode), 1u);
  EXPECT_FALSE(game->isHintStepCompiling);
  EXPECT_EQ(game->Phase(), Phase::HintKeyword);
  Seconds(3.1);
  EXPECT_EQ(game->Phase(), Phase::Vote);
  EXPECT_EQ(game->Count(Kind::EnterHintKeywordResult), 0u) << "no hint result phase";
}

TEST_F(SpyfallVoiceModeTest, AListenerFollowsTheHostsTurnsDropsOnesWithoutASeatAndANewHostGoesOnAfterAPause) {
  game->host = false;
  game->gameLogicState.Change(Phase::HintKeyword);
  EXPECT_TRUE(game->sent.empty()) << "a listener sends nothing at the phase's start";
  From("ann", Kind::ActiveHintStepVoiceMode, SpyfallMessageData{{Key::Value1, MatchValue::Of("two")}, {Key::Value2, MatchValue::Of("bob")}});
  EXPECT_EQ(game->CurrentSpeaker(), "") << "a seat that is no number";
  From("cat", Kind::ActiveHintStepVoiceMode, SpyfallMessageData{{Key::Value1, MatchValue::Of(2)}, {Key::Value2, MatchValue::Of("bob")}});
  EXPECT_EQ(game->CurrentSpeaker(), "") << "not from the host";
  From("ann", Kind::ActiveHintStepVoiceMode, SpyfallMessageData{{Key::Value1, MatchValue::Of(2)}, {Key::Value2, MatchValue::Of("bob")}});
  EXPECT_EQ(game->CurrentSpeaker(), "bob");
  EXPECT_FALSE(game->IsLocalTurn());

  // Bob's turn ends on every device; the host leaves in the pause and this client is the new host.
  Seconds(10.1);
  EXPECT_EQ(game->CurrentSpeaker(), "");
  game->host = true;
  game->ExecuteHostContinusePhase();
  Seconds(1.1);
  EXPECT_EQ(game->TurnSeats(), std::vector<std::int64_t>{3}) << "on from the last seat spoken";
}

}  // namespace
}  // namespace Lumaville
