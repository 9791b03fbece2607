#pragma once
// Spyfall's text mode: the concrete manager of the "BoardGame/SpyfallTextMode" scene, in which the
// hints are typed, and its messager, whose local player asks the host for the lobby 200 ms after
// joining as a non-host (and again while no lobby data has come). The scene's builder places the
// manager and the frame's three panels.
#include "engine/scene_manager.hpp"
#include "games/board/spyfall/spyfall_game_manager.hpp"

namespace Lumaville {

class SpyfallPlayerMessagerTextMode;

template <class T, class U>
using SpyfallGameManager = BoardGameExternalManager<T, U, SpyfallGameManagerBase>;

// The scene of a Spyfall mode: its root (the accessor of that mode, the event hub, the audio and the
// manager addManager puts on it) and the frame's three panels on a canvas above the town's HUD.
void BuildSpyfallScene(BoardGameType type, void (*addManager)(lv::engine::GameObject* root));
// The local non-host's lobby request to the host: after 200 ms, and again while no lobby data has
// come, as long as current() finds the scene's manager in its lobby.
lv::engine::Task<void> RequestSpyfallLobby(SpyfallGameManagerBase* (*current)());

class SpyfallGameManagerTextMode final : public SpyfallGameManager<SpyfallGameManagerTextMode, SpyfallPlayerMessagerTextMode> {
 public:
  // The manager of the loaded text-mode scene, or none.
  static SpyfallGameManagerTextMode* Current();
  BoardGameType GameType() const override { return BoardGameType::SpyfallTextMode; }
  SpyfallGameManagerTextMode* Module() override { return this; }

  static void RegisterScene(lv::engine::SceneManager& scenes);
};

class SpyfallPlayerMessagerTextMode final : public SpyfallPlayerMessager {
 public:
  // Asks this many times at most, this far apart, while no lobby data has come.
  static constexpr std::int32_t kLobbyRequests = 5;
  static constexpr std::int64_t kFirstRequestMs = 200;
  static constexpr std::int64_t kRequestAgainMs = 2000;

  ISpyfallManager* Manager() override { return SpyfallGameManagerTextMode::Current(); }
  void OnJoin() override;
};

}  // namespace Lumaville
