#pragma once
// MultiverseTravel: the multiverse travel screen (the additive scene of Node MultiverseTravel) with
// its location buttons. A zone listed in its fee table costs a fee: choosing one of its channels
// first checks that the player can pay, then asks the world to charge it ("multiverse_warp"), and
// the travel goes on only when the world took it. Without a fee in the game configuration the zone
// stays listed with no costs: nothing is checked here and the world's answer decides.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/base_reward.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
}

namespace Lumaville {

class ChangeSegmentButton;

namespace Travel {

class MultiverseTravel : public NavigationScene {
 public:
  using ZoneAction = std::function<lv::engine::Task<bool>(std::string zoneId)>;
  using ZoneCost = std::pair<std::vector<BaseReward>, ZoneAction>;
  using CostTable = std::map<std::string, ZoneCost, std::less<>>;

  static constexpr std::string_view kFeeZoneId = "zone_sugarcandytown01";

  // The fee table as the configuration names it now.
  CostTable changeLocationCosts;
  std::vector<ChangeSegmentButton*> changeSegmentButtons;

  MultiverseTravel();

  // True without a fee for the zone; false when a cost cannot be paid (the wallet's or the
  // inventory's popup says why); otherwise the zone's action decides. The check runs on a copy of
  // the table: the screen has closed by the time the player chooses a channel.
  lv::engine::Task<bool> CanChangeLocationByZoneId(std::string zoneId) const;
  static lv::engine::Task<bool> CheckZone(std::shared_ptr<const CostTable> table, std::string zoneId);
  // Every currency held and every item available, checked in order with their popups.
  static bool CheckCost(const std::vector<BaseReward>& costs);
  // The world charges the zone's fee; true once its answer is applied to the player's record and
  // wallet, false when the request failed (nothing was charged).
  static lv::engine::Task<bool> MultiverseWarp(std::string zoneId);

  // The screen's scene under the node's name with the scene manager.
  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Awake() override;
  // Every location button checks its chosen zone with this screen.
  void Initialize() override;
};

}  // namespace Travel
}  // namespace Lumaville
