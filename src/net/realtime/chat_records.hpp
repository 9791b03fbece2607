#pragma once
// The chat records: the JSON payload of a chat message (MessageContent) with its kinds
// (MessageCode), the localized line a record can carry (LogMessage), the notice kinds, a joined
// channel (ChatChannel) and a joined direct-message channel (PrivateChatChannel). The facade makes
// the channels from the socket's answers; the chat module keeps them in its channel group.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/avatar_data.hpp"
#include "data/records/chat_effect_data.hpp"
#include "protocol/chat_codes.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/math.hpp"
#include "player/club_records.hpp"
#include "player/player_records.hpp"
#include "services/gameserver/realtime.hpp"

namespace Lumaville {

// The key of a notice is "notice_" followed by the member's name.
enum class NoticeType : std::int32_t {
  Unknown = 0,
  IAPGacha = 1,
  Auction = 2,
  Craft = 3,
  Fusion = 4,
  KkrSSS = 5,
  Activity = 6,
  VIP = 7,
  Engage = 8,
  Marriage = 9,
  Marry = 10,
  Online = 11,
  VipGift = 12
};
LV_JSON_ENUM(NoticeType, Unknown, IAPGacha, Auction, Craft, Fusion, KkrSSS, Activity, VIP, Engage, Marriage, Marry,
             Online, VipGift)

// One format argument of a LogMessage, localized by its type when shown.
// A chat colour counts as unset (no chat effect colours it) when the sum of the squares of its four
// channels is below 1e-10.
bool IsUnsetChatColor(const lv::engine::Color& color);

struct LogMessageArgs {
  LogMessageType logMessageType = LogMessageType::Default;
  boost::json::value value;

  LogMessageArgs() = default;
  LogMessageArgs(boost::json::value v, LogMessageType type) : logMessageType(type), value(std::move(v)) {}

  // The value's text: a JSON string as it stands, any other value as its JSON text.
  std::string ValueText() const;
  // Item: the localized item name of the value's text; Minigame: its party-game text; Default: the
  // value's text.
  std::string DisplayText() const;
};
LV_JSON_STRUCT(LogMessageArgs, (), (logMessageType, value))

// A localized line with arguments: Args are used as they are, LogArgs are localized first.
struct LogMessage {
  std::string localizeKey;
  std::optional<std::vector<boost::json::value>> args;
  std::optional<std::vector<LogMessageArgs>> logArgs;
};
LV_JSON_STRUCT(LogMessage, (), (localizeKey, args, logArgs))

// The payload of one chat message. Only the fifteen described members travel, in this order; an
// empty text, and an absent nested record, is written as null. ChannelId and CreateTime come from
// the server's envelope, the colours are caches of the chat effect's.
struct MessageContent {
  std::string SenderId;
  std::string Message;
  ChatRoomCategory Category = ChatRoomCategory::none;
  std::shared_ptr<AvatarData> SenderAvatarData;
  std::optional<::Lumaville::ChatEffectData> ChatEffectData;
  std::string PopularSpriteName;
  bool IsSticker = false;
  std::string SenderName;
  bool IsGameMaster = false;
  bool IsCustomerService = false;
  MessageCode Code = MessageCode::Unknown;
  bool IsRichText = false;
  std::optional<ClubActivityLog> Data;
  ClubMemberState LastState = ClubMemberState::None;
  std::optional<::Lumaville::LogMessage> LogMessage;

  // Not serialized.
  std::string ChannelId;
  std::string CreateTime;
  // True when Code is the code the server gave the message (a membership event of the server),
  // false when it is only what the content says.
  bool IsCodeSetByServer = false;
  lv::engine::Color boxColor{0, 0, 0, 0};
  lv::engine::Color nameTextColor{0, 0, 0, 0};

  bool IsUseGameMasterColor() const {
    return IsGameMaster || Code == MessageCode::Megaphone || Code == MessageCode::Notice;
  }
  bool IsMegaphone() const { return Code == MessageCode::Megaphone; }
  bool IsNotice() const { return Code == MessageCode::Notice; }
  // The sender is the local player.
  bool IsSelfMessage() const;
  // The colours of the chat effect, converted on first use (all zeros without an effect, or while
  // the effect's colour text is shorter than six characters).
  lv::engine::Color BoxColor();
  lv::engine::Color NameTextColor();
  // The chat effect's extra bubble time in seconds; 0 without an effect.
  float BonusDuration() const { return ChatEffectData ? ChatEffectData->additionDurationChatBubble : 0.0f; }

  // Completes a record read from a live message with the server's envelope: the channel id and the
  // creation time always; the code when the content has none; the sender name when empty; the
  // sender id whenever the server names one (an id in the content is never trusted over it).
  void CompleteFromLiveMessage(const lv::services::gameserver::IApiChannelMessage& envelope);
  // Completes a record read from channel history: as a live record, and a category none takes the
  // channel's, and a notice's text is resolved.
  void CompleteFromHistory(const lv::services::gameserver::IApiChannelMessage& envelope, ChatRoomCategory category);
  // Message := the notice text of LogMessage (empty without one).
  void ResolveNoticeText();
};
LV_JSON_STRUCT(MessageContent, (),
               (SenderId, Message, Category, SenderAvatarData, ChatEffectData, PopularSpriteName, IsSticker, SenderName,
                IsGameMaster, IsCustomerService, Code, IsRichText, Data, LastState, LogMessage))

// The chat texts that the JSON writes as null when empty.
struct NullableTextConverter {
  using value_type = std::string;
  static constexpr bool readsNull = true;
  static void Read(const boost::json::value& json, std::string& out, lv::json::ReadContext& ctx);
  static void Write(const std::string& in, boost::json::value& out, lv::json::WriteContext& ctx);
};
LV_JSON_RENAME(MessageContent, {"SenderId", "senderId"}, {"Message", "message"}, {"Category", "category"},
               {"SenderAvatarData", "senderAvatarData"}, {"ChatEffectData", "chatEffectData"},
               {"PopularSpriteName", "popularSpriteName"}, {"IsSticker", "isSticker"}, {"SenderName", "senderName"},
               {"IsGameMaster", "isGameMaster"}, {"IsCustomerService", "isCustomerService"}, {"Code", "code"},
               {"IsRichText", "isRichText"}, {"Data", "data"}, {"LastState", "lastState"},
               {"LogMessage", "logMessage"})
LV_JSON_CONVERTERS(MessageContent, lv::json::ConvertWith<NullableTextConverter>("SenderId"),
                   lv::json::ConvertWith<NullableTextConverter>("Message"),
                   lv::json::ConvertWith<NullableTextConverter>("PopularSpriteName"),
                   lv::json::ConvertWith<NullableTextConverter>("SenderName"))

// The messages of a channel, in time order (oldest first), shared with the chat module's lists.
using ChatMessageList = std::vector<MessageContent>;

// A joined channel.
class ChatChannel : public std::enable_shared_from_this<ChatChannel> {
 public:
  using UserPresence = lv::services::gameserver::UserPresence;

  ChatChannel(std::string roomName, std::string channelId, ChatRoomCategory roomCategory,
              const std::vector<UserPresence>* presences = nullptr);
  virtual ~ChatChannel() = default;

  const std::string& RoomName() const { return roomName_; }
  const std::string& ChannelId() const { return channelId_; }
  ChatRoomCategory RoomCategory() const { return roomCategory_; }
  ChatMessageList& CurrentSetMessages() { return *messages_; }
  const ChatMessageList& CurrentSetMessages() const { return *messages_; }
  // The same list, to keep beside the channel.
  const std::shared_ptr<ChatMessageList>& SharedMessages() const { return messages_; }
  // The server's cursor of the next older history page.
  std::string NextCursor;

  // Users known to be present.
  std::vector<std::string> userInChannelList;

  // Adds each joining id not present, then removes each leaving id present.
  void UpdateChannelPresence(const std::vector<UserPresence>& joins, const std::vector<UserPresence>& leaves);
  void AddJoinedUser(const std::vector<std::string>& userIds);
  bool IsUserJoinedChatByUserId(std::string_view userId) const;
  // Merges a history page (newest first): each entry that reads, and whose member state is not a
  // join request, is completed and put in front of the messages; an entry that does not read is
  // skipped with a log line. The page's cursor is kept.
  void ReceivedChannelMessageHistory(const lv::services::gameserver::IApiChannelMessageList& page,
                                     ChatRoomCategory category);

 private:
  std::string roomName_;
  std::string channelId_;
  ChatRoomCategory roomCategory_;
  std::shared_ptr<ChatMessageList> messages_ = std::make_shared<ChatMessageList>();
};

// A direct-message channel: the other user's id is its room name; only that user's presence is
// followed (the base's present list stays empty).
class PrivateChatChannel : public ChatChannel {
 public:
  PrivateChatChannel(std::string remoteUserId, std::string remoteUsername, std::string channelId,
                     const std::vector<UserPresence>& presences, ChatRoomCategory roomCategory);

  std::string RemoteUserId;
  std::string RemoteUsername;
  bool IsRemoteActiveInChannel = false;
  // Told (on the main thread) of every change of presence made by a presence event.
  std::function<void(const std::string& channelId, bool active)> OnActiveValueChange;

  // The flag from the present users at the join; the callback is not told.
  void InitPresence(const std::vector<UserPresence>& presences);
  // A presence event: a join of the remote user sets the flag, then a leave clears it; each change
  // is told.
  void OnReceiveChannelMessage(const std::vector<UserPresence>& joins, const std::vector<UserPresence>& leaves);
  // The remote user was seen present before the channel was known.
  void OnReceiveMissingJoinedUser();
  // Queues the callback with the flag as it is when the action runs; a channel that is gone by
  // then (or is not held by a shared pointer) tells nothing.
  void TriggerActiveValueChange();
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::LogMessageArgs, Lumaville::LogMessage, Lumaville::MessageContent)
