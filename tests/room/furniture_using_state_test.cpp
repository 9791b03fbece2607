// The using state of furniture slots against the embedded world's room match with two players:
// the key and the two request bodies, the reading of answers (own holds, a holder who left, another
// slot's record, refusals), the slot search with the tapped slot skipped, contention with the other
// player, a hold freed when its holder leaves the match, failed sends and the search's time-out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "dialog/location_guide.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/interaction/interaction_state.hpp"
#include "tests/room/room_match_fixture.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// The bodies are compared as whole strings, so the order of the fields and the absence of spaces
// count too. UserId is set first because SaveBody writes it as the owner.
TEST(InteractionStateTest, TheBodiesNameTheSlotTheOwnerAndTheHold) {
  PlayerData::UserId = "me";
  EXPECT_EQ(FurnitureUsingState::GetInteractKey("3f2a-guid", 0), "UsingState_3f2a-guid_0");
  EXPECT_EQ(FurnitureUsingState::GetInteractKey("3f2a-guid", 12), "UsingState_3f2a-guid_12");
  EXPECT_EQ(InteractionState::SaveBody("UsingState_a_0", true),
            R"({"key":"UsingState_a_0","value":true,"owner":"me","nx":true,"persist":false})");
  // A release is the same request with null in place of true; owner, nx and persist stay as they
  // are in a claim.
  EXPECT_EQ(InteractionState::SaveBody("UsingState_a_0", false),
            R"({"key":"UsingState_a_0","value":null,"owner":"me","nx":true,"persist":false})");
  EXPECT_EQ(InteractionState::LoadBody("UsingState_a_1"), R"({"key":"UsingState_a_1"})");
  PlayerData::ResetForTests();
}

// Reading one answer for the key "K" with the local player "me"; "near" is a present player.
TEST(FurnitureInteractResponseTest, AnAnswerIsFreeHeldOrUnreadable) {
  PlayerData::UserId = "me";
  MainGameCharacterManager characters;
  // This makes "near" a present player. "gone" is not added, so a hold in that name counts as
  // stale and its slot as free.
  characters.AddAvatarDataToExecute("near", std::make_shared<AvatarData>());
  struct Case {
    const char* answer;
    int outcome;  // 0 held, 1 free to claim, 2 free and already the player's, 3 unreadable
  };
  // Some outcomes are not obvious. A refused read (code 500) leaves the slot free to claim, while
  // another key, a missing value or the text "true" counts as held. Data that is itself a JSON
  // string is parsed once more. The answer "false" is valid JSON but no object, so it's
  // unreadable.
  const Case cases[] = {
      {R"({"ok":true,"data":{"key":"K","value":false}})", 1},
      {R"({"ok":false,"code":500,"data":null})", 1},
      {R"({"ok":true,"data":{"key":"K","value":true,"owner":"me"}})", 2},
      {R"({"ok":true,"data":{"key":"K","value":true,"owner":"near"}})", 0},
      {R"({"ok":true,"data":{"key":"K","value":true,"owner":"gone"}})", 1},
      {R"({"ok":true,"data":{"key":"other","value":false}})", 0},
      {R"({"ok":true,"data":{"key":"K","value":"true","owner":"near"}})", 0},
      {R"({"ok":true,"data":{"key":"K"}})", 0},
      {R"({"ok":true,"data":null})", 0},
      {R"({"ok":true,"data":"{\"key\":\"K\",\"value\":false}"})", 1},
      {"false", 3},
      {"not json", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each pass starts without notices and popups; otherwise those of an earlier case would
    // satisfy or break the checks of the next one.
    NavigatorState::ResetForTests();
    // -1 means that the first callback never ran; 0 and 1 record the claim flag it was given.
    int executed = -1;
    int cancelled = 0;
    const bool free = FurnitureInteractResponse::ExecuteActionOnReceiveLoadState(
        c.answer, "K", [&executed](bool claim) { executed = claim ? 1 : 0; }, [&cancelled] { ++cancelled; }, true);
    switch (c.outcome) {
      case 0:
        EXPECT_FALSE(free);
        EXPECT_EQ(executed, -1);
        EXPECT_EQ(cancelled, 1);
        // A held slot is reported by a notice and an unreadable answer by a popup, so the two
        // cases can be told apart on the screen.
        ASSERT_FALSE(NavigatorState::Notices().empty()) << "the held slot is told";
        EXPECT_FALSE(NavigatorState::IsPopupShowing());
        break;
      case 1:
      case 2:
        EXPECT_TRUE(free);
        // For owner "me" the callback gets false: the player may use the slot, but no new claim
        // has to be sent.
        EXPECT_EQ(executed, c.outcome == 1 ? 1 : 0) << "only a slot the player does not hold is claimed";
        EXPECT_EQ(cancelled, 0);
        break;
      default:
        EXPECT_FALSE(free);
        EXPECT_EQ(cancelled, 1);
        EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the request-failed popup";
    }
  }
  NavigatorState::ResetForTests();
  PlayerData::ResetForTests();
}

// Fixture that runs using states against the server's match. The callbacks of a state write into
// `claims` and `walks`, and the tests read the outcome from there after waiting with Settled().
class FurnitureUsingStateTest : public test::RoomMatchFixture {
 protected:
  FurnitureUsingStateTest() {
    AddItem("fib00001__", ItemSubtype::interactive, 2, 2, "interact-bed");
    AddItem("fis00001__", ItemSubtype::seat, 1, 3, "interact");
  }
  void TearDown() override {
    // The states hold a plain pointer to their piece and callbacks into this fixture, so they go
    // before the base class takes the room down.
    states.clear();
    // The flag is static: left on, it would stop the slot search in the tests that follow.
    LocationGuide::IsLocationGuideMode = false;
    RoomMatchFixture::TearDown();
  }
  // A using state of the piece whose claims land in `claims` and whose walks to another slot land
  // in `walks`; tapped is the collider of the last tap.
  std::shared_ptr<FurnitureUsingState> StateOf(BaseFurnitureObject* piece) {
    // The tap is read through a callback at the time the state asks for it, so a test may call
    // Tap() after creating the state. The walk callback stores the target and runs the action at
    // once, as if the character had already arrived.
    auto state = std::make_shared<FurnitureUsingState>(
        [this] { return tap; }, piece,
        [this](std::function<void()> action, lv::engine::Vector3 position) {
          walks.push_back(position);
          action();
        },
        [this](bool success) { claims.push_back(success); }, [this] { tap = {}; });
    // The id has to be set before the search, since Settled() takes an empty id as the sign that
    // the use has ended.
    state->SetCurrentInteractFurnitureId(piece->UniqueId);
    // The list keeps the state alive until TearDown, whatever the test does with its own pointer.
    states.push_back(state);
    return state;
  }
  // A tap on the slot's collider (the one named by its index).
  void Tap(BaseFurnitureObject* piece, int slot) {
    // The main collider is the fallback: when no box is named after the index, the tap lands on
    // the piece as a whole and not on a slot.
    tap.collider = piece->MainBoxCollider();
    for (const auto& box : piece->BoxColliders()) {
      if (box && box->gameObject()->name() == std::to_string(slot)) tap.collider = box.Get();
    }
  }
  // A search ends in one of two ways: a claim reports its result, or the state gives up and
  // empties its furniture id. Entries left in `claims` would end the wait at once, so a test
  // clears them before a second search.
  bool Settled(const std::shared_ptr<FurnitureUsingState>& state) {
    return TickUntilReal([this, &state] { return !claims.empty() || state->CurrentInteractFurnitureId.empty(); });
  }

  // Stays empty until Tap() is called; the search then begins without a tapped slot.
  lv::engine::RaycastHit tap;
  std::vector<bool> claims;
  std::vector<lv::engine::Vector3> walks;
  std::vector<std::shared_ptr<FurnitureUsingState>> states;
};

TEST_F(FurnitureUsingStateTest, AFreeSlotIsClaimedAndReleasedForTheOtherPlayer) {
  BaseFurnitureObject* bed = PlacePiece("fib00001__", "bed-1", 5, 5);
  auto state = StateOf(bed);
  EXPECT_EQ(state->GetInteractKeyListFromAllBoxCollider(), std::vector<std::string>{"UsingState_bed-1_0"});
  // The call just starts the search. The answers arrive over the following frames, which is why a
  // wait comes before the checks.
  state->CheckFurnitureSlot();
  ASSERT_TRUE(Settled(state));
  ASSERT_EQ(claims, std::vector<bool>{true}) << "the server's answer to the claim";
  EXPECT_TRUE(HeldByMe("UsingState_bed-1_0"));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_TRUE(FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage == nullptr)
      << "the save slot is cleared after an answer with a value";

  // The other player cannot take it while it is held.
  const boost::json::value refused =
      OthersRequest(21, R"({"key":"UsingState_bed-1_0","value":true,"nx":true,"persist":false})");
  // A refusal shows by the missing "value" field; a granted claim carries it, as the last check of
  // this test does.
  EXPECT_FALSE(refused.as_object().contains("value"));

  ASSERT_TRUE(RunUntilCompleted(state->SaveLeaveInteractionAsync()));
  EXPECT_EQ(state->CurrentInteractFurnitureId, "");
  // After the release the slot reads false, the same as a slot nobody has claimed.
  EXPECT_EQ(Held("UsingState_bed-1_0").at("value"), false) << "released";
  const boost::json::value taken =
      OthersRequest(21, R"({"key":"UsingState_bed-1_0","value":true,"nx":true,"persist":false})");
  // The request is identical to the refused one above, so the hold alone was the reason for the
  // refusal.
  EXPECT_EQ(taken.at("value"), true) << "the other player may now";
}

TEST_F(FurnitureUsingStateTest, ASlotHeldByThePresentPlayerIsSkippedForTheNextFreeOne) {
  BaseFurnitureObject* seat = PlacePiece("fis00001__", "seat-3", 8, 8, 3);
  auto state = StateOf(seat);
  ASSERT_EQ(state->SlotCount(), 3);
  // With 0 and 1 taken, the search reads slot 0, then 1, then claims 2. The single walk shows that
  // the character isn't sent to the slots that turn out to be held.
  OtherHolds("UsingState_seat-3_0");
  OtherHolds("UsingState_seat-3_1");
  state->CheckFurnitureSlot();
  ASSERT_TRUE(Settled(state));
  EXPECT_EQ(claims, std::vector<bool>{true});
  EXPECT_EQ(state->CurrentInteractIndex, 2);
  EXPECT_TRUE(HeldByMe("UsingState_seat-3_2"));
  ASSERT_EQ(walks.size(), 1u) << "the character walks to the free slot";
  EXPECT_EQ(walks[0], state->GetCenterArea(2));

  // A tap on a held slot: that slot is read first and the search asks the others, never it twice.
  claims.clear();
  walks.clear();
  auto second = StateOf(seat);
  const boost::json::value refused =
      OthersRequest(21, R"({"key":"UsingState_seat-3_2","value":true,"nx":true,"persist":false})");
  EXPECT_FALSE(refused.as_object().contains("value")) << "slot 2 stays the player's";
  // Slot 1 is held by the other player and becomes the skipped index. That leaves slot 0, also
  // held, and slot 2, which the player already has.
  Tap(seat, 1);
  second->CheckFurnitureSlot();
  ASSERT_TRUE(Settled(second));
  EXPECT_EQ(second->SkipSlotIndex(), 1);
  EXPECT_EQ(claims, std::vector<bool>{true}) << "slot 2 is the player's own: used without a claim";
  EXPECT_EQ(second->CurrentInteractIndex, 2);
}

TEST_F(FurnitureUsingStateTest, EverySlotHeldEndsTheSearchWithoutAClaim) {
  BaseFurnitureObject* bed = PlacePiece("fib00001__", "bed-2", 5, 5);
  // The bed has one slot, so after the tapped one there is nothing left to ask.
  OtherHolds("UsingState_bed-2_0");
  auto state = StateOf(bed);
  Tap(bed, 0);
  state->CheckFurnitureSlot();
  ASSERT_TRUE(Settled(state));
  // A slot read as held never gets as far as a claim, so no result is reported at all, not even
  // false.
  EXPECT_TRUE(claims.empty());
  EXPECT_EQ(state->CurrentInteractFurnitureId, "");
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_EQ(Held("UsingState_bed-2_0").at("owner").as_string(), otherSession.UserId);
}

TEST_F(FurnitureUsingStateTest, AHoldOfAPlayerWhoLeftTheMatchIsFree) {
  BaseFurnitureObject* bed = PlacePiece("fib00001__", "bed-3", 5, 5);
  OtherHolds("UsingState_bed-3_0");
  // Still in the match but no longer among the characters: the client takes the hold as stale.
  MainGameCharacterManager fresh;
  auto state = StateOf(bed);
  state->CheckFurnitureSlot();
  ASSERT_TRUE(Settled(state));
  // Client and server judge the hold differently here. The client finds no character for the owner
  // and sends a claim; the server still has the owner's session in the match and says no. The
  // refusal arrives as a false entry, unlike a slot that is read as held.
  EXPECT_EQ(claims, std::vector<bool>{false}) << "the server still refuses: the holder is in the match";

  // Leaving the match frees the hold on the server, so the claim succeeds.
  Await(other->LeaveMatchAsync(room));
  Ticks(3);
  // Without this the false entry of the first attempt would end the next wait immediately.
  claims.clear();
  auto again = StateOf(bed);
  again->CheckFurnitureSlot();
  ASSERT_TRUE(Settled(again));
  EXPECT_EQ(claims, std::vector<bool>{true});
  Await(other->JoinMatchAsync(room));
  // The other player is back in the match, yet the old hold doesn't return with the session.
  EXPECT_TRUE(HeldByMe("UsingState_bed-3_0"));
}

TEST_F(FurnitureUsingStateTest, TheLocationGuideUsesNothing) {
  BaseFurnitureObject* bed = PlacePiece("fib00001__", "bed-4", 5, 5);
  LocationGuide::IsLocationGuideMode = true;
  auto state = StateOf(bed);
  state->CheckFurnitureSlot();
  // No claim is expected in this mode, so the wait is for the overlay to go. The frames after it
  // give a claim sent by mistake the time to show up.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsClearOverlayShown(); }));
  Ticks(5);
  EXPECT_TRUE(claims.empty());
  EXPECT_EQ(Held("UsingState_bed-4_0").at("value"), false);
}

TEST_F(FurnitureUsingStateTest, ASendThatFailsShowsTheStateError) {
  BaseFurnitureObject* bed = PlacePiece("fib00001__", "bed-5", 5, 5);
  // The local player leaves the match before the search, so the very first read can't be sent.
  ASSERT_TRUE(Await(NetworkService::nakamaService().LeaveMatchAsync(room)));
  auto state = StateOf(bed);
  state->CheckFurnitureSlot();
  ASSERT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); }));
  const std::string message = NavigatorState::AlertPopup().alertPopupData().message;
  EXPECT_NE(message.find("\nCode : 22 : True"), std::string::npos) << message;
  EXPECT_EQ(state->CurrentInteractFurnitureId, "") << "a read that cannot be sent ends the use";
  EXPECT_TRUE(claims.empty());

  // Clears the popup of the failed read, so the next message can come from the failed release
  // alone.
  NavigatorState::ResetForTests();
  ASSERT_TRUE(RunUntilCompleted(state->SaveLeaveInteractionAsync()));
  EXPECT_NE(NavigatorState::AlertPopup().alertPopupData().message.find("\nCode : 21 : False"), std::string::npos);
}

TEST_F(FurnitureUsingStateTest, ASearchWithoutAnAnswerTimesOutAndLetsThePlayerGo) {
  BaseFurnitureObject* seat = PlacePiece("fis00001__", "seat-4", 8, 8, 2);
  auto state = StateOf(seat);
  // Held back before the search starts, so not even the first answer gets through.
  server.HoldDelivery(true);
  state->CheckFurnitureSlot();
  Ticks(10);
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown()) << "waiting for the first slot";
  EXPECT_TRUE(state->Waiting().IsWaiting());
  // 60 * 31 = 1860 frames, stepped without waiting for real time to pass.
  Ticks(60 * 31);  // 31 s of scaled frame time
  EXPECT_FALSE(state->Waiting().IsWaiting());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_EQ(state->CurrentInteractFurnitureId, "");
  // The seat has a second slot, but the time-out ends the whole search and doesn't move on to it.
  EXPECT_EQ(state->CurrentInteractIndex, 0) << "no further slot is asked";
  // Now the answer held back so far arrives, after its search is over. It has to be logged and
  // dropped, since acting on it would claim a slot for a player who has already been let go.
  server.HoldDelivery(false);
  EXPECT_TRUE(TickUntilReal([this] { return logs.Contains("A slot answer came after its search ended"); }));
  EXPECT_TRUE(claims.empty()) << "the late answer claims nothing";
}

}  // namespace
}  // namespace Lumaville
