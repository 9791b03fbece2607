#pragma once
// StorageDocuments: where the world's storage documents are kept, the collections and keys both
// sides name: the world writes them (docs/server.md, "Who writes what") and the client reads them.
// Each is a character array, so it serves as a C string, a std::string_view and a std::string.

namespace Lumaville::StorageDocuments {

// The world's public tables (system objects): the game configuration, the town's areas (zone id ->
// the zone's floors), the leaders of the leader statues.
inline constexpr char kConfigs[] = "Configs";
inline constexpr char kServerConfigs[] = "ServerConfigs";
inline constexpr char kSystemAreas[] = "SystemAreas";
inline constexpr char kTopLeaderboards[] = "TopLeaderboards";

// The master data's tables (system objects keyed by MasterTables) and a player's mails.
inline constexpr char kStatic[] = "Static";
inline constexpr char kMails[] = "Mails";

// A player's own documents (objects of the player): the player record and the own room's floors.
inline constexpr char kMetadata[] = "Metadata";
inline constexpr char kPlayerInfo[] = "PlayerInfo";
inline constexpr char kMyroomAreas[] = "MyroomAreas";

// A club's documents (system objects keyed by the club id and a tag): its floors and its record.
inline constexpr char kClubMetadata[] = "ClubMetadata";
inline constexpr char kClubAreaTag[] = ":ClubArea";
inline constexpr char kClubInfoTag[] = ":ClubInfo";
inline constexpr char kClubActivityLogTag[] = ":ClubActivityLogs";

// A couple's documents (system objects keyed by the marriage id and a tag): the marital house's
// floors and the couple's record.
inline constexpr char kMarryMetadata[] = "MarryMetadata";
inline constexpr char kMarryAreaTag[] = ":MarryArea";
inline constexpr char kMarryInfoTag[] = ":MarryInfo";

// The activity documents: a room's plots and machines ("<zone>-1"), a house's bell log (by its
// owner), the world's event counters.
inline constexpr char kAreaActivities[] = "AreaActivities";
inline constexpr char kZoneActivities[] = "ZoneActivities";
inline constexpr char kSystemActivities[] = "SystemActivities";

}  // namespace Lumaville::StorageDocuments
