#pragma once
// The chat records the facade makes from the socket's answers: a joined channel (ChatChannel), a
// joined direct-message channel (PrivateChatChannel) and the JSON payload of a chat message
// (MessageContent). The chat feature extends them in place.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/shared_enums.hpp"
#include "services/gameserver/realtime.hpp"

namespace Lumaville {


// The payload of one chat message. A new record has Code -1 and LastState 99.
struct MessageContent {
  std::string Message;
  std::string ChannelId;
  std::string SenderId;
  std::string SenderName;
  ChatRoomCategory RoomCategory = ChatRoomCategory::none;
  std::int32_t Code = -1;
  bool IsRichText = false;
  bool IsSticker = false;
  std::string CreateTime;
  std::int32_t LastState = 99;
};
LV_JSON_STRUCT(MessageContent, (),
               (Message, ChannelId, SenderId, SenderName, RoomCategory, Code, IsRichText, IsSticker,
                CreateTime, LastState))

class ChatChannel {
 public:
  using UserPresence = lv::services::gameserver::UserPresence;

  ChatChannel(std::string roomName, std::string channelId, ChatRoomCategory roomCategory,
              const std::vector<UserPresence>* presences = nullptr)
      : RoomName(std::move(roomName)), ChannelId(std::move(channelId)), RoomCategory(roomCategory) {
    if (presences) {
      for (const auto& presence : *presences) PresentUserIds.push_back(presence.UserId);
    }
  }
  virtual ~ChatChannel() = default;

  std::string RoomName;
  std::string ChannelId;
  ChatRoomCategory RoomCategory;
  std::vector<std::string> PresentUserIds;
  std::vector<MessageContent> Messages;
};

// A direct-message channel: the other user's id is its room name; the other user's presence comes
// from the channel's presences.
class PrivateChatChannel : public ChatChannel {
 public:
  PrivateChatChannel(std::string remoteUserId, std::string remoteUsername, std::string channelId,
                     const std::vector<UserPresence>& presences, ChatRoomCategory roomCategory)
      : ChatChannel(remoteUserId, std::move(channelId), roomCategory),
        RemoteUserId(std::move(remoteUserId)),
        RemoteUsername(std::move(remoteUsername)) {
    InitPresence(presences);
  }

  void InitPresence(const std::vector<UserPresence>& presences) {
    for (const auto& presence : presences) {
      if (presence.UserId == RemoteUserId) RemotePresence = presence;
    }
  }

  std::string RemoteUserId;
  std::string RemoteUsername;
  std::optional<UserPresence> RemotePresence;
};

}  // namespace Lumaville
