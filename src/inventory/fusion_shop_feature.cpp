/*
 * Supplies the dialog entry's label colour and availability, and on a choice sends the town's
 * navigator to the fusion node; when the town has no navigator the choice does nothing.
 */
#include "inventory/fusion_shop_feature.hpp"

#include "content/in_game_color_const.hpp"
#include "inventory/inventory_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

lv::engine::Color FusionShopFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelOtherFeature(); }

DialogFeatureAvailability FusionShopFeature::CheckAvailable() {
  return DialogFeatureAvailability{true, {}};
}

void FusionShopFeature::Process(NpcDialog*) {
  if (SceneNavigator* navigator = InventoryTown::Navigator()) navigator->GoTo(Node::FusionShop);
}

}  // namespace Lumaville
