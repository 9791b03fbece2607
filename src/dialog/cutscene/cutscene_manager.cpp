/*
 * Runs a cutscene from request to cleanup: it covers the screen, loads and instantiates the asset,
 * sets up the scene, switches the world over, plays, switches back and destroys the instance. Run
 * is the outer sequence and calls the other coroutines in turn; they share the active asset, the
 * active scene and the prefab pin through members. Each coroutine that touches members after a
 * wait first checks life_, since the manager may be destroyed while it is suspended. Main scene
 * steps are guarded by InMainScene, and without it StageWithoutMainScene supplies the characters
 * and camera.
 */
#include "dialog/cutscene/cutscene_manager.hpp"

#include <utility>

#include "dialog/cutscene/cutscene_asset.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/timeline/timeline.hpp"
#include "engine/transform.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/camera_follow.hpp"
#include "world/level/cut_scene_level.hpp"
#include "world/level/level_controller.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Task;

namespace {
// The manager initialised last. A manager clears the pointer only if it is still the current one,
// so destroying an older manager does not unset its successor.
CutsceneManager* g_currentCutsceneManager = nullptr;
}

CutsceneManager* CutsceneManager::Current() { return g_currentCutsceneManager; }

CutsceneManager::CutsceneManager() = default;

CutsceneManager::~CutsceneManager() {
  if (g_currentCutsceneManager == this) g_currentCutsceneManager = nullptr;
  // Destruction in mid-play skips the normal removal after the wait, so the handler is taken off
  // here as well.
  DialogManager::Instance().OnEndDialog.Remove(std::string(EndDialogKey));
}

Task<void> CutsceneManager::InitializeModule(CutsceneMainScene scene) {
  mainScene_ = std::move(scene);
  g_currentCutsceneManager = this;
  co_return;
}

Task<void> CutsceneManager::PlayCutscene(std::string cutsceneAssetId, std::string sceneId) {
  return Run(this, std::move(cutsceneAssetId), std::move(sceneId));
}

// The strings are taken by value because they must live in the coroutine's frame across its waits;
// references could dangle after the first suspension.
Task<void> CutsceneManager::Run(CutsceneManager* self, std::string cutsceneAssetId, std::string sceneId) {
  // A weak pointer does not keep the manager alive. Once it has expired, self dangles and must not
  // be touched, so the test follows directly after each wait.
  std::weak_ptr<int> life = self->life_;
  self->lastAssetId_ = cutsceneAssetId;
  self->lastSceneId_ = sceneId;
  self->lastPlayEnd_ = 0;
  SceneNavigator* navigator = DialogTown::Navigator();
  if (navigator != nullptr) {
    navigator->FadeIn(nullptr);
    navigator->ShowLoading();
  }
  const bool loaded = co_await self->LoadCutsceneAsset(cutsceneAssetId);
  if (life.expired()) co_return;
  // The cover raised above has to be taken down on this path too, or the screen would stay hidden.
  // The run still counts as ended.
  if (!loaded) {
    if (SceneNavigator* cover = DialogTown::Navigator()) {
      cover->HideLoading();
      cover->FadeOut(nullptr);
    }
    ++self->runsEnded_;
    co_return;
  }
  co_await self->LoadSceneDirector(sceneId);
  if (life.expired()) co_return;
  co_await lv::engine::Delay(1000);
  if (life.expired()) co_return;
  // Not awaited, so the timeline starts while the loading screen is still fading.
  if (SceneNavigator* loading = DialogTown::Navigator()) loading->FadeOutLoading().Forget();
  co_await self->PlayCutscene();
  if (life.expired()) co_return;
  if (SceneNavigator* cover = DialogTown::Navigator()) co_await cover->FadeOutAsync();
  if (life.expired()) co_return;
  // Destroying the instance waits until the cover has faded out, by which time PlayCutscene has
  // already restored the world.
  self->CleanupCutsceneAsset();
  ++self->runsEnded_;
}

Task<bool> CutsceneManager::LoadCutsceneAsset(std::string cutsceneAssetId) {
  std::weak_ptr<int> life = life_;
  // An earlier instance and its pin are removed first, so at most one cutscene is active when the
  // new one loads.
  CleanupCutsceneAsset();
  const bool loaded = co_await LoadActiveCutsceneAsset(cutsceneAssetId);
  if (life.expired() || !loaded) co_return false;
  CutsceneAsset* asset = activeCutsceneAsset_.Get();
  if (asset != nullptr && InMainScene()) {
    AreaCutScene& area = mainScene_.level->AreaCutScene;
    // The segment is chosen by the asset's zoneId, which is known only after the instance exists.
    co_await area.LoadCutsceneSegment(asset->zoneId);
    if (life.expired()) co_return false;
  }
  co_return true;
}

Task<bool> CutsceneManager::LoadActiveCutsceneAsset(std::string cutsceneAssetId) {
  std::weak_ptr<int> life = life_;
  const std::string key = std::string(CutsceneKeyPrefix) + cutsceneAssetId + std::string(CutsceneKeySuffix);
  // The pin is kept in a member so that the prefab stays held while its instance is in use;
  // CleanupCutsceneAsset releases it.
  pinAsset = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::PrefabAsset>::LoadAssetAsync(key);
  std::shared_ptr<const lv::services::content::PrefabAsset> prefab = co_await pinAsset->GetResultOrDefaultAsync();
  if (life.expired()) co_return false;
  GameObject* object = prefab ? prefab->Template() : nullptr;
  if (object == nullptr) {
    lv::engine::Debug::LogError("Couldn't find cutsceneAssetId: " + cutsceneAssetId);
    co_return false;
  }
  lv::engine::Transform* parent = mainScene_.host != nullptr ? mainScene_.host->transform() : nullptr;
  GameObject* instance = GameObject::Instantiate(object, parent);
  if (instance == nullptr) co_return false;
  instance->SetActive(true);
  activeCutsceneAsset_ = instance->GetComponent<CutsceneAsset>();
  // Its directors as the active copy has them (the activation collected them already).
  if (activeCutsceneAsset_) activeCutsceneAsset_->CollectDirectors();
  // False if the prefab's root has no CutsceneAsset; the caller then treats it as a failed load.
  co_return static_cast<bool>(activeCutsceneAsset_);
}

Task<void> CutsceneManager::LoadSceneDirector(std::string sceneId) {
  CutsceneAsset* asset = activeCutsceneAsset_.Get();
  if (asset == nullptr) {
    activeScene_.Reset();
    co_return;
  }
  // An unknown scene id gives null. SetupScene and PlayCutscene then return at once, so the run
  // goes through to its cleanup without playing.
  activeScene_ = asset->GetScene(sceneId);
  CutsceneStage stage = StageWithoutMainScene;
  if (InMainScene()) {
    stage.mainCharacter = mainScene_.characters->GetMainCharacter();
    stage.stageNpcs = mainScene_.level->AreaCutScene.cutSceneLevel().TimelineRoomManager().NpcList;
    if (CameraFollow* follow = FollowCamera()) stage.followCamera = follow->transform();
  }
  // The stage must be in place before SetupScene, which reads the characters and the camera from
  // it.
  asset->Stage = stage;
  co_await asset->SetupScene(activeScene_.Get());
}

Task<void> CutsceneManager::PlayCutscene() {
  std::weak_ptr<int> life = life_;
  lv::engine::Ref<CutsceneAsset> asset = activeCutsceneAsset_;
  if (!asset || !activeScene_) co_return;
  playing_ = true;
  lv::engine::Ref<CutsceneAsset> skipTarget = asset;
  // The end of the dialog cuts the timeline short through the skip request. The handler captures a
  // Ref to the asset, not the manager, so it does nothing once the asset is gone.
  DialogManager::Instance().OnEndDialog.Add(std::string(EndDialogKey), [skipTarget] {
    if (skipTarget) skipTarget->SkipTimeline();
  });
  lv::engine::Ref<Character> mainCharacter;
  lv::engine::Vector3 position{};
  if (InMainScene()) mainCharacter = mainScene_.characters->GetMainCharacter();
  if (mainCharacter) {
    // Remembered before the character moves to the cutscene's holder, where the timeline may shift
    // it.
    position = mainCharacter->transform()->position();
    mainCharacter->SetVisible(false);
  }
  if (MainSceneDoors* doors = DialogTown::MainScene()) doors->ShowMainGameUi(false);
  asset->StopAllNpcAnimation();
  // This flips a state instead of setting it, so the second call after playback must stay paired
  // with it; one call alone would leave the layer reversed.
  ToggleRenderRewardPopup();
  SetActiveCoupleVfx(false);
  SwitchToCutscene(true);
  co_await asset->PlayCutscene();
  if (life.expired()) co_return;
  if (asset) lastPlayEnd_ = asset->TimeAtEnd;
  DialogManager::Instance().OnEndDialog.Remove(std::string(EndDialogKey));
  // The cover is fully raised before the world is switched back, so the player does not see the
  // change.
  if (SceneNavigator* cover = DialogTown::Navigator()) co_await cover->FadeInAsync();
  if (life.expired()) co_return;
  SwitchToCutscene(false);
  // The position is restored after SwitchToCutscene, which moves the character back under the play
  // area; the Ref is tested because the character may have gone during the wait.
  if (mainCharacter) {
    mainCharacter->transform()->SetPosition(position);
    mainCharacter->SetVisible(true);
  }
  ToggleRenderRewardPopup();
  SetActiveCoupleVfx(true);
  if (MainSceneDoors* doors = DialogTown::MainScene()) doors->ShowMainGameUi(true);
  if (InMainScene()) {
    if (CameraFollow* follow = FollowCamera()) follow->ResetCameraControl();
  }
  if (asset) asset->StartAllNpcAnimation();
  playing_ = false;
}

// Serves both directions: the area, the character's parent and the camera's segment are chosen
// from the same flag, so the three always change together.
void CutsceneManager::SwitchToCutscene(bool toCutscene) {
  if (!InMainScene()) return;
  LevelController& level = *mainScene_.level;
  AreaCutScene& area = level.AreaCutScene;
  area.SwitchSegment(toCutscene, level.CurrentSegment(), level.PlayArea());
  Character* character = mainScene_.characters->GetMainCharacter();
  CutSceneLevel& cutscene = area.cutSceneLevel();
  GameObject* holder = toCutscene ? cutscene.CutsceneArea() : level.PlayArea();
  if (character != nullptr && holder != nullptr) character->transform()->SetParent(holder->transform(), true);
  Segment* segment = toCutscene ? cutscene.TimelineSegment() : level.CurrentSegment();
  CameraFollow* follow = FollowCamera();
  if (follow != nullptr && character != nullptr && segment != nullptr) follow->Init(character, segment);
}

// With a host the search covers its children, inactive ones included, and so also finds an
// instance the member no longer refers to. Calling it with nothing loaded is harmless.
void CutsceneManager::CleanupCutsceneAsset() {
  CutsceneAsset* found = nullptr;
  if (mainScene_.host != nullptr) {
    found = mainScene_.host->GetComponentInChildren<CutsceneAsset>(true);
  } else if (activeCutsceneAsset_) {
    found = activeCutsceneAsset_.Get();
  }
  activeCutsceneAsset_ = found;
  if (found != nullptr) {
    // The order matters: Dispose still needs the bound characters, so it precedes the destruction,
    // and the prefab's pin is released last, after its instance is gone.
    found->Dispose();
    lv::engine::Object::DestroyImmediate(found->gameObject());
  }
  if (InMainScene()) mainScene_.level->AreaCutScene.cutSceneLevel().UnloadCutsceneSegment();
  if (pinAsset) {
    pinAsset->Dispose();
    pinAsset.reset();
  }
}

void CutsceneManager::ToggleRenderRewardPopup() {
  CameraFollow* follow = FollowCamera();
  if (follow == nullptr) return;
  const int layer = lv::engine::LayerMask::NameToLayer(RewardPopupLayer);
  // A negative index means the layer name is unknown, and nothing is toggled.
  if (layer >= 0) follow->ToggleLayerFromStackCamera(layer);
}

void CutsceneManager::SetActiveCoupleVfx(bool isActive) {
  if (CouplePrivilegeManager* couples = CouplePrivilegeManager::Current()) couples->ShowEffect(isActive);
}

}  // namespace Lumaville
