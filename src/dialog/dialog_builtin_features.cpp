/*
 * Supplies the parts of the two built-in dialog features that need other systems: label colour,
 * club rules and the screens they open. The club feature leaves both its check and its panel to
 * ClubManager.
 */
#include "dialog/dialog_builtin_features.hpp"

#include "content/in_game_color_const.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/debug.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "social/club/club_manager.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

lv::engine::Color CreateClubFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelOtherFeature(); }

// Missing club info counts as being in no club, so the feature is offered then too.
bool CreateClubFeature::IsRelease() const {
  const auto& club = PlayerData::ClubInfo();
  return club == nullptr || club->ClubUid.empty();
}

DialogFeatureAvailability CreateClubFeature::CheckAvailable() {
  const auto [available, note] = ClubManager::CanCreateClub();
  return {available, note};
}

void CreateClubFeature::Process(NpcDialog*) { ClubManager::OpenCreateClubPanel(); }

lv::engine::Color RenamePlayerFeature::LabelColor() const {
  return InGameColor::InGameColorConst::DialogLabelOtherFeature();
}

void RenamePlayerFeature::Process(NpcDialog*) {
  // Without a navigator the choice does nothing.
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->GoToNode(Node::RenamePlayer, nullptr);
}

}  // namespace Lumaville
