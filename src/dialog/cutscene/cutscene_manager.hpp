#pragma once
// CutsceneManager: the main-scene module that plays a cutscene started by a dialog line. It loads
// the cutscene asset "Assets/QvResources/Cutscene/" + id + ".prefab" under the main scene's
// object (the main scene hands the module what it uses of it when it initialises its modules), loads the asset's zone
// into the level's cutscene segment, sets up the scene's director, hides the world and the HUD, plays the timeline
// until its end, a skip or the end of the conversation, then restores the world and releases everything.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "content/pin_asset.hpp"
#include "dialog/cutscene/cutscene_asset.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "services/content/content_system.hpp"

namespace lv::engine::timeline {
class PlayableDirector;
}

namespace Lumaville {

class CameraFollow;
class CutsceneAsset;
class LevelController;
class MainGameCharacterManager;

// What the module uses of the main scene it runs in: the object the cutscene assets stand under,
// the level with its cutscene area, the characters and the follow camera as it is at each use
// (all none outside a main scene).
struct CutsceneMainScene {
  lv::engine::GameObject* host = nullptr;
  LevelController* level = nullptr;
  MainGameCharacterManager* characters = nullptr;
  std::function<CameraFollow*()> followCamera;
};

class CutsceneManager {
 public:
  static constexpr std::string_view CutsceneKeyPrefix = "Assets/QvResources/Cutscene/";
  static constexpr std::string_view CutsceneKeySuffix = ".prefab";
  static constexpr std::string_view RewardPopupLayer = "RewardPopup";
  static constexpr std::string_view EndDialogKey = "CutsceneAsset.SkipTimeline";

  // The running main scene's module (none outside a main scene).
  static CutsceneManager* Current();

  CutsceneManager();
  ~CutsceneManager();
  CutsceneManager(const CutsceneManager&) = delete;
  CutsceneManager& operator=(const CutsceneManager&) = delete;

  lv::engine::Task<void> InitializeModule(CutsceneMainScene scene);
  // The whole run; not awaited by the conversation that starts it.
  lv::engine::Task<void> PlayCutscene(std::string cutsceneAssetId, std::string sceneId);
  lv::engine::Task<bool> LoadCutsceneAsset(std::string cutsceneAssetId);
  lv::engine::Task<bool> LoadActiveCutsceneAsset(std::string cutsceneAssetId);
  lv::engine::Task<void> LoadSceneDirector(std::string sceneId);
  // The play phase: the world hidden, the timeline played, the world restored.
  lv::engine::Task<void> PlayCutscene();
  void CleanupCutsceneAsset();
  void UnloadCutsceneAsset() { CleanupCutsceneAsset(); }
  void ToggleRenderRewardPopup();
  void SetActiveCoupleVfx(bool isActive);

  CutsceneAsset* ActiveCutsceneAsset() const { return activeCutsceneAsset_.Get(); }
  lv::engine::timeline::PlayableDirector* ActiveScene() const { return activeScene_.Get(); }
  bool IsPlaying() const { return playing_; }
  // What a cutscene binds to when no main scene runs (a stage built by hand).
  CutsceneStage StageWithoutMainScene;
  // Runs ended, the last run's asset and scene, and where its timeline stood when the play phase
  // ended (tests and the answer script).
  int RunsEnded() const { return runsEnded_; }
  const std::string& LastAssetId() const { return lastAssetId_; }
  const std::string& LastSceneId() const { return lastSceneId_; }
  double LastPlayEnd() const { return lastPlayEnd_; }

 private:
  static lv::engine::Task<void> Run(CutsceneManager* self, std::string cutsceneAssetId, std::string sceneId);
  void SwitchToCutscene(bool toCutscene);
  // The main scene's follow camera now (none outside a main scene).
  CameraFollow* FollowCamera() const { return mainScene_.followCamera ? mainScene_.followCamera() : nullptr; }
  bool InMainScene() const { return mainScene_.level != nullptr && mainScene_.characters != nullptr; }

  CutsceneMainScene mainScene_;
  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::PrefabAsset>> pinAsset;
  lv::engine::Ref<CutsceneAsset> activeCutsceneAsset_;
  lv::engine::Ref<lv::engine::timeline::PlayableDirector> activeScene_;
  bool playing_ = false;
  int runsEnded_ = 0;
  std::string lastAssetId_;
  std::string lastSceneId_;
  double lastPlayEnd_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumaville
