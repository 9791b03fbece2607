#pragma once
// The game's own timeline items of the cutscenes: dialog clips, which hold a stretch of the
// timeline until the conversation beside the cutscene reaches a line; face-emote and sound markers
// with the receivers the cutscene adds to avatars and directors; and the skip button.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.hpp"
#include "engine/timeline/timeline.hpp"

namespace lv::engine {
class AudioClip;
namespace ui {
class Button;
}
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {
class AvatarManager;
}

namespace Lumaville {

class CutsceneAsset;
class DialogueMasterData;

namespace Cutscene {

namespace tl = lv::engine::timeline;

// A track of dialog clips; no behaviour of its own.
class DialogYieldTrack : public tl::TrackAsset {
 public:
  explicit DialogYieldTrack(std::string name = "DialogYield") : tl::TrackAsset(std::move(name), tl::TrackType::Custom) {}
};

class DialogYieldClip;

class DialogYieldBehaviour : public tl::PlayableBehaviour {
 public:
  std::shared_ptr<DialogYieldClip> Clip;
  lv::engine::Ref<CutsceneAsset> Asset;
  bool callOnce = false;

  void OnGraphStart(const tl::Playable& playable) override;
  void OnGraphStop(const tl::Playable& playable) override;
  void OnBehaviourPlay(const tl::Playable& playable, const tl::FrameData& info) override;
  void OnBehaviourPause(const tl::Playable& playable, const tl::FrameData& info) override;

  // The clip's end is reached: paused past the end, or at it within single precision.
  static bool IsAtClipEnd(const tl::FrameData& info);

 private:
  std::string listenerKey_;
};

class DialogYieldClip : public tl::PlayableAsset, public std::enable_shared_from_this<DialogYieldClip> {
 public:
  std::string dialogId;
  bool debugConditionMet = false;
  std::vector<std::string> pastDialogs;
  double StartPoint = 0;

  const std::string& DialogId() const { return dialogId; }
  bool IsPassDialog() const;
  bool IsConditionMet() const { return debugConditionMet || IsPassDialog(); }

  std::shared_ptr<tl::PlayableBehaviour> CreatePlayable(tl::PlayableDirector& director,
                                                        lv::engine::GameObject* owner) override;
  void OnDialogProgress(const std::shared_ptr<DialogueMasterData>& dialogData);
};

// A marker that is a notification (the empty id); its options follow the two flags.
class BaseMarker : public tl::Marker, public tl::INotification, public tl::INotificationOptionProvider {
 public:
  bool retroactive = false;
  bool emitOnce = false;
  std::string_view id() const override { return {}; }
  std::int32_t flags() const override;
};

class BaseMarkerTrack : public tl::TrackAsset {
 public:
  explicit BaseMarkerTrack(std::string name = "Markers") : tl::TrackAsset(std::move(name), tl::TrackType::Signal) {}
};

class FaceEmoteMarker : public BaseMarker {
 public:
  enum class Command : std::int32_t { Play = 0, Stop = 1 };
  Command commandType = Command::Play;
  std::string animationName;
  float duration = 1;
  std::string skeletonDataAsset;  // kept for authoring
};

class SoundMarker : public BaseMarker {
 public:
  enum class Audio : std::int32_t { BGM = 0, SFX = 1 };
  Audio audioType = Audio::SFX;
  bool loop = false;
  std::shared_ptr<lv::engine::AudioClip> audioClip;
  // A music marker always loops (the editor's rule, applied where markers are authored).
  void OnValidate();
};

class BaseReceiver : public tl::NotificationReceiver {
 public:
  // The asset set by the cutscene, else looked up once among the parents.
  CutsceneAsset* GetCutsceneAsset();
  void SetCutsceneAsset(CutsceneAsset* asset);
  // The base hears nothing: each receiver overrides it.
  void OnNotify(const tl::Playable& origin, const tl::INotification& notification, void* context) override;

 protected:
  BaseReceiver() = default;
  BaseReceiver(const BaseReceiver&) = default;

 private:
  lv::engine::Ref<CutsceneAsset> cutsceneAsset_;
  bool lookedUp_ = false;
};

class FaceEmoteSignalReceiver : public lv::engine::Cloneable<FaceEmoteSignalReceiver, BaseReceiver> {
 public:
  void OnNotify(const tl::Playable& origin, const tl::INotification& notification, void* context) override;
  void PlayFaceEmote(const std::string& animationName, float duration);
  void StopFaceEmote();
  ::Orvenic::Hollowmere::Avatar::AvatarManager* GetAvatarManager();

 private:
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarManager> avatarManager_;
};

class SoundSignalReceiver : public lv::engine::Cloneable<SoundSignalReceiver, BaseReceiver> {
 public:
  void OnNotify(const tl::Playable& origin, const tl::INotification& notification, void* context) override;
  void PlayAudio(const SoundMarker& marker);
};

// A button of the cutscene that jumps its director to the end (the director: the one set, else the
// nearest among the button's parents).
class EndPlayabledirectorButton : public lv::engine::Cloneable<EndPlayabledirectorButton> {
 public:
  EndPlayabledirectorButton() = default;
  // A copy finds its own button and director (the original's belong to the original).
  EndPlayabledirectorButton(const EndPlayabledirectorButton& other) : lv::engine::Cloneable<EndPlayabledirectorButton>(other) {}
  lv::engine::Ref<lv::engine::ui::Button> skipButton;
  lv::engine::Ref<tl::PlayableDirector> playableDirector;
  void SkipCutscene();

 protected:
  void Start() override;
};

// The end time the cutscene's end wait looks for: the duration less 0.1 s (single precision).
double CutsceneEndTime(double duration);

}  // namespace Cutscene
}  // namespace Lumaville
