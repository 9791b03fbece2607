#pragma once
// Each feature of the world adds its procedures and account set-up in its own source.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/fwd.hpp>

#include "protocol/world_master_records.hpp"

namespace lv::services::gameserver {
struct Session;
class LocalServer;
}

namespace Lumaville {
struct CommonResponseRecord;
struct Event1YearRewardResponseRecord;
}

namespace Lumaville::Server {

class World;
struct Call;

void AddTimeFeature(World& world);    // time.cpp: the server's clock
void AddPlayerFeature(World& world);  // player.cpp: a new account's records, the account-binding gift
// social.cpp: popularity votes, another player's friend count, the cap of mutual friends, follow lists,
// follows and unfollows and the personality search
void AddSocialFeature(World& world);
// marriage.cpp: engagements and marriage registrations (match requests 401 to 404) and divorces
// ("marry_divorce") and the couple bed's activity ("marry_love_activity").
void AddMarriageFeature(World& world);
// social.cpp: the players suggested to befriend at a game start: dressed players the player has no
// friend relation with (in either direction), closest personality first, at most five.
std::vector<std::string> SuggestedFriends(World& world, const std::string& userId);
// social.cpp: the users followerId follows (the world's set-up and its seeds).
void SetFollowings(World& world, const std::string& followerId, const std::vector<std::string>& followedIds);
void AddMailFeature(World& world);    // mail.cpp: the welcome mail, deleting mails
void AddAccountsFeature(World& world);  // accounts.cpp: other players' accounts, the play session's start
void AddHudFeature(World& world);
// clubs.cpp: the clubs' life (creation, join requests and their answers, leaving, kicks, ranks,
// disbanding) and their running (details, check-in, donations, upgrades, warehouse slots, discards)
void AddClubFeature(World& world);  // hud.cpp: floors of the own and the club room, the megaphone
// settings.cpp: redeem codes, the players' reviews, the account deactivation
void AddSettingsFeature(World& world);
// avatar.cpp: the avatar a player wears ("update_equipment") and the profile fields ("update_profile")
void AddAvatarFeature(World& world);
// profile.cpp: whether another player blocked the caller ("is_ban_by")
void AddProfileFeature(World& world);
// work.cpp: the work board ("workboard_start", "workboard_finish", "workboard_rent") and the active
// career ("activate_career") with the careers' skills in the skill log
void AddWorkFeature(World& world);
// bag.cpp: the bag's sales ("sell"), capacity ("bag_capacity_increase", "bag_capacity_increase_item"),
// the consumables ("consume", "gacha_box_v2", "gacha_gift_box", "craft_unlock") and the item marks
// ("player_mark_item")
void AddBagFeature(World& world);
// craft.cpp: the craft table's craft ("craft")
void AddCraftFeature(World& world);
// exchange.cpp: the exchange shops' and machines' trades ("exchange")
void AddExchangeFeature(World& world);
// fusion.cpp: six costumes given up for a prize of the pool of the hour ("fusion")
void AddFusionFeature(World& world);
void AddRadioFeature(World& world);           // radio.cpp: the pub radio's paid station change
void AddMultiverseFeature(World& world);  // multiverse.cpp: the paid warp to another zone
void AddVipFeature(World& world);             // vip.cpp: the VIP tiers' reward claims
// leaderboards.cpp: the boards of the leaderboard prototypes, made when an account is set up.
void AddLeaderboardsFeature(World& world);
// sticker_book.cpp: the claims of a piece's and a picture's tracks, and the stats of the pieces
// asking for an item, raised by every answer that gives the caller that item.
void AddStickerBookFeature(World& world);
// sticker_book.cpp: the album becomes premium for the player.
void GrantStickerBookPremium(World& world, const std::string& userId, const std::string& bookId, std::int64_t now);
// arcade.cpp: the arcade games' score claims, each taking a ticket and paying by score tiers.
void AddArcadeFeature(World& world);
// minigames.cpp: the gathering minigames' rounds ("do_minigame"): equipment, bait or stamina, a drawn reward;
// the Songkran splash's turns inside its window ("event_songkran"); the hour's selfie spots
// ("get_latest_selfie_point", notification 1004 as each hour begins) and their claims ("do_selfie").
void AddMinigameFeature(World& world);
// minigames.cpp: the furniture ids of the selfie spots active in the hour of `now`.
std::vector<std::string> ActiveSelfieFurnitureIds(World& world, std::int64_t now);
void AddFurnitureStateFeature(World& world);  // furniture_state.cpp: the match requests 21, 22, 302 and 303
// login_rewards.cpp: the login boards' claims (daily, weekly, monthly, online, the event boards of
// feature "event_1year"), the daily tarot
void AddLoginRewardFeature(World& world);
// login_rewards.cpp: the claim of a login board of that feature (a "rwe" event board only while
// one of its sections runs), as "claim_vip_reward" answers for the event boards of feature "vip".
CommonResponseRecord ClaimLoginBoard(const Call& call, std::string_view feature);
// event_games.cpp: the Valentine bingo's draws, the new-year pairs' turns and a new account's
// boards of both.
void AddEventGameFeature(World& world);
// event_games.cpp: whether a row of "Static"/"EventDatas" of the event section runs at `now` (Unix
// seconds): it starts at or before `now` and ends after it, as the client's event schedule counts
// a section running. With `listedOnly`, only a row the event menu lists ("showUI") counts.
bool IsSectionRunning(lv::services::gameserver::LocalServer& server, std::int64_t section, std::int64_t now,
                      bool listedOnly = false);
// event_games.cpp: the treasure hunt's dice roll, which "claim_event_1year_reward" answers for the
// dice board "rwe00017".
Event1YearRewardResponseRecord RollEventDice(const Call& call);
// matches.cpp: the matches of map channels, rooms, club rooms and marital houses, board-game
// matches, the wedding list.
void AddMatchesFeature(World& world);
// party_games.cpp: the party games' creation and list, and the match base both games run on (join
// attempts, the lobby's ready map, the host's edits and start).
void AddPartyGameFeature(World& world);
// board_games.cpp: the board-game matches ("create_boardgame_match"), their host, playing mark and
// capacity, and the referee of the Spyfall messages relayed in them
void AddBoardGameFeature(World& world);
// gifts.cpp: friend gifts by mail, an NPC's relationship gifts, the event exchange
void AddGiftFeature(World& world);
// The VIP zone gift (procedures/vip_gift.cpp).
void AddVipGiftFeature(World& world);
// gifts.cpp: the caller's mutual friends (state 0), all pages.
std::set<std::string> FriendsOf(const Call& call);
// quests.cpp: the quests' start, dialog keys, conditions, rewards, finish and cancel over the caller's
// quest record, and the NPC relationship's step reward ("claim_relationship_reward")
void AddQuestFeature(World& world);
// achievements.cpp: the achievement claims ("achievement_claim", "club_achievement_claim",
// "server_achievement_claim") over the stats the world raises, and the Christmas tree's hand-ins
// ("event_christmas_submit").
void AddAchievementFeature(World& world);
// achievements.cpp: the shared stats of the server-wide achievements, counted today.
void SeedAchievementActivity(World& world);
// achievements.cpp: adds to the pirate fight's community score (the operator's command while the
// fight's own minigame does not count it); the new score, never below 0.
std::int64_t AddPirateFightScore(lv::services::gameserver::LocalServer& server, std::int64_t score);
// ring_bell.cpp: ringing the bell of another player's room and complimenting it
void AddRingBellFeature(World& world);
// ring_bell.cpp: the couples' fame board ("rank0037"): the couple's compliment points.
inline constexpr const char* kCoupleFameBoard = "rank0037";
void WriteCoupleFameRecord(lv::services::gameserver::LocalServer& server, const std::string& coupleId, std::int64_t points);

// machines.cpp: the room's water-all and harvest-all requests (15, 17) over its plots, the gacha
// machines' draw (10), the club's advanced craft machines ("club_advanced_craft_set", "_fill",
// "_craft", "_claim", "_clean").
void AddMachinesFeature(World& world);
// machines.cpp: a pick among a gacha box's rewards by their weights, from a draw in [0, 1); null
// when no reward has a weight above 0.
const GachaRewardRecord* PickGachaReward(const std::vector<GachaRewardRecord>& rewards, double draw);
// machines.cpp: a drawn reward as the world acts on it (std::runtime_error when it does not fit,
// which fails the request).
RewardRecord GachaRewardOf(const GachaRewardRecord& drawn);
// machines.cpp: "Static"/"Gachas" (MasterTable's rules).
GachasRecord GachaTable(lv::services::gameserver::LocalServer& server);
// The farming plots a new player's own room comes with (rooms.cpp).
inline constexpr const char* kOwnRoomPlots[2] = {"0f1a7000-0000-4000-8000-000000000001",
                                                 "0f1a7000-0000-4000-8000-000000000002"};
// The pieces of the sample club's first floor that the machines' seeds name: two plots and a craft machine.
inline constexpr const char* kSampleClubPlots[2] = {"5a1c0de0-0000-4000-8000-000000000003",
                                                    "5a1c0de0-0000-4000-8000-000000000004"};
inline constexpr const char* kSampleClubCraftMachine = "5a1c0de0-0000-4000-8000-000000000005";
// The machines on the same floor that act on the room: a harvest and a water robot, a capsule machine.
inline constexpr const char* kSampleClubHarvestMachine = "5a1c0de0-0000-4000-8000-000000000006";
inline constexpr const char* kSampleClubWaterMachine = "5a1c0de0-0000-4000-8000-000000000007";
inline constexpr const char* kSampleClubCapsuleMachine = "5a1c0de0-0000-4000-8000-000000000008";
// machines.cpp: each member's plots of the sample club room, its craft machine with a finished item,
// the leader statues' ("Configs", "TopLeaderboards", the first member leading "rank_level") and the
// Christmas tree's ("SystemActivities", "EventChismasActivity") documents.
void SeedMachineActivities(World& world, const std::string& clubId, const std::vector<std::string>& members,
                           const std::string& leaderName);
// machines.cpp: what a plot's record says at `now` (hunger counts only before ripeness; a collected
// plot is dead), and the plots' document of the room whose match this is, for a sender who may tend
// them (the owner of a room, a member of a club room, by themselves, a spouse of a marital house),
// with the room's plots; Refusal Forbidden otherwise.
enum class PlotKind { Empty, Growing, Ready, Dead };
PlotKind KindOf(const boost::json::object& plot, std::int64_t now);
struct PlotsDocument {
  std::string key;
  std::string ownerId;  // "" for a shared document
  // The plots the room holds: the pieces of its floor's last save (the owner's room, the club's
  // floor, the couple's house) whose item is a plant of ("Static", "Plants"), by piece id, each
  // with its plant (the piece's item). A plot record of another piece is none of the room's.
  std::map<std::string, std::string> plots;
};
struct MatchCall;
PlotsDocument PlotsOf(const MatchCall& call);
// farming.cpp: the plant requests of a segment match on its plant records: seed (11), water (12),
// harvest (13), clear (14), the public plants' harvest (16) and the leaf piles' sweep (20); the
// sender gets the plant's answer, the others the push 11 (a seed) or 10.
void AddFarmingFeature(World& world);
// The public garden plant of the town square (rooms.cpp seeds it; its plant is "fip00015__").
inline constexpr const char* kTownGardenPlant = "f1a70000-0000-4000-8000-000000000001";
// Its leaf pile ("fip00019__", swept by request 20).
inline constexpr const char* kTownLeafPile = "f1a70000-0000-4000-8000-000000000002";

// rooms.cpp: the saves of room layouts ("set_my_room_area", "set_my_club_area", "set_marry_area",
// "set_system_area") and the build-mode shop's purchase with its layout ("purchase_and_update_area").
void AddRoomsFeature(World& world);
// rooms.cpp: the first layout of every public map's zone that has none in ("Configs", "SystemAreas"):
// the default floor, with the town's and the hot spring's function furniture.
void SeedSystemAreas(World& world);
// rooms.cpp: a public zone's first layout: the town has its mayor, a spawn point, a mining and a
// fishing spot, the level board's statue, a warp to the hot spring and the Christmas tree; the hot spring has its pool
// and a warp back to the town's spawn point; every other zone the default floor alone (JSON text).
std::string FirstSystemLayout(const std::string& zoneId);
// shop.cpp: the shops that sell for game currency ("purchase": the costume shop and the others but
// the build-mode shop).
void AddShopFeature(World& world);
// store_packages.cpp: the store's packages for game currency ("purchase_package") and the refill
// board's claims ("claim_vip_reward").
void AddStorePackageFeature(World& world);
// store_products.cpp: the store products bought through the in-app store, redeemed once per
// transaction ("iap_purchase").
void AddStoreProductFeature(World& world);
// gacha.cpp: the store's pooled gachapon ("gacha_pool") and the guarantee gachas
// ("gacha_machine_v2") on the one draw of gacha_draw.hpp.
void AddGachaFeature(World& world);
// store_packages.cpp: the counters of rewardCount.packageLimits whose package's limit period (day,
// week, month) started again since the last look, back to 0 (00:00 +07:00, Monday, the 1st).
void ResetPackageLimits(lv::services::gameserver::LocalServer& server, boost::json::object& info, std::int64_t now);
// appearance_shop.cpp: the appearance and colour shops' purchases and the appearance gacha's draw,
// worn at once (match requests 5, 9 and 6).
void AddAppearanceShopFeature(World& world);
// auction.cpp: the auction's purchase of one unit at its falling price ("auction_buy").
void AddAuctionFeature(World& world);
// protection.cpp: a week of protection for a floor of the own room or marital house ("area_purchase_protect").
void AddProtectionFeature(World& world);
// rename.cpp: the paid renames of the caller's character ("rename") and club ("club_rename").
void AddRenameFeature(World& world);
// onsen.cpp: the soak pings of an onsen zone's match (requests 301 and, with the VIP onsen skill, 305).
void AddOnsenFeature(World& world);
// rooms.cpp: the layouts of the sample club's first floor and the sample couple's house.
void SeedRoomLayouts(World& world, const std::string& clubId, const std::string& coupleId);

// accounts.cpp: two sample players (friends of each other) and one club they share, and a game
// master and a customer-service helper nobody signs in as, made once in a world that has none; run
// after Install.
void SeedSampleWorld(World& world);
// A sample player's account, set up as a new one, with its display name; signed in (accounts.cpp).
lv::services::gameserver::Session SignUpSamplePlayer(World& world, const std::string& customId, const std::string& name);
// The two married sample players, their club and couple (accounts.cpp).
void SeedSamplePair(World& world);
// The custom id of one of the two married sample players (accounts.cpp): a world whose developer
// switch lets them sign in takes it with no credential (LocalWorldSettings::sampleSignIn).
bool IsSamplePlayerId(std::string_view customId);
// More sample players around them, with profiles, personality scores, friends and follows among
// themselves (social.cpp); once per world.
void SeedSampleCommunity(World& world);

// daily_missions.cpp: the daily-mission boards ("daily_mission_submit_v2", "daily_mission_reward_claim_v2",
// "daily_mission_reroll_v2").
void AddDailyMissionFeature(World& world);
// daily_missions.cpp: the caller's boards of today, assigned on the first request of a game day
// (the rising-star board only while its access skill runs).
void AssignDailyMissions(World& world, const std::string& userId, boost::json::object& info, std::int64_t now);
// daily_missions.cpp: a package's skill rewards (class "skill") started in the skill log for the
// skill's duration, then today's boards assigned again.
void StartPackageSkills(World& world, const std::string& userId, boost::json::object& info,
                        const std::vector<RewardRecord>& rewards, std::int64_t now);

}  // namespace Lumaville::Server
