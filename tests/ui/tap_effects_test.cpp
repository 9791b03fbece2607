// The tap widgets over the world's content: the click effect and sound of every primary press
// (SpawnParticleOnClick), and the icon-and-value element as a hold button.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/effects/spawn_particle_on_click.hpp"
#include "ui/effects/ui_particle_factory.hpp"
#include "ui/effects/vfx_templates.hpp"
#include "ui/panels/base_image_and_text_ui.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {
namespace {

namespace engine = lv::engine;
namespace ui = lv::engine::ui;

// Presses the pointer, advances frames and counts what appears: click effects by the name prefix
// of active objects in the scene, click sounds by the playing sources under the sound manager. The
// recursive count skips a whole branch when its top is inactive, so effects that were hidden again
// are not counted. The second half of the tests drives an icon-and-value element as a hold button
// and records its reports as words in order.
void CollectActive(engine::Transform* at, const std::string& prefix, int& count) {
  if (at == nullptr || !at->gameObject()->activeInHierarchy()) return;
  if (at->gameObject()->name().rfind(prefix, 0) == 0) ++count;
  for (engine::Transform* child : at->children()) CollectActive(child, prefix, count);
}

class SpawnParticleOnClickTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    Download("g_Vfx");
    Download("g_Audio");
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    VfxTemplates::Register();
    SoundManager::RegisterAudioPrefabs();
    // The factory keeps static state, so it is reset both before and after each test.
    ParticleFactory::ResetForTests();
    events = engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    spawner = engine::GameObject::Create("Tapper")->AddComponent<SpawnParticleOnClick>();
    // Gives the components their first frame before any press, so the first press of a test counts
    // as new.
    Tick();
  }
  void TearDown() override {
    ParticleFactory::ResetForTests();
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }

  // The click effects shown now.
  static int Effects() {
    // The effects may hang under any root object, so the whole active scene is searched.
    int count = 0;
    for (engine::GameObject* root : engine::SceneManager::Current()->GetActiveScene()->GetRootGameObjects()) {
      CollectActive(root->transform(), VfxTemplates::UiClick, count);
    }
    return count;
  }
  // The effect sources playing the click sound.
  static int Sounds() {
    int count = 0;
    SoundManager* sound = SoundManager::GetExitInstance();
    // This runs before anything may have been played; without a manager the answer is 0.
    if (sound == nullptr) return 0;
    for (engine::AudioSource* source : sound->gameObject()->GetComponentsInChildren<engine::AudioSource>()) {
      if (source->isPlaying() && source->clip && source->clip->name == SpawnParticleOnClick::ClickSound) ++count;
    }
    return count;
  }

  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  ui::EventSystem* events = nullptr;
  SpawnParticleOnClick* spawner = nullptr;
};

TEST_F(SpawnParticleOnClickTest, EveryPrimaryPressMakesOneEffectAndOneClickSound) {
  EXPECT_EQ(spawner->particlePath, VfxTemplates::UiClick);
  struct Step {
    const char* name;
    enum { Down, RightDown, Hold, Up } input;
    int effects;  // shown after the frame
    int sounds;
  };
  // The steps run on one state and the counts add up. The first effect and sound still last at the
  // sixth step, hence 2 there; the secondary button and holding add nothing.
  const Step steps[] = {
      {"a press", Step::Down, 1, 1},
      {"held over frames", Step::Hold, 1, 1},
      {"released", Step::Up, 1, 1},
      {"the secondary button", Step::RightDown, 1, 1},
      {"released again", Step::Up, 1, 1},
      {"a second press", Step::Down, 2, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    switch (step.input) {
      case Step::Down: events->PointerDown({120, 80}); break;
      case Step::RightDown: events->PointerDown({120, 80}, 0, ui::InputButton::Right); break;
      case Step::Hold: events->PointerMove({121, 80}); break;
      case Step::Up: events->PointerUp({121, 80}); break;
    }
    Tick();
    EXPECT_EQ(Effects(), step.effects);
    EXPECT_EQ(Sounds(), step.sounds);
  }
}

TEST_F(SpawnParticleOnClickTest, APressHeldWhenTheComponentWakesIsNotANewPress) {
  // This press comes while the late component is still inactive, and the pointer stays down when
  // it wakes.
  events->PointerDown({10, 10});
  engine::GameObject* late = engine::GameObject::Create("LateTapper");
  late->SetActive(false);
  late->AddComponent<SpawnParticleOnClick>();
  // With the first spawner off, any effect below can only come from the late one.
  spawner->SetEnabled(false);
  Tick();
  EXPECT_EQ(Effects(), 0);  // the first spawner is off, the press came before the second woke
  late->SetActive(true);
  Tick();
  EXPECT_EQ(Effects(), 0);
  // Only after a release can the same pointer make a new press, and that one gives exactly one
  // effect and one sound.
  events->PointerUp({10, 10});
  Tick();
  events->PointerDown({10, 10});
  Tick();
  EXPECT_EQ(Effects(), 1);
  EXPECT_EQ(Sounds(), 1);
}

TEST_F(SpawnParticleOnClickTest, WithoutAPointerTheEffectIsLeftOutWithALogLine) {
  // Destroyed at once and not at the end of the frame, because the effect is asked for without a
  // tick in between.
  engine::Object::DestroyImmediate(events->gameObject());
  lv::test::LogCapture log;
  EXPECT_EQ(UIParticleFactory::GenerateUIParticleAtMousePosition(VfxTemplates::UiClick), nullptr);
  EXPECT_TRUE(log.Contains("No pointer to place the effect UIClick at"));
}

// An element that records its hold reports.
class HoldElement final : public engine::Cloneable<HoldElement, BaseImageAndTextUi> {
 public:
  // Borrowed from the test, and set before the first press, since the reports write through it
  // unchecked.
  std::vector<std::string>* out = nullptr;

 protected:
  void OnHoldFinish() override { out->push_back("finish"); }
  void OnHoldCancel() override { out->push_back("cancel"); }
};

class ImageAndTextHold : public lv::test::EngineFixture {
 protected:
  void TearDown() override {
    // A hold delay may still be pending when a test ends, so it is cancelled before the engine is
    // taken down.
    BaseHoldButton::CancelDelay();
    EngineFixture::TearDown();
  }
  ui::PointerEventData data;
  std::vector<std::string> out;
};

TEST_F(ImageAndTextHold, HoldingHalfASecondFinishesAndEveryReleaseCancels) {
  auto* go = engine::GameObject::Create("Element");
  auto* element = go->AddComponent<HoldElement>();
  element->out = &out;
  element->valueText = engine::GameObject::Create("Value", go->transform())->AddComponent<ui::Text>();
  BaseHoldButton* hold = element;

  hold->OnPointerDown(data);  // a tap
  // Ten frames are about 0.17 seconds, well short of the half second.
  Ticks(10);
  hold->OnPointerUp(data);
  // Forty more frames carry the time past half a second, so a delay that survived the release
  // would show up as a finish.
  Ticks(40);
  EXPECT_EQ(out, std::vector<std::string>{"cancel"});

  out.clear();
  hold->OnPointerDown(data);  // a hold
  Ticks(35);                  // 0.58 s
  EXPECT_EQ(out, std::vector<std::string>{"finish"});
  hold->OnPointerUp(data);
  // The release reports a cancel even after the hold has finished, so listeners must expect both,
  // in this order.
  EXPECT_EQ(out, (std::vector<std::string>{"finish", "cancel"}));

  // A copy is a hold button of its own, on its own parts.
  auto* copy = ui::InstantiateWidget(go)->GetComponent<HoldElement>();
  ASSERT_NE(copy, nullptr);
  // Only the copy's text changes. If the copy still pointed at the original's text, the original
  // would show x2.
  copy->SetValue("x2");
  EXPECT_EQ(element->valueText->text(), "");
  out.clear();
  // The list to report to was never set on the copy, so the word arriving there shows that the
  // field came along with the cloning.
  static_cast<BaseHoldButton*>(copy)->OnPointerDown(data);
  Ticks(35);
  EXPECT_EQ(out, std::vector<std::string>{"finish"});
}

}  // namespace
}  // namespace Lumaville
