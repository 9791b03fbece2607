#pragma once
// Audio as records: the headless client plays no sound, but every source keeps what the game sets
// and reads (clip, volume, pitch, loop, mute, playing, paused, the play position) and its position
// runs with the frame loop in real (unscaled) time times the pitch, so a clip that does not loop
// stops by itself at its end. One-shots are recorded. The mixer keeps its exposed parameters in
// decibels; the microphone keeps its devices and whether it records. With an audio output set
// (engine/audio_output.hpp: the windowed client's), the sources also sound through it: a playing
// source has a voice there that starts, pauses and stops with it, at the gain outputGain() gives.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace lv::engine {

class AudioClip {
 public:
  enum class LoadState { Unloaded, Loading, Loaded, Failed };

  // A clip of lengthSeconds (at least 0) with the given sample rate and channels.
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int channels = 2,
                                           int frequency = 44100);

  std::string name;
  float length() const { return length_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (length x frequency, rounded).
  int samples() const;
  LoadState loadState = LoadState::Loaded;
  // What the clip sounds like: an encoded sound file (OGG Vorbis or WAV) as its bytes; null for a
  // clip that has none, which plays silent through an audio output.
  std::shared_ptr<const std::string> sound;

 private:
  float length_ = 0;
  int channels_ = 2;
  int frequency_ = 44100;
};

class AudioMixer;

// A group of a mixer that sources send their sound to.
struct AudioMixerGroup {
  std::string name;
  std::string path;  // "Master/BGM"
  std::weak_ptr<AudioMixer> mixer;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // A mixer with its exposed parameters (name -> default value) and groups ("Master" always).
  // groupVolumes binds a group's path to the exposed parameter that is its volume in decibels.
  static std::shared_ptr<AudioMixer> Create(std::string name, std::map<std::string, float> exposedParameters = {},
                                            std::vector<std::string> groups = {},
                                            std::map<std::string, std::string> groupVolumes = {});

  const std::string& name() const { return name_; }
  // Sets an exposed parameter; false (and no change) for a name the mixer does not expose.
  bool SetFloat(std::string_view name, float value);
  // The value of an exposed parameter; nothing for an unknown name.
  std::optional<float> GetFloat(std::string_view name) const;
  // Back to the parameter's default; false for an unknown name.
  bool ClearFloat(std::string_view name);
  // The groups whose path ("Master", "Master/BGM") contains the text, in order.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
  // The linear gain of what a group sends: the product of the volumes of the group and the groups
  // above it on its path (each its bound parameter, 1 unbound).
  float Gain(const AudioMixerGroup& group) const;

  // Volume conversions of the sound settings: 20 log10(linear), at least -80 dB (silence), and back.
  static float LinearToDecibel(float linear);
  static float DecibelToLinear(float decibel);

 private:
  AudioMixer() = default;
  struct Parameter {
    float defaultValue;
    float value;
  };
  std::string name_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  std::vector<std::pair<std::string, std::shared_ptr<AudioMixerGroup>>> groups_;  // path, group
  std::map<std::string, std::string, std::less<>> groupVolumes_;                  // path, parameter
};

// One PlayOneShot call.
struct AudioOneShot {
  std::shared_ptr<AudioClip> clip;
  float volumeScale = 1;
  double time = 0;  // unscaled time of the loop when it was played
};

enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);  // a copy is not playing
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  // Plays the clip each time the source is enabled.
  bool playOnAwake = true;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  // 0..1.
  float volume() const { return volume_; }
  void SetVolume(float value);
  // -3..3; the play position runs at this rate (backwards when negative).
  float pitch() const { return pitch_; }
  void SetPitch(float value);

  // Plays the clip from its start (delay: after that many seconds). Without a clip, a warning.
  void Play();
  void PlayDelayed(float delaySeconds);
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip over the current one: recorded (see oneShots) without touching the source's
  // own clip or state. A null clip logs a warning.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Seconds into the clip; setting is clamped to the clip's length.
  float time() const { return time_; }
  void SetTime(float seconds);
  int timeSamples() const;

  // The gain the source sounds at: its volume, times its mixer group's gain and the listener's
  // volume; 0 when muted.
  float outputGain() const;
  // Whether it has a voice in the audio output (playing or paused there).
  bool hasVoice() const { return voice_ != 0; }

  const std::vector<AudioOneShot>& oneShots() const { return oneShots_; }
  void ClearOneShots() { oneShots_.clear(); }

  // Fills the spectrum of the sound playing: silence headless (all zeros). The size must be a
  // power of two from 64 to 8192 (else an error line and nothing written).
  void GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) const;
  void GetOutputData(std::span<float> samples, int channel) const;

  // Moves the play position on by deltaTime seconds of real time (Update does so each frame).
  void Advance(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StartPlaying(float delay);
  void StartVoice();
  void StopVoice();
  void SyncVoice();

  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float delay_ = 0;
  std::int64_t playFrame_ = -1;  // the frame Play was called in (the position moves from the next)
  std::vector<AudioOneShot> oneShots_;
  std::int64_t voice_ = 0;  // in the audio output; 0 for none
  float voiceGain_ = -1;
};

// The ears of the scene, and the global volume and pause of all sound.
class AudioListener : public Cloneable<AudioListener> {
 public:
  AudioListener() = default;
  // 0..1.
  static float volume();
  static void SetVolume(float value);
  // While paused, no source's play position moves.
  static bool pause();
  static void SetPause(bool value);
  static void ResetForTests();
};

// The device's microphones. Headless: a settable device list ("Microphone" by default), a
// recording flag per device and a silent clip for each recording.
class Microphone {
 public:
  Microphone() = delete;

  static std::vector<std::string> devices();
  static void SetDevices(std::vector<std::string> names);
  // Starts recording on the device ("" is the first device): a silent clip of lengthSec seconds
  // at the frequency. Nothing, with an error line, for an unknown device, without the permission,
  // or for a length outside 1..3600 seconds or a frequency outside 1..192000.
  static std::shared_ptr<AudioClip> Start(std::string_view deviceName, bool loop, int lengthSec, int frequency);
  static void End(std::string_view deviceName);
  static bool IsRecording(std::string_view deviceName);
  // Sample frames recorded so far (0 headless).
  static int GetPosition(std::string_view deviceName);

  // The permission to record (granted unless set otherwise) and its request, answered at once.
  static bool HasPermission();
  static void SetPermission(bool granted);
  static void RequestPermission(const std::function<void(bool granted)>& answer);

  static void ResetForTests();
};

}  // namespace lv::engine
