/*
 * Spawns effects from registered templates, lets game time pass in fixed ticks, and checks that
 * each goes back to the pool named after its template path or is destroyed. The base fixture
 * brings up the content, the templates and a parent transform; two derived fixtures add the tap
 * layer and a local save store. The factory, the framework hooks, the tap layer and the save
 * manager keep static state, so the fixtures reset it around each test, the derived parts before
 * the base. Pool counts and object identity serve as evidence of reuse, and tick counts are chosen
 * to fall just before and just after a deadline.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/pooling.hpp"
#include "core/ui_framework_hooks.hpp"
#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "player/local_save_manager.hpp"
#include "player/setting_data.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/effects/auto_destroy_particle.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/ui_particle_factory.hpp"
#include "ui/effects/vfx_const.hpp"
#include "ui/effects/vfx_templates.hpp"
#include "ui/panels/tap_over_ui.hpp"

namespace Lumaville {
namespace {

namespace engine = lv::engine;

// The world's content on its local host with the effect bundle downloaded and the effect
// templates registered, as the client has them after start-up.
class Effects : public lv::test::ContentPartsFixture {
 protected:
  // The catalog comes up before the bundle is downloaded from it, and the templates are registered
  // before a test spawns one. The factory reset then gives the test a fresh start, whatever ran
  // before.
  void SetUp() override {
    BringUpCatalog();
    Download("g_Vfx");
    VfxTemplates::Register();
    ParticleFactory::ResetForTests();
    parent = engine::GameObject::Create("Parent")->transform();
  }
  // The factory and the hooks are reset while the content is still up; the base tear-down comes
  // last. The hook reset matters to the readout test, which installs a returner.
  void TearDown() override {
    ParticleFactory::ResetForTests();
    UiFrameworkHooks::ResetForTests();
    ContentPartsFixture::TearDown();
  }

  // Pools are keyed by the whole template path, so the factory's path prefix goes in front of the
  // bare file name.
  static std::string PoolName(const char* fileName) { return std::string(ParticleFactory::ParticlePath) + fileName; }
  static int Idle(const std::string& pool) { return Pooling::Instance()->IdleCount(pool); }

  // The three coordinates differ, so a mixed-up axis would show in the position check.
  engine::GameObject* Spawn(const char* fileName) {
    return ParticleFactory::GenerateParticle(fileName, engine::Vector3{1, 2, 3}, parent, engine::Vector3::one());
  }

  engine::Transform* parent = nullptr;
};

TEST_F(Effects, EveryTemplateTheContentNamesSpawns) {
  for (const std::string& address : VfxTemplates::Addresses()) {
    // Splits at the last slash and keeps it with the path: "a/b/c" gives "a/b/" and "c". With no
    // slash, rfind gives npos, npos + 1 wraps to 0, and the whole address becomes the file name.
    const std::size_t slash = address.rfind('/');
    const std::string path = address.substr(0, slash + 1);
    const std::string file = address.substr(slash + 1);
    engine::GameObject* effect = ParticleFactory::GenerateParticle(path, file, {}, parent, engine::Vector3::one(), false);
    // EXPECT rather than ASSERT, so one missing template does not hide the others in the list.
    EXPECT_NE(effect, nullptr) << address;
  }
}

TEST_F(Effects, ASpawnedEffectGoesBackToItsPoolAndIsReused) {
  engine::GameObject* first = Spawn(VfxConst::WarpVfxId);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), parent);
  EXPECT_EQ(first->transform()->localPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(ParticleFactory::PoolOf(first), PoolName(VfxConst::WarpVfxId));

  // Two at once are two objects; handed back, the next two spawns take them again.
  engine::GameObject* second = Spawn(VfxConst::WarpVfxId);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  ParticleFactory::ReturnParticle(first);
  ParticleFactory::ReturnParticle(second);
  // A frame passes before the checks, so they do not depend on the return being finished within
  // the call.
  Tick();
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(Idle(PoolName(VfxConst::WarpVfxId)), 2);
  engine::GameObject* again = Spawn(VfxConst::WarpVfxId);
  engine::GameObject* againToo = Spawn(VfxConst::WarpVfxId);
  // Either order is accepted; the test does not fix whether the pool hands out its oldest or its
  // newest object first.
  EXPECT_TRUE((again == first && againToo == second) || (again == second && againToo == first));
  EXPECT_TRUE(again->activeSelf());
  // Down from 2 to 0: both spawns drew on the pool.
  EXPECT_EQ(Idle(PoolName(VfxConst::WarpVfxId)), 0);
}

TEST_F(Effects, ADelayedReturnWaitsItsGameTimeAndRunsTheCallbackOnce) {
  engine::GameObject* effect = Spawn(VfxConst::OnsenSteamVfxId);  // a 3-second effect
  ASSERT_NE(effect, nullptr);
  int before = 0;
  // The delay of 0.5 s is well under the effect's own 3 seconds, so it is this request that ends
  // it.
  ParticleFactory::ReturnParticle(effect, 0.5f, [&before](engine::GameObject*) { ++before; });
  ParticleFactory::ReturnParticle(effect, 0.1f);  // asked again while pending: ignored
  EXPECT_TRUE(ParticleFactory::IsReturnPending(effect));
  // 24 / 60 = 0.4 s lies past the second request's 0.1 s and short of the first one's 0.5 s. An
  // effect still active here shows that the later, shorter delay did not take over.
  Ticks(24, 1.0 / 60);  // 0.4 s
  EXPECT_TRUE(effect->activeSelf());
  // 36 ticks in total make 0.6 s, past the 0.5 s deadline.
  Ticks(12, 1.0 / 60);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(before, 1);
  EXPECT_EQ(Idle(PoolName(VfxConst::OnsenSteamVfxId)), 1);
  EXPECT_FALSE(ParticleFactory::IsReturnPending(effect));
}

TEST_F(Effects, AnObjectTheFactoryNeverSpawnedIsDestroyed) {
  // The Ref turns false once its object is destroyed, which a raw pointer could not tell.
  engine::Ref<engine::GameObject> stranger(engine::GameObject::Create("Stranger"));
  bool called = false;
  ParticleFactory::ReturnParticle(stranger.Get(), 0, [&called](engine::GameObject*) { called = true; });
  Tick();
  EXPECT_FALSE(stranger);
  // The callback belongs to the pooled return; destroying a foreign object skips it.
  EXPECT_FALSE(called);
}

TEST_F(Effects, AMissingTemplateIsLoggedAndGivesNothing) {
  // The capture has to exist before the spawn whose message it is to catch.
  lv::test::LogCapture logs;
  EXPECT_EQ(Spawn("no_such_effect"), nullptr);
  EXPECT_TRUE(logs.Contains("GenerateParticle cannot find prefab at Graphic/vfx/vfx_prefabs/no_such_effect"));
  // An empty name gives null like an unknown one, and so does the shorter overload below.
  EXPECT_EQ(Spawn(""), nullptr);
  EXPECT_EQ(ParticleFactory::GenerateParticle("no_such_effect", parent), nullptr);
}

// The effects hand themselves back when they are over, and only once although they check on
// every frame of the pending return.
TEST_F(Effects, EffectsHandThemselvesBackWhenOver) {
  engine::GameObject* levelUp = Spawn(VfxConst::LevelupVfxId);  // plays 2 seconds
  ASSERT_NE(levelUp, nullptr);
  // 60 ticks are 1 s, half of the effect's play time; the 70 that follow bring it to about 2.17 s.
  Ticks(60, 1.0 / 60);
  EXPECT_TRUE(levelUp->activeSelf());
  Ticks(70, 1.0 / 60);
  EXPECT_FALSE(levelUp->activeSelf());
  EXPECT_EQ(Idle(PoolName(VfxConst::LevelupVfxId)), 1);

  // Lifetime mode: back in the first frame after 2 seconds of game time.
  engine::GameObject* cursor = Spawn(VfxConst::MoveCursorVfxId);
  auto* autoDestroy = cursor->GetComponent<AutoDestroyParticle>();
  ASSERT_NE(autoDestroy, nullptr);
  autoDestroy->SetLifetime(2);
  // A looping system does not run out by itself, so the return below can come only from the
  // lifetime.
  cursor->GetComponent<engine::ParticleSystem>()->main.loop = true;
  Ticks(20, 0.1);  // 2.0 s: the countdown reaches 0, not below
  EXPECT_TRUE(cursor->activeSelf());
  Ticks(2, 0.1);
  EXPECT_FALSE(cursor->activeSelf());
  EXPECT_EQ(Idle(PoolName(VfxConst::MoveCursorVfxId)), 1);
}

TEST_F(Effects, TheFloatingReadoutMovesItsOwnLabelAndGoesBackThroughTheHook) {
  // The readout asks for its return through UiFrameworkHooks, not through the factory itself, so
  // the factory's ReturnParticle is plugged in here. TearDown unplugs it.
  UiFrameworkHooks::SetParticleReturner(
      [](engine::GameObject* particle, float delay) { ParticleFactory::ReturnParticle(particle, delay); });
  engine::GameObject* readout = ParticleFactory::GenerateWithText(parent, "+50", engine::Color{1, 0, 0, 1}, 2, false);
  ASSERT_NE(readout, nullptr);
  auto* label = readout->GetComponentInChildren<engine::ui::Text>(true);
  EXPECT_EQ(label->text(), "+50");
  EXPECT_FLOAT_EQ(label->fontSize(), 70);
  // 80 / 60 is about 1.33 s, enough for the readout to finish and be handed back.
  Ticks(80, 1.0 / 60);
  EXPECT_FALSE(readout->activeSelf());
  EXPECT_EQ(Idle(PoolName(ParticleFactory::UpdateCurrencyVfxId)), 1);
  // Reused, the copy still moves its own label.
  engine::GameObject* again = ParticleFactory::GenerateWithText(parent, "-3", engine::Color{1, 1, 1, 1});
  EXPECT_EQ(again, readout);
  // The label pointer was taken on the first use; the new text showing in it proves that the
  // reused copy still refers to its own child.
  EXPECT_EQ(label->text(), "-3");
}

TEST_F(Effects, SetParticleSpritePutsTheSpriteIntoTheSheet) {
  engine::GameObject* effect = Spawn(VfxConst::RewardGoodVfxId);
  auto* system = effect->GetComponent<engine::ParticleSystem>();
  // Two sprites go in first so that index 1 exists to be replaced.
  system->textureSheetAnimation.AddSprite("a");
  system->textureSheetAnimation.AddSprite("b");
  ParticleFactory::SetParticleSprite(effect, "icon_gold", 1);
  EXPECT_EQ(system->textureSheetAnimation.sprites[1], "icon_gold");
  ParticleFactory::SetParticleSprite(engine::GameObject::Create("Plain"), "x");  // no system: nothing
}

class TapEffects : public Effects {
 protected:
  // The base set-up comes first because a tap spawns from the templates it registers. The static
  // tap state is cleared before the new component takes over as the instance.
  void SetUp() override {
    Effects::SetUp();
    TapOverUI::ResetForTests();
    auto* go = engine::GameObject::Create("TapOverUI");
    go->AddComponent<engine::RectTransform>();
    canvas = go->AddComponent<engine::ui::Canvas>();
    tap = go->AddComponent<TapOverUI>();
    Tick();  // its Start takes the switch and the instance
  }
  // Undone in reverse: the tap layer lets go of its effects before the factory and the content go
  // away.
  void TearDown() override {
    TapOverUI::ResetForTests();
    Effects::TearDown();
  }
  // Builds a hit list in the order given, front to back, numbering from 0: the index is the list's
  // size before the push.
  static std::vector<engine::ui::RaycastResult> Hits(std::initializer_list<engine::GameObject*> objects) {
    std::vector<engine::ui::RaycastResult> hits;
    for (engine::GameObject* o : objects) {
      engine::ui::RaycastResult hit;
      hit.gameObject = o;
      hit.index = static_cast<int>(hits.size());
      hits.push_back(hit);
    }
    return hits;
  }

  engine::ui::Canvas* canvas = nullptr;
  TapOverUI* tap = nullptr;
};

TEST_F(TapEffects, ATapMakesAnEffectThatGoesBackAfterThreeSeconds) {
  auto* button = engine::GameObject::Create("Button");
  tap->OnUiTap(Hits({button}), {120, 40});
  // A copy of the list, so the effect can still be looked at after the tap layer has dropped it
  // from its own.
  const std::vector<engine::GameObject*> live = TapOverUI::ClusterObjects();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->transform()->parent(), tap->transform());
  EXPECT_EQ(live[0]->transform()->localPosition(), (engine::Vector3{120, 40, 0}));
  // 29 ticks of 0.1 s make 2.9 s, and two more make 3.1 s, either side of the three seconds.
  Ticks(29, 0.1);
  EXPECT_TRUE(live[0]->activeSelf());
  Ticks(2, 0.1);
  EXPECT_FALSE(live[0]->activeSelf());
  EXPECT_TRUE(TapOverUI::ClusterObjects().empty());
}

TEST_F(TapEffects, OnlyATopMostExceptionBlocksTheEffect) {
  auto* tapArea = engine::GameObject::Create("TapArea");
  auto* above = engine::GameObject::Create("Above");
  TapOverUI::AddUIException(tapArea);
  // Entered twice on purpose: the single removal further down must be enough to lift the block, so
  // entries are not counted.
  TapOverUI::AddUIException(tapArea);
  tap->OnUiTap(Hits({tapArea}), {});
  EXPECT_TRUE(TapOverUI::ClusterObjects().empty());
  // The exception is still in the list but no longer at the front, so the tap makes its effect.
  tap->OnUiTap(Hits({above, tapArea}), {});
  EXPECT_EQ(TapOverUI::ClusterObjects().size(), 1u);
  TapOverUI::RemoveUIException(tapArea);
  tap->OnUiTap(Hits({tapArea}), {});
  // No time passes in this test, so earlier effects stay and the count adds up: 1, then 2, then
  // still 2 once taps are disabled.
  EXPECT_EQ(TapOverUI::ClusterObjects().size(), 2u);
  TapOverUI::SetEnable(false);
  tap->OnUiTap(Hits({above}), {});
  EXPECT_EQ(TapOverUI::ClusterObjects().size(), 2u);
}

TEST_F(TapEffects, EffectsHideAndShowWithoutRestartingAndTheCanvasSortsOnTop) {
  // A tap that hits no object makes an effect as well.
  tap->OnUiTap(Hits({}), {});
  engine::GameObject* effect = TapOverUI::ClusterObjects().front();
  auto* system = effect->GetComponent<engine::ParticleSystem>();
  Ticks(10, 0.1);
  const float played = system->time();
  // Guards the test itself: the system must have run for a while before "not restarted" means
  // anything.
  ASSERT_GT(played, 0.5f);
  TapOverUI::ImmediateSetActiveGlobal(false);
  EXPECT_FALSE(effect->activeSelf());
  TapOverUI::ImmediateSetActiveGlobal(true);
  EXPECT_TRUE(effect->activeSelf());
  // Play-on-awake must read true again after the show, although the show itself did not start the
  // system.
  EXPECT_TRUE(system->main.playOnAwake);
  EXPECT_FALSE(system->isPlaying());  // shown again, not restarted from its start

  TapOverUI::SetCanvasSortingLayer();
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingLayerName(), "Particle_UI");
  EXPECT_EQ(canvas->sortingOrder(), 999);
}

// UI tap effects follow the saved settings' showParticle.
class UiEffects : public Effects {
 protected:
  // The settings go in before Initialize, so the save store opens in this test's temporary
  // directory.
  void SetUp() override {
    Effects::SetUp();
    LocalSaveSettings settings;
    settings.iterations = 1000;
    settings.file = store.Path() / "saves.db";
    LocalSaveManager::SetSettings(settings);
    LocalSaveManager::Instance().Initialize();
  }
  // Default settings are saved over whatever the test left, while the manager still points at the
  // test's store; only then is the manager reset.
  void TearDown() override {
    LocalSaveManager::Instance().Save("Setting", SettingData{});
    LocalSaveManager::ResetSettings();
    Effects::TearDown();
  }
  // As a member it outlives TearDown, whose Save still needs the directory.
  lv::test::TempDataDir store;
};

TEST_F(UiEffects, TapEffectsAreLeftOutWhileTheSettingIsOff) {
  EXPECT_TRUE(UIParticleFactory::ShowParticle());  // nothing saved: on
  engine::GameObject* click = UIParticleFactory::GenerateUIParticleAtPosition(VfxTemplates::UiClick, {5, 6, 0});
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->transform()->position(), (engine::Vector3{5, 6, 0}));
  // Not entered with the factory: handing it back destroys it.
  const engine::Ref<engine::GameObject> held(click);
  ParticleFactory::ReturnParticle(click);
  Tick();
  EXPECT_FALSE(held);

  SettingData off;
  off.showParticle = false;
  LocalSaveManager::Instance().Save("Setting", off);
  // The saved value takes effect without a restart: the factory answers from what was just saved.
  EXPECT_FALSE(UIParticleFactory::ShowParticle());
  EXPECT_EQ(UIParticleFactory::GenerateUIParticleAtPosition(VfxTemplates::UiClick, {}), nullptr);
  EXPECT_EQ(UIParticleFactory::GenerateUIParticleAtUI(VfxTemplates::UiClick, parent), nullptr);

  // A setting that cannot be parsed counts as on, like one that was not saved, but leaves a
  // message in the log.
  LocalSaveManager::Instance().Save("Setting", std::string("{not json"));
  lv::test::LogCapture logs;
  EXPECT_TRUE(UIParticleFactory::ShowParticle());
  EXPECT_TRUE(logs.Contains("The saved settings cannot be read"));
}

}  // namespace
}  // namespace Lumaville
