/*
 * Puts the configured fee on a dialog button and sends the player to the travel screen; nothing is
 * charged or checked against the wallet here.
 */
#include "world/travel/multiverse_travel_feature.hpp"

#include <cstdint>
#include <optional>

#include "content/in_game_color_const.hpp"
#include "core/config.hpp"
#include "core/extensions.hpp"
#include "data/base_reward.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::Travel {

lv::engine::Color MultiverseTravelFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelSpecial(); }

// The fee is read on each call, so the label follows the configuration. The button stays available
// to a player who cannot pay, since MultiverseTravel::CheckCost decides that later.
DialogFeatureAvailability MultiverseTravelFeature::CheckAvailable() {
  const std::optional<BaseReward>& fee = Config::MultiverseTravelCost();
  const std::int64_t amount = fee ? fee->amount : 0;
  const std::string name = fee ? fee->GetItemName() : std::string();
  return DialogFeatureAvailability{true, LocalizationSystem::GetTextFormat(kLabelKey, LongExtension::ToCurrencyFormat(amount), name)};
}

void MultiverseTravelFeature::Process(NpcDialog* npcDialog) {
  static_cast<void>(npcDialog);
  // Without a navigator the press does nothing.
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->GoTo(Node::MultiverseTravel);
}

}  // namespace Lumaville::Travel
