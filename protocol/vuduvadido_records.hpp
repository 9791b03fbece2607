#pragma once
// The bodies of VuduvAdido's requests and pushes (the codes of vuduvadido_codes.hpp) as the client
// and the world both read and write them. JSON keys are the member names, case included, except
// the ghost spawn's three members that travel under keys of their own. A pair of positions is a
// point of the ground plane: world x, then world z. What the world works out (its places, its
// ghosts' skills) travels as doubles; the places the client sends are floats.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "base/json/json.hpp"
#include "base/json/ordered_map.hpp"

namespace Lumaville {

// Where the boss ghost is sent when it leaves.
enum class SendGhostOption : std::int32_t { SendToHeaven = 1, SendToHell = 2 };
LV_JSON_ENUM(SendGhostOption, SendToHeaven, SendToHell)

// 633 (request, without the room); the client's peer message 110 and push 676 too.
struct PlayerMovedMessage {
  std::string roomId;
  std::string PlayerId;
  float PosX = 0;
  float PosY = 0;
};
LV_JSON_STRUCT(PlayerMovedMessage, (), (roomId, PlayerId, PosX, PosY))

// 631: the zones drawn for the match.
struct GenerateMapMassage {
  std::vector<std::int32_t> randomZone;
};
LV_JSON_STRUCT(GenerateMapMassage, (), (randomZone))

// 632: a player's place and stats; the stats are the master data's "playerStat" as it is stored.
struct PlayerSpawnMessage {
  std::string playerId;
  double posX = 0;
  double posY = 0;
  boost::json::object stat;
};
LV_JSON_STRUCT(PlayerSpawnMessage, (), (playerId, posX, posY, stat))

// 634 and 638 (requests): the item used or cast at the circle.
struct StartUseItemMessage {
  std::string playerId;
  std::string itemId;
};
LV_JSON_STRUCT(StartUseItemMessage, (), (playerId, itemId))

// 635, 637 (the generator, "LIGHT") and 640 (the jar): the furniture worked at.
struct StartGetItemMessage {
  // Not set by the searches and repairs: written as null; the world knows the sender.
  std::optional<std::string> playerId;
  std::string decorateId;
};
LV_JSON_STRUCT(StartGetItemMessage, (), (playerId, decorateId))

// 636: the team-mate to revive.
struct StartResurrectMessage {
  std::string playerId;
};
LV_JSON_STRUCT(StartResurrectMessage, (), (playerId))

// 639 (request).
struct InteractExitDoorMassage {
  std::string playerId;
};
LV_JSON_STRUCT(InteractExitDoorMassage, (), (playerId))

// 640 (push): a player hid in a jar or came out.
struct HideInJarMessage {
  std::string playerId;
  bool isHide = false;
};
LV_JSON_STRUCT(HideInJarMessage, (), (playerId, isHide))

// 641: a mystic item put into a flame tower; the push says whether the tower is lit.
struct PutInTorchMessage {
  std::string playerId;
  std::string decorateId;
  std::string itemId;
  bool enable = false;
};
LV_JSON_STRUCT(PutInTorchMessage, (), (playerId, decorateId, itemId, enable))

// 642 (request): one cipher item per machine slot, in slot order.
struct DecipherMessage {
  std::string userId;
  std::vector<std::string> itemIds;
};
LV_JSON_STRUCT(DecipherMessage, (), (userId, itemIds))

// 642 (the answer's data, and the push once solved).
struct DecipherStatus {
  bool success = false;
};
LV_JSON_STRUCT(DecipherStatus, (), (success))

// 634 and 672 (pushes), 675 (the caster): "decorateId" the furniture searched, "" for none.
struct GetItemMessage {
  std::string playerId;
  std::string itemId;
  std::string decorateId;
};
LV_JSON_STRUCT(GetItemMessage, (), (playerId, itemId, decorateId))

// 651, 652: the boss's ghost id under "typeId" (empty for a baby), a baby's index under
// "ghostBabyId" and its ghost id under "ghostId".
struct GhostSpawnMessage {
  std::string bossId;
  std::int32_t babyId = 0;
  std::string babyAvatarId;
  double posX = 0;
  double posY = 0;
};
LV_JSON_STRUCT(GhostSpawnMessage, (), (bossId, babyId, babyAvatarId, posX, posY))
LV_JSON_RENAME(GhostSpawnMessage, {"bossId", "typeId"}, {"babyId", "ghostBabyId"}, {"babyAvatarId", "ghostId"})

// 653: a ghost (by index) moved, chasing a player or none ("").
struct GhostMoveMessage {
  std::string targetingPlayerId;
  std::int32_t ghostId = 0;
  double posX = 0;
  double posY = 0;
};
LV_JSON_STRUCT(GhostMoveMessage, (), (targetingPlayerId, ghostId, posX, posY))

// 654 (Attacker: the ghost), 678 (Attacker: the ghost that dealt the damage, negative for none).
struct UpdateHpOrAttackMessage {
  std::string playerId;
  std::int32_t hp = 0;
  std::int32_t Attacker = 0;
};
LV_JSON_STRUCT(UpdateHpOrAttackMessage, (), (playerId, hp, Attacker))

// 655.
struct UnspawnGhostBossMessage {
  SendGhostOption type{};
  std::string playerId;
};
LV_JSON_STRUCT(UnspawnGhostBossMessage, (), (type, playerId))

// 656: a skill the boss casts, with the status it adds and the one it reduces.
struct GhostActiveSkillMessage {
  std::int32_t ghostId = 0;
  std::string targetId;
  std::string skillId;
  double castTime = 0;
  double duration = 0;
  double cooldown = 0;
  std::string addId;
  double addAmount = 0;
  std::string reduceId;
  double reduceAmount = 0;
};
LV_JSON_STRUCT(GhostActiveSkillMessage, (),
               (ghostId, targetId, skillId, castTime, duration, cooldown, addId, addAmount, reduceId, reduceAmount))

// 660 (an array of them): the shadows of ghost "ghost_005".
struct DarkSideGirlShadowsMessage {
  double x = 0;
  double y = 0;
};
LV_JSON_STRUCT(DarkSideGirlShadowsMessage, (), (x, y))

// 673: the generator works and the light is on.
struct SetLightMessage {
  bool isActive = false;
};
LV_JSON_STRUCT(SetLightMessage, (), (isActive))

// 679.
struct RessurectedMessage {
  std::string sourcePlayerId;
  std::string targetPlayerId;
};
LV_JSON_STRUCT(RessurectedMessage, (), (sourcePlayerId, targetPlayerId))

// 681: the totem items among the mystic items and the piece-of-relationship item.
struct TutorialInfoMessage {
  std::vector<std::string> totemItemIds;
  std::string pieceOfRelationshipItemId;
};
LV_JSON_STRUCT(TutorialInfoMessage, (), (totemItemIds, pieceOfRelationshipItemId))

// One player's activity counters in a match.
struct PlayLog {
  std::int32_t uniqueSearch = 0;
  std::int32_t revive = 0;
  std::int32_t death = 0;
  std::int32_t turnOnLight = 0;
  std::int32_t itemConsumed = 0;
};
LV_JSON_STRUCT(PlayLog, (), (uniqueSearch, revive, death, turnOnLight, itemConsumed))

// 677: the play logs by user id and the match's score rank (it names the rank picture).
struct EndGameInfoMessage {
  lv::OrderedMap<std::string, PlayLog> playLogs;
  std::string rank;
  bool isThankyou = false;
  bool isHoly = false;
};
LV_JSON_STRUCT(EndGameInfoMessage, (), (playLogs, rank, isThankyou, isHoly))

// A reward card of 680: a reward of the rules' table, without its draw weights.
struct KKRRewardCard {
  std::string rewardId;
  std::string itemId;
  std::int32_t tier = 0;
  std::int32_t amount = 0;
};
LV_JSON_STRUCT(KKRRewardCard, (), (rewardId, itemId, tier, amount))

// One player's cards of 680: the picked card's reward, the others' in card order, the currency
// won, the bonuses (left out when not earned), the same rewards as a reward set (the world's
// reward set as it wrote it; the reward display reads it as the player state's reward set) and the
// number of rewards given.
struct KKRPlayerReward {
  std::string userId;
  KKRRewardCard item;
  std::vector<KKRRewardCard> leftOverItems;
  std::int64_t currency01 = 0;
  lv::json::Omittable<KKRRewardCard> holyItem;
  lv::json::Omittable<KKRRewardCard> thankyouItem;
  lv::json::Omittable<KKRRewardCard> cipherItem;
  lv::json::Omittable<KKRRewardCard> box;
  boost::json::value rewardSet;
  std::int32_t finalRewardCount = 0;
};
LV_JSON_STRUCT(KKRPlayerReward, (),
               (userId, item, leftOverItems, currency01, holyItem, thankyouItem, cipherItem, box, rewardSet,
                finalRewardCount))

// 680: every player's rewards at the end of a won match.
struct EndGameRewardMessage {
  std::vector<KKRPlayerReward> players;
};
LV_JSON_STRUCT(EndGameRewardMessage, (), (players))

// One kind of item in the round's shared bag, as the developer reply lists it.
struct KKRBagCount {
  std::string itemId;
  std::int64_t count = 0;
};
LV_JSON_STRUCT(KKRBagCount, (), (itemId, count))

// 901 (the answer's data): the round as the world holds it, for a developer account.
struct DebugMatchStatus {
  bool playing = false;
  bool light = false;
  bool solved = false;
  std::int64_t players = 0;
  std::vector<KKRBagCount> bag;
};
LV_JSON_STRUCT(DebugMatchStatus, (), (playing, light, solved, players, bag))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::PlayerMovedMessage, Lumaville::GenerateMapMassage, Lumaville::PlayerSpawnMessage,
               Lumaville::StartUseItemMessage, Lumaville::StartGetItemMessage, Lumaville::StartResurrectMessage,
               Lumaville::InteractExitDoorMassage, Lumaville::HideInJarMessage, Lumaville::PutInTorchMessage,
               Lumaville::DecipherMessage, Lumaville::DecipherStatus, Lumaville::GetItemMessage,
               Lumaville::GhostSpawnMessage, Lumaville::GhostMoveMessage, Lumaville::UpdateHpOrAttackMessage,
               Lumaville::UnspawnGhostBossMessage, Lumaville::GhostActiveSkillMessage,
               Lumaville::DarkSideGirlShadowsMessage, Lumaville::SetLightMessage, Lumaville::RessurectedMessage,
               Lumaville::TutorialInfoMessage, Lumaville::PlayLog, Lumaville::EndGameInfoMessage,
               Lumaville::KKRRewardCard, Lumaville::KKRPlayerReward, Lumaville::EndGameRewardMessage,
               Lumaville::KKRBagCount, Lumaville::DebugMatchStatus)
