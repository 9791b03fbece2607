#pragma once
// ClubRenameFeature ("club_rename"): the NPC menu's club rename, offered to a player whose role in
// the own club holds the rename right; it closes the conversation and opens the club's rename
// screen.
#include <string>
#include <string_view>

#include "dialog/dialog_feature.hpp"

namespace Lumaville {

class ClubRenameFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "club_rename";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override;
  DialogFeatureAvailability CheckAvailable() override { return {true, std::string()}; }
  void Process(NpcDialog* npcDialog) override;
};

}  // namespace Lumaville
