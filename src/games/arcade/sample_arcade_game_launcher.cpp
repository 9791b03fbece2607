/*
 * Wires six buttons to a single load path and keeps the address of the one scene loaded through
 * it. Start runs Initialize, which waits for the content system and then connects the unload event
 * and the buttons. The buttons all end in PlayGame, which fills loadedScene_ and switches the
 * raycaster off; OnUnloadedGame switches it on, empties the field and has UnloadLoaded remove the
 * scene. loadedScene_ is thus both the busy mark and the address to unload.
 */
#include "games/arcade/sample_arcade_game_launcher.hpp"

#include <exception>
#include <utility>

#include "content/additive_scene_handler.hpp"
#include "content/addressable_helper.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

void SampleArcadeGameLauncher::Start() { Initialize().Forget(); }

void SampleArcadeGameLauncher::OnDestroy() {
  // The callback captures this, so it is disconnected before the object goes away.
  unloadedConnection_.Disconnect();
  EndLifetime();
  MonoSingleton<SampleArcadeGameLauncher>::OnDestroy();
}

Task<void> SampleArcadeGameLauncher::Initialize() {
  // The token sits in the coroutine's own frame, so it can still be read after the wait if this
  // object was destroyed meanwhile.
  const lv::core::LifetimeToken alive = AliveToken();
  std::exception_ptr failure;
  try {
    co_await AddressableHelper::Init();
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (...) {
    // The failure is kept rather than logged here, so the alive check below comes first.
    // Cancellation is passed on and does not count as a failure.
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (failure) {
    Debug::LogError("The arcade test scene's content did not start");
    // Without content no button is connected, IsInitialized stays false and onInitialized is not
    // raised.
    co_return;
  }
  unloadedConnection_ = ArcadeGameLauncher::AddOnUnloadedGameCallback([this](bool isAutoClose) { OnUnloadedGame(isAutoClose); });
  if (bunnyHitButton) bunnyHitButton->onClick.AddListener([this] { PlayBunnyHit(); });
  if (circusTaoKaiButton) circusTaoKaiButton->onClick.AddListener([this] { PlayCircusTaoKai(); });
  if (meowVsBoButton) meowVsBoButton->onClick.AddListener([this] { PlayMeowVsBo(); });
  if (tossTheGooseButton) tossTheGooseButton->onClick.AddListener([this] { PlayTossTheGoose(); });
  if (hitTheDuckieButton) hitTheDuckieButton->onClick.AddListener([this] { PlayHitTheDuckie(); });
  if (goldenfishScoopingButton) goldenfishScoopingButton->onClick.AddListener([this] { PlayGoldenfishScooping(); });
  // Set before the event, so a listener that asks IsInitialized already gets true.
  initialized_ = true;
  onInitialized.Invoke();
}

void SampleArcadeGameLauncher::PlayBunnyHit() { PlayGame(std::string(ArcadeGameSceneKey::BunnyHit)).Forget(); }
void SampleArcadeGameLauncher::PlayCircusTaoKai() { PlayGame(std::string(ArcadeGameSceneKey::CircusTaoKai)).Forget(); }
void SampleArcadeGameLauncher::PlayMeowVsBo() { PlayGame(std::string(ArcadeGameSceneKey::MeowVsBo)).Forget(); }
void SampleArcadeGameLauncher::PlayTossTheGoose() { PlayGame(std::string(ArcadeGameSceneKey::TossTheGoose)).Forget(); }
void SampleArcadeGameLauncher::PlayHitTheDuckie() { PlayGame(std::string(ArcadeGameSceneKey::HitTheDuckie)).Forget(); }
void SampleArcadeGameLauncher::PlayGoldenfishScooping() {
  PlayGame(std::string(ArcadeGameSceneKey::GoldfishScooping)).Forget();
}

void SampleArcadeGameLauncher::SetRaycasterEnabled(bool enabled) {
  if (lv::engine::ui::GraphicRaycaster* caster = raycaster.Get()) caster->SetEnabled(enabled);
}

// The key is taken by value because the callers pass a temporary and do not wait for the task.
Task<void> SampleArcadeGameLauncher::PlayGame(std::string sceneKey) {
  const lv::core::LifetimeToken alive = AliveToken();
  // One game at a time: the scene it loaded goes first.
  if (!loadedScene_.empty()) co_return;
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  if (scenes == nullptr || !scenes->IsSceneRegistered(sceneKey)) {
    Debug::LogWarning("The arcade scene <" + sceneKey + "> is not in this client");
    co_return;
  }
  const std::string path = sceneKey + std::string(ArcadeGameSceneKey::kSceneExtension);
  SetRaycasterEnabled(false);
  // Filled before the wait, so a second press while the scene is still loading finds it set and
  // returns.
  loadedScene_ = path;
  std::exception_ptr failure;
  try {
    co_await AdditiveSceneHandler::LoadAddressableScene(path);
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (failure) {
    Debug::LogError("The arcade scene " + path + " did not load");
    // A failed load undoes both steps made before the wait; otherwise the field would stay filled
    // and block the next game. After a good load the raycaster stays off until the unload event.
    loadedScene_.clear();
    SetRaycasterEnabled(true);
  }
}

void SampleArcadeGameLauncher::OnUnloadedGame(bool) {
  // Done before the empty check, so the raycaster comes back even when no scene is recorded here.
  SetRaycasterEnabled(true);
  if (loadedScene_.empty()) return;
  // Emptied before the unload starts: a repeated event does not unload the same scene twice, and
  // PlayGame takes a new game without waiting for the unload to end.
  std::string path = std::exchange(loadedScene_, std::string());
  UnloadLoaded(std::move(path)).Forget();
}

// Nothing but the local path is used after the wait, so this coroutine needs no lifetime token.
Task<void> SampleArcadeGameLauncher::UnloadLoaded(std::string path) {
  std::exception_ptr failure;
  try {
    co_await AdditiveSceneHandler::UnLoadAddressableScene(path);
  } catch (const lv::engine::OperationCanceled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) Debug::LogError("The arcade scene " + path + " did not unload");
}

void SampleArcadeGameLauncher::BuildScene() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(kSceneName));
  root->AddComponent<lv::engine::RectTransform>();
  root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  auto* caster = root->AddComponent<lv::engine::ui::GraphicRaycaster>();
  lv::engine::Transform* at = root->transform();
  auto* launcher = root->AddComponent<SampleArcadeGameLauncher>();
  // Initialize connects just the buttons it finds set, so these fields must be filled before its
  // wait for content ends.
  launcher->raycaster = caster;
  launcher->bunnyHitButton = setting_page::MakeButton("VedavAzu", at);
  launcher->circusTaoKaiButton = setting_page::MakeButton("DazidaDuvEva", at);
  launcher->meowVsBoButton = setting_page::MakeButton("RevaDaVo", at);
  launcher->tossTheGooseButton = setting_page::MakeButton("RediZavUdidi", at);
  launcher->goldenfishScoopingButton = setting_page::MakeButton("DidoruzeruZevudavu", at);
  launcher->hitTheDuckieButton = setting_page::MakeButton("DuzUdaVireva", at);
}

void SampleArcadeGameLauncher::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(kSceneName), [](lv::engine::Scene&) { BuildScene(); });
}

}  // namespace Lumaville
