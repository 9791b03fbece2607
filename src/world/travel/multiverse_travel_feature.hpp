#pragma once
// MultiverseTravelFeature: the NPC dialog's "multiverse_travel" button. It shows the multiverse
// fee on its label and opens the multiverse travel screen.
#include <string>
#include <string_view>

#include "town/dialog_feature.hpp"

namespace Lumaville::Travel {

class MultiverseTravelFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "multiverse_travel";
  static constexpr std::string_view kLabelKey = "multiverse_travel_fee";

  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return true; }
  // Always available; the label is the fee's amount and the name of what it is paid in (an amount
  // of 0 and no name while the configuration names no fee).
  DialogFeatureAvailability CheckAvailable() override;
  // Opens the multiverse travel screen.
  void Process(NpcDialog* npcDialog) override;
};

}  // namespace Lumaville::Travel
