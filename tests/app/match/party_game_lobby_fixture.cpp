/*
 * Sets up the embedded world that a party-game lobby test runs in, and takes it down again. SetUp
 * writes the configs before the socket connects and the match module starts. A test then calls
 * MakeGameRoot, once it has set the external-game target, and the object made is kept in
 * gameObject. TearDown destroys that object and resets the shared popup and dispatch entry before
 * the base fixture ends.
 */
#include "party_game_lobby_fixture.hpp"

#include "data/records/party_game/party_game_records.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/storage_seed.hpp"
#include "ui_state/navigator_state.hpp"

namespace lv::test {

void PartyGameLobbyFixture::SetUp() {
  MatchFixture::SetUp();
  // Three free plays a day: the rooms can be made.
  WriteSystemObject(server, "Configs", "ServerConfigs",
                    R"({"partyGame":{"ticketPerDay":3,"ticketItem":"eis00054__","hideandseek":{"minPlayer":3}},)"
                    R"("matchLimit":{"hideandseek":20}})");
  // As the composition root does: the match layer's messages reach the running game's root.
  Lumaville::MatchDispatchTables::SetPassOn(Lumaville::PassOnKind::ExternalGame, &passOn);
  ConnectSocket();
  ASSERT_TRUE(StartMatchModule(manager, characters));
}

void PartyGameLobbyFixture::TearDown() {
  if (gameObject != nullptr) engine::Object::DestroyImmediate(gameObject);
  // The popup is shared state: left showing, it could satisfy the next test's wait for IsShowing
  // at once.
  Lumaville::NavigatorState::AlertPopup().HidePopup();
  // The table holds a pointer to this fixture's member, which dies with the fixture.
  Lumaville::MatchDispatchTables::SetPassOn(Lumaville::PassOnKind::ExternalGame, nullptr);
  MatchFixture::TearDown();
}

Lumaville::PartyGameLobbyRoot* PartyGameLobbyFixture::MakeGameRoot() {
  gameObject = engine::GameObject::Create("PartyGameRoot");
  auto* root = gameObject->AddComponent<Lumaville::PartyGameLobbyRoot>();
  root->game = Lumaville::ePartyGame::vuduvadidorun;
  auto* gameManager = gameObject->AddComponent<Lumaville::PartyGameLobbyManager>();
  gameManager->root = root;
  auto* lobby = gameObject->AddComponent<Lumaville::PartyGameFrameLobbyPanel>();
  lobby->root = root;
  root->manager = gameManager;
  root->lobby = lobby;
  return root;
}

}  // namespace lv::test
