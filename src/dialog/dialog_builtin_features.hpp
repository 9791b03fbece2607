#pragma once
// The dialog features the feature table builds in: "club_create" (offered to a player in no club;
// the club's creation rules decide whether it can be used now, with their note) and
// "player_rename" (always offered; opens the rename screen). Both close the conversation.
#include <string>
#include <string_view>

#include "dialog/dialog_feature.hpp"

namespace Lumaville {

class CreateClubFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "club_create";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  // The player's club info names no club.
  bool IsRelease() const override;
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;
};

class RenamePlayerFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "player_rename";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return true; }
  DialogFeatureAvailability CheckAvailable() override { return {true, std::string()}; }
  void Process(NpcDialog* npcDialog) override;
};

}  // namespace Lumaville
