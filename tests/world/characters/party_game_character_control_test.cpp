// The party games' character controls: the envelope's level read from its name or its number,
// the frame's warp placing the sender's character at once facing forward-right, other frame codes
// and unreadable levels dropped, and the local control dropping moves while it may not move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character_fixture.hpp"
#include "games/party/party_game_character_control.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

// Stands in for a game's control by writing down what reaches the two command hooks as level, code
// and data, with "-" for missing data. Messages of the All level do not come here; the frame
// handles those itself.
class RecordingPartyControl final : public PartyGameOnlineCharacterControl {
 public:
  std::vector<std::string> calls;
  void ExecuteGameCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) override {
    calls.push_back("game " + msgDict.at(OperationHashKey::Value1).Text() + " " + (data ? data->Text() : "-"));
  }
  void ExecuteLobbyCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) override {
    calls.push_back("lobby " + msgDict.at(OperationHashKey::Value1).Text() + " " + (data ? data->Text() : "-"));
  }
};

class PartyGameCharacterControlTest : public CharacterFixture {};

TEST_F(PartyGameCharacterControlTest, MessagesReachTheirLevelByNameOrNumber) {
  TestCharacter* bob = Make<RecordingPartyControl>("bob", {1, 0, 1});
  // The hooks' record is on the derived type, so the control is cast back. The assert ends the
  // test before a null pointer could be used.
  auto* control = dynamic_cast<RecordingPartyControl*>(bob->Control());
  ASSERT_NE(control, nullptr);

  PartyGameMessage byNumber = CreatePartyGameMessage(PartyGameOpCodeState::Lobby, 3, MatchValue::Of("u9"));
  // The two messages differ only in how State is written, the number or the name "Lobby", and must
  // lead to identical calls.
  PartyGameMessage byName = byNumber;
  byName[OperationHashKey::State] = MatchValue::Of("Lobby");
  control->ReceivePartyGameMsg(MatchOperationCode::PartyGameMsg, byNumber, "bob");
  control->ReceivePartyGameMsg(MatchOperationCode::PartyGameMsg, byName, "bob");
  // Enters below ReceivePartyGameMsg, without code and sender. The message has no data, which the
  // hook receives as an empty optional and records as "-".
  control->ExecuteMessage(CreatePartyGameMessage(PartyGameOpCodeState::Game, 107, std::nullopt));
  EXPECT_EQ(control->calls, (std::vector<std::string>{"lobby 3 u9", "lobby 3 u9", "game 107 -"}));

  lv::test::LogCapture log;
  // Three messages that must not reach a hook: one with no level, one with an unknown level, and
  // one of the All level with code 5, which is not the warp. The count stays at three and bob does
  // not move.
  PartyGameMessage noState = byNumber;
  noState.erase(OperationHashKey::State);
  control->ExecuteMessage(noState);
  PartyGameMessage badState = byNumber;
  badState[OperationHashKey::State] = MatchValue::Of("Everyone");
  control->ExecuteMessage(badState);
  control->ExecuteMessage(CreatePartyGameMessage(PartyGameOpCodeState::All, 5, MatchValue::Of("{}")));
  EXPECT_EQ(control->calls.size(), 3u);
  EXPECT_EQ(Where(bob), (Vector3{1, 0, 1}));
}

TEST_F(PartyGameCharacterControlTest, AWarpPlacesTheSendersCharacterAtOnceFacingForwardRight) {
  TestCharacter* bob = Make<RecordingPartyControl>("bob", {0, 0, 0});
  auto* control = dynamic_cast<RecordingPartyControl*>(bob->Control());
  ASSERT_NE(control, nullptr);
  // Turns bob away first, so that facing forward-right afterwards can only come from the warp.
  control->SetCharacterPosition({2, 0, 2}, std::nullopt, FacingDirection::BackwardLeft);
  const PartyGameWarpToPositionMessage warp{"bob", 4, 0, -3};
  // The warp is code 0 of the All level, with its record as JSON text in the data. No tick runs
  // before the checks, so the placing has to happen inside this call.
  control->ReceivePartyGameMsg(
      MatchOperationCode::PartyGameMsg,
      CreatePartyGameMessage(PartyGameOpCodeState::All, 0, MatchValue::Of(lv::json::WriteText(warp))), "bob");
  EXPECT_EQ(Where(bob), (Vector3{4, 0, -3}));
  EXPECT_EQ(bob->Control()->CurrentFaceDirection(), FacingDirection::ForwardRight);
  // The name of the frame's code reads too.
  PartyGameMessage named = CreatePartyGameMessage(PartyGameOpCodeState::All, 0, MatchValue::Of(
      lv::json::WriteText(PartyGameWarpToPositionMessage{"bob", 1, 0, 1})));
  // Replaces the number 0 with the code's name. The target differs from the first warp's, so a
  // dropped message would leave bob at (4, 0, -3).
  named[OperationHashKey::Value1] = MatchValue::Of("warpPosition");
  control->ReceivePartyGameMsg(MatchOperationCode::PartyGameMsg, named, "bob");
  EXPECT_EQ(Where(bob), (Vector3{1, 0, 1}));
}

TEST_F(PartyGameCharacterControlTest, MovesAreDroppedWhileTheCharacterMayNotMove) {
  TestCharacter* me = Make<PartyGame::PartyGameLocalCharacterControl>("me", {0, 0, 0});
  auto* control = dynamic_cast<PartyGame::PartyGameLocalCharacterControl*>(me->Control());
  ASSERT_NE(control, nullptr);
  // Both ways of moving are tried under the block, and 60 ticks follow so that a move that had
  // been started would show.
  control->SetMovementable(false);
  control->MoveToPosition({3, 0, 0}, nullptr, nullptr, std::nullopt, false);
  control->MoveToDirection({1, 0, 0}, FacingDirection::ForwardRight, "");
  Ticks(60);
  EXPECT_EQ(Where(me), (Vector3{0, 0, 0}));

  control->SetMovementable(true);
  // The move is asked for again because the earlier one was dropped. This is the same request as
  // before, so only the permission explains the different result.
  control->MoveToPosition({3, 0, 0}, nullptr, nullptr, std::nullopt, false);
  Ticks(240);
  EXPECT_NEAR(Where(me).x, 3, 0.05);
}

TEST(PartyGamePeerRecordsTest, LevelsAndCodesReadFromNamesOrNumbers) {
  struct Case {
    const char* text;
    std::optional<PartyGameOpCodeState> state;
  };
  // Names must match exactly, so "lobby" fails where "Lobby" reads. Numbers must be whole and
  // within the levels: "2" is the last one, and "3" and "1.0" are refused.
  for (const Case& c : {Case{"0", PartyGameOpCodeState::All}, Case{"Lobby", PartyGameOpCodeState::Lobby},
                        Case{"2", PartyGameOpCodeState::Game}, Case{"3", std::nullopt}, Case{"lobby", std::nullopt},
                        Case{"", std::nullopt}, Case{"1.0", std::nullopt}}) {
    EXPECT_EQ(ParsePartyGameOpCodeState(c.text), c.state) << c.text;
  }
  EXPECT_EQ(ParsePartyGameMatchOpCode("0"), PartyGameMatchOpCode::warpPosition);
  EXPECT_EQ(ParsePartyGameMatchOpCode("1"), std::nullopt);
  // Level and code are written as numbers even though names can be read too. With no data the
  // Value2 key is left out entirely, not sent as null.
  const PartyGameMessage data = CreatePartyGameMessage(PartyGameOpCodeState::Game, 642, std::nullopt);
  EXPECT_EQ(data.at(OperationHashKey::State).Json(), "2");
  EXPECT_EQ(data.at(OperationHashKey::Value1).Json(), "642");
  EXPECT_EQ(data.count(OperationHashKey::Value2), 0u);
}

}  // namespace
}  // namespace Lumaville::test
