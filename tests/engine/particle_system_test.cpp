/*
 * Drives particle systems through their life with hand-fed time and checks counts, clocks and
 * states along the way. Make builds a configured system, the tests play, pause or stop it, and
 * Tick moves the scene forward. A rate of 10 per second lets the expected counts be worked out
 * from lifetime and time passed. The last test leaves time aside and covers the sprite list and
 * copying by Instantiate.
 */
#include "engine/particle_system.hpp"

#include <gtest/gtest.h>

#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

class ParticleSystemTest : public test::SceneFixture {
 protected:
  // The object stays inactive while the fields are filled in, so a playOnAwake effect starts at
  // SetActive(true) with its final settings.
  ParticleSystem* Make(bool loop, float duration = 1, float lifetime = 0.5f, bool playOnAwake = false) {
    auto* go = GameObject::Create("Effect");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = loop;
    ps->main.duration = duration;
    ps->main.startLifetime = lifetime;
    ps->main.playOnAwake = playOnAwake;
    ps->emission.rateOverTime = 10;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, OneShotEffectPlaysItsDurationThenItsParticlesDie) {
  ParticleSystem* ps = Make(false, 1, 0.5f);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Tick(0.25);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 2);  // 10 per second for 0.25 s
  EXPECT_FLOAT_EQ(ps->time(), 0.25f);
  Tick(0.5);
  EXPECT_EQ(ps->particleCount(), 5);  // particles of the last 0.5 s
  Tick(0.5);
  EXPECT_FALSE(ps->isEmitting());  // past its duration
  EXPECT_TRUE(ps->isPlaying());    // its last particles still live
  // 1.25 s have passed, but a one-shot's clock is held at its duration of 1 while particles
  // remain; the stop below puts it back to 0.
  EXPECT_FLOAT_EQ(ps->time(), 1.f);
  EXPECT_EQ(ps->particleCount(), 2);
  Tick(0.25);
  EXPECT_TRUE(ps->isStopped());  // 1 s of emission + 0.5 s of life
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->time(), 0.f);
}

TEST_F(ParticleSystemTest, LoopingEffectStopsAndClears) {
  ParticleSystem* ps = Make(true, 1, 2);
  ps->Play();
  Tick(2.5);
  EXPECT_TRUE(ps->isEmitting());
  // The clock wraps at the duration: 2.5 s less two loops of 1 s leaves 0.5. The count levels off
  // at 10 per second times 2 s of life, which is 20.
  EXPECT_NEAR(ps->time(), 0.5f, 1e-5);
  EXPECT_EQ(ps->particleCount(), 20);
  ps->Stop();  // stops emitting; the particles die out
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  Tick(1);
  EXPECT_EQ(ps->particleCount(), 10);
  Tick(1);
  EXPECT_TRUE(ps->isStopped());

  ps->Play();
  Tick(0.5);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, PauseSimulateAndEmit) {
  ParticleSystem* ps = Make(true, 1, 1);
  ps->Play();
  Tick(0.5);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  Tick(0.5);
  EXPECT_FLOAT_EQ(ps->totalTime(), 0.5f);
  ps->Play();  // resumes
  Tick(0.25);
  EXPECT_FLOAT_EQ(ps->totalTime(), 0.75f);
  // Simulate counts from a fresh start, not from the 0.75 s already played, and leaves the system
  // paused.
  ps->Simulate(3);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FLOAT_EQ(ps->totalTime(), 3.f);

  ParticleSystem* burst = Make(false, 1, 1);
  burst->emission.enabled = false;
  // Emit starts playback without a call to Play. All 30 particles share one age, so they are gone
  // together after 1 s.
  burst->Emit(30);
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 30);
  Tick(0.5);
  EXPECT_EQ(burst->particleCount(), 30);
  Tick(0.5);
  EXPECT_TRUE(burst->isStopped());
}

TEST_F(ParticleSystemTest, PlayOnActivationAndChildren) {
  ParticleSystem* ps = Make(true, 1, 1, true);
  EXPECT_TRUE(ps->isPlaying());  // played when its object was activated
  auto* child = GameObject::Create("Sparks", ps->transform())->AddComponent<ParticleSystem>();
  child->main.playOnAwake = false;
  // The child was added under an active object before its flag could be cleared, so it is stopped
  // by hand.
  child->Stop();
  ps->gameObject()->SetActive(false);
  EXPECT_TRUE(ps->isStopped());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(child->isStopped());  // its own flag is off
  ps->Stop();
  ps->Play();  // with children
  EXPECT_TRUE(child->isPlaying());
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(child->isStopped());
  ps->Play(false);
  EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleSystemTest, TextureSheetSpritesAndRenderer) {
  ParticleSystem* ps = Make(true);
  auto& sheet = ps->textureSheetAnimation;
  sheet.AddSprite("star_0");
  sheet.AddSprite("star_1");
  sheet.SetSprite(0, "heart");
  // Index 5 is past the two sprites: the write is dropped and the list does not grow.
  sheet.SetSprite(5, "ignored");
  EXPECT_EQ(sheet.spriteCount(), 2);
  EXPECT_EQ(sheet.GetSprite(0), "heart");
  EXPECT_EQ(sheet.GetSprite(9), "");
  sheet.RemoveSprite(1);
  EXPECT_EQ(sheet.spriteCount(), 1);
  auto* r = ps->gameObject()->AddComponent<ParticleSystemRenderer>();
  r->sortingLayerName = "Particle_UI";
  r->sortingOrder = 999;
  GameObject* copy = Object::Instantiate(ps->gameObject());
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->textureSheetAnimation.GetSprite(0), "heart");
  EXPECT_EQ(copy->GetComponent<ParticleSystemRenderer>()->sortingOrder, 999);
}

}  // namespace
}  // namespace lv::engine
