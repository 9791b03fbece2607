#pragma once
// FusionShopFeature: an NPC's dialog action "fusion_shop", which opens the fusion panel (node
// FusionShop).
#include <string>
#include <string_view>

#include "town/dialog_feature.hpp"

namespace Lumaville {

class FusionShopFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "fusion_shop";

  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return true; }
  // Always available, without a note (the menu row is the feature's own text alone).
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;
};

}  // namespace Lumaville
