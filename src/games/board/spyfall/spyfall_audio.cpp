/*
 * Turns Spyfall's game and UI events into sound effects. Start subscribes to the event hub, and
 * the handlers play one-shots directly or drive a once-a-second tick near the end of a countdown.
 * Looping effects are tracked in loopingSfx; a stop with a linger time goes into a queue that
 * Update counts down before the loop really ends.
 */
#include "games/board/spyfall/spyfall_audio.hpp"

#include <algorithm>

#include "engine/player_loop.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

namespace {
SoundManager* Sound() { return SoundManager::GetExitInstance(); }
}  // namespace

// Without a player instance the sound goes straight to the SoundManager, and onPlayed is not
// raised.
void SpyfallSound::Play(SfxEnum sfx) {
  if (SpyfallAudioPlayer* audio = SpyfallAudioPlayer::Instance()) {
    audio->PlaySfx(sfx);
  } else if (SoundManager* sound = Sound()) {
    sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
  }
}

void SpyfallAudioPlayer::Start() {
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) {
    SpyfallGlobalEvent::Game& game = hub->GameEvent();
    SpyfallGlobalEvent::Ui& ui = hub->UiEvent();
    connections_.push_back(game.OnHintQueueEnter.Add([this] { PlaySfx(SfxEnum::goodNoti); }));
    connections_.push_back(game.OnVoteEnter.Add([] {}));
    connections_.push_back(game.OnSelectVoted.Add([this] { PlaySfx(SfxEnum::voting); }));
    connections_.push_back(game.OnPlayerWasOutcasted.Add([this] { PlaySfx(SfxEnum::voteOut); }));
    connections_.push_back(game.OnEndGameEnter.Add([this](SpyfallPlayerRole role) { OnEndGameEnter(role); }));
    connections_.push_back(game.OnStartCountdown.Add([this](SpyfallGameState state) { OnStartCountdown(state); }));
    // The event carries only the state and the remaining time, so the frame's delta is added here
    // for the tick timer.
    connections_.push_back(game.OnCountdownUpdate.Add([this](SpyfallGameState state, float remaining) {
      OnCountdownUpdate(state, remaining, lv::engine::Time::DeltaTime());
    }));
    connections_.push_back(game.OnClearOrStopCountdown.Add([this] { OnClearOrStopCountdown(); }));
    connections_.push_back(ui.OnShowHintMark.Add([this] { PlaySfx(SfxEnum::pop); }));
    connections_.push_back(ui.OnVoteCountPoppingUp.Add([this] { PlaySfx(SfxEnum::pop); }));
    connections_.push_back(ui.OnRevealSpyAnswer.Add([this](bool correct) {
      PlaySfx(correct ? SfxEnum::positive_5 : SfxEnum::negative_6);
    }));
  }
  avaliableCountdownState = {SpyfallGameState::Default, SpyfallGameState::HintKeyword, SpyfallGameState::Vote,
                             SpyfallGameState::SpyAnswer};
}

void SpyfallAudioPlayer::Update() { UpdateLoopSfxDispearData(lv::engine::Time::DeltaTime()); }

void SpyfallAudioPlayer::PlayBgm() {
  if (SoundManager* sound = Sound()) sound->PlayBGM(std::string(Music));
  if (onPlayed) onPlayed(std::string(Music));
}

void SpyfallAudioPlayer::PlaySfx(SfxEnum sfx) {
  const std::string name = SfxData::GetSfxName(sfx);
  if (SoundManager* sound = Sound()) sound->PlayOneShotSFX(name);
  // Raised even when no SoundManager exists, so it reports the request and not audible output.
  if (onPlayed) onPlayed(name);
}

void SpyfallAudioPlayer::PlayLoopSfx(SfxEnum sfx, float dispearTime) {
  // A repeated start is ignored and keeps the linger time of the first one.
  if (loopingSfx.count(sfx)) return;
  if (SoundManager* sound = Sound()) sound->PlayLoopSFX(SfxData::GetSfxName(sfx));
  loopingSfx[sfx] = dispearTime;
}

void SpyfallAudioPlayer::StopLoopSfx(SfxEnum sfx, bool forceStop) {
  const auto it = loopingSfx.find(sfx);
  if (it == loopingSfx.end()) return;
  if (it->second > 0 && !forceStop) {
    loopSfxDispearDatas.push_back(LoopSfxDispearData{sfx, it->second});
    return;
  }
  if (SoundManager* sound = Sound()) sound->StopLoopSFX(SfxData::GetSfxName(sfx));
  loopingSfx.erase(it);
}

void SpyfallAudioPlayer::UpdateLoopSfxDispearData(float deltaTime) {
  for (std::size_t i = 0; i < loopSfxDispearDatas.size(); ++i) {
    if (loopSfxDispearDatas[i].dispearTime <= 0) {
      const SfxEnum sfx = loopSfxDispearDatas[i].Sfx;
      loopSfxDispearDatas.erase(loopSfxDispearDatas.begin() + static_cast<std::ptrdiff_t>(i));
      // The stop must be forced: the stored linger time is still positive, so a plain stop would
      // queue the effect again. With 0.5 s and 0.25 s frames, two updates bring the entry to 0 and
      // the third stops the loop.
      StopLoopSfx(sfx, true);
      // Erasing shifts the later entries, so the pass ends here and they resume counting on the
      // next update.
      return;
    }
    loopSfxDispearDatas[i].dispearTime -= deltaTime;
  }
}

void SpyfallAudioPlayer::OnStartCountdown(SpyfallGameState) {
  tickStarted = false;
  tickTimer = 0;
  tickCount = 0;
}

void SpyfallAudioPlayer::OnCountdownUpdate(SpyfallGameState state, float remaining, float deltaTime) {
  if (remaining > TickScope) return;
  if (std::find(avaliableCountdownState.begin(), avaliableCountdownState.end(), state) == avaliableCountdownState.end()) {
    return;
  }
  tickTimer -= deltaTime;
  if (tickTimer > 0) return;
  if (!tickStarted) {
    // Lines later ticks up with whole seconds below TickScope. If the first update arrives 0.02 s
    // past the threshold, the timer becomes 0.98 and the next tick falls about one second below
    // TickScope.
    tickTimer = remaining - TickScope + 1.0f;
    tickStarted = true;
  } else {
    tickTimer = 1.0f;
  }
  ++tickCount;
  PlaySfx(SfxEnum::countdownTick);
}

void SpyfallAudioPlayer::OnClearOrStopCountdown() {
  // Must be read before the reset: a countdown cleared before its first tick ends silently.
  if (tickStarted) PlaySfx(SfxEnum::countdownFinish);
  tickStarted = false;
  tickTimer = 0;
  tickCount = 0;
  StopLoopSfx(SfxEnum::countdown, false);
}

void SpyfallAudioPlayer::OnEndGameEnter(SpyfallPlayerRole winnerRole) {
  // The sound depends on the winning side alone, not on the local player's role; any other role
  // plays nothing.
  if (winnerRole == SpyfallPlayerRole::Spy) PlaySfx(SfxEnum::negative_9);
  else if (winnerRole == SpyfallPlayerRole::villager) PlaySfx(SfxEnum::positive_9);
}

}  // namespace Lumaville
