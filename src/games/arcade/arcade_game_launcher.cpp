#include "games/arcade/arcade_game_launcher.hpp"

#include "engine/debug.hpp"

namespace Lumaville {

lv::engine::Task<bool> ArcadeGameLauncher::Play(std::string gameId, std::function<void(bool)> onUnloaded) {
  static_cast<void>(onUnloaded);
  lv::engine::Debug::LogWarning("No arcade game started: the game \"" + gameId + "\" is unknown");
  co_return false;
}

}  // namespace Lumaville
