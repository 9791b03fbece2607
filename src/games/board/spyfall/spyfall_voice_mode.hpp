#pragma once
// Spyfall's voice mode: the concrete manager of the "BoardGame/SpyfallVoiceMode" scene. It plays the
// text mode's game loop, but every client joins the match's voice channel when its scene starts
// (muted) and leaves it on quitting, and the describing phase is spoken: the host gives the turn to
// each seat still in, in seat order, for at most 10 s (the speaker may finish early); only the
// speaker's microphone and the listeners' speakers are open; after the last turn the vote follows a
// 3 s countdown, with no hint result phase.
#include <cstdint>
#include <optional>
#include <string>

#include "core/count_down.hpp"
#include "games/board/spyfall/spyfall_text_mode.hpp"

namespace Lumaville {

class SpyfallPlayerMessagerVoiceMode;

class SpyfallGameManagerVoiceMode : public SpyfallGameManager<SpyfallGameManagerVoiceMode, SpyfallPlayerMessagerVoiceMode> {
 public:
  static constexpr std::int64_t kTurnPauseMs = 1000;
  static constexpr float kVoteCountdown = 3.f;

  // The manager of the loaded voice-mode scene, or none.
  static SpyfallGameManagerVoiceMode* Current();
  static void RegisterScene(lv::engine::SceneManager& scenes);

  BoardGameType GameType() const override { return BoardGameType::SpyfallVoiceMode; }
  SpyfallGameManagerVoiceMode* Module() override { return this; }

  // The voice hint step runs (from the describing phase's start to its stop).
  bool isHintStepCompiling = false;
  // The speaker's seat in sortingPlayerList, and his user id as the host sent it.
  std::int32_t currentHintPlayerIndex = 0;
  std::string currentHintPlayerId;
  CountDown hintStepCountdown;

  void InitializeEnter() override;
  lv::engine::Task<void> OnInitialize();
  // Logs in with the player's name when needed and joins the channel; a failure is swallowed.
  static lv::engine::Task<void> JoinVoiceChatChannel(std::string channel);
  lv::engine::Task<void> Quit(std::function<void()> onFinish) override;
  void FrameUpdate() override;

  // The speaker of the running turn, or "" between turns.
  std::string CurrentSpeaker() const;
  // The local player's turn runs, with its finish button.
  bool IsLocalTurn() const;

  void OnReceiveActiveVoiceHintStep(const SpyfallMessageData& data) override;
  void OnReceiveStopVoiceHintStep(const SpyfallMessageData& data) override;
  void OnReceiveFinishVoiceHint() override;

  // The speaker taps the finish button: the others are told, the turn ends.
  lv::engine::Task<void> OnPlayerFinishHint();

 protected:
  lv::engine::Task<void> HintKeywordEnter() override;
  void HintKeywordExit() override;
  void ExecuteHostContinusePhase() override;
  void OnEndGameWithPlayerDisconnected() override;
  void OnPlayerUnexpectedOutcasted(const std::string& userId) override;

 private:
  lv::engine::Task<void> CommandToStartHintStep();
  void ActiveHintStepEnter();
  lv::engine::Task<void> OnHintStepCoutdownCompleted();
  lv::engine::Task<void> CommandToStopHintStep();
  void ClearCurrentHintStep();
  lv::engine::Task<void> SendActiveHintStep();
  lv::engine::Task<void> SetFinishHint();
  lv::engine::Task<void> SendToStopHintStep();
  // The first seat after `after` whose player is still in the game.
  std::optional<std::int32_t> NextSpeakerSeat(std::int32_t after);
  void CloseVoicePanel();
  bool turnRunning_ = false;
};

class SpyfallPlayerMessagerVoiceMode final : public SpyfallPlayerMessager {
 public:
  ISpyfallManager* Manager() override { return SpyfallGameManagerVoiceMode::Current(); }
  void OnJoin() override;
  // The text mode's kinds, then the three voice kinds (a finish only from the running turn's speaker).
  void ExecuteMessage(SpyfallClientMessage type, const SpyfallMessageData& messageData) override;
};

// The Spyfall manager of whichever mode's scene is loaded, or none.
SpyfallGameManagerBase* CurrentSpyfallManager();

}  // namespace Lumaville
