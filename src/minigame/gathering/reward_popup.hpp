#pragma once
// PublicMinigameRewardPopup: the reward popup of the world's minigame spots, a skeletal drop
// animation over the spot with the won item's picture and an effect, shown for 1.5 s and then
// reset (no picture, no animation, effect hidden, sorting order 0). The gathering spots, the selfie
// points, the farming spots and the craft machines show their rewards through it; its templates
// and the fishing spots' rod animation are registered by RegisterTemplates. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
class SpriteRenderer;
class Transform;
}  // namespace lv::engine
namespace lv::engine::skeleton {
class SkeletonAnimation;
}
namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

class PublicMinigameRewardPopup : public lv::engine::Cloneable<PublicMinigameRewardPopup> {
 public:
  using Sprite = std::shared_ptr<const lv::services::content::Sprite>;

  static constexpr const char* DropRewardAnimationName = "drop_reward_01";
  static constexpr float DurationTime = 1.5f;
  static constexpr int DurationTimeInt = 1500;
  static constexpr int DefaultSortOrder = 0;

  // The popup's parts; found among its own children when not set (a pooled copy finds its own).
  lv::engine::Ref<lv::engine::skeleton::SkeletonAnimation> rewardAnimation;
  lv::engine::Ref<lv::engine::SpriteRenderer> rewardImage;
  lv::engine::Ref<lv::engine::GameObject> vfxObject;

  // The gathering minigames' show: the reward's picture from the sprite group `key` (loaded
  // asynchronously), the effect and the drop animation for 1500 ms, then the reset and onClose.
  lv::engine::Task<void> ShowRewardAsync(std::string rewardId, std::string key, std::function<void()> onClose);
  // The same show with the picture loaded at once, run by itself (the farming spots).
  void ShowReward(std::string rewardId, std::string key, std::function<void()> onClose);
  lv::engine::Task<void> SetRewardSprite(std::string rewardId, std::string key);
  // The sprite named after the reward in the sprite group `key`; null when there is none.
  static lv::engine::Task<Sprite> GetRewardSprite(std::string rewardId, std::string key);
  // "drop_reward_01" on the first track, once.
  void SetStartAnimation();
  static lv::engine::Task<void> WaitShowingTime();
  // The skeleton back to its setup pose.
  void ResetAnimation();
  // Idle again: no picture, no animation, the effect hidden, the picture's sorting order 0.
  void EndShowPopup();
  void HideReward(const std::function<void()>& onClose);
  void SetSortOrder(int order);
  void SetActiveVfxObject(bool active);

  // What the popup shows now: the picture's address ("" without one) and the reward it was asked
  // for ("" while idle).
  const std::string& ShownSprite() const { return shownSprite_; }
  const std::string& ShownRewardId() const { return shownRewardId_; }
  // The drop animation on the first track ("" while idle).
  std::string CurrentAnimation() const;
  int SortOrder() const;
  bool IsVfxShown() const;
  // Whether the show that started as `serial` is still the popup's (not reset or shown again).
  bool IsShowOf(std::uint64_t serial) const { return serial == showSerial_; }

  // The popup templates ("Prefabs/Minigame/MinigameRewardPopup", the fishing and float-festival
  // popups) and the fishing spots' rod animation ("Prefabs/Minigame/Fishing/SpotFishingAnimation").
  static void RegisterTemplates();

 protected:
  void Awake() override;

 private:
  void ResolveParts();
  void SetSprite(const Sprite& sprite, const std::string& address);
  std::string shownSprite_;
  std::string shownRewardId_;
  std::uint64_t showSerial_ = 0;
};

// The template object of a content path: the shipped prefab through the content, or, without a
// content system (tools and tests), an instance of the registered factory kept inactive and alive
// across scenes; null when neither has it.
lv::engine::GameObject* LoadMinigameTemplate(const std::string& path);

}  // namespace Lumaville
