#pragma once
// SecurityHouseFeature: the security NPC's dialog action "security_house", which opens the house
// protection panel (node TarnSecurityHouse).
#include <string>
#include <string_view>

#include "town/dialog_feature.hpp"

namespace Lumaville::TarnSecurity {

class SecurityHouseFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "security_house";

  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return true; }
  // Always available, labelled with the text of its id.
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;
};

}  // namespace Lumaville::TarnSecurity
