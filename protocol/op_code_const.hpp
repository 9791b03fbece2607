#pragma once
// OpCodeConst: the codes of client requests (type 1) and of the server's responses (2), errors (3)
// and pushes (5) inside a match, one list for both sides: the client's match messages and the
// world's match requests (World::AddMatchRequest) name their codes by it. Party and board games use
// codes of their own from 600 up.
#include <cstdint>

namespace Lumaville {

enum class OpCodeConst : std::int64_t {
  OpCodeAreaInfo = 1,
  OpCodeUpdateEquipment = 2,
  OpCodeDoMinigame = 3,
  OpCodePurchaseAppearance = 5,
  OpCodePurchaseGachaAppearance = 6,
  OpCodePurchaseAppearanceColor = 9,
  OpCodeAreaPlant = 10,
  OpCodePurchaseGachaMachine = 10,
  OpCodePlantSeed = 11,
  OpCodePlantWater = 12,
  OpCodePlantHarvest = 13,
  OpCodePlantClear = 14,
  OpCodePlantWaterAll = 15,
  OpCodePlantSystemHarvest = 16,
  OpCodePlantHarvestAll = 17,
  OpCodeSweepLeaves = 20,
  OpCodeFurnitureStateSave = 21,
  OpCodeFurnitureStateLoad = 22,
  OpCodePlantFinish = 30,
  OpCodePlantFinishAll = 31,
  OpCodeSetSystemArea = 101,
  OpCodeSetMyRoomArea = 201,
  OpCodeOnsen = 301,
  opCodeFurnitureRecover = 302,
  opCodeFurnitureRecoverCancelState = 303,
  OpCodeOnsenVip = 305,
  OpCodeMarryEngageRequest = 401,
  OpCodeMarryEngageAccept = 402,
  OpCodeMarryRegisterRequest = 403,
  OpCodeMarryRegisterAccept = 404,
  OpCodeWeddingRequest = 405,
  OpCodeWeddingAccept = 406,
  OpCodeWeddingHostUpdateOffset = 407,
  OpCodeWeddingAcceptedOffset = 408,
  OpCodeLoveActivityJoin = 411,
  OpCodeLoveActivityLeave = 412,
  OpCodeLoveActivityMakeLove = 413,
  OpCodeClubDisband = 501,
  OpCodeGmKick = 801,
  OpCodeDebugMatch = 901,
};

constexpr std::int64_t Code(OpCodeConst code) { return static_cast<std::int64_t>(code); }

}  // namespace Lumaville
