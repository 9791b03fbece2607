#pragma once
// The payloads of VuduvAdido's peer messages, client requests and server pushes (the codes of
// KKRGameOpCode). JSON keys are the member names, case included, except the ghost spawn's three
// members that travel under keys of their own. A pair of positions is a point of the ground plane:
// world x, then world z.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/stats.hpp"

namespace Lumaville {

// The door a player passes, by the corner of the room it stands in.
enum class DoorAnchor : std::int32_t { UperLeft = 0, UperRight = 1, LowerLeft = 2, LowerRight = 3 };
LV_JSON_ENUM(DoorAnchor, UperLeft, UperRight, LowerLeft, LowerRight)

enum class KKRFurnitureType : std::int32_t {
  None = 0,
  Furniture = 1,
  Generator = 2,
  HidePoint = 3,
  FlameTower = 4,
  Decipher = 5
};
LV_JSON_ENUM(KKRFurnitureType, None, Furniture, Generator, HidePoint, FlameTower, Decipher)

// Where the boss ghost is sent when it leaves.
enum class SendGhostOption : std::int32_t { SendToHeaven = 1, SendToHell = 2 };
LV_JSON_ENUM(SendGhostOption, SendToHeaven, SendToHell)

// 100: the local player passed a door.
struct ChangeRoomMessageData {
  std::string currentRoomId;
  std::string targetRoomId;
  DoorAnchor enterDoorAnchor{};
};
LV_JSON_STRUCT(ChangeRoomMessageData, (), (currentRoomId, targetRoomId, enterDoorAnchor))

// 102, 103: an interaction at a furniture started, ended or completed; a hide.
struct KKRClientOnlyFurnitureActionMessage {
  std::string furnitureId;
  bool isSearching = false;
  bool isHiding = false;
  bool isFinishSearch = false;
  KKRFurnitureType furnitureType{};
};
LV_JSON_STRUCT(KKRClientOnlyFurnitureActionMessage, (),
               (furnitureId, isSearching, isHiding, isFinishSearch, furnitureType))

// 108, 109: a quick-chat or announcement line: a key of the game's text table, shown after the
// sender's name or, as a format, with the name in its placeholder.
struct AnnoucementMessage {
  std::string userName;
  std::string messageId;
  bool isUseFormat = false;
  bool isShowItemIcon = false;
  std::int32_t itemIconIndex = 0;
  std::string itemId;
};
LV_JSON_STRUCT(AnnoucementMessage, (), (userName, messageId, isUseFormat, isShowItemIcon, itemIconIndex, itemId))

// 110 (with the room), 633 (without it), 676: a player's place.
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

// 632: a player's place and stats.
struct PlayerSpawnMessage {
  std::string playerId;
  float posX = 0;
  float posY = 0;
  Stats stat;
};
LV_JSON_STRUCT(PlayerSpawnMessage, (), (playerId, posX, posY, stat))

// 634 and 638 (requests).
struct StartUseItemMessage {
  std::string playerId;
  std::string itemId;
};
LV_JSON_STRUCT(StartUseItemMessage, (), (playerId, itemId))

// 635 and 637 (the generator, "LIGHT").
struct StartGetItemMessage {
  // Not set by the searches and repairs (635, 637): written as null; the world knows the sender.
  std::optional<std::string> playerId;
  std::string decorateId;
};
LV_JSON_STRUCT(StartGetItemMessage, (), (playerId, decorateId))

// Declared: request 637 carries StartGetItemMessage.
struct StartLightOnMessage {
  std::string playerId;
};
LV_JSON_STRUCT(StartLightOnMessage, (), (playerId))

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

// 640.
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

// 642 (the response's data).
struct DecipherStatus {
  bool success = false;
};
LV_JSON_STRUCT(DecipherStatus, (), (success))

// 634 and 672 (pushes), 675 (the caster).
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
  float posX = 0;
  float posY = 0;
};
LV_JSON_STRUCT(GhostSpawnMessage, (), (bossId, babyId, babyAvatarId, posX, posY))
LV_JSON_RENAME(GhostSpawnMessage, {"bossId", "typeId"}, {"babyId", "ghostBabyId"}, {"babyAvatarId", "ghostId"})

// 653: a ghost (by index) moved, chasing a player or none ("").
struct GhostMoveMessage {
  std::string targetingPlayerId;
  std::int32_t ghostId = 0;
  float posX = 0;
  float posY = 0;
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
  float castTime = 0;
  float duration = 0;
  float cooldown = 0;
  std::string addId;
  float addAmount = 0;
  std::string reduceId;
  float reduceAmount = 0;
};
LV_JSON_STRUCT(GhostActiveSkillMessage, (),
               (ghostId, targetId, skillId, castTime, duration, cooldown, addId, addAmount, reduceId, reduceAmount))

// 660 (an array of them): the shadows of ghost "ghost_005".
struct DarkSideGirlShadowsMessage {
  float x = 0;
  float y = 0;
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

// 661, 662: declared, never handled.
struct LoliTaneeSwap {};
LV_JSON_STRUCT(LoliTaneeSwap, (), ())
struct LoliTaneeBeginSwap {};
LV_JSON_STRUCT(LoliTaneeBeginSwap, (), ())

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ChangeRoomMessageData, Lumaville::KKRClientOnlyFurnitureActionMessage,
               Lumaville::AnnoucementMessage, Lumaville::PlayerMovedMessage, Lumaville::GenerateMapMassage,
               Lumaville::PlayerSpawnMessage, Lumaville::StartUseItemMessage, Lumaville::StartGetItemMessage,
               Lumaville::StartLightOnMessage, Lumaville::StartResurrectMessage, Lumaville::InteractExitDoorMassage,
               Lumaville::HideInJarMessage, Lumaville::PutInTorchMessage, Lumaville::DecipherMessage,
               Lumaville::DecipherStatus, Lumaville::GetItemMessage, Lumaville::GhostSpawnMessage,
               Lumaville::GhostMoveMessage, Lumaville::UpdateHpOrAttackMessage, Lumaville::UnspawnGhostBossMessage,
               Lumaville::GhostActiveSkillMessage, Lumaville::DarkSideGirlShadowsMessage, Lumaville::SetLightMessage,
               Lumaville::RessurectedMessage, Lumaville::TutorialInfoMessage, Lumaville::LoliTaneeSwap,
               Lumaville::LoliTaneeBeginSwap)
