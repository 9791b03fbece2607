/*
 * Pins how audio sources, the global listener, the mixer and the microphone behave when time moves
 * only by explicit ticks. A test gets a stopped source, starts it, advances the frame loop by a
 * chosen number of seconds and compares the playback position with the sum of those steps. Sources
 * belong to objects in the scene, but listener and microphone state is static and shared by all
 * tests.
 */
#include "engine/audio.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

class AudioTest : public test::SceneFixture {
 protected:
  // The static state is reset on both sides, so a test neither inherits a paused listener or
  // refused permission nor passes one on.
  AudioTest() {
    AudioListener::ResetForTests();
    Microphone::ResetForTests();
  }
  ~AudioTest() override {
    AudioListener::ResetForTests();
    Microphone::ResetForTests();
  }

  // Returns a source that waits for the test's own Play(). Inside this method the parameter `loop`
  // hides the frame loop that the tests reach under the same name.
  AudioSource* Source(float clipLength, bool loop = false) {
    auto* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Create("bgm_town", clipLength);
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioTest, SourcePlaysAndStopsAtTheClipEnd) {
  AudioSource* s = Source(2);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Three steps of 0.5 s give 1.5 s, and 66150 samples / 1.5 s means a created clip runs at 44100
  // samples per second.
  for (int i = 0; i < 3; ++i) Tick(0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 1.5f);
  EXPECT_EQ(s->timeSamples(), 66150);
  // The fourth step reaches exactly 2.0 s: a position equal to the length already counts as the
  // end, and the time goes back to 0.
  Tick(0.5);
  EXPECT_FALSE(s->isPlaying());  // the clip's end
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  EXPECT_EQ(s->clip->name, "bgm_town");  // the clip stays
}

TEST_F(AudioTest, PlayedDuringAFrameRunsFromTheNextFrame) {
  AudioSource* s = Source(1);
  Tick();  // the source's Start
  // Play() is called from inside the second frame, whose 0.5 s must not count. The lambda refers
  // to the local `s`, so it is disconnected before the test returns.
  auto h = loop.AddPhaseHandler(LoopPhase::EarlyUpdate, [&] {
    if (!s->isPlaying() && loop.FrameCount() == 2) s->Play();
  });
  Tick(0.5);
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  Tick(0.5);
  Tick(0.25);
  EXPECT_TRUE(s->isPlaying());  // 0.75 s of 1 s played
  Tick(0.25);
  EXPECT_FALSE(s->isPlaying());
  h.Disconnect();
}

TEST_F(AudioTest, LoopPitchPauseAndRealTime) {
  AudioSource* s = Source(1, true);
  s->SetPitch(2);
  s->Play();
  // 0.75 s at pitch 2 moves the position by 1.5 s; less the clip's one second, that leaves 0.5.
  Tick(0.75);  // 1.5 s of sound: wrapped
  EXPECT_NEAR(s->time(), 0.5f, 1e-5);
  EXPECT_TRUE(s->isPlaying());
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  Tick(0.5);
  EXPECT_NEAR(s->time(), 0.5f, 1e-5);
  s->UnPause();
  Time::SetTimeScale(0);  // sound goes on in real time
  // 0.1 s at pitch 2 adds 0.2 to the 0.5 kept over the pause, although the time scale is 0.
  Tick(0.1);
  EXPECT_NEAR(s->time(), 0.7f, 1e-5);
  Time::SetTimeScale(1);
  AudioListener::SetPause(true);
  Tick(0.1);
  EXPECT_NEAR(s->time(), 0.7f, 1e-5);
  AudioListener::SetPause(false);
  // Out-of-range values are clamped, not refused: volume 3 becomes 1 and pitch -9 becomes -3.
  s->SetVolume(3);
  EXPECT_FLOAT_EQ(s->volume(), 1.f);
  s->SetPitch(-9);
  EXPECT_FLOAT_EQ(s->pitch(), -3.f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
}

TEST_F(AudioTest, OneShotsAreRecordedWithoutTouchingTheSource) {
  test::LogCapture log;
  AudioSource* s = Source(1);
  auto click = AudioClip::Create("sfx_click", 0.2f);
  s->PlayOneShot(click, 0.5f);
  s->PlayOneShot(click);
  // A null clip is logged and leaves no entry, so three calls give two records.
  s->PlayOneShot(nullptr);
  ASSERT_EQ(s->oneShots().size(), 2u);
  EXPECT_EQ(s->oneShots()[0].clip->name, "sfx_click");
  EXPECT_FLOAT_EQ(s->oneShots()[0].volumeScale, 0.5f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->clip->name, "bgm_town");
  EXPECT_TRUE(log.Contains("PlayOneShot: the clip is null"));
}

TEST_F(AudioTest, PlayOnAwakeDelayAndDisable) {
  auto* go = GameObject::Create("Ambience");
  // The object is inactive while the source is set up, so the clip is in place before the enable
  // that plays it.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = AudioClip::Create("wind", 10);
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());  // played on enable
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  // Clears anything the second enable started, so the time measured below comes from PlayDelayed
  // alone.
  s->Stop();
  s->PlayDelayed(1);
  Tick(0.5);
  // 1.25 s have passed since the call; the delay takes 1 s, and the rest of the frame in which it
  // ends is played: 0.25 s.
  Tick(0.75);
  EXPECT_NEAR(s->time(), 0.25f, 1e-5);

  test::LogCapture log;
  s->clip = nullptr;
  s->Play();
  EXPECT_TRUE(log.Contains("has no clip to play"));
}

TEST_F(AudioTest, SpectrumIsSilentAndChecksItsSize) {
  test::LogCapture log;
  AudioSource* s = Source(1);
  std::array<float, 64> spectrum;
  // The fill value 7 tells a buffer written with silence from one left alone, as the refused
  // buffer of 100 must be.
  spectrum.fill(7);
  s->GetSpectrumData(spectrum, 0, FFTWindow::Rectangular);
  for (float v : spectrum) EXPECT_EQ(v, 0.f);
  std::vector<float> bad(100, 7);
  s->GetSpectrumData(bad, 0, FFTWindow::Rectangular);
  EXPECT_TRUE(log.Contains("power of two"));
  EXPECT_EQ(bad[0], 7.f);
}

TEST_F(AudioTest, MixerParametersInDecibels) {
  auto mixer = AudioMixer::Create("MainMixer", {{"bgmVol", 0}, {"sfxVol", 0}}, {"Master/BGM", "Master/SFX"});
  EXPECT_TRUE(mixer->SetFloat("bgmVol", -20));
  EXPECT_EQ(mixer->GetFloat("bgmVol"), -20.f);
  // Setting a parameter that is not exposed fails without creating it, so reading it still gives
  // no value.
  EXPECT_FALSE(mixer->SetFloat("voiceVol", -10));  // not exposed
  EXPECT_EQ(mixer->GetFloat("voiceVol"), std::nullopt);
  EXPECT_TRUE(mixer->ClearFloat("bgmVol"));
  EXPECT_EQ(mixer->GetFloat("bgmVol"), 0.f);
  const auto groups = mixer->FindMatchingGroups("Master");
  // Two paths were given, but their shared parent "Master" is a group of its own and comes first.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1]->name, "BGM");
  EXPECT_EQ(groups[1]->mixer.lock(), mixer);
  EXPECT_EQ(mixer->FindMatchingGroups("SFX").size(), 1u);

  EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibel(1), 0.f);
  EXPECT_NEAR(AudioMixer::LinearToDecibel(0.5f), -6.0206f, 1e-3);
  // 20 * log10(0.5) is -6.02, but 0 has no finite logarithm, so silence is pinned to -80 dB, and
  // -80 maps back to exactly 0.
  EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibel(0), -80.f);
  EXPECT_FLOAT_EQ(AudioMixer::DecibelToLinear(-80), 0.f);
  EXPECT_NEAR(AudioMixer::DecibelToLinear(-6.0206f), 0.5f, 1e-4);
}

TEST_F(AudioTest, Microphone) {
  test::LogCapture log;
  EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"Microphone"}));
  auto clip = Microphone::Start("", true, 10, 16000);
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 10.f);
  EXPECT_EQ(clip->frequency(), 16000);
  EXPECT_TRUE(Microphone::IsRecording("Microphone"));
  // An empty name stands for the default device, so both names report the one recording.
  EXPECT_TRUE(Microphone::IsRecording(""));
  Microphone::End("Microphone");
  EXPECT_FALSE(Microphone::IsRecording(""));
  EXPECT_EQ(Microphone::Start("Headset", false, 10, 16000), nullptr);
  EXPECT_TRUE(log.Contains("there is no microphone 'Headset'"));
  EXPECT_EQ(Microphone::Start("", false, 0, 16000), nullptr);
  Microphone::SetPermission(false);
  // Starts as true, so only a callback run before RequestPermission returns can turn it false.
  bool answered = true;
  Microphone::RequestPermission([&](bool granted) { answered = granted; });
  EXPECT_FALSE(answered);
  EXPECT_EQ(Microphone::Start("", false, 10, 16000), nullptr);
  Microphone::SetDevices({});
  EXPECT_EQ(Microphone::Start("", false, 10, 16000), nullptr);
}

}  // namespace
}  // namespace lv::engine
