#pragma once
// The navigation nodes: every screen the player navigates to, its kind, and the table of the 89
// nodes the navigator can open. A node's enum name is also its resource name and the value of the
// analytics event logged when it opens.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Lumaville {

enum class NodeType : std::int32_t {
  Scene = 0,          // a whole scene; opening it replaces every loaded scene
  AdditiveScene = 1,  // a scene loaded over the current ones; its root carries a NavigationScene
  Panel = 2,          // a panel made under the navigator canvas; its root carries a NavigationNode
};

enum class Node : std::int32_t {
  Splash = 0, StartGame = 1, MainGame = 2, Dialog = 3, InAppPurchaseStore = 4, Quest = 5, CashShop = 6,
  CreateCharacter = 7, Minigame = 8, Travel = 9, Bag = 10, Costume = 11, CharacterData = 12, Career = 13,
  WorkBoard = 14, Community = 15, Setting = 16, Mails = 17, Leaderboard = 18, Craft = 19, Album = 20, Index = 21,
  Reward = 22, MailDetail = 23, Fishing = 24, Mining = 25, InsectCatching = 26, BirdWatching = 27, Farming = 28,
  RoomEditor = 29, CameraMode = 30, SaveAvatar = 31, Selfie = 32, Emotional = 33, NpcDialog = 34, Cheat = 35,
  ConfirmShop = 36, NpcShop = 37, CostumeShop = 38, AppearanceShop = 39, Gift = 40, UserProfile = 41,
  DailyTarot = 42, LoginReward = 43, ExchangeShop = 44, AdvanceCraftMachine = 45, AppearanceGachaShop = 46,
  NPCRelationship = 47, PrivateGameBoard = 48, ArcadeGameLauncher = 49, BoardGameCollection = 50, GameLobby = 51,
  ItemDetail = 52, ClubCreate = 53, NoticeBanner = 54, RewardNotify = 55, Club = 56, RenamePlayer = 57, Radio = 58,
  CommonDetail = 59, WeddingLobbyBrowse = 60, WeddingRegistration = 61, BoardGameSpyfallOption = 62, Unknown = 63,
  Manual = 64, Loykratong = 65, ReviewGame = 67, Shop = 68, DailyMission = 69, GachaClub = 70,
  WeddingInvitations = 71, WeddingCeremony = 72, SeaFishing = 73, EventMenu = 74, SweepLeaves = 75, Songkran = 76,
  GuaranteeDetail = 77, FusionShop = 78, CraftMachine = 79, GuaranteeTargetNotice = 80, RenameClub = 81,
  RingBell = 82, HalloweenDailyMission = 83, FriendSuggestion = 84, TarnSecurityHouse = 85, StickerBook = 86,
  MultiverseTravel = 87, Stargazing = 88, Monopoly = 89, FightPirate = 90, Total = 91,
};

// One row of the node table.
struct NodeEntry {
  Node node;
  NodeType type;
  std::string_view name;
};

// The 89 rows (Unknown and Total have none).
std::span<const NodeEntry> NodeTable();

// The enum name of a member ("Unknown" and "Total" included); empty for a value that is no member.
std::string_view NodeName(Node node);
// The member named so, ignoring case; none for a text that names no member.
std::optional<Node> ParseNode(std::string_view name);

// The addresses of a node's resources.
inline constexpr std::string_view kPanelPath = "Prefabs/SceneNavigator/Panel/";
inline constexpr std::string_view kCanvasPath = "Prefabs/SceneNavigator/Canvas";
inline constexpr std::string_view kAdditiveScenePath = "SceneNavigator/";
inline constexpr std::string_view kSceneExtension = ".scene";
inline constexpr std::string_view kUiSortingLayer = "UI";
// "Prefabs/SceneNavigator/Panel/" + the node's name.
std::string PanelAddress(Node node);
// "SceneNavigator/" + the node's name + ".scene".
std::string AdditiveSceneAddress(Node node);

}  // namespace Lumaville
