/*
 * Offers the protection service in the NPC's dialog and, when chosen, sends the scene navigator to
 * the panel's node.
 */
#include "room/protection/security_house_feature.hpp"

#include "content/in_game_color_const.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville::TarnSecurity {

lv::engine::Color SecurityHouseFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelSpecial(); }

DialogFeatureAvailability SecurityHouseFeature::CheckAvailable() {
  return DialogFeatureAvailability{true, LocalizationSystem::GetText(kFeatureId)};
}

void SecurityHouseFeature::Process(NpcDialog* npcDialog) {
  static_cast<void>(npcDialog);
  // Without a navigator instance the choice does nothing. The dialog itself is not needed, as the
  // destination is fixed.
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->GoTo(Node::TarnSecurityHouse);
}

}  // namespace Lumaville::TarnSecurity
