#pragma once
// The party games' lobby against the embedded world: three free plays a day, the match layer's
// messages passed on to the running game's root, the main scene's match module started in the own
// room, and the game scene's root made as the connector leaves it.
#include <gtest/gtest.h>

#include "games/party/external_game_root.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_fixture.hpp"

namespace lv::engine {
class GameObject;
}  // namespace lv::engine

namespace Lumaville {
class PartyGameLobbyRoot;
}  // namespace Lumaville

namespace lv::test {

class PartyGameLobbyFixture : public MatchFixture {
 protected:
  // In party_game_lobby_fixture.cpp, which alone includes the lobby's root and the dispatch tables.
  void SetUp() override;
  void TearDown() override;

  // The game scene's root of VuduvAdido with its manager and lobby, as the connector makes it once
  // the match layer holds the target (destroyed in the tear-down).
  Lumaville::PartyGameLobbyRoot* MakeGameRoot();

  Lumaville::ExternalGamePassOn passOn;
  Lumaville::MainGameCharacterManager characters;
  Lumaville::MainGameMatchManager manager;
  engine::GameObject* gameObject = nullptr;
};

}  // namespace lv::test
