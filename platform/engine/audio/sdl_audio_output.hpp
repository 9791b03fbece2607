#pragma once
// The audio output of the windowed client: SDL2_mixer on the device SDL's audio driver gives
// (SDL_AUDIODRIVER=dummy plays into nothing, as the tests do). The music's mixer group has its
// channels of their own (two, so that one music fades into the next), the effects share the rest;
// when all of a kind are busy, the one that has sounded longest makes way. A clip's sound is
// decoded once and kept while the clip's sound lives. A clip without a sound, or one that does not
// decode, plays nothing and says so once in the log.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio_output.hpp"

namespace lv::engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  struct Options {
    std::string musicGroup = "BGM";
    int musicChannels = 2;
    int effectChannels = 24;
    int frequency = 44100;
  };

  // Opens the device; null, with the reason in *error, when it does not open. One at a time.
  static std::shared_ptr<SdlAudioOutput> Open(const Options& options, std::string* error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  Voice Play(const AudioClip& clip, bool loop, float gain, std::string_view group) override;
  void Stop(Voice voice) override;
  void Pause(Voice voice, bool paused) override;
  void SetGain(Voice voice, float gain) override;
  bool IsSounding(Voice voice) const override;
  void PauseAll(bool paused) override;

  // What a voice is doing: its channel's volume (0..128), whether it is on a music channel and paused.
  struct VoiceState {
    int volume = 0;
    bool music = false;
    bool paused = false;
  };
  // Nothing for a voice that has ended.
  bool Describe(Voice voice, VoiceState* state) const;
  // The length of the clip's sound as decoded, in seconds; -1 when it has none or it does not decode.
  float SoundSeconds(const AudioClip& clip);
  // The driver SDL plays through ("dummy", "pulseaudio", ...).
  std::string driver() const;

  struct Impl;

 private:
  explicit SdlAudioOutput(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lv::engine
