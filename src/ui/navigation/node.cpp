/*
 * Maps each navigation node to its kind and its name, and builds asset addresses from that name.
 * One constant table is the source for everything here: NodeName searches it by node, ParseNode by
 * text, and both address builders go through NodeName, so the spelling of a row decides which
 * address is asked for. The Unknown and Total members have names but no rows, and are handled
 * apart from the table in both directions. Nothing here changes after start-up.
 */
#include "ui/navigation/node.hpp"

#include <array>

#include "base/text.hpp"

namespace Lumaville {

namespace {

// One row for each node that can be listed: the node, how it is presented, and its name. The size
// is written out, so it has to grow with the rows: a 90th row under a size of 89 does not compile,
// while a size larger than the rows compiles and leaves default entries at the end, which
// NodeTable would hand out. The name is also the last part of the address for panels and additive
// scenes, so renaming a row changes the address as well as the text ParseNode accepts.
constexpr std::array<NodeEntry, 89> kTable = {{
    {Node::Splash, NodeType::Scene, "Splash"},
    {Node::StartGame, NodeType::Scene, "StartGame"},
    {Node::MainGame, NodeType::Scene, "MainGame"},
    {Node::Dialog, NodeType::Panel, "Dialog"},
    {Node::InAppPurchaseStore, NodeType::Panel, "InAppPurchaseStore"},
    {Node::Quest, NodeType::Panel, "Quest"},
    {Node::CashShop, NodeType::Panel, "CashShop"},
    {Node::CreateCharacter, NodeType::AdditiveScene, "CreateCharacter"},
    {Node::Minigame, NodeType::Scene, "Minigame"},
    {Node::Travel, NodeType::Panel, "Travel"},
    {Node::Bag, NodeType::Panel, "Bag"},
    {Node::Costume, NodeType::Panel, "Costume"},
    {Node::CharacterData, NodeType::Panel, "CharacterData"},
    {Node::Career, NodeType::Panel, "Career"},
    {Node::WorkBoard, NodeType::Panel, "WorkBoard"},
    {Node::Community, NodeType::Panel, "Community"},
    {Node::Setting, NodeType::Panel, "Setting"},
    {Node::Mails, NodeType::Panel, "Mails"},
    {Node::Leaderboard, NodeType::Panel, "Leaderboard"},
    {Node::Craft, NodeType::Panel, "Craft"},
    {Node::Album, NodeType::Panel, "Album"},
    {Node::Index, NodeType::AdditiveScene, "Index"},
    {Node::Reward, NodeType::Panel, "Reward"},
    {Node::MailDetail, NodeType::Panel, "MailDetail"},
    {Node::Fishing, NodeType::Panel, "Fishing"},
    {Node::Mining, NodeType::Panel, "Mining"},
    {Node::InsectCatching, NodeType::Panel, "InsectCatching"},
    {Node::BirdWatching, NodeType::Panel, "BirdWatching"},
    {Node::Farming, NodeType::Panel, "Farming"},
    {Node::RoomEditor, NodeType::Panel, "RoomEditor"},
    {Node::CameraMode, NodeType::Panel, "CameraMode"},
    {Node::SaveAvatar, NodeType::Panel, "SaveAvatar"},
    {Node::Selfie, NodeType::Panel, "Selfie"},
    {Node::Emotional, NodeType::Panel, "Emotional"},
    {Node::NpcDialog, NodeType::Panel, "NpcDialog"},
    {Node::Cheat, NodeType::Panel, "Cheat"},
    {Node::ConfirmShop, NodeType::Panel, "ConfirmShop"},
    {Node::NpcShop, NodeType::Panel, "NpcShop"},
    {Node::CostumeShop, NodeType::Panel, "CostumeShop"},
    {Node::AppearanceShop, NodeType::Panel, "AppearanceShop"},
    {Node::Gift, NodeType::Panel, "Gift"},
    {Node::UserProfile, NodeType::AdditiveScene, "UserProfile"},
    {Node::DailyTarot, NodeType::Panel, "DailyTarot"},
    {Node::LoginReward, NodeType::Panel, "LoginReward"},
    {Node::ExchangeShop, NodeType::Panel, "ExchangeShop"},
    {Node::AdvanceCraftMachine, NodeType::Panel, "AdvanceCraftMachine"},
    {Node::AppearanceGachaShop, NodeType::Panel, "AppearanceGachaShop"},
    {Node::NPCRelationship, NodeType::Panel, "NPCRelationship"},
    {Node::PrivateGameBoard, NodeType::Panel, "PrivateGameBoard"},
    {Node::ArcadeGameLauncher, NodeType::Panel, "ArcadeGameLauncher"},
    {Node::BoardGameCollection, NodeType::Panel, "BoardGameCollection"},
    {Node::GameLobby, NodeType::Scene, "GameLobby"},
    {Node::ItemDetail, NodeType::Panel, "ItemDetail"},
    {Node::ClubCreate, NodeType::Panel, "ClubCreate"},
    {Node::NoticeBanner, NodeType::Panel, "NoticeBanner"},
    {Node::RewardNotify, NodeType::Panel, "RewardNotify"},
    {Node::Club, NodeType::AdditiveScene, "Club"},
    {Node::RenamePlayer, NodeType::Panel, "RenamePlayer"},
    {Node::Radio, NodeType::Panel, "Radio"},
    {Node::CommonDetail, NodeType::Panel, "CommonDetail"},
    {Node::WeddingLobbyBrowse, NodeType::Panel, "WeddingLobbyBrowse"},
    {Node::WeddingRegistration, NodeType::Panel, "WeddingRegistration"},
    {Node::BoardGameSpyfallOption, NodeType::Panel, "BoardGameSpyfallOption"},
    {Node::Manual, NodeType::AdditiveScene, "Manual"},
    {Node::Loykratong, NodeType::Panel, "Loykratong"},
    {Node::ReviewGame, NodeType::Panel, "ReviewGame"},
    {Node::Shop, NodeType::Panel, "Shop"},
    {Node::DailyMission, NodeType::AdditiveScene, "DailyMission"},
    {Node::GachaClub, NodeType::AdditiveScene, "GachaClub"},
    {Node::WeddingInvitations, NodeType::Panel, "WeddingInvitations"},
    {Node::WeddingCeremony, NodeType::Panel, "WeddingCeremony"},
    {Node::SeaFishing, NodeType::Panel, "SeaFishing"},
    {Node::EventMenu, NodeType::AdditiveScene, "EventMenu"},
    {Node::SweepLeaves, NodeType::Panel, "SweepLeaves"},
    {Node::Songkran, NodeType::Panel, "Songkran"},
    {Node::GuaranteeDetail, NodeType::Panel, "GuaranteeDetail"},
    {Node::FusionShop, NodeType::Panel, "FusionShop"},
    {Node::CraftMachine, NodeType::Panel, "CraftMachine"},
    {Node::GuaranteeTargetNotice, NodeType::Panel, "GuaranteeTargetNotice"},
    {Node::RenameClub, NodeType::Panel, "RenameClub"},
    {Node::RingBell, NodeType::AdditiveScene, "RingBell"},
    {Node::HalloweenDailyMission, NodeType::AdditiveScene, "HalloweenDailyMission"},
    {Node::FriendSuggestion, NodeType::AdditiveScene, "FriendSuggestion"},
    {Node::TarnSecurityHouse, NodeType::AdditiveScene, "TarnSecurityHouse"},
    {Node::StickerBook, NodeType::AdditiveScene, "StickerBook"},
    {Node::MultiverseTravel, NodeType::AdditiveScene, "MultiverseTravel"},
    {Node::Stargazing, NodeType::Panel, "Stargazing"},
    {Node::Monopoly, NodeType::AdditiveScene, "Monopoly"},
    {Node::FightPirate, NodeType::Panel, "FightPirate"},
}};

}  // namespace

// The span views the constant table itself, in row order, and stays valid for the whole run.
// Unknown and Total do not turn up in it.
std::span<const NodeEntry> NodeTable() { return kTable; }

// A linear search by value, so the order of the rows need not follow the enum. The view points
// into constant text and need not be copied to be kept.
std::string_view NodeName(Node node) {
  if (node == Node::Unknown) return "Unknown";
  if (node == Node::Total) return "Total";
  for (const NodeEntry& entry : kTable) {
    if (entry.node == node) return entry.name;
  }
  // A value with no row, such as a number cast to Node, gives an empty name and not "Unknown".
  return {};
}

// The whole name must match, with case ignored: "npcdialog" gives Node::NpcDialog and not
// Node::Dialog. The first matching row wins, so names must differ by more than case.
std::optional<Node> ParseNode(std::string_view name) {
  const auto same = [name](std::string_view member) { return lv::EqualsIgnoreCase(name, member); };
  for (const NodeEntry& entry : kTable) {
    if (same(entry.name)) return entry.node;
  }
  // The text "unknown" is a successful parse that yields Node::Unknown; text that matches nothing
  // yields nullopt. A caller has to handle the two separately.
  if (same("Unknown")) return Node::Unknown;
  if (same("Total")) return Node::Total;
  return std::nullopt;
}

// Node::Bag gives kPanelPath followed by "Bag". The node's type is not checked, so a scene node
// also gets a panel address, and a node without a name gets the bare path.
std::string PanelAddress(Node node) { return std::string(kPanelPath) + std::string(NodeName(node)); }

// Node::Club gives kAdditiveScenePath, then "Club", then kSceneExtension. As with panels, it is up
// to the caller to pass a node of the fitting type.
std::string AdditiveSceneAddress(Node node) {
  return std::string(kAdditiveScenePath) + std::string(NodeName(node)) + std::string(kSceneExtension);
}

}  // namespace Lumaville
