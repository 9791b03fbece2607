/*
 * Simulates a radio stream as a state machine driven by the frame loop. Play moves Stopped to
 * Buffering, Update counts unscaled time until the buffer is full and moves on to Playing, and
 * Stop or a set stream end returns to Stopped through End.
 */
#include "services/radio/local_radio_player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"

namespace lv::services::radio {

using lv::engine::GameObject;

std::string IRadioPlayer::SecondsToHRF(float seconds) {
  // Fractions are cut, and NaN or infinity counts as 0. For 3725.9 the total is 3725, giving 1
  // hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05".
  const long total = seconds > 0 && std::isfinite(seconds) ? static_cast<long>(seconds) : 0;
  const long hours = total / 3600;
  const long minutes = total / 60 % 60;
  const long secs = total % 60;
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", hours, minutes, secs);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", minutes, secs);
  }
  return text;
}

LocalRadioPlayer* LocalRadioPlayer::SharedInstance() {
  if (auto* found = lv::engine::Object::FindObjectOfType<LocalRadioPlayer>(true)) return found;
  GameObject* object = GameObject::Create("RadioPlayer");
  lv::engine::Object::DontDestroyOnLoad(object);
  return object->AddComponent<LocalRadioPlayer>();
}

void LocalRadioPlayer::Awake() {
  auto* source = gameObject()->GetComponent<lv::engine::AudioSource>();
  if (source == nullptr) source = gameObject()->AddComponent<lv::engine::AudioSource>();
  // The stream as the source sees it: a clip that never runs out.
  source->playOnAwake = false;
  source->loop = true;
  if (!source->clip) source->clip = lv::engine::AudioClip::Create("RadioStream", 24 * 60 * 60);
}

lv::engine::AudioSource* LocalRadioPlayer::Source() { return gameObject()->GetComponent<lv::engine::AudioSource>(); }

void LocalRadioPlayer::SetStation(std::string url) { station_ = std::move(url); }

void LocalRadioPlayer::SetBufferSeconds(float seconds) { bufferSeconds_ = std::max(0.f, seconds); }

void LocalRadioPlayer::Play() {
  if (station_.empty() || state_ != State::Stopped) return;
  ++playCount_;
  state_ = State::Buffering;
  buffered_ = 0;
  played_ = 0;
  OnBufferingProgressUpdate.Invoke(0.f);
}

void LocalRadioPlayer::Stop() {
  if (state_ == State::Stopped) return;
  End();
}

void LocalRadioPlayer::End() {
  // Read before the state changes: a stop during buffering raises only OnPlaybackEnd. The state is
  // already Stopped when the events run, so a listener can call Play again.
  const bool hadAudio = state_ == State::Playing;
  state_ = State::Stopped;
  if (auto* source = Source()) source->Stop();
  if (hadAudio) OnAudioEnd.Invoke();
  OnPlaybackEnd.Invoke();
}

void LocalRadioPlayer::Update() {
  const float delta = lv::engine::Time::UnscaledDeltaTime();
  if (state_ == State::Buffering) {
    // Stalled time is not counted; once the stall is lifted, buffering resumes from where it
    // stood.
    if (bufferingStalls_) return;
    buffered_ += delta;
    // A zero buffer skips the division and starts the audio on the first update; with 1 s and
    // frames of 0.25 s it starts on the fourth.
    const float progress = bufferSeconds_ <= 0 ? 1.f : std::min(1.f, buffered_ / bufferSeconds_);
    OnBufferingProgressUpdate.Invoke(progress);
    if (progress < 1.f) return;
    state_ = State::Playing;
    if (auto* source = Source()) source->Play();
    OnAudioStart.Invoke();
    OnRecordChange.Invoke(station_);
    return;
  }
  if (state_ != State::Playing) return;
  played_ += delta;
  // Checked before the time events, so the ending frame raises no time update.
  if (streamEndsAfter_ && played_ >= *streamEndsAfter_) {
    End();
    return;
  }
  OnPlaybackTimeUpdate.Invoke(played_);
  OnRecordPlayTimeUpdate.Invoke(played_);
}

// Unlike End, raises no events.
void LocalRadioPlayer::OnDestroy() { state_ = State::Stopped; }

}  // namespace lv::services::radio
