/*
 * Offers the club rename while the player has a club record whose id passes the rename permission
 * check, then asks the navigator for the rename screen; without a navigator nothing opens.
 */
#include "dialog/features/club_rename_feature.hpp"

#include "content/in_game_color_const.hpp"
#include "dialog/dialog_town.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "social/club/club_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

lv::engine::Color ClubRenameFeature::LabelColor() const { return InGameColor::InGameColorConst::DialogLabelOtherFeature(); }

bool ClubRenameFeature::IsRelease() const {
  const auto& club = PlayerData::ClubInfo();
  // The null test has to come before ClubUid is read. A record with an empty id counts as having
  // no club.
  if (club == nullptr || club->ClubUid.empty()) return false;
  return DialogTown::Clubs().CheckPermission(ClubActivityAction::rename, club->ClubUid);
}

void ClubRenameFeature::Process(NpcDialog*) {
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->GoToNode(Node::RenameClub, nullptr);
}

}  // namespace Lumaville
