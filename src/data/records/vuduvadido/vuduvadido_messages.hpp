#pragma once
// The payloads of VuduvAdido's peer messages (the codes of KKRGameOpCode from 100 to 110) and the
// declared ones no one sends; the requests and pushes the world reads and writes too are in
// protocol/vuduvadido_records.hpp. JSON keys are the member names.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/vuduvadido_records.hpp"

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

// Declared: request 637 carries StartGetItemMessage.
struct StartLightOnMessage {
  std::string playerId;
};
LV_JSON_STRUCT(StartLightOnMessage, (), (playerId))

// 661, 662: declared, never handled.
struct LoliTaneeSwap {};
LV_JSON_STRUCT(LoliTaneeSwap, (), ())
struct LoliTaneeBeginSwap {};
LV_JSON_STRUCT(LoliTaneeBeginSwap, (), ())

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ChangeRoomMessageData, Lumaville::KKRClientOnlyFurnitureActionMessage,
               Lumaville::AnnoucementMessage, Lumaville::StartLightOnMessage, Lumaville::LoliTaneeSwap,
               Lumaville::LoliTaneeBeginSwap)
