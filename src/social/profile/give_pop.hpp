#pragma once
// GivePop: the profile's popularity vote for the shown player, through the player's Popular
// service ("add_popular"). Usable on another player's profile who has not blocked the local
// player while today's votes are below the cap; the target must be online and the local player at
// least level 10, each refusal with its message and nothing sent. Main thread.
#include "engine/tasks.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville::Profile {

class GivePop final : public lv::engine::Cloneable<GivePop, BaseProfileButton> {
 public:
  // The lowest base level that may vote.
  static constexpr int MinimumLevel = 10;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::GivePop; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;

  void OnClickPop();
  static lv::engine::Task<void> GivePopular(lv::engine::Ref<GivePop> self);
  static lv::engine::Task<bool> CheckGivePopCondition();
  static lv::engine::Task<bool> IsTargetPlayerOnline();
  static bool IsLevelPassedCondition();
  static bool CanGivePop();

  static BaseProfileComponent* Build(lv::engine::Transform* parent);
  static void Register();
};

}  // namespace Lumaville::Profile
