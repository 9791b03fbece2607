#pragma once
// TooltipType: the help texts a screen offers through its tooltip button (and the alert popup
// through its own). Unknown (0) means no tooltip; the text of a type is the key "tooltip" followed
// by its number in three digits.
#include <cstdint>

namespace Lumaville {

// clang-format off
enum class TooltipType : std::int32_t {
  Unknown, CreateCharacter, Costume, ShareAvatar, BuildMode, BuildMode_Confirm, Travel, Travel_Multi,
  Travel_Single, Bag, Item, IAPShop, Career, WorkboardList, WorkboardConfirm, WorkboardProgress, WorkingFinish,
  Quest, MyGame, CreateGameLobby, GameLobby, Camera, Craft, CraftBook, CraftConfirm, Mailbox, Index, Community,
  SearchFriends, MonthlyReward, Leaderboard, GameSetting, Exchange, IAPGachaShop, NPCShop, NPCShopCostume,
  NPCShopEtc, Personality, NPCRelationship, Gift, Club, ClubCraftMachine, GameBoard, GameBoard_WhoSpy,
  GachaponIAPShop, Auction, DailyMission, VipShop, GachaClub, SongKranParade, ScratchCard, SongKranProgress,
  FusionShop, HalloweenGhostHunt, HalloweenDailyMission, RingBell, Mixer, TarnSecurity, sectionevent00002,
  StickerBook, sectionevent00027, sectionevent00017, sectionevent00019, sectionevent00018, sectionevent00035,
  sectionevent00036, sectionevent00038, sectionevent00039, sectionevent00044, sectionevent00047,
  sectionevent00048, sectionevent00049, sectionevent00054, sectionevent00057,
};
// clang-format on

inline constexpr std::int32_t kTooltipTypeCount = 74;

}  // namespace Lumaville
