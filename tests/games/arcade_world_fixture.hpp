#pragma once
// The arcade games against the world: the world's content and master data, the player's record
// read into the client, and a game started as an arcade machine starts it, with the callbacks of
// its unload kept. No main scene runs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "content/additive_scene_handler.hpp"
#include "core/time_utils.hpp"
#include "engine/ui/button.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "tests/event/event_world_fixture.hpp"
#include "world/input/raycast_controller.hpp"

namespace Lumaville::test {

class ArcadeWorldFixture : public EventWorldFixture {
 protected:
  void SetUp() override {
    EventWorldFixture::SetUp();
    Texts({{"item_locked", "The item is locked"}});
    LoadGameDatabase();
    LoadRecord();
  }
  void TearDown() override {
    ArcadeGameLauncher::Clear();
    AdditiveSceneHandler::ClearInstacneSceneData();
    RaycastController::AllowInteractable = true;
    EventWorldFixture::TearDown();
  }

  // Waits as the task fixture's do, with the client's clock first set to the world's. Each tick
  // moves the client's clock on by a frame, faster than the world's clock runs while the machine
  // is loaded, and the world refuses a claim dated more than a minute ahead of its own clock.
  template <class Done>
  bool TickUntilReal(Done done) {
    TimeUtils::SetServerTime(lv::DateTimeOffset::FromUnixTimeSeconds(server.Now()));
    return EventWorldFixture::TickUntilReal(done);
  }

  // The player's record as the world keeps it, in the client.
  void LoadRecord() {
    const std::string text = boost::json::serialize(Server::PlayerRecords(server).Read(session.UserId));
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(text));
  }
  void SetItem(const std::string& itemId, boost::json::object item) {
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    Server::ObjectMember(info, "items")[itemId] = std::move(item);
    records.Write(session.UserId, info);
    LoadRecord();
  }
  std::int64_t Tickets(const std::string& itemId) {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* item = info.at("items").as_object().if_contains(itemId);
    return item ? Server::IntMember(item->as_object(), "amount") : 0;
  }

  // Starts the game as a machine does; the game's manager once its frame is in the introduction.
  template <class Game>
  Game* StartGame(const std::string& gameId) {
    unloads.clear();
    auto play = ArcadeGameLauncher::Play(gameId, [this](bool autoClose) { unloads.push_back(autoClose); });
    if (!TickUntilReal([&play] { return play.IsCompleted(); }) || !play.GetResult()) return nullptr;
    Game* game = nullptr;
    TickUntilReal([&game] {
      game = dynamic_cast<Game*>(ArcadeExternalGameManager<Game>::Instance());
      return game != nullptr && game->state.Current() == ArcadeGameState::Intro;
    });
    return game;
  }
  // Through the ticket question into play.
  template <class Game>
  bool EnterPlay(Game& game) {
    ArcadeExternalUIManager& ui = Ui();
    if (!ui.introductionPanel->startButton->Click()) return false;
    if (!ui.alertPopup->IsShowing() || !ui.alertPopup->confirmButton->Click()) return false;
    return game.state.Current() == ArcadeGameState::Play;
  }
  static ArcadeExternalUIManager& Ui() { return *ArcadeExternalUIManager::Instance(); }
  bool Unloaded() {
    return TickUntilReal([this] { return !unloads.empty() && !ArcadeGameLauncher::IsPlaying(); });
  }

  std::vector<bool> unloads;
};

}  // namespace Lumaville::test
