#pragma once
// Animation clips and the clip player. A clip is a record (name, length, looping): the headless
// engine moves no bones, so playing a clip is its time running on with the frame loop. Animation
// is the simple clip player of panels' open and close clips: play a clip by name, read its
// length, ask whether it still plays. A clip played during a frame starts running in the next
// frame, so it ends when a wait of its length started in the same frame ends.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace lv::engine {

// How a clip goes on at its end. Default takes the clip's own mode (Once for a clip that does not
// loop).
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  float frameRate = 60;
  WrapMode wrapMode = WrapMode::Default;
  bool loop = false;  // the clip loops (as the state of an animator, or with WrapMode::Default)

  bool isLooping() const { return loop || wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length > 0 ? length : 0;
    c->loop = loop;
    return c;
  }
};

// One clip of an Animation, with its playback.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length : 0; }
  // Seconds into the clip (ping-pong counts back on the way back).
  float time = 0;
  float speed = 1;
  WrapMode wrapMode = WrapMode::Default;
  // Playing.
  bool enabled = false;
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  float played_ = 0;  // seconds played since the last Play (for ping-pong and loops)
};

class Animation : public Cloneable<Animation> {
 public:
  Animation() = default;
  Animation(const Animation& other);

  // The clip Play() plays; playAutomatically plays it each time the component is enabled.
  std::shared_ptr<AnimationClip> clip;
  bool playAutomatically = true;
  // Used for clips whose state and clip say Default.
  WrapMode wrapMode = WrapMode::Default;

  // Adds (or replaces) a clip under a name (the clip's own name when empty).
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // The state of a clip, or null.
  AnimationState* operator[](std::string_view name);
  AnimationState* GetState(std::string_view name) { return (*this)[name]; }

  // Plays the default clip (added under its name if needed) or the named one from its start,
  // stopping the others. False, with a warning, when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  // Headless: the same as Play (no blending).
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  void Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // Advances the playing clips (Update calls it with the frame's game time).
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  AnimationState* Find(std::string_view name);
  const AnimationState* Find(std::string_view name) const;
  WrapMode ModeOf(const AnimationState& s) const;

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::int64_t playFrame_ = -1;  // the frame Play was called in (clips move from the next)
};

}  // namespace lv::engine
