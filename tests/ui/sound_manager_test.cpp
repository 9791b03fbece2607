// The sound manager on the engine's audio records, the world's audio content and the virtual
// clock: the music's cross-fades and stops, effects returned to their pool, looping effects by
// name, pausing, and the volumes in the mixer.
#include "ui/sound/sound_manager.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "data/sfx_data.hpp"
#include "engine/application.hpp"
#include "engine/audio_output.hpp"
#include "engine/transform.hpp"
#include "player/local_save_manager.hpp"
#include "player/setting_store.hpp"
#include "services/content/assets.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "ui/sound/auto_destroy_audio_source.hpp"
#include "ui/sound/sound_components.hpp"
#include "content/addressable_helper.hpp"

namespace Lumaville {
namespace {

using lv::engine::AudioSource;

class SoundManagerTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    Download("g_Audio");
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    SoundManager::RegisterAudioPrefabs();
    sound = SoundManager::Instance();
  }
  void TearDown() override {
    // The save store was opened on the data folder of the fixture, so it is closed before the base
    // class tears down.
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }

  // The sources under the sound manager playing the clip of that name.
  std::vector<AudioSource*> Playing(const std::string& clipName) const {
    std::vector<AudioSource*> out;
    for (AudioSource* source : sound->gameObject()->GetComponentsInChildren<AudioSource>()) {
      // A source without a clip is skipped before its name is read; idle sources of the pools are
      // children too.
      if (source->isPlaying() && source->clip && source->clip->name == clipName) out.push_back(source);
    }
    return out;
  }
  AudioSource* OnlyPlaying(const std::string& clipName) const {
    auto sources = Playing(clipName);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. On
    // failure the caller gets the first source or null and checks it.
    EXPECT_EQ(sources.size(), 1u) << clipName;
    return sources.empty() ? nullptr : sources.front();
  }
  // The number of sources waiting in a pool; one in use is not counted, so a missing return shows
  // as a lower number.
  static std::int32_t Idle(std::string_view pool) { return Pooling::Instance()->IdleCount(std::string(pool)); }

  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, TheFirstMusicFadesInFromSilenceAndTheNextCrossFades) {
  sound->PlayBGM("map_town01");
  EXPECT_EQ(Idle(SoundManager::BgmPoolName), SoundManager::BgmPoolSize - 1) << "the pools were built at first use";
  EXPECT_EQ(Idle(SoundManager::SfxPoolName), SoundManager::SfxPoolSize);
  AudioSource* town = OnlyPlaying("map_town01");
  ASSERT_NE(town, nullptr);
  EXPECT_TRUE(town->loop);
  EXPECT_EQ(town->volume(), 0.f);
  EXPECT_EQ(town->outputAudioMixerGroup->name, "BGM");
  EXPECT_EQ(sound->CurrentBgm(), nullptr) << "the music becomes current when its fade ends";

  // Half of the 2 second fade gives volume 0.5, and the second half brings it to 1.
  Tick(1.0);
  EXPECT_FLOAT_EQ(town->volume(), 0.5f);
  Tick(1.0);
  EXPECT_FLOAT_EQ(town->volume(), 1.f);
  EXPECT_EQ(sound->CurrentBgm(), town);
  EXPECT_FALSE(sound->IsCrossFading());

  sound->PlayBGM("map_town02");
  AudioSource* next = OnlyPlaying("map_town02");
  ASSERT_NE(next, nullptr);
  Tick(0.5);
  // After 0.5 of 2 seconds a quarter of the cross-fade is done: the old music is at 1 - 0.25 =
  // 0.75 and the new one at 0.25. The old one counts as current until the end.
  EXPECT_FLOAT_EQ(town->volume(), 0.75f);
  EXPECT_FLOAT_EQ(next->volume(), 0.25f);
  EXPECT_EQ(sound->CurrentBgm(), town);
  Tick(1.5);
  EXPECT_EQ(sound->CurrentBgm(), next);
  EXPECT_FALSE(town->isPlaying());
  EXPECT_FALSE(town->gameObject()->activeSelf()) << "the old music went back to its pool";
  // The pool holds two music sources, just enough for a cross-fade. One is playing, so one is
  // idle.
  EXPECT_EQ(Idle(SoundManager::BgmPoolName), 1);
}

TEST_F(SoundManagerTest, TheCurrentMusicAskedForAgainPlaysOnUndisturbed) {
  ASSERT_TRUE(sound->TryPlayBGM("map_town01"));
  // Longer than the fade, so the music is current and its play position has moved on, which a
  // restart would reset.
  Tick(2.5);
  AudioSource* town = sound->CurrentBgm();
  ASSERT_NE(town, nullptr);
  const float position = town->time();
  ASSERT_GT(position, 0.f);

  sound->PlayBGM("map_town01");
  EXPECT_TRUE(sound->TryPlayBGM("map_town01")) << "the music is there, and it is already playing";
  EXPECT_FALSE(sound->IsCrossFading());
  Tick(1.0);
  EXPECT_EQ(sound->CurrentBgm(), town);
  EXPECT_EQ(Playing("map_town01").size(), 1u);
  EXPECT_GT(town->time(), position) << "not restarted";
  EXPECT_FLOAT_EQ(town->volume(), 1.f);

  lv::test::LogCapture log;
  EXPECT_FALSE(sound->TryPlayBGM(""));
  EXPECT_FALSE(sound->TryPlayBGM("no_such_music"));
  // The logged path shows how the name is completed with the music folder and the extension.
  EXPECT_TRUE(log.Contains("LoadAssetSyncWithExtension Assets/QvResources/Audio/bgm/no_such_music.mp3"));
  sound->PlayBGM("no_such_music");
  EXPECT_EQ(sound->CurrentBgm(), town) << "a music that does not load changes nothing";
  EXPECT_FALSE(sound->IsCrossFading());
}

TEST_F(SoundManagerTest, StopsFadeTheOutgoingMusicOnlyAndAForcedStopWaitsForTheCrossFade) {
  sound->PlayBGM("map_town01");
  Tick(2.0);
  AudioSource* town = sound->CurrentBgm();
  ASSERT_NE(town, nullptr);
  sound->PlayBGM("map_onsen01");
  AudioSource* onsen = OnlyPlaying("map_onsen01");
  Tick(1.0);
  // Stopped half way through a cross-fade, when the old music is at 0.5. The current music is
  // cleared at once, yet the incoming one keeps fading in and takes that place when it is done.
  sound->StopBGM();
  EXPECT_EQ(sound->CurrentBgm(), nullptr);
  EXPECT_EQ(sound->currentBgmClip(), nullptr);
  Tick(1.0);
  EXPECT_EQ(sound->CurrentBgm(), onsen) << "the incoming music completed its fade-in";
  EXPECT_FLOAT_EQ(onsen->volume(), 1.f);
  EXPECT_TRUE(town->isPlaying()) << "the outgoing music is still fading out";
  // The stop fades over 3 seconds, starting from the volume reached. One second later a third is
  // gone: 0.5 * (1 - 1/3) = 0.333.
  EXPECT_NEAR(town->volume(), 0.5f * (1.f - 1.f / 3.f), 1e-5f);
  Tick(2.0);
  EXPECT_FALSE(town->isPlaying());
  Tick();
  EXPECT_FALSE(town->gameObject()->activeSelf()) << "the faded music returned by itself";

  // The title needs the second music source, which is free again only because the faded town music
  // has returned.
  sound->PlayBGM("title");
  AudioSource* title = OnlyPlaying("title");
  Tick(1.0);
  // The forced stop comes 1 second into the 2 second fade. Both musics run on to its end and then
  // stop together.
  sound->ForceStopBgm();
  EXPECT_TRUE(title->isPlaying()) << "the forced stop waits for the cross-fade";
  Tick(1.0);
  Tick();
  EXPECT_FALSE(title->isPlaying());
  EXPECT_FALSE(onsen->isPlaying());
  EXPECT_EQ(sound->CurrentBgm(), nullptr);
  EXPECT_EQ(sound->currentBgmClip(), nullptr);
  Tick();
  // A count of 3 would mean a source returned twice or an extra one built; a count of 1 would mean
  // one was lost.
  EXPECT_EQ(Idle(SoundManager::BgmPoolName), 2) << "every music source is back, once each: the two of the pool";
}

TEST_F(SoundManagerTest, OneShotEffectsOverlapAndReturnToTheirPoolWhenDone) {
  const std::string confirm = SfxData::GetSfxName(SfxEnum::confirm);
  // One call more than the pool holds, 20 + 1 = 21, so the last has to build a new source instead
  // of cutting off a playing one.
  for (int i = 0; i < SoundManager::SfxPoolSize + 1; ++i) sound->PlayOneShotSFX(confirm);
  EXPECT_EQ(Playing(confirm).size(), 21u) << "each call has its own source";
  EXPECT_EQ(Idle(SoundManager::SfxPoolName), 0);
  EXPECT_EQ(Playing(confirm).front()->outputAudioMixerGroup->name, "SFX");

  Tick(1.0);  // the clip lasts 0.4 s
  Tick();
  EXPECT_TRUE(Playing(confirm).empty());
  EXPECT_EQ(Idle(SoundManager::SfxPoolName), 21) << "one extra source was built and kept";

  lv::test::LogCapture log;
  // A missing clip still gives a source, not null, so callers may use the result without a check;
  // it just plays nothing.
  AudioSource* missing = sound->PlaySFX("no_such_effect", false);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->isPlaying());
  Tick();
  EXPECT_EQ(Idle(SoundManager::SfxPoolName), 21) << "a source that plays nothing returns in the next frame";
}

TEST_F(SoundManagerTest, LoopingEffectsAreKeptByNameUntilStopped) {
  sound->PlayLoopSFX("searching");
  sound->PlayLoopSFX("searching");
  EXPECT_EQ(Playing("searching").size(), 1u) << "one looping source per name";
  // Far longer than a single pass of an effect, so a source that did not loop would have ended and
  // gone back.
  Tick(30.0);
  ASSERT_EQ(Playing("searching").size(), 1u);
  EXPECT_TRUE(sound->IsLoopSFXPlaying("searching"));

  // Stopping a name that was never started must not touch the loops of other names.
  sound->StopLoopSFX("never_started");
  EXPECT_TRUE(sound->IsLoopSFXPlaying("searching"));
  sound->StopLoopSFX("searching");
  EXPECT_FALSE(sound->IsLoopSFXPlaying("searching"));
  Tick();
  EXPECT_EQ(Idle(SoundManager::SfxPoolName), SoundManager::SfxPoolSize);

  sound->PlayLoopSFX("no_such_loop");
  EXPECT_FALSE(sound->IsLoopSFXPlaying("no_such_loop")) << "a loop that plays nothing is not kept";
  // The silent source goes back to the pool here and may be handed out again for the next effect.
  // Were its name still kept, stopping that name would silence the new user.
  Tick();
  sound->PlayOneShotSFX("confirm");
  sound->StopLoopSFX("no_such_loop");
  EXPECT_EQ(Playing("confirm").size(), 1u) << "stopping it cannot reach the source's next user";
}

TEST_F(SoundManagerTest, APausedApplicationKeepsItsMusicOutOfThePool) {
  sound->PlayBGM("map_town01");
  Tick(2.0);
  AudioSource* town = sound->CurrentBgm();
  ASSERT_NE(town, nullptr);
  lv::engine::Application::SendPause(true);
  // A paused source reports that it is not playing, just like one that has ended. The pause flag
  // is what keeps it from being returned to the pool.
  EXPECT_FALSE(town->isPlaying());
  EXPECT_TRUE(town->GetComponent<AutoDestroyAudioSource>()->pause());
  // Several seconds pass while paused, and the source must still be active and current after them.
  Tick(5.0);
  EXPECT_TRUE(town->gameObject()->activeSelf());
  EXPECT_EQ(sound->CurrentBgm(), town);
  lv::engine::Application::SendPause(false);
  EXPECT_TRUE(town->isPlaying());
  // One more frame after resuming makes sure that no late return takes the music away.
  Tick();
  EXPECT_EQ(sound->CurrentBgm(), town);
}

TEST_F(SoundManagerTest, VolumesReachTheMixerInDecibelsWithAFloor) {
  struct Case {
    float ratio;
    float decibels;
  };
  // The level is 20 * log10(ratio): 0.5 gives -6.02, 0.1 gives -20 and 0.0001 gives -80. Zero has
  // no logarithm, so it is held at the same -80.
  const Case cases[] = {{1.f, 0.f}, {0.5f, -6.0206f}, {0.1f, -20.f}, {0.0001f, -80.f}, {0.f, -80.f}};
  for (const Case& c : cases) {
    sound->SetBgmVolume(c.ratio);
    sound->SetSfxVolume(c.ratio);
    ASSERT_NE(sound->mainMixer(), nullptr);
    EXPECT_NEAR(*sound->mainMixer()->GetFloat("bgmVol"), c.decibels, 1e-3f) << c.ratio;
    EXPECT_NEAR(*sound->mainMixer()->GetFloat("sfxVol"), c.decibels, 1e-3f) << c.ratio;
  }
  EXPECT_NEAR(SoundManager::GetVolumeRatio(SoundManager::GetRawVolume(0.25f)), 0.25f, 1e-6f);

  // Stored volumes run on a scale of 10000, so 2500 is the ratio 0.25.
  SettingStore::Data().bgmVol = 2500;
  EXPECT_FLOAT_EQ(sound->GetBgmVolumeRatio(), 0.25f);
  // The loop above last set the effects' volume to 0, yet 5000 is reported: setting the mixer does
  // not change the value this getter gives.
  EXPECT_FLOAT_EQ(sound->GetSfxVolume(), 5000.f);
}

// An audio output that keeps what it was asked to sound.
class KeptVoices final : public lv::engine::AudioOutput {
 public:
  // What is known of one voice. An entry stays after the voice has stopped, so tests can still
  // read its last gain.
  struct Kept {
    std::string clip;
    std::string group;
    bool loop = false;
    float gain = 0;
    bool paused = false;
    bool sounding = true;
  };
  Voice Play(const lv::engine::AudioClip& clip, bool loop, float gain, std::string_view group) override {
    voices.push_back(Kept{clip.name, std::string(group), loop, gain});
    // Voices are numbered from 1, the size after adding, so 0 is never handed out; the other
    // methods subtract 1 to find the entry.
    return static_cast<Voice>(voices.size());
  }
  void Stop(Voice voice) override { At(voice).sounding = false; }
  void Pause(Voice voice, bool paused) override { At(voice).paused = paused; }
  void SetGain(Voice voice, float gain) override { At(voice).gain = gain; }
  // The checked access throws for a number that was never given out, so a wrong voice fails the
  // test instead of reading other memory.
  bool IsSounding(Voice voice) const override { return voices.at(static_cast<std::size_t>(voice - 1)).sounding; }
  // Pausing everything at once is ignored, so the pause seen in the test has to arrive for the
  // single voice.
  void PauseAll(bool) override {}
  Kept& At(Voice voice) { return voices.at(static_cast<std::size_t>(voice - 1)); }
  // The voice of the clip that sounds; null for none.
  const Kept* Sounding(const std::string& clip) const {
    // Clips do not end by themselves here: a voice counts as sounding until the engine calls Stop
    // for it.
    for (const Kept& k : voices) {
      if (k.clip == clip && k.sounding) return &k;
    }
    return nullptr;
  }
  // Adding at the end of a deque leaves references to its elements valid, so tests can hold a
  // pointer to one voice while others start.
  std::deque<Kept> voices;  // kept in place as more come
};

TEST_F(SoundManagerTest, WhatSoundsFollowsTheFadesTheVolumesAndThePause) {
  auto output = std::make_shared<KeptVoices>();
  // The output is global, so it is taken away again at the end of the test.
  lv::engine::AudioOutput::SetCurrent(output);
  sound->SetBgmVolume(0.5f);
  sound->SetSfxVolume(1);
  sound->PlayBGM("map_town01");
  Tick(1.0);
  const KeptVoices::Kept* town = output->Sounding("map_town01");
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->group, "BGM");
  EXPECT_NEAR(town->gain, 0.5f * 0.5f, 1e-3f) << "half way into its fade, at half the music's volume";
  Tick(1.0);
  EXPECT_NEAR(town->gain, 0.5f, 1e-3f);

  sound->PlayOneShotSFX("confirm");
  const KeptVoices::Kept* confirm = output->Sounding("confirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->group, "SFX");
  EXPECT_NEAR(confirm->gain, 1.f, 1e-3f);
  sound->SetSfxVolume(0);  // the settings' slider at its floor
  // The new volume reaches a playing voice with the next frame.
  Tick();
  // Exactly 0, although the mixer's floor of -80 decibels alone would leave a gain of 0.0001.
  EXPECT_EQ(confirm->gain, 0.f);
  EXPECT_NEAR(town->gain, 0.5f, 1e-3f) << "the music's volume is its own";

  lv::engine::Application::SendPause(true);
  EXPECT_TRUE(town->paused);
  lv::engine::Application::SendPause(false);
  EXPECT_FALSE(town->paused);
  // No cross-fade is running, so the forced stop does not wait and one frame is enough.
  sound->ForceStopBgm();
  Tick();
  EXPECT_EQ(output->Sounding("map_town01"), nullptr);
  Tick(2.0);
  // The output never ends a voice itself, so this shows that the engine stopped it when the clip
  // ran out.
  EXPECT_EQ(output->Sounding("confirm"), nullptr) << "the effect ended with its clip";
  lv::engine::AudioOutput::SetCurrent(nullptr);
}

TEST_F(SoundManagerTest, ARestartFadesTheMusicOutAndTheNextPlayLoadsAgain) {
  sound->PlayBGM("map_town01");
  Tick(2.0);
  AudioSource* town = sound->CurrentBgm();
  // The mixer and the clip are dropped at once, while the source fades on its own for 0.5 seconds:
  // after 0.25 it is at half volume.
  sound->ClearModule();
  EXPECT_EQ(sound->mainMixer(), nullptr);
  EXPECT_EQ(sound->currentBgmClip(), nullptr);
  Tick(0.25);
  EXPECT_NEAR(town->volume(), 0.5f, 1e-5f);
  Tick(0.25);
  EXPECT_FALSE(town->isPlaying());

  // The name equals that of the last music, but the restart has cleared the current clip, so it is
  // not taken as already playing; the mixer is loaded again with it.
  sound->PlayBGM("map_town01");
  EXPECT_NE(sound->mainMixer(), nullptr);
  EXPECT_EQ(Playing("map_town01").size(), 1u) << "the same music starts again after the restart";
  Tick();
  // Two sources, one of them playing, leave 1 idle. Filling the pool again would have left more.
  EXPECT_EQ(Idle(SoundManager::BgmPoolName), 1) << "the pools are filled once, not again at every restart";
}

TEST_F(SoundManagerTest, ScreensDeclareTheirMusicAndEffectsThroughComponents) {
  lv::engine::GameObject* screen = lv::engine::GameObject::Create("screen");
  // Effects play when their component is enabled, so the object stays inactive until names and
  // flags are set.
  screen->SetActive(false);
  auto* music = screen->AddComponent<PlayBGM>();
  music->soundName = "map_onsen01";
  music->playOnStart = true;
  music->stopOnDestroy = true;
  auto* loop = screen->AddComponent<PlaySFX>();
  loop->soundName = "searching";
  loop->loop = true;
  auto* once = screen->AddComponent<PlaySFX>();
  once->soundName = "openMenu";

  screen->SetActive(true);
  EXPECT_TRUE(sound->IsLoopSFXPlaying("searching")) << "an effect plays when its component is enabled";
  EXPECT_EQ(Playing("openMenu").size(), 1u);
  // The music waits for Start, which needs a frame; the tick after it covers the 2 second fade.
  Tick();
  Tick(2.0);
  ASSERT_NE(sound->CurrentBgm(), nullptr) << "the music started with the screen";
  EXPECT_EQ(sound->CurrentBgm()->clip->name, "map_onsen01");

  EXPECT_TRUE(Playing("openMenu").empty()) << "the one-shot has ended";
  screen->SetActive(false);
  EXPECT_FALSE(sound->IsLoopSFXPlaying("searching")) << "the looping effect stops with the component";
  screen->SetActive(true);
  EXPECT_TRUE(sound->IsLoopSFXPlaying("searching"));
  EXPECT_EQ(Playing("openMenu").size(), 1u) << "the one-shot plays again at every enabling";

  // Kept in a variable because the manager forgets the music as soon as the screen is gone, while
  // the source still has its fade to finish.
  AudioSource* onsen = sound->CurrentBgm();
  // The destruction takes effect with the next tick, which is when the music and the loop are told
  // to stop.
  lv::engine::Object::Destroy(screen);
  Tick();
  EXPECT_EQ(sound->CurrentBgm(), nullptr) << "the music fades out with the screen";
  EXPECT_FALSE(sound->IsLoopSFXPlaying("searching"));
  Tick(3.0);
  EXPECT_FALSE(onsen->isPlaying());
}

TEST_F(SoundManagerTest, TheWorldHoldsEveryClipTheEffectTableNames) {
  for (std::int32_t i = 0; i < SfxData::Count; ++i) {
    const std::string name = SfxData::GetSfxName(static_cast<SfxEnum>(i));
    // Uses the manager's own folder and extension, so a clip found here is found under the same
    // path when the effect is played.
    auto clip = ResourcesHelper::LoadWithExtension<lv::services::content::AudioClipAsset>(
        std::string(SoundManager::SfxClipFolder) + name, SoundManager::ClipExtension);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->clip()->length(), 0.f) << name;
  }
}

}  // namespace
}  // namespace Lumaville
