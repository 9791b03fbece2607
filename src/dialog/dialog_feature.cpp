/*
 * Turns a list of feature ids into the services a conversation can offer, and answers questions
 * about them by id. Init must run first, since the other calls look only at what it built. A
 * dialog would then list the available ids, check one for its note and colour, and process the
 * chosen one.
 */
#include "dialog/dialog_feature.hpp"

#include "dialog/dialog_builtin_features.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/event_dialog_features.hpp"
#include "dialog/features/club_rename_feature.hpp"
#include "engine/debug.hpp"
#include "inventory/fusion_shop_feature.hpp"
#include "room/protection/security_house_feature.hpp"
#include "dialog/features/marriage_features.hpp"
#include "world/travel/multiverse_travel_feature.hpp"

namespace Lumaville {

// Ids are tried in order and the first match wins, so an id the event features accept would hide
// the club rename after them. An id nobody knows gives null, which Init reports and skips.
std::unique_ptr<IDialogFeature> DialogFeatureManager::MakeFeature(std::string_view featureId) {
  if (featureId == Travel::MultiverseTravelFeature::kFeatureId) return std::make_unique<Travel::MultiverseTravelFeature>();
  if (featureId == TarnSecurity::SecurityHouseFeature::kFeatureId) return std::make_unique<TarnSecurity::SecurityHouseFeature>();
  if (featureId == CreateClubFeature::kFeatureId) return std::make_unique<CreateClubFeature>();
  if (featureId == RenamePlayerFeature::kFeatureId) return std::make_unique<RenamePlayerFeature>();
  if (featureId == MarriageRegistorFeature::kFeatureId) return std::make_unique<MarriageRegistorFeature>();
  if (featureId == MarriageDivorceFeature::kFeatureId) return std::make_unique<MarriageDivorceFeature>();
  if (featureId == WeddingHoldFeature::kFeatureId) return std::make_unique<WeddingHoldFeature>();
  if (featureId == WeddingAttendFeature::kFeatureId) return std::make_unique<WeddingAttendFeature>();
  if (featureId == WeddingCeremonyFeature::kFeatureId) return std::make_unique<WeddingCeremonyFeature>();
  if (featureId == FusionShopFeature::kFeatureId) return std::make_unique<FusionShopFeature>();
  // The seasonal events' services.
  if (std::unique_ptr<IDialogFeature> feature = MakeEventDialogFeature(featureId, DialogManager::Instance().Quests()))
    return feature;
  if (featureId == ClubRenameFeature::kFeatureId) return std::make_unique<ClubRenameFeature>();
  return nullptr;
}

void DialogFeatureManager::Init(const std::vector<std::string>& features) {
  order_.clear();
  features_.clear();
  for (const std::string& id : features) {
    // A repeated id keeps its first place: "club_create", "player_rename", "club_create" yields
    // two features in that order.
    if (features_.contains(id)) continue;
    std::unique_ptr<IDialogFeature> feature = MakeFeature(id);
    if (feature == nullptr) {
      lv::engine::Debug::LogWarning("[DialogFeatureManager] No dialog feature " + id);
      continue;
    }
    // Both containers receive the id together. GetAvailableFeature dereferences its lookup
    // unchecked and relies on this.
    order_.push_back(id);
    features_.emplace(id, std::move(feature));
  }
}

std::vector<std::string> DialogFeatureManager::GetAvailableFeature() const {
  std::vector<std::string> available;
  for (const std::string& id : order_) {
    IDialogFeature& feature = *features_.find(id)->second;
    // An unreleased feature is dropped without a note, before its availability is asked.
    if (!feature.IsRelease()) continue;
    // A feature that cannot be used now is still offered when it says why.
    const DialogFeatureAvailability check = feature.CheckAvailable();
    if (check.available || !check.label.empty()) available.push_back(id);
  }
  return available;
}

DialogFeatureCheck DialogFeatureManager::CheckFeatureAvailable(std::string_view feature) const {
  const auto found = features_.find(feature);
  // An unknown id returns the default check. IsRelease is not consulted here, only in the listing.
  if (found == features_.end()) return {};
  const DialogFeatureAvailability availability = found->second->CheckAvailable();
  return DialogFeatureCheck{availability.available, availability.label, found->second->LabelColor()};
}

bool DialogFeatureManager::ClosesDialog(std::string_view feature) const {
  const auto found = features_.find(feature);
  // An id with no feature closes the dialog.
  return found == features_.end() || found->second->CloseDialog();
}

bool DialogFeatureManager::ProcessFeature(std::string_view feature, NpcDialog* npcDialog) const {
  const auto found = features_.find(feature);
  if (found == features_.end()) return false;
  // Availability is not checked again here, so callers do that first. The result tells only
  // whether the id was known, not whether the feature achieved anything.
  found->second->Process(npcDialog);
  return true;
}

}  // namespace Lumaville
