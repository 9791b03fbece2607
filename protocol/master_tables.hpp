#pragma once
// MasterTables: the keys of the master data's tables in the collection "Static"
// (StorageDocuments::kStatic), which the world seeds from assets/world/masterdata/Static/ and reads,
// and which the client asks for. Each is a character array, so it serves as a C string, a
// std::string_view and a std::string. A new table is one line here.

namespace Lumaville::MasterTables {

inline constexpr char kAchievements[] = "Achievements";
inline constexpr char kAuctionPrototypes[] = "AuctionPrototypes";
inline constexpr char kBanners[] = "Banners";
inline constexpr char kCareerPrototypes[] = "CareerPrototypes";
inline constexpr char kCategories[] = "Categories";
inline constexpr char kClubLevels[] = "ClubLevels";
inline constexpr char kConsumes[] = "Consumes";
inline constexpr char kCraftAdvancedPrototypes[] = "CraftAdvancedPrototypes";
inline constexpr char kCrafts[] = "Crafts";
inline constexpr char kDailyMissions[] = "DailyMissions";
inline constexpr char kDailyRewards[] = "DailyRewards";
inline constexpr char kEventDatas[] = "EventDatas";
inline constexpr char kEventExchanges[] = "EventExchanges";
inline constexpr char kFusionPrototypes[] = "FusionPrototypes";
inline constexpr char kGachas[] = "Gachas";
inline constexpr char kIapShops[] = "IapShops";
inline constexpr char kItemPrototypes[] = "ItemPrototypes";
inline constexpr char kLeaderboardPrototypes[] = "LeaderboardPrototypes";
inline constexpr char kLevels[] = "Levels";
inline constexpr char kMinigameVuduvAdido[] = "MinigameVuduvAdido";
inline constexpr char kMinigames[] = "Minigames";
inline constexpr char kNpcs[] = "Npcs";
inline constexpr char kPlants[] = "Plants";
inline constexpr char kQuestPrototypes[] = "QuestPrototypes";
inline constexpr char kRingABells[] = "RingABells";
inline constexpr char kShops[] = "Shops";
inline constexpr char kSkills[] = "Skills";
inline constexpr char kStickerBooks[] = "StickerBooks";
inline constexpr char kTicketFeatures[] = "TicketFeatures";
inline constexpr char kTravels[] = "Travels";
inline constexpr char kVIPs[] = "VIPs";
inline constexpr char kWorkBoards[] = "WorkBoards";

}  // namespace Lumaville::MasterTables
