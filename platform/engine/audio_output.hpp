#pragma once
// Where the audio sources sound: none by default (the headless client keeps the sources' records
// and plays nothing); the windowed client sets one (engine/audio/sdl_audio_output.hpp). A voice is
// one clip sounding, started by a source's play or one-shot and named by a number (0 is none) that
// stays valid after the voice has ended: its operations then do nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

namespace lv::engine {

class AudioClip;

class AudioOutput {
 public:
  using Voice = std::int64_t;

  virtual ~AudioOutput() = default;

  // Starts the clip at the gain (0..1) on a channel of the mixer group named (the music's group
  // has channels of its own). 0, and a log line, when the clip has no sound or it does not decode.
  virtual Voice Play(const AudioClip& clip, bool loop, float gain, std::string_view group) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void Pause(Voice voice, bool paused) = 0;
  virtual void SetGain(Voice voice, float gain) = 0;
  // Whether the voice still sounds (paused counts).
  virtual bool IsSounding(Voice voice) const = 0;
  // Pauses or resumes every voice (the listener's pause).
  virtual void PauseAll(bool paused) = 0;

  // The output in use; null when there is none.
  static AudioOutput* Current();
  // Sets the output (null: none); the voices of the one before are its own to end.
  static void SetCurrent(std::shared_ptr<AudioOutput> output);
};

}  // namespace lv::engine
