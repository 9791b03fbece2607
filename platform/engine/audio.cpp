/*
 * Tracks what each audio source is playing and mirrors it to an audio output when one is set.
 * Playing a source resets its position and asks the output for a voice; each frame Update moves
 * the position on and then brings the voice in line with it. The gain of a voice combines the
 * source's volume, the listener's volume and the mixer's decibel parameters along the group path.
 * Listener, microphone and current output are process-wide statics used without locks. Without an
 * output the same state still runs, only silently.
 */
#include "engine/audio.hpp"

#include "engine/audio_output.hpp"

#include <algorithm>
#include <cmath>

#include "engine/debug.hpp"
#include "engine/player_loop.hpp"

namespace lv::engine {
namespace {

struct ListenerState {
  float volume = 1;
  bool pause = false;
};
ListenerState& Listener() {
  static ListenerState s;
  return s;
}

struct MicState {
  std::vector<std::string> devices{"Microphone"};
  // Device name to the clip handed out by Start. An entry's presence is what marks the device as
  // recording.
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> recording;
  bool permission = true;
};
MicState& Mic() {
  static MicState s;
  return s;
}

// n & (n - 1) clears the lowest set bit, which leaves zero only for a power of two: 1024 & 1023 is
// 0, but 1000 & 999 is 992. The lower bound also rules out 0, which would pass the bit test.
bool PowerOfTwoInRange(std::size_t n) { return n >= 64 && n <= 8192 && (n & (n - 1)) == 0; }

std::shared_ptr<AudioOutput>& Output() {
  static std::shared_ptr<AudioOutput> output;
  return output;
}

}  // namespace

// Null when no output is set. The pointer is borrowed from the shared owner, so the code here
// fetches it anew for each use and does not store it.
AudioOutput* AudioOutput::Current() { return Output().get(); }
void AudioOutput::SetCurrent(std::shared_ptr<AudioOutput> output) { Output() = std::move(output); }

// ---------------------------------------------------------------------------------------------
// AudioClip

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  // A NaN length fails the comparison too and becomes 0, so length_ is never negative or NaN.
  clip->length_ = lengthSeconds > 0 ? lengthSeconds : 0;
  clip->channels_ = std::max(channels, 1);
  clip->frequency_ = std::max(frequency, 1);
  return clip;
}

int AudioClip::samples() const {
  // Multiplied in double because a float holds whole numbers exactly only up to 16777216, fewer
  // frames than a long clip has. A clip of 2.5 s at 44100 Hz gives 110250.
  return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

// ---------------------------------------------------------------------------------------------
// AudioMixer

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, std::map<std::string, float> exposedParameters,
                                               std::vector<std::string> groups,
                                               std::map<std::string, std::string> groupVolumes) {
  // The constructor is private, so std::make_shared cannot reach it and the object is created with
  // new.
  std::shared_ptr<AudioMixer> mixer(new AudioMixer());
  mixer->name_ = std::move(name);
  // The starting value is kept twice: as the current value, which SetFloat changes, and as the
  // default, which ClearFloat brings back.
  for (auto& [key, value] : exposedParameters) mixer->parameters_.emplace(key, Parameter{value, value});
  // A missing "Master" goes in front, so it comes first among the matches of FindMatchingGroups.
  if (std::find(groups.begin(), groups.end(), "Master") == groups.end()) groups.insert(groups.begin(), "Master");
  for (auto& path : groups) {
    auto g = std::make_shared<AudioMixerGroup>();
    const auto slash = path.rfind('/');
    // The name is the last part of the path: "Master/BGM" is named "BGM", and a path without a
    // slash is its own name.
    g->name = slash == std::string::npos ? path : path.substr(slash + 1);
    g->path = path;
    // Held weakly, because the mixer owns its groups and a strong pointer back would keep both
    // alive for good.
    g->mixer = mixer;
    mixer->groups_.emplace_back(path, std::move(g));
  }
  for (auto& [path, parameter] : groupVolumes) mixer->groupVolumes_.emplace(path, std::move(parameter));
  return mixer;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = value;
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return std::nullopt;
  return it->second.value;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = it->second.defaultValue;
  return true;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (const auto& [path, group] : groups_) {
    // A plain substring test: "BGM" finds "Master/BGM" as well as anything beneath it, and an
    // empty text matches every group.
    if (path.find(subPath) != std::string::npos) out.push_back(group);
  }
  return out;
}

float AudioMixer::Gain(const AudioMixerGroup& group) const {
  float gain = 1;
  for (const auto& [path, parameter] : groupVolumes_) {
    // A bound path counts if it is the group itself or an ancestor. The slash check keeps
    // "Master/BGM" from counting as a parent of "Master/BGM2", and the size check makes that index
    // valid.
    const bool above =
        group.path == path || (group.path.size() > path.size() && group.path.compare(0, path.size(), path) == 0 &&
                               group.path[path.size()] == '/');
    if (!above) continue;
    // Decibels add where linear gains multiply: Master at -20 dB (0.1) and BGM at -6 dB (about
    // 0.5) give about 0.05. A path bound to a parameter the mixer does not expose leaves the gain
    // as it is.
    if (const std::optional<float> decibel = GetFloat(parameter)) gain *= DecibelToLinear(*decibel);
  }
  return gain;
}

float AudioMixer::LinearToDecibel(float linear) {
  // 0.0001 is the linear value of -80 dB, so anything at or below it is already at the floor. The
  // negated test also catches NaN, and it keeps zero and negative values away from log10.
  if (!(linear > 0.0001f)) return -80.f;
  return std::max(-80.f, 20.f * std::log10(linear));
}

float AudioMixer::DecibelToLinear(float decibel) {
  // The floor maps to exactly 0 and not to 0.0001, so a volume set to silence is truly silent
  // after the round trip.
  if (decibel <= -80.f) return 0.f;
  return std::pow(10.f, decibel / 20.f);
}

// ---------------------------------------------------------------------------------------------
// AudioSource

AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other), clip(other.clip), loop(other.loop), mute(other.mute),
      playOnAwake(other.playOnAwake), outputAudioMixerGroup(other.outputAudioMixerGroup), volume_(other.volume_),
      pitch_(other.pitch_) {}

// Without this the output would not be told to end the voice, and nothing would hold its number
// any more.
AudioSource::~AudioSource() { StopVoice(); }

void AudioSource::SetVolume(float value) { volume_ = Mathf::Clamp01(value); }

float AudioSource::outputGain() const {
  if (mute) return 0;
  float gain = volume_ * AudioListener::volume();
  if (outputAudioMixerGroup) {
    // The group does not keep its mixer alive. Once the mixer is gone, the group no longer affects
    // the gain.
    if (const std::shared_ptr<AudioMixer> mixer = outputAudioMixerGroup->mixer.lock()) {
      gain *= mixer->Gain(*outputAudioMixerGroup);
    }
  }
  // Mixer parameters may lie above 0 dB, so the product can pass 1: a volume of 0.5 through a
  // group at +20 dB would be 5 and is cut to 1.
  return Mathf::Clamp01(gain);
}

namespace {
// The view points into the group's own string, so it is good only while the group lives and its
// name is unchanged.
std::string_view GroupName(const std::shared_ptr<AudioMixerGroup>& group) {
  return group ? std::string_view(group->name) : std::string_view();
}
}  // namespace

void AudioSource::StartVoice() {
  // Ends the earlier voice first, so a source holds at most one voice and restarting does not
  // layer the clip over itself.
  StopVoice();
  AudioOutput* output = AudioOutput::Current();
  if (output == nullptr || !clip) return;
  voiceGain_ = outputGain();
  voice_ = output->Play(*clip, loop, voiceGain_, GroupName(outputAudioMixerGroup));
  // The voice is created first and paused afterwards, so a source started under a paused listener
  // already has its voice. A number of 0 from Play means there is no voice to pause.
  if (voice_ != 0 && (paused_ || AudioListener::pause())) output->Pause(voice_, true);
}

void AudioSource::StopVoice() {
  if (voice_ == 0) return;
  if (AudioOutput* output = AudioOutput::Current()) output->Stop(voice_);
  // Cleared even when the output is gone, so the number is not used again. Calling this without a
  // voice does nothing.
  voice_ = 0;
}

void AudioSource::SyncVoice() {
  if (voice_ == 0) return;
  AudioOutput* output = AudioOutput::Current();
  if (output == nullptr) {
    voice_ = 0;
    return;
  }
  // The voice has ended by itself in the output. Its number is dropped, and only a looping source
  // that is still playing gets a new one; otherwise the position runs on alone until Advance stops
  // it.
  if (!output->IsSounding(voice_)) {
    // A looping source whose voice played once (its loop was set after it started) sounds on.
    voice_ = 0;
    if (loop && isPlaying()) StartVoice();
    return;
  }
  // Setters for volume, mute, mixer and listener do not reach the voice themselves; their changes
  // arrive here at the next Update. voiceGain_ holds the last gain sent, so an unchanged gain
  // costs no call.
  const float gain = outputGain();
  if (gain != voiceGain_) {
    voiceGain_ = gain;
    output->SetGain(voice_, gain);
  }
}
void AudioSource::SetPitch(float value) { pitch_ = Mathf::Clamp(value, -3.f, 3.f); }

void AudioSource::StartPlaying(float delay) {
  if (!clip) {
    Debug::LogWarning("AudioSource.Play: '" + name() + "' has no clip to play.");
    return;
  }
  playing_ = true;
  paused_ = false;
  // With a negative pitch the clip runs backwards, so its start is the end of the clip.
  time_ = pitch_ < 0 ? clip->length() : 0;
  delay_ = std::max(delay, 0.f);
  // Update compares this with the current frame, so that time which passed before Play was called
  // does not move the position.
  playFrame_ = PlayerLoop::TickingFrame();
  if (delay_ > 0) {
    // A delayed start silences the earlier voice now; Advance starts the new one when the delay
    // has run out.
    StopVoice();
  } else {
    StartVoice();
  }
}

void AudioSource::Play() { StartPlaying(0); }
void AudioSource::PlayDelayed(float delaySeconds) { StartPlaying(delaySeconds); }

void AudioSource::Stop() {
  StopVoice();
  playing_ = false;
  paused_ = false;
  time_ = 0;
  delay_ = 0;
}

void AudioSource::Pause() {
  // A source that is not playing cannot become paused. A playing one keeps its voice and position
  // for UnPause.
  if (!playing_) return;
  paused_ = true;
  if (AudioOutput* output = AudioOutput::Current(); output != nullptr && voice_ != 0) output->Pause(voice_, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  // Under a paused listener only the source's own flag is cleared, and its voice stays paused.
  if (AudioOutput* output = AudioOutput::Current(); output != nullptr && voice_ != 0 && !AudioListener::pause()) {
    output->Pause(voice_, false);
  }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!shot) {
    Debug::LogWarning("AudioSource.PlayOneShot: the clip is null.");
    return;
  }
  if (AudioOutput* output = AudioOutput::Current()) {
    // The voice number is not kept, so the gain is fixed at this moment and a later Stop, Pause or
    // volume change on the source does not reach the shot.
    output->Play(*shot, false, Mathf::Clamp01(outputGain() * volumeScale), GroupName(outputAudioMixerGroup));
  }
  // The clip is moved away here, so this must come after the output has used it. Entries pile up
  // until ClearOneShots.
  oneShots_.push_back(AudioOneShot{std::move(shot), volumeScale, Time::UnscaledTimeAsDouble()});
}

void AudioSource::SetTime(float seconds) {
  // Without a clip the range shrinks to zero and the position becomes 0.
  const float len = clip ? clip->length() : 0;
  time_ = Mathf::Clamp(seconds, 0.f, len);
}

int AudioSource::timeSamples() const {
  return clip ? static_cast<int>(std::lround(static_cast<double>(time_) * clip->frequency())) : 0;
}

void AudioSource::GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) const {
  (void)channel;
  (void)window;
  if (!PowerOfTwoInRange(samples.size())) {
    Debug::LogError("AudioSource.GetSpectrumData: " + std::to_string(samples.size()) +
                    " samples; the count must be a power of two from 64 to 8192.");
    return;
  }
  std::fill(samples.begin(), samples.end(), 0.f);
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
  (void)channel;
  std::fill(samples.begin(), samples.end(), 0.f);
}

void AudioSource::Advance(float deltaTime) {
  if (!playing_ || paused_ || AudioListener::pause() || deltaTime <= 0) return;
  // The clip is a public field and may be taken away while the source plays.
  if (!clip) {
    Stop();
    return;
  }
  if (delay_ > 0) {
    delay_ -= deltaTime;
    if (delay_ > 0) return;
    // The part of the frame left after the delay goes to the clip: with 0.03 s of delay and a
    // frame of 0.05 s, the position moves by 0.02 s times the pitch.
    deltaTime = -delay_;
    delay_ = 0;
    StartVoice();
  }
  const float len = clip->length();
  // Must come before the loop branch, since fmod with a length of 0 gives NaN.
  if (len <= 0) {
    Stop();
    return;
  }
  time_ += deltaTime * pitch_;
  if (loop) {
    // fmod also handles a step longer than the clip, but keeps the sign, so backward play needs
    // the length added: in a 10 s clip, 0.5 s moved by -1 s becomes -0.5 and then 9.5.
    time_ = std::fmod(time_, len);
    if (time_ < 0) time_ += len;
  } else if (time_ >= len || time_ < 0) {
    Stop();  // the clip has played to its end
  }
}

void AudioSource::OnEnable() {
  // The clip test avoids the warning Play logs for a source that has none.
  if (playOnAwake && clip) Play();
}

// Stops instead of pausing, so enabling the source again does not resume from the old position.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  // Unscaled time keeps the position at real speed when game time is slowed or stopped. Advance
  // runs before SyncVoice so that a clip which just reached its end has already stopped its voice.
  if (playFrame_ < 0 || playFrame_ != PlayerLoop::TickingFrame()) Advance(Time::UnscaledDeltaTime());
  SyncVoice();
}

// ---------------------------------------------------------------------------------------------
// AudioListener

float AudioListener::volume() { return Listener().volume; }
void AudioListener::SetVolume(float value) { Listener().volume = Mathf::Clamp01(value); }
bool AudioListener::pause() { return Listener().pause; }
void AudioListener::SetPause(bool value) {
  // Only a real change is passed to the output. Positions need no call, as Advance reads the flag
  // itself.
  if (Listener().pause == value) return;
  Listener().pause = value;
  if (AudioOutput* output = AudioOutput::Current()) output->PauseAll(value);
}
void AudioListener::ResetForTests() { Listener() = ListenerState{}; }

// ---------------------------------------------------------------------------------------------
// Microphone

std::vector<std::string> Microphone::devices() { return Mic().devices; }

void Microphone::SetDevices(std::vector<std::string> names) {
  MicState& m = Mic();
  m.devices = std::move(names);
  // Recordings on devices that are no longer listed end here. Runs after the new list is in place
  // because the test reads it; clips already handed out live on with their holders.
  std::erase_if(m.recording, [&](const auto& entry) {
    return std::find(m.devices.begin(), m.devices.end(), entry.first) == m.devices.end();
  });
}

namespace {
// Start, End and IsRecording all go through this, so "" means the same device to each of them, as
// long as the head of the list does not change.
std::optional<std::string> Resolve(std::string_view deviceName) {
  const MicState& m = Mic();
  if (deviceName.empty()) {
    if (m.devices.empty()) return std::nullopt;
    return m.devices.front();
  }
  for (const auto& d : m.devices) {
    if (d == deviceName) return d;
  }
  return std::nullopt;
}
}  // namespace

std::shared_ptr<AudioClip> Microphone::Start(std::string_view deviceName, bool loop, int lengthSec, int frequency) {
  (void)loop;
  const std::optional<std::string> device = Resolve(deviceName);
  if (!device) {
    Debug::LogError("Microphone.Start: there is no microphone '" + std::string(deviceName) + "'.");
    return nullptr;
  }
  // Permission is checked only when a recording starts; withdrawing it later does not end one
  // under way.
  if (!Mic().permission) {
    Debug::LogError("Microphone.Start: recording is not permitted.");
    return nullptr;
  }
  if (lengthSec < 1 || lengthSec > 3600 || frequency < 1 || frequency > 192000) {
    Debug::LogError("Microphone.Start: a length of " + std::to_string(lengthSec) + " s at " +
                    std::to_string(frequency) + " Hz is outside 1..3600 s and 1..192000 Hz.");
    return nullptr;
  }
  auto clip = AudioClip::Create("Microphone " + *device, static_cast<float>(lengthSec), 1, frequency);
  // A second Start on the same device replaces the entry. The entry stays until End or the removal
  // of the device, however long the clip is.
  Mic().recording[*device] = clip;
  return clip;
}

void Microphone::End(std::string_view deviceName) {
  if (const std::optional<std::string> device = Resolve(deviceName)) Mic().recording.erase(*device);
}

bool Microphone::IsRecording(std::string_view deviceName) {
  const std::optional<std::string> device = Resolve(deviceName);
  return device && Mic().recording.count(*device) > 0;
}

int Microphone::GetPosition(std::string_view deviceName) {
  (void)deviceName;
  return 0;
}

bool Microphone::HasPermission() { return Mic().permission; }
void Microphone::SetPermission(bool granted) { Mic().permission = granted; }
void Microphone::RequestPermission(const std::function<void(bool granted)>& answer) {
  // The answer arrives before this returns, so the caller must be ready for it. Asking does not
  // change the permission.
  if (answer) answer(Mic().permission);
}

void Microphone::ResetForTests() { Mic() = MicState{}; }

}  // namespace lv::engine
