#pragma once
// LocalRadioPlayer: the internet-radio player of this machine. It fetches no stream: it keeps the
// station and the play state, buffers for a while of real time, then "plays" through its audio
// source (silent, as every source of the headless engine) and raises the player's events as a
// stream would. Faults for tests: buffering that never ends, and a stream that ends after a time.
// One shared instance lives on an object kept across scenes.
#include <optional>
#include <string>

#include "engine/component.hpp"
#include "services/radio/radio_player.hpp"

namespace lv::engine {
class AudioSource;
}

namespace lv::services::radio {

class LocalRadioPlayer final : public lv::engine::Behaviour, public IRadioPlayer {
 public:
  enum class State { Stopped, Buffering, Playing };

  // The shared player of the current scene manager, made (on an object kept across scenes) on
  // first use.
  static LocalRadioPlayer* SharedInstance();

  void SetStation(std::string url) override;
  const std::string& Station() const override { return station_; }
  void Play() override;
  void Stop() override;
  bool IsPlayingAudio() const override { return state_ == State::Playing; }
  bool IsPlaying() const override { return state_ != State::Stopped; }
  lv::engine::AudioSource* Source() override;
  State state() const { return state_; }

  // Real seconds of buffering before the audio starts (at least 0; 1 s unless set).
  void SetBufferSeconds(float seconds);
  // Faults: buffering never completes; the stream ends by itself after the seconds of playing.
  void SetBufferingStalls(bool stalls) { bufferingStalls_ = stalls; }
  void SetStreamEndsAfter(std::optional<float> seconds) { streamEndsAfter_ = seconds; }
  // The plays started so far (each Play with a station).
  int playCount() const { return playCount_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void End();

  std::string station_;
  State state_ = State::Stopped;
  float bufferSeconds_ = 1;
  float buffered_ = 0;
  float played_ = 0;
  bool bufferingStalls_ = false;
  std::optional<float> streamEndsAfter_;
  int playCount_ = 0;
};

}  // namespace lv::services::radio
