#pragma once
// TownChat: the doors of the main scene's chat module a feature uses: the system's lines and the
// world chat's notices, a line or bubble a feature composes, the club channel and the private
// chats. The application implements them over the running module; each does nothing (or answers
// "no") while no main scene's chat runs. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/task.hpp"

namespace Lumaville {

enum class ChatRoomCategory : std::int32_t;
enum class MessageCode : std::int32_t;
enum class NoticeType : std::int32_t;
struct LogMessageArgs;
struct MessageContent;

class TownChat {
 public:
  virtual ~TownChat() = default;

  // Whether the main scene's chat module runs; whether its host shows the chat open.
  virtual bool HasChat() const = 0;
  virtual bool IsChatOpen() const = 0;

  // A local line in the system list, plain text (nothing is sent).
  virtual void SendSystemMessage(std::string text) = 0;
  // A notice to the world chat with its arguments; the notice of an item the player got.
  virtual void SendNotice(NoticeType type, std::vector<LogMessageArgs> args) = 0;
  virtual void SendGetItemNotice(NoticeType type, std::string itemId) = 0;
  // A line a feature composes (a club's activity or disbanding): no send limit, no censoring.
  virtual void SendComposedLine(std::string text, ChatRoomCategory category, MessageCode code, bool isRichText) = 0;
  virtual lv::engine::Task<void> SendComposedLineAsync(std::string text, ChatRoomCategory category,
                                                       MessageCode code) = 0;
  // A speech bubble over a character, shown without a chat line.
  virtual void ShowBubble(MessageContent content) = 0;

  // The club channel: joined, left (its chat emptied), whether a member is in it.
  virtual lv::engine::Task<void> JoinClubChat() = 0;
  virtual lv::engine::Task<void> LeaveClubChat() = 0;
  virtual bool IsInClubChat(const std::string& userId) const = 0;

  // The private chats: one joined from a notification, one opened from a profile, the channel
  // with a user (none when there is none).
  virtual void JoinPrivateChat(std::string senderId, std::string senderName) = 0;
  virtual void OpenPrivateChatFromProfile(std::string userId, std::string username) = 0;
  virtual std::optional<std::string> PrivateChannelWith(const std::string& userId) const = 0;
};

}  // namespace Lumaville
