/*
 * Matches a timeline's tracks by name with live characters, plays the timeline and turns its clips
 * into skeleton animations and flips. Control runs in a fixed order: directors are collected, one
 * is looked up by scene id, SetupScene fills bindingRule and hands the matches to the director,
 * and PlayCutscene runs it to its end. bindingRule is emptied once the bindings are made, while
 * BindingCharacters stays for starting and stopping NPC animation. During play LateUpdate compares
 * the active clips with driven_ and passes on changes. The coroutines test a Ref to the asset
 * after waiting, because it may be destroyed meanwhile.
 */
#include "dialog/cutscene/cutscene_asset.hpp"

#include <algorithm>

#include "avatar/view/avatar_manager.hpp"
#include "base/text.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/debug.hpp"
#include "engine/follow_camera.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "ui/sound/sound_manager.hpp"
#include "world/characters/base_interactable_object.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_template.hpp"
#include "world/npc_character.hpp"

namespace Lumaville {

namespace tl = lv::engine::timeline;
using lv::engine::GameObject;
using lv::engine::Ref;

// Taking the absolute value first makes the result independent of the present sign and keeps the
// size: a scaleX of 0.5 becomes -0.5 when flipped and 0.5 again when not.
void SkeletonFlipHandle::SetFlip(bool flipped) {
  if (flipped == flipped_) return;
  flipped_ = flipped;
  if (!skeletonAnimation) skeletonAnimation = GetComponent<lv::engine::skeleton::SkeletonAnimation>();
  if (!skeletonAnimation || skeletonAnimation->skeleton() == nullptr) return;
  auto* skeleton = skeletonAnimation->skeleton();
  skeleton->scaleX = flipped ? -std::abs(skeleton->scaleX) : std::abs(skeleton->scaleX);
}

// A clone takes over the settings alone. Directors, bindings, audio sources, the pin and the skip
// token start empty, so a copy never shares another asset's running state; OnEnable gathers its
// own directors.
CutsceneAsset::CutsceneAsset(const CutsceneAsset& other)
    : lv::engine::Cloneable<CutsceneAsset>(other), zoneId(other.zoneId), ignoreRule(other.ignoreRule) {}

NpcDialogController* CutsceneAsset::GetNpcDialogController() {
  return DialogManager::Instance().CurrentDialogController();
}

void CutsceneAsset::Awake() {}

void CutsceneAsset::OnEnable() { CollectDirectors(); }

void CutsceneAsset::CollectDirectors() {
  PlayableDirectors.clear();
  for (tl::PlayableDirector* director : GetComponentsInChildren<tl::PlayableDirector>(false)) {
    PlayableDirectors.emplace_back(director);
    // GetScene searches by director name, so the director takes the name of its timeline.
    if (director->playableAsset) director->SetName(director->playableAsset->name);
    // AddReceiver keeps the first entry of a name, so with several directors the sound receiver of
    // the first one collected is the one recorded.
    AddReceiver<Cutscene::SoundSignalReceiver>(director->gameObject(), std::string(SOUND_SIGNAL_RECEIVER));
  }
}

// With zoneId "town" and scene id "intro" the director must be named "town_intro". The first match
// is returned, and null if there is none.
tl::PlayableDirector* CutsceneAsset::GetScene(const std::string& sceneId) const {
  const std::string name = zoneId + "_" + sceneId;
  for (const auto& director : PlayableDirectors) {
    if (director && director->name() == name) return director.Get();
  }
  return nullptr;
}

bool CutsceneAsset::Ignored(const std::string& trackName) const {
  return std::find(ignoreRule.begin(), ignoreRule.end(), trackName) != ignoreRule.end();
}

// The id is the first two pieces of the name: "npc_12_spine_flip" splits into "npc", "12", "spine"
// and "flip" and gives "npc_12". "player_active" lacks "npc" and a bare "npc" has a single piece,
// so both give an empty id.
std::string CutsceneAsset::NpcIdOfTrack(const std::string& trackName) {
  if (trackName.find("npc") == std::string::npos) return {};
  const std::vector<std::string> parts = lv::Split(trackName, '_');
  if (parts.size() < 2) return {};
  std::string id = parts[0] + "_" + parts[1];
  if (trackName.find(id) == std::string::npos) return {};
  return id;
}

std::vector<std::string> CutsceneAsset::ScanNpcIds(const tl::TimelineAsset& timeline) const {
  std::vector<std::string> out;
  for (const auto& track : timeline.GetOutputTracks()) {
    if (!track || Ignored(track->name)) continue;
    std::string id = NpcIdOfTrack(track->name);
    // An NPC usually has several tracks, such as "npc_12_active" and "npc_12_transform"; its id is
    // kept once, at its first position.
    if (id.empty() || std::find(out.begin(), out.end(), id) != out.end()) continue;
    out.push_back(std::move(id));
  }
  return out;
}

lv::engine::Task<void> CutsceneAsset::SetupScene(tl::PlayableDirector* director) {
  if (director == nullptr) co_return;
  Ref<CutsceneAsset> self(this);
  Ref<tl::PlayableDirector> chosen(director);
  if (CurrentDirector) CurrentDirector->Stop();
  // This must be set before BindCharacters, since SpawnNpcs reads the NPC ids from
  // CurrentDirector's timeline and Bind walks its tracks.
  CurrentDirector = director;
  if (Stage.followCamera != nullptr) {
    if (auto* brain = Stage.followCamera->GetComponentInChildren<lv::engine::CameraBrain>(true)) {
      cinemachineBrain = brain;
      bindingRule.emplace(std::string(CINEMACHINE_BRAIN), Ref<lv::engine::Object>(brain));
    }
  }
  co_await BindCharacters();
  // Both the asset and the requested director can go away while the NPC template loads.
  if (!self || !chosen) co_return;
  // The two sources are borrowed from the sound pools here and given back by PlayCutscene after
  // the end wait.
  if (auto* sound = DialogTown::Sound()) {
    BgmAudioSource = sound->TakeAudioSource(SoundManager::BgmPoolName);
    SfxAudioSource = sound->TakeAudioSource(SoundManager::SfxPoolName);
  }
  Bind(chosen.Get());
  // The names are needed no longer, as the director now holds the bindings. Entries recorded by
  // CollectDirectors go too, so they serve the setup that follows the collection.
  bindingRule.clear();
}

// A track without a rule, or whose object is gone, is passed over, which leaves its present
// binding on the director untouched.
void CutsceneAsset::Bind(tl::PlayableDirector* director) {
  if (!CurrentDirector || !CurrentDirector->playableAsset || director == nullptr) return;
  for (const auto& track : CurrentDirector->playableAsset->GetOutputTracks()) {
    if (!track || Ignored(track->name)) continue;
    const auto found = bindingRule.find(track->name);
    if (found == bindingRule.end() || !found->second) continue;
    director->SetGenericBinding(track.get(), found->second.Get());
  }
}

// Registers each character's parts under its id plus a suffix, so id "npc_12" yields
// "npc_12_active", "npc_12_transform" and so on, the names the timeline's tracks must carry.
lv::engine::Task<void> CutsceneAsset::BindCharacters() {
  Ref<CutsceneAsset> self(this);
  BindingCharacters.clear();
  // Held as Refs because spawning suspends: a character destroyed during the wait reads as null
  // below and is skipped.
  std::vector<Ref<Character>> characters;
  if (Stage.mainCharacter != nullptr) characters.emplace_back(Stage.mainCharacter);
  std::vector<NpcCharacter*> starting = Stage.stageNpcs;
  for (NpcCharacter* npc : starting) characters.emplace_back(npc);
  std::vector<NpcCharacter*> spawned = co_await SpawnNpcs(starting);
  if (!self) co_return;
  for (NpcCharacter* npc : spawned) characters.emplace_back(npc);
  for (const Ref<Character>& ref : characters) {
    Character* character = ref.Get();
    if (character == nullptr) continue;
    BindingCharacter binding;
    binding.character = character;
    binding.id = character->CutsceneRefId();
    CharacterAnimator* animator = character->Animator();
    // The character's own animator is preferred, then one found among its children; a new one is
    // added as the last resort, so that the active and transform tracks have a target.
    if (animator == nullptr) {
      animator = character->GetComponentInChildren<CharacterAnimator>(true);
      if (animator == nullptr) animator = character->gameObject()->AddComponent<CharacterAnimator>();
    }
    binding.animator = animator;
    auto* avatar = animator != nullptr ? animator->GetAvatarManager() : nullptr;
    binding.avatar = avatar;
    if (avatar != nullptr) {
      binding.mainSkeleton = avatar->MainSkeletonAnimation();
      auto* flip = avatar->GetComponent<SkeletonFlipHandle>();
      if (flip == nullptr) flip = avatar->gameObject()->AddComponent<SkeletonFlipHandle>();
      if (flip != nullptr) flip->skeletonAnimation = avatar->MainSkeletonAnimation();
      binding.mainFlipHandle = flip;
    }
    // The first character with an id wins. The order is main character, stage NPCs, spawned NPCs,
    // so a stage NPC is not replaced by a spawned one.
    if (BindingCharacters.count(binding.id) != 0) continue;
    const std::string id = binding.id;
    BindingCharacters.emplace(id, binding);
    if (animator != nullptr) {
      // The two tracks need different targets: the active track switches the whole game object,
      // while the transform track is bound to the animator component.
      bindingRule.emplace(id + std::string(_ACTIVE), Ref<lv::engine::Object>(animator->gameObject()));
      bindingRule.emplace(id + std::string(_TRANSFORM), Ref<lv::engine::Object>(animator));
    }
    if (binding.mainSkeleton) {
      bindingRule.emplace(id + std::string(_SPINE_ANIMATION), Ref<lv::engine::Object>(binding.mainSkeleton.Get()));
    }
    if (binding.mainFlipHandle) {
      bindingRule.emplace(id + std::string(_SPINE_FLIP), Ref<lv::engine::Object>(binding.mainFlipHandle.Get()));
    }
    if (avatar != nullptr) {
      AddReceiver<Cutscene::FaceEmoteSignalReceiver>(avatar->gameObject(), id + std::string(_SIGNAL_RECEIVER));
    }
  }
}

// Creates the NPCs that the timeline names and the stage lacks. If the tracks name npc_1 and npc_2
// and the stage has npc_1, just npc_2 is spawned.
lv::engine::Task<std::vector<NpcCharacter*>> CutsceneAsset::SpawnNpcs(std::vector<NpcCharacter*> starting) {
  Ref<CutsceneAsset> self(this);
  std::vector<std::string> ids;
  if (CurrentDirector && CurrentDirector->playableAsset) ids = ScanNpcIds(*CurrentDirector->playableAsset);
  for (NpcCharacter* npc : starting) {
    if (npc == nullptr) continue;
    const std::string id = npc->CutsceneRefId();
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  }
  std::vector<NpcCharacter*> out;
  // An earlier setup may still hold a pin; it is released before the member is overwritten. The
  // new pin stays until Dispose, beyond the life of this coroutine.
  if (pinAssetCharacter) pinAssetCharacter->Dispose();
  pinAssetCharacter = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::PrefabAsset>::LoadAssetAsync(
      std::string(NpcTemplateKey));
  std::shared_ptr<const lv::services::content::PrefabAsset> loaded = co_await pinAssetCharacter->GetResultOrDefaultAsync();
  if (!self) co_return out;
  GameObject* prefab = loaded ? loaded->Template() : nullptr;
  for (const std::string& id : ids) {
    GameObject* object = prefab != nullptr ? GameObject::Instantiate(prefab, transform()) : nullptr;
    // Without a template the loop logs an error for each id and goes on, so the scene still plays
    // with those tracks unbound.
    if (object == nullptr) {
      lv::engine::Debug::LogError("The NPC template " + std::string(NpcTemplateKey) + " does not load for " + id);
      continue;
    }
    object->SetActive(true);
    auto* npc = object->GetComponent<NpcCharacter>();
    // The template may be a bare holder, as RegisterNpcTemplate makes it; the component and its
    // figure are then wired here, before the NPC is initialised with its id.
    if (npc == nullptr) {
      npc = object->AddComponent<NpcCharacter>();
      CharacterTemplate::WireFigure(object, *npc);
    }
    npc->SetExecuteType(ExecuteType::OnAutoInteract);
    object->transform()->SetLocalPosition({0, 0, 0});
    npc->InitFuniture(id, {});
    out.push_back(npc);
  }
  co_return out;
}

// Needs a preceding SetupScene, because CurrentDirector is reset at the end; a second call without
// a new setup returns at once.
lv::engine::Task<void> CutsceneAsset::PlayCutscene() {
  if (!CurrentDirector) co_return;
  Ref<CutsceneAsset> self(this);
  CurrentDirector->Play();
  // Each play gets a fresh token, so a skip requested during an earlier play does not end this
  // one.
  CutsceneSkipToken = std::make_shared<lv::engine::CancellationTokenSource>();
  // A separate Ref keeps hold of the director that was started, even if CurrentDirector is changed
  // during the wait.
  Ref<tl::PlayableDirector> played = CurrentDirector;
  co_await WaitCutsceneEnd(CurrentDirector, CutsceneSkipToken, this);
  if (!self) co_return;
  // The graph ends here, before the world is restored: the objects its activation tracks switched
  // get their earlier state back now, not later over the restored world.
  if (played) TimeAtEnd = played->time();
  // The time was read first, since stopping ends the graph. A director that already stopped by
  // itself has no graph and is left alone.
  if (played && played->HasGraph()) played->Stop();
  if (auto* sound = DialogTown::Sound()) {
    if (BgmAudioSource) sound->GiveBackAudioSource(SoundManager::BgmPoolName, BgmAudioSource.Get());
    if (SfxAudioSource) sound->GiveBackAudioSource(SoundManager::SfxPoolName, SfxAudioSource.Get());
    sound->UnpauseBgm();
  }
  // Clearing the Refs keeps a later call from giving the same source back to its pool twice.
  BgmAudioSource.Reset();
  SfxAudioSource.Reset();
  CurrentDirector.Reset();
}

lv::engine::Task<void> WaitCutsceneEnd(Ref<tl::PlayableDirector> director,
                                       std::shared_ptr<lv::engine::CancellationTokenSource> skip, CutsceneAsset* asset) {
  if (!director || director->extrapolationMode == tl::DirectorWrapMode::Loop) co_return;
  Ref<CutsceneAsset> owner(asset);
  const double end = Cutscene::CutsceneEndTime(director->duration());
  // The end is published in TimelineDuration and read again every frame, so SetTimelineDuration
  // can move it during play. A value set before the wait starts is overwritten here.
  if (owner) owner->TimelineDuration = end;
  while (director && director->time() < (owner ? owner->TimelineDuration : end)) {
    if (!director->HasGraph()) co_return;  // stopped by itself
    if (skip && skip->IsCancellationRequested()) {
      // Moving the time to the end, rather than just leaving, makes TimeAtEnd show a skipped scene
      // as finished.
      director->SetTime(owner ? owner->TimelineDuration : end);
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
}

// This merely raises the request; the end wait notices it at its next check. Before the first play
// there is no token and the call does nothing.
void CutsceneAsset::SkipTimeline() {
  if (CutsceneSkipToken) CutsceneSkipToken->Cancel();
}

void CutsceneAsset::SetTimelineSpeed(double speed) {
  if (CurrentDirector) CurrentDirector->SetSpeed(speed);
}

// Speed 0 counts as paused just while a graph exists, so a stopped or absent director is not
// reported as paused.
bool CutsceneAsset::IsPause() const {
  return CurrentDirector && CurrentDirector->HasGraph() && CurrentDirector->Speed() == 0;
}

void CutsceneAsset::StartAllNpcAnimation() {
  for (auto& [id, binding] : BindingCharacters) {
    // The main character is bound in the same map; the cast leaves out whatever is not an NPC.
    auto* npc = dynamic_cast<NpcCharacter*>(binding.character.Get());
    if (npc == nullptr) continue;
    lv::engine::Debug::Log("Start Animation : " + id);
    npc->StartNpcAnimationAndEmotion();
  }
}

void CutsceneAsset::StopAllNpcAnimation() {
  for (auto& [id, binding] : BindingCharacters) {
    auto* npc = dynamic_cast<NpcCharacter*>(binding.character.Get());
    if (npc == nullptr) continue;
    lv::engine::Debug::Log("Stop Animation : " + id);
    npc->StopNpcAnimationAndEmotion();
  }
}

// The listener is dropped when there is no current dialog controller, so callers must register
// while one exists.
void CutsceneAsset::AddDialogListener(std::string key,
                                      std::function<void(const std::shared_ptr<DialogueMasterData>&)> callback) {
  if (GetNpcDialogController() != nullptr) DialogManager::Instance().OnDialogProgress.Add(std::move(key), std::move(callback));
}

void CutsceneAsset::RemoveDialogListener(const std::string& key) {
  if (GetNpcDialogController() != nullptr) DialogManager::Instance().OnDialogProgress.Remove(key);
}

// Animation tracks are cleared before the pin is released. The pin also marks whether there is
// work left: after the first call it is empty, and a repeat just stops the NPC animations.
void CutsceneAsset::Dispose() {
  StopAllNpcAnimation();
  if (!pinAssetCharacter) return;
  for (auto& [id, binding] : BindingCharacters) {
    if (binding.mainSkeleton && binding.mainSkeleton->state() != nullptr) binding.mainSkeleton->state()->ClearTracks();
  }
  pinAssetCharacter->Dispose();
  pinAssetCharacter.reset();
}

void CutsceneAsset::LateUpdate() { DriveTracks(); }

// Acts on clip changes alone. Setting the animation every frame would restart it each time and it
// would never advance.
void CutsceneAsset::DriveTracks() {
  if (!CurrentDirector || !CurrentDirector->playableAsset || !CurrentDirector->HasGraph()) return;
  tl::PlayableDirector* director = CurrentDirector.Get();
  for (const auto& track : director->playableAsset->GetOutputTracks()) {
    if (!track) continue;
    if (track->type != tl::TrackType::SkeletalAnimation && track->type != tl::TrackType::SkeletalFlip) continue;
    const tl::TimelineClip* clip = director->ActiveClip(track.get());
    // A new entry starts as null, which equals "no clip", so a track whose first clip has not
    // begun yet leaves its target as it is.
    auto& last = driven_[track.get()];
    if (last == clip) continue;
    last = clip;
    lv::engine::Object* bound = director->GetGenericBinding(track.get());
    if (track->type == tl::TrackType::SkeletalFlip) {
      // The flip lasts as long as a clip is active: with a clip from 2 to 5, the handle turns on
      // at about 2 and back at about 5.
      if (auto* flip = dynamic_cast<SkeletonFlipHandle*>(bound)) flip->SetFlip(clip != nullptr);
      continue;
    }
    auto* skeleton = dynamic_cast<lv::engine::skeleton::SkeletonAnimation*>(bound);
    // In a gap between clips the skeleton is not touched, so the last animation keeps looping
    // until the next named clip.
    if (clip == nullptr || skeleton == nullptr || skeleton->state() == nullptr || clip->displayName.empty()) continue;
    skeleton->state()->SetAnimation(0, clip->displayName, true);
  }
}

}  // namespace Lumaville
