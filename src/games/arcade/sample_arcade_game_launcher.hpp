#pragma once
// The developer launcher of the arcade games: a stand-alone test scene ("SampleArcadeGameLauncher")
// with one button a game, each loading its game's scene directly, without the arcade launcher (no
// HUD, music or launcher record changes). Once the content system is up it raises onInitialized;
// while a game runs its UI raycaster is off. A game it started quits through the frame as any other,
// but the launcher holds no record of it: the developer launcher unloads the scene it loaded when
// the arcade unload event comes, and turns its raycaster on again. Main thread only.
#include <string>
#include <string_view>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/mono_singleton.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class SceneManager;
namespace ui {
class GraphicRaycaster;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class SampleArcadeGameLauncher : public MonoSingleton<SampleArcadeGameLauncher>, public lv::core::WithLifetime {
 public:
  static constexpr std::string_view kSceneName = "SampleArcadeGameLauncher";

  lv::engine::Ref<lv::engine::ui::GraphicRaycaster> raycaster;
  lv::Event<> onInitialized;
  lv::engine::Ref<lv::engine::ui::Button> bunnyHitButton;
  lv::engine::Ref<lv::engine::ui::Button> circusTaoKaiButton;
  lv::engine::Ref<lv::engine::ui::Button> meowVsBoButton;
  lv::engine::Ref<lv::engine::ui::Button> tossTheGooseButton;
  lv::engine::Ref<lv::engine::ui::Button> hitTheDuckieButton;
  lv::engine::Ref<lv::engine::ui::Button> goldenfishScoopingButton;

  void PlayBunnyHit();
  void PlayCircusTaoKai();
  void PlayMeowVsBo();
  void PlayTossTheGoose();
  void PlayHitTheDuckie();
  void PlayGoldenfishScooping();

  bool IsInitialized() const { return initialized_; }
  // The address of the game scene it loaded ("" when none runs).
  const std::string& LoadedScene() const { return loadedScene_; }

  // The test scene: a canvas with its raycaster and the six buttons.
  static void RegisterScene(lv::engine::SceneManager& scenes);
  static void BuildScene();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  lv::engine::Task<void> Initialize();
  lv::engine::Task<void> PlayGame(std::string gameId);
  lv::engine::Task<void> UnloadLoaded(std::string path);
  void OnUnloadedGame(bool isAutoClose);
  void SetRaycasterEnabled(bool enabled);

  lv::Connection unloadedConnection_;
  std::string loadedScene_;
  bool initialized_ = false;
};

}  // namespace Lumaville
