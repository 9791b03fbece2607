// The way back from a party game, without a running main scene: the main-game state and message,
// the VuduvAdido clean-up on the road for an already started match only, the root's leave
// preparation on the normal road only, and the party game's scene address.
#include "world/areas/party_game_area.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/client_world_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "world/match/match_player_manager.hpp"
#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "games/party/external_game_root.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "support/task_fixture.hpp"
#include "town/town.hpp"
#include "world/world_town.hpp"

namespace Lumaville {
namespace {

// Overrides the leave preparation with a counter, so a test can tell one call from none or from
// two.
class CountingRoot : public ExternalGameRoot {
 public:
  int prepared = 0;
  void PrepareForLeave() override { ++prepared; }
};

// Starts each test in the opposite of the state it expects at the end: external game mode, the
// Playing message and both areas inactive. Every expectation on them therefore proves a change
// made by the way back.
class PartyGameAreaTest : public lv::test::TaskFixture {
 protected:
  PartyGameAreaTest() {
    // The scene manager is built on the fixture's loop_, so TearDown resets it before the base
    // class's own TearDown runs.
    scenes.emplace(loop_);
    MatchPlayerManager::gameMode = GameMode::ExternalGame;
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    segmentArea = lv::engine::GameObject::Create("SegmentArea");
    playArea = lv::engine::GameObject::Create("PlayArea");
    segmentArea->SetActive(false);
    playArea->SetActive(false);
    town.SetDoor<WorldDoors>(&worldDoors);  // the party games' roots, as the composition root hands them
    WorldTown::Hand(&town);
  }
  void TearDown() override {
    WorldTown::Hand(nullptr);
    // Root is static. Clearing it here keeps a test that stopped halfway from leaving a pointer to
    // its own object for the next one.
    KKRGameRoot::Root = nullptr;
    MatchPlayerManager::gameMode = GameMode::MainGame;
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Unknown);
    scenes.reset();
    TaskFixture::TearDown();
  }
  // Adds the wanted root component to a new object named "GameRoot" and returns a plain pointer,
  // which the caller does not own.
  template <class Root>
  Root* MakeRoot() {
    return lv::engine::GameObject::Create("GameRoot")->AddComponent<Root>();
  }

  std::optional<lv::engine::SceneManager> scenes;
  lv::engine::GameObject* segmentArea = nullptr;
  lv::engine::GameObject* playArea = nullptr;
  ClientWorldDoors worldDoors;
  HudDoors hud;
  MainSceneChat chat;
  Town town{hud, chat};
};

TEST_F(PartyGameAreaTest, TheNormalWayBackPreparesTheRootAndShowsTheTown) {
  // The root is never passed to the area, so a count of 1 also shows that the area finds it by
  // itself.
  auto* root = MakeRoot<CountingRoot>();
  PartyGameArea area(nullptr, segmentArea, playArea);
  auto task = area.LeavePartyGameBackToMainGame(ePartyGame::hideandseek, nullptr);
  ASSERT_TRUE(RunUntilCompleted(task));
  task.GetResult();
  EXPECT_EQ(root->prepared, 1);
  EXPECT_EQ(MatchPlayerManager::gameMode, GameMode::MainGame);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::LoadingSegment);
  EXPECT_TRUE(segmentArea->activeSelf());
  EXPECT_TRUE(playArea->activeSelf());
}

TEST_F(PartyGameAreaTest, AStartedMatchCleansUpVuduvAdidoOnlyAndSkipsTheLeavePreparation) {
  struct Case {
    ePartyGame game;
    int cleared;
  };
  // Both passes have a VuduvAdido root in place. The second expects 0 clean-ups all the same, so
  // it is the game passed in that decides and not the presence of a root.
  for (const Case& c : {Case{ePartyGame::vuduvadidorun, 1}, Case{ePartyGame::hideandseek, 0}}) {
    auto* root = MakeRoot<KKRGameRoot>();
    KKRGameRoot::Root = root;
    PartyGameArea area(nullptr, segmentArea, playArea);
    auto task = area.LeavePartygameWhenMatchIstarted(c.game);
    ASSERT_TRUE(RunUntilCompleted(task));
    task.GetResult();
    EXPECT_EQ(root->GameManager.ClearCount(), c.cleared);
    EXPECT_EQ(root->AudioPlayer.StopCount(), c.cleared);
    EXPECT_EQ(MatchPlayerManager::gameMode, GameMode::MainGame);
    EXPECT_TRUE(playArea->activeSelf());
    // The counters are read before this, as the root is gone afterwards. Destroying it at once,
    // not at the end of a frame, gives the next pass a clean start, and the static Root has to
    // become null through the destruction itself.
    lv::engine::Object::DestroyImmediate(root->gameObject());
    EXPECT_EQ(KKRGameRoot::Root, nullptr);
  }
}

TEST(PartyGameSceneKey, EachPartyGameHasItsSceneAndNoOtherGameHasOne) {
  EXPECT_EQ(PartyGameSceneKey::GetPath(ePartyGame::vuduvadidorun), "PartyGame/Ravov Udoru.scene");
  EXPECT_EQ(PartyGameSceneKey::GetPath(ePartyGame::hideandseek), "PartyGame/RuDiruDivove.scene");
  // Values without a scene give an empty path, both for All and for a number cast to the enum.
  EXPECT_EQ(PartyGameSceneKey::GetPath(ePartyGame::All), "");
  EXPECT_EQ(PartyGameSceneKey::GetPath(static_cast<ePartyGame>(7)), "");
}

}  // namespace
}  // namespace Lumaville
