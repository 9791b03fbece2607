// The sources sounding through SDL2_mixer on SDL's dummy driver: a voice per playing source, on the
// music's channels or the effects', at the source's gain through its mixer group and the
// listener, paused and stopped with it; voices that make way for newer ones; clips that cannot
// sound said in the log, the records playing on.
#include "engine/audio/sdl_audio_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

// A WAV file of a sine at 440 Hz: 16-bit mono samples at 11025 Hz.
std::shared_ptr<const std::string> SineWav(float seconds) {
  const int rate = 11025;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::string wav;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<char>(v & 0xff));
    wav.push_back(static_cast<char>(v >> 8));
  };
  wav += "RIFF";
  put32(36 + frames * 2);
  wav += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  wav += "data";
  put32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
  }
  return std::make_shared<const std::string>(std::move(wav));
}

class SdlAudioOutputTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioListener::ResetForTests();
    SdlAudioOutput::Options options;
    options.effectChannels = 2;
    std::string error;
    output = SdlAudioOutput::Open(options, &error);
    ASSERT_TRUE(output) << error;
    AudioOutput::SetCurrent(output);
    mixer = AudioMixer::Create("Main", {{"bgmVol", 0}, {"sfxVol", 0}}, {"Master/BGM", "Master/SFX"},
                               {{"Master/BGM", "bgmVol"}, {"Master/SFX", "sfxVol"}});
  }
  void TearDown() override {
    AudioOutput::SetCurrent(nullptr);
    output.reset();
    AudioListener::ResetForTests();
  }

  AudioSource* Source(const std::string& group, std::shared_ptr<const std::string> sound, float seconds = 5) {
    auto* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Create("tune", seconds, 1, 11025);
    s->clip->sound = std::move(sound);
    s->outputAudioMixerGroup = mixer->FindMatchingGroups(group).front();
    return s;
  }
  std::shared_ptr<SdlAudioOutput> output;
  std::shared_ptr<AudioMixer> mixer;
};

// Passes through to the device, keeping the last voice started: a source keeps its voice to itself.
class RecordingOutput : public AudioOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<SdlAudioOutput> inner) : inner_(std::move(inner)) {}
  Voice Play(const AudioClip& clip, bool loop, float gain, std::string_view group) override {
    last = inner_->Play(clip, loop, gain, group);
    return last;
  }
  void Stop(Voice voice) override { inner_->Stop(voice); }
  void Pause(Voice voice, bool paused) override { inner_->Pause(voice, paused); }
  void SetGain(Voice voice, float gain) override { inner_->SetGain(voice, gain); }
  bool IsSounding(Voice voice) const override { return inner_->IsSounding(voice); }
  void PauseAll(bool paused) override { inner_->PauseAll(paused); }
  Voice last = 0;

 private:
  std::shared_ptr<SdlAudioOutput> inner_;
};

class SdlAudioVoicesTest : public SdlAudioOutputTest {
 protected:
  void SetUp() override {
    SdlAudioOutputTest::SetUp();
    recording = std::make_shared<RecordingOutput>(output);
    AudioOutput::SetCurrent(recording);
  }
  AudioOutput::Voice Play(AudioSource* s) {
    recording->last = 0;
    s->Play();
    return recording->last;
  }
  SdlAudioOutput::VoiceState StateOf(AudioOutput::Voice v) const {
    SdlAudioOutput::VoiceState state;
    EXPECT_TRUE(output->Describe(v, &state)) << "the voice has ended";
    return state;
  }
  std::shared_ptr<RecordingOutput> recording;
};

TEST_F(SdlAudioVoicesTest, PlaysThroughTheDummyDriverOnTheGroupsChannels) {
  EXPECT_EQ(output->driver(), "dummy");
  AudioSource* music = Source("BGM", SineWav(2));
  AudioSource* effect = Source("SFX", SineWav(2));
  const AudioOutput::Voice m = Play(music);
  const AudioOutput::Voice e = Play(effect);
  ASSERT_NE(m, 0);
  ASSERT_NE(e, 0);
  EXPECT_TRUE(music->hasVoice());
  EXPECT_TRUE(StateOf(m).music);
  EXPECT_FALSE(StateOf(e).music);
  EXPECT_EQ(StateOf(m).volume, 128);
  effect->Stop();
  EXPECT_FALSE(output->IsSounding(e));
  EXPECT_FALSE(effect->hasVoice());
  EXPECT_TRUE(output->IsSounding(m));
  GameObject::DestroyImmediate(music->gameObject());
  EXPECT_FALSE(output->IsSounding(m));  // a source destroyed while playing is silenced
}

// The source's gain: its volume, the mixer group's volume (and the groups' above it), the
// listener's volume; muted, nothing.
struct GainCase {
  const char* name;
  float volume;
  float sfxDecibel;
  float listener;
  bool mute;
  int mixVolume;  // of 128
};

class SdlAudioGainTest : public SdlAudioVoicesTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(SdlAudioGainTest, FollowsVolumeMixerListenerAndMute) {
  const GainCase& c = GetParam();
  AudioSource* s = Source("SFX", SineWav(2));
  const AudioOutput::Voice v = Play(s);
  ASSERT_NE(v, 0);
  s->SetVolume(c.volume);
  mixer->SetFloat("sfxVol", c.sfxDecibel);
  mixer->SetFloat("bgmVol", -80);  // another group's volume does not reach it
  AudioListener::SetVolume(c.listener);
  s->mute = c.mute;
  Tick(0.01);
  EXPECT_EQ(StateOf(v).volume, c.mixVolume);
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlAudioGainTest,
                         ::testing::Values(GainCase{"Full", 1, 0, 1, false, 128},
                                           GainCase{"HalfVolume", 0.5f, 0, 1, false, 64},
                                           GainCase{"GroupAtMinus6dB", 1, -6.0206f, 1, false, 64},
                                           GainCase{"GroupAtTheFloor", 1, -80, 1, false, 0},
                                           GainCase{"ListenerQuarter", 1, 0, 0.25f, false, 32},
                                           GainCase{"AllThree", 0.5f, -6.0206f, 0.5f, false, 16},
                                           GainCase{"Muted", 1, 0, 1, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlAudioVoicesTest, PausesWithTheSourceAndTheListener) {
  AudioSource* a = Source("SFX", SineWav(2));
  AudioSource* b = Source("BGM", SineWav(2));
  const AudioOutput::Voice va = Play(a);
  const AudioOutput::Voice vb = Play(b);
  a->Pause();
  EXPECT_TRUE(StateOf(va).paused);
  EXPECT_FALSE(StateOf(vb).paused);
  AudioListener::SetPause(true);
  EXPECT_TRUE(StateOf(vb).paused);
  AudioListener::SetPause(false);
  EXPECT_FALSE(StateOf(vb).paused);
  EXPECT_TRUE(StateOf(va).paused);  // paused by itself, it stays so
  a->UnPause();
  EXPECT_FALSE(StateOf(va).paused);
}

TEST_F(SdlAudioVoicesTest, TheOldestEffectMakesWayAndItsStopLeavesTheNewOne) {
  // Two effect channels: the third effect takes the first one's.
  AudioSource* first = Source("SFX", SineWav(2));
  AudioSource* second = Source("SFX", SineWav(2));
  AudioSource* third = Source("SFX", SineWav(2));
  const AudioOutput::Voice v1 = Play(first);
  const AudioOutput::Voice v2 = Play(second);
  const AudioOutput::Voice v3 = Play(third);
  EXPECT_FALSE(output->IsSounding(v1));
  EXPECT_TRUE(output->IsSounding(v2));
  EXPECT_TRUE(output->IsSounding(v3));
  first->Stop();  // its voice is gone: the channel's new sound plays on
  EXPECT_TRUE(output->IsSounding(v3));
  // The music's channels are the music's alone.
  AudioSource* music = Source("BGM", SineWav(2));
  EXPECT_TRUE(StateOf(Play(music)).music);
  EXPECT_TRUE(output->IsSounding(v2));
  EXPECT_TRUE(output->IsSounding(v3));
}

TEST_F(SdlAudioVoicesTest, ALoopSetAfterThePlaySoundsOn) {
  // The sound manager starts a source and then sets it looping: the voice, started once, ends
  // after one pass and the source starts it again.
  AudioSource* s = Source("BGM", SineWav(0.05f), 0.05f);
  const AudioOutput::Voice first = Play(s);
  s->loop = true;
  ASSERT_NE(first, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output->IsSounding(first) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(output->IsSounding(first));
  recording->last = 0;
  Tick(0.01);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NE(recording->last, 0);
  EXPECT_TRUE(output->IsSounding(recording->last));
}

// Clips that cannot sound: one line each in the log, once, and the source's record plays on.
struct SilentCase {
  const char* name;
  std::shared_ptr<const std::string> sound;
  const char* line;
};

class SdlAudioSilentTest : public SdlAudioVoicesTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SdlAudioSilentTest, SaysSoOnceAndTheRecordPlays) {
  test::LogCapture log;
  AudioSource* s = Source("SFX", GetParam().sound);
  EXPECT_EQ(Play(s), 0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(s->hasVoice());
  s->PlayOneShot(s->clip);
  s->Play();
  EXPECT_EQ(log.Count(GetParam().line), 1);
  Tick(0.5);
  EXPECT_TRUE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlAudioSilentTest,
    ::testing::Values(SilentCase{"NoSound", nullptr, "The clip \"tune\" has no sound; it plays silent."},
                      SilentCase{"Empty", std::make_shared<const std::string>(),
                                 "The clip \"tune\" has no sound; it plays silent."},
                      SilentCase{"NotASoundFile", std::make_shared<const std::string>("OggS but not really"),
                                 "The sound of the clip \"tune\" does not decode: "},
                      SilentCase{"CutShort", std::make_shared<const std::string>(SineWav(1)->substr(0, 30)),
                                 "The sound of the clip \"tune\" does not decode: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlAudioOutputTest, OpensOneDeviceAtATime) {
  std::string error;
  EXPECT_FALSE(SdlAudioOutput::Open({}, &error));
  EXPECT_EQ(error, "the sound device is open already");
  output.reset();
  AudioOutput::SetCurrent(nullptr);
  EXPECT_TRUE(SdlAudioOutput::Open({}, &error)) << error;
}

}  // namespace
}  // namespace lv::engine
