/*
 * Plays named clips by advancing a clock for each of them. AddClip fills a list of states, Play
 * enables one state and resets its clock, and Update passes the frame's time to Step, which moves
 * the enabled states and ends those that play once. Each state keeps the total time played, from
 * which Step derives the visible position. Play also notes the current frame, so that Update
 * leaves the clip at its start until the next one.
 */
#include "engine/animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/debug.hpp"
#include "engine/player_loop.hpp"

namespace lv::engine {
namespace {
}  // namespace

// Each state is copied into an object of its own, so the copy plays independently, while the clips
// themselves stay shared. Speeds and wrap modes carry over but playback does not: the copied
// states are stopped at time 0.
Animation::Animation(const Animation& other)
    : Cloneable<Animation>(other), clip(other.clip), playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode) {
  for (const auto& s : other.states_) {
    auto copy = std::make_unique<AnimationState>(*s);
    copy->enabled = false;
    copy->time = 0;
    copy->played_ = 0;
    states_.push_back(std::move(copy));
  }
}

// Returns null for an unknown name. The state is held by a unique_ptr, so the pointer stays valid
// when more clips are added and ends with RemoveClip.
AnimationState* Animation::Find(std::string_view name) {
  for (auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

const AnimationState* Animation::Find(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
  if (!newClip) {
    Debug::LogWarning("Animation.AddClip: the clip is null.");
    return;
  }
  if (name.empty()) name = newClip->name;
  if (AnimationState* existing = Find(name)) {
    // Only the clip is swapped. The state keeps its time, speed and enabled flag, and pointers to
    // it remain good.
    existing->clip_ = std::move(newClip);
    return;
  }
  auto state = std::make_unique<AnimationState>();
  state->name_ = std::move(name);
  state->clip_ = std::move(newClip);
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name_ == name; });
}

AnimationState* Animation::operator[](std::string_view name) { return Find(name); }

bool Animation::Play() {
  if (!clip) {
    Debug::LogWarning("Animation.Play: '" + name() + "' has no default clip.");
    return false;
  }
  // A state already stored under the clip's name is used as it is, even when it holds another
  // clip.
  if (!Find(clip->name)) AddClip(clip);
  return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
  AnimationState* state = Find(name);
  if (!state) {
    Debug::LogWarning("Animation.Play: the clip '" + std::string(name) + "' is not in the animation of '" +
                      this->name() + "'.");
    return false;
  }
  for (auto& s : states_) {
    if (s.get() != state) {
      s->enabled = false;
      s->time = 0;
    }
  }
  state->enabled = true;
  state->time = 0;
  state->played_ = 0;
  playFrame_ = PlayerLoop::TickingFrame();
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  (void)fadeLength;
  return Play(name);
}

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = Find(name)) {
    s->enabled = false;
    s->time = 0;
  }
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = Find(name)) {
    s->time = 0;
    s->played_ = 0;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = Find(name);
  return s && s->enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

// The first mode that is not Default wins, in the order state, clip, component; the clip's loop
// flag counts last. A looping clip in a component set to Once therefore plays once.
WrapMode Animation::ModeOf(const AnimationState& s) const {
  if (s.wrapMode != WrapMode::Default) return s.wrapMode;
  if (s.clip_ && s.clip_->wrapMode != WrapMode::Default) return s.clip_->wrapMode;
  if (wrapMode != WrapMode::Default) return wrapMode;
  return s.clip_ && s.clip_->loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::Step(float deltaTime) {
  for (auto& s : states_) {
    if (!s->enabled) continue;
    const float length = s->length();
    // The total is kept apart from time because time wraps or turns back. It stops at 0, so a
    // negative speed runs back to the start and waits there.
    s->played_ += deltaTime * s->speed;
    if (s->played_ < 0) s->played_ = 0;
    switch (ModeOf(*s)) {
      case WrapMode::Loop:
        s->time = length > 0 ? std::fmod(s->played_, length) : 0;
        break;
      case WrapMode::PingPong: {
        if (length <= 0) {
          s->time = 0;
          break;
        }
        // One round trip lasts twice the length. With length 2 and 3 seconds played, phase is 3
        // and the position is 4 - 3 = 1, on the way back.
        const float phase = std::fmod(s->played_, 2 * length);
        s->time = phase <= length ? phase : 2 * length - phase;
        break;
      }
      case WrapMode::ClampForever:
        s->time = std::min(s->played_, length);
        break;
      default:  // Once: ends, back at its start
        // A clip of length 0 ends here at its first step.
        if (s->played_ >= length) {
          s->enabled = false;
          s->time = 0;
        } else {
          s->time = s->played_;
        }
        break;
    }
  }
}

void Animation::OnEnable() {
  // The clip test keeps a component without a default clip from logging Play's warning each time
  // it is enabled.
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
  // The test for >= 0 keeps the initial -1 from ever counting as a frame.
  if (playFrame_ >= 0 && playFrame_ == PlayerLoop::TickingFrame()) return;
  Step(Time::DeltaTime());
}

}  // namespace lv::engine
