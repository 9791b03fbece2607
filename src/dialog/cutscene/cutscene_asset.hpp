#pragma once
// CutsceneAsset: the component on the root of a cutscene. Its timeline directors are its scenes
// (each named zoneId + "_" + scene id); it binds a scene's tracks by name to the live world (the
// player's avatar, the stage's NPCs and NPCs spawned for the cutscene, the camera brain, the
// signal receivers), plays it until its end or a skip, and cleans up. While a scene plays the
// asset drives what the standard tracks record: a skeletal-animation track's clip name is the
// animation the bound skeleton plays, and a flip track's clips turn the bound flip handle.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/pin_asset.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/timeline/timeline.hpp"
#include "services/content/content_system.hpp"

namespace lv::engine {
class Animator;
class AudioSource;
class CameraBrain;
class GameObject;
class Transform;
namespace skeleton {
class SkeletonAnimation;
}
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {
class AvatarManager;
}

namespace Lumaville {

class Character;
class CharacterAnimator;
class NpcCharacter;
class NpcDialogController;

// The skeleton's horizontal flip, for the cutscene's flip tracks.
class SkeletonFlipHandle : public lv::engine::Cloneable<SkeletonFlipHandle> {
 public:
  lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> skeletonAnimation;
  void SetFlip(bool flipped);
  bool IsFlipped() const { return flipped_; }

 private:
  bool flipped_ = false;
};

// What a cutscene binds to: the world as the cutscene manager finds it (tests fill it directly).
struct CutsceneStage {
  Character* mainCharacter = nullptr;
  std::vector<NpcCharacter*> stageNpcs;
  lv::engine::Transform* followCamera = nullptr;  // searched for the camera brain
};

class CutsceneAsset : public lv::engine::Cloneable<CutsceneAsset> {
 public:
  static constexpr std::string_view PLAYER = "player";
  static constexpr std::string_view _ACTIVE = "_active";
  static constexpr std::string_view _TRANSFORM = "_transform";
  static constexpr std::string_view _SPINE_ANIMATION = "_spine_animation";
  static constexpr std::string_view _SPINE_FLIP = "_spine_flip";
  static constexpr std::string_view _SIGNAL_RECEIVER = "_signal_receiver";
  static constexpr std::string_view CINEMACHINE_BRAIN = "cinemachine_brain";
  static constexpr std::string_view SOUND_SIGNAL_RECEIVER = "sound_signal_receiver";
  static constexpr std::string_view NpcTemplateKey = "Assets/QvResources/Prefabs/CharacterBase/NpcPlayer.prefab";

  struct BindingCharacter {
    std::string id;
    lv::engine::Ref<CharacterAnimator> animator;
    lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarManager> avatar;
    lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> mainSkeleton;
    lv::engine::Ref<SkeletonFlipHandle> mainFlipHandle;
    lv::engine::Ref<Character> character;
  };

  CutsceneAsset() = default;
  CutsceneAsset(const CutsceneAsset& other);

  std::string zoneId;
  std::vector<lv::engine::Ref<lv::engine::timeline::PlayableDirector>> PlayableDirectors;
  lv::engine::Ref<lv::engine::timeline::PlayableDirector> CurrentDirector;
  std::map<std::string, BindingCharacter> BindingCharacters;
  std::vector<std::string> ignoreRule{"Markers"};
  lv::engine::Ref<lv::engine::CameraBrain> cinemachineBrain;
  lv::engine::Ref<lv::engine::AudioSource> BgmAudioSource;
  lv::engine::Ref<lv::engine::AudioSource> SfxAudioSource;
  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::PrefabAsset>> pinAssetCharacter;
  double TimelineDuration = 0;
  // Where the last played timeline stood when its end wait ended.
  double TimeAtEnd = 0;
  std::shared_ptr<lv::engine::CancellationTokenSource> CutsceneSkipToken;
  CutsceneStage Stage;

  // The dialog manager's current dialog controller, or none.
  static NpcDialogController* GetNpcDialogController();

  lv::engine::timeline::PlayableDirector* GetScene(const std::string& sceneId) const;
  lv::engine::Task<void> SetupScene(lv::engine::timeline::PlayableDirector* director);
  lv::engine::Task<void> PlayCutscene();
  void SkipTimeline();
  void PauseTimeline() { SetTimelineSpeed(0); }
  void ResumeTimeline() { SetTimelineSpeed(1); }
  void SetTimelineSpeed(double speed);
  bool IsPause() const;
  void SetTimelineDuration(double duration) { TimelineDuration = duration; }
  void StartAllNpcAnimation();
  void StopAllNpcAnimation();
  void AddDialogListener(std::string key, std::function<void(const std::shared_ptr<class DialogueMasterData>&)> callback);
  void RemoveDialogListener(const std::string& key);
  void Dispose();

  // Takes the receiver of the type on the object or adds one, points it at this asset and records
  // the binding name (the first entry of a name wins).
  template <class TReceiver>
  TReceiver* AddReceiver(lv::engine::GameObject* target, const std::string& bindingName);

  // The NPC id a track name stands for ("" for none), and the ids a timeline animates in order.
  static std::string NpcIdOfTrack(const std::string& trackName);
  std::vector<std::string> ScanNpcIds(const lv::engine::timeline::TimelineAsset& timeline) const;

  // Collects the directors again (instantiation does it once).
  void CollectDirectors();
  const std::map<std::string, lv::engine::Ref<lv::engine::Object>>& BindingRule() const { return bindingRule; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  lv::engine::Task<void> BindCharacters();
  lv::engine::Task<std::vector<NpcCharacter*>> SpawnNpcs(std::vector<NpcCharacter*> starting);
  void Bind(lv::engine::timeline::PlayableDirector* director);
  bool Ignored(const std::string& trackName) const;
  void DriveTracks();

  std::map<std::string, lv::engine::Ref<lv::engine::Object>> bindingRule;
  std::map<const lv::engine::timeline::TrackAsset*, const lv::engine::timeline::TimelineClip*> driven_;
};

// The cutscene's end wait: ends at once without a director or for a looping one; otherwise each
// frame until the time reaches the duration less 0.1 s, a skip request (the time is then set to
// that end) or the director's stop.
lv::engine::Task<void> WaitCutsceneEnd(lv::engine::Ref<lv::engine::timeline::PlayableDirector> director,
                                       std::shared_ptr<lv::engine::CancellationTokenSource> skip, CutsceneAsset* asset);

}  // namespace Lumaville

#include "dialog/cutscene/cutscene_markers.hpp"
#include "engine/game_object.hpp"

namespace Lumaville {

template <class TReceiver>
TReceiver* CutsceneAsset::AddReceiver(lv::engine::GameObject* target, const std::string& bindingName) {
  if (target == nullptr) return nullptr;
  auto* receiver = target->GetComponent<TReceiver>();
  if (receiver == nullptr) receiver = target->AddComponent<TReceiver>();
  if (receiver == nullptr) return nullptr;
  receiver->SetCutsceneAsset(this);
  if (!bindingName.empty() && bindingRule.find(bindingName) == bindingRule.end()) {
    bindingRule.emplace(bindingName, lv::engine::Ref<lv::engine::Object>(receiver->gameObject()));
  }
  return receiver;
}

}  // namespace Lumaville
