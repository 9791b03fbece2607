#pragma once
// The VuduvAdido scene's effects and sounds. KKREffectManager shows short-lived visual effects taken
// from the shared object pools (named after their templates, two preloaded), after an optional
// delay of game time, and returns each to its pool when its lifetime ends (at most one a frame).
// KKRAudioPlayer plays the game's music and sound effects through the shared sound manager, keeps
// the looping effects it started so that they can all be stopped at once, and lets an effect from
// another room go unheard. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/sfx_data.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class KKRGameManager;

struct EffectUpdater {
  std::string poolName;
  std::int64_t objectId = 0;
  float lifeTime = 0;
};

class KKREffectManager final : public lv::engine::Cloneable<KKREffectManager> {
 public:
  static constexpr std::int32_t kPreload = 2;

  // The effects shown, by their objects' ids, and their records in creation order.
  std::map<std::int64_t, lv::engine::Ref<lv::engine::GameObject>> effectObject;
  std::vector<EffectUpdater> effectUpdaterList;
  std::int32_t arriveCount = 0;

  // The template's pool made ready; after `delayMillisecond` of game time (from 1 ms: a later
  // frame) one copy at `position` for `lifeTime` seconds, then `onCreated`. A missing template
  // logs and shows nothing.
  void CreateEffect(const lv::engine::GameObject* prefab, lv::engine::Vector3 position, std::int32_t delayMillisecond,
                    float lifeTime, std::function<void()> onCreated = {});
  // Two copies preloaded into the pool named after the template unless that pool exists.
  static void InitPool(const lv::engine::GameObject* prefab);
  // The frame's pass: the delayed effects due are shown, then the shown ones age in order until
  // one ends, which goes back to its pool (the ones after it wait for the next frame).
  void UpdateEffect(float deltaTime);
  // The effects waiting for their delay.
  std::size_t DelayedCount() const { return delayed_.size(); }

 protected:
  void Update() override;

 private:
  struct Delayed {
    lv::engine::Ref<lv::engine::GameObject> prefab;
    lv::engine::Vector3 position;
    float left = 0;
    float lifeTime = 0;
    std::function<void()> onCreated;
  };
  void Show(const lv::engine::GameObject* prefab, lv::engine::Vector3 position, float lifeTime,
            const std::function<void()>& onCreated);

  std::vector<Delayed> delayed_;
};

class KKRAudioPlayer {
 public:
  static constexpr const char* kLobbyBgm = "KKR_Lobby_BGM";
  static constexpr const char* kPlayingBgm = "KKR_Playing_BGM";

  // The round whose local player's room decides what is heard.
  const KKRGameManager* game = nullptr;
  // The looping effects this player started and has not stopped, each once.
  std::vector<SfxEnum> loopSfxPlaying;

  void PlaySFX(SfxEnum sfx);
  // Heard only while the local player is in that room.
  void PlaySFXWithRoomOcclusion(SfxEnum sfx, const std::string& fromRoomId);
  // A loop already listed is not started again.
  void PlayLoopSFX(SfxEnum sfx);
  // The sound manager stops the loop (listed or not); it leaves the list.
  void StopLoopSFX(SfxEnum sfx);
  // Every listed loop stopped, the door's knocking first; an empty list stops nothing. Counted.
  void StopAllLoopSFX();
  void PlayLobbyBGM();
  void PlayGamePlayBGM();
  // The knocking of a ghost in a neighbouring room, as the ghost manager last decided it: nothing
  // without a boss ghost and a local player in a room.
  void CheckActiveGhostNearySound();

  // The one-shots heard so far and the last one (what the player would have heard).
  std::int32_t HeardCount() const { return heardCount_; }
  std::optional<SfxEnum> LastHeard() const { return lastHeard_; }
  int StopCount() const { return stopCount_; }

 private:
  std::int32_t heardCount_ = 0;
  std::optional<SfxEnum> lastHeard_;
  int stopCount_ = 0;
};

}  // namespace Lumaville
