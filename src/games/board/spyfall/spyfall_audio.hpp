#pragma once
// Spyfall's event hub and its audio. SpyfallGlobalEvent: the scene-wide events of the game (its
// phases and countdowns) and of its panels (hint marks, vote marks, the spy's revealed answer).
// SpyfallAudioPlayer: the game's music and the sounds of those events through the sound manager,
// with a tick a second in the last three seconds of the start, hint, vote and spy-answer countdowns
// and a finish when a ticking countdown is cleared. Both are objects of the Spyfall scenes, placed
// by their builders and never created on demand; they go away with the scene. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "core/mono_singleton.hpp"
#include "data/records/board_game_records.hpp"
#include "data/sfx_data.hpp"

namespace Lumaville {

class SpyfallGlobalEvent final : public MonoSingletonNonCreation<SpyfallGlobalEvent> {
 public:
  struct Game {
    lv::Event<> OnHintQueueEnter;
    lv::Event<> OnVoteEnter;
    lv::Event<> OnVoteResultEnter;
    lv::Event<> OnSelectVoted;
    lv::Event<> OnPlayerWasOutcasted;
    lv::Event<SpyfallPlayerRole> OnEndGameEnter;
    lv::Event<SpyfallGameState> OnStartCountdown;
    lv::Event<SpyfallGameState, float> OnCountdownUpdate;
    lv::Event<> OnClearOrStopCountdown;
  };
  struct Ui {
    lv::Event<> OnShowHintMark;
    lv::Event<> OnVoteCountPoppingUp;
    lv::Event<bool> OnRevealSpyAnswer;
  };
  Game& GameEvent() { return game_; }
  Ui& UiEvent() { return ui_; }

 private:
  Game game_;
  Ui ui_;
};

// A looping sound waiting for its delayed stop.
struct LoopSfxDispearData {
  SfxEnum Sfx = SfxEnum::countdown;
  float dispearTime = 0;
};

class SpyfallAudioPlayer final : public MonoSingletonNonCreation<SpyfallAudioPlayer> {
 public:
  static constexpr float TickScope = 3.0f;
  static constexpr std::string_view Music = "SpyBGM";

  std::map<SfxEnum, float> loopingSfx;
  std::vector<LoopSfxDispearData> loopSfxDispearDatas;
  std::vector<SpyfallGameState> avaliableCountdownState;
  bool tickStarted = false;
  float tickTimer = 0;
  std::int32_t tickCount = 0;
  // Hears the clip name of every sound played (the sound manager plays it).
  std::function<void(const std::string&)> onPlayed;

  void PlayBgm();
  void PlaySfxComfirm() { PlaySfx(SfxEnum::confirm); }
  void PlaySfxCancel() { PlaySfx(SfxEnum::cancel); }
  void PlaySfxOpen() { PlaySfx(SfxEnum::openMenu); }
  void PlaySfxClose() { PlaySfx(SfxEnum::menuTab); }
  void PlayNotification() { PlaySfx(SfxEnum::notification); }
  void PlaySfx(SfxEnum sfx);
  void PlayLoopSfx(SfxEnum sfx, float dispearTime);
  void StopLoopSfx(SfxEnum sfx, bool forceStop);

  // The countdown handlers (frame time from the engine's clock unless given).
  void OnStartCountdown(SpyfallGameState state);
  void OnCountdownUpdate(SpyfallGameState state, float remaining, float deltaTime);
  void OnClearOrStopCountdown();
  void OnEndGameEnter(SpyfallPlayerRole winnerRole);
  // At most one delayed loop stop a frame.
  void UpdateLoopSfxDispearData(float deltaTime);

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<lv::ScopedConnection> connections_;
};

// The sounds of the running Spyfall scene, none outside it.
namespace SpyfallSound {
void Play(SfxEnum sfx);
}

}  // namespace Lumaville
