#include "server/procedures/features.hpp"
#include "server/world.hpp"

namespace Lumaville::Server {

void AddFeatures(World& world) {
  AddTimeFeature(world);
  AddSocialFeature(world);
  AddMarriageFeature(world);
  AddMailFeature(world);
  AddAccountsFeature(world);
  AddSettingsFeature(world);
  AddAvatarFeature(world);
  AddProfileFeature(world);
  AddWorkFeature(world);
  AddBagFeature(world);
  AddCraftFeature(world);
  AddExchangeFeature(world);
  AddFusionFeature(world);
  AddRadioFeature(world);
  AddMultiverseFeature(world);
  AddVipFeature(world);
  AddStickerBookFeature(world);
  AddArcadeFeature(world);
  AddMinigameFeature(world);
  AddLeaderboardsFeature(world);
  AddFurnitureStateFeature(world);
  AddHudFeature(world);
  AddClubFeature(world);
  AddLoginRewardFeature(world);
  AddMatchesFeature(world);
  AddPartyGameFeature(world);
  AddBoardGameFeature(world);
  AddRoomsFeature(world);
  AddShopFeature(world);
  AddAuctionFeature(world);
  AddStorePackageFeature(world);
  AddStoreProductFeature(world);
  AddGachaFeature(world);
  AddAppearanceShopFeature(world);
  AddProtectionFeature(world);
  AddRenameFeature(world);
  AddOnsenFeature(world);
  AddMachinesFeature(world);
  AddFarmingFeature(world);
  AddGiftFeature(world);
  AddVipGiftFeature(world);
  AddQuestFeature(world);
  AddRingBellFeature(world);
  AddAchievementFeature(world);
  AddDailyMissionFeature(world);
  // Last: its account set-up writes the player record, which marks an account as set up.
  AddPlayerFeature(world);
  // After the player record is written: a new account's event game boards go into it.
  AddEventGameFeature(world);
}

}  // namespace Lumaville::Server
