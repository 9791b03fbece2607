#pragma once
// The codes of a chat record both sides write: its kind (MessageCode) and the kinds of the
// arguments of the localized line it carries (LogMessageType), and the one world chat room. The
// client reads and writes chat records by them (net/realtime/chat_records.hpp); the world posts its
// notices on the world chat with them (server/world_notice.cpp).
#include <cstdint>
#include <string_view>

#include "base/json/json.hpp"

namespace Lumaville {

// Values 0 to 9 are the game server's own channel message codes; 10 to 15 are written by the
// server or by clubs into club channels; 1014 and 1015 by clients.
enum class MessageCode : std::int32_t {
  Unknown = -1,
  ChatMessage = 0,
  ChatUpdate = 1,
  ChatRemove = 2,
  JoinedGroup = 3,
  AddedToGroup = 4,
  LeftGroup = 5,
  KickedFromGroup = 6,
  PromotedInGroup = 7,
  BannedInGroup = 8,
  DemotedInGroup = 9,
  GroupActivity = 10,
  Disband = 11,
  Visit = 12,
  CraftClaim = 13,
  ClubRingBell = 14,
  ClubCompliment = 15,
  Megaphone = 1014,
  Notice = 1015
};
LV_JSON_ENUM(MessageCode, Unknown, ChatMessage, ChatUpdate, ChatRemove, JoinedGroup, AddedToGroup, LeftGroup,
             KickedFromGroup, PromotedInGroup, BannedInGroup, DemotedInGroup, GroupActivity, Disband, Visit, CraftClaim,
             ClubRingBell, ClubCompliment, Megaphone, Notice)

enum class LogMessageType : std::int32_t { Default = 0, Item = 1, Minigame = 2 };
LV_JSON_ENUM(LogMessageType, Default, Item, Minigame)

// The room of the world chat, which every player joins.
inline constexpr std::string_view kWorldChatRoom = "World Chat";

}  // namespace Lumaville
