/*
 * Runs the cutscene's timeline items. When playback reaches the end of a dialog clip, the clip
 * sends the director back to where it was first entered, unless its line has already come up in
 * the conversation. The lines arrive through a listener that lives from graph start to graph stop
 * and fills a list on the clip, which the behaviour reads at the pause. Receivers pick out their
 * own marker kind by cast and pass it to the avatar or to the cutscene asset's audio sources. The
 * skip button moves the director to just short of its end.
 */
#include "dialog/cutscene/cutscene_markers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "avatar/view/avatar_manager.hpp"
#include "base/format.hpp"
#include "data/dialogue_master_data.hpp"
#include "dialog/cutscene/cutscene_asset.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/audio.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville::Cutscene {

namespace {

// The single-precision equality of a clip's local time and its duration.
bool CutsceneNearlyEqual(double a, double b) {
  // The tolerance grows with the values: near 2 s it is about 0.000002 s. The tiny second bound
  // matters at zero, where the relative bound is 0 and two equal zeros would fail the strict
  // comparison.
  const auto fa = static_cast<float>(a);
  const auto fb = static_cast<float>(b);
  const float diff = std::fabs(fa - fb);
  const float largest = std::max(std::fabs(fa), std::fabs(fb));
  return diff < largest * 1e-6f || diff < std::numeric_limits<float>::denorm_min() * 8;
}

}  // namespace

// A 30 s timeline gives about 29.9. The skip button jumps to this same value, so a skip lands on
// the time the end wait looks for.
double CutsceneEndTime(double duration) { return duration - static_cast<double>(0.1f); }

// --- dialog clips --------------------------------------------------------------------------------

bool DialogYieldClip::IsPassDialog() const {
  return std::find(pastDialogs.begin(), pastDialogs.end(), dialogId) != pastDialogs.end();
}

std::shared_ptr<tl::PlayableBehaviour> DialogYieldClip::CreatePlayable(tl::PlayableDirector& director,
                                                                       lv::engine::GameObject* owner) {
  (void)director;
  (void)owner;
  // shared_from_this needs the clip to be owned by a shared_ptr already. Clearing the list makes
  // each new playable wait for its line afresh, instead of passing on lines heard in an earlier
  // run.
  auto behaviour = std::make_shared<DialogYieldBehaviour>();
  behaviour->Clip = shared_from_this();
  pastDialogs.clear();
  return behaviour;
}

void DialogYieldClip::OnDialogProgress(const std::shared_ptr<DialogueMasterData>& dialogData) {
  if (!dialogData) return;
  pastDialogs.push_back(dialogData->dialogueId);
}

bool DialogYieldBehaviour::IsAtClipEnd(const tl::FrameData& info) {
  // A pause also arrives mid-clip, so the state alone proves nothing: the next step must cross the
  // end. With a duration of 2.0 and a step of 0.016, paused at 1.99 gives 2.006 and counts as the
  // end, while paused at 1.5 gives 1.516 and does not.
  const bool pastEnd = info.effectivePlayState == tl::PlayState::Paused &&
                       info.duration < info.localTime + static_cast<double>(info.deltaTime);
  return pastEnd || CutsceneNearlyEqual(info.duration, info.localTime);
}

void DialogYieldBehaviour::OnGraphStart(const tl::Playable& playable) {
  if (playable.director == nullptr || !Clip || Clip->dialogId.empty()) return;
  Asset = playable.director->GetComponentInParent<CutsceneAsset>(true);
  DialogManager& dialogs = DialogManager::Instance();
  if (dialogs.CurrentDialogController() == nullptr) return;
  // The behaviour's address keeps the keys of several clips apart in the shared event. The key is
  // stored because OnGraphStop needs the same one to remove the listener.
  listenerKey_ = lv::Format("DialogYieldClip:{0}", reinterpret_cast<std::uintptr_t>(this));
  // The listener holds the clip weakly, so the dialog manager does not keep it alive, and a line
  // arriving after the clip is gone is ignored.
  std::weak_ptr<DialogYieldClip> clip = Clip;
  dialogs.OnDialogProgress.Add(listenerKey_, [clip](const std::shared_ptr<DialogueMasterData>& line) {
    if (auto alive = clip.lock()) alive->OnDialogProgress(line);
  });
}

void DialogYieldBehaviour::OnGraphStop(const tl::Playable& playable) {
  (void)playable;
  // An empty key means that no listener was registered. Clearing it below makes a second stop do
  // nothing.
  if (listenerKey_.empty()) return;
  DialogManager& dialogs = DialogManager::Instance();
  if (dialogs.CurrentDialogController() != nullptr) dialogs.OnDialogProgress.Remove(listenerKey_);
  listenerKey_.clear();
}

void DialogYieldBehaviour::OnBehaviourPlay(const tl::Playable& playable, const tl::FrameData& info) {
  (void)info;
  if (callOnce || playable.director == nullptr || !Clip) return;
  // The start is taken at the first entry only. Each rewind can enter the clip again, and taking
  // the time anew would let the loop's start drift.
  callOnce = true;
  Clip->StartPoint = playable.director->time();
}

void DialogYieldBehaviour::OnBehaviourPause(const tl::Playable& playable, const tl::FrameData& info) {
  if (playable.director == nullptr || !Clip) return;
  // Pauses before the end must not rewind, or halting the director mid-clip would throw it back to
  // the start.
  if (!IsAtClipEnd(info)) return;
  if (Clip->debugConditionMet || Clip->IsPassDialog()) return;
  // Repeats the stretch: a clip first entered at 12.0 and ending at 15.0 goes back to 12.0 until
  // its line is in pastDialogs, then a later pass runs on.
  playable.director->SetTime(Clip->StartPoint);
}

// --- markers -------------------------------------------------------------------------------------

std::int32_t BaseMarker::flags() const {
  // The two options are independent bits, so a marker with both set returns both.
  std::int32_t out = 0;
  if (emitOnce) out |= tl::TriggerOnce;
  if (retroactive) out |= tl::Retroactive;
  return out;
}

void SoundMarker::OnValidate() {
  if (audioType == Audio::BGM) loop = true;
}

// --- receivers -----------------------------------------------------------------------------------

CutsceneAsset* BaseReceiver::GetCutsceneAsset() {
  if (!cutsceneAsset_ && !lookedUp_) {
    // Set before the search so that a miss is remembered too: a receiver asked before it stands
    // under the asset does not search again and then needs SetCutsceneAsset.
    lookedUp_ = true;
    cutsceneAsset_ = GetComponentInParent<CutsceneAsset>(true);
  }
  return cutsceneAsset_.Get();
}

void BaseReceiver::SetCutsceneAsset(CutsceneAsset* asset) { cutsceneAsset_ = asset; }

void BaseReceiver::OnNotify(const tl::Playable& origin, const tl::INotification& notification, void* context) {
  (void)origin;
  (void)notification;
  (void)context;
  throw std::logic_error("BaseReceiver.OnNotify is not implemented");
}

::Orvenic::Hollowmere::Avatar::AvatarManager* FaceEmoteSignalReceiver::GetAvatarManager() {
  // Unlike the asset lookup, a miss is not remembered, so an avatar manager added later is found
  // at the next marker.
  if (!avatarManager_) avatarManager_ = GetComponent<::Orvenic::Hollowmere::Avatar::AvatarManager>();
  return avatarManager_.Get();
}

void FaceEmoteSignalReceiver::OnNotify(const tl::Playable& origin, const tl::INotification& notification,
                                       void* context) {
  (void)origin;
  (void)context;
  const auto* marker = dynamic_cast<const FaceEmoteMarker*>(&notification);
  // Other marker kinds can reach this receiver and are passed over.
  if (marker == nullptr) return;
  switch (marker->commandType) {
    case FaceEmoteMarker::Command::Stop:
      StopFaceEmote();
      break;
    case FaceEmoteMarker::Command::Play:
      PlayFaceEmote(marker->animationName, marker->duration);
      break;
  }
}

void FaceEmoteSignalReceiver::PlayFaceEmote(const std::string& animationName, float duration) {
  if (auto* avatar = GetAvatarManager()) avatar->PlayFaceEmotion(animationName, true, duration);
}

void FaceEmoteSignalReceiver::StopFaceEmote() {
  if (auto* avatar = GetAvatarManager()) avatar->StopFaceEmotion();
}

void SoundSignalReceiver::OnNotify(const tl::Playable& origin, const tl::INotification& notification,
                                   void* context) {
  (void)origin;
  (void)context;
  if (const auto* marker = dynamic_cast<const SoundMarker*>(&notification)) PlayAudio(*marker);
}

void SoundSignalReceiver::PlayAudio(const SoundMarker& marker) {
  lv::engine::Debug::Log("Play sound : " + (marker.audioClip ? marker.audioClip->name : std::string()));
  // The type is checked before anything changes, so an unknown value throws with the music and the
  // sources untouched.
  if (marker.audioType != SoundMarker::Audio::BGM && marker.audioType != SoundMarker::Audio::SFX) {
    throw std::logic_error("SoundMarker audio type is not implemented");
  }
  CutsceneAsset* asset = GetCutsceneAsset();
  if (asset == nullptr) return;
  lv::engine::AudioSource* source =
      marker.audioType == SoundMarker::Audio::SFX ? asset->SfxAudioSource.Get() : asset->BgmAudioSource.Get();
  if (marker.audioType == SoundMarker::Audio::BGM) {
    // The town's music gives way so that it does not sound over the cutscene's. Effects leave it
    // running, and this receiver does not resume it.
    if (auto* sound = DialogTown::Sound()) sound->PauseBgm();
  }
  if (source == nullptr) return;
  // There is one source per audio type, so a new marker replaces the clip the previous marker of
  // that type put there.
  source->clip = marker.audioClip;
  source->loop = marker.loop;
  source->SetVolume(1.0f);
  source->Play();
  lv::engine::Debug::Log("Played !!");
}

// --- the skip button -----------------------------------------------------------------------------

void EndPlayabledirectorButton::Start() {
  // References set beforehand win; the searches fill only the gaps, which for a copied button
  // means both.
  if (!playableDirector) playableDirector = GetComponentInParent<tl::PlayableDirector>(true);
  if (!skipButton) skipButton = GetComponent<lv::engine::ui::Button>();
  if (!skipButton) return;
  // The listener keeps a checked reference instead of a bare this, since the click may come after
  // the component is gone.
  lv::engine::Ref<EndPlayabledirectorButton> self(this);
  skipButton->onClick.AddListener([self] {
    if (self) self->SkipCutscene();
  });
}

void EndPlayabledirectorButton::SkipCutscene() {
  if (!playableDirector) return;
  playableDirector->SetTime(CutsceneEndTime(playableDirector->duration()));
}

}  // namespace Lumaville::Cutscene
