#pragma once
// UILevelAndExp: the HUD's base level, the bar of the experience towards the next level and the
// picture of the level band (every fifty levels). It follows the player's level updates, and two
// seconds after an update that reports level 10 it opens the review prompt, once per installation
// (the plain stored preference "review_first_times"). Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class UILevelAndExp : public lv::core::WithLifetime {
 public:
  static constexpr const char* kReviewFirstTimes = "review_first_times";
  static constexpr int kReviewLevel = 10;
  static constexpr int kReviewDelayMs = 2000;
  // The caption before the level's number.
  static constexpr const char* kLevelCaptionKey = "unit_title_level";

  lv::engine::Ref<lv::engine::ui::Text> levelText;
  lv::engine::Ref<lv::engine::ui::Image> expImage;
  lv::engine::Ref<lv::engine::ui::Image> levelBgImage;

  UILevelAndExp();
  ~UILevelAndExp();
  UILevelAndExp(const UILevelAndExp&) = delete;
  UILevelAndExp& operator=(const UILevelAndExp&) = delete;

  // Shows the current values; the first call also subscribes to the level updates.
  void Initialize();
  void OnPlayerLevelAndExpUpdate(std::uint8_t level, float ratio);
  bool isInitialize() const { return isInitialize_; }
  int currentIndex() const { return currentIndex_; }

  // "UI[Level{0:D2}]" of the band.
  static std::string LevelBgAddress(int levelIndex);

  void Build(lv::engine::Transform* parent);

 private:
  static lv::engine::Task<void> UpdateLevelAndExp(UILevelAndExp* self, lv::core::LifetimeToken alive,
                                                  std::uint8_t level, float ratio);
  static lv::engine::Task<void> SetLevelBg(UILevelAndExp* self, lv::core::LifetimeToken alive, int levelIndex);
  static lv::engine::Task<void> CheckLevelCondition(std::uint8_t level);
  static lv::engine::Task<void> OnUpdate(UILevelAndExp* self, lv::core::LifetimeToken alive, std::uint8_t level,
                                         float ratio);

  bool isInitialize_ = false;
  int currentIndex_ = -1;
  lv::Connection subscription_;
};

}  // namespace Lumaville
