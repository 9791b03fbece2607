#pragma once
// Three small helpers of the RuDiruDivove scene: the environment switch between the lobby map and
// the game map, the game's music, and the countdown every round phase runs. The timer has no clock
// of its own: its owner ticks it with the frame's time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumaville {

enum class SfxEnum : std::int32_t;

class MTFEnvironmentController {
 public:
  void ActiveLobbyMap(bool active) { lobbyMap_ = active; }
  void ActiveGameMap(bool active) { gameMap_ = active; }
  bool LobbyMapActive() const { return lobbyMap_; }
  bool GameMapActive() const { return gameMap_; }

 private:
  bool lobbyMap_ = false;
  bool gameMap_ = false;
};

class MTFSoundManager {
 public:
  static constexpr std::string_view kLobbyMusic = "ubutu_lobby";
  static constexpr std::string_view kGameMusic = "ubutu_gameplay";
  // Through the sound manager, which ignores a request for the clip already playing.
  void PlayLobbyModeBGM();
  void PlayGameModeBGM();
  void StopAll() {}
  // A one-shot sound of the game, by its member.
  void PlayOneShot(SfxEnum sound);
  // The clip names asked for, music and effects (by SfxData's clip names), the latest last (the
  // last 64).
  const std::vector<std::string>& Played() const { return played_; }

 private:
  void Note(std::string name);
  std::vector<std::string> played_;
};

class MTFTimer {
 public:
  // Keeps both callbacks and the duration; reports the duration at once when there is an update.
  void Start(float duration, std::function<void(float)> onUpdate, std::function<void()> onCompleted);
  // Counts down; at or below 0 the remainder becomes 0, is reported, and the timer completes.
  void Update(float deltaTime);
  // Nothing is reported afterwards; the completion runs when set.
  void Completed();
  void UpdateListener();
  void SetDuration(float target) { m_timeDuration = target; }
  float currentDuration() const { return m_timeDuration; }
  void Clear();

 private:
  std::function<void(float)> m_onUpdate;
  std::function<void()> m_onCompleted;
  float m_timeDuration = 0;
};

}  // namespace Lumaville
